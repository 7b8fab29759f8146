// Moving lines of one table's order to another table.
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"
#include "TableMoves.h"
#include "TouchCodeTables.h"

#include <QMap>
#include <algorithm>
#include <cmath>

using namespace SaleTouchSql;

void TDmSaleTouch::SpostaComanda(
    int sorgente, int destinazione, const std::vector<RigaDaSpostare> &righe)
{
    if (righe.empty())
        return;
    int frS = 0, opS = 0, puS = 0, pS = 0;
    int frD = 0, opD = 0, puD = 0, pD = 0;
    TableState statoS = TableState::Libero, statoD = TableState::Libero;
    GetDatiTavolo(frS, opS, sorgente, statoS, puS, pS);
    GetDatiTavolo(frD, opD, destinazione, statoD, puD, pD);
    if (TableMoves::ConComanda(statoD))
        ControlTipoConteggio(opD, frD);

    // The source lines, and whether every one of them moves whole.
    QMap<int, QSqlRecord> linee;
    for (const QSqlRecord &r : records(m_cuvo,
             s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER "
               "BY RIGA"),
             orderKey(opS, frS)))
        linee.insert(r.value(s("RIGA")).toInt(), r);
    QMap<int, double> spostata;
    for (const RigaDaSpostare &r : righe)
        spostata[r.riga] += r.quantita;
    bool tutto = true;
    for (auto it = linee.cbegin(); it != linee.cend(); ++it) {
        if (std::fabs(spostata.value(it.key()) - it.value().value(s("QTAORDINATA")).toDouble())
            > 1e-9)
            tutto = false;
    }
    const TableMoves::Spostamento piano = TableMoves::PianificaSpostamento(statoD, tutto);
    // Everything to a table without an order: the order itself changes table.
    const bool passaOrdine = piano.passaOrdine;

    int numero = opD;
    int fraz = frD;
    int cameriere = 0;
    QDateTime inserimento = GetDataInserimentoComanda(frS, opS);
    if (piano.passaOrdine) {
        numero = opS;
        fraz = frS;
        cameriere = GetCameriereComanda(opS, frS);
    } else if (piano.nuovoNumero) {
        numero = TableMoves::NuovoNumeroComanda(m_numeri, m_cassa);
        fraz = 0;
        inserimento = SystemClock::now();
    }

    std::vector<RigaDaSpostare> ordinate = righe;
    std::stable_sort(ordinate.begin(), ordinate.end(),
        [](const RigaDaSpostare &a, const RigaDaSpostare &b) { return a.riga < b.riga; });

    // A source left without an order: the handheld lines parked for it were ordered by
    // the guests who moved, and follow their order rather than open a new one there.
    const auto liberaSorgente = [&] {
        deleteRighe(s("TEMPVENDITAT"), frS, opS);
        updateTavolo(ValoriTavoloLibero(), sorgente);
        TableMoves::SeguonoRighePalmari(m_numeri, sorgente, destinazione);
    };
    Transazione([&] {
        if (piano.nuovaComanda) {
            if (passaOrdine)
                liberaSorgente();
            QVariantMap testata = {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), fraz},
                {s("NTAVOLO"), destinazione}, {s("DATAINSERIMENTO"), inserimento},
                {s("CASSA"), m_cassa}, {s("LISTINO"), GetClienteVenditaBanco()},
                {s("TIPOCONTO"), s("NO")}};
            if (cameriere != 0)
                testata.insert(s("OPERATORE"), cameriere);
            insertRow(m_cuvo, s("TempVenditat"), testata);
        }

        if (!passaOrdine) {
            WaitingWindow waiting(m_ui, s("Spostamento comanda in corso..."), int(ordinate.size()));
            for (const RigaDaSpostare &m : ordinate) {
                const QSqlRecord r = linee.value(m.riga);
                if (r.isEmpty())
                    continue;
                UnisciRigaComanda(numero, fraz, true, r.value(s("FL_RECORDESPORTATO")).toString(),
                    r.value(s("DESCRIZIONE")).toString(), r.value(s("PREZZOUNITARIO")).toDouble(),
                    m.quantita, r.value(s("NR_TRANSAZIONE")).toDouble(),
                    r.value(s("ARTICOLO")).toInt(), m.riga, frS, opS);
                m_ui.StepWaiting();
            }
        }
        rinumera(opS, frS);

        if (!passaOrdine) {
            if (SubSetDettaglioComanda(frS, opS)) {
                QString stato;
                GetStatoComanda(opS, frS, stato, sorgente);
                QVariantMap v = ValoriFlagPalmari();
                v.insert({{s("NR_OP_PROGRESSIVO"), opS}, {s("NR_OP_FRAZIONAMENTO"), 0},
                    {s("FL_STATO"), stato},
                    {s("NR_COPERTI"), GetNrCopertiComanda(opS, frS, sorgente)}});
                updateTavolo(v, sorgente);
            } else {
                liberaSorgente();
            }
        }
        if (!tutto)
            aggiornaTotali(frS, opS);
        aggiornaTotali(fraz, numero);

        QString stato;
        GetStatoComanda(numero, fraz, stato, destinazione);
        QVariantMap v = ValoriFlagPalmari();
        v.insert({{s("NR_OP_PROGRESSIVO"), numero}, {s("NR_OP_FRAZIONAMENTO"), fraz},
            {s("FL_STATO"), stato},
            {s("NR_COPERTI"), GetNrCopertiComanda(numero, fraz, destinazione)}});
        updateTavolo(v, destinazione);
    });
    m_cuvo.flushTable(s("TempVenditad"));
}
