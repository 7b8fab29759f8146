/*
 * Works out the bill of an open order in one of four ways: single, personalised per head, divided
 * into n shares, or step by step. The order is part 0 of its PROGRESSIVO, and the partial bills
 * are parts 1 to 99 of the same key, each with a header and lines. A divided bill goes through
 * PreparaDiviso, then NuovaParteDiviso and CopiaParteDiviso for each part; a step-by-step one
 * through AvviaScalare, NuovaParteScalare, RicalcolaScalare after the counts change, and
 * CopiaParteScalare. Istantanea, taken beforehand, lets Ripristina undo it all; Scarta gives that
 * up.
 */
#include "TDmConteggio.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "DbRow.h"
#include "OperationError.h"
#include "RowWrite.h"
#include "SystemClock.h"
#include "TDmVendita.h"
#include "Table.h"
#include "Transaction.h"
#include "UtilsNumber.h"
#include "VenditaErrori.h"
#include "VenditaTotali.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <memory>

namespace {
const QString P = QStringLiteral("PROGRESSIVO");
const QString F = QStringLiteral("FRAZIONAMENTO");

// The open-order tables a bill type may change, in the order their rows go back.
const char *const kTabelle[] = {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"};

// Amounts are kept to the cent: sums of shares must give the amount back exactly.
double cent(double x)
{
    // Halves go away from zero, and negative differences round the same way: 3.3333 gives 3.33.
    return std::llround(x * 100.0) / 100.0;
}

// The table comes back open on that one key. A missing header is not an error here, so callers
// test isEmpty before they edit.
std::unique_ptr<Table> apriTestata(Database &db, int progressivo, int frazionamento)
{
    auto t = std::make_unique<Table>(&db, QStringLiteral("TempVenditat"));
    TDmVendita::FiltraChiave(*t, {P, F}, {progressivo, frazionamento});
    t->open();
    return t;
}

QVariantMap chiave(int progressivo, int frazionamento)
{
    return {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}};
}
} // namespace

TDmConteggio::TDmConteggio(TDmVendita &dm)
    : m_dm(dm)
    , m_db(dm.ContoPers())
{
}

// Read afresh at each call. Without the row the defaults of Locale stay, and a balancing article
// of 0 is what ContoUnico takes as not set.
TDmConteggio::Locale TDmConteggio::LeggiLocale() const
{
    Locale l;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CODICECOPERTO, ARTICOLOVINOSPEC, MENUSTANDARD, "
                                           "PC_MAGG_SERVIZIO FROM Cliente WHERE ID = 1"));
    const DbRow row(q);
    if (q.next()) {
        l.coperto = row.integer(QStringLiteral("CODICECOPERTO"));
        l.articoloBilanciamento = row.integer(QStringLiteral("ARTICOLOVINOSPEC"));
        l.menuStandard = row.text(QStringLiteral("MENUSTANDARD")).trimmed();
        l.maggiorazioneServizio = row.number(QStringLiteral("PC_MAGG_SERVIZIO"));
    }
    return l;
}

// ---- snapshot

void TDmConteggio::Istantanea(int progressivo)
{
    // Filled apart and moved into the member at the end: if a read throws, the former snapshot and
    // its number still belong together.
    QMap<QString, QList<QVariantMap>> copia;
    for (const char *tabella : kTabelle) {
        // There is no filter on FRAZIONAMENTO, so partial bills already begun are part of the
        // snapshot.
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT * FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(tabella)),
            {{QStringLiteral("P"), progressivo}});
        // Creates the entry even for a table without rows, which then goes back as empty.
        QList<QVariantMap> &righe = copia[QLatin1String(tabella)];
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QVariantMap m;
            for (int i = 0; i < rec.count(); ++i)
                m.insert(rec.fieldName(i), rec.value(i));
            righe << m;
        }
    }
    m_istantanea = std::move(copia);
    m_progressivo = progressivo;
}

