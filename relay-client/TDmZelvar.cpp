/*
 * Opens the relay's database on the given session and passes table requests to a notifier that
 * works on that database, so the notifier is created after the open.
 */
#include "TDmZelvar.h"

#include "Database.h"
#include "Session.h"
#include "TableStateNotifier.h"

#include <QDir>

TDmZelvar::TDmZelvar(Session &session, const QString &privateDir, QObject *parent)
    : QObject(parent)
    , m_db(std::make_unique<Database>(session))
{
    // One level only; the engine reports a folder it cannot use.
    QDir().mkdir(privateDir);
    // Both sides are compared as clean paths, so "/a/Priv/" matches a session already on "/a/Priv"
    // and the folder is not set again.
    if (session.privateDir() != QDir::cleanPath(privateDir))
        session.setPrivateDir(privateDir);
    m_db->open(QStringLiteral("CUVOMATEURO"));
    m_tableState = std::make_unique<TableStateNotifier>(*m_db);
}

TDmZelvar::~TDmZelvar() = default;

void TDmZelvar::NotifyTableWindows(int table)
{
    m_tableState->NotifyTableWindows(m_tableMessageId, table, false);
}

qint32 TDmZelvar::PackTableState(int table)
{
    return m_tableState->PackTableState(table);
}
