#pragma once

#include <QString>
#include <QVariant>

// The covers of closed sales, counted alike by every report that shows them (the takings
// summaries, the bills listing, the billing data of vouchers and badges).
//
// A sale's cover lines (the article Cliente.CODICECOPERTO) count their quantity, each
// line rounded to a whole number. A part of a bill divided in equal parts (TIPOCONTO "DI"
// with QTACONTEGGIATA set) bills the cover line once at its share and stands for a share
// of the bill's covers (QTACONTEGGIATA): the shares are added up before they are rounded,
// so a bill counts its covers once whatever the number of parts.
namespace CopertiVendite {

// SQL over a sale `t` joined to one of its cover lines `d`: the line's whole covers
// (0 for a share), and its share of the bill's covers (0 for a whole line).
QString SqlInteri(const QString &t = QStringLiteral("T"), const QString &d = QStringLiteral("D"));
QString SqlQuota(const QString &t = QStringLiteral("T"), const QString &d = QStringLiteral("D"));
// SQL: the covers of the lines a query groups, those where `condizione` holds when one is
// given: the whole covers plus the rounded sum of the shares.
QString SqlSomma(const QString &condizione = {}, const QString &t = QStringLiteral("T"),
    const QString &d = QStringLiteral("D"));

// What one cover line stands for, from its sale's TIPOCONTO and its own QTAORDINATA and
// QTACONTEGGIATA.
struct Riga {
    double interi = 0;
    double quota = 0;
};
Riga DaRiga(const QString &tipoConto, const QVariant &qtaOrdinata, const QVariant &qtaConteggiata);

// The covers of the rows of a listing of sales, one sale a row, in the listing's order:
// each row gets its whole covers and the covers its share takes the running sum of the
// shares past, so that the rows add up to the whole covers plus the rounded sum of the
// shares, as the takings summary counts them (13 covers in 6 parts: 2, 2, 3, 2, 2, 2).
class Riparto {
public:
    int Coperti(const Riga &riga);

private:
    double m_quote = 0;
    long long m_date = 0;
};

} // namespace CopertiVendite