// Puts the order back as Istantanea found it. Rows are deleted and not updated, so parts and lines
// added since then disappear too. Without a snapshot it does nothing.
void TDmConteggio::Ripristina()
{
    if (m_progressivo <= 0)
        return;
    {
        Transaction tx(m_db);
        for (const char *tabella : kTabelle)
            m_db.exec(
                QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(tabella)),
                {{QStringLiteral("P"), m_progressivo}});
        // Starts only when the four tables are cleared, so that no old row clashes with one coming
        // back; headers go in before their lines.
        for (const char *tabella : kTabelle)
            RowWrite::insertRows(m_db, m_db.tableName(QLatin1String(tabella)),
                m_istantanea.value(QLatin1String(tabella)));
        tx.commit();
    }
    for (const char *tabella : kTabelle)
        m_db.flushTable(QLatin1String(tabella));
    // The snapshot is used up: a second call finds no number and leaves the tables alone.
    Scarta();
}

void TDmConteggio::Scarta()
{
    // Zero is the mark for no snapshot, which Ripristina tests.
    m_progressivo = 0;
    m_istantanea.clear();
}

// ---- reading and writing rows

QList<TDmConteggio::Riga> TDmConteggio::righe(int progressivo, int frazionamento) const
{
    // The order by RIGA matters to the callers: ContoUnico numbers its new line after the last
    // one, and the divided bill puts its rounding difference there.
    QList<Riga> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, PREZZOUNITARIO, "
                       "QTACONTEGGIATA, PREZZOUNITARIOTOTRIC, QTACONSUMATA FROM TempVenditad "
                       "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F ORDER BY RIGA"),
        chiave(progressivo, frazionamento));
    const DbRow row(q);
    while (q.next()) {
        Riga r;
        r.riga = row.integer(QStringLiteral("RIGA"));
        r.articolo = row.integer(QStringLiteral("ARTICOLO"));
        r.descrizione = row.text(QStringLiteral("DESCRIZIONE"));
        r.qta = row.number(QStringLiteral("QTAORDINATA"));
        r.prezzo = row.money(QStringLiteral("PREZZOUNITARIO"));
        r.conteggiata = row.number(QStringLiteral("QTACONTEGGIATA"));
        r.prezzoConto = row.money(QStringLiteral("PREZZOUNITARIOTOTRIC"));
        r.consumata = row.number(QStringLiteral("QTACONSUMATA"));
        out << r;
    }
    return out;
}

// Refuses when the header is missing, so callers can use the result without a check. The first
// four values are passed on as stored, for nuovaParte to copy into a part.
QVariantMap TDmConteggio::testata(int progressivo, int frazionamento) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT PROGRESSIVO, NTAVOLO, CASSA, LISTINO, "
                                           "OPERATORE, IMPORTO, NUMEROCONTI FROM TempVenditat "
                                           "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiave(progressivo, frazionamento));
    const DbRow row(q);
    if (!q.next())
        throwRefused(QStringLiteral("Testata dell'operazione %1 non trovata").arg(progressivo));
    return {{QStringLiteral("NTAVOLO"), row.value(QStringLiteral("NTAVOLO"))},
        {QStringLiteral("CASSA"), row.value(QStringLiteral("CASSA"))},
        {QStringLiteral("LISTINO"), row.value(QStringLiteral("LISTINO"))},
        {QStringLiteral("OPERATORE"), row.value(QStringLiteral("OPERATORE"))},
        {QStringLiteral("IMPORTO"), row.money(QStringLiteral("IMPORTO"))},
        {QStringLiteral("NUMEROCONTI"), row.integer(QStringLiteral("NUMEROCONTI"))}};
}

