// The Qt Core and Sql headers most sources include, precompiled once for the targets
// that do not link Qt Widgets (cmake/PosPch.cmake). Each include is guarded so that a
// tool that reads this file as text (clang-tidy) finds only what the target has.
#if __has_include(<QString>)
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#endif
#if __has_include(<QSqlQuery>)
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#endif
