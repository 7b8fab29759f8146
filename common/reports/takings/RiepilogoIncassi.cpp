#include "RiepilogoIncassi.h"

#include "CopertiVendite.h"
#include "Database.h"
#include "FieldKind.h"
#include "ReadAside.h"
#include "SqlDialect.h"
#include "UtilsCurrency.h"

#include <QSqlQuery>
#include <QVariantMap>
#include <cmath>
#include <future>
#include <utility>
#include <variant>
#include <vector>

namespace {

// "%.2f" and read back: the rounding the reports apply when they write a slot.
double dueDecimali(double v)
{
    return QString::number(v, 'f', 2).toDouble();
}

double num(const QSqlQuery &q, const char *name)
{
    return q.value(QLatin1String(name)).toDouble();
}

int intero(const QSqlQuery &q, const char *name)
{
    return int(std::lround(q.value(QLatin1String(name)).toDouble()));
}

QDate giorno(const QSqlQuery &q)
{
    return QDate(intero(q, "ANNO"), intero(q, "MESE"), intero(q, "GIORNO"));
}

QString z(const QString &column)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(column);
}

// The sales of the period and filters: FROM and WHERE of a query over Venditat T, with
// the values they bind.
struct FiltroVendite {
    QString from;
    QString where;
    QVariantMap params;
};

FiltroVendite filtro(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    bool conOperatore, const QString &join = {}, const QDateTime &primaDi = {})
{
    const QString data = QStringLiteral("T.") + fonte.campoData;
    FiltroVendite f;
    f.from = QStringLiteral(" FROM VENDITAT T") + join;
    if (dati.sala != 0) {
        f.from
            += QStringLiteral(" JOIN \"%1T_TAVOLO\" C ON C.ID = T.NTAVOLO").arg(fonte.tabelleSede);
        f.params.insert(QStringLiteral("SALA"), dati.sala);
    }
    f.where = QStringLiteral(" WHERE %1 >= :DATAINIZIO AND %1 <= :DATAFINE").arg(data);
    f.params.insert(QStringLiteral("DATAINIZIO"), dati.inizio);
    f.params.insert(QStringLiteral("DATAFINE"), dati.fine);
    if (primaDi.isValid()) {
        f.where += QStringLiteral(" AND %1 < :PRIMADI").arg(data);
        f.params.insert(QStringLiteral("PRIMADI"), primaDi);
    }
    if (dati.cassa != 0) {
        f.where += QStringLiteral(" AND T.CASSA = :CASSA");
        f.params.insert(QStringLiteral("CASSA"), dati.cassa);
    }
    if (dati.sala != 0)
        f.where += QStringLiteral(" AND C.ID_SALA = :SALA");
    if (!dati.utente.isEmpty()) {
        f.where += QStringLiteral(" AND T.UTENTE = :UTENTE");
        f.params.insert(QStringLiteral("UTENTE"), dati.utente);
    }
    if (conOperatore && dati.operatore != 0) {
        f.where += QStringLiteral(" AND T.OPERATORE = :OPERATORE");
        f.params.insert(QStringLiteral("OPERATORE"), dati.operatore);
    }
    return f;
}

QString colonneGiorno(const FonteIncassi &fonte)
{
    const QString data = QStringLiteral("T.") + fonte.campoData;
    return QStringLiteral("EXTRACT(YEAR FROM %1) AS ANNO, EXTRACT(MONTH FROM %1) AS MESE, "
                          "EXTRACT(DAY FROM %1) AS GIORNO, ")
        .arg(data);
}

// The sale's discount: its percentage of IMPORTO, else the amount given.
const QString ImportoSconto = QStringLiteral(
    "CASE WHEN COALESCE(T.SCONTO, 0) <> 0 THEN COALESCE(T.IMPORTO, 0) * T.SCONTO * 0.01 "
    "WHEN COALESCE(T.IMPORTOSCONTATO, 0) <> 0 THEN T.IMPORTOSCONTATO ELSE 0 END");
// Discount and surcharge as percentages; one given as an amount on a sale of IMPORTO 0
// counts as none.
const QString PercSconto
    = QStringLiteral("CASE WHEN COALESCE(T.SCONTO, 0) <> 0 THEN T.SCONTO "
                     "WHEN COALESCE(T.IMPORTOSCONTATO, 0) <> 0 AND COALESCE(T.IMPORTO, 0) <> 0 "
                     "THEN T.IMPORTOSCONTATO * 100.0 / T.IMPORTO ELSE 0 END");
const QString PercMaggiorazione
    = QStringLiteral("CASE WHEN COALESCE(T.MAGGIORAZIONEPERC, 0) <> 0 THEN T.MAGGIORAZIONEPERC "
                     "WHEN COALESCE(T.MAGGIORAZIONEIMP, 0) <> 0 AND COALESCE(T.IMPORTO, 0) <> 0 "
                     "THEN T.MAGGIORAZIONEIMP * 100.0 / T.IMPORTO ELSE 0 END");
