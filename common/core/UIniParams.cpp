/*
 * Gives the settings of the three INI files typed readers with their defaults, so callers need no
 * section or key names. The readers fetch their file through ProgramIni at each call and keep
 * nothing, so a changed file shows at the next read. Those on the back-office INI let its
 * not-found exception through, apart from GetCassa. Beyond plain reads there are the export
 * counter, advanced under a lock file, and the path builders, which combine settings with folders.
 */
#include "UIniParams.h"

#include "IniFile.h"
#include "IniSections.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "UApplication.h"

#include <QFileInfo>
#include <QLockFile>
#include <stdexcept>

namespace {

// Sector 3 reads section "Settore3". The number is not checked: one without a section simply gives
// each reader's default.
QString settore(int n)
{
    return QStringLiteral("Settore") + QString::number(n);
}

} // namespace

// Sale INI

int GetArticoloBuono(ProgramIni &ini)
{
    return ini.GetSaleIni()->readInteger(
        QStringLiteral("Esportazione"), QStringLiteral("ArticoloBuono"), 0);
}

bool GetScontrinoStampaProgressivo(ProgramIni &ini)
{
    return ini.GetSaleIni()->readBool(
        QStringLiteral("Scontrino"), QStringLiteral("StampaProgressivo"), false);
}

bool GetStampaNrTavolo(ProgramIni &ini)
{
    return ini.GetSaleIni()->readBool(
        QStringLiteral("Scontrino"), QStringLiteral("StampaNrTavolo"), false);
}

// Back-office INI

int GetListino(ProgramIni &ini)
{
    // A missing key gives 0, but a missing back-office INI reaches the caller as an exception.
    return ini.GetBackOfficeIni()->readInteger(IniSections::Vendita, QStringLiteral("Listino"), 0);
}

int GetCassa(ProgramIni &ini)
{
    // The try also covers GetBackOfficeIni, so a missing back-office INI gives till 1 instead of
    // the exception GetListino lets through.
    try {
        return ini.GetBackOfficeIni()->readInteger(
            IniSections::Vendita, QStringLiteral("Cassa"), 1);
    } catch (...) {
        // The till of the server's sales has a default: any error reading it gives 1.
        return 1;
    }
}

// A missing key counts as true here, so an installation must switch this off explicitly.
bool GetUtilizzoPrezzoSt(ProgramIni &ini)
{
    return ini.GetBackOfficeIni()->readBool(
        IniSections::Vendita, QStringLiteral("UtilizzoPrezzoSt"), true);
}

QString GetEstensioneFile(ProgramIni &ini)
{
    // No default is passed, so the caller must be ready for an empty extension.
    return ini.GetBackOfficeIni()->readString(
        IniSections::EsportaComanda, QStringLiteral("EstensioneFile"));
}

// Adds one to the stored counter and starts again at 1 after MaxNumeratore. With a maximum of 999,
// a stored 998 gives 999 and a stored 999 gives 1. A maximum of 0 or less means no limit.
int AdvanceNumeratore(IniFile &ini, QString *text)
{
    // Another program may advance the same counter now: one at a time, through a
    // lock file of its own (the INI's writes take "<ini>.lock" themselves).
    QLockFile lock(ini.fileName() + QStringLiteral(".Numeratore.lock"));
    // A lock file older than ten seconds counts as left over and can be taken over, so the work
    // done under it must stay much shorter than that.
    lock.setStaleLockTime(10000);
    // Gives up after five seconds with an exception: going on without the lock could hand the same
    // number to two programs.
    if (!lock.tryLock(5000))
        throw OperationError(
            QStringLiteral("UIniParams.GetNextNumeratore: impossibile bloccare il numeratore di %1")
                .arg(ini.fileName()));
    // Read only once the lock is held; a value read earlier might already have been used by
    // another program.
    int n = ini.readInteger(IniSections::EsportaComanda, QStringLiteral("Numeratore"), 0);
    const int max
        = ini.readInteger(IniSections::EsportaComanda, QStringLiteral("MaxNumeratore"), 0);
    // Comparing with >= also catches a counter left above a maximum lowered since: 1200 with a
    // maximum of 999 gives 1.
    if (max > 0 && n >= max)
        n = 0;
    ++n;
    // Stored before the lock is released at the end of the function, so the next program to get it
    // starts from this number.
    ini.writeInteger(IniSections::EsportaComanda, QStringLiteral("Numeratore"), n);
    if (text)
        *text = QString::number(n);
    return n;
}

int GetNextNumeratore(ProgramIni &ini, QString &text)
{
    return AdvanceNumeratore(*ini.GetBackOfficeIni(), &text);
}

// The value counts as the last number used, so the next one handed out is value + 1, or 1 once the
// maximum is reached. Setting 0 restarts the count at 1.
void SetNumeratore(ProgramIni &ini, int value)
{
    ini.GetBackOfficeIni()->writeInteger(
        IniSections::EsportaComanda, QStringLiteral("Numeratore"), value);
}

