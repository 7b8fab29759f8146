#pragma once

#include "ElamiTipi.h"
#include "TCrfInfo.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Dataset;
class FiscalDriver;
class TDmElami;
class FiscalPrompter;
class TScontrino;

// The fiscal printer as the sale programs use it: activates the driver, reads its
// settings and the printer information, prints receipts as job files followed through
// the driver's notifications, and sends direct commands inside an exclusive work session.
// Operator questions go through a FiscalPrompter. The component's name (objectName,
// "KvoElami" in the programs) names its settings sections.
class TKvoElami : public QObject {
    Q_OBJECT
public:
    // The driver is not owned and must outlive the component.
    explicit TKvoElami(FiscalDriver *driver, QObject *parent = nullptr);
    ~TKvoElami() override;

    FiscalDriver *Driver() const { return m_driver; }
    void SetPrompter(FiscalPrompter *prompter) { m_prompter = prompter; }

    // Empty: the program's file with the extension ".ini".
    void SetIniFileName(const QString &fileName) { m_iniFileName = fileName; }
    QString IniFileName() const;
    // The folder of the job files, with its trailing '/'.
    QString CartellaJob() const { return m_cartellaJob; }
    void SetCartellaJob(const QString &folder);

    bool HasOption(int option) const { return (m_options >> option) & 1u; }
    void SetOption(int option, bool on);
    int GiorniUltimaChiusura() const { return m_giorniUltimaChiusura; }
    int FontConfigurato() const { return m_font; }
    void SetFontConfigurato(int font) { m_font = font; }
    bool Modo() const { return m_modo; }
    void SetModo(bool modo) { m_modo = modo; }
    // How long a direct command waits for its notification ([<name> CRF Info] TimeoutComando).
    int TimeoutComandoMs() const { return m_timeoutComandoMs; }
    void SetTimeoutComandoMs(int ms) { m_timeoutComandoMs = ms; }
    // Pause between exclusive-lock attempts after "busy".
    void SetPausaRitentativoMs(int ms) { m_pausaRitentativoMs = ms; }

    void Inizializza();
    void Finalizza();
    bool IsAttivo() const;
    void SaveToIniFile();

    int Stampa(const TScontrino &scontrino);
    int StampaTesto(const QString &testo, int tipo);
    QString GetNomeFileJob() const;
    static void SaveToFile(const QString &testo, const QString &fileName);
    int InternalStampa(const QString &fileName, int tipo);
    int InviaComandoDiretto(int comando, const QString &parametro = {});

    // The header lines the operator edits: the component's TDmElami, filled from the
    // header list with ciiLineeHeader - 1 rows of ciiRigaCaratteri characters the first
    // time (the printer's last header row is the extra line of SendReceiptHeader).
    // Initialises the component when it is not active.
    Dataset *HeaderLines();
    TDmElami &DmElami() { return *m_dmElami; }
    // Programs the header rows into the printer (command 6 per row, then the extra text,
    // when not empty, on the printer's last header row) and stores them in
    // [CRF Intestazione] once every command went through. Texts are entity-escaped.
    void SendReceiptHeader(const QString &extra);

    // A receipt's job file under a name given beforehand (one that the job keeps when it
    // is handed over again); refused as SaveToFile refuses.
    void ScriviJob(const TScontrino &scontrino, const QString &fileName);
    // A job of this file was handed to the printer and its end has not come yet.
    bool JobInCorso(const QString &fileName) const;

    void AddJob(int job, const QString &fileName, int tipo);
    QString GetValueJob(int job) const;
    int GetTipoJob(int job) const;
    void DeleteJob(int job);
    void ChiudiJob(int job, bool conErrore);
    const QStringList &Jobs() const { return m_jobs; }
    const QStringList &ComandiInAttesa() const { return m_comandiInAttesa; }

    int LockEsclusivo(bool conRitentativi);
    bool ChiediConferma(const QString &testo);

    TCrfInfo &CrfInfo() { return m_crfInfo; }
    const QStringList &Intestazione() const { return m_intestazione; }
    int GetTipoStampante() const;
    bool IsModoEsteso() const;
    int GetFontCorrente() const;
    int GetCrfRigaCaratteri() const;
    int GetLineeHeader() const;
    void SetLineeHeader(int valore);
    int GetCrfFontCorrente() const;
    void SetCrfFontCorrente(int valore);

    // Printer family from a model name: 1..5, 0 for any other model.
    static int FamigliaModello(const QString &modello);

signals:
    void OnNotifyInternalWarning(QObject *sender, const QString &messaggio, int modalResult);
    // Emitted after the component's own handling of each driver notification.
    void NotifyJob(int job, int jobCode);
    void NotifyError(int job, int errorCode);
    void NotifyCommand(int command, int errorCode, const QString &extraInfo);
    // A job of the list has ended for good: printed (code 0), or not printed and not
    // handed over again. Emitted before NotifyJob.
    void JobTerminato(int job, int jobCode, const QString &fileName);

private:
    void zDopoGiorni(const QString &nome, const QString &xml, const QString &parametro, int &r,
        QString &risposta);
    void leggiImpostazioni();
    void controllaCrfInfo() const;
    QString descrizione(int codice) const;
    void informazione(const QString &testo);
    void onNotifyJob(int job, int jobCode);
    void onNotifyError(int job, int errorCode);
    void onNotifyCommand(int command, int errorCode, const QString &extraInfo);
    qsizetype indiceJob(int job) const;

    FiscalDriver *m_driver;
    FiscalPrompter *m_prompter = nullptr;
    QString m_iniFileName;
    QString m_cartellaJob;
    unsigned m_options = 0;
    int m_giorniUltimaChiusura = 2;
    int m_font = 1;
    bool m_modo = false;
    int m_timeoutComandoMs = 30000;
    int m_pausaRitentativoMs = 500;
    TCrfInfo m_crfInfo;
    QStringList m_jobs;
    // The jobs whose end was notified (their lines may stay in the list).
    QSet<int> m_jobConclusi;
    QStringList m_comandiInAttesa;
    QStringList m_intestazione;
    std::unique_ptr<TDmElami> m_dmElami;
    int m_ultimoErrore = 0;
    bool m_notificaRicevuta = false;
    int m_notificaCodice = 0;
    QString m_notificaExtraInfo;
};
