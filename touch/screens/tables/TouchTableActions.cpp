/*
 * Carries out the table actions by handing each call to the rooms module, the order module's table
 * queries, the table lock or a touch dialog. Results that the rooms module writes into a reference
 * argument are turned into return values where the interface wants them so. The lock and the
 * prompts used here are also passed to the move dialog, which works on the same modules.
 */
#include "TouchTableActions.h"

#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "TWnBtUnione.h"
#include "TWnSpostamentoComanda.h"
#include "TWnUnioneTavoli.h"
#include "TouchTableLock.h"

TouchTableActions::TouchTableActions(TDmSaleTouch &rooms, TDmTouchTables &tables,
    TouchTableLock &lock, const TablesPrompts &prompts, QWidget *parent)
    : m_rooms(rooms)
    , m_tables(tables)
    , m_lock(lock)
    , m_prompts(prompts)
    , m_parent(parent)
{
    // Both closures capture this and read m_parent when called, so they must not be called after
    // this object is gone.
    unioneTavoli = [this](int &destinazione, int sorgente, const QString &titolo) {
        return ShowUnioneTavoli(destinazione, sorgente, titolo, m_parent);
    };
    btUnione
        = [this](int top, int left, int modo) { return ShowBtUnione(top, left, modo, m_parent); };
}

TDmModificaTavolo::Esito TouchTableActions::BloccaTavolo(int tavolo, int secondo)
{
    return m_lock.Blocca(tavolo, secondo);
}

bool TouchTableActions::SbloccaTavolo()
{
    return m_lock.SbloccaTavolo();
}

void TouchTableActions::UnisciTavoli(int destinazione, int sorgente)
{
    bool rifiutata = false;
    m_rooms.UnisciTavoli(rifiutata, destinazione, sorgente);
}

void TouchTableActions::DividiTavolo(int tavolo, int principale)
{
    m_rooms.DividiTavolo(tavolo, principale);
}

QList<int> TouchTableActions::DividiTavoliUniti(int tavolo)
{
    return m_rooms.DividiTavoliUniti(tavolo);
}

QString TouchTableActions::GetDescrizioneTavoliUniti(int tavolo)
{
    QString testo;
    m_rooms.GetDescrizioneTavoliUniti(tavolo, testo);
    return testo;
}

void TouchTableActions::GetUltimaComandaTavolo(int &operazione, int &frazionamento, int tavolo)
{
    m_rooms.GetUltimaComandaTavolo(operazione, frazionamento, tavolo);
}

bool TouchTableActions::RipetiComanda(int &operazione, int frazionamento)
{
    return m_rooms.RipetiComanda(operazione, frazionamento);
}

QString TouchTableActions::GetStatoComanda(int operazione, int frazionamento, int tavolo)
{
    QString stato;
    m_rooms.GetStatoComanda(operazione, frazionamento, stato, tavolo);
    return stato;
}

bool TouchTableActions::UpdateTavolo(const QVariantMap &valori, int tavolo)
{
    return m_rooms.UpdateTavolo(valori, tavolo);
}

// Here frazionamento comes before operazione, the reverse of RipetiComanda and GetStatoComanda.
// Both are int, so the compiler does not notice a swap.
bool TouchTableActions::DeleteComanda(int frazionamento, int operazione)
{
    return m_rooms.DeleteComanda(frazionamento, operazione);
}

int TouchTableActions::GetNrCopertiTavolo(int tavolo)
{
    return m_tables.GetNrCopertiTavolo(tavolo);
}

bool TouchTableActions::HasIdAlternativi()
{
    return m_tables.HasIdAlternativi();
}

int TouchTableActions::GetIdTavolo(const QString &testo)
{
    return m_tables.GetIdTavolo(testo);
}

ModalResult TouchTableActions::Tastiera(
    QString &testo, const QString &titolo, const QString &etichetta)
{
    // Calling an empty std::function throws std::bad_function_call, so the prompts given to the
    // constructor must have tastiera set.
    return m_prompts.tastiera(testo, titolo, etichetta);
}

ModalResult TouchTableActions::UnioneTavoli(int &destinazione, int sorgente, const QString &titolo)
{
    return unioneTavoli(destinazione, sorgente, titolo);
}

ModalResult TouchTableActions::SpostamentoComanda(
    int &destinazione, int sorgente, bool risoluzione800x600)
{
    // The two layouts take the same arguments and differ in size only. The dialog gets m_lock
    // itself because its confirmation locks both tables on its own.
    return risoluzione800x600 ? ShowSpostamentoComanda800(
               destinazione, sorgente, m_rooms, m_tables, m_lock, m_prompts, m_parent)
                              : ShowSpostamentoComanda(destinazione, sorgente, m_rooms, m_tables,
                                  m_lock, m_prompts, m_parent);
}

int TouchTableActions::BtUnione(int top, int left, int modo)
{
    return btUnione(top, left, modo);
}
