#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The exchange folder between the job-file driver and the printer:
//   IN/                    job files, and requests "req-<client>-<seq>.txt"
//   OUT/<client>/          answers "ans-<seq>.txt" and notifications "ntf-<seq>.txt"
// A request holds its verb and arguments on the first line and its payload after it;
// an answer holds the result code on the first line and the extra text after it;
// a notification "JOB job code", "ERROR job code" or "COMMAND number code" and, for a
// command, the extra text. Every file appears by rename, never half written.
namespace FiscalExchange {

QString inFolder(const QString &root);
QString outFolder(const QString &root, const QString &client);

QString requestName(const QString &client, qint64 seq);
// Parses a request file name; false when it is not one.
bool parseRequestName(const QString &fileName, QString &client, qint64 &seq);
QString answerName(qint64 seq);
QString notificationName(qint64 seq);

// Writes through a temporary file and a rename; false on failure.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path, bool *ok = nullptr);

// First line and the rest of a message.
void split(const QString &text, QString &head, QString &body);

} // namespace FiscalExchange
