#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QWidget;

// Small helpers shared by the tests of every folder.
namespace TestSupport {

// Writes bytes to a file, creating its folder; returns the path.
QString writeFile(const QString &path, const QByteArray &bytes);
// Reads a whole file (empty when missing).
QByteArray readFile(const QString &path);
// Copies a folder with everything below it (hidden files and empty folders too) into
// another, which is created; false when a file could not be copied.
bool copyTree(const QString &from, const QString &to);
// The text of a PDF file as `pdftotext -layout` reads it (poppler-utils), pages
// separated by form feeds; a null string when the tool fails.
QString pdfToText(const QString &path);

// Serves the event loop until the condition holds (true) or the limit passes (false).
// The limits are generous: the condition is what the test waits for, never the time.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000);

// Waits until the widget's window is exposed, then delivers what its showing, resizing or
// state change left queued (geometry, layout), so the widget has its final size: the
// wait for a shown or resized form in place of a fixed pause. False when the window
// never came up.
bool settle(QWidget *widget);

// Makes a test fail when the code under test reads a column by a name its statement
// does not give (Qt only warns and hands out an empty value). Called by the test mains.
void failOnUnknownColumns();

// What a test main does once the platform is chosen: the one QApplication of the process,
// then either a run as a helper process of one of its own tests or the tests.
int runTests(int argc, char **argv);

} // namespace TestSupport
