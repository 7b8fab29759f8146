/*
 * Reshapes the rows of an open order into the kind of bill the customer asks for: a single bill, a
 * personalised one, equal parts, or parts counted out step by step. The order's own rows have
 * FRAZIONAMENTO 0 and its parts 1 to 99, all under one PROGRESSIVO. Istantanea has to come before
 * a step that changes rows, since Ripristina can only put back what it copied; Scarta drops the
 * copy. For a divided bill PreparaDiviso marks the lines, then NuovaParteDiviso and
 * CopiaParteDiviso make each part. A step-by-step part goes through NuovaParteScalare,
 * RicalcolaScalare and CopiaParteScalare.
 */
#include "TDmConteggio.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "DbRow.h"
#include "OperationError.h"
#include "RowWrite.h"
#include "Session.h"
#include "SystemClock.h"
#include "TDmVendita.h"
#include "Table.h"
#include "Transaction.h"
#include "UtilsNumber.h"
#include "VenditaConnessioni.h"
#include "VenditaErrori.h"
#include "VenditaTotali.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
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
    // llround rounds halves away from zero, so 0.125 becomes 0.13. Comparing values passed through
    // here avoids differences that are only floating-point residue.
    return std::llround(x * 100.0) / 100.0;
}

// The table comes back open but may be empty when the header does not exist, so callers test
// isEmpty before edit.
std::unique_ptr<Table> apriTestata(Database &db, int progressivo, int frazionamento)
{
    auto t = std::make_unique<Table>(&db, QStringLiteral("TempVenditat"));
    TDmVendita::FiltraChiave(*t, {P, F}, {progressivo, frazionamento});
    t->open();
    return t;
}

} // namespace

// Rows and snapshots go through the ContoPers connection, the same one RipristinaInterrotti uses,
// so the origin written in a snapshot file matches when the file is read back.
TDmConteggio::TDmConteggio(TDmVendita &dm)
    : m_dm(dm)
    , m_db(dm.ContoPers())
{
}

TDmConteggio::Locale TDmConteggio::LeggiLocale() const
{
    Locale l;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CODICECOPERTO, ARTICOLOVINOSPEC, MENUSTANDARD, "
                                           "PC_MAGG_SERVIZIO FROM Cliente WHERE ID = 1"));
    // The reader is made before q.next() and follows the query's current record, so the same
    // object serves every row of a loop. The other queries here use the same pattern.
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

namespace {
// The snapshot's file: one per operation in the station's private directory (else the
// folder of dbengine.ini), written whole or not at all, so that a program that died in
// the middle of a bill leaves the order's rows as they were at its start for the next.
const QString kPrefissoFile = QStringLiteral("ContoInCorso-");
const QString kSuffissoFile = QStringLiteral(".dat");
// Written first in the file, so leggiFile can turn away a foreign file before it decodes strings
// and row maps from it.
constexpr quint32 kFormatoFile = 0x434f4e31; // "CON1"

QString cartellaIstantanee(const Database &db)
{
    const QString privata = db.session().privateDir();
    if (!privata.isEmpty())
        return privata;
    return QFileInfo(db.session().configFileName()).absolutePath();
}

// The name depends only on the folder and the operation, so a new snapshot of the same order
// replaces the earlier file, and Scarta can find it again from the number alone.
QString fileIstantanea(const Database &db, int progressivo)
{
    return QDir(cartellaIstantanee(db))
        .filePath(kPrefissoFile + QString::number(progressivo) + kSuffissoFile);
}

// The database the rows belong to: a snapshot goes back only where it was taken.
QString origine(const Database &db)
{
    // A server database is known by name and schema, a file database by its absolute path, so that
    // the working folder does not change the comparison in leggiFile.
    return db.filePath().isEmpty() ? db.params().name + QLatin1Char(':') + db.schema()
                                   : QFileInfo(db.filePath()).absoluteFilePath();
}

void scriviFile(const Database &db, int progressivo, const QMap<QString, QList<QVariantMap>> &righe)
{
    const QString nome = fileIstantanea(db, progressivo);
    QSaveFile file(nome);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError(
            QStringLiteral("Impossibile salvare la copia del conto: %1").arg(file.errorString()));
    QDataStream out(&file);
    // The stream version is fixed, and leggiFile sets the same one, so that a program built with
    // another Qt 6 release reads the rows in the same format. Both must change together.
    out.setVersion(QDataStream::Qt_6_0);
    out << kFormatoFile << origine(db) << qint32(progressivo) << righe;
    // QSaveFile writes to a temporary file and replaces the target only at commit. A failure up to
    // that point leaves an earlier snapshot of the same name intact.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw OperationError(
            QStringLiteral("Impossibile salvare la copia del conto: %1").arg(file.errorString()));
}