// Changes only the columns given, plus the audit stamp. It opens no transaction: the callers hold
// one around the whole series of writes.
void TDmConteggio::aggiornaRiga(
    int progressivo, int frazionamento, int riga, const QVariantMap &valori)
{
    QVariantMap v = valori;
    AuditStamp::addTo(v, m_db, QStringLiteral("TempVenditad"));
    RowWrite::updateRow(m_db, m_db.tableName(QStringLiteral("TempVenditad")), v,
        {{P, progressivo}, {F, frazionamento}, {QStringLiteral("RIGA"), riga}});
}

void TDmConteggio::aggiornaTestata(int progressivo, int frazionamento, const QVariantMap &valori)
{
    QVariantMap v = valori;
    AuditStamp::addTo(v, m_db, QStringLiteral("TempVenditat"));
    RowWrite::updateRow(m_db, m_db.tableName(QStringLiteral("TempVenditat")), v,
        {{P, progressivo}, {F, frazionamento}});
}

// The line starts uncounted, with its bill price and consumed quantity at zero. A caller that
// wants it counted at once must follow with aggiornaRiga, as ContoUnico does.
void TDmConteggio::inserisciRiga(int progressivo, int frazionamento, int riga, int articolo,
    const QString &descrizione, double qta, double prezzo)
{
    QVariantMap v = {{P, progressivo}, {F, frazionamento}, {QStringLiteral("RIGA"), riga},
        {QStringLiteral("ARTICOLO"), articolo}, {QStringLiteral("DESCRIZIONE"), descrizione},
        {QStringLiteral("QTAORDINATA"), qta}, {QStringLiteral("PREZZOUNITARIO"), prezzo},
        {QStringLiteral("QTACONTEGGIATA"), 0.0}, {QStringLiteral("PREZZOUNITARIOTOTRIC"), 0.0},
        {QStringLiteral("QTACONSUMATA"), 0.0},
        {QStringLiteral("FL_VARIANTIMESSAGGI"), QStringLiteral("N")},
        {QStringLiteral("FL_PREZZOVARIATO"), QStringLiteral("N")},
        {QStringLiteral("FL_RECORDESPORTATO"), QStringLiteral("N")}};
    AuditStamp::addTo(v, m_db, QStringLiteral("TempVenditad"));
    RowWrite::insertRow(m_db, m_db.tableName(QStringLiteral("TempVenditad")), v);
}

namespace {
QString descrizioneArticolo(Database &db, int articolo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRIZIONE FROM TAB_ARTI WHERE ID = :A"),
        {{QStringLiteral("A"), articolo}});
    const DbRow row(q);
    return q.next() ? row.text(QStringLiteral("DESCRIZIONE")) : QString();
}
} // namespace

// ---- totals

void TDmConteggio::ImpostaTotaliConto(
    int progressivo, int frazionamento, double magg, double sconto, double importo)
{
    // A missing header is passed over in silence here, unlike in testata.
    auto t = apriTestata(m_db, progressivo, frazionamento);
    if (t->isEmpty())
        return;
    t->edit();
    // A zero leaves the stored discount or surcharge as it is. Both are set before CalcolaNetto,
    // which is handed this very row.
    if (sconto != 0)
        t->setValue(QStringLiteral("IMPORTOSCONTATO"), sconto);
    if (magg != 0)
        t->setValue(QStringLiteral("MAGGIORAZIONEIMP"), magg);
    const double netto = VenditaTotali::CalcolaNetto(*t, importo);
    t->setValue(QStringLiteral("IMPORTONETTO"), netto);
    t->setValue(QStringLiteral("IMPORTO"), importo);
    const double subtotale = VenditaTotali::CalcolaSubTotale(*t, netto);
    t->setValue(QStringLiteral("SUBTOTALE"), subtotale);
    // The whole subtotal is put down as cash. The change is then the sum of the five payments less
    // the net amount, with floating-point crumbs brought to zero.
    t->setValue(QStringLiteral("IMPCONTANTI"), subtotale);
    auto f = [&t](const char *c) { return t->value(QLatin1String(c)).toDouble(); };
    t->setValue(QStringLiteral("RESTO"),
        ZeroIfTiny(f("IMPBADGE") + f("IMPCONTANTI") + f("IMPTICKET") + f("IMPCARTACREDITO")
            + f("IMPBUONO") - netto));
    StampAudit(*t);
    t->post();
}

