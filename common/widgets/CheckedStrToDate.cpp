#include "CheckedStrToDate.h"

#include "Utility.h"

#include <QApplication>
#include <stdexcept>

bool CheckedStrToDate(const QString &s, QDate &d)
{
    QDate read;
    if (!ReadShortDate(s, read)) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::beep();
        throw std::runtime_error("ATTENZIONE !!!\n\rData errata o mancante");
    }
    d = read;
    return true;
}
