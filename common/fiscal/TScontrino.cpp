/*
 * Turns calls on a receipt into rows of its TDmScontrino, each tagged with a section and carrying
 * its values as text fields. Rows keep the order of the calls, so the caller opens the receipt,
 * adds lines and payments, then closes it. Sale lines, discounts, surcharges and payments first
 * pass a check of the receipt's kind. SetPagamenti adds its rows through SetPagamento, so they
 * fall under the same check.
 */
#include "TScontrino.h"

#include "ElamiNumeri.h"
#include "OperationError.h"
#include "TDmScontrino.h"

#include <QVariantList>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

using ElamiNumeri::Testo;

TScontrino::TScontrino(int tipo)
    : m_tipo(tipo)
    , m_righe(std::make_unique<TDmScontrino>())
{
}

TScontrino::~TScontrino() = default;

// Throws before the caller has touched the store, so a refused call leaves the receipt as it was.
void TScontrino::soloFiscale(const char *operazione) const
{
    if (m_tipo != stFiscale) {
        throw OperationError(QStringLiteral("TScontrino.") + QString::fromUtf8(operazione)
            + QStringLiteral(": Non è possibile usare questo comando per scontrino non "
                             "stFiscale"));
    }
}

void TScontrino::SetApertura(
    const QString &testo1, const QString &testo2, const QString &testo3, const QString &testo4)
{
    m_righe->SetItem(
        ssApertura, QVariantList {QString::number(m_tipo), testo1, testo2, testo3, testo4});
}

void TScontrino::SetTavolo(const QString &tavolo, int numeroVendita)
{
    m_righe->SetItem(ssTavolo, QVariantList {tavolo, QString::number(numeroVendita)});
}

void TScontrino::SetRigaLibera(const QString &testo, qint16 attributo)
{
    m_righe->SetItem(ssRigaLibera, QVariantList {testo, QString::number(attributo)});
}

void TScontrino::SetArticolo(const QString &descrizione, qint16 reparto, long double prezzo,
    double quantita, double aliquotaIva)
{
    soloFiscale("SetArticolo");
    if (quantita < 0) {
        throw OperationError(QStringLiteral(
            "TScontrino.SetArticolo: quantità negativa non ammessa per una riga di vendita"));
    }
    // Fields are found by position: price, description, quantity, department, VAT rate, which is
    // not the order of the arguments.
    m_righe->SetItem(ssArticolo,
        QVariantList {Testo(prezzo), descrizione, Testo(quantita), QString::number(reparto),
            Testo(aliquotaIva)});
}

void TScontrino::SetSconto(const QString &descrizione, long double importo)
{
    soloFiscale("SetSconto");
    m_righe->SetItem(ssSconto, QVariantList {Testo(importo), descrizione});
}

void TScontrino::SetMaggiorazione(const QString &descrizione, long double importo)
{
    soloFiscale("SetMaggiorazione");
    m_righe->SetItem(ssMaggiorazione, QVariantList {Testo(importo), descrizione});
}

void TScontrino::SetCliente(
    const QString &nome, const QString &badge, const QString &partitaIva, const QString &altro)
{
    // altro alone does not make a customer row: three empty strings and "solo altro" add nothing.
    if (nome.isEmpty() && badge.isEmpty() && partitaIva.isEmpty())
        return;
    m_righe->SetItem(ssCliente, QVariantList {nome, badge, partitaIva, altro});
}

void TScontrino::SetSaldoPunti(
    double puntiAccumulati, double puntiUtilizzati, double saldoPrecedente)
{
    m_righe->SetItem(ssSaldoPunti,
        QVariantList {Testo(puntiAccumulati), Testo(puntiUtilizzati), Testo(saldoPrecedente)});
}

void TScontrino::SetPagamento(quint8 tipoPagamento, long double importo)
{
    soloFiscale("SetPagamento");
    m_righe->SetItem(ssPagamento, QVariantList {Testo(importo), QString::number(tipoPagamento)});
}

void TScontrino::SetPagamenti(long double ticket, long double badge, long double voucher,
    long double netto, long double contanti, bool zeroPaymentWithoutCash)
{
    const bool altri = ticket != 0 || badge != 0 || voucher != 0;
    // The payments other than cash that were made, in the order given (type, amount).
    const auto pagati = [this](std::initializer_list<std::pair<quint8, long double>> pagamenti) {
        for (const auto &[tipo, importo] : pagamenti)
            if (importo > 0)
                SetPagamento(tipo, importo);
    };
    if (contanti != 0) {
        pagati({{1, ticket}, {2, badge}, {3, voucher}});
        // Cash equal to the net with nothing else paid is stored as amount 0: net 10 and cash 10
        // give 0, while net 20 and cash 11 beside a ticket give 11. The tolerance keeps a tiny
        // rounding remainder from counting as a different amount.
        SetPagamento(0, std::fabs(double(contanti - netto)) >= 0.000001 || altri ? contanti : 0);
    } else {
        // Without cash the voucher goes before the badge, unlike the branch above.
        pagati({{1, ticket}, {3, voucher}, {2, badge}});
        // Once another payment was made no cash row is added, whatever the flag says.
        if (!altri && zeroPaymentWithoutCash)
            SetPagamento(0, 0);
    }
}

void TScontrino::SetChiusura()
{
    m_righe->SetItem(ssChiusura, QVariantList {QString::number(m_tipo)});
}
