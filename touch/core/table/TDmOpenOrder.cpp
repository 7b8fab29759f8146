#include "TDmOpenOrder.h"

#include "AuditStamp.h"
#include "Database.h"
#include "Dataset.h"
#include "DbError.h"
#include "ESalvaComanda.h"
#include "OperationError.h"
#include "RowWrite.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TouchIni.h"
#include "Transaction.h"
#include "UtilsCurrency.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>
#include <algorithm>

namespace {

const int kArticolo = 1;
const int kVariante = 2;
const int kMessaggio = 3;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

bool filled(const QDateTime &t)
{
    return t.isValid() && !t.isNull();
}

using RowWrite::insertRow;
using RowWrite::updateRow;

void upsertRow(Database &db, const QString &table, QVariantMap values, const QVariantMap &key)
{
    if (updateRow(db, table, values, key))
        return;
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        values.insert(it.key(), it.value());
    insertRow(db, table, values);
}

QVariantMap auditStamp()
{
    return AuditStamp::values(QString());
}

QVariantMap headerKey(int op)
{
    return {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}};
}

// A time read back from the tables is a local time of day kept without its offset: in
// the hour that repeats when summer time ends it stands for two instants an hour apart.
// An order is never later than now, so it is the later of them that has already come.
QDateTime istanteGiaVenuto(const QDateTime &t, const QDateTime &now)
{
    QDateTime best = t;
    for (const qint64 shift : {-3600, 3600}) {
        const QDateTime other = t.addSecs(shift);
        if (other.date() == t.date() && other.time() == t.time() && other <= now
            && (best > now || other > best))
            best = other;
    }
    return best;
}
} // namespace

QVariantMap ValoriRigaComanda(const QSqlRecord &r)
{
    QVariantMap v {{s("ARTICOLO"), r.value(s("ID_ELEMENTO")).toInt()},
        {s("QTAORDINATA"), r.value(s("QTA_ORDINATA")).toDouble()},
        {s("PREZZOUNITARIO"), r.value(s("IM_PREZZO_UNITARIO")).toDouble()},
        {s("IVA"), r.value(s("PC_IVA")).toDouble()},
        {s("DESCRIZIONE"), r.value(s("DD_DESCRIZIONE_ELEMENTO")).toString()},
        {s("FL_RECORDESPORTATO"), r.value(s("FL_RECORDESPORTATO")).toString()},
        {s("NR_FATT_MOLT"), r.value(s("NR_FATT_MOLT")).toDouble()},
        {s("CT_CAMERIERE"), r.value(s("CT_CAMERIERE")).toInt()},
        {s("DT_ORDINAZIONE"), r.value(s("DT_ORDINAZIONE"))}};
    if (r.value(s("NR_QTAEVASA")).toDouble() > 0)
        v.insert(s("NR_QTAEVASA"), r.value(s("NR_QTAEVASA")).toDouble());
    if (filled(r.value(s("DT_EVASIONE")).toDateTime()))
        v.insert(s("DT_EVASIONE"), r.value(s("DT_EVASIONE")));
    return v;
}

TDmOpenOrder::TDmOpenOrder(ProgramIni &ini, TDmTouchTables &dm, TDmTouchLookup &lookup,
    Database &cuvo, TDmModificaTavolo &numeri, int cassa)
    : m_dm(dm)
    , m_lookup(lookup)
    , m_cuvo(cuvo)
    , m_numeri(numeri)
    , m_cassa(cassa)
{
    cameriereTav1000 = [&ini] { return TouchIni::GetCameriereTav1000(ini); };
    contiDivisiGenerico = [&ini] { return TouchIni::GetContiDivisiGenerico(ini); };
    codArticoloPastoGenerico = [&ini] { return TouchIni::GetCodArticoloPastoGenerico(ini); };
    gestionePunti = [&ini] { return TouchIni::GetGestionePunti(ini); };
}

// ---- loading

void TDmOpenOrder::CaricaComandaTavolo(
    TFieldsVenditat &bill, int &course, int tavolo, bool &modified)
{
    m_dm.SvuotaComanda();
    int operazione = operazioneTavolo(tavolo);
    takeOverErrors(operazione, tavolo, modified);
    if (GetDatiTestata(bill, operazione)) {
        CaricaRigheComanda(operazione, course);
        // A parked printed sale shows the points of its order; the customer's balance
        // got them back once, when it was parked.
        if (filled(bill.DATAEMISSIONEDOC) && gestionePunti && gestionePunti()) {
            int guadagnati = 0;
            int spesi = 0;
            m_dm.CalcolaPunti(bill.CLIENTEBADGE, guadagnati, spesi, double(bill.IMPORTONETTO));
            bill.PUNTI_GUADAGNATI = guadagnati;
            bill.PUNTI_SPESI = spesi;
        }
    } else if (tavolo >= 1000) {
        const int cameriere = cameriereTav1000 ? cameriereTav1000() : 0;
        if (cameriere != 0)
            bill.OPERATORE = cameriere;
    }
}

// A saved order's lines, with the variants and messages of each line in line order.
struct TDmOpenOrder::RigheSalvate {
    struct Testo {
        QString id;
        QString descrizione;
        double prezzo = 0;
    };
    std::vector<QSqlRecord> lines;
    QHash<int, QList<Testo>> varianti; // by RIGA
    QHash<int, QList<Testo>> messaggi; // by RIGA
};

