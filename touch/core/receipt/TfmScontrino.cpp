#include "TfmScontrino.h"

#include "TKvoElami.h"
#include "TScontrino.h"

TfmScontrino::TfmScontrino(
    FiscalDriver *driver, const QString &iniFileName, FiscalPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_kvoElami(std::make_unique<TKvoElami>(driver))
{
    setObjectName(QStringLiteral("fmScontrino"));
    m_kvoElami->setObjectName(QStringLiteral("KvoElami"));
    m_kvoElami->SetPrompter(prompter);
    m_kvoElami->SetIniFileName(iniFileName);
    connect(m_kvoElami.get(), &TKvoElami::OnNotifyInternalWarning, this,
        [this](QObject *, const QString &messaggio, int modalResult) {
            if (RegistraLog)
                RegistraLog(messaggio, false, modalResult);
        });
    m_kvoElami->Inizializza();
}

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
