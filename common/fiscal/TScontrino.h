#pragma once

#include "ElamiTipi.h"

#include <QString>
#include <memory>

class TDmScontrino;

// One receipt as the fiscal printer gets it: a kind fixed at creation and rows appended
// section by section to its own line store. Only fiscal receipts take sale lines,
// discounts, surcharges and payments. Numbers are stored as text that reads back as
// the same value.
class TScontrino {
public:
    explicit TScontrino(int tipo);
    ~TScontrino();
    TScontrino(const TScontrino &) = delete;
    TScontrino &operator=(const TScontrino &) = delete;

    int Tipo() const { return m_tipo; }
    TDmScontrino &Righe() const { return *m_righe; }

    void SetApertura(const QString &testo1 = {}, const QString &testo2 = {},
        const QString &testo3 = {}, const QString &testo4 = {});
    void SetTavolo(const QString &tavolo, int numeroVendita);
    void SetRigaLibera(const QString &testo, qint16 attributo = 0);
    // A negative quantity is refused: a voided line must not print as a sale.
    void SetArticolo(const QString &descrizione, qint16 reparto, long double prezzo,
        double quantita, double aliquotaIva);
    void SetSconto(const QString &descrizione, long double importo);
    void SetMaggiorazione(const QString &descrizione, long double importo);
    // Adds nothing when name, badge and VAT number are all empty.
    void SetCliente(
        const QString &nome, const QString &badge, const QString &partitaIva, const QString &altro);
    void SetSaldoPunti(double puntiAccumulati, double puntiUtilizzati, double saldoPrecedente);
    void SetPagamento(quint8 tipoPagamento, long double importo);
    // The payment lines of a bill, amounts already rounded: meal tickets, badge and
    // voucher as their own payments, then cash (and card) as payment 0 when it differs
    // from the net or other payments were made. Without cash, a bare payment 0 closes
    // the receipt only when nothing else paid it and zeroPaymentWithoutCash is set.
    void SetPagamenti(long double ticket, long double badge, long double voucher, long double netto,
        long double contanti, bool zeroPaymentWithoutCash);
    void SetChiusura();

private:
    void soloFiscale(const char *operazione) const;

    int m_tipo;
    std::unique_ptr<TDmScontrino> m_righe;
};
