/*
 * Keeps the badge table as a detail of the customers table and fills in what the operator does not
 * type. The constructor opens the menus, reads the affiliated relation code and hangs the rules on
 * the table's events, but the badges open only in setClienti, which therefore has to come before
 * any use of them. Moving through the badges remembers the amount shown, and an insert may take it
 * over.
 */
#include "TDmBadgeClienti.h"

#include "AuditStamp.h"
#include "CustomerErrors.h"
#include "Database.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <QDate>

const QString TDmBadgeClienti::CodiceBadgeMancante
    = QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire il Codice Badge");

TDmBadgeClienti::TDmBadgeClienti(Database *db, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_badge(std::make_unique<Table>(db, QStringLiteral("Badge")))
    , m_menu(std::make_unique<Table>(db, QStringLiteral("MenuT")))
{
    // The menus are opened first because the calculated field below looks its text up in them.
    m_menu->open();
    Query cliente(db);
    cliente.setSql(QStringLiteral("SELECT RAPPCONVENZIONATO FROM Cliente WHERE ID = 1"));
    cliente.open();
    // Without that row the code stays empty, and afterInsert then copies no amount.
    if (!cliente.isEmpty())
        m_rappConvenzionato = cliente.value(QStringLiteral("RAPPCONVENZIONATO")).toString();

    m_badge->addCalculatedField(QStringLiteral("DESCRIZIONEMENU"), FieldKind::Alpha, 60);
    auto &e = m_badge->events();
    e.onCalcFields = [this](Dataset &d) {
        d.setValue(QStringLiteral("DESCRIZIONEMENU"),
            DescrizioneMenu(d.value(QStringLiteral("ID_MENU")).toString()));
    };
    e.afterOpen = [this](Dataset &) { rememberAmount(); };
    e.afterScroll = [this](Dataset &) { rememberAmount(); };
    e.afterInsert = [this](Dataset &d) {
        d.setValue(QStringLiteral("DATAATTRIBUZIONE"), SystemClock::today());
        if (m_clienti && !m_rappConvenzionato.isEmpty()
            && m_clienti->value(QStringLiteral("RAPPORTO")).toString() == m_rappConvenzionato)
            d.setValue(QStringLiteral("IMPORTO"), m_importo);
    };
    e.beforePost = [this](Dataset &d) {
        // toInt gives 0 for a null, empty or non-numeric code too, so all of these are refused
        // before anything is stored.
        if (d.value(QStringLiteral("BADGE")).toInt() == 0) {
            m_prompter.beep();
            throw ECodice(CodiceBadgeMancante);
        }
        d.setValue(QStringLiteral("NOME"), d.value(QStringLiteral("NOME")).toString().toUpper());
        AuditStamp::stamp(d);
    };
}

// Defined here, where Table is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
TDmBadgeClienti::~TDmBadgeClienti() = default;

void TDmBadgeClienti::setClienti(Table *clienti)
{
    // The pointer is kept but not owned: the customers table must outlive its use here, as
    // afterInsert reads RAPPORTO from it.
    m_clienti = clienti;
    m_badge->close();
    m_badge->setIndexFieldNames(QStringLiteral("CLIENTE;BADGE"));
    m_badge->setMasterSource(clienti, QStringLiteral("ID"));
    m_badge->open();
}

void TDmBadgeClienti::rememberAmount()
{
    // Only a stored row counts. During an insert the state is not Browse, so the new row's blank
    // amount cannot replace the remembered one, and a customer without badges leaves it as it was:
    // after a badge of 25, the next new badge of an affiliated customer starts at 25.
    if (m_badge->state() == DatasetState::Browse && !m_badge->isEmpty())
        m_importo = m_badge->value(QStringLiteral("IMPORTO")).toDouble();
}

QString TDmBadgeClienti::DescrizioneMenu(const QString &idMenu) const
{
    if (idMenu.trimmed().isEmpty())
        return {};
    const QVariant d
        = m_menu->lookup(QStringLiteral("ID"), {idMenu}, QStringLiteral("DESCRIZIONE"));
    if (d.isNull()) {
        // The set menus' codes are compared without regard to letter case.
        for (int r = 1; r <= m_menu->recordCount(); ++r) {
            if (m_menu->valueAt(r, m_menu->fieldIndex(QStringLiteral("ID")))
                    .toString()
                    .compare(idMenu, Qt::CaseInsensitive)
                == 0)
                return m_menu->valueAt(r, m_menu->fieldIndex(QStringLiteral("DESCRIZIONE")))
                    .toString();
        }
        return QStringLiteral("....");
    }
    return d.toString();
}

void TDmBadgeClienti::SetMenu(const QString &idMenu)
{
    // Comparing before edit keeps the badge out of edit when the same menu is chosen again.
    if (idMenu == m_badge->value(QStringLiteral("ID_MENU")).toString())
        return;
    if (!m_badge->isEditing())
        m_badge->edit();
    m_badge->setValue(QStringLiteral("ID_MENU"), idMenu);
}