// ---- single and personalised bills

void TDmConteggio::ContoUnico(int progressivo)
{
    // Turns each line into one counted piece at a bill price. A line with a quantity other than 1
    // counts for 70% of its amount in whole units, while single pieces and the cover charge count
    // at their unit price. What is then missing goes to a balancing article. Three pieces worth 30
    // in all and a single one of 10 give 21 + 10 = 31 out of 40, so the balancing line gets 9.
    const Locale locale = LeggiLocale();
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    double s = 0;
    for (const Riga &r : lista) {
        double prezzo = r.prezzoConto;
        if (r.qta != 1 && r.articolo != locale.coperto) {
            // A line worth nothing keeps the bill price it already had.
            if (r.importo() != 0)
                prezzo = VenditaTotali::ArrotondaIntero(false, r.importo() * 70 * 0.01);
        } else {
            prezzo = r.prezzo;
        }
        aggiornaRiga(progressivo, 0, r.riga,
            {{QStringLiteral("QTACONTEGGIATA"), 1.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), prezzo}});
        s += prezzo;
    }
    // Compared in cents, so that a floating-point crumb does not call for a balancing line. When
    // the lines reach or exceed the amount, none is added.
    if (cent(s) < cent(a)) {
        // Checked only when the article is needed. The refusal comes before the commit, so the
        // line changes above are not committed.
        if (locale.articoloBilanciamento == 0 || !m_dm.EsisteArticolo(locale.articoloBilanciamento))
            throwRefused(QStringLiteral("Articolo per il bilanciamento del conto unico non "
                                        "impostato nei parametri generali"));
        const int riga = lista.isEmpty() ? 1 : lista.last().riga + 1;
        // Its unit price stays 0, so it adds nothing to the ordered value; the difference is
        // written only as the price of the counted bill.
        inserisciRiga(progressivo, 0, riga, locale.articoloBilanciamento,
            descrizioneArticolo(m_db, locale.articoloBilanciamento), 1.0, 0.0);
        aggiornaRiga(progressivo, 0, riga,
            {{QStringLiteral("QTACONTEGGIATA"), 1.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), cent(a - s)}});
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("UN")}});
    tx.commit();
}

// The price of the menu for one person: each item's price times its quantity in the menu, summed.
double TDmConteggio::PrezzoMenu(const QString &menu) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT SUM(PREZZO * QN) AS TOTALE FROM MenuD WHERE "
                                           "IDMENU = :M AND APF <= 99999999"),
        {{QStringLiteral("M"), menu}});
    const DbRow row(q);
    return q.next() ? row.money(QStringLiteral("TOTALE")) : 0.0;
}

