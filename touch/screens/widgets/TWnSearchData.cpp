#include "TWnSearchData.h"

#include "ModalResult.h"

#include <QCalendarWidget>

TWnSearchData::TWnSearchData(QWidget *parent)
    : TMdWnSearchData(parent)
{
}

ModalResult ShowSearchData(QDate &date, const QString &title, QWidget *parent)
{
    TWnSearchData dlg(parent);
    dlg.SetTitolo(title);
    if (date.isValid())
        dlg.Calendario()->setSelectedDate(date);
    return execInto(dlg, date, &TWnSearchData::Data);
}
