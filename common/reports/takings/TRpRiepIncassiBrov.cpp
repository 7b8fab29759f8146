/*
 * Computes and lays out a takings summary that sets the restaurant's sales beside the retail ones,
 * with VAT, suspended amounts, cash balance and covers. Calcola reads the venue's settings, builds
 * one condition on the sales and requests three grouped statements for each part of the period;
 * their rows are added into a single RiepilogoBrov, followed by cash-outs and customers' payments.
 * The report class draws that object in one detail band, its rows placed by a shared cursor.
 * Retail figures are stored by VAT rate slot, so calculation and drawing must use the same
 * AliquoteIva.
 */
#include "TRpRiepIncassiBrov.h"

#include "CopertiVendite.h"
#include "Database.h"
#include "DbError.h"
#include "ReadAside.h"
#include "SalesReportFormats.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <vector>

namespace F = SalesReportFormats;

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Rounds by writing the number with two decimals and reading it back: 36.0655 becomes 36.07.
double dueDecimali(double v)
{
    return QString::number(v, 'f', 2).toDouble();
}

// VAT already inside a gross amount: 200 at 22 holds 200 * 22 / 122 = 36.0655, so 36.07. A rate of
// 0 gives 0.
double ivaContenuta(double lordo, double aliquota)
{
    return dueDecimali(lordo * aliquota / (aliquota + 100));
}

// A NULL reads as 0, and so does a name the query does not have, so the names passed here must
// match the statements' aliases.
double num(const QSqlQuery &q, const char *name)
{
    return q.value(QLatin1String(name)).toDouble();
}

// The period's condition on a date column and, when one desk is asked and the table has
// a desk column, the desk's; their values bound in p.
QString periodoECassa(const TDatiStampaRiepIncassi &dati, const QString &colonnaData,
    const QString &colonnaCassa, QVariantMap &p)
{
    p.insert(QStringLiteral("DATAINIZIO"), dati.inizio);
    p.insert(QStringLiteral("DATAFINE"), dati.fine);
    // Both bounds are included. The text has no WHERE or leading AND, and the values are added to
    // what p already holds.
    QString w = QStringLiteral("%1 >= :DATAINIZIO AND %1 <= :DATAFINE").arg(colonnaData);
    if (dati.cassa != 0 && !colonnaCassa.isEmpty()) {
        w += QStringLiteral(" AND %1 = :CASSA").arg(colonnaCassa);
        p.insert(QStringLiteral("CASSA"), dati.cassa);
    }
    return w;
}

double num(const QSqlRecord &r, const char *name)
{
    return r.value(QLatin1String(name)).toDouble();
}

} // namespace

// Taken on the period's total, not per document, at the single rate of the workstation's desk.
double RiepilogoBrov::IVA_IMP_RICEVUTE() const
{
    return ivaContenuta(RICEVUTE_LORDO, IVA_PERC);
}

double RiepilogoBrov::IVA_IMP_FATTURE() const
{
    return ivaContenuta(FATTURE_LORDO, IVA_PERC);
}

double RiepilogoBrov::IVA_IMP_VEN(int k) const
{
    return ivaContenuta(VEN_LORDO[k], IVA_PERC_VEN[k]);
}

double RiepilogoBrov::TOT_VEN_DETT_LORDO() const
{
    return VEN_LORDO[0] + VEN_LORDO[1] + VEN_LORDO[2] + VEN_LORDO[3];
}

double RiepilogoBrov::TOT_VEN_DETT_SOSP() const
{
    return VEN_SOSP[0] + VEN_SOSP[1] + VEN_SOSP[2] + VEN_SOSP[3];
}

// Adds the four amounts already rounded, so the total agrees with the rows printed above it.
double RiepilogoBrov::TOT_VEN_DETT_IVA() const
{
    return IVA_IMP_VEN(0) + IVA_IMP_VEN(1) + IVA_IMP_VEN(2) + IVA_IMP_VEN(3);
}

