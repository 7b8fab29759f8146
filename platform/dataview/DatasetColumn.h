#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

// One column of a grid over a dataset: the field it shows and how.
struct DatasetColumn {
    QString field;
    // Header text; empty: the field's name.
    QString caption;
    // Width in pixels; 0: the view's default.
    int width = 0;
    bool readOnly = false;
    bool visible = true;
    // Text alignment; empty: numbers right, the rest left.
    Qt::Alignment alignment = {};
    // A check box instead of text: the value that means ticked, and the value written
    // when unticked. Invalid checkedValue: a check box only for logical fields.
    QVariant checkedValue;
    QVariant uncheckedValue;
    // The text shown for a value; empty: the field kind's text.
    std::function<QString(const QVariant &value)> display;

    DatasetColumn() = default;
    DatasetColumn(const QString &fieldName, const QString &title = {}, int pixels = 0)
        : field(fieldName)
        , caption(title)
        , width(pixels)
    {
    }
    bool isCheck() const { return checkedValue.isValid(); }
};
