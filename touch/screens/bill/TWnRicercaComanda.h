#pragma once

#include "ModalResult.h"
#include "TMdWnTastNum.h"

class Database;

// The order recall pad ("Ricerca comanda"): the number of a closed order, or, with
// "Richiama ultima comanda stampata in cassa", the last document printed at this till
// (with the test bills too when asked).
class TWnRicercaComanda : public TMdWnTastNum {
    Q_OBJECT
public:
    // prova: the test-bill database, searched when the test-bill flag is given.
    TWnRicercaComanda(Database &cuvo, Database *prova, int cassa, QWidget *parent = nullptr);
    void Imposta(bool contiProva);
    int Numero() const { return m_numero; }
    TColor95Button *BtnLastComanda() const { return m_last; }

protected:
    void Conferma() override;

private:
    void ultimaComanda();

    Database &m_cuvo;
    Database *m_prova;
    int m_cassa;
    bool m_contiProva = false;
    int m_numero = 0;
    TColor95Button *m_last = nullptr;
};

// On OK numero gets the order number (0 when not a number). Returns mrOk or mrCancel.
ModalResult ShowRicercaComanda(int &numero, bool contiProva, Database &cuvo, Database *prova,
    int cassa, QWidget *parent = nullptr);