// The position in the list is the code: "PA" gives 1 and "BH" 4, while a code not listed gives 0.
// sommaVendita stores at the code less one, so the order here must match the captions in
// righeAttivita.
int RiepilogoBrov::CodiceAttivita(const QString &codice)
{
    static const QStringList codici {QString(), QStringLiteral("PA"), QStringLiteral("BR"),
        QStringLiteral("BE"), QStringLiteral("BH")};
    const qsizetype i = codici.indexOf(codice);
    return i < 0 ? 0 : int(i);
}

namespace {

// The venue's cover article, its hotel customer and the old currency's rate.
struct DatiCliente {
    int coperto = 0, hotel = 0;
    double conv = 0;
};

// The fields stay 0 when the venue's row is not found; a rate of 0 then switches the old currency
// off in Calcola.
DatiCliente leggiCliente(Database &db)
{
    DatiCliente d;
    QSqlQuery c = db.exec(QStringLiteral(
        "SELECT CODICECOPERTO, CT_CLIENTE_HOTEL, CONVLIREEURO FROM Cliente WHERE ID = 1"));
    if (c.next()) {
        d.coperto = int(std::lround(num(c, "CODICECOPERTO")));
        d.hotel = int(std::lround(num(c, "CT_CLIENTE_HOTEL")));
        d.conv = num(c, "CONVLIREEURO");
    }
    return d;
}

// The collections of the sales by bill kind, document and activity; euro is the
// expression of the old-currency cash.
QString sqlVendite(const QString &euro, const QString &where)
{
    // The inner select prepares each sale and the outer one adds by group. Cash is what was handed
    // over less the change, and the tip is taken out of the card payment: a card payment of 50
    // with a tip of 5 gives POS 45 and MANCIA 5. BADGE holds the whole badge amount, HOTEL and
    // CREDITO the shares of the hotel customer and of other badge customers. The condition in
    // where must refer to the sales as T.
    return QStringLiteral(
               "SELECT CONTO, TIPO, ATTIVITA, SUM(NETTO) AS NETTO, SUM(BUONO) AS BUONO, "
               "SUM(TICKET) AS TICKET, SUM(CASE WHEN ALBERGO = 1 THEN BADGE ELSE 0 END) AS "
               "HOTEL, SUM(CASE WHEN ALBERGO = 0 AND CB <> 0 THEN BADGE ELSE 0 END) AS "
               "CREDITO, "
               "SUM(BADGE) AS BADGE, SUM(CONTANTE) AS CONTANTE, SUM(EURO) AS EURO, "
               "SUM(POS) AS POS, SUM(MANCIA) AS MANCIA FROM ("
               "SELECT T.DD_TIPO_CONTO AS CONTO, T.TIPODOCUMENTO AS TIPO, "
               "COALESCE(T.DD_TIPO_ATTIVITA, '') AS ATTIVITA, "
               "COALESCE(T.IMPORTONETTO, 0) AS NETTO, "
               "COALESCE(T.IMPBUONO, 0) AS BUONO, COALESCE(T.IMPTICKET, 0) AS TICKET, "
               "COALESCE(T.IMPBADGE, 0) AS BADGE, COALESCE(T.CLIENTEBADGE, 0) AS CB, "
               "CASE WHEN COALESCE(T.CLIENTEBADGE, 0) = :HOTEL THEN 1 ELSE 0 END AS ALBERGO, "
               "COALESCE(T.IMPCONTANTI, 0) - COALESCE(T.RESTO, 0) AS CONTANTE, ")
        + euro
        + QStringLiteral(
            " AS EURO, COALESCE(T.IMPCARTACREDITO, 0) - COALESCE(T.IMPMANCIA, 0) AS POS, "
            "COALESCE(T.IMPMANCIA, 0) AS MANCIA FROM VENDITAT T")
        + where + QStringLiteral(") S GROUP BY CONTO, TIPO, ATTIVITA");
}

// The covers of the same groups, from the period's lines in one join rather than a
// look-up per sale. The cover article is matched on the line, never through the
// article's index, which would reach the covers of the whole history. A part of a
// divided bill stands for its part of the covers, counted as CopertiVendite says.
QString sqlCoperti(const QString &where)
{
    // Groups on the same three values as sqlVendite, so chiaveGruppo finds the covers of each
    // sales group. The join needs both PROGRESSIVO and FRAZIONAMENTO, or the parts of a divided
    // bill would pick up each other's lines.
    return QStringLiteral("SELECT T.DD_TIPO_CONTO AS CONTO, T.TIPODOCUMENTO AS TIPO, "
                          "COALESCE(T.DD_TIPO_ATTIVITA, '') AS ATTIVITA, ")
        + CopertiVendite::SqlSomma()
        + QStringLiteral(" AS COPERTI FROM VENDITAT T "
                         "JOIN VENDITAD D ON D.PROGRESSIVO = T.PROGRESSIVO "
                         "AND D.FRAZIONAMENTO = T.FRAZIONAMENTO")
        + where
        + QStringLiteral(" AND +D.ARTICOLO = :COPERTO GROUP BY T.DD_TIPO_CONTO, "
                         "T.TIPODOCUMENTO, COALESCE(T.DD_TIPO_ATTIVITA, '')");
}

// Retail lines by rate; all of a sale with a badge customer is suspended.
QString sqlBanco(const QString &where)
{
    // Amounts are rebuilt from price times quantity on the lines: 3 at 2.50 add 7.50 to LORDO, and
    // to SOSP too when the sale has a badge customer. A line with no rate goes under 0.
    return QStringLiteral(
               "SELECT COALESCE(D.IVA, 0) AS IVA, "
               "SUM(COALESCE(D.PREZZOUNITARIO, 0) * COALESCE(D.QTAORDINATA, 0)) AS LORDO, "
               "SUM(CASE WHEN COALESCE(T.CLIENTEBADGE, 0) <> 0 THEN "
               "COALESCE(D.PREZZOUNITARIO, 0) * COALESCE(D.QTAORDINATA, 0) ELSE 0 END) "
               "AS SOSP FROM VENDITAT T JOIN VENDITAD D ON D.PROGRESSIVO = T.PROGRESSIVO "
               "AND D.FRAZIONAMENTO = T.FRAZIONAMENTO")
        + where + QStringLiteral(" AND T.DD_TIPO_CONTO = 'AS' GROUP BY COALESCE(D.IVA, 0)");
}

// The three readings of one part of the period.
struct Parte {
    // Each future can be read once. leggiParti fills the three by position, so their order here
    // must not change alone.
    std::future<QList<QSqlRecord>> coperti, vendite, banco;
};

// Each part of the period read side by side, on connections of their own, the three
// statements of a part too.
std::vector<Parte> leggiParti(Database &db, const TDatiStampaRiepIncassi &dati,
    const QString &where, const QString &euro, const QVariantMap &p)
{
    std::vector<Parte> parti;
    const QList<ReadAsidePart> periodo = ReadAsideParts(dati.inizio, dati.fine);
    const bool aside = periodo.size() > 1;
    for (const auto &[da, primaDi] : periodo) {
        QString w = where;
        QVariantMap pp = p;
        // The parts are half-open, from PARTEDA included to PARTEA excluded, so a sale on a
        // boundary counts once. The condition on the whole period stays in where and closes a part
        // that has no end of its own.
        if (aside) {
            w += QStringLiteral(" AND T.DATAEMISSIONEDOC >= :PARTEDA");
            pp.insert(QStringLiteral("PARTEDA"), da);
        }
        if (primaDi.isValid()) {
            w += QStringLiteral(" AND T.DATAEMISSIONEDOC < :PARTEA");
            pp.insert(QStringLiteral("PARTEA"), primaDi);
        }
        // A copy without the values the covers' statement does not name; removing CONV when no
        // rate put it there does nothing.
        QVariantMap pc = pp;
        pc.remove(QStringLiteral("HOTEL"));
        pc.remove(QStringLiteral("CONV"));
        QVariantMap pv = pp;
        pv.remove(QStringLiteral("COPERTO"));
        parti.push_back({ReadRowsAside(db, aside, sqlCoperti(w), pc),
            ReadRowsAside(db, aside, sqlVendite(euro, w), pv),
            ReadRowsAside(db, aside, sqlBanco(w), pp)});
    }
    return parti;
}

// The group a row of the sales or of the covers belongs to.
QString chiaveGruppo(const QSqlRecord &q)
{
    // The bars keep the three fields apart, as in NO|RI|PA.
    return q.value(QStringLiteral("CONTO")).toString() + QLatin1Char('|')
        + q.value(QStringLiteral("TIPO")).toString() + QLatin1Char('|')
        + q.value(QStringLiteral("ATTIVITA")).toString();
}

// One group of sales: the restaurant's documents and activities, and what both columns
// collected.
void sommaVendita(RiepilogoBrov &r, const QSqlRecord &q, const QHash<QString, double> &coperti)
{
    // Column 0 is the restaurant and 1 the retail sales; the condition on the sales lets in no
    // kind but NO and AS.
    const int c = q.value(QStringLiteral("CONTO")).toString() == QLatin1String("AS") ? 1 : 0;
    const QString tipo = q.value(QStringLiteral("TIPO")).toString();
    const double netto = num(q, "NETTO");
    const double sosp = num(q, "BUONO") + num(q, "TICKET") + num(q, "BADGE");
    if (c == 0) {
        const int att
            = RiepilogoBrov::CodiceAttivita(q.value(QStringLiteral("ATTIVITA")).toString());
        if (att > 0) {
            r.ATTIVITA_LORDO[att - 1] += netto;
            r.ATTIVITA_NR_COPERTI[att - 1] += int(std::lround(coperti.value(chiaveGruppo(q))));
        }
        // A restaurant document of another type adds to neither line, yet its payments still count
        // in the columns below.
        if (tipo == QLatin1String("RI")) {
            r.RICEVUTE_LORDO += netto;
            r.RICEVUTE_SOSP += sosp;
        } else if (tipo == QLatin1String("FA")) {
            r.FATTURE_LORDO += netto;
            r.FATTURE_SOSP += sosp;
        }
    }
    r.CREDITO[c] += num(q, "CREDITO");
    r.BUONI[c] += num(q, "BUONO");
    r.TICKET[c] += num(q, "TICKET");
    r.HOTEL[c] += num(q, "HOTEL");
    r.CONTANTE[c] += num(q, "CONTANTE") + num(q, "EURO");
    r.POS[c] += num(q, "POS");
    r.MANCE[c] += num(q, "MANCIA");
}

// Adds one part to r. The figures are sums, so a group may be spread over several parts. Covers
// are looked up within the part alone: a group with 12 covers in one part and 8 in the next ends
// at 20.
void sommaParte(RiepilogoBrov &r, Parte &parte, const AliquoteIva &a)
{
    // A group's covers, of the same part.
    QHash<QString, double> copertiGruppo;
    // get() waits for the reading, empties the future and throws again what the reading threw. The
    // covers come first because sommaVendita looks them up.
    for (const QSqlRecord &q : parte.coperti.get())
        copertiGruppo.insert(chiaveGruppo(q), num(q, "COPERTI"));
    for (const QSqlRecord &q : parte.vendite.get())
        sommaVendita(r, q, copertiGruppo);
    for (const QSqlRecord &q : parte.banco.get()) {
        const int k = a.slot(num(q, "IVA"));
        if (k < 0)
            continue;
        r.VEN_LORDO[k] += num(q, "LORDO");
        r.VEN_SOSP[k] += num(q, "SOSP");
    }
}

// Cash-outs ("U") and cash differences ("D"), with their sign.
void leggiUscite(Database &db, const TDatiStampaRiepIncassi &dati, RiepilogoBrov &r)
{
    QVariantMap u;
    // Grouping gives one row a reason, so plain assignment is enough; reasons other than the two
    // below are ignored, and a missing one leaves its field as it was.
    const QString s = QStringLiteral("SELECT CD_CAUSALE, SUM(IM_IMPORTO) AS SUM_IMP_LIRE, "
                                     "SUM(IM_EURO) AS SUM_IMP_EURO FROM M_USCITE WHERE ")
        + periodoECassa(dati, QStringLiteral("DT_MOV"), QStringLiteral("CT_CASSA"), u);
    QSqlQuery q = db.exec(s + QStringLiteral(" GROUP BY CD_CAUSALE"), u);
    while (q.next()) {
        const QString causale = q.value(QStringLiteral("CD_CAUSALE")).toString();
        const double v = num(q, "SUM_IMP_LIRE") + num(q, "SUM_IMP_EURO");
        if (causale == QLatin1String("U"))
            r.USCITE_CASSA = v;
        else if (causale == QLatin1String("D"))
            r.DIFF_CASSA = v;
    }
}

// Customers' cash payments closing their credits; 0 when they cannot be read.
double leggiVersamenti(Database &db, const TDatiStampaRiepIncassi &dati)
{
    // Only a database error is turned into 0, with a warning in the log, so the rest of the report
    // can still be printed.
    try {
        QVariantMap v;
        // No desk column is passed, so the payments are the whole venue's even when one desk is
        // chosen.
        const QString periodo = periodoECassa(dati, QStringLiteral("DATAORAINSERIMENTO"), {}, v);
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT SUM(CONTANTI) AS TOT_VERSAMENTI FROM VERSAMENTI WHERE ")
                + periodo,
            v);
        if (q.next())
            return num(q, "TOT_VERSAMENTI");
    } catch (const DbError &e) {
        qWarning("RiepilogoBrov: versamenti non letti: %s", qPrintable(e.message()));
    }
    return 0;
}

} // namespace

