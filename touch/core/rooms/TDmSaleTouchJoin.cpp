// Joining a table onto another (merging their orders) and splitting it off.
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"
#include "TableChangeAnnouncer.h"
#include "TableErrors.h"
#include "TableMoves.h"
#include "TouchCodeTables.h"
#include "TouchRoomsUi.h"

using namespace SaleTouchSql;

using TableMoves::ConComanda;

// The destination comes first here, but ValutaUnione and SeguonoRighePalmari take the source
// first. The method sets refused to true on a refusal and never to false, so the caller must
// initialise it; a DbError leaves it untouched.
void TDmSaleTouch::UnisciTavoli(bool &refused, int destinazione, int sorgente)
{
    try {
        const DatiTavolo d = datiTavolo(destinazione);
        const DatiTavolo st = datiTavolo(sorgente);
        GetSalaTavolo(s("Tavolo nr. "), destinazione);
        const TableMoves::Unione unione
            = TableMoves::ValutaUnione(sorgente, destinazione, st.stato, d.stato);
        // Throws for four of the six outcomes, so the transaction below sees only SoloTavoli or
        // UnioneComande.
        rifiutaUnione(unione, st, d);
        Transazione([&] {
            if (unione == TableMoves::Unione::SoloTavoli)
                aggiornaUnione(st, d);
            else
                unisciComande(st, d);
            // The source's orders land on the destination from now on, and so do the
            // handheld lines parked for it: they stay with the joined tables' order even
            // when the tables are divided before they land.
            TableMoves::SeguonoRighePalmari(m_numeri, sorgente, destinazione);
        });
    } catch (const EUnione &) {
        // Also catches the refusals ControlTipoConteggio raises inside the transaction, not just
        // those of rifiutaUnione.
        refused = true;
        throw;
    }
}

void TDmSaleTouch::rifiutaUnione(
    TableMoves::Unione unione, const DatiTavolo &st, const DatiTavolo &d)
{
    const int sorgente = st.tavolo;
    const int destinazione = d.tavolo;
    // The refusal says why: the waiter sees which table stops the join.
    const QString statoDest = d.stato == TableState::Libero ? QString::fromUtf8(" è libero")
                                                            : QString::fromUtf8(" è riservato");
    // There is no default label, so a compiler that checks enum switches can point out an outcome
    // added later and not handled here.
    switch (unione) {
    case TableMoves::Unione::StessoTavolo:
        throw EUnione(TableMoves::TestoStessoTavolo(nomeTavolo(sorgente)));
    case TableMoves::Unione::DestinazioneUnita:
        throw EUnione(TableMoves::TestoDestinazioneUnita(
            nomeTavolo(destinazione), nomeTavolo(GetTavoloPrincipale(destinazione))));
    case TableMoves::Unione::RiservatoSuLibero:
        throw EUnione(s("Impossibile effettuare l'unione\n\rIl tavolo ") + nomeTavolo(sorgente)
            + QString::fromUtf8(" è riservato e il tavolo ") + nomeTavolo(destinazione) + statoDest
            + s(": un tavolo riservato si unisce solo a un tavolo riservato o con una "
                "comanda."));
    case TableMoves::Unione::ComandaSuLiberoORiservato:
        throw EUnione(s("Impossibile effettuare l'unione\n\rIl tavolo ") + nomeTavolo(sorgente)
            + s(" ha una comanda e il tavolo ") + nomeTavolo(destinazione) + statoDest
            + s(": un tavolo con una comanda si unisce solo a un tavolo con una comanda."));
    case TableMoves::Unione::SoloTavoli:
    case TableMoves::Unione::UnioneComande:
        break;
    }
}

void TDmSaleTouch::aggiornaUnione(const DatiTavolo &st, const DatiTavolo &d)
{
    const int sorgente = st.tavolo;
    const int destinazione = d.tavolo;
    // When a source without an order joins a table that has one, this is the only check of the
    // destination's bill, and it must stay ahead of the first write. After unisciComande it
    // repeats a check already passed.
    if (ConComanda(d.stato))
        ControlTipoConteggio(d.operazione, d.frazionamento);

    QVariantMap sorg = {{s("FL_STATO"), s("U")}, {s("ID_TAVOLO_UNIONE"), destinazione},
        {s("NR_POSTI_UNIONE"), QVariant()}};
    // By now unisciComande has moved the source's lines and deleted its order, so the row must not
    // keep that order's number or covers.
    if (ConComanda(st.stato)) {
        sorg.insert(ValoriFlagPalmari());
        sorg.insert({{s("NR_OP_PROGRESSIVO"), QVariant()}, {s("NR_OP_FRAZIONAMENTO"), QVariant()},
            {s("NR_COPERTI"), QVariant()}});
    }
    updateTavolo(sorg, sorgente);

    if (st.postiUnione != 0) {
        // The source was itself a main table: its tables follow it onto the destination,
        // and their tiles with it.
        QList<int> seguono;
        // The numbers are read before the UPDATE below, which changes the very column this query
        // filters on; afterwards it would find none of them. That UPDATE bypasses updateTavolo, so
        // the announcement has to be made here. Links stay one level deep: if 7 is joined to 5 and
        // 5 now joins 3, 7 points straight to 3.
        for (const QSqlRecord &r :
            records(m_cuvo, s("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :SORG ORDER BY ID"),
                {{s("SORG"), sorgente}}))
            seguono << r.value(QStringLiteral("ID")).toInt();
        TableChangeAnnouncer::of(m_cuvo).Annuncia(seguono);
        QVariantMap p = withStamp({{s("DEST"), destinazione}, {s("SORG"), sorgente}});
        m_cuvo.exec(s("UPDATE T_tavolo SET ID_TAVOLO_UNIONE = :DEST, UTENTE = :UTENTE, "
                      "DATAMODIFICA = :DATAMODIFICA, "
                      "STATORECORD = :STATORECORD WHERE ID_TAVOLO_UNIONE = :SORG"),
            p);
    }

    // The seats come from the rows as read before the join, so the NULL just written to the
    // source's NR_POSTI_UNIONE does not lose its joined seats.
    const int posti = TableMoves::PostiUnione(d.posti, d.postiUnione, st.posti, st.postiUnione);
    // Read inside the join's transaction: a failure undoes the join rather than leave the
    // table with 0 covers (and PostgreSQL would refuse the rest of the transaction anyway).
    const int coperti = GetNrCopertiComanda(d.operazione, d.frazionamento, destinazione);
    QVariantMap dest = ValoriFlagPalmari();
    dest.insert({{s("NR_POSTI_UNIONE"), posti}, {s("NR_COPERTI"), coperti}});
    // A source in state Fine passes "T" on to the destination. Otherwise FL_STATO is left out of
    // the map and the destination keeps its state.
    if (st.stato == TableState::Fine)
        dest.insert(s("FL_STATO"), s("T"));
    updateTavolo(dest, destinazione);
}

