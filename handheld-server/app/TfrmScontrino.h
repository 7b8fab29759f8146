#pragma once

#include <QObject>
#include <memory>

class FiscalDriver;
class TKvoElami;
class TScontrino;

// The never-shown host of the fiscal printer component for the bill-request
// receipts: the component reads its settings from the back-office INI and is
// initialised at creation (an error there leaves the creation with it).
class ProgramIni;

class TfrmScontrino : public QObject {
    Q_OBJECT
public:
    // The driver is not owned and must outlive the form; the back-office INI is that
    // of the run's settings.
    TfrmScontrino(FiscalDriver *driver, ProgramIni &settings, QObject *parent = nullptr);
    ~TfrmScontrino() override;

    TKvoElami &KvoElami() { return *m_kvoElami; }
    // Prints the receipt; returns the printer's job number. Throws on failure.
    int StampaScontrinoElami(const TScontrino &scontrino);

private:
    std::unique_ptr<TKvoElami> m_kvoElami;
};
