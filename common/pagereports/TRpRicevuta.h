#pragma once

#include "TDmStampaVendita.h"
#include "TRpRicevutaSettings.h"

#include <QStringList>

class Dataset;

// What the page-printer receipts (A5 and "PERS1") read: the sale row with its lines, the
// articles, the venue row (Cliente ID 1) and the customers (Tab_cli). Lines are merged
// and variants read from the closed sale, as every caller of the receipts asks.
struct TRpRicevutaInput {
    Dataset &sale;
    Dataset &lines;
    Dataset &articles;
    Dataset &venue;
    Dataset &customers;
};

struct TRpRicevutaVatLine {
    double rate = 0;
    double taxable = 0;
    double vat = 0;
};

// The two receipts share one design: this is what fills it, prepared before the layout.
struct TRpRicevutaContent {
    QString documentType;
    // "dd/mm/yyyy".
    QString date;
    // "Ricevuta", "Fattura" or another document's title as it stands; empty when the
    // settings turn the title off.
    QString title;
    QString number;
    QString table;
    // The customer block: name, address, tax codes (empty when there is no customer).
    QStringList customer;
    // The report's rows: article lines (merged) and their printed variants, whose RIGA
    // is the line's plus 10000.
    QList<TFieldArticoli> DxDettaglio;
    // "SCONTO 10%", "MAGGIORAZIONE", ... and its amount (0: not printed).
    QString discountLabel;
    double discountAmount = 0;
    // 0: not printed.
    double paid = 0;
    double unpaid = 0;
    // Only for invoices: one line per rate with an amount.
    QList<TRpRicevutaVatLine> vatLines;
    double total = 0;
};

// The receipt preparation: layout settings applied by the caller, the sale's values, the
// customer block, the rows with their VAT slots, the discount or surcharge, the paid and
// unpaid amounts, the VAT lines of an invoice and the total. Database errors propagate.
TRpRicevutaContent PrepareRicevuta(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const TRpRicevutaSettings &settings);

// The receipts' print events: a quantity of 0 and an amount or price of 0,00 print
// nothing, and a variant row (RIGA above 10000) prints no quantity.
QString RicevutaQuantityText(const TFieldArticoli &row);
QString RicevutaPriceText(double value);
