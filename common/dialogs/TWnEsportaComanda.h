#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// "Tipo di esportazione": whether to send the whole order to the order printers or only
// the rows not yet sent. Ok gives 1, "Annulla" (and Esc) 2. A touch-styled form: no title
// bar (a band carries the title), choices and buttons big enough for a finger, centred
// inside the screen.
class TWnEsportaComanda : public QDialog {
    Q_OBJECT
public:
    explicit TWnEsportaComanda(QWidget *parent = nullptr);

    // The rows not yet sent can be chosen only when allowed; otherwise the whole order
    // is selected. Allowed, the rows not yet sent are the preselected choice.
    void SetParzialeAmmessa(bool ammessa);
    bool TuttaSelezionata() const;

    QRadioButton *RbExportAll() const { return m_all; }
    QRadioButton *RbExportPart() const { return m_part; }
    QPushButton *BtnOk() const { return m_ok; }
    QPushButton *BtnAnnulla() const { return m_annulla; }

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_part = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_annulla = nullptr;
};

// Shows the dialog modally for one call. tutte becomes true only when Ok was pressed
// with "Esporta tutta la comanda" selected. Returns 1 (Ok) or 2 ("Annulla").
int ShowEsportaComanda(bool &tutte, bool parzialeAmmessa, QWidget *parent = nullptr);
