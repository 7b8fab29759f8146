#pragma once

#include "RigheRiepilogo.h"
#include "SaleDocPrinters.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class Database;
class FiscalDriver;
class FiscalPrompter;
class IniFile;
class SerialPort;
class TDeskPrompter;

// The takings summary of the period as text: on the bill printer (the test-bill printer's
// section when it has a port, else the documents printer's), one line per tick of the
// printer's pacing timer so the form stays responsive, asking for a new form every
// NumeroRigheTesto lines; or on the fiscal printer's non-fiscal roll through the fiscal
// layer. The whole period is one row: the per-day choice and the operator do not apply.
//
// Questions go through the prompter. Database, settings and driver errors are thrown;
// a line the port refuses stops the print and is reported by `finished`.
class TDmPrintRiepilogoIncassi : public QObject {
    Q_OBJECT
public:
    // cuvo: the venue's database; settingsIni: the run's back-office INI, which outlives
    // the module.
    TDmPrintRiepilogoIncassi(Database *cuvo, const IniFile &settingsIni, TDeskPrompter &prompter,
        QObject *parent = nullptr);
    ~TDmPrintRiepilogoIncassi() override;

    // The port of the bill printer (not owned); without one a printer port is made from
    // the printer's settings.
    void SetPort(SerialPort *port) { m_port = port; }
    // The fiscal printer's driver (not owned); without one the exchange folder
    // ElaManager beside the program is used.
    void SetFiscalDriver(FiscalDriver *driver) { m_driver = driver; }
    void SetFiscalPrompter(FiscalPrompter *prompter) { m_fiscalPrompter = prompter; }
    // The time printed on the summary; invalid (the default): the time of the print.
    void SetOraStampa(const QDateTime &ora) { m_oraStampa = ora; }

    void StampaRiepilogo(const TDatiStampaRiepIncassi &dati, bool suCrf);

    // The lines of the last bill-printer request, control codes included.
    const QStringList &Righe() const { return m_righe; }
    bool InStampa() const { return m_timer.isActive(); }
    const RiepilogoIncassi &Riepilogo() const { return m_riepilogo; }

signals:
    // The bill printer's text ended: empty when every line went, else why it stopped.
    void finished(const QString &error);

private:
    void stampaConti(const TDatiStampaRiepIncassi &dati);
    void stampaCrf(const TDatiStampaRiepIncassi &dati);
    void tick();
    QDateTime oraStampa() const;

    Database *m_cuvo;
    const IniFile &m_settingsIni;
    TDeskPrompter &m_prompter;
    SerialPort *m_port = nullptr;
    std::unique_ptr<SerialPort> m_ownPort;
    FiscalDriver *m_driver = nullptr;
    FiscalPrompter *m_fiscalPrompter = nullptr;
    SaleDocPrinters m_printers;
    RiepilogoIncassi m_riepilogo;
    QStringList m_righe;
    QTimer m_timer;
    QDateTime m_oraStampa;
    int m_ultimaInviata = -1;
    int m_righePerModulo = 40;
    int m_righeRimaste = 40;
};
