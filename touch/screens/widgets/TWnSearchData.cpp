/*
 * Runs the shared calendar dialog under a given title, preselecting the caller's date only when it
 * is valid, and reads the choice through Data.
 */
#include "TWnSearchData.h"

#include "ModalResult.h"

#include <QCalendarWidget>

TWnSearchData::TWnSearchData(QWidget *parent, bool schermoIntero)
    : TMdWnSearchData(parent, schermoIntero)
{
}

ModalResult ShowSearchData(QDate &date, const QString &title, QWidget *parent, bool schermoIntero)
{
    TWnSearchData dlg(parent, schermoIntero);
    dlg.SetTitolo(title);
    if (date.isValid())
        dlg.Calendario()->setSelectedDate(date);
    return execInto(dlg, date, &TWnSearchData::Data);
}