// What was collected of a sale: its net less vouchers, badges and meal tickets.
const QString NettoIncassato
    = QStringLiteral("COALESCE(T.IMPORTONETTO, 0) - COALESCE(T.IMPBUONO, 0) "
                     "- COALESCE(T.IMPBADGE, 0) - COALESCE(T.IMPTICKET, 0)");

struct ParametriSede {
    int codiceCoperto = 0;
    QString rappConvenzionato;
};

ParametriSede leggiSede(Database &sede)
{
    ParametriSede p;
    QSqlQuery q = sede.exec(
        QStringLiteral("SELECT CODICECOPERTO, RAPPCONVENZIONATO FROM Cliente WHERE ID = 1"));
    if (q.next()) {
        p.codiceCoperto = int(std::lround(q.value(QStringLiteral("CODICECOPERTO")).toDouble()));
        p.rappConvenzionato = q.value(QStringLiteral("RAPPCONVENZIONATO")).toString();
    }
    return p;
}

// One sale a row, reduced to what the totals need; grouped by day when asked.
QString sqlVendite(const FonteIncassi &fonte, const FiltroVendite &f, bool perGiorno)
{
    const QString interna = QStringLiteral("SELECT ")
        + (perGiorno ? colonneGiorno(fonte) : QString())
        + QStringLiteral("T.TIPODOCUMENTO AS TIPO, ")
        + (fonte.conAsporto
                ? QStringLiteral("CASE WHEN T.DD_TIPO_CONTO = 'AS' THEN 1 ELSE 0 END AS ASPORTO, ")
                : QStringLiteral("0 AS ASPORTO, "))
        + z(QStringLiteral("T.IMPORTONETTO")) + QStringLiteral(" AS NETTO, ") + NettoIncassato
        + QStringLiteral(" AS NETTOSOSP, ") + z(QStringLiteral("T.NUMERORICEVUTA"))
        + QStringLiteral(" AS NRIC, ") + z(QStringLiteral("T.NUMEROFATTURA"))
        + QStringLiteral(" AS NFATT, ") + z(QStringLiteral("T.IMPBUONO"))
        + QStringLiteral(" AS BUONO, ") + z(QStringLiteral("T.IMPBADGE"))
        + QStringLiteral(" AS IMPBADGE, ") + z(QStringLiteral("T.IMPTICKET"))
        + QStringLiteral(" AS IMPTICKET, ") + z(QStringLiteral("T.IMPCARTACREDITO"))
        + QStringLiteral(" AS CARTA, "
                         "CASE WHEN COALESCE(T.CLIENTEBADGE, 0) <= 0 THEN 0 "
                         "WHEN K.ID IS NOT NULL AND COALESCE(K.RAPPORTO, '') = :RAPP THEN 1 "
                         "ELSE 2 END AS CLASSEBADGE, ")
        + ImportoSconto + QStringLiteral(" AS SCONTO") + f.from + f.where;
    QString sql = QStringLiteral("SELECT ")
        + (perGiorno ? QStringLiteral("ANNO, MESE, GIORNO, ") : QString())
        + QStringLiteral(
            "SUM(CASE WHEN TIPO = 'SC' THEN NETTO ELSE 0 END) AS SCONTRINIIMP, "
            "SUM(CASE WHEN TIPO = 'SC' THEN NETTOSOSP ELSE 0 END) AS SCONTRININETTIIMP, "
            "SUM(CASE WHEN TIPO = 'SC' THEN 1 ELSE 0 END) AS SCONTRININR, "
            "SUM(CASE WHEN TIPO = 'RI' AND ASPORTO = 0 THEN NETTO ELSE 0 END) AS RICEVUTEIMP, "
            "SUM(CASE WHEN TIPO = 'RI' AND ASPORTO = 0 THEN NETTOSOSP ELSE 0 END) AS "
            "RICEVUTENETTEIMP, "
            "SUM(CASE WHEN TIPO = 'RI' AND ASPORTO = 0 THEN 1 ELSE 0 END) AS RICEVUTENR, "
            "SUM(CASE WHEN TIPO = 'RI' AND ASPORTO = 1 THEN NETTO ELSE 0 END) AS "
            "RICEVUTEASPORTOIMP, "
            "SUM(CASE WHEN TIPO = 'RI' AND ASPORTO = 1 THEN 1 ELSE 0 END) AS RICEVUTEASPNR, "
            "MIN(CASE WHEN TIPO = 'RI' AND NRIC <> 0 THEN NRIC END) AS RIC_DA, "
            "MAX(CASE WHEN TIPO = 'RI' AND NRIC <> 0 THEN NRIC END) AS RIC_A, "
            "SUM(CASE WHEN TIPO = 'FA' AND ASPORTO = 0 THEN NETTO ELSE 0 END) AS FATTUREIMP, "
            "SUM(CASE WHEN TIPO = 'FA' AND ASPORTO = 0 THEN NETTOSOSP ELSE 0 END) AS "
            "FATTURENETTEIMP, "
            "SUM(CASE WHEN TIPO = 'FA' AND ASPORTO = 0 THEN 1 ELSE 0 END) AS FATTURENR, "
            "SUM(CASE WHEN TIPO = 'FA' AND ASPORTO = 1 THEN NETTO ELSE 0 END) AS "
            "FATTUREASPORTOIMP, "
            "SUM(CASE WHEN TIPO = 'FA' AND ASPORTO = 1 THEN 1 ELSE 0 END) AS FATTUREASPNR, "
            "MIN(CASE WHEN TIPO = 'FA' AND NFATT <> 0 THEN NFATT END) AS FATT_DA, "
            "MAX(CASE WHEN TIPO = 'FA' AND NFATT <> 0 THEN NFATT END) AS FATT_A, "
            "SUM(CASE WHEN TIPO = 'CP' THEN NETTO ELSE 0 END) AS SONDEOIMP, "
            "SUM(CASE WHEN TIPO = 'CP' THEN 1 ELSE 0 END) AS SONDEONR, "
            "SUM(BUONO) AS BUONI, SUM(IMPBADGE) AS BADGE, "
            "SUM(CASE WHEN CLASSEBADGE = 1 THEN IMPBADGE ELSE 0 END) AS BADGEC, "
            "SUM(CASE WHEN CLASSEBADGE = 2 THEN IMPBADGE ELSE 0 END) AS BADGEALTRI, "
            "SUM(IMPTICKET) AS TICKET, SUM(CARTA) AS CARTEDICREDITO, "
            "SUM(SCONTO) AS IMPORTOSCONTATO FROM (")
        + interna + QStringLiteral(") S");
    if (perGiorno)
        sql += QStringLiteral(" GROUP BY ANNO, MESE, GIORNO ORDER BY ANNO, MESE, GIORNO");
    return sql;
}

