#pragma once

#include "TDatiStampaRiepilogoVenduto.h"
#include "TWnReportDialog.h"

#include <memory>

class Database;
class FiscalDriver;
class IniFile;
class PrinterPort;
class QCheckBox;
class QLineEdit;
class TSoldTextPrint;

// "Stampa riepilogativa del venduto": the period, an article, a class or group, a waiter
// and a room; the page report, or with "Usa stampante conti" the text print on the bill
// printer or ("Stampa su CRF") on the fiscal printer's roll.
class TWnPrintRiepilogoVenduto : public TWnReportDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4380;

    // ini: the run's back-office settings ([Personalizzazioni], the printer sections); not
    // owned, null: the defaults.
    TWnPrintRiepilogoVenduto(Database *db, IniFile *ini, QWidget *parent = nullptr);
    ~TWnPrintRiepilogoVenduto() override;

    void Execute(int tag) override;
    // The parameters of the edits; bad dates or times throw their message.
    TDatiStampaRiepilogoVenduto Parameters();

    QLineEdit *DEInizio() const { return m_period.fromDate; }
    QLineEdit *MeOraIni() const { return m_period.fromTime; }
    QLineEdit *DEFine() const { return m_period.toDate; }
    QLineEdit *MeOraFine() const { return m_period.toTime; }
    QLineEdit *Field(int n) const { return m_fields[n - 1]; }
    QCheckBox *CbTempoEvasione() const { return m_tempo; }
    QCheckBox *CbPerMaturato() const { return m_maturato; }
    QCheckBox *ChkUsaStampanteConti() const { return m_usaConti; }
    QCheckBox *chkCRF() const { return m_crf; }
    // The fiscal driver of the roll print (default: the job files of the program folder).
    void setFiscalDriver(FiscalDriver *driver) { m_driver = driver; }
    TSoldTextPrint *textPrint() const { return m_textPrint.get(); }

private:
    void waiterOrRoomChanged();
    void usaContiChanged();

    Database *m_db;
    IniFile *m_ini;
    bool m_maturatoPerCam = false;
    FormBase::PeriodEdits m_period;
    QLineEdit *m_fields[4];
    QCheckBox *m_tempo;
    QCheckBox *m_maturato;
    QCheckBox *m_usaConti;
    QCheckBox *m_crf;
    FiscalDriver *m_driver = nullptr;
    std::unique_ptr<FiscalDriver> m_ownDriver;
    std::unique_ptr<PrinterPort> m_port;
    std::unique_ptr<TSoldTextPrint> m_textPrint;
};