// The rows of a snapshot file; false when it is not one or belongs to another database.
bool leggiFile(const Database &db, const QString &nome, int &progressivo,
    QMap<QString, QList<QVariantMap>> &righe)
{
    QFile file(nome);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 formato = 0;
    QString da;
    qint32 p = 0;
    in >> formato;
    // The format is tested before the remaining fields are streamed. On a false result righe may
    // already be partly filled, so the caller must not use it, while progressivo is set only on
    // success.
    if (formato != kFormatoFile)
        return false;
    in >> da >> p >> righe;
    if (in.status() != QDataStream::Ok || da != origine(db) || p <= 0)
        return false;
    progressivo = p;
    return true;
}

// The operation's rows of the four tables replaced by the snapshot's, in one transaction.
void rimetti(Database &db, int progressivo, const QMap<QString, QList<QVariantMap>> &righe)
{
    {
        // The deletes take every FRAZIONAMENTO of the operation, so parts created after the
        // snapshot vanish along with the changed lines. Deletes and inserts share one transaction,
        // because stopping between them would leave the order without rows. The block closes the
        // transaction before flushTable is called on the four tables.
        Transaction tx(db);
        for (const char *tabella : kTabelle)
            db.exec(
                QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(tabella)),
                {{QStringLiteral("P"), progressivo}});
        for (const char *tabella : kTabelle)
            RowWrite::insertRows(
                db, db.tableName(QLatin1String(tabella)), righe.value(QLatin1String(tabella)));
        tx.commit();
    }
    for (const char *tabella : kTabelle)
        db.flushTable(QLatin1String(tabella));
}
} // namespace

void TDmConteggio::Istantanea(int progressivo)
{
    QMap<QString, QList<QVariantMap>> copia;
    for (const char *tabella : kTabelle) {
        // No filter on FRAZIONAMENTO: parts that already exist are copied too, since rimetti
        // deletes them along with the order's lines.
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT * FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(tabella)),
            {{QStringLiteral("P"), progressivo}});
        // The operator[] creates the table's entry even when no row follows, so the copy has an
        // entry for each of the four tables.
        QList<QVariantMap> &righe = copia[QLatin1String(tabella)];
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QVariantMap m;
            for (int i = 0; i < rec.count(); ++i)
                m.insert(rec.fieldName(i), rec.value(i));
            righe << m;
        }
    }
    // On disk before any step changes a row.
    scriviFile(m_db, progressivo, copia);
    // The members change only after the file is written. If scriviFile throws, no new snapshot is
    // in force and the caller must not go on to change rows.
    m_istantanea = std::move(copia);
    m_progressivo = progressivo;
}

void TDmConteggio::Ripristina()
{
    if (m_progressivo <= 0)
        return;
    // Scarta runs only when the rows are back: if rimetti throws, both the copy in memory and the
    // file remain for another attempt.
    rimetti(m_db, m_progressivo, m_istantanea);
    Scarta();
}

void TDmConteggio::Scarta()
{
    // The file name is built from m_progressivo, so the file must be removed before the number is
    // reset. The order's rows are not touched, which makes this the way to accept the changes of a
    // bill.
    if (m_progressivo > 0)
        QFile::remove(fileIstantanea(m_db, m_progressivo));
    m_progressivo = 0;
    m_istantanea.clear();
}

// Does for the files left on disk what Ripristina does for the copy in memory, and returns the
// operations brought back. It works on every matching file in the folder, so it must not run while
// a bill that still needs its snapshot is in progress there.
QList<int> TDmConteggio::RipristinaInterrotti(TDmVendita &dm)
{
    Database &db = dm.ContoPers();
    QList<int> ripristinati;
    const QDir cartella(cartellaIstantanee(db));
    const QStringList nomi = cartella.entryList(
        {kPrefissoFile + QLatin1Char('*') + kSuffissoFile}, QDir::Files, QDir::Name);
    for (const QString &nome : nomi) {
        const QString percorso = cartella.filePath(nome);
        int progressivo = 0;
        QMap<QString, QList<QVariantMap>> righe;
        if (!leggiFile(db, percorso, progressivo, righe))
            continue; // another database's, or not a snapshot: left alone
        // An order closed or emptied since is not brought back.
        const bool aperta = db.exec(QStringLiteral("SELECT PROGRESSIVO FROM TempVenditat "
                                                   "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 0"),
                                  {{QStringLiteral("P"), progressivo}})
                                .next();
        if (aperta) {
            rimetti(db, progressivo, righe);
            ripristinati << progressivo;
        }
        // Removed whether the rows went back or the order was no longer open, so the same file is
        // not considered again at the next call. An exception from rimetti leaves this line
        // unreached and the file in place.
        QFile::remove(percorso);
    }
    return ripristinati;
}

