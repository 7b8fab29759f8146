/*
 * Shows each message in a modal box, holding the caller until it is closed.
 */
#include "IniMessageDialog.h"

#include <QCoreApplication>
#include <QMessageBox>

void IniMessageDialog::showMessage(const QString &text)
{
    QMessageBox box(
        QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}
