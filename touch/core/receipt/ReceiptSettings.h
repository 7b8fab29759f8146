#pragma once

#include "ReceiptDriver.h"

#include <QString>
#include <QStringList>

class ProgramIni;

// The settings the receipt output reads ([Scontrino] of the sale INI and a few others);
// TouchIniReceiptSettings reads them from the INI files at every call, tests fix them.
class ReceiptSettings {
public:
    virtual ~ReceiptSettings() = default;
    virtual int DriverCassa() const = 0;
    ReceiptDriver Driver() const { return ReceiptDriverFrom(DriverCassa()); }
    virtual QString PathFile() const = 0;
    virtual QString IdentificativoScontrino() const = 0;
    virtual QString EstensioneFileScontrino() const = 0;
    virtual QString COM() const = 0;
    virtual int BitPerSecondo() const = 0;
    virtual QString Parita() const = 0;
    virtual int BitDiDati() const = 0;
    virtual int BitDiStop() const = 0;
    virtual int IntFile() const = 0;
    virtual int TimeOut() const = 0;
    virtual QString PathPrgStampa() const = 0;
    virtual QString ParametriStampa() const = 0;
    virtual QString NameDriverCassaMed() const = 0;
    virtual int SecondiAttesaStampa() const = 0;
    virtual int IntervalloMinimoStampa() const = 0;
    virtual QString EstensioneFileOk() const = 0;
    virtual QString EstensioneFileErr() const = 0;
    virtual bool StampaNrTavolo() const = 0;
    virtual bool StampaProgressivo() const = 0;
    virtual bool SalvaCopia() const = 0;
    virtual int ArticoloBuono() const = 0;
    virtual bool ForzaTavolo() const = 0;
    virtual bool GestionePunti() const = 0;
    virtual bool DebugScrivi() const = 0;
    // Document output.
    virtual int BtnAperturaCassetto() const = 0;
    virtual bool CPInCRF() const = 0;
    virtual bool RicevutaInStampante() const = 0;
    virtual bool VisualizzaScontrino() const = 0;
    virtual QString Personalizzazione() const = 0;
    virtual bool PrintFatturaSuA4() const = 0;
    // Sale logs.
    virtual QString LogContiPath() const = 0;
    virtual int Cassa() const = 0;
    virtual QString PathFileHotel() const = 0;
    virtual QString EstensioneHotel() const = 0;
    virtual int ClienteAlbergo() const = 0;
    // Displays at the till.
    virtual bool UsaDisplayCRF() const = 0;
    virtual bool GestioneSale() const = 0;
    virtual int SecondiVisualizzazioneTotali() const = 0;
    // The device of serial port n of the receipt register: /dev/ttyS<n-1>.
    virtual QString DispositivoCom(int numero) const
    {
        return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
    }
};

// A folder a setting names, as the receipt output writes into it: backslashes turned
// into '/', with its trailing '/'. An empty setting stays empty (the current folder).
QString SettingFolder(QString path);
class TouchIniReceiptSettings : public ReceiptSettings {
public:
    // ini: the INI files of the run (not owned).
    explicit TouchIniReceiptSettings(ProgramIni &ini)
        : m_ini(ini)
    {
    }

    int DriverCassa() const override;
    QString PathFile() const override;
    QString IdentificativoScontrino() const override;
    QString EstensioneFileScontrino() const override;
    QString COM() const override;
    int BitPerSecondo() const override;
    QString Parita() const override;
    int BitDiDati() const override;
    int BitDiStop() const override;
    int IntFile() const override;
    int TimeOut() const override;
    QString PathPrgStampa() const override;
    QString ParametriStampa() const override;
    QString NameDriverCassaMed() const override;
    int SecondiAttesaStampa() const override;
    int IntervalloMinimoStampa() const override;
    QString EstensioneFileOk() const override;
    QString EstensioneFileErr() const override;
    bool StampaNrTavolo() const override;
    bool StampaProgressivo() const override;
    bool SalvaCopia() const override;
    int ArticoloBuono() const override;
    bool ForzaTavolo() const override;
    bool GestionePunti() const override;
    bool DebugScrivi() const override;
    int BtnAperturaCassetto() const override;
    bool CPInCRF() const override;
    bool RicevutaInStampante() const override;
    bool VisualizzaScontrino() const override;
    QString Personalizzazione() const override;
    bool PrintFatturaSuA4() const override;
    QString LogContiPath() const override;
    int Cassa() const override;
    QString PathFileHotel() const override;
    QString EstensioneHotel() const override;
    int ClienteAlbergo() const override;
    bool UsaDisplayCRF() const override;
    bool GestioneSale() const override;
    int SecondiVisualizzazioneTotali() const override;

private:
    ProgramIni &m_ini;
};
