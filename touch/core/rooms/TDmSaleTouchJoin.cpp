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

void TDmSaleTouch::UnisciTavoli(bool &refused, int destinazione, int sorgente)
{
    int frD = 0, opD = 0, puD = 0, pD = 0;
    int frS = 0, opS = 0, puS = 0, pS = 0;
    TableState d = TableState::Libero, st = TableState::Libero;
    try {
        GetDatiTavolo(frD, opD, destinazione, d, puD, pD);
        GetDatiTavolo(frS, opS, sorgente, st, puS, pS);
        GetSalaTavolo(s("Tavolo nr. "), destinazione);
        const TableMoves::Unione unione = TableMoves::ValutaUnione(sorgente, destinazione, st, d);
        // The refusal says why: the waiter sees which table stops the join.
        const QString statoDest = d == TableState::Libero ? QString::fromUtf8(" è libero")
                                                          : QString::fromUtf8(" è riservato");
        switch (unione) {
        case TableMoves::Unione::StessoTavolo:
            throw EUnione(TableMoves::TestoStessoTavolo(nomeTavolo(sorgente)));
        case TableMoves::Unione::DestinazioneUnita:
            throw EUnione(TableMoves::TestoDestinazioneUnita(
                nomeTavolo(destinazione), nomeTavolo(GetTavoloPrincipale(destinazione))));
        case TableMoves::Unione::RiservatoSuLibero:
            throw EUnione(s("Impossibile effettuare l'unione\n\rIl tavolo ") + nomeTavolo(sorgente)
                + QString::fromUtf8(" è riservato e il tavolo ") + nomeTavolo(destinazione)
                + statoDest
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
        Transazione([&] {
            if (unione == TableMoves::Unione::SoloTavoli)
                aggiornaUnione(sorgente, destinazione, st, d, opD, frD, puD, pD, puS, pS);
            else
                unisciComande(sorgente, destinazione, st, d, opS, frS, opD, frD, puD, pD, puS, pS);
            // The source's orders land on the destination from now on, and so do the
            // handheld lines parked for it: they stay with the joined tables' order even
            // when the tables are divided before they land.
            TableMoves::SeguonoRighePalmari(m_numeri, sorgente, destinazione);
        });
    } catch (const EUnione &) {
        refused = true;
        throw;
    }
}

void TDmSaleTouch::aggiornaUnione(int sorgente, int destinazione, TableState st, TableState d,
    int opDest, int frazDest, int postiUnioneDest, int postiDest, int postiUnioneSorg,
    int postiSorg)
{
    if (ConComanda(d))
        ControlTipoConteggio(opDest, frazDest);

    QVariantMap sorg = {{s("FL_STATO"), s("U")}, {s("ID_TAVOLO_UNIONE"), destinazione},
        {s("NR_POSTI_UNIONE"), QVariant()}};
    if (ConComanda(st)) {
        sorg.insert(ValoriFlagPalmari());
        sorg.insert({{s("NR_OP_PROGRESSIVO"), QVariant()}, {s("NR_OP_FRAZIONAMENTO"), QVariant()},
            {s("NR_COPERTI"), QVariant()}});
    }
    updateTavolo(sorg, sorgente);

    if (postiUnioneSorg != 0) {
        // The source was itself a main table: its tables follow it onto the destination,
        // and their tiles with it.
        QList<int> seguono;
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

    const int posti
        = TableMoves::PostiUnione(postiDest, postiUnioneDest, postiSorg, postiUnioneSorg);
    int coperti = 0;
    try {
        coperti = GetNrCopertiComanda(opDest, frazDest, destinazione);
    } catch (const std::exception &) {
        coperti = 0;
    }
    QVariantMap dest = ValoriFlagPalmari();
    dest.insert({{s("NR_POSTI_UNIONE"), posti}, {s("NR_COPERTI"), coperti}});
    if (st == TableState::Fine)
        dest.insert(s("FL_STATO"), s("T"));
    updateTavolo(dest, destinazione);
}

void TDmSaleTouch::unisciComande(int sorgente, int destinazione, TableState st, TableState d,
    int opSorg, int frazSorg, int opDest, int frazDest, int postiUnioneDest, int postiDest,
    int postiUnioneSorg, int postiSorg)
{
    ControlTipoConteggio(opSorg, frazSorg);
    ControlTipoConteggio(opDest, frazDest);
    if (!SubSetDettaglioComanda(frazSorg, opSorg))
        return;
    const std::vector<QSqlRecord> righe = records(m_cuvo,
        s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER BY "
          "RIGA"),
        orderKey(opSorg, frazSorg));
    {
        WaitingWindow waiting(m_ui, s("Unione tavoli in corso..."), int(righe.size()));
        for (const QSqlRecord &r : righe) {
            UnisciRigaComanda(opDest, frazDest, false, r.value(s("FL_RECORDESPORTATO")).toString(),
                r.value(s("DESCRIZIONE")).toString(), r.value(s("PREZZOUNITARIO")).toDouble(),
                r.value(s("QTAORDINATA")).toDouble(), r.value(s("NR_TRANSAZIONE")).toDouble(),
                r.value(s("ARTICOLO")).toInt(), r.value(s("RIGA")).toInt(), frazSorg, opSorg);
            m_ui.StepWaiting();
        }
    }
    aggiornaTotali(frazDest, opDest);
    deleteComanda(frazSorg, opSorg);
    aggiornaUnione(sorgente, destinazione, st, d, opDest, frazDest, postiUnioneDest, postiDest,
        postiUnioneSorg, postiSorg);
}

void TDmSaleTouch::DividiTavolo(int tavolo, int principale)
{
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
    Transazione([&] {
        for (const int unito : liberati)
            updateTavolo({{s("FL_STATO"), s("L")}, {s("ID_TAVOLO_UNIONE"), QVariant()}}, unito);
        updateTavolo({{s("NR_POSTI_UNIONE"), QVariant()}}, tavolo);
    });
    return liberati;
}
