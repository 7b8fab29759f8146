#pragma once

#include "TDataForm.h"

#include <functional>
#include <memory>

class DatasetGrid;
class FiltroEventi;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDeskPrompter;
class TDmInserimentoArticoli;

// "Accoda Articoli": a searchable list of the articles with a quantity and a price; every
// confirmation hands one line to the sale and the dialog stays open for the next one. A
// dialog of the sale: its keys are its own (Enter confirms the line, the arrows move the
// list), it opens where the sale places it and asks through the prompter it is given.
class TWnInserimentoArticoli : public TDataForm {
    Q_OBJECT
public:
    // article, its description, the price and the quantity.
    using AggiungiRiga = std::function<void(int, const QString &, double, double)>;

    TWnInserimentoArticoli(TDmInserimentoArticoli &dm, AggiungiRiga aggiungi,
        TDeskPrompter &prompter, QWidget *parent = nullptr);
    ~TWnInserimentoArticoli() override;

    static int ShowInserimentoArticoli(TDmInserimentoArticoli &dm, const QPoint &posizione,
        AggiungiRiga aggiungi, TDeskPrompter &prompter, QWidget *parent = nullptr);

    QLineEdit *EdArticolo, *EdQta, *EdPrezzo;
    QLabel *LbArticolo;
    QRadioButton *RbCodice, *RbDescrizione;
    DatasetGrid *GrArti;
    QPushButton *BTN_OK, *SpeedButton5;

    void Conferma();

private:
    void costruisci();
    void collega();
    // The keys of the three edits.
    bool tasto(QObject *watched, QEvent *event);
    void ordine(bool codice, bool svuota);
    void mostraPrezzo();

    TDmInserimentoArticoli &m_dm;
    AggiungiRiga m_aggiungi;
    // The keys of its controls, gone before the controls are.
    std::unique_ptr<FiltroEventi> m_tasti;
};