// Replaces the order's lines with the items of the standard menu, priced so that the covers add up
// to the amount asked for. For 100 over 4 covers, each pays 25; against a menu of 20 that is 25%
// more, so an item of 12 becomes 15 and one of 8 becomes 10.
void TDmConteggio::ContoPersonalizzato(int progressivo, int coperti, double importo)
{
    const Locale locale = LeggiLocale();
    const double m = PrezzoMenu(locale.menuStandard);
    struct Voce {
        int articolo;
        double prezzo;
    };
    QList<Voce> voci;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT APF, PREZZO FROM MenuD WHERE IDMENU = :M "
                                               "AND APF <= 99999999 ORDER BY IDMENU, APF"),
            {{QStringLiteral("M"), locale.menuStandard}});
        const DbRow row(q);
        while (q.next())
            voci.append({row.integer(QStringLiteral("APF")), row.money(QStringLiteral("PREZZO"))});
    }
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Varianti"), progressivo, 0);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    double procapite = 0, totale = 0;
    // Without covers there is nothing to divide by: the totals stay as they are and the lines are
    // written with quantity 0.
    if (coperti != 0) {
        // The price per head is a whole number, and the header absorbs the difference. For 100
        // over 3 covers, a price of 34 makes 102 and a discount of 2; a price of 33 would make 99
        // and a surcharge of 1.
        procapite = VenditaTotali::ArrotondaIntero(true, importo / coperti);
        totale = coperti * procapite;
        double sconto = 0, magg = 0;
        if (importo < totale)
            sconto = cent(totale - importo);
        else if (importo > totale)
            magg = cent(importo - totale);
        ImpostaTotaliConto(progressivo, 0, magg, sconto, totale);
    }
    // Percentage by which the price per head departs from the menu's. A menu without a price gives
    // 0, which leaves the item prices unchanged.
    const double r = m != 0 ? (procapite - m) / m * 100 : 0;
    m_db.exec(
        QStringLiteral("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), progressivo}});
    double s = 0;
    int riga = 0;
    double ultimoPrezzo = 0;
    for (const Voce &v : voci) {
        double prezzo = v.prezzo;
        // The cover charge keeps its menu price, so the other items alone are scaled and the sum
        // can fall short; the correction after the loop makes up for it.
        if (v.articolo != locale.coperto)
            prezzo = v.prezzo + VenditaTotali::ArrotondaIntero(false, v.prezzo * r * 0.01);
        inserisciRiga(progressivo, 0, ++riga, v.articolo, descrizioneArticolo(m_db, v.articolo),
            coperti, prezzo);
        s += coperti * prezzo;
        ultimoPrezzo = prezzo;
    }
    if (coperti != 0 && riga > 0) {
        // The shortfall is divided by the covers because it goes on a unit price. With 4 covers, a
        // cover charge of 4 and a dish raised from 16 to 20, the lines make 96 of 100, and the
        // dish, if last, goes up by 1 to 21.
        const double resto = cent((totale - s) / coperti);
        if (resto != 0)
            aggiornaRiga(progressivo, 0, riga,
                {{QStringLiteral("PREZZOUNITARIO"), cent(ultimoPrezzo + resto)}});
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("PE")}});
    tx.commit();
}

// ---- divided bill

double TDmConteggio::QuotaParte(double importo, int n, int k)
{
    // Parts before the last pay the same whole share, and the last pays the rest, so the parts add
    // up to the amount exactly. If 100 over 3 gives a share of 33, the parts are 33, 33 and 34.
    if (n <= 0 || k <= 0)
        return 0;
    const double quota = cent(VenditaTotali::ArrotondaIntero(true, importo / n));
    if (k < n)
        return quota;
    // Also reached with k above n, which counts as the last part.
    return cent(importo - quota * (n - 1));
}

// Prices the order's lines for one share of n, each as a single counted piece. CopiaParteDiviso
// later takes these prices for each part, so this must come first.
void TDmConteggio::PreparaDiviso(int progressivo, int n)
{
    if (n <= 0)
        throwRefused(QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. conti"));
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Varianti"), progressivo, 0);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    double s = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Riga &r = lista.at(i);
        double prezzo = VenditaTotali::ArrotondaIntero(false, r.importo() / n);
        // The sum already includes the last line's own price when that line is corrected. With
        // line prices of 3 and 6 and a share of 10, the sum is 9 and the last line becomes 6 + 10
        // - 9 = 7.
        s += prezzo;
        // The last line takes what the whole shares of the lines miss of the share.
        if (i == lista.size() - 1)
            prezzo = cent(prezzo + QuotaParte(a, n, 1) - s);
        aggiornaRiga(progressivo, 0, r.riga,
            {{QStringLiteral("QTACONTEGGIATA"), 1.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), prezzo}});
    }
    // Nothing has been billed yet, so the remaining amount starts as the whole.
    aggiornaTestata(progressivo, 0,
        {{QStringLiteral("TIPOCONTO"), QStringLiteral("DI")}, {QStringLiteral("NUMEROCONTI"), n},
            {QStringLiteral("IMPORTORIMANENTE"), a}});
    tx.commit();
}

