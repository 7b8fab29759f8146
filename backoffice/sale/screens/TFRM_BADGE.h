#pragma once

#include "TDataForm.h"
#include "TDmBadge.h"

#include <functional>

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDeskPrompter;
class TDmVendita;

// "Badge": the badge typed or swiped for the sale, written into its header with what it
// pays; optionally the sale's set menu.
class TFRM_BADGE : public TDataForm {
    Q_OBJECT
public:
    struct Contesto {
        TDmVendita *dm = nullptr;
        TDmBadge *badge = nullptr;
        TDeskPrompter *prompter = nullptr;
        TDmBadge::Lettore lettore;
        // The badge search by holder name: the number chosen, 0 for none. Without it
        // "Ricerca badge" is not offered.
        std::function<int(QWidget *)> ricerca;
        // The set-menu lookup: the code chosen from the current one.
        std::function<QString(const QString &)> ricercaMenu;
    };

    TFRM_BADGE(Contesto contesto, const QString &menu, bool mostraMenu, Dataset &testata,
        QWidget *parent = nullptr);

    // Modal; menu receives the menu field's text on the way out. Returns the modal result.
    static int ShowBadge(Contesto contesto, QString &menu, bool mostraMenu, Dataset &testata,
        QWidget *parent = nullptr);

    int GetNumeroBadge() const;
    void Conferma();

    QLineEdit *EdBadge, *FIELD_DECOD1;
    QLabel *LbMenu, *LBL_DECOD1;
    QToolButton *BTN_DECOD1;
    QPushButton *BitBtn1, *BitBtn2, *BbRicerca;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void costruisciCampi(const QString &menu);
    void collega();
    void decodificaMenu();

    Contesto m_contesto;
    Dataset &m_testata;
    bool m_digitato = false;
};
