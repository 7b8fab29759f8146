/*
 * Plays a job's XML as the printer would and collects the documents it would print. readFiscalJob
 * walks the CMD elements and hands each command to Reader::run, which checks it against the
 * document now open and changes that document. finish settles the payments, moves the document to
 * the outcome and makes room for the next. The first command that does not fit ends the job with
 * InvalidJob and a reason.
 */
#include "FiscalJobReader.h"

#include "FiscalCodes.h"
#include "SystemClock.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

// Comma and dot both work as the decimal sign, whatever the system's locale. Text that is no
// number also gives 0, but with *empty false, so only the flag tells a blank from a zero.
double fiscalAmount(const QString &text, bool *empty)
{
    const QString t = text.trimmed();
    if (empty)
        *empty = t.isEmpty();
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString fiscalUnquote(const QString &text)
{
    // The length check keeps a lone quote, which both starts and ends the text, as it is.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2);
    return text;
}

namespace {

// One command with its fields by element name; a repeated field keeps its last value.
struct Command {
    QString name;
    QHash<QString, QString> fields;
};

enum class Open { None, Fiscal, FiscalExtended, NonFiscal };

struct Reader {
    FiscalJobOutcome out;
    Open open = Open::None;
    FiscalJournalReceipt doc;

    // Returns false so that run can record the reason and stop in a single return statement.
    bool fail(const QString &why)
    {
        out.code = FiscalCodes::InvalidJob;
        out.error = why;
        return false;
    }

    // What is still to pay; negative once the payments exceed the total.
    double balance() const
    {
        double paid = 0;
        for (const auto &p : doc.payments)
            paid += p.amount;
        return doc.total - paid;
    }

    void finish()
    {
        if (doc.fiscal) {
            // Rounding to cents drops the tiny remainders of binary sums, which would otherwise
            // add a cash payment of nearly zero. A total of 10.00 with 4.00 paid adds 6.00 in
            // cash.
            const double rest = std::round(balance() * 100) / 100;
            if (rest > 0) // what is not paid otherwise is taken as cash
                doc.payments.append({QStringLiteral("CONTANTI"), rest});
        }
        doc.printed = SystemClock::now();
        out.documents.append(doc);
        doc = {};
        open = Open::None;
    }

    // The order of the checks carries the rules: opening commands and the drawer come before the
    // test for an open document, PRINT and NOFISCALCLOSE before the test for a fiscal one. Moving
    // a command changes where it is allowed.
    bool run(const Command &c)
    {
        const QString &n = c.name;
        const bool fiscalOpen = open == Open::Fiscal || open == Open::FiscalExtended;
        if (n == "FISCALOPEN" || n == "E_TICKETOPEN" || n == "E_TICKETOPEN_A"
            || n == "NOFISCALOPEN") {
            if (open != Open::None)
                return fail(QStringLiteral("%1 con un documento già aperto").arg(n));
            doc = {};
            doc.fiscal = n != "NOFISCALOPEN";
            open = n == "FISCALOPEN"  ? Open::Fiscal
                : n == "NOFISCALOPEN" ? Open::NonFiscal
                                      : Open::FiscalExtended;
            return true;
        }
        if (n == "OPENDRAWER") {
            ++out.drawerOpenings;
            return true;
        }
        if (open == Open::None)
            return fail(QStringLiteral("%1 senza documento aperto").arg(n));
        if (n == "PRINT") {
            doc.texts << fiscalUnquote(c.fields.value("MESSAGE"));
            return true;
        }
        if (n == "NOFISCALCLOSE") {
            if (open != Open::NonFiscal)
                return fail(QStringLiteral("NOFISCALCLOSE su un documento fiscale"));
            finish();
            return true;
        }
        // From here on a fiscal document is needed, so even an unknown name gets this message
        // inside a non-fiscal one.
        if (!fiscalOpen)
            return fail(QStringLiteral("%1 in un documento non fiscale").arg(n));
        if (n == "SALE" || n == "E_SALE") {
            FiscalJournalLine l;
            l.kind = QStringLiteral("SALE");
            l.description = fiscalUnquote(c.fields.value("DESCRIPTION"));
            l.amount = fiscalAmount(c.fields.value("AMOUNT"));
            l.vat = fiscalAmount(c.fields.value("VATVALUE"));
            l.department = c.fields.value("NUMBER").toInt();
            l.quantity = fiscalUnquote(c.fields.value("LINEOPT"));
            if (l.amount < 0)
                return fail(QStringLiteral("importo negativo in vendita"));
            doc.lines.append(l);
            doc.total += l.amount;
            return true;
        }
        // Accepted without effect, since doc.total is kept up to date by each line.
        if (n == "SUBTOTAL" || n == "E_SUBTOTAL")
            return true;
        if (n == "DISCOUNT" || n == "E_DISCOUNT" || n == "INCREASE" || n == "E_INCREASE") {
            const bool discount = n.endsWith(QLatin1String("DISCOUNT"));
            const double amount = fiscalAmount(c.fields.value("AMOUNT"));
            // The margin absorbs binary rounding: ten sales of 0,10 add up to slightly less than
            // 1, and a discount of 1,00 must still pass.
            if (discount && amount > doc.total + 1e-9)
                return fail(QStringLiteral("sconto superiore al totale"));
            doc.lines.append({discount ? QStringLiteral("DISCOUNT") : QStringLiteral("INCREASE"),
                fiscalUnquote(c.fields.value("DESCRIPTION")), amount, 0, 0, {}});
            doc.total += discount ? -amount : amount;
            return true;
        }
        if (n == "PAYMENT" || n == "NOPAYMENT" || n == "E_PAYMENT") {
            bool empty = false;
            double amount = fiscalAmount(c.fields.value("AMOUNT"), &empty);
            // With a total of 12.50 and 5.00 paid this gives 7.50; if the payments already cover
            // the total it gives 0, never a negative payment.
            if (empty) // an empty amount pays what is left
                amount = std::max(0.0, std::round(balance() * 100) / 100);
            QString description = fiscalUnquote(c.fields.value("DESCRIPTION"));
            // Without a description, PAYMENT or number 1 means cash; NOPAYMENT with number 3
            // becomes "PAGAMENTO 3".
            if (description.isEmpty())
                description = c.fields.value("NUMBER") == "1" || n == "PAYMENT"
                    ? QStringLiteral("CONTANTI")
                    : QStringLiteral("PAGAMENTO %1").arg(c.fields.value("NUMBER"));
            doc.payments.append({description, amount});
            return true;
        }
        if (n == "FISCALCLOSE") {
            finish();
            return true;
        }
        return fail(QStringLiteral("comando %1 sconosciuto").arg(n));
    }
};

} // namespace

FiscalJobOutcome readFiscalJob(const QString &text)
{
    Reader r;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ECR")) {
        r.fail(QStringLiteral("elemento ECR mancante"));
        return r.out;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("CMD")) {
            r.fail(QStringLiteral("elemento %1 fuori da CMD").arg(xml.name().toString()));
            return r.out;
        }
        Command c;
        int count = 0;
        // A second command would overwrite the name and mix its fields with the first one's, so
        // the count is checked before anything runs.
        while (xml.readNextStartElement()) {
            ++count;
            c.name = xml.name().toString();
            while (xml.readNextStartElement()) {
                const QString field = xml.name().toString();
                c.fields.insert(field, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
        }
        if (count != 1) {
            r.fail(QStringLiteral("CMD con %1 comandi").arg(count));
            return r.out;
        }
        if (!r.run(c))
            return r.out;
    }
    // Broken XML ends the loop just as the closing tag does; only this test tells them apart.
    if (xml.hasError()) {
        r.fail(QStringLiteral("XML non valido: %1").arg(xml.errorString()));
        return r.out;
    }
    // An extended document already closed by FISCALCLOSE has set open back to None, so it is not
    // added twice.
    if (r.open == Open::FiscalExtended)
        r.finish();
    else if (r.open != Open::None)
        r.fail(QStringLiteral("documento non chiuso"));
    if (r.out.code != 0)
        r.out.documents.clear();
    return r.out;
}
