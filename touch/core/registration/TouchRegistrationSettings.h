#pragma once

#include <QString>

class ProgramIni;

// The settings the sale registration reads at every close. The program passes
// TouchIniRegistrationSettings (the touch program's INI getters); tests pass fixed values.
class TouchRegistrationSettings {
public:
    virtual ~TouchRegistrationSettings() = default;
    // Sale INI
    virtual bool GestioneSale() const = 0;
    virtual bool DataOperazioneComePrenotazione() const = 0;
    virtual int DriverCassa() const = 0;
    virtual QString TipoDocDaEsp() const = 0;
    virtual int ArticoloBuono() const = 0;
    virtual bool VisualizzaBtnGiacenza() const = 0;
    // Back-office INI
    virtual bool GestionePunti() const = 0;
    virtual bool SalvaSondeo() const = 0;
    virtual bool ForzaTavolo() const = 0;
    virtual bool UsaStampaSettori() const = 0;
};
// The same settings read from the touch program's INI files at every call.
class TouchIniRegistrationSettings : public TouchRegistrationSettings {
public:
    // ini: the INI files of the run (not owned).
    explicit TouchIniRegistrationSettings(ProgramIni &ini)
        : m_ini(ini)
    {
    }

    bool GestioneSale() const override;
    bool DataOperazioneComePrenotazione() const override;
    int DriverCassa() const override;
    QString TipoDocDaEsp() const override;
    int ArticoloBuono() const override;
    bool VisualizzaBtnGiacenza() const override;
    bool GestionePunti() const override;
    bool SalvaSondeo() const override;
    bool ForzaTavolo() const override;
    bool UsaStampaSettori() const override;

private:
    ProgramIni &m_ini;
};
