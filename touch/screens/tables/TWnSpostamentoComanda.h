#pragma once

#include "ModalResult.h"
#include "TablesPrompts.h"
#include "TouchDialogFrame.h"

#include <vector>

class QLineEdit;
class QTableWidget;
class TColor95Button;
class TDmSaleTouch;
class TDmTouchTables;
class TouchTableLock;

// One line of the source order in the move dialog; the right grid's lines are those to
// move (a part of a line keeps the line's RIGA with the quantity moved).
struct RigaSpostamento {
    int id = 0;
    double nrTransazione = 0;
    int articolo = 0;
    QString descrizione;
    double prezzoUnitario = 0;
    double qtaOrdinata = 0;
    int riga = 0;
    QString flRecordEsportato;
    double importo() const { return qtaOrdinata * prezzoUnitario; }
};

// The move dialog: the lines of a table's open order on the left, the lines to move on
// the right, the destination table and the transaction number above, "Ok" moves the
// right lines to the destination under the lock of both tables.
class TWnSpostamentoComanda : public TouchDialogFrame {
    Q_OBJECT
public:
    TWnSpostamentoComanda(TDmSaleTouch &rooms, TDmTouchTables &tables, TouchTableLock &lock,
        const TablesPrompts &prompts, QWidget *parent = nullptr);

    // Clears destination and transaction, titles the dialog and loads the source lines.
    void Prepara(int sorgente);

    int Sorgente() const { return m_sorgente; }
    int Destinazione() const { return m_destinazione; }
    const std::vector<RigaSpostamento> &Sinistra() const { return m_sinistra; }
    const std::vector<RigaSpostamento> &Destra() const { return m_destra; }

    // ---- the buttons' actions
    // The current line of one side to the other, whole.
    void MuoviRigaDestra();
    void MuoviRigaSinistra();
    // Part of the current left line (asks the quantity).
    void MuoviRigaInParte();
    void SpostaTutto();
    void TavoloDestinazione();
    void NumeroTransazione();
    // The move; closes with 1 when done (also when no operation number could be had, in
    // which case nothing moved). A refusal of the rooms module or a failure of the move
    // leaves the dialog open and goes on to the caller, the lock released.
    void Conferma();
    void SetRigaCorrente(bool destra, int riga);
    // A line dragged from one grid and dropped on the other: only a drag from the other
    // grid is taken; the drop moves that grid's current line. False when refused.
    bool Rilascia(QObject *sorgente, QTableWidget *su);

    QTableWidget *GdSorgente() const { return m_gdSorgente; }
    QTableWidget *GdDestinazione() const { return m_gdDestinazione; }
    QLineEdit *EtTavoloDest() const { return m_etTavolo; }
    QLineEdit *EtTransazione() const { return m_etTransazione; }
    QList<TColor95Button *> Bottoni() const { return m_bottoni; }

protected:
    // Sizes of the layout; the 800 x 600 layout gives smaller ones.
    virtual int LarghezzaDialogo() const { return 1000; }
    virtual int AltezzaDialogo() const { return 720; }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void costruisciTesta();
    void costruisciCentro();
    void costruisciPiede();
    // A line can also be dragged from one grid onto the other, or moved by a double touch.
    void abilitaTrascinamento();
    TColor95Button *bottone(const QString &caption, const QString &name);
    void aggiorna();
    void riempi(QTableWidget *grid, const std::vector<RigaSpostamento> &righe);
    static int corrente(QTableWidget *grid, const std::vector<RigaSpostamento> &righe);
    void sposta(std::vector<RigaSpostamento> &da, std::vector<RigaSpostamento> &a, int indice,
        double quantita);
    void naviga(QTableWidget *grid, int direzione);

    TDmSaleTouch &m_rooms;
    TDmTouchTables &m_tables;
    TouchTableLock &m_lock;
    TablesPrompts m_prompts;
    int m_sorgente = 0;
    int m_destinazione = 0;
    double m_transazione = 0;
    int m_prossimoId = 0;
    std::vector<RigaSpostamento> m_sinistra;
    std::vector<RigaSpostamento> m_destra;
    QTableWidget *m_gdSorgente = nullptr;
    QTableWidget *m_gdDestinazione = nullptr;
    QLineEdit *m_etTavolo = nullptr;
    QLineEdit *m_etTransazione = nullptr;
    QList<TColor95Button *> m_bottoni;
};

// The same dialog laid out for 800 x 600.
class TWnSpostamentoComanda800 : public TWnSpostamentoComanda {
    Q_OBJECT
public:
    using TWnSpostamentoComanda::TWnSpostamentoComanda;

protected:
    int LarghezzaDialogo() const override { return 796; }
    int AltezzaDialogo() const override { return 596; }
};

// Creates the dialog for the source, shows it, frees it; on 1 destinazione is the table
// the lines went to. Returns the modal result.
ModalResult ShowSpostamentoComanda(int &destinazione, int sorgente, TDmSaleTouch &rooms,
    TDmTouchTables &tables, TouchTableLock &lock, const TablesPrompts &prompts,
    QWidget *parent = nullptr);
ModalResult ShowSpostamentoComanda800(int &destinazione, int sorgente, TDmSaleTouch &rooms,
    TDmTouchTables &tables, TouchTableLock &lock, const TablesPrompts &prompts,
    QWidget *parent = nullptr);