// Creates the header of part k from the order's own. It opens no transaction; both callers have
// one open.
void TDmConteggio::nuovaParte(int progressivo, int k, const QString &tipoConto, double importo)
{
    const QVariantMap h = testata(progressivo, 0);
    const Locale locale = LeggiLocale();
    Table t(&m_db, QStringLiteral("TempVenditat"));
    TDmVendita::FiltraChiave(t, {P, F}, {progressivo, k});
    t.open();
    if (!t.isEmpty())
        return; // the part is there already (resumed)
    t.append();
    t.setValue(P, progressivo);
    t.setValue(F, k);
    for (const char *c : {"NTAVOLO", "CASSA", "LISTINO", "OPERATORE"})
        t.setValue(QLatin1String(c), h.value(QLatin1String(c)));
    t.setValue(QStringLiteral("DATAINSERIMENTO"), SystemClock::now());
    t.setValue(QStringLiteral("TIPOCONTO"), tipoConto);
    // Set before CalcolaNetto is called, since that works on this row.
    if (locale.maggiorazioneServizio != 0)
        t.setValue(QStringLiteral("MAGGIORAZIONEPERC"), locale.maggiorazioneServizio);
    t.setValue(QStringLiteral("IMPORTO"), importo);
    const double netto = VenditaTotali::CalcolaNetto(t, importo);
    t.setValue(QStringLiteral("IMPORTONETTO"), netto);
    // A new part has no payments of other kinds, so the net amount is at once subtotal and cash,
    // and there is no change to give.
    t.setValue(QStringLiteral("SUBTOTALE"), netto);
    t.setValue(QStringLiteral("IMPCONTANTI"), netto);
    t.setValue(QStringLiteral("RESTO"), 0.0);
    StampAudit(t);
    t.post();
}

void TDmConteggio::NuovaParteDiviso(int progressivo, int k, int n)
{
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    Transaction tx(m_db);
    nuovaParte(progressivo, k, QStringLiteral("DI"), QuotaParte(a, n, k));
    // What is still to bill once this part is paid.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT SUM(IMPORTO) AS TOTALE FROM TempVenditat WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO BETWEEN 1 AND 99"),
        {{QStringLiteral("P"), progressivo}});
    const DbRow row(q);
    const double parti = q.next() ? row.money(QStringLiteral("TOTALE")) : 0.0;
    // Worked out again from the parts' headers and not lowered step by step, so resuming a part
    // does not take it off twice. For 100 in four shares, the second part leaves 100 - 50 = 50.
    aggiornaTestata(progressivo, 0, {{QStringLiteral("IMPORTORIMANENTE"), cent(a - parti)}});
    tx.commit();
}

// Writes the lines of part k from the prices PreparaDiviso left on the order, and makes them add
// up to the part's share.
void TDmConteggio::CopiaParteDiviso(int progressivo, int k, int n)
{
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    QList<Riga> lista;
    for (const Riga &r : righe(progressivo, 0))
        if (r.conteggiata > 0)
            lista << r;
    QSqlQuery q
        = m_db.exec(QStringLiteral("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :P "
                                   "AND FRAZIONAMENTO = :F"),
            chiave(progressivo, k));
    const DbRow row(q);
    // The amount in the part's header comes first, so that the lines agree with it; the share is
    // worked out only when there is no header.
    const double quota = q.next() ? row.money(QStringLiteral("IMPORTO")) : QuotaParte(a, n, k);
    // In the last part, a line of 20 split in three at 7 costs 20 - 7 * 2 = 6.
    const bool ultima = k >= n;
    Transaction tx(m_db);
    // Lines from an earlier call are removed first, so the copy can be repeated without
    // duplicates.
    m_db.exec(
        QStringLiteral("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiave(progressivo, k));
    double s = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Riga &r = lista.at(i);
        // The last part takes what the other parts left of each line.
        double prezzo = ultima
            ? cent(r.importo() - r.prezzoConto * r.conteggiata * (n - 1)) / r.conteggiata
            : r.prezzoConto;
        // Here the sum does not yet include this line, so its own amount is taken off as well.
        // With a share of 34, 20 already written and a price of 13, the line becomes 14. The
        // division is sound because only lines with a counted quantity above zero are in the list.
        if (i == lista.size() - 1)
            prezzo = cent(prezzo + (quota - s - prezzo * r.conteggiata) / r.conteggiata);
        s += cent(prezzo * r.conteggiata);
        inserisciRiga(progressivo, k, int(i) + 1, r.articolo, r.descrizione, r.conteggiata, prezzo);
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("NUMEROCONTI"), n}});
    tx.commit();
}

