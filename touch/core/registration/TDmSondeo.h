#pragma once

#include <QObject>

class Database;

// The test-bill copy: with [Personalizzazioni] SalvaSondeo set, every test bill ("CP")
// is kept in the test-bill database (TrCuvoProva: Venditat, Venditad, M_Varianti), where
// the test-bill reports read it. The sale registration writes the copy; this module
// removes it again when the same sale is later closed with a real document.
class TDmSondeo : public QObject {
    Q_OBJECT
public:
    // prova: the test-bill database; salvaSondeo: [Personalizzazioni] SalvaSondeo at start.
    TDmSondeo(Database &prova, bool salvaSondeo, QObject *parent = nullptr);

    Database &database() const { return m_prova; }
    // The copy is kept (SalvaSondeo was set at start).
    bool Attivo() const { return m_attivo; }

    // Deletes every row of the sale (all its parts) from Venditat, Venditad and M_Varianti
    // of the test-bill database, the three together: a failure leaves the copy whole and is
    // not passed on. Inside a transaction of the test-bill database it joins it (and a
    // failure then reaches the caller, whose transaction it spoils).
    void CancellaContoProva(int numero);
    // The deletion alone, for a caller that holds the transaction.
    void eliminaCopia(int numero);

private:
    Database &m_prova;
    bool m_attivo;
};