// ---- reading and writing rows

QList<TDmConteggio::Riga> TDmConteggio::righe(int progressivo, int frazionamento) const
{
    QList<Riga> out;
    // The order by RIGA matters to the callers: ContoUnico takes the last element's number to find
    // a free one, and RipartoDiviso puts differences on the last lines.
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, PREZZOUNITARIO, "
                       "QTACONTEGGIATA, PREZZOUNITARIOTOTRIC, QTACONSUMATA FROM TempVenditad "
                       "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F ORDER BY RIGA"),
        chiaveParte(progressivo, frazionamento));
    const DbRow row(q);
    while (q.next()) {
        Riga r;
        r.leggi(row);
        r.conteggiata = row.number(QStringLiteral("QTACONTEGGIATA"));
        r.prezzoConto = row.money(QStringLiteral("PREZZOUNITARIOTOTRIC"));
        r.consumata = row.number(QStringLiteral("QTACONSUMATA"));
        out << r;
    }
    return out;
}

QVariantMap TDmConteggio::testata(int progressivo, int frazionamento) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT PROGRESSIVO, NTAVOLO, CASSA, LISTINO, "
                                           "OPERATORE, IMPORTO, NUMEROCONTI FROM TempVenditat "
                                           "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiaveParte(progressivo, frazionamento));
    const DbRow row(q);
    // A missing header is refused here, so the bill methods that read the order's amount stop
    // before they write. Only the columns put in the map below are available to callers.
    if (!q.next())
        throwRefused(QStringLiteral("Testata dell'operazione %1 non trovata").arg(progressivo));
    return {{QStringLiteral("NTAVOLO"), row.value(QStringLiteral("NTAVOLO"))},
        {QStringLiteral("CASSA"), row.value(QStringLiteral("CASSA"))},
        {QStringLiteral("LISTINO"), row.value(QStringLiteral("LISTINO"))},
        {QStringLiteral("OPERATORE"), row.value(QStringLiteral("OPERATORE"))},
        {QStringLiteral("IMPORTO"), row.money(QStringLiteral("IMPORTO"))},
        {QStringLiteral("NUMEROCONTI"), row.integer(QStringLiteral("NUMEROCONTI"))}};
}