void TDmSaleTouch::unisciComande(const DatiTavolo &st, const DatiTavolo &d)
{
    // Both orders are checked before any line moves, so a refusal finds nothing written.
    ControlTipoConteggio(st.operazione, st.frazionamento);
    ControlTipoConteggio(d.operazione, d.frazionamento);
    if (!SubSetDettaglioComanda(st.frazionamento, st.operazione))
        return;
    // All source lines are loaded before the loop, which then works from this copy while
    // UnisciRigaComanda writes to the order tables.
    const std::vector<QSqlRecord> righe = records(m_cuvo,
        s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER BY "
          "RIGA"),
        orderKey(st.operazione, st.frazionamento));
    {
        // The inner block ends the window's life before the totals are recomputed, also when a
        // line throws.
        WaitingWindow waiting(m_ui, s("Unione tavoli in corso..."), int(righe.size()));
        for (const QSqlRecord &r : righe) {
            // The false is togli: source lines stay in place during the loop, since their variants
            // and messages are still to be copied through the source key, and the whole order is
            // deleted afterwards.
            UnisciRigaComanda(d.operazione, d.frazionamento, false,
                r.value(s("FL_RECORDESPORTATO")).toString(), r.value(s("DESCRIZIONE")).toString(),
                r.value(s("PREZZOUNITARIO")).toDouble(), r.value(s("QTAORDINATA")).toDouble(),
                r.value(s("NR_TRANSAZIONE")).toDouble(), r.value(s("ARTICOLO")).toInt(),
                r.value(s("RIGA")).toInt(), st.frazionamento, st.operazione);
            m_ui.StepWaiting();
        }
    }
    aggiornaTotali(d.frazionamento, d.operazione);
    deleteComanda(st.frazionamento, st.operazione);
    // Comes last because it counts the covers from the destination's order, which must already
    // hold the moved lines: 4 covers there and 2 brought over are counted as 6.
    aggiornaUnione(st, d);
}

void TDmSaleTouch::DividiTavolo(int tavolo, int principale)
{
    // The main table's new seat count is worked out from its current joined seats, so reading and
    // writing it share one transaction with the release of the other table. The main table's order
    // and covers are not touched: lines merged by the join stay with it. The table split off
    // becomes free even if it was reserved before the join.
    Transazione([&] {
        updateTavolo({{s("FL_STATO"), s("L")}, {s("ID_TAVOLO_UNIONE"), QVariant()}}, tavolo);
        updateTavolo({{s("NR_POSTI_UNIONE"),
                         TableMoves::PostiDopoDivisione(GetNrPostiUnione(principale),
                             GetNrPosti(tavolo), GetNrPosti(principale))}},
            principale);
    });
}

QList<int> TDmSaleTouch::DividiTavoliUniti(int tavolo)
{
    QList<int> liberati;
    for (const QSqlRecord &r :
        records(m_cuvo, s("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :ID ORDER BY ID"),
            {{s("ID"), tavolo}}))
        liberati.append(r.value(QStringLiteral("ID")).toInt());
    // Nothing joined to it: nothing changes.
    if (liberati.isEmpty())
        return liberati;
    // The freed tables and the main row change together; a failure throws, so the caller gets the
    // list only when the division succeeded.
    Transazione([&] {
        for (const int unito : liberati)
            updateTavolo({{s("FL_STATO"), s("L")}, {s("ID_TAVOLO_UNIONE"), QVariant()}}, unito);
        // With no table left joined, the seats are set to NULL outright instead of being
        // recalculated as in DividiTavolo. aggiornaUnione takes a non-zero value here as the sign
        // of a main table, so a leftover number would make it look for followers.
        updateTavolo({{s("NR_POSTI_UNIONE"), QVariant()}}, tavolo);
    });
    return liberati;
}