// ---- step-by-step bill

void TDmConteggio::AvviaScalare(int progressivo)
{
    // Only W_Messaggi is cleared: the order's variants are still needed when CopiaParteScalare
    // carries them into a part.
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("SC")}});
    tx.commit();
}

// The header starts at zero and is committed first; RicalcolaScalare then fills it from the counts
// in a transaction of its own.
void TDmConteggio::NuovaParteScalare(int progressivo, int k)
{
    Transaction tx(m_db);
    nuovaParte(progressivo, k, QStringLiteral("SC"), 0.0);
    tx.commit();
    RicalcolaScalare(progressivo, k);
}

// Brings the header of part k and the order's remaining amount in line with the counted
// quantities. For 5 pieces ordered at 4, with 2 consumed and 1 counted, the part is worth 4 and 8
// remain. If the part has no header, only the remaining amount is written.
void TDmConteggio::RicalcolaScalare(int progressivo, int k)
{
    double rimanente = 0, contato = 0;
    for (const Riga &r : righe(progressivo, 0)) {
        rimanente += (r.qta - r.consumata - r.conteggiata) * r.prezzo;
        contato += r.conteggiata * r.prezzo;
    }
    Transaction tx(m_db);
    auto t = apriTestata(m_db, progressivo, k);
    if (!t->isEmpty()) {
        t->edit();
        const double netto = VenditaTotali::CalcolaNetto(*t, contato);
        auto f = [&t](const char *c) { return t->value(QLatin1String(c)).toDouble(); };
        const double pagato = f("IMPBADGE") + f("IMPTICKET") + f("IMPCARTACREDITO") + f("IMPBUONO");
        const double subtotale = netto - pagato;
        t->setValue(QStringLiteral("IMPORTO"), contato);
        t->setValue(QStringLiteral("SUBTOTALE"), subtotale);
        t->setValue(QStringLiteral("IMPORTONETTO"), netto);
        // Cash covers what the other payments leave and is never negative; the value stored before
        // is replaced. With a net of 10 and a ticket of 12, the subtotal is -2, cash 0 and the
        // change 2.
        const double contanti = subtotale > 0 ? subtotale : 0.0;
        t->setValue(QStringLiteral("IMPCONTANTI"), contanti);
        t->setValue(QStringLiteral("RESTO"), pagato + contanti - netto);
        StampAudit(*t);
        t->post();
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("IMPORTORIMANENTE"), cent(rimanente)}});
    tx.commit();
}

// True as soon as one line has pieces neither billed in a part nor counted for the current one. An
// order without lines gives false.
bool TDmConteggio::RestaDaContare(int progressivo) const
{
    for (const Riga &r : righe(progressivo, 0))
        if (r.consumata + r.conteggiata < r.qta)
            return true;
    return false;
}

// Counts everything still open for the current part. The quantity replaces the former count and is
// not added to it; the totals follow only with RicalcolaScalare.
void TDmConteggio::ContaRimanente(int progressivo)
{
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    for (const Riga &r : lista)
        if (r.qta - r.consumata > 0)
            aggiornaRiga(
                progressivo, 0, r.riga, {{QStringLiteral("QTACONTEGGIATA"), r.qta - r.consumata}});
    tx.commit();
}

