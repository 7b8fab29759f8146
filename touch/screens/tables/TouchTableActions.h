#pragma once

#include "RoomsTableActions.h"
#include "TablesPrompts.h"

class QWidget;
class TDmSaleTouch;
class TDmTouchTables;
class TouchTableLock;

// The table actions of the rooms screen over the program's modules: the rooms data
// module, the order module's table queries, this station's table lock and the touch
// dialogs of the actions.
class TouchTableActions : public RoomsTableActions {
public:
    TouchTableActions(TDmSaleTouch &rooms, TDmTouchTables &tables, TouchTableLock &lock,
        const TablesPrompts &prompts, QWidget *parent = nullptr);

    [[nodiscard]] TDmModificaTavolo::Esito BloccaTavolo(int tavolo, int secondo) override;
    [[nodiscard]] bool SbloccaTavolo() override;
    void UnisciTavoli(int destinazione, int sorgente) override;
    void DividiTavolo(int tavolo, int principale) override;
    QList<int> DividiTavoliUniti(int tavolo) override;
    QString GetDescrizioneTavoliUniti(int tavolo) override;
    void GetUltimaComandaTavolo(int &operazione, int &frazionamento, int tavolo) override;
    [[nodiscard]] bool RipetiComanda(int &operazione, int frazionamento) override;
    QString GetStatoComanda(int operazione, int frazionamento, int tavolo) override;
    [[nodiscard]] bool UpdateTavolo(const QVariantMap &valori, int tavolo) override;
    [[nodiscard]] bool DeleteComanda(int frazionamento, int operazione) override;
    int GetNrCopertiTavolo(int tavolo) override;
    bool HasIdAlternativi() override;
    int GetIdTavolo(const QString &testo) override;
    ModalResult Tastiera(QString &testo, const QString &titolo, const QString &etichetta) override;
    ModalResult UnioneTavoli(int &destinazione, int sorgente, const QString &titolo) override;
    ModalResult SpostamentoComanda(
        int &destinazione, int sorgente, bool risoluzione800x600) override;
    int BtUnione(int top, int left, int modo) override;

    // The join number pad; tests answer it.
    std::function<ModalResult(int &destinazione, int sorgente, const QString &titolo)> unioneTavoli;
    // The join menu; tests answer it.
    std::function<int(int top, int left, int modo)> btUnione;
    TablesPrompts &prompts() { return m_prompts; }

private:
    TDmSaleTouch &m_rooms;
    TDmTouchTables &m_tables;
    TouchTableLock &m_lock;
    TablesPrompts m_prompts;
    QWidget *m_parent;
};