// The covers: the quantities of the sales' lines of the cover article, by the sale's
// payment (a badge sale before a voucher sale), counted as CopertiVendite says: a bill
// divided in equal parts counts its covers once whatever the parts. The lines through
// the sale's key: "+" keeps the engine off the article index, whose cover lines span the
// whole history.
QString sqlCoperti(const FonteIncassi &fonte, const FiltroVendite &f, bool perGiorno)
{
    QString sql = QStringLiteral("SELECT ") + (perGiorno ? colonneGiorno(fonte) : QString())
        + CopertiVendite::SqlSomma() + QStringLiteral(" AS TOTALECOPERTI, ")
        + CopertiVendite::SqlSomma(QStringLiteral("COALESCE(T.IMPBADGE, 0) <> 0"))
        + QStringLiteral(" AS COPERTIBADGE, ")
        + CopertiVendite::SqlSomma(
            QStringLiteral("COALESCE(T.IMPBADGE, 0) = 0 AND COALESCE(T.IMPBUONO, 0) <> 0"))
        + QStringLiteral(" AS COPERTIBUONI") + f.from + f.where;
    if (perGiorno)
        sql += QStringLiteral(" GROUP BY ANNO, MESE, GIORNO");
    return sql;
}

// Each column of the summary's query is named as its field: the sums as they are, the
// counts as whole numbers.
using CampoRiepilogo = std::variant<double RiepilogoIncassi::*, int RiepilogoIncassi::*>;
const std::pair<const char *, CampoRiepilogo> CampiRiepilogo[] = {
    {"SCONTRINIIMP", &RiepilogoIncassi::SCONTRINIIMP},
    {"SCONTRININETTIIMP", &RiepilogoIncassi::SCONTRININETTIIMP},
    {"RICEVUTEIMP", &RiepilogoIncassi::RICEVUTEIMP},
    {"RICEVUTENETTEIMP", &RiepilogoIncassi::RICEVUTENETTEIMP},
    {"RICEVUTEASPORTOIMP", &RiepilogoIncassi::RICEVUTEASPORTOIMP},
    {"FATTUREIMP", &RiepilogoIncassi::FATTUREIMP},
    {"FATTURENETTEIMP", &RiepilogoIncassi::FATTURENETTEIMP},
    {"FATTUREASPORTOIMP", &RiepilogoIncassi::FATTUREASPORTOIMP},
    {"SONDEOIMP", &RiepilogoIncassi::SONDEOIMP},
    {"BUONI", &RiepilogoIncassi::BUONI},
    {"BADGE", &RiepilogoIncassi::BADGE},
    {"BADGEC", &RiepilogoIncassi::BADGEC},
    {"BADGEALTRI", &RiepilogoIncassi::BADGEALTRI},
    {"TICKET", &RiepilogoIncassi::TICKET},
    {"CARTEDICREDITO", &RiepilogoIncassi::CARTEDICREDITO},
    {"IMPORTOSCONTATO", &RiepilogoIncassi::IMPORTOSCONTATO},
    {"SCONTRININR", &RiepilogoIncassi::SCONTRININR},
    {"RICEVUTENR", &RiepilogoIncassi::RICEVUTENR},
    {"RICEVUTEASPNR", &RiepilogoIncassi::RICEVUTEASPNR},
    {"FATTURENR", &RiepilogoIncassi::FATTURENR},
    {"FATTUREASPNR", &RiepilogoIncassi::FATTUREASPNR},
    {"SONDEONR", &RiepilogoIncassi::SONDEONR},
};

