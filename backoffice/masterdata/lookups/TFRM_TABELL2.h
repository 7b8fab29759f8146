#pragma once

#include "FormBase.h"
#include "TDataForm.h"

#include <QDate>
#include <array>

class Database;
class DatasetMapper;
class DatasetNavigator;
class QFormLayout;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class Table;

// "Tabelle Numeratori": the counters the sale programs and the invoicing number from,
// corrected by hand: the sale number of each cash desk (shown only), the receipt
// counter, the sale-invoice counter and the customer-invoice counters with their year.
// Values are stored as typed; closing drops any change not posted.
class TFRM_TABELL2 : public TDataForm {
    Q_OBJECT
public:
    static constexpr int PageCount = 4;

    explicit TFRM_TABELL2(
        Database *cuvoro, QWidget *parent = nullptr, TDeskPrompter *prompter = nullptr);
    ~TFRM_TABELL2() override;

    Table *TB(int n) const { return m_tb.at(size_t(n)); }
    QTabWidget *pages() const { return m_pages; }
    void setPage(int n);
    DatasetMapper *mapper(int n) const { return m_mappers.at(size_t(n)); }

    // The year arrows of the customer-invoice page: one year on (delta 1) or back (-1)
    // from ANNO, or from today's year when ANNO is not a year.
    void CambiaAnno(int delta);
    static int AnnoSuccessivo(const QVariant &anno, int delta, const QDate &today);

    void reject() override;

private:
    void buildToolPanel(QVBoxLayout *col);
    QWidget *buildPage(Database *cuvoro, int n);
    QLineEdit *buildYearRow(
        QWidget *page, QFormLayout *form, DatasetMapper *mapper, FormBase::FormField year);
    DatasetErrors::Handler failureHandler();
    void pageChanged(int n);

    std::array<Table *, PageCount> m_tb {};
    std::array<DatasetMapper *, PageCount> m_mappers {};
    QTabWidget *m_pages = nullptr;
    DatasetNavigator *m_nav1 = nullptr;
    DatasetNavigator *m_nav2 = nullptr;
    DatasetNavigator *m_nav3 = nullptr;
};
