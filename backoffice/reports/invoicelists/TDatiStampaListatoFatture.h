#pragma once

#include <QDate>
#include <QString>

// What the invoice listing is asked for, filled by its dialog or by an invoicing run.
struct TDatiStampaListatoFatture {
    QDate DataInizio;
    QDate DataFine;
    int Cliente = 0; // customer or issuer code, 0: all
    // "T" meal tickets, "B" vouchers and badges ("O" agreements in the ZARP edition),
    // "C" cash deposits.
    QString TipoFattura = QStringLiteral("T");
    // "T" both, "D" definitive only, "P" provisional only.
    QString TipoElaborazione = QStringLiteral("D");
    quint8 Ordinamento = 0; // 0 by invoice number, 1 by company name
};

struct ProvisionalListingRequest;

// The listing an invoicing run previews: its provisional invoices of one day.
TDatiStampaListatoFatture ListatoDellaElaborazione(const ProvisionalListingRequest &request);