RiepilogoIncassi leggiRiga(const QSqlQuery &q)
{
    RiepilogoIncassi r;
    for (const auto &[colonna, campo] : CampiRiepilogo) {
        if (const auto *importo = std::get_if<double RiepilogoIncassi::*>(&campo))
            r.**importo = num(q, colonna);
        else
            r.*std::get<int RiepilogoIncassi::*>(campo) = intero(q, colonna);
    }
    r.rangeRicevute = {intero(q, "RIC_DA"), intero(q, "RIC_A")};
    r.rangeFatture = {intero(q, "FATT_DA"), intero(q, "FATT_A")};
    return r;
}

void aggiungiIntervallo(IntervalloNumeri &r, const IntervalloNumeri &n)
{
    if (n.da != 0 && (r.da == 0 || n.da < r.da))
        r.da = n.da;
    if (n.a != 0 && (r.a == 0 || n.a > r.a))
        r.a = n.a;
}

// The sales of two parts of one period (or day) in one row.
void somma(RiepilogoIncassi &r, const RiepilogoIncassi &altra)
{
    for (const auto &[colonna, campo] : CampiRiepilogo) {
        if (const auto *importo = std::get_if<double RiepilogoIncassi::*>(&campo))
            r.**importo += altra.**importo;
        else
            r.*std::get<int RiepilogoIncassi::*>(campo)
                += altra.*std::get<int RiepilogoIncassi::*>(campo);
    }
    aggiungiIntervallo(r.rangeRicevute, altra.rangeRicevute);
    aggiungiIntervallo(r.rangeFatture, altra.rangeFatture);
}

// The covers of a day (or of the whole period).
struct CopertiGiorno {
    QDate data;
    double totale = 0;
    double badge = 0;
    double buoni = 0;
};

QString sqlRiepilogoVendite(const FonteIncassi &fonte, const ParametriSede &sede,
    const TDatiStampaRiepIncassi &dati, const QDateTime &primaDi, bool conOperatore,
    QVariantMap *params)
{
    FiltroVendite f = filtro(fonte, dati, conOperatore,
        QStringLiteral(" LEFT JOIN \"%1Tab_cli\" K ON K.ID = T.CLIENTEBADGE")
            .arg(fonte.tabelleSede),
        primaDi);
    f.params.insert(QStringLiteral("RAPP"),
        sede.rappConvenzionato.isNull() ? QStringLiteral("") : sede.rappConvenzionato);
    *params = f.params;
    params->insert(QStringLiteral("COPERTO"), sede.codiceCoperto);
    return sqlVendite(fonte, f, dati.perGiorno);
}

// The invoices of cash payments, a row a day.
struct FattureGiorno {
    QDate data;
    int nr = 0;
    IntervalloNumeri numeri;
    double importo = 0;
};

QList<FattureGiorno> fattureContanti(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati)
{
    QVariantMap p;
    QString sql = QStringLiteral("SELECT DATAOPERAZIONE, COUNT(*) AS NR, "
                                 "MIN(CASE WHEN NUMEROFATTURA <> 0 THEN NUMEROFATTURA END) AS DA, "
                                 "MAX(CASE WHEN NUMEROFATTURA <> 0 THEN NUMEROFATTURA END) AS A, "
                                 "SUM(COALESCE(LORDOIVA1, 0)) AS LORDO FROM M_FATTURATVERSA "
                                 "WHERE FT_TIPOSTAMPA = 'C' AND DATAOPERAZIONE >= :DATAINIZIO "
                                 "AND DATAOPERAZIONE < :DATAFINE");
    if (dati.cassa != 0 && fonte.fattureDellaCassa) {
        // One cash desk: an invoice's day (at midnight) against the period's instants, the
        // end excluded; as days, so that both engines compare alike.
        const auto giornoDa = [](const QDateTime &t) {
            return t.time() == QTime(0, 0) ? t.date() : t.date().addDays(1);
        };
        p.insert(QStringLiteral("DATAINIZIO"), giornoDa(dati.inizio));
        p.insert(QStringLiteral("DATAFINE"), giornoDa(dati.fine));
        sql += QStringLiteral(" AND CASSA = :CASSA");
        p.insert(QStringLiteral("CASSA"), dati.cassa);
    } else {
        // Every cash desk: whole days, the end day included.
        p.insert(QStringLiteral("DATAINIZIO"), dati.inizio.date());
        p.insert(QStringLiteral("DATAFINE"), dati.fine.date().addDays(1));
    }
    sql += QStringLiteral(" GROUP BY DATAOPERAZIONE ORDER BY DATAOPERAZIONE");
    QList<FattureGiorno> out;
    QSqlQuery q = fonte.sede->exec(sql, p);
    while (q.next()) {
        FattureGiorno f;
        f.data = SqlDialect::fromDb(q.value(QStringLiteral("DATAOPERAZIONE")), FieldKind::Date)
                     .toDate();
        f.nr = intero(q, "NR");
        f.numeri = {intero(q, "DA"), intero(q, "A")};
        f.importo = num(q, "LORDO");
        out << f;
    }
    return out;
}

