/*
 * Turns typed text into a date or a RefusedError, beeping only when a widgets application exists.
 */
#include "CheckedStrToDate.h"

#include "OperationError.h"
#include "Utility.h"

#include <QApplication>
#include <stdexcept>

bool CheckedStrToDate(const QString &s, QDate &d)
{
    // Read into a local, so d keeps its value on refusal.
    QDate read;
    if (!ReadShortDate(s, read)) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::beep();
        throw RefusedError(QStringLiteral("ATTENZIONE !!!\n\rData errata o mancante"));
    }
    d = read;
    return true;
}
