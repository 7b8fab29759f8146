#pragma once

#include "TDatiStampaRiepIncassi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// Where a takings summary reads its sales: the closed-sale tables of `vendite`
// (Venditat, Venditad, M_Varianti) by the document date, or by another date field; the
// venue's tables (Cliente, Tab_cli, T_TAVOLO, the invoices) on `sede`. When the two are
// different connections, `tabelleSede` is how the sales connection names a table of the
// venue's database (":CUVOMATEURO:" for the test bills).
struct FonteIncassi {
    Database *vendite = nullptr;
    Database *sede = nullptr;
    QString campoData = QStringLiteral("DATAEMISSIONEDOC");
    QString tabelleSede;
    // Takeaway receipts and invoices apart (DD_TIPO_CONTO "AS"); off: with the others.
    bool conAsporto = true;
    // The cash-payment invoices of one cash desk when the summary is for one; off: of
    // every cash desk whatever the filter.
    bool fattureDellaCassa = true;

    // The back office: everything on the venue's database.
    static FonteIncassi Sede(Database *db)
    {
        return {db, db, QStringLiteral("DATAEMISSIONEDOC"), {}, true, true};
    }
};

// Lowest and highest document number of a run; 0 stands for "none".
struct IntervalloNumeri {
    int da = 0;
    int a = 0;
    // " da nr. 3 a nr. 9"
    QString testoModulo() const;
    // " dalla nr. 3  alla nr. 9"
    QString testoReport() const;
};

// One row of the takings summary: a day's (per-day runs) or the whole period's. The
// letters in the comments are the ones printed in the labels.
struct RiepilogoIncassi {
    QDate DATA; // per-day runs only; invalid for a period without sales
    double SCONTRINIIMP = 0;
    double SCONTRININETTIIMP = 0; // A
    int SCONTRININR = 0;
    double RICEVUTEIMP = 0;
    double RICEVUTENETTEIMP = 0; // B
    double RICEVUTEASPORTOIMP = 0; // C
    int RICEVUTENR = 0;
    int RICEVUTEASPNR = 0;
    IntervalloNumeri rangeRicevute;
    double FATTUREIMP = 0;
    double FATTURENETTEIMP = 0; // D
    double FATTUREASPORTOIMP = 0; // F
    int FATTURENR = 0;
    int FATTUREASPNR = 0;
    IntervalloNumeri rangeFatture;
    double FATTUREVERSCONT = 0; // E
    int NR_FATTUREVERSCONT = 0;
    IntervalloNumeri rangeFattureVers;
    // Test bills ("CP"): counted apart, in no document total.
    double SONDEOIMP = 0;
    int SONDEONR = 0;
    double BUONI = 0;
    double BADGE = 0;
    double BADGEC = 0; // customers of the agreement class
    double BADGEALTRI = 0; // every other badge customer
    double TICKET = 0;
    double CARTEDICREDITO = 0; // I
    double IMPORTOSCONTATO = 0; // M
    double COPERTIBADGE = 0;
    double COPERTIBUONI = 0;
    double TOTALECOPERTI = 0;

    double TOTFATTNETTE() const { return FATTUREVERSCONT + FATTURENETTEIMP + FATTUREASPORTOIMP; }
    double VENDITELORDE() const
    {
        return SCONTRINIIMP + RICEVUTEIMP + FATTUREIMP + RICEVUTEASPORTOIMP + FATTUREASPORTOIMP;
    }
    double SOSPESI() const { return BADGE + BUONI + TICKET; } // G
    double VENDITENETTE() const { return VENDITELORDE() - SOSPESI(); } // H
    double TOTVENDITENETTE() const { return FATTUREVERSCONT + VENDITENETTE(); }
    double INCASSONETTO() const // L
    {
        return SCONTRININETTIIMP + RICEVUTENETTEIMP + FATTURENETTEIMP + RICEVUTEASPORTOIMP
            + FATTUREASPORTOIMP - CARTEDICREDITO;
    }
    double INCASSONETTOSCONTATO() const { return INCASSONETTO() + IMPORTOSCONTATO; }
    int NR_VENDITE() const
    {
        return SCONTRININR + RICEVUTENR + RICEVUTEASPNR + FATTURENR + FATTUREASPNR;
    }
    // The cash-payment invoices' range is shown only when they add up to something.
    QString rangeFattureVersModulo() const
    {
        return FATTUREVERSCONT != 0 ? rangeFattureVers.testoModulo() : QString();
    }
    QString rangeFattureVersReport() const
    {
        return FATTUREVERSCONT != 0 ? rangeFattureVers.testoReport() : QString();
    }
};

// The four VAT slots of the VAT report: the rates of the first four T_iva rows (by ID),
// 0 for a slot without a row.
struct AliquoteIva {
    double r[4] = {0, 0, 0, 0};
    // The first slot whose rate equals the given one; -1 when none.
    int slot(double iva) const;
    static AliquoteIva Leggi(Database &db);
};

// What the VAT report adds to a row: each sale line at a slot's rate, after the sale's
// discount and surcharge, by document type, with its share of what was collected, and
// the confirmed customer invoices of the days.
struct RiepilogoIva {
    double IMP_SC[4] = {};
    double IMP_RI[4] = {};
    double IMP_FA[4] = {};
    double IMP_TOT[4] = {};
    double IMP_INCASSO[4] = {};
    double IMP_IVA_SC[4] = {};
    double IMP_IVA_RI[4] = {};
    double IMP_IVA_TOT[4] = {};
    int NR_FAS[4] = {};
    double IMP_FAS[4] = {};
    double IMP_IVA_FA[4] = {};
    int NR_FATTURE_SOSPESI = 0;
    double IMP_FATTURE_SOSPESI = 0;
};

struct RigaRiepilogoIva {
    RiepilogoIncassi riepilogo;
    RiepilogoIva iva;
};

// The DESCRIZIONE of a TAB_CASS row, empty when there is none (or for 0).
QString DescrizioneCassa(Database &db, int cassa);

// The aggregation of the takings summary, run in the database (grouped queries over the
// period's date range): one row for the period, or one per day that has sales, in date
// order. A period without sales gives one row of zeros (per day: with no date and no
// cash-payment invoice). The operator filter is applied only when `conOperatore` is set
// (the page reports; the text print leaves it out). Throws DbError.
QList<RiepilogoIncassi> CalcolaRiepilogo(
    const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati, bool conOperatore);
// The statement over the sales that CalcolaRiepilogo runs, with its values: the
// benchmarks show the engines' plans of it.
QString SqlRiepilogoVendite(const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati,
    bool conOperatore, QVariantMap *params);
// The same rows with the VAT split on the slots.
QList<RigaRiepilogoIva> CalcolaRiepilogoIva(
    const FonteIncassi &fonte, const TDatiStampaRiepIncassi &dati, const AliquoteIva &aliquote);