void aggiungiFatture(RiepilogoIncassi &r, const QList<FattureGiorno> &fatture, bool perGiorno)
{
    for (const FattureGiorno &f : fatture) {
        if (perGiorno && f.data != r.DATA)
            continue;
        r.NR_FATTUREVERSCONT += f.nr;
        r.FATTUREVERSCONT += f.importo;
        aggiungiIntervallo(r.rangeFattureVers, f.numeri);
    }
}

// A slot's share of the sales of one document type (and day): what the lines and their
// variants come to at that rate, and the part of it collected.
struct QuotaIva {
    QDate giorno;
    QString tipo;
    int slot = 0;
    double importo = 0;
    double incasso = 0;
};

// One read of the VAT split: the lines' own prices, or their variants' prices, each
// times the line's quantity. The split is linear, so the two add up slot by slot.
struct LetturaQuote {
    QString sql;
    QVariantMap params;
    bool perGiorno = false;
    // The rows give the four slots as columns (else a row a rate).
    bool perSlot = false;
};

// What the VAT-split reads of a part of the period share.
struct ParteQuote {
    const FonteIncassi &fonte;
    const TDatiStampaRiepIncassi &dati;
    const QDateTime &primaDi;
    const AliquoteIva &aliquote;
    QString giorni; // the day's columns, when the summary is by day
    QString data; // the sale's date column
    QString fattore; // the sale's surcharge and discount
};

// PostgreSQL hashes: a row a line (or variant), grouped by document type and rate.
LetturaQuote quotePerRiga(const ParteQuote &q, const QString &prezzo, const QString &join)
{
    const FonteIncassi &fonte = q.fonte;
    const TDatiStampaRiepIncassi &dati = q.dati;
    const FiltroVendite fv = filtro(fonte, dati, true, join, q.primaDi);
    const QString interna = QStringLiteral("SELECT ")
        + (dati.perGiorno ? colonneGiorno(fonte) : QString())
        + QStringLiteral("T.TIPODOCUMENTO AS TIPO, COALESCE(D.IVA, 0) AS IVA, ")
        + z(QStringLiteral("T.IMPORTONETTO")) + QStringLiteral(" AS NETTO, ") + NettoIncassato
        + QStringLiteral(" AS NETTOSOSP, ") + prezzo
        + QStringLiteral(" * COALESCE(D.QTAORDINATA, 0) * ") + q.fattore
        + QStringLiteral(" AS RETTIFICATO") + fv.from + fv.where;
    const QString sql = QStringLiteral("SELECT ") + q.giorni
        + QStringLiteral("TIPO, IVA, SUM(RETTIFICATO) AS IMPORTO, SUM(CASE WHEN NETTO > 0 "
                         "THEN RETTIFICATO * NETTOSOSP / NETTO ELSE 0 END) AS INCASSO FROM (")
        + interna + QStringLiteral(") S GROUP BY ") + q.giorni + QStringLiteral("TIPO, IVA");
    return LetturaQuote {sql, fv.params, dati.perGiorno, false};
}

// SQLite groups by sorting: the lines (or variants) are summed per sale and slot along
// the date index, which needs no sort; the sale's own figures (its surcharge and
// discount, the share of it collected) apply once per sale, and only the sales are
// grouped by document type (and day).
LetturaQuote quotePerVendita(const ParteQuote &q, const QString &prezzo, const QString &join)
{
    const FonteIncassi &fonte = q.fonte;
    const TDatiStampaRiepIncassi &dati = q.dati;
    const FiltroVendite fv = filtro(fonte, dati, true, join, q.primaDi);
    QVariantMap params = fv.params;
    const QString base = prezzo + QStringLiteral(" * COALESCE(D.QTAORDINATA, 0)");
    QStringList perSlot, esterne;
    for (int k = 0; k < 4; ++k) {
        // A rate that an earlier slot already has goes to that slot alone.
        bool doppia = false;
        for (int j = 0; j < k; ++j)
            doppia = doppia || q.aliquote.r[j] == q.aliquote.r[k];
        if (doppia) {
            perSlot << QStringLiteral("0 AS B%1").arg(k);
        } else {
            // A line without a rate is at 0; a rate other than 0 needs no COALESCE,
            // which costs on every line.
            const QString iva = q.aliquote.r[k] == 0 ? QStringLiteral("COALESCE(D.IVA, 0)")
                                                     : QStringLiteral("D.IVA");
            perSlot << QStringLiteral("SUM(CASE WHEN %3 = :ALIQUOTA%1 THEN %2 "
                                      "ELSE 0 END) AS B%1")
                           .arg(k)
                           .arg(base, iva);
            params.insert(QStringLiteral("ALIQUOTA%1").arg(k), q.aliquote.r[k]);
        }
        esterne << QStringLiteral("SUM(B%1 * FATTORE) AS IMPORTO%1, "
                                  "SUM(B%1 * FATTORE * QUOTA) AS INCASSO%1")
                       .arg(k);
    }
    const QString interna = QStringLiteral("SELECT ")
        + (dati.perGiorno ? colonneGiorno(fonte) : QString())
        + QStringLiteral("T.TIPODOCUMENTO AS TIPO, ") + q.fattore
        + QStringLiteral(" AS FATTORE, CASE WHEN COALESCE(T.IMPORTONETTO, 0) > 0 THEN (")
        + NettoIncassato + QStringLiteral(") / T.IMPORTONETTO ELSE 0 END AS QUOTA, ")
        + perSlot.join(QStringLiteral(", ")) + fv.from + fv.where
        + QStringLiteral(" GROUP BY %1, T.PROGRESSIVO, T.FRAZIONAMENTO").arg(q.data);
    const QString sql = QStringLiteral("SELECT ") + q.giorni + QStringLiteral("TIPO, ")
        + esterne.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + interna
        + QStringLiteral(") S GROUP BY ") + q.giorni + QStringLiteral("TIPO");
    return LetturaQuote {sql, params, dati.perGiorno, true};
}

