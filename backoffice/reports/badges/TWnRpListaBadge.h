#pragma once

#include "TWnReportDialog.h"

class Database;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Stampa lista badge": a customer, a badge, the order and the new page per customer.
class TWnRpListaBadge : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4830;

    explicit TWnRpListaBadge(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    // The badge label names the badge's holder, looked up by its number.
    void RefreshBadgeLabel();
    // The badge button: the badge search by holder name; the badge chosen goes into the
    // edit and its label.
    void RicercaBadge();
    int OrderIndex() const;

    QLineEdit *Field(int n) const { return n == 1 ? m_cliente : m_badge; }
    QRadioButton *Order(int index) const { return m_order[index]; }
    QCheckBox *CbNewPage() const { return m_newPage; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database *m_db;
    QLineEdit *m_cliente;
    QLineEdit *m_badge;
    QRadioButton *m_order[3];
    QCheckBox *m_newPage;
};
