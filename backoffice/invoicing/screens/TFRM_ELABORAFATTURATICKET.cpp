/*
 * Supplies the ticket run's texts to the shared form and forwards its start and party descriptions
 * to the data module. Without a database there is no module: the form still opens, descriptions
 * show dots and a start throws.
 */
#include "TFRM_ELABORAFATTURATICKET.h"

#include "OperationError.h"

TFRM_ELABORAFATTURATICKET::TFRM_ELABORAFATTURATICKET(
    Database *db, const QString &dbName, QWidget *parent)
    : InvoiceRunForm(
        {QStringLiteral("FRM_ELABORAFATTURATICKET"), QStringLiteral("Elaborazione fattura ticket"),
            HelpContext, QStringLiteral("Cliente/i (es. 2,5, .. , 12)"),
            QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti"),
            QStringLiteral("Esclusione cliente"), QStringLiteral("TAB_TICK")},
        parent)
    , m_db(db)
    , m_dbName(dbName)
    , m_dm(db ? std::make_unique<TDmFatturaTicket>(db, dbName) : nullptr)
{
    // Last in construction, because the numbering is asked of the module created above.
    finishFields(m_dm && m_dm->UnifiedNumbering());
}

TFRM_ELABORAFATTURATICKET::~TFRM_ELABORAFATTURATICKET() = default;

void TFRM_ELABORAFATTURATICKET::setInvoiceDatabase(Database *invoiceDb)
{
    // If either database is missing the current module stays; otherwise a new one replaces and
    // destroys it.
    if (m_db && invoiceDb)
        m_dm = std::make_unique<TDmFatturaTicket>(invoiceDb, m_dbName, m_db);
}

InvoiceRunOutcome TFRM_ELABORAFATTURATICKET::start(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    if (!m_dm)
        throw OperationError(QStringLiteral("TFRM_ELABORAFATTURATICKET: archivio non disponibile"));
    return m_dm->Start(params, ui);
}

QString TFRM_ELABORAFATTURATICKET::partyDescription(const QString &code) const
{
    return m_dm ? m_dm->CompanyDescription(code) : QStringLiteral("....");
}
