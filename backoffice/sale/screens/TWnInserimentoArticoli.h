#pragma once

#include <QDialog>
#include <functional>

class DatasetGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDeskPrompter;
class TDmInserimentoArticoli;

// "Accoda Articoli": a searchable list of the articles with a quantity and a price; every
// confirmation hands one line to the sale and the dialog stays open for the next one.
class TWnInserimentoArticoli : public QDialog {
    Q_OBJECT
public:
    // article, its description, the price and the quantity.
    using AggiungiRiga = std::function<void(int, const QString &, double, double)>;

    TWnInserimentoArticoli(TDmInserimentoArticoli &dm, AggiungiRiga aggiungi,
        TDeskPrompter &prompter, QWidget *parent = nullptr);

    static int ShowInserimentoArticoli(TDmInserimentoArticoli &dm, const QPoint &posizione,
        AggiungiRiga aggiungi, TDeskPrompter &prompter, QWidget *parent = nullptr);

    QLineEdit *EdArticolo, *EdQta, *EdPrezzo;
    QLabel *LbArticolo;
    QRadioButton *RbCodice, *RbDescrizione;
    DatasetGrid *GrArti;
    QPushButton *BTN_OK, *SpeedButton5;

    void Conferma();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ordine(bool codice, bool svuota);
    void mostraPrezzo();

    TDmInserimentoArticoli &m_dm;
    AggiungiRiga m_aggiungi;
    TDeskPrompter &m_prompter;
};