// A part of the period: from dati.inizio, before primaDi (invalid: to dati.fine).
QList<LetturaQuote> lettureQuote(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const QDateTime &primaDi, const AliquoteIva &aliquote)
{
    const QString giorni = dati.perGiorno ? QStringLiteral("ANNO, MESE, GIORNO, ") : QString();
    const QString data = QStringLiteral("T.") + fonte.campoData;
    const QString fattore = QStringLiteral("(1 + (") + PercMaggiorazione
        + QStringLiteral(") * 0.01 - (") + PercSconto + QStringLiteral(") * 0.01)");
    const ParteQuote parte {fonte, dati, primaDi, aliquote, giorni, data, fattore};
    auto perRiga = [&](const QString &prezzo, const QString &join) {
        return quotePerRiga(parte, prezzo, join);
    };
    auto perVendita = [&](const QString &prezzo, const QString &join) {
        return quotePerVendita(parte, prezzo, join);
    };
    if (fonte.vendite->driver() == DriverKind::Sqlite) {
        // One walk over the lines, each with its variants: a line with variants comes
        // once a variant, and its own price counts on the row of its first variant.
        return {perVendita(
            QStringLiteral(
                "(COALESCE(V.PREZZO, 0) + CASE WHEN V.ID_VARIANTE IS NULL OR V.ID_VARIANTE = "
                "(SELECT MIN(W.ID_VARIANTE) FROM M_VARIANTI W WHERE W.PROGRESSIVO = "
                "D.PROGRESSIVO AND W.FRAZIONAMENTO = D.FRAZIONAMENTO AND W.RIGA = D.RIGA) "
                "THEN COALESCE(D.PREZZOUNITARIO, 0) ELSE 0 END)"),
            QStringLiteral(" JOIN VENDITAD D ON D.PROGRESSIVO = T.PROGRESSIVO "
                           "AND D.FRAZIONAMENTO = T.FRAZIONAMENTO "
                           "LEFT JOIN M_VARIANTI V ON V.PROGRESSIVO = D.PROGRESSIVO "
                           "AND V.FRAZIONAMENTO = D.FRAZIONAMENTO AND V.RIGA = D.RIGA"))};
    }
    return {perRiga(QStringLiteral("COALESCE(D.PREZZOUNITARIO, 0)"),
                QStringLiteral(" JOIN VENDITAD D ON D.PROGRESSIVO = T.PROGRESSIVO "
                               "AND D.FRAZIONAMENTO = T.FRAZIONAMENTO")),
        // The variants from the sale's key, then their line: only the lines that have some.
        perRiga(QStringLiteral("COALESCE(V.PREZZO, 0)"),
            QStringLiteral(" JOIN M_VARIANTI V ON V.PROGRESSIVO = T.PROGRESSIVO "
                           "AND V.FRAZIONAMENTO = T.FRAZIONAMENTO "
                           "JOIN VENDITAD D ON D.PROGRESSIVO = V.PROGRESSIVO "
                           "AND D.FRAZIONAMENTO = V.FRAZIONAMENTO AND D.RIGA = V.RIGA"))};
}

QList<QuotaIva> leggiQuote(Database &db, const LetturaQuote &l, const AliquoteIva &aliquote)
{
    QList<QuotaIva> out;
    QSqlQuery q = db.exec(l.sql, l.params);
    while (q.next()) {
        const QDate d = l.perGiorno ? giorno(q) : QDate();
        const QString tipo = q.value(QStringLiteral("TIPO")).toString();
        if (l.perSlot) {
            for (int k = 0; k < 4; ++k) {
                const QByteArray n = QByteArray::number(k);
                out << QuotaIva {d, tipo, k, num(q, QByteArray("IMPORTO" + n).constData()),
                    num(q, QByteArray("INCASSO" + n).constData())};
            }
        } else {
            const int k = aliquote.slot(num(q, "IVA"));
            if (k >= 0)
                out << QuotaIva {d, tipo, k, num(q, "IMPORTO"), num(q, "INCASSO")};
        }
    }
    return out;
}

} // namespace

QString IntervalloNumeri::testoModulo() const
{
    return QStringLiteral(" da nr. %1 a nr. %2").arg(da).arg(a);
}

