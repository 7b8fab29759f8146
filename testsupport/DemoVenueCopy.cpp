#include "DemoVenueCopy.h"

#include "DemoVenue.h"
#include "OperationError.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

namespace TestSupport {

DemoVenueCopy::DemoVenueCopy(const QString &folder, DriverKind driver)
    : m_folder(folder)
{
    if (driver == DriverKind::Sqlite) {
        if (!copyTree(templateFolder(), m_folder))
            throw OperationError(QStringLiteral("locale demo non copiato in ") + m_folder);
        return;
    }
    m_pg = std::make_unique<TempPgDatabase>(QStringLiteral("demo"));
    DemoVenue venue(m_folder);
    venue.usePostgres(
        TempPgDatabase::host(), TempPgDatabase::port(), m_pg->name(), TempPgDatabase::user());
    venue.create();
}

DemoVenueCopy::~DemoVenueCopy() = default;

QString DemoVenueCopy::filePath(const QString &relative) const
{
    return QDir(m_folder).filePath(relative);
}

QString DemoVenueCopy::engineConfigFile() const
{
    return DemoVenue(m_folder).engineConfigFile();
}

QString DemoVenueCopy::pgDatabase() const
{
    return m_pg ? m_pg->name() : QString();
}

QString DemoVenueCopy::templateFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.filePath(QStringLiteral("venue"));
        DemoVenue(f).create();
        return f;
    }();
    return folder;
}

} // namespace TestSupport