TDmOpenOrder::RigheSalvate TDmOpenOrder::leggiRigheSalvate(int operazione)
{
    RigheSalvate r;
    {
        Database::Statement righe = m_cuvo.execCached(
            s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 "
              "ORDER BY RIGA"),
            {{s("OP"), operazione}});
        while (righe->next())
            r.lines.push_back(righe->record());
    }
    if (r.lines.empty())
        return r;
    // The variants and messages of every line in one read each.
    const QVariantMap key = {{s("OP"), operazione}};
    Database::Statement v = m_cuvo.execCached(
        s("SELECT RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO FROM W_Varianti WHERE PROGRESSIVO = "
          ":OP AND FRAZIONAMENTO = 0 ORDER BY RIGA, ID_VARIANTE"),
        key);
    while (v->next())
        r.varianti[v->value(QStringLiteral("RIGA")).toInt()].append(
            {v->value(QStringLiteral("ID_VARIANTE")).toString(),
                v->value(QStringLiteral("DESCRIZIONE")).toString(),
                v->value(QStringLiteral("PREZZO")).toDouble()});
    Database::Statement m = m_cuvo.execCached(
        s("SELECT RIGA, ID_MESSAGGIO, DESCRIZIONE FROM W_Messaggi WHERE PROGRESSIVO = :OP "
          "AND FRAZIONAMENTO = 0 ORDER BY RIGA, ID_MESSAGGIO"),
        key);
    while (m->next())
        r.messaggi[m->value(QStringLiteral("RIGA")).toInt()].append(
            {m->value(QStringLiteral("ID_MESSAGGIO")).toString(),
                m->value(QStringLiteral("DESCRIZIONE")).toString()});
    return r;
}

void TDmOpenOrder::aggiungiRigheSalvate(const RigheSalvate &righe, int &course)
{
    for (const QSqlRecord &r : righe.lines) {
        const QString esportato = r.value(s("FL_RECORDESPORTATO")).toString();
        const int riga = r.value(s("RIGA")).toInt();
        m_dm.AggiungiElemento(
            ArticoloRigaSalvata(r, m_lookup.GetPuntiArticolo(r.value(s("ARTICOLO")).toString())),
            course);
        for (const RigheSalvate::Testo &v : righe.varianti.value(riga))
            m_dm.AggiungiElemento(
                FiglioRigaSalvata(kVariante, v.id, v.descrizione, esportato, v.prezzo), course);
        for (const RigheSalvate::Testo &m : righe.messaggi.value(riga))
            m_dm.AggiungiElemento(
                FiglioRigaSalvata(kMessaggio, m.id, m.descrizione, esportato), course);
    }
}

void TDmOpenOrder::CaricaRigheComanda(int operazione, int &course)
{
    const RigheSalvate righe = leggiRigheSalvate(operazione);
    const auto addLines = [&] { aggiungiRigheSalvate(righe, course); };
    if (righe.lines.empty())
        return;
    Database &temp = *m_dm.databases().temp;
    Dataset &work = m_dm.TtMComandaTouch();
    if (temp.inAnyTransaction() || !work.isEmpty()) {
        addLines();
        return;
    }
    // The whole order in one transaction of the work table's database, the screen told
    // once at the end: each line on its own would commit and redraw the order again.
    const int firstCourse = course;
    try {
        Transaction tx(temp);
        struct Quiet {
            Dataset &ds;
            explicit Quiet(Dataset &d)
                : ds(d)
            {
                ds.disableControls();
            }
            ~Quiet() { ds.enableControls(); }
        } quiet(work);
        addLines();
        tx.commit();
    } catch (const std::exception &) {
        // Nothing of it stays: line by line again, each failure shown on its own.
        m_dm.SvuotaComanda();
        course = firstCourse;
        addLines();
        return;
    }
    if (!work.isEmpty() && m_dm.OnComandaPost)
        m_dm.OnComandaPost();
}

