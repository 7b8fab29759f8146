#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the tests of every folder.
namespace TestSupport {

// Writes bytes to a file, creating its folder; returns the path.
QString writeFile(const QString &path, const QByteArray &bytes);
// Reads a whole file (empty when missing).
QByteArray readFile(const QString &path);
// The text of a PDF file as `pdftotext -layout` reads it (poppler-utils), pages
// separated by form feeds; a null string when the tool fails.
QString pdfToText(const QString &path);

} // namespace TestSupport