QString IntervalloNumeri::testoReport() const
{
    return QStringLiteral(" dalla nr. %1  alla nr. %2").arg(da).arg(a);
}

int AliquoteIva::slot(double iva) const
{
    for (int k = 0; k < 4; ++k)
        if (r[k] == iva)
            return k;
    return -1;
}

AliquoteIva AliquoteIva::Leggi(Database &db)
{
    AliquoteIva a;
    QSqlQuery q = db.exec(QStringLiteral("SELECT IVA FROM T_iva ORDER BY ID"));
    for (int k = 0; k < 4 && q.next(); ++k)
        a.r[k] = q.value(QStringLiteral("IVA")).toDouble();
    return a;
}

QString DescrizioneCassa(Database &db, int cassa)
{
    if (cassa == 0)
        return {};
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRIZIONE FROM TAB_CASS WHERE ID = :ID"),
        {{QStringLiteral("ID"), cassa}});
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString();
}

QString SqlRiepilogoVendite(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    bool conOperatore, QVariantMap *params)
{
    return sqlRiepilogoVendite(fonte, leggiSede(*fonte.sede), dati, {}, conOperatore, params);
}

QList<RiepilogoIncassi> CalcolaRiepilogo(
    const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati, bool conOperatore)
{
    // The sales and their covers, each part of the period read on a connection of its
    // own, side by side, while this one reads the invoices.
    const ParametriSede sede = leggiSede(*fonte.sede);
    const QList<ReadAsidePart> parti = ReadAsideParts(dati.inizio, dati.fine);
    const bool aside = parti.size() > 1;
    std::vector<std::future<QList<RiepilogoIncassi>>> vendite;
    std::vector<std::future<QList<CopertiGiorno>>> coperti;
    const bool perGiorno = dati.perGiorno;
    for (const auto &[da, primaDi] : parti) {
        TDatiStampaRiepIncassi parte = dati;
        parte.inizio = da;
        QVariantMap params;
        const QString sql = sqlRiepilogoVendite(fonte, sede, parte, primaDi, conOperatore, &params);
        vendite.push_back(ReadAside(*fonte.vendite, aside, [sql, params, perGiorno](Database &db) {
            QList<RiepilogoIncassi> rows;
            QSqlQuery q = db.exec(sql, params);
            while (q.next()) {
                RiepilogoIncassi r = leggiRiga(q);
                if (perGiorno)
                    r.DATA = giorno(q);
                rows << r;
            }
            return rows;
        }));
        FiltroVendite f = filtro(fonte, parte, conOperatore,
            QStringLiteral(" JOIN VENDITAD D ON D.PROGRESSIVO = T.PROGRESSIVO "
                           "AND D.FRAZIONAMENTO = T.FRAZIONAMENTO AND +D.ARTICOLO = :COPERTO"),
            primaDi);
        f.params.insert(QStringLiteral("COPERTO"), sede.codiceCoperto);
        coperti.push_back(ReadAside(*fonte.vendite, aside,
            [sql = sqlCoperti(fonte, f, perGiorno), params = f.params, perGiorno](Database &db) {
                QList<CopertiGiorno> rows;
                QSqlQuery q = db.exec(sql, params);
                while (q.next())
                    rows << CopertiGiorno {perGiorno ? giorno(q) : QDate(), num(q, "TOTALECOPERTI"),
                        num(q, "COPERTIBADGE"), num(q, "COPERTIBUONI")};
                return rows;
            }));
    }
    const QList<FattureGiorno> fatture = fattureContanti(fonte, dati);

    // The parts' days follow each other; the parts of a whole period add up.
    QList<RiepilogoIncassi> rows;
    for (auto &parte : vendite) {
        for (const RiepilogoIncassi &r : parte.get()) {
            if (!rows.isEmpty() && rows.last().DATA == r.DATA)
                somma(rows.last(), r);
            else
                rows << r;
        }
    }
    if (rows.isEmpty())
        rows << RiepilogoIncassi {};
    for (auto &parte : coperti) {
        for (const CopertiGiorno &c : parte.get()) {
            for (RiepilogoIncassi &r : rows) {
                if (r.DATA != c.data)
                    continue;
                r.TOTALECOPERTI += c.totale;
                r.COPERTIBADGE += c.badge;
                r.COPERTIBUONI += c.buoni;
            }
        }
    }
    for (RiepilogoIncassi &r : rows)
        aggiungiFatture(r, fatture, dati.perGiorno);
    return rows;
}