void TDmConteggio::aggiornaRiga(
    int progressivo, int frazionamento, int riga, const QVariantMap &valori)
{
    // Works on a copy because the audit columns are added to the map, and the caller's values stay
    // as they were. The key names one line of one part, so the line of the same number in another
    // part is left alone.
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

void TDmConteggio::inserisciRiga(int progressivo, int frazionamento, int riga, int articolo,
    const QString &descrizione, double qta, double prezzo, double conteggiata, double prezzoConto)
{
    // The line carries two pairs of amounts: QTAORDINATA with PREZZOUNITARIO, and QTACONTEGGIATA
    // with PREZZOUNITARIOTOTRIC. They can differ on purpose, as in the balancing line of
    // ContoUnico and the lines of CopiaParteDiviso.
    QVariantMap v = {{P, progressivo}, {F, frazionamento}, {QStringLiteral("RIGA"), riga},
        {QStringLiteral("ARTICOLO"), articolo}, {QStringLiteral("DESCRIZIONE"), descrizione},
        {QStringLiteral("QTAORDINATA"), qta}, {QStringLiteral("PREZZOUNITARIO"), prezzo},
        {QStringLiteral("QTACONTEGGIATA"), conteggiata},
        {QStringLiteral("PREZZOUNITARIOTOTRIC"), prezzoConto},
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
    auto t = apriTestata(m_db, progressivo, frazionamento);
    if (t->isEmpty())
        return;
    t->edit();
    // Discount and surcharge are set before CalcolaNetto because it is given the header itself. A
    // zero leaves the header's earlier value in place instead of clearing it.
    if (sconto != 0)
        t->setValue(QStringLiteral("IMPORTOSCONTATO"), sconto);
    if (magg != 0)
        t->setValue(QStringLiteral("MAGGIORAZIONEIMP"), magg);
    const double netto = VenditaTotali::CalcolaNetto(*t, importo);
    t->setValue(QStringLiteral("IMPORTONETTO"), netto);
    t->setValue(QStringLiteral("IMPORTO"), importo);
    const double subtotale = VenditaTotali::CalcolaSubTotale(*t, netto);
    t->setValue(QStringLiteral("SUBTOTALE"), subtotale);
    t->setValue(QStringLiteral("IMPCONTANTI"), subtotale);
    auto f = [&t](const char *c) { return t->value(QLatin1String(c)).toDouble(); };
    // The change is the sum of the payments less the net. IMPCONTANTI has just been set to the
    // subtotal, so it must be written before this line reads it back.
    t->setValue(QStringLiteral("RESTO"),
        ZeroIfTiny(f("IMPBADGE") + f("IMPCONTANTI") + f("IMPTICKET") + f("IMPCARTACREDITO")
            + f("IMPBUONO") - netto));
    StampAudit(*t);
    t->post();
}

// ---- single and personalised bills

void TDmConteggio::ContoUnico(int progressivo)
{
    // Each line is counted as one piece at a reduced price, and a balancing line brings the sum
    // back to the order's amount. With 4 pieces at 10 and 1 at 12 the order is worth 52: the first
    // line gives 40 * 70 * 0.01 = 28, the second its price of 12, and the remaining 12 go to the
    // balancing article.
    const Locale locale = LeggiLocale();
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    double s = 0;
    for (const Riga &r : lista) {
        double prezzo = r.prezzoConto;
        // Single pieces and the cover article take their unit price. Other lines take 70% of their
        // amount, and one worth 0 keeps the price it had in the bill.
        if (r.qta != 1 && r.articolo != locale.coperto) {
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
    if (cent(s) < cent(a)) {
        // The refusal comes before the commit, so a missing balancing article does not leave a
        // half-made single bill behind.
        if (locale.articoloBilanciamento == 0 || !m_dm.EsisteArticolo(locale.articoloBilanciamento))
            throwRefused(QStringLiteral("Articolo per il bilanciamento del conto unico non "
                                        "impostato nei parametri generali"));
        const int riga = lista.isEmpty() ? 1 : lista.last().riga + 1;
        // Inserted at an ordered price of 0, so the order itself gains no value; only the counting
        // columns, written next, carry the difference.
        inserisciRiga(progressivo, 0, riga, locale.articoloBilanciamento,
            descrizioneArticolo(m_db, locale.articoloBilanciamento), 1.0, 0.0);
        aggiornaRiga(progressivo, 0, riga,
            {{QStringLiteral("QTACONTEGGIATA"), 1.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), cent(a - s)}});
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("UN")}});
    tx.commit();
}

double TDmConteggio::PrezzoMenu(const QString &menu) const
{
    // Quantities are included here, as the base from which ContoPersonalizzato works out its
    // percentage. The limit on APF is repeated in the query that reads the menu's items and has to
    // stay the same in both.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT SUM(PREZZO * QN) AS TOTALE FROM MenuD WHERE "
                                           "IDMENU = :M AND APF <= 99999999"),
        {{QStringLiteral("M"), menu}});
    const DbRow row(q);
    return q.next() ? row.money(QStringLiteral("TOTALE")) : 0.0;
}