// cassaPostazione is the workstation's desk and gives just the VAT rate for receipts and invoices;
// the desk that filters the sales is dati.cassa. The venue's settings are read first, since the
// statements need the hotel customer, the cover article and the old currency's rate bound in p.
RiepilogoBrov RiepilogoBrov::Calcola(
    Database &db, const TDatiStampaRiepIncassi &dati, int cassaPostazione, const AliquoteIva &a)
{
    RiepilogoBrov r;
    for (int k = 0; k < 4; ++k)
        r.IVA_PERC_VEN[k] = a.r[k];
    const DatiCliente cliente = leggiCliente(db);
    {
        QSqlQuery t = db.exec(QStringLiteral("SELECT IVA FROM TAB_CASS WHERE ID = :ID"),
            {{QStringLiteral("ID"), cassaPostazione}});
        if (t.next())
            r.IVA_PERC = num(t, "IVA");
    }

    QVariantMap p {
        {QStringLiteral("HOTEL"), cliente.hotel}, {QStringLiteral("COPERTO"), cliente.coperto}};
    // periodoECassa also adds its values to p, so this must run before p is handed on. The leading
    // space matters, as the text is glued to the end of a FROM clause.
    const QString where = QStringLiteral(" WHERE ")
        + periodoECassa(dati, QStringLiteral("T.DATAEMISSIONEDOC"), QStringLiteral("T.CASSA"), p)
        + QStringLiteral(" AND T.DD_TIPO_CONTO IN ('NO', 'AS')");
    // Old-currency cash at the venue's rate, each sale's share to the cent; without a
    // rate it counts nothing.
    QString euro = QStringLiteral("0");
    // The expression and its value go in together, and a rate of 0 never reaches the division. At
    // a rate of 2000, a payment of 5001 counts 2.50.
    if (cliente.conv != 0) {
        euro = QStringLiteral("ROUND(CAST(COALESCE(T.IMPEURO, 0) / :CONV AS NUMERIC), 2)");
        p.insert(QStringLiteral("CONV"), cliente.conv);
    }
    std::vector<Parte> parti = leggiParti(db, dati, where, euro, p);
    for (Parte &parte : parti)
        sommaParte(r, parte, a);
    leggiUscite(db, dati, r);
    r.VERSAMENTI_TOT = leggiVersamenti(db, dati);
    return r;
}

