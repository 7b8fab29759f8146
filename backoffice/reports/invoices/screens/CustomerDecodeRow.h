#pragma once

#include "FormBase.h"

class QString;
class QWidget;

// The customer of an invoice dialog, its decode field 3 made by the form base: the code
// edit FIELD_DECOD3 (digits only, 90 wide, with its hint), the button BTN_DECOD3 calling
// search and the label LBL_DECOD3 that names the code from catalogue table `table`.
FormBase::DecodeParts AddCustomerDecode(
    QWidget *parent, const QString &hint, int table, const FormBase::DecodeLookup &search);
