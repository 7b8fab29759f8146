#pragma once

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// The customer of an invoice dialog, its decode field 3: the code edit FIELD_DECOD3
// (digits only, with its hint), the lookup button BTN_DECOD3 and the label LBL_DECOD3
// that names the code from catalogue table `table`, side by side in `row`.
struct CustomerDecodeRow {
    CustomerDecodeRow(QWidget *parent, const QString &hint, int table);

    QLineEdit *edit;
    QPushButton *search;
    QLabel *label;
    QHBoxLayout *row;
};
