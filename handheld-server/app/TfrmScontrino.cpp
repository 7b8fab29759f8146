/*
 * Hosts the fiscal printer component: the constructor configures and initialises it, and each
 * receipt is passed straight on to it.
 */
#include "TfrmScontrino.h"

#include "IniFile.h"
#include "TKvoElami.h"
#include "TScontrino.h"
#include "UApplication.h"

TfrmScontrino::TfrmScontrino(FiscalDriver *driver, ProgramIni &settings, QObject *parent)
    : QObject(parent)
    , m_kvoElami(std::make_unique<TKvoElami>(driver))
{
    m_kvoElami->setObjectName(QStringLiteral("KvoElami"));
    // Set before Inizializza, so that initialisation already has its settings file.
    m_kvoElami->SetIniFileName(settings.GetBackOfficeIni()->fileName());
    m_kvoElami->Inizializza();
}

TfrmScontrino::~TfrmScontrino() = default;

int TfrmScontrino::StampaScontrinoElami(const TScontrino &scontrino)
{
    return m_kvoElami->Stampa(scontrino);
}
