/*
 * Reads the export's settings from two INI files and advances the file counter. Each getter goes
 * through BackOffice() or sale(), which choose between the INI objects handed in and those of the
 * program's run. No value is cached here, so two calls during one export may differ if the INI
 * changes in between. A key that is absent yields the default given in its getter.
 */
#include "ComandaExportIni.h"

#include "IniFile.h"
#include "IniSections.h"
#include "UApplication.h"
#include "UIniParams.h"

IniFile &ComandaExportIni::BackOffice() const
{
    // m_run is null when the INI objects were handed in, so that constructor needs a non-null back
    // office.
    return m_backOffice ? *m_backOffice : *m_run->GetBackOfficeIni();
}

const IniFile *ComandaExportIni::sale() const
{
    if (m_sale)
        return m_sale;
    // Null means no sale INI was given along with the back office; callers must test for it.
    return m_backOffice ? nullptr : m_run->GetSaleIni();
}

QString ComandaExportIni::NomeFile() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("NomeFile"));
}

QString ComandaExportIni::EstensioneFile() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("EstensioneFile"));
}

QString ComandaExportIni::IdenTavolo() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("IDEN_TAVOLO"));
}

QString ComandaExportIni::IdenArticolo() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("IDEN_ARTICOLO"));
}

QString ComandaExportIni::IdenVariante() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("IDEN_VARIANTE"));
}

QString ComandaExportIni::IdenMessaggio() const
{
    return BackOffice().readString(IniSections::EsportaComanda, QStringLiteral("IDEN_MESSAGGIO"));
}

bool ComandaExportIni::ForzaTavolo() const
{
    return BackOffice().readBool(IniSections::EsportaComanda, QStringLiteral("ForzaTavolo"), false);
}

QString ComandaExportIni::Personalizzazione() const
{
    return BackOffice().readString(
        IniSections::EsportaComanda, QStringLiteral("Personalizzazione"));
}

int ComandaExportIni::TavoloPartenza() const
{
    return BackOffice().readInteger(
        IniSections::EsportaComanda, QStringLiteral("TavoloPartenza"), 0);
}

int ComandaExportIni::TavoloFine() const
{
    // With both defaults, 0 and 1000, ProssimoTavoloForzato cycles through tables 1 to 999, which
    // fit the three-digit table field.
    return BackOffice().readInteger(
        IniSections::EsportaComanda, QStringLiteral("TavoloFine"), 1000);
}

int ComandaExportIni::NextNumeratore(QString &text) const
{
    // Although const, each call changes the INI: call it once per file, or numbers are skipped.
    return AdvanceNumeratore(BackOffice(), &text);
}

QString ComandaExportIni::PathFileExport() const
{
    return GetPathFileExport(BackOffice());
}

bool ComandaExportIni::UsaStampaSettori() const
{
    return BackOffice().readBool(
        QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"), false);
}

int ComandaExportIni::ArticoloSconto() const
{
    const IniFile *ini = sale();
    // 0 stands for no discount article, and ComandaExportText::Comanda then leaves out the
    // discount line.
    return ini ? ini->readInteger(IniSections::Esportazione, QStringLiteral("ArticoloSconto"), 0)
               : 0;
}

int ComandaExportIni::ArticoloBuono() const
{
    const IniFile *ini = sale();
    return ini ? ini->readInteger(IniSections::Esportazione, QStringLiteral("ArticoloBuono"), 0)
               : 0;
}