TRpRiepIncassiBrov::TRpRiepIncassiBrov(const TDatiStampaRiepIncassi &dati, const RiepilogoBrov &r,
    const AliquoteIva &aliquote, const OpzioniReportIncassi &opzioni)
    : BandReport([] {
        ReportPageSetup s;
        s.margins = QMarginsF(12, 10, 12, 10);
        s.title = QStringLiteral("Riepilogo incassi");
        return s;
    }())
    , m_dati(dati)
    , m_r(r)
    , m_aliquote(aliquote)
    , m_opzioni(opzioni)
{
}

ReportBand TRpRiepIncassiBrov::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(32);
    IntestazioneIncassi(band, w, m_opzioni, QStringLiteral("Riepilogo incassi"));
    band.addBox(QRectF(0, 15, w, 7), m_opzioni.frameWidth, m_opzioni.bandColor);
    band.addText(QRectF(2, 15, 25, 7), QStringLiteral("Periodo dal :"), ReportFont::sans(9, true));
    band.addText(QRectF(28, 15, 100, 7),
        F::DateTime(m_dati.inizio) + QStringLiteral(" al ") + F::DateTime(m_dati.fine),
        ReportFont::sans(9));
    if (m_dati.cassa != 0) {
        band.addText(QRectF(130, 15, 14, 7), QStringLiteral("Cassa:"), ReportFont::sans(9, true));
        band.addText(QRectF(144, 15, 8, 7), QString::number(m_dati.cassa), ReportFont::sans(9));
        band.addText(QRectF(152, 15, w - 152, 7), m_opzioni.descrizioneCassa, ReportFont::sans(9));
    }
    const ReportFont bold = ReportFont::sans(8.5, true);
    band.addBox(QRectF(0, 24, w, 6), m_opzioni.frameWidth, m_opzioni.bandColor);
    const QStringList titoli {QStringLiteral("Lordo"), QStringLiteral("Incassato"),
        QStringLiteral("Sospesi"), QStringLiteral("Importo IVA"), QStringLiteral("IVA %")};
    band.addText(QRectF(2, 24, 60, 6), QStringLiteral("Riepilogo"), bold);
    // Five columns of 22, one every 24 from 64: the last runs from 160 to 182.
    // RigheRiepilogo::riga uses the same figures, so both must change together.
    for (int c = 0; c < titoli.size(); ++c)
        band.addText(QRectF(64 + c * 24, 24, 22, 6), titoli[c], bold, Right);
    return band;
}

