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

// What a move reads before it writes: both tables, the source lines, the plan and the
// order the lines go to.
struct TDmSaleTouch::Spostamento {
    DatiTavolo sorgente;
    DatiTavolo destinazione;
    QMap<int, QSqlRecord> linee; // the source order's lines by RIGA
    std::vector<RigaDaSpostare> righe; // the lines to move, in RIGA order
    bool tutto = true; // every source line moves whole
    TableMoves::Spostamento piano;
    // The destination order: its number and fraction, waiter (0: none) and time.
    int numero = 0;
    int fraz = 0;
    int cameriere = 0;
    QDateTime inserimento;
};

namespace {

// Whether the quantities to move are every line's whole quantity.
bool muoveTutto(const QMap<int, QSqlRecord> &linee, const std::vector<RigaDaSpostare> &righe)
{
    QMap<int, double> spostata;
    for (const RigaDaSpostare &r : righe)
        spostata[r.riga] += r.quantita;
    for (auto it = linee.cbegin(); it != linee.cend(); ++it) {
        if (std::fabs(spostata.value(it.key()) - it.value().value(s("QTAORDINATA")).toDouble())
            > 1e-9)
            return false;
    }
    return true;
}

} // namespace

TDmSaleTouch::DatiTavolo TDmSaleTouch::datiTavolo(int tavolo)
{
    DatiTavolo d;
    d.tavolo = tavolo;
    GetDatiTavolo(d.frazionamento, d.operazione, tavolo, d.stato, d.postiUnione, d.posti);
    return d;
}

void TDmSaleTouch::SpostaComanda(
    int sorgente, int destinazione, const std::vector<RigaDaSpostare> &righe)
{
    if (righe.empty())
        return;
    const Spostamento m = pianificaSpostamento(sorgente, destinazione, righe);
    Transazione([&] {
        if (m.piano.nuovaComanda)
            scriviTestataSpostata(m);
        if (!m.piano.passaOrdine)
            spostaRighe(m);
        rinumera(m.sorgente.operazione, m.sorgente.frazionamento);
        if (!m.piano.passaOrdine)
            aggiornaSorgenteSpostata(m);
        if (!m.tutto)
            aggiornaTotali(m.sorgente.frazionamento, m.sorgente.operazione);
        aggiornaTotali(m.fraz, m.numero);
        scriviTavoloComanda(destinazione, m.numero, m.fraz, m.fraz);
    });
    m_cuvo.flushTable(s("TempVenditad"));
}

TDmSaleTouch::Spostamento TDmSaleTouch::pianificaSpostamento(
    int sorgente, int destinazione, const std::vector<RigaDaSpostare> &righe)
{
    Spostamento m;
    m.sorgente = datiTavolo(sorgente);
    m.destinazione = datiTavolo(destinazione);
    const DatiTavolo &src = m.sorgente;
    if (TableMoves::ConComanda(m.destinazione.stato))
        ControlTipoConteggio(m.destinazione.operazione, m.destinazione.frazionamento);
    for (const QSqlRecord &r : records(m_cuvo,
             s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER "
               "BY RIGA"),
             orderKey(src.operazione, src.frazionamento)))
        m.linee.insert(r.value(s("RIGA")).toInt(), r);
    m.tutto = muoveTutto(m.linee, righe);
    m.piano = TableMoves::PianificaSpostamento(m.destinazione.stato, m.tutto);
    m.righe = righe;
    std::stable_sort(m.righe.begin(), m.righe.end(),
        [](const RigaDaSpostare &a, const RigaDaSpostare &b) { return a.riga < b.riga; });

    m.numero = m.destinazione.operazione;
    m.fraz = m.destinazione.frazionamento;
    m.inserimento = GetDataInserimentoComanda(src.frazionamento, src.operazione);
    if (m.piano.passaOrdine) {
        // Everything to a table without an order: the order itself changes table.
        m.numero = src.operazione;
        m.fraz = src.frazionamento;
        m.cameriere = GetCameriereComanda(src.operazione, src.frazionamento);
    } else if (m.piano.nuovoNumero) {
        m.numero = TableMoves::NuovoNumeroComanda(m_numeri, m_cassa);
        m.fraz = 0;
        m.inserimento = SystemClock::now();
    }
    return m;
}

// A source left without an order: the handheld lines parked for it were ordered by the
// guests who moved, and follow their order rather than open a new one there.
void TDmSaleTouch::liberaSorgenteSpostata(const Spostamento &m)
{
    deleteRighe(s("TEMPVENDITAT"), m.sorgente.frazionamento, m.sorgente.operazione);
    updateTavolo(ValoriTavoloLibero(), m.sorgente.tavolo);
    TableMoves::SeguonoRighePalmari(m_numeri, m.sorgente.tavolo, m.destinazione.tavolo);
}

void TDmSaleTouch::scriviTestataSpostata(const Spostamento &m)
{
    if (m.piano.passaOrdine)
        liberaSorgenteSpostata(m);
    QVariantMap testata = {{s("PROGRESSIVO"), m.numero}, {s("FRAZIONAMENTO"), m.fraz},
        {s("NTAVOLO"), m.destinazione.tavolo}, {s("DATAINSERIMENTO"), m.inserimento},
        {s("CASSA"), m_cassa}, {s("LISTINO"), GetClienteVenditaBanco()}, {s("TIPOCONTO"), s("NO")}};
    if (m.cameriere != 0)
        testata.insert(s("OPERATORE"), m.cameriere);
    insertRow(m_cuvo, s("TempVenditat"), testata);
}

void TDmSaleTouch::spostaRighe(const Spostamento &m)
{
    WaitingWindow waiting(m_ui, s("Spostamento comanda in corso..."), int(m.righe.size()));
    for (const RigaDaSpostare &riga : m.righe) {
        const QSqlRecord r = m.linee.value(riga.riga);
        if (r.isEmpty())
            continue;
        UnisciRigaComanda(m.numero, m.fraz, true, r.value(s("FL_RECORDESPORTATO")).toString(),
            r.value(s("DESCRIZIONE")).toString(), r.value(s("PREZZOUNITARIO")).toDouble(),
            riga.quantita, r.value(s("NR_TRANSAZIONE")).toDouble(), r.value(s("ARTICOLO")).toInt(),
            riga.riga, m.sorgente.frazionamento, m.sorgente.operazione);
        m_ui.StepWaiting();
    }
}

// The source keeps the lines that stayed as its order, or is set free without any.
void TDmSaleTouch::aggiornaSorgenteSpostata(const Spostamento &m)
{
    const DatiTavolo &src = m.sorgente;
    if (SubSetDettaglioComanda(src.frazionamento, src.operazione))
        scriviTavoloComanda(src.tavolo, src.operazione, src.frazionamento, 0);
    else
        liberaSorgenteSpostata(m);
}

void TDmSaleTouch::scriviTavoloComanda(
    int tavolo, int operazione, int frazionamento, int frazionamentoTavolo)
{
    QString stato;
    GetStatoComanda(operazione, frazionamento, stato, tavolo);
    QVariantMap v = ValoriFlagPalmari();
    v.insert({{s("NR_OP_PROGRESSIVO"), operazione}, {s("NR_OP_FRAZIONAMENTO"), frazionamentoTavolo},
        {s("FL_STATO"), stato},
        {s("NR_COPERTI"), GetNrCopertiComanda(operazione, frazionamento, tavolo)}});
    updateTavolo(v, tavolo);
}