QString GetPathFileExport(ProgramIni &ini)
{
    return GetPathFileExport(*ini.GetBackOfficeIni());
}

// Follows the back-office INI to a second INI: MonitorFileIni names that file, and two more
// settings name the section and key to read in it. The value found is placed below the second
// file's folder. With MonitorFileIni "Mon\Mon.ini" and the value "\Out" the result is "Mon/Out",
// still relative, although the file itself is opened from the program folder.
QString GetPathFileExport(const IniFile &backOffice)
{
    const IniFile *ini = &backOffice;
    const QString monitorIni = ProgramFolder::nativePath(
        ini->readString(IniSections::TabelleDaEsportare, QStringLiteral("MonitorFileIni")));
    const QString section
        = ini->readString(IniSections::TabelleDaEsportare, QStringLiteral("MonitorFileIniSection"));
    const QString key
        = ini->readString(IniSections::EsportaComanda, QStringLiteral("ParamPathFileExport"));

    // Without a slash lastIndexOf gives -1, so left(0) leaves the folder empty.
    const QString folder = monitorIni.left(monitorIni.lastIndexOf(QLatin1Char('/')) + 1);
    QString value;
    // With no second INI named, folder and value both stay empty, and so does the result.
    if (!monitorIni.isEmpty())
        value
            = ProgramFolder::nativePath(IniFile(IniValuePath(monitorIni)).readString(section, key));
    // The folder already ends with its separator: never two in a row.
    if (value.startsWith(QLatin1Char('/')))
        value.remove(0, 1);
    return folder + value;
}

bool GetUsaStampaSettori(ProgramIni &ini)
{
    return ini.GetBackOfficeIni()->readBool(
        QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"), false);
}

QString GetSettoreStampante(ProgramIni &ini, int n)
{
    return GetSettoreStampante(*ini.GetBackOfficeIni(), n);
}

// Empty when the sector names no printer.
QString GetSettoreStampante(IniFile &backOffice, int n)
{
    return backOffice.readString(settore(n), QStringLiteral("Stampante"));
}

namespace {

// This helper and those after it take the IniFile itself, so the single getters and
// GetParametriSettore share one place for each key and default.
bool settoreSendLineFeed(IniFile &ini, int n)
{
    return ini.readBool(settore(n), QStringLiteral("SendLineFeed"), true);
}

int settoreLineSpacing(IniFile &ini, int n)
{
    return ini.readInteger(settore(n), QStringLiteral("LineSpacing"), 1);
}

int settorePitch(IniFile &ini, int n)
{
    return ini.readInteger(settore(n), QStringLiteral("Pitch"), 0);
}

// The value is placed below the program folder, even when it starts with a slash, and findPath
// then settles the letter case.
QString settoreFileModello(IniFile &ini, int n)
{
    const QString value
        = ProgramFolder::nativePath(ini.readString(settore(n), QStringLiteral("FileModello")));
    // With no model set the result is the program folder itself, never an empty text, so a caller
    // cannot use emptiness to tell that none is configured.
    if (value.isEmpty())
        return ProgramFolder::pathWithSlash();
    return ProgramFolder::findPath(ProgramFolder::pathWithSlash() + value);
}

bool settoreSendCut(IniFile &ini, int n)
{
    return ini.readBool(settore(n), QStringLiteral("SendCut"), false);
}

// Read without regard to SendCut, so the count is 1 by default even when cutting is off.
int settoreRighePretaglio(IniFile &ini, int n)
{
    return ini.readInteger(settore(n), QStringLiteral("RighePretaglio"), 1);
}

bool settoreUsaColore(IniFile &ini, int n)
{
    return ini.readBool(settore(n), QStringLiteral("UsaColore"), false);
}

} // namespace

bool GetSettoreSendLineFeed(ProgramIni &ini, int n)
{
    return settoreSendLineFeed(*ini.GetBackOfficeIni(), n);
}

int GetSettoreLineSpacing(ProgramIni &ini, int n)
{
    return settoreLineSpacing(*ini.GetBackOfficeIni(), n);
}

int GetSettorePitch(ProgramIni &ini, int n)
{
    return settorePitch(*ini.GetBackOfficeIni(), n);
}

QString GetSettoreFileModello(ProgramIni &ini, int n)
{
    return settoreFileModello(*ini.GetBackOfficeIni(), n);
}

bool GetSettoreSendCut(ProgramIni &ini, int n)
{
    return settoreSendCut(*ini.GetBackOfficeIni(), n);
}

int GetSettoreRighePretaglio(ProgramIni &ini, int n)
{
    return settoreRighePretaglio(*ini.GetBackOfficeIni(), n);
}

bool GetSettoreUsaColore(ProgramIni &ini, int n)
{
    return settoreUsaColore(*ini.GetBackOfficeIni(), n);
}

// Looks the back-office INI up once for all the values, where the single getters above do so at
// each call.
ParametriSettore GetParametriSettore(ProgramIni &ini, int n)
{
    return GetParametriSettore(*ini.GetBackOfficeIni(), n);
}

// Works on any open IniFile, so a caller without a ProgramIni gets the same keys and defaults.
ParametriSettore GetParametriSettore(IniFile &ini, int n)
{
    ParametriSettore p;
    p.sendLineFeed = settoreSendLineFeed(ini, n);
    p.lineSpacing = settoreLineSpacing(ini, n);
    p.pitch = settorePitch(ini, n);
    p.fileModello = settoreFileModello(ini, n);
    p.sendCut = settoreSendCut(ini, n);
    p.righePretaglio = settoreRighePretaglio(ini, n);
    p.usaColore = settoreUsaColore(ini, n);
    return p;
}

// Own INI

QString GetPortaTcp(ProgramIni &ini)
{
    // The port comes back as text and is not checked to be a number; the caller has to convert it.
    return ini.GetServerIni()->readString(
        QStringLiteral("Palmare"), QStringLiteral("PortaTcp"), QStringLiteral("4096"));
}

QString GetPortClient(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(
        IniSections::Client, QStringLiteral("PortClient"), QStringLiteral("4097"));
}

// Without the key there are 0 clients, whatever addresses the section holds.
int GetNrClient(ProgramIni &ini)
{
    return ini.GetServerIni()->readInteger(IniSections::Client, QStringLiteral("NrClient"), 0);
}

// The caller supplies the key name; one that is missing gives an empty address.
QString GetIpClient(ProgramIni &ini, const QString &key)
{
    return ini.GetServerIni()->readString(IniSections::Client, key);
}

bool GetAggiornaClient(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Client, QStringLiteral("AggiornaClient"), false);
}

