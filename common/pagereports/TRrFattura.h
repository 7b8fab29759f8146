#pragma once

#include "BandReport.h"
#include "ReportColumns.h"
#include "ReportOutput.h"
#include "TDmStampaVendita.h"

#include <QImage>

// The A4 invoice of a closed sale: the venue's heading with its logo on every page, the
// invoice number, date and customer over the line titles, one row per sale line with
// its variants under it, and the totals block with payment method, bank and notes at
// the foot of the last page of each part of the sale.
struct TRrFatturaVenue {
    QString RAGIONESOCIALE;
    QString VIA;
    QString INDIRIZZO;
    QString TELEFONO;
    QString CLK_PIVA_CF;
    QString DD_RIGA_AGGIUNTIVA;
};

struct TRrFatturaRow {
    // A variant row: description and amount only.
    bool variant = false;
    double QTAORDINATA = 0;
    QString DESCRIZIONE;
    double PREZZOUNITARIO = 0;
    double IVA = 0;
    double importo = 0;
};

// One row of the sale query (a part of the sale) with its lines and customer.
struct TRrFatturaPart {
    int NUMEROFATTURA = 0;
    QVariant DATAEMISSIONEDOC;
    double IMPORTO = 0;
    double IMPORTOSCONTATO = 0;
    double IMPORTONETTO = 0;
    VatSplit vat;
    // The customer (Tab_cli), its payment method and bank.
    QString clienteRagioneSociale;
    QString clienteVia;
    QString clienteIndirizzo;
    QString clientePivaCf;
    QString modalitaPagamento;
    QString banca;
    QString iban;
    // Empty unless the customer prints its notes.
    QString note;
    QList<TRrFatturaRow> rows;
};

struct TRrFatturaData {
    TRrFatturaVenue venue;
    QList<TRrFatturaPart> parts;
};

// Reads the sale through the data module (OpenSaleForPrint); a sale that does not exist
// is a ReportError, database errors propagate.
TRrFatturaData ReadFatturaA4(TDmStampaVendita &dm, int sale);

class TRrFattura : public BandReport {
public:
    explicit TRrFattura(TRrFatturaData data, const QImage &logo = {});

    // The line titles and columns, which a caller may rearrange before building.
    ReportColumns &columns() { return m_columns; }

protected:
    int rowCount() const override { return int(m_rows.size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    bool groupStartsNewPage(int) const override { return true; }
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;

private:
    struct Row {
        int part = 0;
        // -1: a part without lines, which still gets its totals.
        int line = -1;
    };
    const TRrFatturaPart &partOf(int row) const;

    TRrFatturaData m_data;
    QImage m_logo;
    QList<Row> m_rows;
    ReportColumns m_columns;
};

// Opens the sale for print and sends its A4 invoice to the destination (by default the
// default printer, without preview). `logoFile`, when it names a picture that exists,
// is the logo of the heading; a missing file is ignored.
void StampaFatturaA4(TDmStampaVendita &dm, int sale, ReportDevices &devices,
    const ReportDestination &destination = ReportDestination::defaultPrinter(),
    const QString &logoFile = {});
