#pragma once

#include "TDmSondeo.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QToolButton;
class ReportDevices;
class SystemReportDevices;
class TDmRpRiepilogoVenduto;

namespace sondeo {

// What the window asks and tells the user; tests script the answers.
class SondeoPrompter {
public:
    virtual ~SondeoPrompter() = default;
    virtual bool confirm(const QString &text) = 0; // Yes / No
    virtual void information(const QString &text) = 0; // OK
    virtual void error(const QString &text) = 0;
    // The printer setup before a print, on the printer the report then goes to: a
    // printer by name (empty: the default one) or a PDF file. False when cancelled.
    virtual bool printerSetup(QPrinter &printer) = 0;
};

// "Conti prova Cuvodesk": the period, cash desk, room and operator of the test bills, their
// sum and count (with the normal bills when asked), the two summaries and the emptying of
// the test-bill tables.
class TWnSondeo : public QMainWindow {
    Q_OBJECT
public:
    static const QString ApplicationTitle;
    // Told when the sales summary finds no test bill in the period.
    static const QString NessunDato;

    // mat: CUVOMATEURO, prova: CUVOPROVAEURO, both open; they outlive the window. Throws
    // DbError when a table is missing.
    TWnSondeo(Database &mat, Database &prova, QWidget *parent = nullptr);
    ~TWnSondeo() override;

    // Tests: scripted answers and recorded documents (the window keeps neither).
    void setPrompter(SondeoPrompter *prompter);
    void setReportDevices(ReportDevices *devices);

    // "Selezione dati", "Anteprima" (0) / "Stampa" (1), "Azzera conti prova".
    void ShowTotals();
    void PrintSelected(int tag);
    void BbClearClick();

    // The period as chosen; throws std::runtime_error with the window's message when a
    // date or time is wrong.
    void CheckPeriod(QDateTime *inizio, QDateTime *fine);

    QLineEdit *DEInizio = nullptr;
    QLineEdit *MeOraIni = nullptr;
    QLineEdit *DEFine = nullptr;
    QLineEdit *MeOraFine = nullptr;
    QLineEdit *FIELD_DECOD3 = nullptr; // cash desk
    QLineEdit *EtSala = nullptr;
    QLineEdit *EtOperatore = nullptr;
    QRadioButton *RbRiepIncassi = nullptr;
    QRadioButton *RbRiepVenduto = nullptr;
    QCheckBox *CbSomma = nullptr;
    QCheckBox *CbPerMaturato = nullptr;
    QLineEdit *EtVendite = nullptr; // "Vendite €"
    QLineEdit *EtNrOperazioni = nullptr;
    QToolButton *BbClear = nullptr;

private:
    void buildCommands();
    QGroupBox *buildPrintKind(QWidget *central);
    QHBoxLayout *buildOperatorRow(QWidget *central);
    QGroupBox *buildSelection(QWidget *central);
    QGroupBox *buildResults(QWidget *central);
    void updateVisibility();
    void run(const std::function<void()> &action);
    ReportDevices &devices();

    TDmSondeo m_sondeo;
    TDmRiepilogo m_riepilogo;
    std::unique_ptr<TDmRpRiepilogoVenduto> m_venduto;
    std::unique_ptr<SondeoPrompter> m_ownPrompter;
    SondeoPrompter *m_prompter = nullptr;
    std::unique_ptr<SystemReportDevices> m_systemDevices;
    ReportDevices *m_devices = nullptr;
};

} // namespace sondeo