// Closes a step: the counted pieces become lines of part k and pass from counted to consumed on
// the order. As the counts end at zero, a second call copies nothing more.
void TDmConteggio::CopiaParteScalare(int progressivo, int k)
{
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    // New lines are numbered after those the part already has: with two there, the next is 3. This
    // relies on the part's lines being numbered from 1 without gaps.
    int riga = righe(progressivo, k).size();
    for (const Riga &r : lista) {
        if (r.conteggiata > 0) {
            inserisciRiga(
                progressivo, k, ++riga, r.articolo, r.descrizione, r.conteggiata, r.prezzo);
            m_dm.CopiaVariantiScalare(k, riga, 0, r.riga, progressivo);
        }
        // The sum of consumed and counted stays the same, so RestaDaContare answers as it did
        // before the copy.
        aggiornaRiga(progressivo, 0, r.riga,
            {{QStringLiteral("QTACONSUMATA"), r.consumata + r.conteggiata},
                {QStringLiteral("QTACONTEGGIATA"), 0.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), 0.0}});
    }
    tx.commit();
}

// ---- parts

bool TDmConteggio::ParteConRighe(int progressivo, int k) const
{
    // Looks at the lines alone: a part that has just a header gives false.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM TempVenditad WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiave(progressivo, k));
    const DbRow row(q);
    return q.next() && row.integer(QStringLiteral("N")) > 0;
}

void TDmConteggio::EliminaParte(int progressivo, int k)
{
    // Part 0 is the order itself and must not be deleted here. Its consumed quantities and
    // remaining amount are left as they are.
    if (k <= 0)
        return;
    Transaction tx(m_db);
    for (const char *tabella : kTabelle)
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F")
                      .arg(QLatin1String(tabella)),
            chiave(progressivo, k));
    tx.commit();
}

int TDmConteggio::UltimaParte(int progressivo) const
{
    // Limited to the partial bills, so part 0 is never the answer. MAX gives a row even when there
    // are no parts, with K null.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT MAX(FRAZIONAMENTO) AS K FROM TempVenditat WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO BETWEEN 1 AND 99"),
        {{QStringLiteral("P"), progressivo}});
    const DbRow row(q);
    return q.next() ? row.integer(QStringLiteral("K")) : 0;
}

// Corrects the edited quantity in r and returns the message for the operator, or an empty text
// when nothing was wrong. With 5 ordered and 3 consumed, a count of 4 is brought down to 2.
// Nothing is written to the database.
QString TDmConteggio::CorreggiQuantita(RigaScalare &r, const QString &campo)
{
    const QString c = campo.toUpper();
    if (c == QLatin1String("QTACONTEGGIATA")) {
        const double resto = r.ordinata - r.consumata;
        if (r.conteggiata > resto) {
            const QString testo = QStringLiteral("La qtà conteggiata = ")
                + QString::number(r.conteggiata, 'g', 15)
                + QStringLiteral(" è \n\rmaggiore di quella rimanente = ")
                + QString::number(resto, 'g', 15) + QStringLiteral("\n\r")
                + QStringLiteral("Premere OK per correggere");
            r.conteggiata = resto;
            return testo;
        }
    } else if (c == QLatin1String("QTAORDINATA")) {
        // The ordered quantity cannot fall below what is consumed and counted: with 3 and 1, an
        // order of 2 is raised to 4.
        const double somma = r.consumata + r.conteggiata;
        if (somma > r.ordinata) {
            const QString testo = QStringLiteral("La qtà ordinata deve essere maggiore o uguale a ")
                + QString::number(somma, 'g', 15) + QStringLiteral("\n\r")
                + QStringLiteral("Premere OK per correggere");
            r.ordinata = somma;
            return testo;
        }
    }
    return {};
}
