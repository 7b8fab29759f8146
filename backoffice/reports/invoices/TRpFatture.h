#pragma once

#include "BandReport.h"
#include "TDmRpFatture.h"

#include <QColor>
#include <QImage>
#include <QStringList>

// Where a printed invoice goes: the preview window, or the print dialog and a printer.
// The dialogs wire it to the system's preview and printers, tests and the benchmark to a
// recorder or a PDF file.
class TInvoiceOutput {
public:
    virtual ~TInvoiceOutput() = default;
    // Shows the document and returns when its window closes: true when it was printed
    // from the window.
    virtual bool preview(const ReportDocument &document) = 0;
    // The print dialog on `printer` (empty: the system's default); false when cancelled.
    // Failures throw ReportError.
    virtual bool print(const ReportDocument &document, const QString &printer) = 0;
};

// What a print did.
struct TEsitoStampaFatture {
    bool provvisoria = false; // a provisional invoice was printed or previewed
    int fatture = 0; // invoices selected
    bool stampate = false; // sent to the printer (also from the preview window)
    int segnate = 0; // invoices marked printed
    QString erroreSegnatura; // the marking failed: the database's message
};

// The printed customer invoice, A4 portrait: the issuer's heading with the logo, the
// invoice number, date and recipient, the line table and the payment and totals block at
// the foot of the page, one invoice per page at least. The subclasses give each kind of
// invoice its selection, lines and totals.
class TRpFatture : public BandReport {
public:
    TRpFatture(TDmRpFatture &dm, const QString &title);
    ~TRpFatture() override;

    // Copies the parameters, loads the logo, reopens the master data.
    void Imposta(const TParametriStampaFatture &params, const TFattureLook &look);
    // The header SELECT, one line per clause.
    virtual QStringList ComponiSelect() const = 0;
    // The UPDATE that marks the selected invoices printed.
    virtual QStringList ComponiUpdate() const = 0;
    void ApriTestate();
    virtual void ApriRighe() = 0;
    // The laid-out invoices (Provvisoria follows).
    ReportDocument Documento();
    // Preview, or print and mark. Nothing is shown when no invoice is selected.
    TEsitoStampaFatture Esegui(bool anteprima, TInvoiceOutput &output);

    bool Provvisoria() const { return m_provvisoria; }
    const QImage &Logo() const { return m_logo; }

protected:
    // The SELECT and UPDATE lines of the base: table, kind clause and two-blank year.
    // The kind and year of the print, then its selection, each of those lines led by `lead`.
    QStringList selectionLines(
        const QString &kindClause, bool twoBlanks, const QString &lead) const;
    QStringList selectLines(const QString &table, const QString &kindClause, bool twoBlanks) const;
    QStringList updateLines(const QString &table, const QString &kindClause, bool twoBlanks) const;

    int rowCount() const override { return int(m_rows.size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    bool groupStartsNewPage(int) const override { return true; }
    ReportBand groupFooter(int level, int lastRow, const ReportTotals &totals) override;

    // The recipient of the invoice.
    virtual FatturaSoggetto destinatario(const FatturaTestata &t) const;
    virtual bool printsPriceColumn() const { return true; }
    virtual QString priceText(const FatturaRiga &r) const;
    virtual QString amountText(const FatturaRiga &r);
    virtual QString notesOf(const FatturaSoggetto &s) const { return s.note; }
    // Text printed above the totals block (empty: none).
    virtual QString footerText(const FatturaSoggetto &s) const
    {
        (void)s;
        return {};
    }
    struct TotalRow {
        QString label, value;
        bool bold = false;
    };
    virtual QList<TotalRow> totalRows(const FatturaTestata &t, const FatturaSoggetto &s);
    virtual void newPass() { }

    const FatturaTestata &testataOf(int row) const { return m_dm.Testate()[m_rows[row].header]; }

    TDmRpFatture &m_dm;
    TParametriStampaFatture m_params;
    TFattureLook m_look;
    bool m_provvisoria = false;
    bool m_preselectPrinter = true;

private:
    struct Row {
        int header;
        int line; // -1: an invoice without lines
    };
    QString m_title;
    QImage m_logo;
    QList<Row> m_rows;
    QList<QList<FatturaRiga>> m_lines;
};

// "Fatture ticket": invoices to meal-ticket issuers.
class TRpFattureTicket : public TRpFatture {
public:
    explicit TRpFattureTicket(TDmRpFatture &dm);
    QStringList ComponiSelect() const override;
    QStringList ComponiUpdate() const override;
    void ApriRighe() override;

protected:
    FatturaSoggetto destinatario(const FatturaTestata &t) const override;
    QString priceText(const FatturaRiga &r) const override;
    QString footerText(const FatturaSoggetto &s) const override;
};

// The same with a second fixed discount; the system's default printer.
class TRpFattureTicketSc : public TRpFattureTicket {
public:
    explicit TRpFattureTicketSc(TDmRpFatture &dm);

protected:
    QString footerText(const FatturaSoggetto &) const override { return {}; }
    QList<TotalRow> totalRows(const FatturaTestata &t, const FatturaSoggetto &s) override;
};

// "Fatture Buoni/Badge": invoices to badge and voucher customers, with the company
// convention amounts.
class TRpFattureBadgeBuoni : public TRpFatture {
public:
    TRpFattureBadgeBuoni(TDmRpFatture &dm, bool dettaglio, int gruppi);
    QStringList ComponiSelect() const override;
    QStringList ComponiUpdate() const override;
    void ApriRighe() override;

protected:
    bool printsPriceColumn() const override { return false; }
    QString amountText(const FatturaRiga &r) override;
    QString notesOf(const FatturaSoggetto &s) const override;
    QString footerText(const FatturaSoggetto &s) const override;
    QList<TotalRow> totalRows(const FatturaTestata &t, const FatturaSoggetto &s) override;
    void newPass() override { m_convenzione = 0; }

private:
    bool m_dettaglio;
    int m_gruppi;
    double m_convenzione = 0;
    FatturaSoggetto m_cliente;
};

// "Fatture versamenti": invoices of cash deposits.
class TRpFattureVersamenti : public TRpFatture {
public:
    explicit TRpFattureVersamenti(TDmRpFatture &dm);
    QStringList ComponiSelect() const override;
    QStringList ComponiUpdate() const override;
    void ApriRighe() override;

protected:
    bool printsPriceColumn() const override { return false; }
};

// The prints of the dialogs; each returns what the print did.
TEsitoStampaFatture StampaFattureTicket(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output);
TEsitoStampaFatture StampaFattureTicketSc(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output);
TEsitoStampaFatture StampaFattureBadgeBuoni(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output, bool dettaglio, int gruppi);
TEsitoStampaFatture StampaFattureVersamenti(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output);
