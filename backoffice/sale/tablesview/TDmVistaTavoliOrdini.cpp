// The tables view's work on open orders: joining tables (their orders merged), taking
// them apart, moving an order or part of it to another table, repeating a table's last
// closed sale. Each runs in one transaction.
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "OpenOrderMerge.h"
#include "RowWrite.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TableMoves.h"
#include "Transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Reads the literal as Latin-1, one character per byte, so it suits plain ASCII text; messages
// with an accented letter go through QString::fromUtf8, or "è" would come out as two wrong
// characters.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The binding names are fixed, so a query that uses this map has to spell its placeholders :OP and
// :FRAZ.
QVariantMap chiave(int progressivo, int frazionamento)
{
    return {{s("OP"), progressivo}, {s("FRAZ"), frazionamento}};
}

// The map comes by value, so the caller's own stays unstamped; where both hold the same column,
// the stamp's value replaces the row's.
QVariantMap conStampa(QVariantMap valori, const QString &operatore)
{
    valori.insert(AuditStamp::values(operatore));
    return valori;
}

// A line of an open order as the merge moves it, from a query over TempVenditad that
// selects RIGA, ARTICOLO, DESCRIZIONE, PREZZOUNITARIO, NR_TRANSAZIONE and FL_RECORDESPORTATO.
OpenOrderMerge::Riga rigaLetta(const QSqlQuery &q, int operazione, int frazionamento)
{
    // The quantity is not part of this record: UnisciTavoli reads QTAORDINATA beside it, while
    // SpostaComanda takes the quantity from the request.
    OpenOrderMerge::Riga r;
    r.operazione = operazione;
    r.frazionamento = frazionamento;
    r.riga = q.value(s("RIGA")).toInt();
    r.articolo = q.value(s("ARTICOLO")).toInt();
    r.descrizione = q.value(s("DESCRIZIONE")).toString();
    r.prezzoUnitario = q.value(s("PREZZOUNITARIO")).toDouble();
    r.nrTransazione = q.value(s("NR_TRANSAZIONE")).toDouble();
    r.flRecordEsportato = q.value(s("FL_RECORDESPORTATO")).toString();
    return r;
}

