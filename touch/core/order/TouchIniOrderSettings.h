#pragma once

#include "TouchOrderSettings.h"

class ProgramIni;

// The order module's settings from the touch program's INI files.
class TouchIniOrderSettings : public TouchOrderSettings {
public:
    // ini: the INI files of the run (not owned).
    explicit TouchIniOrderSettings(ProgramIni &ini)
        : m_ini(ini)
    {
    }

    bool GestioneSale() const override;
    bool VisualizzaScontrino() const override;
    int DriverCassa() const override;
    int SecondiAttesaStampa() const override;
    QString PathFile() const override;
    QString EstensioneFileOk() const override;
    QString EstensioneFileErr() const override;
    bool ScriviFileLog() const override;
    QString LogDir() const override;
    int Cassa() const override;
    bool GestionePunti() const override;
    QString IdenMessaggio() const override;
    bool StampaDatiPrenotazione() const override;
    QString Personalizzazione() const override;
    bool VisualizzaTotaleSubito() const override;
    bool StampaConTimer() const override;

private:
    ProgramIni &m_ini;
};
