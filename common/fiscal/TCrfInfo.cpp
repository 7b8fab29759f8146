/*
 * Keeps the printer's information as "name=value" rows and fills them from the driver. Init seeds
 * each item as unknown, queries the driver under an exclusive lock, then derives or corrects the
 * values that depend on others, such as paper width and characters per row. Value and SetValue
 * find a row by its name, which NomeCrfInfoItem supplies for item numbers.
 */
#include "TCrfInfo.h"

#include "ElamiNumeri.h"
#include "ElamiTipi.h"
#include "ElamiXml.h"
#include "FiscalDriver.h"
#include "OperationError.h"
#include "TKvoElami.h"

#include <stdexcept>

namespace {
const QString Sconosciuto = QStringLiteral("<sconosciuto>");

} // namespace

QString TCrfInfo::Value(const QString &nome) const
{
    // The equals sign is part of the search, so "ciiModulo" does not match
    // "ciiModuloVersione=...". The first match wins and a missing name gives an empty text.
    const QString prefisso = nome + QLatin1Char('=');
    for (const QString &riga : m_righe) {
        if (riga.startsWith(prefisso, Qt::CaseInsensitive))
            return riga.mid(prefisso.size());
    }
    return {};
}

QString TCrfInfo::Value(int item) const
{
    return Value(NomeCrfInfoItem(item));
}

// Replaces the row in place and keeps the list order; a name not yet present is appended.
void TCrfInfo::SetValue(int item, const QString &valore)
{
    const QString prefisso = NomeCrfInfoItem(item) + QLatin1Char('=');
    for (QString &riga : m_righe) {
        if (riga.startsWith(prefisso, Qt::CaseInsensitive)) {
            riga = prefisso + valore;
            return;
        }
    }
    m_righe << prefisso + valore;
}

void TCrfInfo::Init(TCrfInfo &info, TKvoElami *kvo)
{
    // Filled information is kept as it is, so a new reading needs the list cleared first.
    if (!info.IsEmpty())
        return;
    // A null kvo is accepted: without a driver the queries are skipped and the items stay unknown,
    // apart from ciiGestAttivato, which becomes "No".
    if (kvo && !kvo->IsAttivo())
        throw OperationError(QStringLiteral("TCrfInfo.Init: Fiskora non attivo"));
    info.Clear();
    FiscalDriver *driver = kvo ? kvo->Driver() : nullptr;
    if (driver) {
        const int r = kvo->LockEsclusivo(false);
        // Only a negative result is a refusal here, whereas DirectCommand fails on any nonzero
        // one. The throw is outside the try block, so a lock that was not obtained is not
        // released.
        if (r < 0) {
            throw OperationError(
                ElaManagerErrore(QStringLiteral("TCrfInfo.Init - Lock esclusivo. "), r,
                    driver->GetErrorDescription(r)));
        }
    }
    try {
        for (int item = 0; item <= CrfInfoItemsMax; ++item) {
            // Seeding before the query means that an empty reply or an item without a query still
            // leaves a row.
            info.m_righe << NomeCrfInfoItem(item) + QLatin1Char('=') + Sconosciuto;
            const QString query = ElamiXml::GetComandoInfo(item, driver != nullptr);
            if (query.isEmpty() || !driver)
                continue;
            QString risposta;
            const int r = driver->DirectCommand(query, risposta);
            if (r != 0) {
                throw OperationError(ElaManagerErrore(
                    QStringLiteral("TCrfInfo.Init: invio comando: ") + query + QLatin1Char('\r'), r,
                    driver->GetErrorDescription(r)));
            }
            if (!risposta.isEmpty())
                info.SetValue(item, risposta);
        }

        // The unknown placeholder also reads as 0, so the component is asked whenever the printer
        // gave no usable font number.
        if (ElamiNumeri::Intero(info.Value(ciiFontCorrente)) == 0 && driver)
            info.SetValue(ciiFontCorrente, QString::number(kvo->GetFontCorrente()));
        const int font = ElamiNumeri::Intero(info.Value(ciiFontCorrente));
        // Read once, before the corrections: font 3 turns 25 characters into 36, which must not
        // then be taken for the 80 mm case.
        const int caratteri = ElamiNumeri::Intero(info.Value(ciiRigaCaratteri));
        if (caratteri == 25) {
            info.SetValue(ciiCartaLarghezza, QStringLiteral("58/60 mm."));
            if (font == 2)
                info.SetValue(ciiRigaCaratteri, QStringLiteral("30"));
            else if (font == 3)
                info.SetValue(ciiRigaCaratteri, QStringLiteral("36"));
        } else if (caratteri == 36) {
            info.SetValue(ciiCartaLarghezza, QStringLiteral("80 mm."));
            if (font == 2)
                info.SetValue(ciiRigaCaratteri, QStringLiteral("44"));
            else if (font == 3)
                info.SetValue(ciiRigaCaratteri, QStringLiteral("52"));
        } else {
            info.SetValue(ciiCartaLarghezza, Sconosciuto);
        }
        info.SetValue(ciiGestAttivato,
            driver && kvo->IsModoEsteso() ? QStringLiteral("Si") : QStringLiteral("No"));
        // For printer type 2, a reported 12 header lines is replaced by 7; other counts stay.
        if (driver && kvo->GetTipoStampante() == 2
            && ElamiNumeri::Intero(info.Value(ciiLineeHeader)) == 12)
            info.SetValue(ciiLineeHeader, QStringLiteral("7"));

        // Sets the font just determined, while the lock is still held.
        if (driver) {
            QString risposta;
            const int r = driver->DirectCommand(
                ElamiXml::GetXmlComando(ecImpostaFont, info.Value(ciiFontCorrente)), risposta);
            if (r != 0) {
                throw OperationError(
                    ElaManagerErrore(QStringLiteral("TCrfInfo.Init SetFont: Errore nella "
                                                    "impostazione del font corrente.\r"),
                        r, driver->GetErrorDescription(r)));
            }
        }
    } catch (...) {
        // The lock is released and the partial list dropped; otherwise the next Init would find it
        // filled and return at once.
        if (driver)
            driver->UnlockExclusive();
        info.Clear();
        throw;
    }
    if (driver)
        driver->UnlockExclusive();
}