// Replaces the order's lines with those of the standard menu, priced so that covers times menu
// gives the agreed amount. With 4 covers and 100 to pay, each cover is worth 25; against a menu of
// 20 the prices rise by 25%, so an item of 8 gets 2 more before rounding.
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
    if (coperti != 0) {
        // The amount per cover is rounded, so the total can miss the agreed amount, and a discount
        // or surcharge closes the gap. For 101 and 4 covers, 25 each makes 100 with a surcharge of
        // 1, while 26 each would make 104 with a discount of 3.
        procapite = VenditaTotali::ArrotondaIntero(true, importo / coperti);
        totale = coperti * procapite;
        double sconto = 0, magg = 0;
        if (importo < totale)
            sconto = cent(totale - importo);
        else if (importo > totale)
            magg = cent(importo - totale);
        ImpostaTotaliConto(progressivo, 0, magg, sconto, totale);
    }
    // A menu worth nothing gives no percentage, and its items keep their listed prices instead of
    // causing a division by zero.
    const double r = m != 0 ? (procapite - m) / m * 100 : 0;
    // From here the ordered lines exist only in a snapshot taken earlier.
    m_db.exec(
        QStringLiteral("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), progressivo}});
    double s = 0;
    int riga = 0;
    double ultimoPrezzo = 0;
    for (const Voce &v : voci) {
        double prezzo = v.prezzo;
        // The cover article keeps its listed price; the percentage falls on the other items.
        if (v.articolo != locale.coperto)
            prezzo = v.prezzo + VenditaTotali::ArrotondaIntero(false, v.prezzo * r * 0.01);
        inserisciRiga(progressivo, 0, ++riga, v.articolo, descrizioneArticolo(m_db, v.articolo),
            coperti, prezzo);
        s += coperti * prezzo;
        ultimoPrezzo = prezzo;
    }
    if (coperti != 0 && riga > 0) {
        // Item prices are rounded one by one, so their sum can miss the total. Lines have a
        // quantity equal to the covers, hence the division: with a total of 100, lines worth 96
        // and 4 covers, the last line's price rises by 1.
        const double resto = cent((totale - s) / coperti);
        if (resto != 0)
            aggiornaRiga(progressivo, 0, riga,
                {{QStringLiteral("PREZZOUNITARIO"), cent(ultimoPrezzo + resto)}});
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("PE")}});
    tx.commit();
}

// ---- divided bill

bool TDmConteggio::DivisibileIn(double importo, int n)
{
    // At least one cent per part: 0.03 can be divided in 3, 0.02 cannot.
    return n > 0 && std::llround(importo * 100) >= n;
}

double TDmConteggio::QuotaParte(double importo, int n, int k)
{
    if (n <= 0 || k <= 0 || k > n)
        return 0;
    const qint64 centesimi = std::llround(importo * 100);
    const qint64 intera = std::llround(VenditaTotali::ArrotondaIntero(true, importo / n) * 100);
    // The test does not depend on k, so all the parts of a bill follow the same rule and add up to
    // the amount. For 100 in 3, a rounded share of 34 gives 34, 34 and 32.
    if (centesimi - intera * (n - 1) > 0)
        return k < n ? intera / 100.0 : (centesimi - intera * (n - 1)) / 100.0;
    // Whole shares would leave the last part nothing: the cents go round, the first parts
    // taking one more each until none is left.
    const qint64 base = centesimi / n;
    // For 0.05 in 3 with a rounded share of 1, two whole shares would exceed the amount. Then base
    // is 1 and resto 2, and the parts are 0.02, 0.02 and 0.01.
    const qint64 resto = centesimi % n;
    return (base + (k <= resto ? 1 : 0)) / 100.0;
}

