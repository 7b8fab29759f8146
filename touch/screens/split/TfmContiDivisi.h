#pragma once

#include "ContiDivisiModel.h"
#include "TouchDialogFrame.h"

class QLabel;
class QTableWidget;
class TColor95Button;

// The split-bill form ("Conti Divisi Tav. " + table): the rows still to pay on the left,
// the rows of the next step bill on the right, the move buttons between them, the
// equal split, "Ok" to bill and "Annulla" to leave. The form shows ContiDivisiModel,
// which does the work.
class TfmContiDivisi : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TfmContiDivisi(ContiDivisiModel &model, QWidget *parent = nullptr);

    QTableWidget *GdRestante() const { return m_gdRestante; }
    QTableWidget *GdSelezione() const { return m_gdSelezione; }
    QLabel *LbTotaleRestante() const { return m_totRestante; }
    QLabel *LbTotaleSelezione() const { return m_totSelezione; }
    TColor95Button *BtnMuoviRiga() const { return m_btnMuovi; }
    TColor95Button *BtnMuoviRigaInParte() const { return m_btnInParte; }
    TColor95Button *BtnMuoviRigaIndietro() const { return m_btnIndietro; }
    TColor95Button *BtnSpostaTutto() const { return m_btnSpostaTutto; }
    TColor95Button *BtnDividi() const { return m_btnDividi; }

    // The grids and the buttons from the model's rows, the current rows kept.
    void Aggiorna();

protected:
    // Esc leaves as "Annulla" does.
    void reject() override;

private:
    QTableWidget *griglia(const char *name);
    QWidget *navigatore(QTableWidget *grid);
    void riempi(QTableWidget *grid, QLabel *totale, const RigheDivise &righe);
    int idCorrente(QTableWidget *grid, const RigheDivise &righe) const;
    void abilita();
    // Runs a button's operation; a result other than Aperta closes the form with it.
    void esegui(const std::function<int()> &operazione);
    // The button moves rows between the grids; the form stays open.
    void collegaMossa(TColor95Button *button, std::function<void()> mossa);

    ContiDivisiModel &m_model;
    QTableWidget *m_gdRestante = nullptr;
    QTableWidget *m_gdSelezione = nullptr;
    QLabel *m_totRestante = nullptr;
    QLabel *m_totSelezione = nullptr;
    TColor95Button *m_btnMuovi = nullptr;
    TColor95Button *m_btnInParte = nullptr;
    TColor95Button *m_btnIndietro = nullptr;
    TColor95Button *m_btnSpostaTutto = nullptr;
    TColor95Button *m_btnDividi = nullptr;
};

// The entry of the split-bill form: loads the table's open order, shows the form
// modally and copies the totals of the parts billed into the caller's record. 1 when
// step bills were closed and the rest left as the table's order, 6 when everything was
// billed (the table freed), 2 when nothing was billed.
int ShowContiDivisi(
    ContiDivisiModel &model, TFieldsVenditat &conto, int tavolo, QWidget *parent = nullptr);
