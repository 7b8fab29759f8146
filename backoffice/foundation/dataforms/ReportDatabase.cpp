#include "ReportDatabase.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "Query.h"
#include "Session.h"
#include "Table.h"

TReportDatabase::TReportDatabase(Database *cuvoro, const QString &dbName)
    : m_cuvoro(cuvoro)
    , m_name(dbName.trimmed())
{
}

TReportDatabase::~TReportDatabase() = default;

Database *TReportDatabase::database()
{
    if (m_own)
        return m_own.get();
    // The alias is looked up in the main database's engine configuration.
    if (!m_cuvoro || m_name.isEmpty()
        || !DbEngineConfig(m_cuvoro->session().configFileName()).hasAlias(m_name))
        return m_cuvoro;
    if (m_cuvoro->alias().compare(m_name, Qt::CaseInsensitive) == 0)
        return m_cuvoro;
    auto db = std::make_unique<Database>(m_cuvoro->session());
    db->open(m_name);
    m_own = std::move(db);
    return m_own.get();
}

void SetReportDatabase(QObject *owner, Database *db)
{
    if (!owner)
        return;
    // A form is a dialog or a main window; a data module is no widget at all.
    if (owner->isWidgetType() && !owner->inherits("QDialog") && !owner->inherits("QMainWindow"))
        return;
    for (Dataset *ds : owner->findChildren<Dataset *>()) {
        if (ds->property("Tag").toInt() != 1)
            continue;
        const bool wasOpen = ds->active();
        if (auto *table = qobject_cast<Table *>(ds)) {
            table->close();
            table->setDatabase(db);
        } else if (auto *query = qobject_cast<Query *>(ds)) {
            query->close();
            query->setDatabase(db);
        } else {
            continue;
        }
        if (wasOpen)
            ds->open();
    }
}