// Spreads each line over n parts so that a part's lines add up to its QuotaParte and a line's
// pieces to the line. Amounts are whole cents, so nothing is lost to rounding; the result is
// indexed by part, then by line, both from 0.
QList<QList<qint64>> TDmConteggio::RipartoDiviso(const QList<qint64> &righe, qint64 totale, int n)
{
    QList<QList<qint64>> parti;
    if (n <= 0)
        return parti;
    const qsizetype m = righe.size();
    parti.fill(QList<qint64>(m, 0), n);
    // What each part must take of the lines that are shared out.
    QList<qint64> quote(n);
    for (int k = 0; k < n; ++k)
        quote[k] = std::llround(QuotaParte(totale / 100.0, n, k + 1) * 100);
    // What is left of each line to share out; a line of no amount goes to the first part.
    QList<qint64> resto(m, 0);
    qint64 righeTotale = 0;
    for (qsizetype i = 0; i < m; ++i) {
        righeTotale += righe[i];
        if (righe[i] > 0)
            resto[i] = righe[i];
        else
            parti[0][i] = righe[i];
        // The first part holds this line whole, so its target for the other lines moves the
        // opposite way. A line of -200 cents makes it take 200 more elsewhere, and its net share
        // stays the same.
        if (righe[i] <= 0)
            quote[0] -= righe[i];
    }
    // An order whose amount is not the sum of its lines: the last lines take the difference.
    qint64 differenza = totale - righeTotale;
    for (qsizetype i = m - 1; i >= 0 && differenza != 0; --i) {
        if (resto[i] <= 0)
            continue;
        // A reduction stops at what the line holds and passes on to the line before. With a
        // difference of -250 and last lines of 300 and 200, the 200 falls to 0 and the 300 to 250.
        // An increase goes entirely to the last line with an amount.
        const qint64 d = std::max(differenza, -resto[i]);
        resto[i] += d;
        differenza -= d;
    }
    QList<qint64> perConto(m, 0);
    for (qsizetype i = 0; i < m; ++i)
        if (resto[i] > 0)
            perConto[i]
                = std::llround(VenditaTotali::ArrotondaIntero(false, resto[i] / 100.0 / n) * 100);
    // The last part is left out of the loop: it receives whatever remains, which is what makes
    // every line add up.
    for (int k = 0; k + 1 < n; ++k) {
        QList<qint64> &parte = parti[k];
        qint64 somma = 0;
        QList<qint64> quota(m, 0);
        for (qsizetype i = 0; i < m; ++i) {
            quota[i] = std::min(perConto[i], resto[i]);
            somma += quota[i];
        }
        // The part's share reached from the last lines: what they still hold, or less.
        qint64 d = quote[k] - somma;
        // Only one of these two loops does anything, depending on the sign of d. With lines of
        // 1000 and 500, quotas of 500 and 200 and a share of 800, d is 100: the second line gives
        // 300 instead of 200.
        for (qsizetype i = m - 1; i >= 0 && d > 0; --i) {
            const qint64 piu = std::min(d, resto[i] - quota[i]);
            quota[i] += piu;
            d -= piu;
        }
        for (qsizetype i = m - 1; i >= 0 && d < 0; --i) {
            const qint64 meno = std::min(-d, quota[i]);
            quota[i] -= meno;
            d += meno;
        }
        for (qsizetype i = 0; i < m; ++i) {
            parte[i] += quota[i];
            resto[i] -= quota[i];
        }
    }
    for (qsizetype i = 0; i < m; ++i)
        if (resto[i] > 0)
            parti[n - 1][i] += resto[i];
    return parti;
}

// NuovaParteDiviso and CopiaParteDiviso both get their figures here, from the same amounts and
// number of parts, so the amounts shown on the order's lines are those copied into the part. A
// different n between the two calls would break that match.
QList<QList<qint64>> TDmConteggio::riparto(const QList<Riga> &lista, int progressivo, int n) const
{
    QList<qint64> importi;
    importi.reserve(lista.size());
    for (const Riga &r : lista)
        importi << std::llround(r.importo() * 100);
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    return RipartoDiviso(importi, std::llround(a * 100), n);
}

void TDmConteggio::PreparaDiviso(int progressivo, int n)
{
    if (n <= 0)
        throwRefused(QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il num. conti"));
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    if (!DivisibileIn(a, n))
        throwRefused(QStringLiteral("ATTENZIONE !!!\n\rL'importo del conto è troppo basso per "
                                    "dividerlo in %1 conti")
                         .arg(n));
    const QList<Riga> lista = righe(progressivo, 0);
    // The grid shows each line's amount in the first bill (each part then its own).
    const QList<qint64> prima = riparto(lista, progressivo, n).value(0);
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Varianti"), progressivo, 0);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    // The counted quantity of 1 is also the mark by which NuovaParteDiviso and CopiaParteDiviso
    // pick the lines to share out.
    for (qsizetype i = 0; i < lista.size(); ++i)
        aggiornaRiga(progressivo, 0, lista.at(i).riga,
            {{QStringLiteral("QTACONTEGGIATA"), 1.0},
                {QStringLiteral("PREZZOUNITARIOTOTRIC"), prima.value(i) / 100.0}});
    aggiornaTestata(progressivo, 0,
        {{QStringLiteral("TIPOCONTO"), QStringLiteral("DI")}, {QStringLiteral("NUMEROCONTI"), n},
            {QStringLiteral("IMPORTORIMANENTE"), a}});
    tx.commit();
}

// Opens no transaction of its own; both callers wrap it in theirs. Table, till, price list and
// operator are taken from the order's header, which must therefore exist.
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
    // Set before CalcolaNetto, which receives this header to work out the net amount.
    if (locale.maggiorazioneServizio != 0)
        t.setValue(QStringLiteral("MAGGIORAZIONEPERC"), locale.maggiorazioneServizio);
    t.setValue(QStringLiteral("IMPORTO"), importo);
    const double netto = VenditaTotali::CalcolaNetto(t, importo);
    t.setValue(QStringLiteral("IMPORTONETTO"), netto);
    t.setValue(QStringLiteral("SUBTOTALE"), netto);
    // A new part starts as paid in cash for its whole net amount, which is why the change is 0.
    t.setValue(QStringLiteral("IMPCONTANTI"), netto);
    t.setValue(QStringLiteral("RESTO"), 0.0);
    StampAudit(t);
    t.post();
}

