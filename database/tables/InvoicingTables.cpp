// Invoicing, payments and cash: customer invoices and their numerator, the
// invoices of cash deposits, customer deposits, the meal-ticket activity and
// register tables, agreements and cash-outs.

#include "FieldHelpers.h"

namespace {

using namespace CatalogueFields;
using Fields = QList<FieldDef>;

// NAME1..NAME<count> (or NAME1<suffix>..), all of one kind.
Fields numbered(const char *name, int count, FieldKind kind, const char *suffix = "")
{
    Fields fields;
    for (int i = 1; i <= count; ++i)
        fields.append(
            field(QLatin1String(name) + QString::number(i) + QLatin1String(suffix), kind));
    return fields;
}

// An invoice line's key, its customer and its date, as both kinds of invoice lines
// (sales, cash deposits) begin.
Fields invoiceLineHead()
{
    return {
        number("ANNO"),
        longInt("NUMEROFATTURA"),
        longInt("NR_RIGA"),
        longInt("CLIENTE"),
        date("DATAOPERAZIONE"),
    };
}

// The receipt an invoice line takes in, with its amount and VAT.
Fields invoicedReceipt()
{
    return {
        longInt("NR_RICEVUTA"),
        date("DATARICEVUTA"),
        number("IMPORTO"),
        number("IVA"),
    };
}

// Customer invoices.
void addCustomerInvoiceTables(Catalogue &catalogue)
{
    addMat(catalogue, "M_FatturaT", {"ANNO", "NUMEROFATTURA"},
        Fields {
            number("ANNO"),
            longInt("NUMEROFATTURA"),
            longInt("CLIENTE"),
            date("DATAOPERAZIONE"),
            number("LORDOIVA1"),
            number("IVA1"),
            number("LORDOIVA2"),
            number("IVA2"),
            number("LORDO3"),
            number("IVA3"),
            number("ESENTEIVA"),
            number("LORDOIVA1EURO"),
            number("LORDOIVA2EURO"),
            number("LORDOIVA3EURO"),
            number("SCONTO"),
            alpha("FTTIPOELABORAZIONE", 1),
            alpha("FT_TIPOSTAMPA", 1),
            flag("FT_STAMPA"),
        } + auditStamp(),
        // The takings summary reads the confirmed invoices of a period.
        {indexOn("DATAOPERAZIONE", {"DATAOPERAZIONE"})});

    addMat(catalogue, "M_FatturaD", {"ANNO", "NUMEROFATTURA", "NR_RIGA"},
        invoiceLineHead() + invoicedReceipt()
            + Fields {
                longInt("CODICEBADGE"),
                longInt("NUMEROPERAZIONE"),
                longInt("QUANTITA"),
                number("NR_RICEVUTAEURO"),
                number("IMPORTOEURO"),
                memo("BL_NOTA", 2000),
            }
            + auditStamp());
}

void addDepositInvoiceAndNumberTables(Catalogue &catalogue)
{
    // Invoices of cash deposits. The invoice print reads and marks them like
    // M_FatturaT, so the header also carries that table's further VAT groups
    // and its printed flag.
    addMat(catalogue, "M_FatturaTVersa", {"ANNO", "NUMEROFATTURA"},
        Fields {
            number("ANNO"),
            longInt("NUMEROFATTURA"),
            longInt("CLIENTE"),
            longInt("CASSA"),
            date("DATAOPERAZIONE"),
            number("LORDOIVA1"),
            number("IVA1"),
            number("SCONTO"),
            alpha("FTTIPOELABORAZIONE", 1),
            alpha("FT_TIPOSTAMPA", 1),
        } + auditStamp()
            + Fields {
                flag("FT_STAMPA"),
                number("LORDOIVA2"),
                number("IVA2"),
                number("LORDO3"),
                number("IVA3"),
                number("ESENTEIVA"),
            },
        // The takings summary reads the cash-payment invoices of a period.
        {indexOn("DATAOPERAZIONE", {"DATAOPERAZIONE"})});

    // NR_RIGA of a deposit line is the deposit amount rounded to a whole number.
    addMat(catalogue, "M_FatturaDVersa", {"ANNO", "NUMEROFATTURA", "NR_RIGA"},
        invoiceLineHead() + Fields {longInt("QUANTITA")} + invoicedReceipt()
            + Fields {
                longInt("CODICE"),
                number("NR_RICEVUTAEURO"),
                number("IMPORTOEURO"),
            }
            + auditStamp());

    // Customer-invoice numerator: the runs use its last row, so it has no key.
    addMat(catalogue, "T_numfatture", {},
        {
            longInt("ID"),
            longInt("IDPROVVISORIO"),
            longInt("ANNO"),
        });

    // With one numbering of sale and customer invoices: the numbers of a provisional run
    // thrown away that the sale-invoice counter had already passed, taken again first.
    addMat(catalogue, "T_numfattliberi", {"ANNO", "NUMEROFATTURA"},
        {
            longInt("ANNO"),
            longInt("NUMEROFATTURA"),
        });
}

void addInvoiceTables(Catalogue &catalogue)
{
    addCustomerInvoiceTables(catalogue);
    addDepositInvoiceAndNumberTables(catalogue);
}

// Deposits and the meal tickets collected.
void addDepositAndTicketTables(Catalogue &catalogue)
{
    // Customer deposits. NR_FATTURADITTEPROV keeps its single-V spelling: the
    // ticket tables below spell their field NR_FATTURADITTEPROVV.
    addMat(catalogue, "Versamenti", {"IDCLIENTE", "DATAORAINSERIMENTO"},
           Fields{
               longInt("IDCLIENTE"),
               timestamp("DATAORAINSERIMENTO"),
               money("CONTANTI"),
               money("IMPTICKET"),
           } + numbered("NUMEROTICKET", 4, FieldKind::Long)
               + numbered("TICKETIMPUNITARIO", 4, FieldKind::Number)
               + numbered("DITTATICKET", 4, FieldKind::Long)
               + numbered("NR_FATTURATICKET", 4, FieldKind::Long)
               + numbered("NR_FATTURATICKET", 4, FieldKind::Long, "PRO")
               + Fields{
                   longInt("NR_FATTURADITTE"),
                   longInt("NR_FATTURADITTEPROV"),
                   number("LIQUIDITAPRECEDENTE"),
                   number("FIDOPRECEDENTE"),
                   number("SCONTO"),
                   longInt("CT_CARTACREDITO"),
               }
               + auditStamp(),
        // The takings summary sums a period's payments, whoever made them.
        {indexOn("DATAORAINSERIMENTO", {"DATAORAINSERIMENTO"})});

    // Meal tickets collected per day, place, cost centre, till and issuer;
    // filled outside this system.
    addMat(catalogue, "ATTTICKET", {},
           Fields{
               longInt("ANNO"),
               longInt("MESE"),
               longInt("GIORNO"),
               longInt("LOCALE"),
               longInt("CENTRODICOSTO"),
               longInt("CASSA"),
               longInt("DITTATICKET"),
           } + numbered("NUMTICKET", 10, FieldKind::Long)
               + numbered("IMPTICKET", 10, FieldKind::Number)
               + Fields{
                   number("IMPTICKETTOT"),
                   longInt("NR_FATTURADITTE"),
                   longInt("NR_FATTURADITTEPROVV"),
               },
           {
               indexOn("GIORNO_CASSA_DITTA",
                     {"ANNO", "MESE", "GIORNO", "LOCALE", "CENTRODICOSTO", "CASSA", "DITTATICKET"}),
           });
}

void addAgreementAndCashTables(Catalogue &catalogue)
{
    // Agreements, filled outside this system; only the invoice numbers are ours.
    addMat(catalogue, "M_CONVENZIONI", {},
        {
            longInt("NR_FATTURADITTE"),
            longInt("NR_FATTURADITTEPROVV"),
        });

    // Ticket turnover per issuer and till VAT register, rebuilt by each ticket run.
    addMat(catalogue, "M_TicketRegistro", {"CLIENTE", "NR_REGISTROIVA"},
        {
            longInt("CLIENTE"),
            longInt("NR_REGISTROIVA"),
            longInt("NR_FATTURA"),
            alpha("FL_TIPO", 1),
            number("IM_IMPORTO"),
        });

    // Cash-outs and cash differences.
    addMat(catalogue, "M_USCITE", {"ID_CODICE"},
        Fields {
            longInt("ID_CODICE"),
            alpha("CD_CAUSALE", 1),
            timestamp("DT_MOV"),
            longInt("CT_CASSA"),
            longInt("CT_OPERATORE"),
            alpha("CD_P_IVA_FORN", 11),
            alpha("CD_RAG_SOC_FORN", 60),
            number("IM_EURO"),
            number("IM_IMPORTO"),
            alpha("FL_LIRE_EURO", 1),
            memo("DD_NOTE", 200),
        } + auditStamp(),
        // The takings summary sums a period's cash-outs.
        {indexOn("DT_MOV", {"DT_MOV"})});
}

void addPaymentTables(Catalogue &catalogue)
{
    addDepositAndTicketTables(catalogue);
    addAgreementAndCashTables(catalogue);
}

} // namespace

void addInvoicingTables(Catalogue &catalogue)
{
    addInvoiceTables(catalogue);
    addPaymentTables(catalogue);
}