// The lines of an open order by their number.
QHash<int, OpenOrderMerge::Riga> righeComanda(Database &db, int op, int fr)
{
    QHash<int, OpenOrderMerge::Riga> linee;
    QSqlQuery q = db.exec(s("SELECT RIGA, ARTICOLO, DESCRIZIONE, PREZZOUNITARIO, "
                            "NR_TRANSAZIONE, FL_RECORDESPORTATO FROM TempVenditad WHERE "
                            "PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        chiave(op, fr));
    while (q.next()) {
        const OpenOrderMerge::Riga r = rigaLetta(q, op, fr);
        linee.insert(r.riga, r);
    }
    return linee;
}

// When an open order was opened, and by which waiter.
struct Testata {
    QDateTime data;
    int cameriere = 0;
};

// Without a header row the date stays null and the waiter 0, which apriComanda takes as not known.
Testata testataComanda(Database &db, int op, int fr)
{
    Testata t;
    QSqlQuery q = db.exec(s("SELECT DATAINSERIMENTO, OPERATORE FROM TempVenditat WHERE "
                            "PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        chiave(op, fr));
    if (q.next()) {
        t.data = q.value(s("DATAINSERIMENTO")).toDateTime();
        t.cameriere = q.value(s("OPERATORE")).toInt();
    }
    return t;
}

} // namespace

using TableMoves::ConComanda;

// ContoInConteggio answers with the refusal text itself, empty when the order may be changed, so
// this only turns that text into an exception.
void TDmVistaTavoli::ControlTipoConteggio(int progressivo, int frazionamento)
{
    const QString rifiuto = OpenOrderMerge(*m_db).ContoInConteggio(progressivo, frazionamento);
    if (!rifiuto.isEmpty())
        throw EUnione(rifiuto);
}

// Points the table's row at the order and derives state and covers from the order as it stands, so
// it has to run after the lines have been moved.
void TDmVistaTavoli::occupa(int tavolo, int progressivo, int frazionamento)
{
    TableState stato = TableState::Comanda;
    // ArticoliFineInComanda takes no order number, so it is asked second, after ComandaConRighe
    // has been given the order; an order without lines stays at Comanda.
    if (m_vendita->ComandaConRighe(progressivo) && m_vendita->ArticoliFineInComanda())
        stato = TableState::Fine;
    UpdateTavolo({{s("NR_OP_PROGRESSIVO"), progressivo}, {s("NR_OP_FRAZIONAMENTO"), frazionamento},
                     {s("FL_STATO"), TableStateText(stato)},
                     {s("NR_COPERTI"), m_vendita->GetNrCopertiComanda(progressivo, frazionamento)}},
        tavolo);
}

// The empty QVariants write NULL. ID_TAVOLO_UNIONE and NR_POSTI_UNIONE are left alone, so a main
// table whose order moves away keeps the tables joined to it.
void TDmVistaTavoli::libera(int tavolo)
{
    UpdateTavolo({{s("FL_STATO"), s("L")}, {s("NR_OP_PROGRESSIVO"), QVariant()},
                     {s("NR_OP_FRAZIONAMENTO"), QVariant()}, {s("NR_COPERTI"), QVariant()}},
        tavolo);
}

void TDmVistaTavoli::UnisciTavoli(int sorgente, int destinazione, const Progresso &progresso)
{
    int opS = 0, frS = 0, pS = 0, puS = 0, opD = 0, frD = 0, pD = 0, puD = 0;
    TableState st = TableState::Tutti, d = TableState::Tutti;
    GetDatiTavolo(sorgente, opS, frS, pS, puS, st);
    GetDatiTavolo(destinazione, opD, frD, pD, puD, d);
    ControllaTavoloSala(s("Tavolo nr. "), destinazione);
    // The back office names the tables by number and the destination's main table by
    // its own ID_TAVOLO_UNIONE; one refusal text says what the source holds and what
    // the destination is.
    const TableMoves::Unione unione = TableMoves::ValutaUnione(sorgente, destinazione, st, d);
    // The refusals all leave here, before the transaction opens; only the two accepted outcomes go
    // on, one joining just the tables, the other merging their orders.
    switch (unione) {
    case TableMoves::Unione::StessoTavolo:
        throw EUnione(TableMoves::TestoStessoTavolo(QString::number(sorgente)));
    case TableMoves::Unione::DestinazioneUnita:
        throw EUnione(TableMoves::TestoDestinazioneUnita(
            QString::number(destinazione), QString::number(GetTavoloUnione(destinazione))));
    // Both cases share one text built from the two states: with an order on 5 and 7 free it says
    // that 5 "ha una comanda aperta" and 7 "è libero".
    case TableMoves::Unione::RiservatoSuLibero:
    case TableMoves::Unione::ComandaSuLiberoORiservato:
        throw EUnione(s("Impossibile effettuare l'unione\n\rIl tavolo ") + QString::number(sorgente)
            + (ConComanda(st) ? s(" ha una comanda aperta") : QString::fromUtf8(" è riservato"))
            + s(" e il tavolo ") + QString::number(destinazione)
            + (d == TableState::Libero ? QString::fromUtf8(" è libero")
                                       : QString::fromUtf8(" è riservato")));
    case TableMoves::Unione::SoloTavoli:
    case TableMoves::Unione::UnioneComande:
        break;
    }
    const bool soloTavoli = unione == TableMoves::Unione::SoloTavoli;

    Transaction tx(*m_db);
    // No order lines change in this case, so merge, totals and flush are skipped;
    // aggiornaStatoUnione still checks the destination's bill if it has an order.
    if (soloTavoli) {
        aggiornaStatoUnione(sorgente, destinazione, st, d, opD, frD, pS, puS, pD, puD);
        TableMoves::SeguonoRighePalmari(*m_lock, sorgente, destinazione);
        tx.commit();
        return;
    }
    // Both orders are checked before the first line is merged, since the source's lines disappear
    // and the destination's change.
    ControlTipoConteggio(opS, frS);
    ControlTipoConteggio(opD, frD);
    OpenOrderMerge merge(*m_db, m_operatore);
    // A source order without lines: nothing at all changes.
    if (!merge.HaRighe(opS, frS))
        return;
    // The source lines are read completely before the merge starts writing, so the query does not
    // run over rows that are being changed.
    QList<OpenOrderMerge::Riga> righe;
    QList<double> quantita;
    QSqlQuery q = m_db->exec(s("SELECT RIGA, ARTICOLO, DESCRIZIONE, PREZZOUNITARIO, QTAORDINATA, "
                               "NR_TRANSAZIONE, FL_RECORDESPORTATO FROM TempVenditad "
                               "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER BY RIGA"),
        chiave(opS, frS));
    while (q.next()) {
        righe << rigaLetta(q, opS, frS);
        quantita << q.value(s("QTAORDINATA")).toDouble();
    }
    for (qsizetype i = 0; i < righe.size(); ++i) {
        // Reports the lines done before each one is merged: three lines give 0, 1 and 2 of 3, and
        // the call after the loop gives 3 of 3. An empty function is skipped.
        if (progresso)
            progresso(int(i), int(righe.size()));
        // With false the source order is left to DeleteComanda after the loop; SpostaComanda
        // passes true and afterwards looks for lines left in the source.
        merge.UnisciRigaComanda(opD, frD, false, righe.at(i), quantita.at(i));
    }
    if (progresso)
        progresso(int(righe.size()), int(righe.size()));
    // The totals need every merged line in place, and the source order may go only once its lines
    // have been carried over.
    merge.AggiornaTotaliComanda(opD, frD);
    merge.DeleteComanda(opS, frS);
    aggiornaStatoUnione(sorgente, destinazione, st, d, opD, frD, pS, puS, pD, puD);
    TableMoves::SeguonoRighePalmari(*m_lock, sorgente, destinazione);
    tx.commit();
    m_db->flushTable(s("TempVenditad"));
}

// Writes the table rows for both kinds of join, inside the caller's transaction. The seat counts
// are those read before any write, as this method overwrites NR_POSTI_UNIONE on both tables.
void TDmVistaTavoli::aggiornaStatoUnione(int sorgente, int destinazione, TableState st,
    TableState d, int opD, int frD, int pS, int puS, int pD, int puD)
{
    // A join of tables alone reaches this point without a bill check, so the check stands here,
    // ahead of the first row written.
    if (ConComanda(d))
        ControlTipoConteggio(opD, frD);
    QVariantMap valori {{s("FL_STATO"), s("U")}, {s("ID_TAVOLO_UNIONE"), destinazione},
        {s("NR_POSTI_UNIONE"), QVariant()}};
    // The source stops naming its order, which is now merged into the destination's; otherwise its
    // row would point to a deleted order.
    if (ConComanda(st))
        valori.insert({{s("NR_OP_PROGRESSIVO"), QVariant()}, {s("NR_OP_FRAZIONAMENTO"), QVariant()},
            {s("NR_COPERTI"), QVariant()}});
    UpdateTavolo(valori, sorgente);
    // Joins stay one level deep: if 4 hangs on 3 and 3 is joined to 1, then 4 is pointed at 1 as
    // well. DividiTavoli looks up direct links only and would miss 4 otherwise.
    if (puS != 0) {
        // The source was a main table itself: its tables follow it onto the destination.
        QList<int> uniti;
        QSqlQuery q
            = m_db->exec(s("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :U ORDER BY ID"),
                {{s("U"), sorgente}});
        while (q.next())
            uniti << q.value(s("ID")).toInt();
        for (int t : std::as_const(uniti))
            UpdateTavolo({{s("ID_TAVOLO_UNIONE"), destinazione}}, t);
    }
    QVariantMap dest {{s("NR_POSTI_UNIONE"), TableMoves::PostiUnione(pD, puD, pS, puS)},
        {s("NR_COPERTI"), m_vendita->GetNrCopertiComanda(opD, frD)}};
    // The source's "T" carries over to the destination; in other cases the destination keeps its
    // state, so a "C" source joined to a "T" table leaves it at "T".
    if (st == TableState::Fine)
        dest.insert(s("FL_STATO"), s("T"));
    UpdateTavolo(dest, destinazione);
}

// The main table's order and state are not touched, only its joined seats. With no joined tables
// the loop does nothing and the seats are still cleared.
void TDmVistaTavoli::DividiTavoli(int principale)
{
    QList<int> uniti;
    QSqlQuery q = m_db->exec(s("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :U ORDER BY ID"),
        {{s("U"), principale}});
    while (q.next())
        uniti << q.value(s("ID")).toInt();
    Transaction tx(*m_db);
    for (int t : std::as_const(uniti))
        UpdateTavolo({{s("FL_STATO"), s("L")}, {s("ID_TAVOLO_UNIONE"), QVariant()}}, t);
    UpdateTavolo({{s("NR_POSTI_UNIONE"), QVariant()}}, principale);
    tx.commit();
}

void TDmVistaTavoli::RipristinaTavolo(int tavolo, int principale)
{
    // The seats are worked out from the rows as they are before the split, then written together
    // with the freed table, so the join and its seat count change as one.
    const QVariant posti = TableMoves::PostiDopoDivisione(
        GetNrPostiUnione(principale), GetNrPosti(tavolo), GetNrPosti(principale));
    Transaction tx(*m_db);
    UpdateTavolo({{s("FL_STATO"), s("L")}, {s("ID_TAVOLO_UNIONE"), QVariant()}}, tavolo);
    UpdateTavolo({{s("NR_POSTI_UNIONE"), posti}}, principale);
    tx.commit();
}

void TDmVistaTavoli::GetUltimaComandaTavolo(int tavolo, int &progressivo, int &frazionamento)
{
    // Zeroed first, so a table without a matching sale gives 0 and 0 whatever the caller's
    // variables held.
    progressivo = frazionamento = 0;
    // "Last" means the highest number, not the latest date: of 790/0, 812/0 and 812/1 it picks
    // 812/1.
    QSqlQuery q = m_db->exec(s("SELECT PROGRESSIVO, FRAZIONAMENTO FROM Venditat WHERE NTAVOLO = :T "
                               "AND TIPOCONTO IN ('NO', 'PE', 'UN') "
                               "ORDER BY PROGRESSIVO DESC, FRAZIONAMENTO DESC LIMIT 1"),
        {{s("T"), tavolo}});
    if (q.next()) {
        progressivo = q.value(s("PROGRESSIVO")).toInt();
        frazionamento = q.value(s("FRAZIONAMENTO")).toInt();
    }
}

// Copies header, lines and variants from the closed-sale tables to the open-order ones under a new
// number with FRAZIONAMENTO 0, keeping each RIGA. The T_tavolo row is not written here; the caller
// gets the number back.
int TDmVistaTavoli::RipetiComanda(int progressivo, int frazionamento)
{
    QSqlQuery h = m_db->exec(s("SELECT * FROM Venditat WHERE PROGRESSIVO = :OP AND "
                               "FRAZIONAMENTO = :FRAZ"),
        chiave(progressivo, frazionamento));
    if (!h.next())
        return 0;
    const QSqlRecord testa = h.record();
    // Taken only after the sale was found, so a missing sale uses up no number.
    const int numero = TableMoves::NuovoNumeroComanda(*m_lock, m_cassa);
    // The repeat starts as an open order of its own: dated now and with bill type "NO", even when
    // the closed sale was "PE" or "UN".
    QVariantMap t {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0},
        {s("DATAINSERIMENTO"), SystemClock::now()}, {s("TIPOCONTO"), s("NO")}};
    for (const char *c : {"NTAVOLO", "CASSA", "IMPORTO", "IMPORTOSCONTATO", "MAGGIORAZIONEIMP",
             "IMPORTONETTO", "IMPCONTANTI", "IMPEURO", "SUBTOTALE"})
        t.insert(s(c), testa.value(s(c)));
    // A zero or NULL in these columns is left out of the insert instead of being copied, so the
    // new row gets the column's default there.
    for (const char *c : {"LISTINO", "OPERATORE", "SCONTO", "MAGGIORAZIONEPERC"})
        if (testa.value(s(c)).toDouble() != 0)
            t.insert(s(c), testa.value(s(c)));

    Transaction tx(*m_db);
    RowWrite::insertRow(*m_db, s("TempVenditat"), conStampa(t, m_operatore));
    QSqlQuery d
        = m_db->exec(s("SELECT RIGA, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, DESCRIZIONE, "
                       "IVA FROM Venditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ "
                       "ORDER BY RIGA"),
            chiave(progressivo, frazionamento));
    while (d.next()) {
        const int riga = d.value(s("RIGA")).toInt();
        QVariantMap k = chiave(progressivo, frazionamento);
        k.insert(s("RIGA"), riga);
        // The variants are read before their line is written, because FL_VARIANTIMESSAGGI on the
        // line depends on whether there are any.
        QSqlQuery v = m_db->exec(s("SELECT ID_VARIANTE, DESCRIZIONE, PREZZO FROM M_Varianti "
                                   "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = "
                                   ":RIGA ORDER BY ID_VARIANTE"),
            k);
        QList<QVariantMap> varianti;
        while (v.next())
            varianti << conStampa(
                {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                    {s("ID_VARIANTE"), v.value(s("ID_VARIANTE"))},
                    {s("DESCRIZIONE"), v.value(s("DESCRIZIONE"))},
                    {s("PREZZO"), v.value(s("PREZZO"))}},
                m_operatore);
        // The line's VAT rate goes with it: the bill of the repeat needs it.
        RowWrite::insertRow(*m_db, s("TempVenditad"),
            conStampa(
                {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                    {s("ARTICOLO"), d.value(s("ARTICOLO"))},
                    {s("QTAORDINATA"), d.value(s("QTAORDINATA"))},
                    {s("PREZZOUNITARIO"), d.value(s("PREZZOUNITARIO"))},
                    {s("DESCRIZIONE"), d.value(s("DESCRIZIONE"))}, {s("IVA"), d.value(s("IVA"))},
                    {s("FL_VARIANTIMESSAGGI"), varianti.isEmpty() ? s("N") : s("S")}},
                m_operatore));
        for (const QVariantMap &r : std::as_const(varianti))
            RowWrite::insertRow(*m_db, s("W_Varianti"), r);
    }
    tx.commit();
    return numero;
}

QList<TDmVistaTavoli::RigaComanda> TDmVistaTavoli::RigheComanda(int tavolo)
{
    int progressivo = 0, frazionamento = 0, posti = 0, unione = 0;
    TableState stato = TableState::Tutti;
    GetDatiTavolo(tavolo, progressivo, frazionamento, posti, unione, stato);
    QList<RigaComanda> righe;
    // Only the number tells whether there is an order; a FRAZIONAMENTO of 0 is an ordinary value,
    // the one new orders get.
    if (progressivo == 0)
        return righe;
    QSqlQuery q = m_db->exec(s("SELECT RIGA, ARTICOLO, DESCRIZIONE, PREZZOUNITARIO, QTAORDINATA, "
                               "NR_TRANSAZIONE FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
                               "FRAZIONAMENTO = :FRAZ ORDER BY RIGA"),
        chiave(progressivo, frazionamento));
    while (q.next())
        righe << RigaComanda {q.value(s("RIGA")).toInt(), q.value(s("ARTICOLO")).toInt(),
            q.value(s("DESCRIZIONE")).toString(), q.value(s("PREZZOUNITARIO")).toDouble(),
            q.value(s("QTAORDINATA")).toDouble(), q.value(s("NR_TRANSAZIONE")).toInt()};
    return righe;
}

void TDmVistaTavoli::SpostaComanda(int sorgente, int destinazione, const QList<Spostamento> &righe,
    bool tutto, const Progresso &progresso)
{
    int opS = 0, frS = 0, pS = 0, puS = 0, opD = 0, frD = 0, pD = 0, puD = 0;
    TableState st = TableState::Tutti, d = TableState::Tutti;
    ControllaTavoloSala(s("Tavolo destinazione nr. "), destinazione);
    GetDatiTavolo(sorgente, opS, frS, pS, puS, st);
    GetDatiTavolo(destinazione, opD, frD, pD, puD, d);
    // A joined table cannot receive an order; the message names its main table, found through
    // GetTavoloUnione.
    if (d == TableState::Unito)
        throw EUnione(s("Impossibile effettuare lo spostamento\n\rIl tavolo ")
            + QString::number(destinazione) + QString::fromUtf8(" è unito al tavolo ")
            + QString::number(GetTavoloUnione(destinazione)));
    ControlTipoConteggio(opD, frD);
    OpenOrderMerge merge(*m_db, m_operatore);
    // The date and waiter are read now because liberaSorgente deletes the source's header before
    // apriComanda writes the new one.
    const Testata letta = testataComanda(*m_db, opS, frS);
    QDateTime data = letta.data;
    int cameriere = letta.cameriere;
    const TableMoves::Spostamento piano = TableMoves::PianificaSpostamento(d, tutto);
    const bool nuova = piano.nuovaComanda;
    // A whole order that changes table keeps its number, date and waiter: 812/0 stays 812/0.
    // Otherwise the waiter is dropped, and a header opened for the destination carries no
    // OPERATORE.
    if (piano.passaOrdine) {
        opD = opS;
        frD = frS;
    } else {
        cameriere = 0;
    }
    // A fresh number also brings FRAZIONAMENTO 0 and the present time. When neither branch sets
    // opD, the lines go into the order the destination already has.
    if (piano.nuovoNumero) {
        frD = 0;
        opD = TableMoves::NuovoNumeroComanda(*m_lock, m_cassa);
        data = SystemClock::now();
    }

    // The source lines, read before any of them moves.
    const QHash<int, OpenOrderMerge::Riga> linee = righeComanda(*m_db, opS, frS);
    QList<Spostamento> ordinate = righe;
    // Sorted on a copy, by source line; the stable sort keeps several requests for the same line
    // in the order given.
    std::stable_sort(ordinate.begin(), ordinate.end(),
        [](const Spostamento &a, const Spostamento &b) { return a.riga < b.riga; });

    Transaction tx(*m_db);
    bool sorgenteLibera = false;
    if (nuova) {
        // The old header has to go before the new one is written, since an order passed whole
        // keeps its key and would otherwise have two headers.
        if (tutto) {
            liberaSorgente(merge, sorgente, destinazione, opS, frS);
            sorgenteLibera = true;
        }
        apriComanda(destinazione, opD, frD, data, cameriere);
    }
    for (qsizetype i = 0; i < ordinate.size(); ++i) {
        if (progresso)
            progresso(int(i), int(ordinate.size()));
        const Spostamento &m = ordinate.at(i);
        // A zero quantity or a line not found in the source order is passed over without an error,
        // yet still counts as a step of the progress.
        if (m.quantita == 0 || !linee.contains(m.riga))
            continue;
        merge.UnisciRigaComanda(opD, frD, true, linee.value(m.riga), m.quantita);
    }
    if (progresso)
        progresso(int(ordinate.size()), int(ordinate.size()));
    merge.RinumeraRigheComanda(opS, frS);
    // A source not yet released is judged by what remains: with lines left its state and covers
    // are worked out again, with none it is freed just as in a whole move.
    if (!sorgenteLibera) {
        if (merge.HaRighe(opS, frS)) {
            occupa(sorgente, opS, frS);
        } else {
            liberaSorgente(merge, sorgente, destinazione, opS, frS);
        }
    }
    if (!tutto)
        merge.AggiornaTotaliComanda(opS, frS);
    // For an order passed whole opD equals opS, so this call covers it; the source gets totals of
    // its own only in a partial move.
    merge.AggiornaTotaliComanda(opD, frD);
    // Comes last because state and covers are read from the destination's order, which has to hold
    // the moved lines by then.
    occupa(destinazione, opD, frD);
    tx.commit();
    m_db->flushTable(s("TempVenditad"));
}

// The source table's order goes whole: its lines, its table, its handhelds' lines follow.
void TDmVistaTavoli::liberaSorgente(
    OpenOrderMerge &merge, int sorgente, int destinazione, int opS, int frS)
{
    // The table named is the header's; the order lines are kept in TempVenditad, where
    // SpostaComanda still works on them after this call.
    merge.DeleteRigheComanda(s("TEMPVENDITAT"), opS, frS);
    libera(sorgente);
    TableMoves::SeguonoRighePalmari(*m_lock, sorgente, destinazione);
}

// The header of a new open order on the table; the waiter only when known.
void TDmVistaTavoli::apriComanda(int tavolo, int op, int fr, const QDateTime &data, int cameriere)
{
    // Till and LISTINO come from this module and the sale module, not from the source order, also
    // when an order keeps its number; only date and waiter are handed over.
    QVariantMap testata {{s("PROGRESSIVO"), op}, {s("FRAZIONAMENTO"), fr}, {s("NTAVOLO"), tavolo},
        {s("DATAINSERIMENTO"), data}, {s("CASSA"), m_cassa},
        {s("LISTINO"), m_vendita->GetClienteVenditaBanco()}, {s("TIPOCONTO"), s("NO")}};
    if (cameriere != 0)
        testata.insert(s("OPERATORE"), cameriere);
    RowWrite::insertRow(*m_db, s("TempVenditat"), conStampa(testata, m_operatore));
}
