#pragma once

#include <QString>

class IniFile;
class ProgramIni;

// The settings of the order export: [Esporta Comanda], [Tabelle da esportare] and
// [Stampa Settori] of the back-office INI, [Esportazione] of the sale INI. Each is read at
// every call, so that a value changed by another program is seen at the next export.
//
// A program that keeps its own back-office INI object passes it (the back office); the
// others pass the INI files of their run (ProgramIni, not owned), whose reads throw what
// ProgramIni::GetBackOfficeIni throws. With a back-office INI given and no sale INI, the
// sale INI's keys read as their defaults.
class ComandaExportIni {
public:
    explicit ComandaExportIni(ProgramIni &run)
        : m_run(&run)
    {
    }
    explicit ComandaExportIni(IniFile *backOffice, const IniFile *sale = nullptr)
        : m_backOffice(backOffice)
        , m_sale(sale)
    {
    }

    // The back-office INI in use.
    IniFile &BackOffice() const;

    // [Esporta Comanda]
    QString NomeFile() const;
    QString EstensioneFile() const;
    QString IdenTavolo() const;
    QString IdenArticolo() const;
    QString IdenVariante() const;
    QString IdenMessaggio() const;
    bool ForzaTavolo() const;
    QString Personalizzazione() const;
    int TavoloPartenza() const;
    int TavoloFine() const;
    // The next file number (Numeratore), written back at once under the shared lock.
    int NextNumeratore(QString &text) const;
    // The folder of the export files (GetPathFileExport over this INI).
    QString PathFileExport() const;
    // [Stampa Settori] UsaStampaSettori.
    bool UsaStampaSettori() const;
    // Sale INI [Esportazione] ArticoloSconto and ArticoloBuono.
    int ArticoloSconto() const;
    int ArticoloBuono() const;

private:
    const IniFile *sale() const;

    ProgramIni *m_run = nullptr;
    IniFile *m_backOffice = nullptr;
    const IniFile *m_sale = nullptr;
};
