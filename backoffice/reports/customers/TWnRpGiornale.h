#pragma once

#include "TWnReportDialog.h"

#include <QDate>
#include <functional>

class Database;
class QLineEdit;
class QRadioButton;

// "Stampa giornale": the customer journal of a period, as a trial or as the official
// print, whose end date is recorded for the next one.
class TWnRpGiornale : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4010;

    explicit TWnRpGiornale(Database *db, QWidget *parent = nullptr);

    void Execute(int tag) override;
    // The official print: true when it was printed (the printer dialog confirmed).
    // Tests replace it.
    using OfficialPrinter = std::function<bool(const ReportDocument &)>;
    void setOfficialPrinter(OfficialPrinter printer) { m_official = std::move(printer); }

    QLineEdit *DEInizio() const { return m_inizio; }
    QLineEdit *DEFine() const { return m_fine; }
    QRadioButton *RbProva() const { return m_prova; }
    QRadioButton *RbBollato() const { return m_bollato; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database *m_db;
    QLineEdit *m_inizio;
    QLineEdit *m_fine;
    QRadioButton *m_prova;
    QRadioButton *m_bollato;
    OfficialPrinter m_official;
};
