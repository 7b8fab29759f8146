/*
 * Builds the customer code field through FormBase; the fixed width of 90 is set on the finished
 * edit, and the button's Tag repeats the field number 3.
 */
#include "CustomerDecodeRow.h"

#include "FormBase.h"

#include <QAbstractButton>
#include <QLineEdit>

FormBase::DecodeParts AddCustomerDecode(
    QWidget *parent, const QString &hint, int table, const FormBase::DecodeLookup &search)
{
    FormBase::DecodeStyle style;
    style.editWidth = 0;
    const FormBase::DecodeParts parts = FormBase::AddDecode(parent, 3, table, style, search);
    parts.edit->setToolTip(hint);
    parts.edit->setFixedWidth(90);
    FormBase::TypeDigitsOnly(parts.edit);
    parts.button->setProperty("Tag", 3);
    return parts;
}
