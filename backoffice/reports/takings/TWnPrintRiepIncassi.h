#pragma once

#include "TDataForm.h"
#include "TDatiStampaRiepIncassi.h"

#include <memory>

class Database;
class FiscalDriver;
class IniFile;
class QAction;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReportDevices;
class SerialPort;
class TDmPrintRiepilogoIncassi;

// "Stampa riepilogo incassi": the period and the filters of the takings summary, sent to
// the page report (plain, with VAT, or the "BROV" layout) as preview or print, or as text
// on the bill printer or on the fiscal printer's non-fiscal roll.
class TWnPrintRiepIncassi : public TDataForm {
    Q_OBJECT
public:
    // settingsIni: the run's back-office INI ([Stampa Riepilogo Incassi] and the printers);
    // not owned, null: the defaults.
    TWnPrintRiepIncassi(Database *cuvo, IniFile *settingsIni, QWidget *parent = nullptr);
    ~TWnPrintRiepIncassi() override;

    // Tag 0 preview, 1 print.
    void Stampa(int tag);
    // The record the current fields give; throws with the operator's message on a bad
    // date or time.
    TDatiStampaRiepIncassi Parametri();

    // Where the page reports go (default: the system's printers and preview).
    void setReportDevices(ReportDevices *devices) { m_devices = devices; }
    // The text print's port and fiscal driver (defaults: from the settings).
    void setPort(SerialPort *port) { m_port = port; }
    void setFiscalDriver(FiscalDriver *driver) { m_driver = driver; }
    // The text print's module, made on the first text print.
    TDmPrintRiepilogoIncassi *dm() const { return m_dm; }

    QLineEdit *DEInizio() const { return m_inizio; }
    QLineEdit *DEFine() const { return m_fine; }
    QLineEdit *MeOraIni() const { return m_oraIni; }
    QLineEdit *MeOraFine() const { return m_oraFine; }
    QLineEdit *EtUtente() const { return m_utente; }
    QLineEdit *Cassa() const { return m_cassa; }
    QLineEdit *Sala() const { return m_sala; }
    QLineEdit *Operatore() const { return m_operatore; }
    QCheckBox *CbFlag() const { return m_perGiorno; }
    QCheckBox *CbAliquote() const { return m_aliquote; }
    QCheckBox *ChkUsaStampanteConti() const { return m_conti; }
    QCheckBox *chkCRF() const { return m_crf; }
    QPushButton *SbStampa() const { return m_anteprima; }
    QPushButton *SpeedButton2() const { return m_stampa; }

private:
    QPushButton *buildToolPanel(QVBoxLayout *col);
    QGridLayout *buildSelection();
    void buildChecks(QVBoxLayout *col, bool brov);
    void connectSignals(QPushButton *esci);
    void proponiPeriodo(const QString &ora);
    QLineEdit *decodeField(
        QGridLayout *grid, int row, int n, int table, const QString &caption, const QString &hint);
    void aggiornaControlli();
    QTime leggiOra(QLineEdit *edit);
    QString descrizione(int n) const;

    Database *m_cuvo;
    IniFile *m_settingsIni;
    // The defaults, for a form opened without the run's INI.
    std::unique_ptr<IniFile> m_noSettings;
    QString m_personalizzazione;
    ReportDevices *m_devices = nullptr;
    std::unique_ptr<ReportDevices> m_systemDevices;
    SerialPort *m_port = nullptr;
    FiscalDriver *m_driver = nullptr;
    TDmPrintRiepilogoIncassi *m_dm = nullptr;
    QLineEdit *m_inizio, *m_fine, *m_oraIni, *m_oraFine, *m_utente;
    QLineEdit *m_cassa = nullptr, *m_sala = nullptr, *m_operatore = nullptr;
    QCheckBox *m_perGiorno, *m_aliquote, *m_conti, *m_crf;
    QPushButton *m_anteprima, *m_stampa;
    QAction *m_menuAnteprima = nullptr;
};
