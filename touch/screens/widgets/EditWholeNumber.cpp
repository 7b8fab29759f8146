/*
 * Turns an edit's text into an int; numbers beyond int's range also give 0.
 */
#include "EditWholeNumber.h"

#include <QLineEdit>

int EditWholeNumber(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}
