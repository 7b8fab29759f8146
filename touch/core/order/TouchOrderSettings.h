#pragma once

#include <QString>

// The settings the order module reads. The program passes TouchIniOrderSettings (the
// touch program's INI getters); tests pass fixed values. Getters read the INI at every
// call; the module reads the once-read ones at its creation.
class TouchOrderSettings {
public:
    virtual ~TouchOrderSettings() = default;
    // Sale INI
    virtual bool GestioneSale() const = 0;
    virtual bool VisualizzaScontrino() const = 0;
    virtual int DriverCassa() const = 0;
    virtual int SecondiAttesaStampa() const = 0;
    virtual QString PathFile() const = 0;
    virtual QString EstensioneFileOk() const = 0;
    virtual QString EstensioneFileErr() const = 0;
    virtual bool ScriviFileLog() const = 0;
    virtual QString LogDir() const = 0;
    // Back-office INI
    virtual int Cassa() const = 0;
    virtual bool GestionePunti() const = 0;
    virtual QString IdenMessaggio() const = 0;
    virtual bool StampaDatiPrenotazione() const = 0;
    virtual QString Personalizzazione() const = 0;
    virtual bool VisualizzaTotaleSubito() const = 0;
    virtual bool StampaConTimer() const = 0;
};
