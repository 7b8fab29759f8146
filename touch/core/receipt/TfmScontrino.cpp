/*
 * Passes calls from the receipt code down to a TKvoElami component it owns. Warnings, finished
 * jobs and the driver's answers come back up as signals and go on through callback members. The
 * constructor configures and connects the component before initialising it, so later calls find it
 * initialised.
 */
#include "TfmScontrino.h"

#include "FiscalDriver.h"
#include "TKvoElami.h"
#include "TScontrino.h"

TfmScontrino::TfmScontrino(
    FiscalDriver *driver, const QString &iniFileName, FiscalPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_driver(driver)
    , m_kvoElami(std::make_unique<TKvoElami>(driver))
{
    setObjectName(QStringLiteral("fmScontrino"));
    m_kvoElami->setObjectName(QStringLiteral("KvoElami"));
    m_kvoElami->SetPrompter(prompter);
    m_kvoElami->SetIniFileName(iniFileName);
    connect(m_kvoElami.get(), &TKvoElami::OnNotifyInternalWarning, this,
        [this](QObject *, const QString &messaggio, int modalResult) {
            // The callback is tested at each signal because it can be assigned only after
            // construction; while it is empty the warning is dropped.
            if (RegistraLog)
                RegistraLog(messaggio, false, modalResult);
        });
    connect(m_kvoElami.get(), &TKvoElami::JobTerminato, this,
        [this](int, int codice, const QString &file) {
            if (OnJobTerminato)
                OnJobTerminato(file, codice);
        });
    if (m_driver)
        connect(m_driver, &FiscalDriver::OnPrinterAnswer, this, [this] {
            if (OnStampanteRisponde)
                OnStampanteRisponde();
        });
    m_kvoElami->Inizializza();
}

// Defined here because unique_ptr needs the complete TKvoElami type to delete it.
TfmScontrino::~TfmScontrino() = default;

void TfmScontrino::StampaScontrinoElami(TScontrino &scontrino)
{
    m_kvoElami->Stampa(scontrino);
}

int TfmScontrino::InviaComandoDiretto(int comando, const QString &parametro)
{
    return m_kvoElami->InviaComandoDiretto(comando, parametro);
}

int TfmScontrino::CaratteriPerRiga() const
{
    return m_kvoElami->GetCrfRigaCaratteri();
}

QString TfmScontrino::CartellaJob() const
{
    return m_kvoElami->CartellaJob();
}

void TfmScontrino::ScriviJob(TScontrino &scontrino, const QString &nome)
{
    m_kvoElami->ScriviJob(scontrino, nome);
}

void TfmScontrino::InviaJob(const QString &nome)
{
    m_kvoElami->InternalStampa(nome, 0);
}

bool TfmScontrino::JobInCorso(const QString &nome) const
{
    return m_kvoElami->JobInCorso(nome);
}

void TfmScontrino::ChiediRisposta()
{
    // Without a driver, or while the component is inactive, no probe goes out.
    if (m_driver && m_kvoElami->IsAttivo())
        m_driver->Probe();
}