ReportBand TRpRiepIncassiBrov::pageFooter(const ReportPageInfo &)
{
    return PiedePaginaIncassi(pageSetup().contentWidth());
}

namespace {

// The summary's rows, one under the other: a caption and its columns of figures.
struct RigheRiepilogo {
    static constexpr double rowH = 4.6;
    // The band is borrowed and must outlive this object; y is where the next row starts.
    ReportBand &band;
    double y = 0;

    void riga(const QString &etichetta, const QStringList &valori, bool forte = false)
    {
        const ReportFont f = ReportFont::sans(8.5, forte);
        band.addText(QRectF(0, y, 62, rowH), etichetta, f);
        // A null string leaves its column blank, and a short list leaves the last columns blank.
        // The cursor moves down in either case.
        for (int c = 0; c < valori.size(); ++c)
            if (!valori[c].isNull())
                band.addText(QRectF(64 + c * 24, y, 22, rowH), valori[c], f, Right);
        y += rowH;
    }
    // The venue's and the retail figure, and their sum.
    void tre(const QString &etichetta, const double (&v)[2], bool forte = false)
    {
        // The array type fixes the length at two; the third column is added here from the
        // unrounded figures.
        riga(etichetta, {F::Money(v[0]), F::Money(v[1]), F::Money(v[0] + v[1])}, forte);
    }
};

// Receipts, invoices and the retail sales by rate: gross, taken, suspended, VAT.
void righeVendite(RigheRiepilogo &o, const RiepilogoBrov &r, const AliquoteIva &aliquote)
{
    auto perc = [](double v) { return F::Money(v); };
    o.riga(QStringLiteral("  Ricevute"),
        {F::Money(r.RICEVUTE_LORDO), F::Money(r.RICEVUTE_INC()), F::Money(r.RICEVUTE_SOSP),
            F::Money(r.IVA_IMP_RICEVUTE()), perc(r.IVA_PERC)});
    o.riga(QStringLiteral("  Fatture"),
        {F::Money(r.FATTURE_LORDO), F::Money(r.FATTURE_INC()), F::Money(r.FATTURE_SOSP),
            F::Money(r.IVA_IMP_FATTURE()), perc(r.IVA_PERC)});
    o.riga(QStringLiteral("Totale cuvomat  "),
        {F::Money(r.RICEVUTE_LORDO + r.FATTURE_LORDO), F::Money(r.RICEVUTE_INC() + r.FATTURE_INC()),
            F::Money(r.RICEVUTE_SOSP + r.FATTURE_SOSP),
            F::Money(r.IVA_IMP_RICEVUTE() + r.IVA_IMP_FATTURE())},
        true);
    // Slot k selects the rate in aliquote and the figures in r alike. With the Italian format 22
    // gives "Vendite al 22%" and 5.5 gives "Vendite al 5,5%"; a rate of 0 or less is labelled
    // exempt.
    for (int k = 0; k < 4; ++k) {
        const double a = aliquote.r[k];
        const QString etichetta = a > 0 ? QStringLiteral("  Vendite al ")
                + QLocale(QLocale::Italian, QLocale::Italy)
                      .toString(a, 'g', QLocale::FloatingPointShortest)
                + QStringLiteral("%")
                                        : QStringLiteral("  Vendite esenti");
        o.riga(etichetta,
            {F::Money(r.VEN_LORDO[k]), F::Money(r.VEN_INC(k)), F::Money(r.VEN_SOSP[k]),
                F::Money(r.IVA_IMP_VEN(k)), perc(a)});
    }
    o.riga(QStringLiteral("Totale vendite al dettaglio  "),
        {F::Money(r.TOT_VEN_DETT_LORDO()), F::Money(r.TOT_VEN_DETT_LORDO() - r.TOT_VEN_DETT_SOSP()),
            F::Money(r.TOT_VEN_DETT_SOSP()), F::Money(r.TOT_VEN_DETT_IVA())},
        true);
    const double totLordo = r.TOT_VEN_DETT_LORDO() + r.RICEVUTE_LORDO + r.FATTURE_LORDO;
    const double totSosp = r.TOT_VEN_DETT_SOSP() + r.RICEVUTE_SOSP + r.FATTURE_SOSP;
    o.riga(QStringLiteral("Totale vendite  "),
        {F::Money(totLordo), F::Money(totLordo - totSosp), F::Money(totSosp),
            F::Money(r.TOT_VEN_DETT_IVA() + r.IVA_IMP_RICEVUTE() + r.IVA_IMP_FATTURE())},
        true);
    for (const char *l : {"  Tabacchi", "  Telefono", "  Varie Ricavo"})
        o.riga(QString::fromLatin1(l), {});
    o.riga(QStringLiteral("Totale vendite  "), {}, true);
}

// What is suspended and what was taken, the venue's and the retail's, to the balance.
void righeIncassi(RigheRiepilogo &o, const RiepilogoBrov &r)
{
    const QStringList colonne {
        QStringLiteral("Cuvomat"), QStringLiteral("Dettaglio"), QStringLiteral("Totale")};
    o.riga(QStringLiteral("  Sospesi"), colonne, true);
    o.tre(QStringLiteral("  Buoni"), r.BUONI);
    o.tre(QStringLiteral("  HOTEL (badge)"), r.HOTEL);
    o.tre(QStringLiteral("  Ticket"), r.TICKET);
    o.tre(QStringLiteral("  Credito"), r.CREDITO);
    const double sospesi[2] = {r.TOT_SOSPESI(0), r.TOT_SOSPESI(1)};
    o.tre(QStringLiteral("  Totale sospesi  "), sospesi, true);
    o.y += 2;
    o.riga(QStringLiteral("  Incasso effettivo"), colonne, true);
    o.tre(QStringLiteral("  Contante"), r.CONTANTE);
    o.tre(QStringLiteral("  POS"), r.POS);
    // Payments are not split between restaurant and retail: two null strings push the figure under
    // the total column.
    o.riga(QStringLiteral("  Versamenti  a chiusura crediti"),
        {QString(), QString(), F::Money(r.VERSAMENTI_TOT)});
    // The third figure comes from TOT_INC_TOT() rather than from tre, which would add just the two
    // columns.
    o.riga(QStringLiteral("Totale incassato  "),
        {F::Money(r.TOT_INC(0)), F::Money(r.TOT_INC(1)), F::Money(r.TOT_INC_TOT())}, true);
    o.tre(QStringLiteral("  Mance"), r.MANCE);
    o.riga(QStringLiteral("  Spese o uscite di cassa"),
        {QString(), QString(), F::Money(r.USCITE_CASSA)});
    o.riga(QStringLiteral("  Diff. Cassa"), {QString(), QString(), F::Money(r.DIFF_CASSA)});
    o.riga(QStringLiteral("Saldo  "), {QString(), QString(), F::Money(r.SALDO_TOT())}, true);
}

// The venue's takings and covers by activity.
void righeAttivita(RigheRiepilogo &o, const RiepilogoBrov &r)
{
    o.riga(QStringLiteral("  Riepilogo x att. di cuvomat"),
        {QStringLiteral("Lordo"), QStringLiteral("Nr. Coperti")}, true);
    // In the order of CodiceAttivita, less one: PA, BR, BE, BH.
    const char *attivita[]
        = {"  Passanti", "  Banchetti Ristorante", "  Banchetti Esterni", "  Banchetti Hotel"};
    // These totals add the four rows only. Restaurant sales without a listed activity are in none
    // of them, so the gross here can differ from the restaurant's total further up.
    double lordo = 0;
    int coperti = 0;
    for (int k = 0; k < 4; ++k) {
        o.riga(QString::fromLatin1(attivita[k]),
            {F::Money(r.ATTIVITA_LORDO[k]), QString::number(r.ATTIVITA_NR_COPERTI[k])});
        lordo += r.ATTIVITA_LORDO[k];
        coperti += r.ATTIVITA_NR_COPERTI[k];
    }
    o.riga(QStringLiteral("Totale  "), {F::Money(lordo), QString::number(coperti)}, true);
}

} // namespace

