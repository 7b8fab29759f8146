#pragma once

#include "OrderRecords.h"

#include <QString>

// What the bill recomputation needs to know about the badge's customer.
struct BadgeTerms {
    // The badge's customer row exists.
    bool customerKnown = false;
    double scontoPercentuale = 0; // SCONTO_DOCUMENTO
    double scontoImporto = 0; // SCONTO_DOC_IMP
    double credito = 0; // Badge.IMPORTO
    QString rapporto; // the customer's RAPPORTO
    QString rappConvenzionato; // Cliente.RAPPCONVENZIONATO
    double liquidita = 0;
    double fido = 0;
};

// The badge rule: IMPORTO := total, then the discount, IMPORTONETTO and IMPBADGE by the
// badge's credit and its customer's terms.
void ApplyBadgeRule(TFieldsVenditat &bill, long double total, const BadgeTerms &terms);

// Cash and change: IMPCONTANTI is what is left after the other payments (never below 0),
// RESTO what was paid beyond IMPORTONETTO. convLireEuro is Cliente.CONVLIREEURO.
void ApplyCashAndChange(TFieldsVenditat &bill, double convLireEuro);
