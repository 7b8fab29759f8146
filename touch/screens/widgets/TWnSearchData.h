#pragma once

#include "ModalResult.h"
#include "TMdWnSearchData.h"

// The calendar dialog of the touch screens.
class TWnSearchData : public TMdWnSearchData {
    Q_OBJECT
public:
    explicit TWnSearchData(QWidget *parent = nullptr, bool schermoIntero = false);
};

// date: the calendar's start date when valid (an invalid date leaves the calendar on
// today); on OK receives the chosen date. Returns mrOk or mrCancel. schermoIntero: the
// 800x600 layout (maximised).
ModalResult ShowSearchData(
    QDate &date, const QString &title, QWidget *parent = nullptr, bool schermoIntero = false);