namespace {

// The VAT split of a summary row: each slot's amount by document type, and collected.
struct SommeIva {
    double tot[4] = {}, sc[4] = {}, ri[4] = {}, fa[4] = {}, incasso[4] = {}, fas[4] = {};
    // A slot's amount of a document type, and its collected share.
    void aggiungi(const QString &tipo, int k, double importo, double quota)
    {
        tot[k] += importo;
        if (tipo == QLatin1String("SC"))
            sc[k] += importo;
        else if (tipo == QLatin1String("RI"))
            ri[k] += importo;
        else if (tipo == QLatin1String("FA"))
            fa[k] += importo;
        incasso[k] += quota;
    }
};

// The confirmed customer invoices of the days, whole days, every cash desk.
void fattureSospese(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    const AliquoteIva &aliquote, QList<RigaRiepilogoIva> &out, QList<SommeIva> &somme)
{
    QSqlQuery q = fonte.sede->exec(
        QStringLiteral(
            "SELECT DATAOPERAZIONE, IVA1 AS IVA, COUNT(IVA1) AS NR, "
            "SUM(COALESCE(LORDOIVA1, 0) - COALESCE(LORDOIVA1, 0) * COALESCE(SCONTO, 0) / 100) "
            "AS NETTO FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'D' "
            "AND DATAOPERAZIONE >= :DATAINIZIO AND DATAOPERAZIONE < :DATAFINE "
            "GROUP BY DATAOPERAZIONE, IVA1"),
        {{QStringLiteral("DATAINIZIO"), dati.inizio.date()},
            {QStringLiteral("DATAFINE"), dati.fine.date().addDays(1)}});
    while (q.next()) {
        const QDate d
            = SqlDialect::fromDb(q.value(QStringLiteral("DATAOPERAZIONE")), FieldKind::Date)
                  .toDate();
        for (int i = 0; i < out.size(); ++i) {
            if (dati.perGiorno && out[i].riepilogo.DATA != d)
                continue;
            RiepilogoIva &iva = out[i].iva;
            const int nr = intero(q, "NR");
            const double netto = num(q, "NETTO");
            iva.NR_FATTURE_SOSPESI += nr;
            iva.IMP_FATTURE_SOSPESI += netto;
            const int k = aliquote.slot(num(q, "IVA"));
            if (k >= 0) {
                somme[i].fas[k] += netto;
                iva.NR_FAS[k] += nr;
            }
        }
    }
}

// The rows' VAT figures from their sums, to the cent.
void scriviIva(
    const AliquoteIva &aliquote, const QList<SommeIva> &somme, QList<RigaRiepilogoIva> &out)
{
    for (int i = 0; i < out.size(); ++i) {
        RiepilogoIva &iva = out[i].iva;
        const SommeIva &s = somme[i];
        for (int k = 0; k < 4; ++k) {
            const double r = aliquote.r[k];
            iva.IMP_SC[k] = dueDecimali(s.sc[k]);
            iva.IMP_RI[k] = dueDecimali(s.ri[k]);
            iva.IMP_FA[k] = dueDecimali(s.fa[k]);
            iva.IMP_TOT[k] = dueDecimali(s.tot[k]);
            iva.IMP_INCASSO[k] = dueDecimali(s.incasso[k]);
            iva.IMP_FAS[k] = dueDecimali(s.fas[k]);
            iva.IMP_IVA_SC[k] = dueDecimali(s.sc[k] * r / (100 + r));
            iva.IMP_IVA_RI[k] = dueDecimali(s.ri[k] * r / (100 + r));
            iva.IMP_IVA_TOT[k] = double(UtilsCurrency::RoundCurrency(s.incasso[k] * r / (100 + r)));
            iva.IMP_IVA_FA[k] = double(UtilsCurrency::RoundCurrency(s.fas[k] * r / (100 + r)));
        }
    }
}

} // namespace

QList<RigaRiepilogoIva> CalcolaRiepilogoIva(
    const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati, const AliquoteIva &aliquote)
{
    // The lines and the variants are read on connections of their own while this one
    // works out the takings: the report then takes about as long as its longest read.
    std::vector<std::future<QList<QuotaIva>>> quote;
    const QList<ReadAsidePart> parti = ReadAsideParts(dati.inizio, dati.fine);
    const bool aside = parti.size() > 1;
    for (const auto &[da, primaDi] : parti) {
        TDatiStampaRiepIncassi parte = dati;
        parte.inizio = da;
        for (const LetturaQuote &l : lettureQuote(fonte, parte, primaDi, aliquote))
            quote.push_back(ReadAside(*fonte.vendite, aside,
                [l, aliquote](Database &db) { return leggiQuote(db, l, aliquote); }));
    }

    QList<RigaRiepilogoIva> out;
    for (const RiepilogoIncassi &r : CalcolaRiepilogo(fonte, dati, true))
        out << RigaRiepilogoIva {r, {}};
    auto rigaDel = [&](const QDate &d) -> int {
        for (int i = 0; i < out.size(); ++i)
            if (!dati.perGiorno || out[i].riepilogo.DATA == d)
                return i;
        return -1;
    };

    // Each line at its rate, with its variants, after the sale's surcharge and discount.
    QList<SommeIva> somme(out.size());
    for (auto &lettura : quote) {
        for (const QuotaIva &q : lettura.get()) {
            const int riga = rigaDel(q.giorno);
            if (riga >= 0)
                somme[riga].aggiungi(q.tipo, q.slot, q.importo, q.incasso);
        }
    }

    fattureSospese(fonte, dati, aliquote, out, somme);
    scriviIva(aliquote, somme, out);
    return out;
}