bool TDmOpenOrder::GetDatiTestata(TFieldsVenditat &b, int operazione)
{
    Database::Statement q = m_cuvo.execCached(
        s("SELECT * FROM TempVenditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    if (!q->next())
        return false;
    const QSqlRecord r = q->record();
    b.PROGRESSIVO = operazione;
    LeggiFieldsVenditat(r, b);
    return true;
}

// Lines the handheld server could not apply to the table (or to a table joined to it,
// whose orders land on it). Each row is taken over in a
// transaction of its own; a row whose header cannot get a number stays, with the
// table's later rows, for a later load.
void TDmOpenOrder::takeOverErrors(int &operazione, int tavolo, bool &modified)
{
    for (const QSqlRecord &e : righeErrori(tavolo)) {
        Transaction tx(m_cuvo);
        // Under the lock row, as the server's replay writes: the two never write the
        // same order at once. Busy past the time-out: the rows wait for a later load.
        if (!m_numeri.TieniRigaBlocco())
            return;
        const QDateTime now = SystemClock::now();
        int op = operazione;
        QSqlQuery h = m_cuvo.exec(s("SELECT COUNT(*) AS QUANTI FROM TempVenditat WHERE PROGRESSIVO "
                                    "= :OP AND FRAZIONAMENTO = 0"),
            {{s("OP"), op}});
        const bool nuovaTestata = !h.next() || h.value(QStringLiteral("QUANTI")).toInt() == 0;
        if (nuovaTestata) {
            op = m_numeri.GetNuovoProgressivoCassa(0, m_cassa, true);
            if (op == -1)
                return;
        }
        // The row is taken by removing it: the handheld server, or another station
        // loading the table, may have taken it since it was read (or be taking it
        // now: the delete waits for them). Only the one whose delete removed it
        // copies it; here a row gone already is passed over, and the number taken
        // for it goes back with the transaction. (The lock row, the number, then
        // the row, as the server takes them: neither waits for the other holding
        // one of them.)
        QSqlQuery presa = m_cuvo.exec(
            s("DELETE FROM T_Errors WHERE AUTOINC = :A"), {{s("A"), e.value(s("AUTOINC"))}});
        if (presa.numRowsAffected() != 1)
            continue;
        if (nuovaTestata)
            apriTestataErrori(op, tavolo, e.value(s("ID_CAMERIERE")).toInt(), now);
        // An article of 1000 or more is no line of the order: the row only goes.
        if (e.value(s("ID_ARTICOLO")).toInt() < 1000)
            scriviRigaErrori(e, op, now);
        tx.commit();
        operazione = op;
        modified = true;
    }
}

std::vector<QSqlRecord> TDmOpenOrder::righeErrori(int tavolo)
{
    // Each table's rows through the index (T_Errors keeps every line that never
    // landed), all in the order they came.
    std::vector<QSqlRecord> rows;
    for (int t : m_numeri.TavoliDellaTavolata(tavolo)) {
        Database::Statement q = m_cuvo.execCached(
            s("SELECT * FROM T_Errors WHERE ID_TAVOLO = :T ORDER BY AUTOINC"), {{s("T"), t}});
        while (q->next())
            rows.push_back(q->record());
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        return a.value(s("AUTOINC")).toLongLong() < b.value(s("AUTOINC")).toLongLong();
    });
    return rows;
}

void TDmOpenOrder::apriTestataErrori(int op, int tavolo, int cameriere, const QDateTime &now)
{
    QVariantMap header = headerKey(op);
    header.insert(auditStamp());
    header.insert({{s("DATAINSERIMENTO"), now}, {s("CASSA"), m_cassa}, {s("TIPOCONTO"), s("NO")},
        {s("DD_TIPO_CONTO"), s("NO")}, {s("FL_DIGITATA_A_MANO"), s("S")}, {s("NTAVOLO"), tavolo},
        {s("OPERATORE"), cameriere}});
    insertRow(m_cuvo, s("TempVenditat"), header);
    // The table points at the new order in the same transaction: a dish taken off
    // T_Errors is on its table at once, whether or not a save follows.
    QVariantMap tavoloAperto = auditStamp();
    tavoloAperto.insert(
        {{s("NR_OP_PROGRESSIVO"), op}, {s("NR_OP_FRAZIONAMENTO"), 0}, {s("FL_STATO"), s("C")}});
    // No row for the table: the order is there all the same, for the next load.
    (void)updateRow(m_cuvo, s("T_tavolo"), tavoloAperto, {{s("ID"), tavolo}});
}

void TDmOpenOrder::scriviRigaErrori(const QSqlRecord &e, int op, const QDateTime &now)
{
    const int articolo = e.value(s("ID_ARTICOLO")).toInt();
    const double fattore = e.value(s("NR_FATT_MOLT")).toDouble();
    QSqlQuery c = m_cuvo.exec(s("SELECT COUNT(*) AS QUANTI FROM TempVenditad WHERE PROGRESSIVO = "
                                ":OP AND FRAZIONAMENTO = 0"),
        {{s("OP"), op}});
    const int riga = (c.next() ? c.value(QStringLiteral("QUANTI")).toInt() : 0) + 1;
    const QString code = QString::number(articolo);
    insertRow(m_cuvo, s("TempVenditad"),
        {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
            {s("ARTICOLO"), articolo}, {s("QTAORDINATA"), e.value(s("QUANTITA")).toDouble()},
            {s("PREZZOUNITARIO"),
                m_lookup.GetPrezzoElemento(kArticolo, code, 1, false, false) * fattore},
            {s("NR_FATT_MOLT"), fattore}, {s("CT_CAMERIERE"), e.value(s("ID_CAMERIERE")).toInt()},
            {s("DT_ORDINAZIONE"), now}, {s("IVA"), m_lookup.GetIvaElemento(kArticolo, code)},
            {s("DESCRIZIONE"), m_dm.GetDescrizioneArticolo(articolo)},
            {s("FL_RECORDESPORTATO"), s("S")},
            {s("NR_TRANSAZIONE"), e.value(s("NR_TRANSAZIONE"))}});
    for (int n = 1; n <= 5; ++n) {
        const int variante = e.value(QStringLiteral("ID_VARIANTE%1").arg(n)).toInt();
        if (variante == 0 || elementoPresente("W_Varianti", "ID_VARIANTE", op, riga, variante))
            continue;
        const QString vcode = QString::number(variante);
        insertRow(m_cuvo, s("W_Varianti"),
            {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                {s("ID_VARIANTE"), variante},
                {s("PREZZO"),
                    m_lookup.GetPrezzoElemento(kVariante, vcode, 1, false, false) * fattore},
                {s("DESCRIZIONE"), m_lookup.GetDescrizioneElemento(kVariante, vcode)}});
    }
    for (int n = 1; n <= 5; ++n) {
        const int messaggio = e.value(QStringLiteral("ID_MESSAGGIO%1").arg(n)).toInt();
        if (messaggio == 0)
            continue;
        if (m_lookup.IsMessaggioCancella(messaggio))
            continue;
        if (elementoPresente("W_Messaggi", "ID_MESSAGGIO", op, riga, messaggio))
            continue;
        insertRow(m_cuvo, s("W_Messaggi"),
            {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                {s("ID_MESSAGGIO"), messaggio},
                {s("DESCRIZIONE"),
                    m_lookup.GetDescrizioneElemento(kMessaggio, QString::number(messaggio))}});
    }
}

bool TDmOpenOrder::elementoPresente(
    const char *tabella, const char *colonna, int op, int riga, int id)
{
    QSqlQuery has = m_cuvo.exec(s("SELECT COUNT(*) AS QUANTI FROM %1 WHERE PROGRESSIVO = :OP AND "
                                  "FRAZIONAMENTO = 0 AND RIGA = :RIGA AND %2 = :ID")
                                    .arg(QLatin1String(tabella), QLatin1String(colonna)),
        {{s("OP"), op}, {s("RIGA"), riga}, {s("ID"), id}});
    return has.next() && has.value(QStringLiteral("QUANTI")).toInt() > 0;
}

int TDmOpenOrder::RighePalmariInAttesa(int tavolo)
{
    return m_numeri.RighePalmariInAttesa(tavolo);
}

bool TDmOpenOrder::PrendiRighePalmari(int tavolo)
{
    int operazione = operazioneTavolo(tavolo);
    bool prese = false;
    takeOverErrors(operazione, tavolo, prese);
    return prese;
}

int TDmOpenOrder::operazioneTavolo(int tavolo)
{
    Database::Statement q = m_cuvo.execCached(
        s("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    return q->next() ? q->value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt() : 0;
}

// ---- saving

void TDmOpenOrder::SalvaComandaTavolo(
    const TFieldsVenditat &header, QString &statoTavolo, bool stampato, bool fine, int tavolo)
{
    TFieldsVenditat bill = header;
    SalvaComanda(bill, tavolo, statoTavolo, fine, stampato);
}

void TDmOpenOrder::SalvaComanda(
    TFieldsVenditat &bill, int tavolo, QString &stato, bool fineTavolo, bool stampato)
{
    Database &temp = *m_dm.databases().temp;
    QSqlQuery count = temp.exec(s("SELECT COUNT(*) AS QUANTI FROM M_COMANDA_TOUCH"));
    const bool vuota = !count.next() || count.value(QStringLiteral("QUANTI")).toInt() == 0;
    count.finish();
    TFieldsVenditat nuovo = bill;
    const bool parcheggio
        = stampato && (nuovo.TIPODOCUMENTO != QLatin1String("CP") || nuovo.NR_OPNONSTAMPATE > 0);
    // Until the table holds it, the order waits in the station's own database, written
    // there before the shared one is touched: a server that goes away or a program that
    // ends meanwhile loses nothing (see RiprendiComandaSospesa). A parked sale is not
    // kept so: landing it twice would give its badge payment back twice.
    const bool sospendibile = !parcheggio;
    // The number an earlier try of this save drew, kept beside the order.
    const int segnato = sospendibile ? progressivoSegnato(tavolo) : 0;
    if (sospendibile)
        segnaSospesa(
            bill, tavolo, fineTavolo, stampato, nuovo.PROGRESSIVO ? nuovo.PROGRESSIVO : segnato);
    bool fine = fineTavolo;
    try {
        // That try may have stored the order under its number: when that header is on the
        // table, the order is that one.
        if (nuovo.PROGRESSIVO == 0 && segnato > 0 && testataDelTavolo(segnato, tavolo))
            nuovo.PROGRESSIVO = segnato;
        if (nuovo.PROGRESSIVO == 0 && !vuota) {
            const int opTavolo = operazioneTavolo(tavolo);
            if (opTavolo > 0)
                nuovo.PROGRESSIVO = opTavolo;
        }
        if (!vuota || nuovo.PROGRESSIVO != 0) {
            Transaction tx(m_cuvo);
            nuovo.PROGRESSIVO
                = parcheggio ? parcheggia(nuovo, tavolo) : salvaTestata(nuovo, tavolo, stampato);
            // The number is known before the commit, whose outcome a lost link leaves open.
            if (sospendibile)
                segnaProgressivoSospeso(nuovo.PROGRESSIVO);
            salvaRighe(nuovo.PROGRESSIVO, fine);
            tx.commit();
            if (comandaConfermata)
                comandaConfermata();
        }
        bill.PROGRESSIVO = nuovo.PROGRESSIVO;
        stato = fine ? s("T") : (bill.PROGRESSIVO > 0 ? s("C") : s("L"));
        aggiornaTavoloSalvato(stato, tavolo, fine, bill.PROGRESSIVO);
    } catch (const ConnectionLostError &) {
        // Kept for the save once the link is back, or for the next start.
        throw;
    } catch (...) {
        if (sospendibile)
            togliSospesa();
        throw;
    }
    if (sospendibile)
        togliSospesa();
}

void TDmOpenOrder::aggiornaTavoloSalvato(QString &stato, int tavolo, bool fine, int operazione)
{
    try {
        m_dm.AggiornaStatoTavolo(stato, tavolo, fine, operazione);
    } catch (const ConnectionLostError &) {
        // The order lands again once the link is back, and its table row with it.
        throw;
    } catch (const std::exception &e) {
        // The order is safe by now: the waiter is told, and the next save of the table
        // puts its row right.
        qWarning("TDmOpenOrder.SalvaComanda: tavolo %d non aggiornato: %s", tavolo, e.what());
        m_dm.Messaggio(TouchMessageKind::Avvertimento,
            QStringLiteral("La comanda del tavolo %1 è salvata, ma il suo stato in sala non è "
                           "stato aggiornato: lo sarà al prossimo salvataggio della comanda."
                           "\n\rDettaglio: %2")
                .arg(QString::number(tavolo), QString::fromUtf8(e.what())));
    }
}

void TDmOpenOrder::segnaSospesa(
    const TFieldsVenditat &bill, int tavolo, bool fine, bool stampato, int progressivo)
{
    // One row, written in one statement: a program ended here keeps the one before.
    upsertRow(*m_dm.databases().temp, s("M_COMANDA_SOSPESA"),
        {{s("NR_TAVOLO"), tavolo}, {s("PROGRESSIVO"), progressivo},
            {s("FL_FINE"), fine ? s("S") : s("N")}, {s("FL_STAMPATO"), stampato ? s("S") : s("N")},
            {s("DD_TESTATA"), QString::fromUtf8(TestataJson(bill))}},
        {{s("ID"), 1}});
}

void TDmOpenOrder::segnaProgressivoSospeso(int operazione)
{
    updateRow(*m_dm.databases().temp, s("M_COMANDA_SOSPESA"), {{s("PROGRESSIVO"), operazione}},
        {{s("ID"), 1}});
}

void TDmOpenOrder::togliSospesa()
{
    m_dm.databases().temp->exec(s("DELETE FROM M_COMANDA_SOSPESA"));
}

int TDmOpenOrder::progressivoSegnato(int tavolo)
{
    QSqlQuery q = m_dm.databases().temp->exec(
        s("SELECT PROGRESSIVO FROM M_COMANDA_SOSPESA WHERE ID = 1 AND NR_TAVOLO = :T"),
        {{s("T"), tavolo}});
    return q.next() ? q.value(s("PROGRESSIVO")).toInt() : 0;
}

bool TDmOpenOrder::testataDelTavolo(int operazione, int tavolo)
{
    // Drawn by a save whose transaction never committed, the number is nobody's: the
    // header must be there, on this table.
    Database::Statement h = m_cuvo.execCached(
        s("SELECT NTAVOLO FROM TempVenditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    return h->next() && h->value(s("NTAVOLO")).toInt() == tavolo;
}

bool TDmOpenOrder::ComandaSospesa()
{
    QSqlQuery q
        = m_dm.databases().temp->exec(s("SELECT COUNT(*) AS QUANTI FROM M_COMANDA_SOSPESA"));
    return q.next() && q.value(s("QUANTI")).toInt() > 0;
}

bool TDmOpenOrder::RiprendiComandaSospesa()
{
    QSqlQuery q = m_dm.databases().temp->exec(s(
        "SELECT NR_TAVOLO, FL_FINE, FL_STAMPATO, DD_TESTATA FROM M_COMANDA_SOSPESA WHERE ID = 1"));
    if (!q.next())
        return false;
    const int tavolo = q.value(s("NR_TAVOLO")).toInt();
    const bool fine = q.value(s("FL_FINE")).toString() == QLatin1String("S");
    const bool stampato = q.value(s("FL_STAMPATO")).toString() == QLatin1String("S");
    TFieldsVenditat bill = TestataDaJson(q.value(s("DD_TESTATA")).toString().toUtf8());
    q.finish();
    // The table is this station's while its order lands, as at the order screen: a
    // handheld import waits meanwhile.
    const TDmModificaTavolo::Esito esito
        = m_numeri.PrendiTavolo(TDmModificaTavolo::Lato::Cassa, tavolo, -1);
    if (esito != TDmModificaTavolo::Esito::Preso)
        throw ESalvaComanda(
            QStringLiteral("TDmOpenOrder.RiprendiComandaSospesa: il tavolo %1 è %2; la comanda "
                           "rimasta in sospeso sarà salvata al prossimo avvio")
                .arg(QString::number(tavolo),
                    esito == TDmModificaTavolo::Esito::AltraPostazione
                        ? QStringLiteral("aperto su un'altra cassa")
                        : QStringLiteral("occupato dai palmari")));
    QString stato;
    try {
        SalvaComanda(bill, tavolo, stato, fine, stampato);
    } catch (...) {
        m_numeri.SbloccaTavolo(TDmModificaTavolo::Lato::Cassa);
        throw;
    }
    m_numeri.SbloccaTavolo(TDmModificaTavolo::Lato::Cassa);
    m_dm.SvuotaComanda();
    return true;
}

void TDmOpenOrder::RaggruppaESalvaComanda(TFieldsVenditat &bill, int tavolo, QString &stato)
{
    if (!m_dm.RaggruppaComanda())
        throw ESalvaComanda(
            s("TDmOpenOrder.RaggruppaESalvaComanda: raggruppamento della comanda non riuscito"));
    SalvaComanda(bill, tavolo, stato, false, false);
}

bool TDmOpenOrder::GetTempiComanda(int tavolo, QDateTime &primo, QDateTime &ultimo)
{
    primo = {};
    ultimo = {};
    const int operazione = operazioneTavolo(tavolo);
    if (operazione <= 0)
        return false;
    Database::Statement q = m_cuvo.execCached(
        s("SELECT DATAINSERIMENTO, DATAMODIFICA FROM TempVenditat WHERE PROGRESSIVO = :OP "
          "AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    if (!q->next())
        return false;
    const QDateTime now = SystemClock::now();
    primo = istanteGiaVenuto(q->value(s("DATAINSERIMENTO")).toDateTime(), now);
    ultimo = istanteGiaVenuto(q->value(s("DATAMODIFICA")).toDateTime(), now);
    return true;
}

int TDmOpenOrder::salvaTestata(TFieldsVenditat &b, int tavolo, bool stampato)
{
    int op = b.PROGRESSIVO;
    if (op > 0)
        deleteLines(op);
    else
        op = m_numeri.GetNuovoProgressivoCassa(0, m_cassa, true);
    if (op <= 0)
        throw ESalvaComanda(s("TDmOpenOrder.SalvaTestataComanda: Errore nell'assegnazione del "
                              "progressivo di comanda"));

    QVariantMap v = auditStamp();
    v.insert({{s("NTAVOLO"), tavolo}, {s("CASSA"), m_cassa}, {s("OPERATORE"), b.OPERATORE},
        {s("IMPORTO"), double(b.IMPORTO)}, {s("IMPORTONETTO"), double(b.IMPORTONETTO)},
        {s("IMPCONTANTI"), double(b.IMPCONTANTI)}, {s("SCONTO"), b.SCONTO},
        {s("IMPORTOSCONTATO"), double(b.IMPORTOSCONTATO)},
        {s("MAGGIORAZIONEPERC"), b.MAGGIORAZIONEPERC},
        {s("MAGGIORAZIONEIMP"), double(b.MAGGIORAZIONEIMP)}, {s("IMPBADGE"), double(b.IMPBADGE)},
        {s("IMPBUONO"), double(b.IMPBUONO)}, {s("IMPTICKET"), double(b.IMPTICKET)},
        {s("IMPCARTACREDITO"), double(b.IMPCARTACREDITO)}, {s("IMPEURO"), double(b.IMPEURO)},
        {s("IMPMANCIA"), double(b.IMPMANCIA)}, {s("RESTO"), double(b.RESTO)},
        {s("TIPODOCUMENTO"), b.TIPODOCUMENTO}, {s("TIPOCONTO"), s("NO")},
        {s("CLIENTEBUONO"), b.CLIENTEBUONO}, {s("CLIENTEINTESTA"), b.CLIENTEINTESTA},
        {s("CLIENTEBADGE"), b.CLIENTEBADGE}, {s("NUMEROBADGE"), b.NUMEROBADGE},
        {s("FL_CHIUSURA"), s("N")}, {s("DD_TIPO_ATTIVITA"), b.DD_TIPO_ATTIVITA},
        {s("DD_TIPO_CONTO"), b.DD_TIPO_CONTO}, {s("CT_CARTACREDITO"), b.CT_CARTACREDITO}});
    ScriviTicketFieldsVenditat(b, v);
    if (stampato && b.TIPODOCUMENTO == QLatin1String("CP")) {
        v.insert(s("DATAEMISSIONEDOC"), SystemClock::now());
        v.insert(s("DOCUMENTOSTAMPATO"), s("S"));
    }
    if (filled(b.DATASCADENZABADGE))
        v.insert(s("DATASCADENZABADGE"), b.DATASCADENZABADGE.date());
    if (!updateRow(m_cuvo, s("TempVenditat"), v, headerKey(op))) {
        v.insert(s("DATAINSERIMENTO"), SystemClock::now());
        v.insert(s("FL_DIGITATA_A_MANO"), s("S"));
        v.insert(headerKey(op));
        insertRow(m_cuvo, s("TempVenditat"), v);
    }
    return op;
}

// A printed sale whose table stays open goes back among the open orders. Its badge
// payment is given back here, once, so that closing it again charges it once.
int TDmOpenOrder::parcheggia(const TFieldsVenditat &bill, int tavolo)
{
    const int op = bill.PROGRESSIVO;
    deleteLines(op);
    QSqlQuery q = m_cuvo.exec(
        s("SELECT * FROM Venditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 1"), {{s("OP"), op}});
    if (op <= 0 || !q.next())
        throw ESalvaComanda(
            s("TDmOpenOrder.ParcheggiaComanda: Errore nel parcheggio della comanda"));
    const QSqlRecord r = q.record();
    QStringList copied = {s("DATAINSERIMENTO"), s("IMPORTO"), s("IMPORTOSCONTATO"),
        s("MAGGIORAZIONEPERC"), s("MAGGIORAZIONEIMP"), s("IMPORTONETTO"), s("IMPBADGE"),
        s("IMPBUONO"), s("IMPTICKET"), s("IMPCONTANTI"), s("IMPCARTACREDITO"), s("IMPEURO"),
        s("IMPMANCIA"), s("SUBTOTALE"), s("TIPODOCUMENTO"), s("RESTO"), s("NUMEROFATTURA"),
        s("NUMERORICEVUTA"), s("DATAEMISSIONEDOC"), s("DOCUMENTOSTAMPATO"), s("CLIENTEBUONO"),
        s("CLIENTEBADGE"), s("CLIENTEINTESTA"), s("NUMEROBADGE"), s("DATASCADENZABADGE"), s("IVA"),
        s("DD_TIPO_ATTIVITA"), s("DD_TIPO_CONTO"), s("CT_CARTACREDITO"), s("NR_OPNONSTAMPATE")};
    for (int n = 1; n <= 4; ++n)
        copied << QStringLiteral("NUMEROTICKET%1").arg(n)
               << QStringLiteral("TICKETIMPUNITARIO%1").arg(n)
               << QStringLiteral("DITTATICKET%1").arg(n);
    QVariantMap v = auditStamp();
    for (const QString &f : copied)
        v.insert(f, r.value(f));
    v.insert({{s("NTAVOLO"), tavolo}, {s("CASSA"), m_cassa}, {s("OPERATORE"), bill.OPERATORE},
        {s("TIPOCONTO"), s("NO")}, {s("FL_CHIUSURA"), s("N")}});
    upsertRow(m_cuvo, s("TempVenditat"), v, headerKey(op));

    const double badge = r.value(s("IMPBADGE")).toDouble();
    const int cliente = r.value(s("CLIENTEBADGE")).toInt();
    if (badge != 0 && cliente != 0) {
        m_cuvo.exec(
            s("UPDATE Tab_cli SET LIQUIDITA = COALESCE(LIQUIDITA, 0) + :IMP WHERE ID = :ID AND "
              "COALESCE(RAPPORTO, '') <> COALESCE((SELECT RAPPCONVENZIONATO FROM Cliente WHERE ID "
              "= 1), '')"),
            {{s("IMP"), badge}, {s("ID"), cliente}});
    }
    // The points the sale earned and spent go back too, computed on the order that is
    // being parked (the work table), so that closing it again counts them once.
    if (cliente != 0 && gestionePunti && gestionePunti() && m_dm.GetRappPuntiEuro(cliente) > 0) {
        int guadagnati = 0;
        int spesi = 0;
        m_dm.CalcolaPunti(cliente, guadagnati, spesi, r.value(s("IMPORTONETTO")).toDouble());
        m_cuvo.exec(
            s("UPDATE Tab_cli SET SALDOPUNTI = COALESCE(SALDOPUNTI, 0) - :PUNTI WHERE ID = :ID"),
            {{s("PUNTI"), guadagnati + spesi}, {s("ID"), cliente}});
    }
    return op;
}

void TDmOpenOrder::salvaRighe(int op, bool &fineTavolo)
{
    Database &temp = *m_dm.databases().temp;
    QSqlQuery q
        = temp.exec(s("SELECT FT_CATEGORIA, ID_ELEMENTO, QTA_ORDINATA, IM_PREZZO_UNITARIO, PC_IVA, "
                      "DD_DESCRIZIONE_ELEMENTO, FL_RECORDESPORTATO, NR_FATT_MOLT, CT_CAMERIERE, "
                      "DT_ORDINAZIONE, NR_QTAEVASA, DT_EVASIONE FROM M_COMANDA_TOUCH "
                      "ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO"));
    std::vector<QSqlRecord> rows;
    while (q.next())
        rows.push_back(q.record());
    int riga = 0;
    double qtaRiga = 1;
    for (const QSqlRecord &r : rows) {
        const int kind = r.value(s("FT_CATEGORIA")).toInt();
        const int id = r.value(s("ID_ELEMENTO")).toInt();
        const QString descrizione = r.value(s("DD_DESCRIZIONE_ELEMENTO")).toString();
        if (kind == kArticolo) {
            ++riga;
            qtaRiga = r.value(s("QTA_ORDINATA")).toDouble();
            QVariantMap v = auditStamp();
            v.insert(ValoriRigaComanda(r));
            v.insert({{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga}});
            insertRow(m_cuvo, s("TempVenditad"), v);
            if (rigaSalvata)
                rigaSalvata(riga);
            if (!fineTavolo) {
                QSqlQuery lt
                    = m_cuvo.exec(s("SELECT FLAGLT FROM Tab_arti WHERE ID = :ID"), {{s("ID"), id}});
                fineTavolo = lt.next()
                    && lt.value(QStringLiteral("FLAGLT")).toString() == QLatin1String("S");
            }
            continue;
        }
        if ((kind != kVariante && kind != kMessaggio) || riga == 0)
            continue;
        if (kind == kVariante) {
            // The work table prices a variant for its article's whole quantity, W_Varianti per
            // unit; an article of quantity 0 keeps the price as it is.
            const double prezzo
                = r.value(s("IM_PREZZO_UNITARIO")).toDouble() / (qtaRiga != 0 ? qtaRiga : 1.0);
            upsertRow(m_cuvo, s("W_Varianti"),
                {{s("DESCRIZIONE"), descrizione}, {s("PREZZO"), prezzo}},
                {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                    {s("ID_VARIANTE"), id}});
        } else {
            upsertRow(m_cuvo, s("W_Messaggi"), {{s("DESCRIZIONE"), descrizione}},
                {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                    {s("ID_MESSAGGIO"), id}});
        }
        updateRow(m_cuvo, s("TempVenditad"), {{s("FL_VARIANTIMESSAGGI"), s("S")}},
            {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga}});
    }
}

void TDmOpenOrder::deleteLines(int op)
{
    for (const char *table : {"TempVenditad", "W_Varianti", "W_Messaggi"})
        m_cuvo.exec(QStringLiteral(
                        "DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO BETWEEN 0 AND 99")
                        .arg(QLatin1String(table)),
            {{s("OP"), op}});
}

// ---- deleting, numbers, queries

// The sale registration closes the order inside its own transaction and joins it here,
// so a close that fails later keeps the open order. The messages of fraction 1 belong
// to the sale being closed (its document and export read them) and stay.
void TDmOpenOrder::EliminaComandaAperta(int operazione)
{
    Transaction tx(m_cuvo, Transaction::joinCaller);
    for (const char *table : {"TempVenditat", "TempVenditad", "W_Varianti"})
        m_cuvo.exec(QStringLiteral(
                        "DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO BETWEEN 0 AND 99")
                        .arg(QLatin1String(table)),
            {{s("OP"), operazione}});
    m_cuvo.exec(s("DELETE FROM W_Messaggi WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    tx.commit();
}

int TDmOpenOrder::GetNuovoProgressivoCassa(int cassa, bool nuovaVendita)
{
    return m_numeri.GetNuovoProgressivoCassa(0, cassa, nuovaVendita);
}

void TDmOpenOrder::InsertComandaDivisa(Dataset *vendita, int parti, double importoPasto)
{
    m_dm.SvuotaComanda();
    const bool divisa = parti > 0;
    if (!vendita)
        throw OperationError(
            QStringLiteral("cdsVendita non assegnato in TDmTouchTables.InsertComandaDivisa"));
    const bool generico = divisa && contiDivisiGenerico && contiDivisiGenerico();
    Table &comanda = m_dm.TtMComandaTouch();
    int ultimo = 0;
    vendita->first();
    while (!vendita->eof()) {
        const int kind = vendita->value(s("NR_CATEGORIA")).toInt();
        double qta = vendita->value(s("NR_QTA")).toDouble();
        long double prezzo = vendita->value(s("IM_PREZZO")).toDouble();
        if (kind == kVariante) {
            prezzo = qta * prezzo;
            qta = 0;
            if (divisa)
                prezzo = generico ? 0 : UtilsCurrency::RoundCurrency(prezzo / parti);
        } else if (divisa) {
            qta = qta / parti;
            if (generico)
                prezzo = 0;
        }
        ultimo = vendita->value(s("ID")).toInt();
        comanda.append();
        comanda.setValue(s("NR_PROGRESSIVO"), ultimo);
        comanda.setValue(s("ID_ELEMENTO"), vendita->value(s("CT_ELEMENTO")).toString());
        comanda.setValue(s("DD_DESCRIZIONE_ELEMENTO"), vendita->value(s("DD_DESCRIZIONE")));
        comanda.setValue(s("FT_CATEGORIA"), kind);
        comanda.setValue(s("NR_PROGR_PADRE"), vendita->value(s("ID_PADRE")));
        comanda.setValue(s("PC_IVA"), vendita->value(s("PC_IVA")));
        comanda.setValue(s("CT_CAMERIERE"), vendita->value(s("CT_CAMERIERE")));
        comanda.setValue(s("QTA_ORDINATA"), qta);
        comanda.setValue(s("IM_PREZZO_UNITARIO"), double(prezzo));
        // A line of an equal part keeps the part of the order line it stands for.
        if (kind != kVariante && vendita->hasField(s("NR_QTA_PARTE"))
            && !vendita->value(s("NR_QTA_PARTE")).isNull()) {
            comanda.setValue(s("QTA_CONTEGGIATA"), vendita->value(s("NR_QTA_PARTE")));
            comanda.setValue(s("IM_PREZZO_TOTRIC"), vendita->value(s("IM_PREZZO_RIGA")));
        }
        comanda.post();
        vendita->next();
    }
    if (generico) {
        const int articolo = codArticoloPastoGenerico ? codArticoloPastoGenerico() : 1;
        const QString code = QString::number(articolo);
        comanda.append();
        comanda.setValue(s("NR_PROGRESSIVO"), ultimo + 1);
        comanda.setValue(s("ID_ELEMENTO"), code);
        comanda.setValue(s("QTA_ORDINATA"), 1);
        comanda.setValue(
            s("IM_PREZZO_UNITARIO"), double(UtilsCurrency::RoundCurrency(importoPasto)));
        comanda.setValue(s("DD_DESCRIZIONE_ELEMENTO"), m_dm.GetDescrizioneArticolo(articolo));
        comanda.setValue(s("FT_CATEGORIA"), kArticolo);
        comanda.setValue(s("NR_PROGR_PADRE"), ultimo + 1);
        comanda.setValue(s("PC_IVA"), m_lookup.GetIvaElemento(kArticolo, code));
        comanda.setValue(s("CT_CAMERIERE"), 0);
        comanda.post();
    }
}

bool TDmOpenOrder::IsDocumentoStampato(int operazione)
{
    QSqlQuery q = m_cuvo.exec(
        s("SELECT DOCUMENTOSTAMPATO, DATAEMISSIONEDOC FROM TempVenditat WHERE PROGRESSIVO = :OP "
          "AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    return q.next() && q.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString() == QLatin1String("S")
        && filled(q.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime());
}

bool TDmOpenOrder::IsDigitataAMano(int operazione)
{
    if (operazione == 0)
        return true;
    QSqlQuery q
        = m_cuvo.exec(s("SELECT FL_DIGITATA_A_MANO FROM TempVenditat WHERE PROGRESSIVO = :OP AND "
                        "FRAZIONAMENTO = 0"),
            {{s("OP"), operazione}});
    return q.next()
        && q.value(QStringLiteral("FL_DIGITATA_A_MANO")).toString() == QLatin1String("S");
}

bool TDmOpenOrder::EsisteOperazione(int operazione, bool &aperta)
{
    QSqlQuery o
        = m_cuvo.exec(s("SELECT COUNT(*) AS QUANTI FROM TempVenditat WHERE PROGRESSIVO = :OP"),
            {{s("OP"), operazione}});
    aperta = o.next() && o.value(QStringLiteral("QUANTI")).toInt() > 0;
    QSqlQuery c = m_cuvo.exec(s("SELECT COUNT(*) AS QUANTI FROM Venditat WHERE PROGRESSIVO = :OP"),
        {{s("OP"), operazione}});
    return c.next() && c.value(QStringLiteral("QUANTI")).toInt() > 0;
}

void TDmOpenOrder::AggiornaGiacenzaOperazione(int operazione, int frazionamento, bool testBills)
{
    if (aggiornaGiacenza)
        aggiornaGiacenza(operazione, frazionamento, testBills);
}