void TDmConteggio::NuovaParteDiviso(int progressivo, int k, int n)
{
    const double a = testata(progressivo, 0).value(QStringLiteral("IMPORTO")).toDouble();
    QList<Riga> contate;
    for (const Riga &r : righe(progressivo, 0))
        if (r.conteggiata > 0)
            contate << r;
    // Parts are numbered from 1 and the share-out from 0, hence k - 1; a k outside the range gives
    // an empty list and no line is updated.
    const QList<qint64> quote = riparto(contate, progressivo, n).value(k - 1);
    Transaction tx(m_db);
    nuovaParte(progressivo, k, QStringLiteral("DI"), QuotaParte(a, n, k));
    // The lines show what each of them carries into this part, as the part will bill it.
    for (qsizetype i = 0; i < contate.size() && i < quote.size(); ++i)
        aggiornaRiga(progressivo, 0, contate.at(i).riga,
            {{QStringLiteral("PREZZOUNITARIOTOTRIC"), quote.at(i) / 100.0}});
    // What is still to bill once this part is paid.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT SUM(IMPORTO) AS TOTALE FROM TempVenditat WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO BETWEEN 1 AND 99"),
        {{QStringLiteral("P"), progressivo}});
    const DbRow row(q);
    const double parti = q.next() ? row.money(QStringLiteral("TOTALE")) : 0.0;
    aggiornaTestata(progressivo, 0, {{QStringLiteral("IMPORTORIMANENTE"), cent(a - parti)}});
    tx.commit();
}

void TDmConteggio::CopiaParteDiviso(int progressivo, int k, int n)
{
    QList<Riga> lista;
    for (const Riga &r : righe(progressivo, 0))
        if (r.conteggiata > 0)
            lista << r;
    if (k <= 0 || k > n)
        return;
    const QList<QList<qint64>> parti = riparto(lista, progressivo, n);
    Transaction tx(m_db);
    // Lines already copied for this part are cleared first, so repeating the call does not double
    // them.
    m_db.exec(
        QStringLiteral("DELETE FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiaveParte(progressivo, k));
    int riga = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Riga &r = lista.at(i);
        const qint64 quiCent = parti[k - 1][i];
        const bool gratuita = std::llround(r.importo() * 100) <= 0;
        // A line that gives this part nothing is skipped, except that free or negative lines are
        // copied once, whole, with part 1, where RipartoDiviso puts them.
        if (quiCent <= 0 && !(gratuita && k == 1))
            continue;
        // The part of the line's quantity this part stands for: by its share of the line,
        // and in the last part that has some of it what the parts before left.
        qint64 lineaCent = 0;
        bool ultima = true;
        for (int j = 0; j < n; ++j) {
            lineaCent += parti[j][i];
            if (j > k - 1 && parti[j][i] > 0)
                ultima = false;
        }
        double qta = r.qta;
        if (!gratuita && lineaCent > 0) {
            double prima = 0;
            for (int j = 0; j < k - 1; ++j)
                prima += r.qta * double(parti[j][i]) / double(lineaCent);
            // A line of 3 pieces worth 3000 cents, split as 1600 and 1400, counts 1.6 pieces in
            // the first part and 3 - 1.6 = 1.4 in the second. Taking the remainder in the last
            // part keeps the quantities adding up to the ordered one.
            qta = ultima ? r.qta - prima : r.qta * double(quiCent) / double(lineaCent);
        }
        // The part bills one piece at its share of the line, while the counting columns keep the
        // quantity it stands for and the original unit price.
        inserisciRiga(
            progressivo, k, ++riga, r.articolo, r.descrizione, 1.0, quiCent / 100.0, qta, r.prezzo);
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("NUMEROCONTI"), n}});
    tx.commit();
}

// ---- step-by-step bill

void TDmConteggio::AvviaScalare(int progressivo)
{
    Transaction tx(m_db);
    m_dm.DeleteVariantiMessaggiConteggi(QStringLiteral("W_Messaggi"), progressivo, 0);
    aggiornaTestata(progressivo, 0, {{QStringLiteral("TIPOCONTO"), QStringLiteral("SC")}});
    tx.commit();
}

