#pragma once

#include "DeskTestSupport.h"
#include "TDmElaboraFatture.h"
#include "TDmVersamenti.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Readable failures of the row lists below.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A venue with affiliated customers (relationship "C": 5 to 8; 9 is a plain customer)
// and its invoice numerator, on either engine, with helpers to add sales and read rows.
class InvoicingTest : public DeskOneDbTest {
protected:
    void SetUpDb() override;
    // A test's own rows, after the venue's (not called when the engine is skipped).
    virtual void seed() { }

    struct Sale {
        int progressivo = 0;
        QDateTime at;
        int receipt = 0; // NUMERORICEVUTA
        int badgeCustomer = 0;
        double badgeAmount = 0;
        int voucherCustomer = 0;
        double voucherAmount = 0;
        int badge = 0; // NUMEROBADGE
        QString document = QStringLiteral("RI");
    };
    void addSale(const Sale &sale);
    // A customer payment (Versamenti) of one ticket block, with its invoice's header and
    // line (M_FatturaTVersa, M_FatturaDVersa) of the payment's year.
    void addPayment(
        int customer, const QDateTime &at, double cash, int invoice, const TicketBlock &block);
    // The column V of the first row of a SELECT.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    // The rows of a SELECT, each as the values of the columns named, joined by "|"
    // (amounts with two decimals, the year whole, "-" for empty).
    QStringList rows(const QString &sql, const QStringList &columns);
};

// Scripted answers to the run's questions, and what it said.
class ScriptedRunUi : public TElaboraFattureUi {
public:
    QList<int> choices; // taken in order; 0 when none are left
    QList<bool> confirmations; // taken in order; Yes when none are left
    QStringList said;
    QList<ProvisionalListingRequest> listings;
    int lastProgress = -1, lastMaximum = -1;

    int choose(const QString &message, const QString &first, const QString &second) override
    {
        said << QStringLiteral("scelta:") + message + QLatin1Char('|') + first + QLatin1Char('|')
                + second;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }
    bool confirm(const QString &text) override
    {
        said << QStringLiteral("conferma:") + text;
        return confirmations.isEmpty() ? true : confirmations.takeFirst();
    }
    void information(const QString &text) override { said << QStringLiteral("info:") + text; }
    void message(const QString &text) override { said << QStringLiteral("avviso:") + text; }
    void progress(int position, int maximum) override
    {
        lastProgress = position;
        lastMaximum = maximum;
    }
    void previewProvisionalListing(const ProvisionalListingRequest &request) override
    {
        listings << request;
    }
};
