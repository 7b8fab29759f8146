/*
 * Puts the tabs' messages, report output, text viewer and folder choice into standard Qt windows.
 * Every call is modal or hands over to a preview, and the functions keep no state between calls,
 * so one shared object can serve all tabs. Because the functions are virtual, a derived class can
 * replace the windows.
 */
#include "BrowserTabUi.h"

#include "ReportPreview.h"
#include "ReportPrinting.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace quorlo {

void BrowserTabUi::showError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Quorlo 32"), text);
}

void BrowserTabUi::showInfo(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QStringLiteral("Quorlo 32"), text);
}

void BrowserTabUi::showReport(QWidget *parent, const ReportDocument &document, bool preview)
{
    if (preview) {
        ReportPreview::preview(document, parent);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    // Cancelling the dialog prints nothing; when accepted, its settings are already in printer,
    // which the dialog works on.
    if (dialog.exec() == QDialog::Accepted)
        ReportOutput::print(document, printer);
}

void BrowserTabUi::openTextFile(QWidget *parent, const QString &path)
{
    // The comparison reports are read before the browser goes on: a modal viewer.
    QFile file(path);
    QString text;
    // Removing the carriage returns leaves the line feed as the only line break, so CR CR LF
    // becomes a single empty line. When the file cannot be opened, the window appears with no
    // text.
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
    QDialog dialog(parent);
    dialog.setWindowTitle(path);
    auto *layout = new QVBoxLayout(&dialog);
    auto *view = new QPlainTextEdit(text, &dialog);
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(800, 600);
    dialog.exec();
}

QString BrowserTabUi::chooseFolder(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Seleziona una directory"), start);
}

BrowserTabUi &BrowserTabUi::standard()
{
    // Created at the first call and kept until the program ends.
    static BrowserTabUi ui;
    return ui;
}

} // namespace quorlo