void TDmConteggio::NuovaParteScalare(int progressivo, int k)
{
    Transaction tx(m_db);
    nuovaParte(progressivo, k, QStringLiteral("SC"), 0.0);
    // Committed before RicalcolaScalare, which opens a transaction of its own. The recalculation
    // also runs when the part already existed, so a resumed part gets fresh amounts.
    tx.commit();
    RicalcolaScalare(progressivo, k);
}

// Takes the counted quantities from the order's lines, not from the part's, so it must run before
// CopiaParteScalare sets them back to 0; afterwards it would write an amount of 0 into the part.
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
        // Cash covers only what the other payments leave. With a net of 30 and a badge of 20, cash
        // is 10 and the change 0; with tickets of 40, cash is 0 and the change 10.
        const double contanti = subtotale > 0 ? subtotale : 0.0;
        t->setValue(QStringLiteral("IMPCONTANTI"), contanti);
        t->setValue(QStringLiteral("RESTO"), pagato + contanti - netto);
        StampAudit(*t);
        t->post();
    }
    aggiornaTestata(progressivo, 0, {{QStringLiteral("IMPORTORIMANENTE"), cent(rimanente)}});
    tx.commit();
}

// Pieces counted for the current part are treated as settled, even though CopiaParteScalare has
// not yet moved them to the consumed ones.
bool TDmConteggio::RestaDaContare(int progressivo) const
{
    for (const Riga &r : righe(progressivo, 0))
        if (r.consumata + r.conteggiata < r.qta)
            return true;
    return false;
}

void TDmConteggio::ContaRimanente(int progressivo)
{
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    // Replaces the counted quantity with all that is not consumed, rather than adding to it. The
    // header amounts are not updated here, so RicalcolaScalare has to follow.
    for (const Riga &r : lista)
        if (r.qta - r.consumata > 0)
            aggiornaRiga(
                progressivo, 0, r.riga, {{QStringLiteral("QTACONTEGGIATA"), r.qta - r.consumata}});
    tx.commit();
}

void TDmConteggio::CopiaParteScalare(int progressivo, int k)
{
    const QList<Riga> lista = righe(progressivo, 0);
    Transaction tx(m_db);
    // Numbering goes on from the lines the part already has, which relies on them being numbered
    // from 1 without gaps, as this method writes them.
    int riga = righe(progressivo, k).size();
    for (const Riga &r : lista) {
        if (r.conteggiata > 0) {
            inserisciRiga(
                progressivo, k, ++riga, r.articolo, r.descrizione, r.conteggiata, r.prezzo);
            // Needs both line numbers, because the copy is numbered within the part and seldom
            // matches the order's line.
            m_dm.CopiaVariantiScalare(k, riga, 0, r.riga, progressivo);
        }
        // The counted pieces become consumed: with 5 ordered, 2 consumed and 2 counted, the line
        // ends with 4 consumed and 0 counted. Copy and move share one transaction, since a copy
        // without the move would let the same pieces be billed again.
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
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM TempVenditad WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiaveParte(progressivo, k));
    const DbRow row(q);
    return q.next() && row.integer(QStringLiteral("N")) > 0;
}

void TDmConteggio::EliminaParte(int progressivo, int k)
{
    // FRAZIONAMENTO 0 is the order itself, so this guard keeps the order's own rows from being
    // deleted as a part. Quantities already marked as consumed on the order are not given back.
    if (k <= 0)
        return;
    Transaction tx(m_db);
    for (const char *tabella : kTabelle)
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F")
                      .arg(QLatin1String(tabella)),
            chiaveParte(progressivo, k));
    tx.commit();
}

int TDmConteggio::UltimaParte(int progressivo) const
{
    // Looks at headers only, so a part counts as soon as nuovaParte has made it, even without
    // lines; ParteConRighe tells the two cases apart.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT MAX(FRAZIONAMENTO) AS K FROM TempVenditat WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO BETWEEN 1 AND 99"),
        {{QStringLiteral("P"), progressivo}});
    const DbRow row(q);
    return q.next() ? row.integer(QStringLiteral("K")) : 0;
}

// Keeps consumed plus counted within the ordered quantity by correcting r in place; the returned
// text tells the operator, and an empty one means nothing changed. The field just edited is the
// one that gives way: with 5 ordered and 2 consumed, a count of 4 becomes 3, while an ordered
// quantity cut to 3 with 2 consumed and 2 counted goes back to 4.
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
