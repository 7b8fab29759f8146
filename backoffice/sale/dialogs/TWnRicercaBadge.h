#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QVBoxLayout;
class Query;

// "Ricerca Badge": the badges listed by number or by holder name, to pick one. Typing
// moves the list: in the name order to the names that begin with the text, in the number
// order to the nearest number at or after it.
class TWnRicercaBadge : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1380;

    TWnRicercaBadge(Database &db, bool perNumero, QWidget *parent = nullptr);
    ~TWnRicercaBadge() override;

    // The badge list; numero receives the badge chosen (0 for none). perNumero: the list
    // starts in the number order, else in the name order. Returns the modal result
    // (Accepted after a confirmation).
    static int SearchBadge(Database &db, int &numero, bool perNumero, QWidget *parent = nullptr);

    int Scelto() const { return m_scelto; }
    bool PerNumero() const;
    // "&Badge" (true) or "&Nome": the list's order, its first row, the search emptied.
    void Ordina(bool perNumero);
    // The current row's badge becomes the one chosen (when it is not 0); OK in any case.
    void Conferma();
    Query &Badge() const { return *m_badge; }

    QPushButton *BTN_OK, *SpeedButton5;
    QRadioButton *RbBadge, *RbNome;
    QLabel *LbRicerca;
    QLineEdit *EdRicerca;
    DatasetGrid *DgBadge;
    QLabel *PAN_HINT1, *PAN_HINT2;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    // The builders of the constructor, in the order the widgets are made (their tab order).
    void creaCriteri(QVBoxLayout *column);
    void creaGriglia(bool perNumero);
    void creaAzioni();
    void cerca(const QString &testo);

    std::unique_ptr<Query> m_badge;
    bool m_perNumero;
    int m_scelto = 0;
};