// Draws everything in one band, whatever the index. Each block starts at the y the one before
// left, so the calls below are in print order, and the height is set last, once that y is known.
ReportBand TRpRiepIncassiBrov::detail(int)
{
    ReportBand band;
    RigheRiepilogo o {band};
    righeVendite(o, m_r, m_aliquote);
    o.y += 2;
    righeIncassi(o, m_r);
    o.y += 2;
    righeAttivita(o, m_r);
    band.setHeight(o.y + 1);
    return band;
}

ReportDocument TRpRiepIncassiBrov::Documento(Database &db, const TDatiStampaRiepIncassi &dati,
    int cassaPostazione, const OpzioniReportIncassi &opzioni)
{
    // The rates are read once and given to both Calcola and the report, which keeps the slots of
    // the figures and of the captions the same.
    const AliquoteIva aliquote = AliquoteIva::Leggi(db);
    TRpRiepIncassiBrov report(
        dati, RiepilogoBrov::Calcola(db, dati, cassaPostazione, aliquote), aliquote, opzioni);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Riepilogo incassi");
    return doc;
}

void StampaRiepIncassiBrov(Database &db, const TDatiStampaRiepIncassi &dati, int cassaPostazione,
    const OpzioniReportIncassi &opzioni, const ReportDestination &destinazione,
    ReportDevices &devices)
{
    ReportOutput::send(
        TRpRiepIncassiBrov::Documento(db, dati, cassaPostazione, opzioni), destinazione, devices);
}
