#pragma once

#include "TDmStampaDocumento.h"

#include <QObject>
#include <functional>
#include <memory>

class FiscalDriver;
class FiscalPrompter;
class TKvoElami;

// The never-shown host of the fiscal printer component for receipt driver 8: the sale
// core prints receipts and sends direct commands through it. The component reads its
// settings from the back-office INI and is initialised at creation; a failure there
// leaves the creation with it. The component's warnings go to the event log.
class TfmScontrino : public QObject, public FiscalReceiptWindow {
    Q_OBJECT
public:
    // The driver is not owned and must outlive the window.
    TfmScontrino(FiscalDriver *driver, const QString &iniFileName,
        FiscalPrompter *prompter = nullptr, QObject *parent = nullptr);
    ~TfmScontrino() override;

    TKvoElami &KvoElami() { return *m_kvoElami; }

    // The event-log row of a warning (text, is error, modal result).
    std::function<void(const QString &, bool, int)> RegistraLog;

    void StampaScontrinoElami(TScontrino &scontrino) override;
    int InviaComandoDiretto(int comando, const QString &parametro) override;
    int CaratteriPerRiga() const override;
    QString CartellaJob() const override;
    void ScriviJob(TScontrino &scontrino, const QString &nome) override;
    void InviaJob(const QString &nome) override;
    bool JobInCorso(const QString &nome) const override;
    void ChiediRisposta() override;

private:
    FiscalDriver *m_driver;
    std::unique_ptr<TKvoElami> m_kvoElami;
};