QString GetIdenTavoloMancante(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(QStringLiteral("Identificativi"),
        QStringLiteral("IDEN_TAVOLO_MANCANTE"), QStringLiteral("C"));
}

// Tries the configured path, then Tessarino.ini, then Cuvotap.ini, and tells nobody when they are
// missing. LocateSaleIni uses the same two names but does not look at this setting.
QString GetIniTessaro(ProgramIni &ini)
{
    const QString configured = IniValuePath(
        ini.GetServerIni()->readString(IniSections::Generale, QStringLiteral("IniTessaro")));
    if (!configured.isEmpty() && QFileInfo(ProgramFolder::findPath(configured)).isFile())
        return ProgramFolder::findPath(configured);
    const QString folder = ProgramFolder::path();
    if (ProgramFolder::fileExists(folder, QStringLiteral("Tessarino.ini")))
        return ProgramFolder::findFile(folder, QStringLiteral("Tessarino.ini"));
    // The last choice is not tested, so the result does not prove that a file exists.
    return ProgramFolder::findFile(folder, QStringLiteral("Cuvotap.ini"));
}

int GetBaseSommaTavoloErrore(ProgramIni &ini)
{
    return ini.GetServerIni()->readInteger(
        IniSections::Generale, QStringLiteral("BaseSommaTavoloErrore"), 0);
}

// Only the separators are adapted here; ServerPrivateDirPath places the value below the program
// folder.
QString GetServerPrivateDir(ProgramIni &ini)
{
    return ProgramFolder::nativePath(
        ini.GetServerIni()->readString(IniSections::Generale, QStringLiteral("PrivateDir")));
}

// This print switch and the two after it are off unless set, while GestioneHotel further down is
// on unless set.
bool GetStampaContoProva(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("StampaContoProva"), false);
}

bool GetStampaScontrino(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("StampaScontrino"), false);
}

bool GetStampaRiepilogo(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("StampaRiepilogo"), false);
}

bool GetServerGestioneHotel(ProgramIni &ini)
{
    return ini.GetServerIni()->readBool(
        IniSections::Generale, QStringLiteral("GestioneHotel"), true);
}

// Only the default is known to be the program folder with a closing slash. A configured value is
// returned as written apart from its separators, so a relative one stays relative.
QString GetServerPathFileHotel(ProgramIni &ini)
{
    return ProgramFolder::nativePath(ini.GetServerIni()->readString(
        IniSections::Generale, QStringLiteral("PathFileHotel"), ProgramFolder::pathWithSlash()));
}

// The default has no leading dot.
QString GetServerEstensioneHotel(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(
        IniSections::Generale, QStringLiteral("EstensioneHotel"), QStringLiteral("HOT"));
}

// 0 comes back when no customer is configured, and the same holds for ClienteAlbergo below.
int GetServerClienteDiretto(ProgramIni &ini)
{
    return ini.GetServerIni()->readInteger(
        IniSections::Generale, QStringLiteral("ClienteDiretto"), 0);
}

int GetServerClienteAlbergo(ProgramIni &ini)
{
    return ini.GetServerIni()->readInteger(
        IniSections::Generale, QStringLiteral("ClienteAlbergo"), 0);
}
