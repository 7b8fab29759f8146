#pragma once

#include "TDataForm.h"

#include <functional>

class DatasetGrid;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TDeskPrompter;

namespace desk {

class TDmRistampaComanda;

// "Ristampa documento": the printed sale documents found by operation number, or by table,
// period, waiter and how many of the newest, and one of them printed again.
class TWnRistampaComanda : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4020;
    // The table lookup of a decode field: catalogue table number, current code; the code
    // chosen (the current one when none was).
    using Lookup = std::function<QString(int, const QString &)>;

    TWnRistampaComanda(TDmRistampaComanda &dm, TDeskPrompter &prompter, Lookup lookup = {},
        QWidget *parent = nullptr);

    // The dialog for one table (its table fixed in the search by parameters).
    static int ShowRistampaComanda(TDmRistampaComanda &dm, TDeskPrompter &prompter, int tavolo,
        Lookup lookup = {}, QWidget *parent = nullptr);
    void setTavolo(int tavolo);

    // 0: by operation number, 1: by the other parameters.
    void Modo(int modo);
    // "Selezione dati": the fields checked, the documents listed.
    void Seleziona();
    // "Stampa": the document of the selected row printed again.
    void Stampa();
    void DecodificaCampi();

    QRadioButton *RbNrOperazione, *RbParametri;
    QLineEdit *EdNrOp, *FIELD_DECOD1, *FIELD_DECOD2, *DEInizio, *DEFine;
    QLabel *LBL_DECOD1, *LBL_DECOD2, *PAN_HINT1, *PAN_HINT2;
    QToolButton *BTN_DECOD1, *BTN_DECOD2, *SbOk, *SbStampa, *BTN_ESC, *SpeedButton9;
    QSpinBox *EdNrQtaOp;
    DatasetGrid *DgSelection;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    // The builders of the constructor, in the order the widgets are made (their tab order).
    QHBoxLayout *creaBarra();
    QGroupBox *creaParametri();
    QGroupBox *creaRisultati();
    void creaAzioni();
    void cerca(int campo);
    bool puoChiudere();

    TDmRistampaComanda &m_dm;
    Lookup m_lookup;
    int m_tavolo = 0;
};

} // namespace desk
