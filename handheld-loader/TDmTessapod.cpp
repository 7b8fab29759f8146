/*
 * Keeps the data on a cradled handheld in step with the PC. Avvia loads the settings and creates
 * the exporter; AggiornaDatiPalmare then runs LeggiInfoPalmare, which fetches the handheld's
 * configuration and ID, and AggiornaPalmare, which rewrites that configuration, exports the
 * tables, copies the files across and reads the configuration back. The steps share
 * m_cartellaPalmare, m_idPalmare, m_infoLetta and m_copyList, so they depend on this order. Avvia
 * must come first, because AggiornaPalmare uses the exporter it creates. Chiudi saves the address
 * and the log.
 */
#include "TDmTessapod.h"

#include "Catalogue.h"
#include "CodePage.h"
#include "DataMenu.h"
#include "Database.h"
#include "HandheldDevice.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "SystemClock.h"
#include "THandheldExport.h"
#include "TessapodIni.h"
#include "TessaroConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <exception>
#include <stdexcept>

namespace {

// Decodes the literals as UTF-8, so accented letters such as those in "è" and "Sì" come out right.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray readWhole(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw OperationError(
            text("TDmTessapod: impossibile leggere %1: %2").arg(fileName, f.errorString()));
    return f.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed write
// leaves the earlier file whole.
void writeWhole(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw OperationError(
            text("TDmTessapod: impossibile scrivere %1: %2").arg(fileName, f.errorString()));
}

// Takes the first IPv4 address in the order the lookup gives them, with no preference among
// several network adapters; empty when there is none. The lookup blocks until it has an answer.
QString firstIpv4OfThisPc()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}

QString fallitaCopiaTessaro()
{
    return text("Fallita copia file Tessaro.xml dal dispositivo CE. \n\nVerificare che:\n"
                " - il palmare sia in culla;\n"
                " - la culla sia collegata al PC e ci sia SOLO QUELLA culla collegata;\n"
                " - la procedura Ms ActiveSync sia attiva e indichi che il palmare è connesso;\n"
                " - la procedura Tessarino sul palmare sia stata installata correttamente;\n"
                " - la procedura Tessarino sul palmare sia stata eseguita almeno una volta.\n\n"
                "Se il problema persiste contattare l'Assistenza tecnica.");
}

} // namespace

TDmTessapod::TDmTessapod(Session &session, TessapodUi &ui, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_ui(ui)
    , m_addressLookup(firstIpv4OfThisPc)
{
}

TDmTessapod::~TDmTessapod() = default;

QStringList TDmTessapod::CandidateFolders()
{
    // The order is the order of search: the first folder holding the configuration wins. Each
    // entry ends with a backslash because the file name is appended to it directly.
    return {text("\\Programmi\\Cuvomat\\Data\\"), text("\\Program Files\\Cuvomat\\Data\\"),
        text("\\Scheda CF\\Programmi\\Cuvomat\\Data\\"),
        text("\\Scheda CF\\Program Files\\Cuvomat\\Data\\")};
}

void TDmTessapod::setDevice(std::unique_ptr<HandheldDevice> device)
{
    m_device = std::move(device);
}

HandheldDevice &TDmTessapod::device()
{
    // Created on first use with the folder read from the settings, so LeggiIni has to run before
    // the first call. A device given through setDevice beforehand is used instead.
    if (!m_device)
        m_device = std::make_unique<HandheldDevice>(m_cartellaDispositivo);
    return *m_device;
}

Database &TDmTessapod::database(std::unique_ptr<Database> &db, const char *alias)
{
    // The member is set only once open() has succeeded. If it throws, the pointer stays null and
    // the next call tries again, rather than handing out a database that is not open.
    if (!db) {
        auto opened = std::make_unique<Database>(m_session);
        opened->open(QString::fromLatin1(alias));
        db = std::move(opened);
    }
    return *db;
}

void TDmTessapod::log(const QString &line)
{
    m_log << line;
    emit logged(line);
}

QString TDmTessapod::GetCartellaDati() const
{
    // "Temp" is preferred to "Tmp", and the program folder is the last resort. The choice is made
    // afresh at each call, and the result ends with a slash because exportFile appends the name
    // directly.
    for (const char *name : {"Temp", "Tmp"}) {
        const QString folder = ProgramFolder::findPath(ProgramFolder::pathWithSlash() + text(name));
        if (QFileInfo(folder).isDir())
            return folder + QLatin1Char('/');
    }
    return ProgramFolder::pathWithSlash();
}

QString TDmTessapod::exportFile(const QString &name) const
{
    return GetCartellaDati() + name;
}

void TDmTessapod::Avvia()
{
    // The settings come first: the address they hold decides whether RicalcolaIP is needed below.
    // The exporter is given references to the three databases; m_export is declared after them in
    // the class, so it is destroyed before they are.
    LeggiIni();
    m_export = std::make_unique<THandheldExport>(
        database(m_mat, Alias::Mat), database(m_tap, Alias::Tap), database(m_palm, Alias::Palm));
    m_export->setLog([this](const QString &line) { log(line); });
    m_export->ImpostaFiltroVarianti();
    if (m_indirizzoIp.isEmpty())
        RicalcolaIP();
    log(text("Informazioni generali:"));
    log(text("  Procedura avviata in data/ora: ")
        + SystemClock::now().toString(text("dd/MM/yyyy HH:mm:ss")));
    log(text("  Nome PC locale: ") + QHostInfo::localHostName());
    log(text("  Indirizzo IP del PC: ") + m_indirizzoIp);
    log(text("  Percorso sul PC dove verranno generati i dati: ") + GetCartellaDati());
    log(text("  Percorso sul PC dove verrà scritto questo log: ") + ProgramFolder::pathWithSlash());
    log(QString());
}

void TDmTessapod::Chiudi()
{
    // A failure to save the address is logged and not passed on, so that SalvaLog still runs and
    // the log file contains the reason.
    try {
        SalvaIni();
    } catch (const std::exception &e) {
        log(QString::fromUtf8(e.what()));
    }
    SalvaLog();
}

void TDmTessapod::LeggiIni()
{
    const TessapodIni ini = TessapodIni::read();
    m_indirizzoIp = ini.ipAddress;
    m_menuGestione = ini.menuGestione;
    m_porta = ini.portaTcp;
    m_cartellaDispositivo = ini.cartellaDispositivo;
}

void TDmTessapod::SalvaIni()
{
    TessapodIni::writeIpAddress(m_indirizzoIp);
}

void TDmTessapod::RicalcolaIP()
{
    // The warning has to precede the lookup, since it asks the operator to take the handheld out
    // of the cradle first. An empty lookup function yields an empty address, where calling it
    // would throw.
    m_ui.Warning(text("Lettura indirizzo IP del PC. Verificare che nessun palmare sia in culla "
                      "prima di continuare."));
    m_indirizzoIp = m_addressLookup ? m_addressLookup() : QString();
    m_ui.Information(text("Indirizzo IP del PC rilevato correttamente."));
}

void TDmTessapod::LeggiDataMenu()
{
    bool found = false;
    // The leading :: picks the free function; without it the name would mean this method. When no
    // date is stored, m_menuDate keeps its value.
    const QDateTime stored = ::LeggiDataMenu(&found);
    if (found)
        m_menuDate = stored.date();
}

void TDmTessapod::ScriviDataMenu()
{
    ::ScriviDataMenu(QDateTime(m_menuDate, QTime(0, 0)));
}

// Works in two ways. With a folder already known, only that one is tried and a failure returns
// false; with none, the candidates are searched and a failure of them all throws. Success leaves
// the file in the PC's data folder, overwriting the local copy there.
bool TDmTessapod::CopiaConfigDalPalmare()
{
    const QString local = exportFile(TessaroConfig::FileName);
    if (!m_cartellaPalmare.isEmpty()) {
        try {
            device().copyFromDevice(m_cartellaPalmare + TessaroConfig::FileName, local);
            return true;
        } catch (const std::exception &e) {
            // The callers tell it (the reading stops) or skip the check after a copy.
            qWarning("Tessapod: %s", e.what());
            return false;
        }
    }
    for (const QString &candidate : CandidateFolders()) {
        try {
            device().copyFromDevice(candidate + TessaroConfig::FileName, local);
            // Remembered only after a successful copy; later copies in both directions go straight
            // to this folder.
            m_cartellaPalmare = candidate;
            return true;
        } catch (const std::exception &) {
            // Not in this folder: the next one is tried, and none is told below.
        }
    }
    m_cartellaPalmare.clear();
    throw OperationError(fallitaCopiaTessaro());
}

int TDmTessapod::GetIdPalmare()
{
    // No connection to the registry is an error, while a missing name gives 0, which
    // LeggiInfoPalmare never accepts. An empty name, or one not ending in a digit, gives 1;
    // "TESSARO12" gives 2, as just the last character is read.
    if (!device().connectRegistry()) {
        const QString message = text("Errore: fallita connessione al registro.");
        log(message);
        throw OperationError(message);
    }
    const std::optional<QString> name = device().registryString(text("\\Ident"), text("Name"));
    if (!name)
        return 0;
    // Only the last digit counts: TESSARO3 is handheld 3.
    const QChar last = name->isEmpty() ? QChar() : name->back();
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') ? last.digitValue() : 1;
}

void TDmTessapod::LeggiInfoPalmare()
{
    // Nothing of an earlier attempt is taken for this handheld.
    m_infoLetta = false;
    m_idPalmare = 0;
    if (!CopiaConfigDalPalmare()) {
        // The folder of an earlier attempt no longer answers: the next attempt looks
        // for the handheld's data again.
        m_cartellaPalmare.clear();
        throw OperationError(fallitaCopiaTessaro());
    }
    log(text("Lettura informazioni palmare collegato:"));
    log(text("Dati palmare rilevati in: ") + m_cartellaPalmare);
    // Checks the copy just fetched, before the ID is read and before ScriviConfigPalmare edits
    // that same file.
    TessaroConfig::check(readWhole(exportFile(TessaroConfig::FileName)));
    const int id = GetIdPalmare();
    QSqlQuery q
        = database(m_palm, Alias::Palm)
              .exec(text("SELECT COUNT(*) AS QUANTI FROM T_PALM_PARAM WHERE ID_PALMARE = :ID"),
                  {{text("ID"), id}});
    // The ID must have its row in T_PALM_PARAM, the table from which the waiter and the
    // preferences are later taken.
    if (!q.next() || q.value(QStringLiteral("QUANTI")).toInt() == 0)
        throw OperationError(text("Palmare %1 non gestito nella configurazione.").arg(id));
    if (id == 0) {
        const QString message = text("Errore: il palmare non ha un ID impostato.");
        log(message);
        throw OperationError(message);
    }
    log(text("ID palmare: ") + QString::number(id));
    log(QString());
    // Set last, after every check has passed: an exception on the way leaves m_infoLetta false,
    // and AggiornaPalmare then refuses to run.
    m_idPalmare = id;
    m_infoLetta = true;
}

void TDmTessapod::ScriviConfigPalmare()
{
    // Edits the copy fetched from the handheld instead of building a new file. A missing row or a
    // NULL waiter writes an empty "cameriere" element.
    const QString file = exportFile(TessaroConfig::FileName);
    QString cameriere;
    QSqlQuery q = database(m_palm, Alias::Palm)
                      .exec(text("SELECT CT_CAMERIERE FROM T_PALM_PARAM WHERE ID_PALMARE = :ID"),
                          {{text("ID"), m_idPalmare}});
    if (q.next() && !q.value(QStringLiteral("CT_CAMERIERE")).isNull())
        cameriere = QString::number(q.value(QStringLiteral("CT_CAMERIERE")).toLongLong());
    const QByteArray updated = TessaroConfig::setElements(readWhole(file),
        {{text("IDPalmare"), QString::number(m_idPalmare)}, {text("indirizzoip"), m_indirizzoIp},
            {text("porta"), m_porta}, {text("cameriere"), cameriere}});
    writeWhole(file, updated);
    m_copyList << file;
}

void TDmTessapod::CopiaFileSulPalmare()
{
    for (const QString &file : m_copyList) {
        try {
            // The first failure ends the copying; files already sent stay on the handheld.
            device().copyToDevice(file, m_cartellaPalmare);
        } catch (const std::exception &e) {
            throw OperationError(text("Fallita copia files dal PC al dispositivo CE.\n")
                + QString::fromUtf8(e.what()));
        }
    }
}

void TDmTessapod::AggiornaPalmare()
{
    // Guards direct calls: without a folder and an ID from a successful LeggiInfoPalmare there is
    // nowhere to copy to and no handheld to export for.
    if (m_cartellaPalmare.isEmpty() || !m_infoLetta)
        throw OperationError(text("Path CE non trovato"));
    log(text("Aggiorna i dati sul palmare"));
    // Emptied first so that files of an earlier update are not sent again. The configuration goes
    // in first, followed by the paths EsportaTabelle returns.
    m_copyList.clear();
    ScriviConfigPalmare();
    m_export->setExportFolder(GetCartellaDati());
    m_export->setHandheldId(m_idPalmare);
    m_export->setMenuDate(m_menuDate);
    m_export->setMenuGestione(m_menuGestione);
    m_copyList << m_export->EsportaTabelle();
    log(text("Copia files sul palmare in corso ..."));
    CopiaFileSulPalmare();
    log(text("Copia files sul palmare terminata."));
    // Reads the configuration back over the local copy and compares its address with the one just
    // written. A difference means the file on the handheld is not the one sent. When the file
    // cannot be read back, the comparison is skipped and the update counts as done.
    if (CopiaConfigDalPalmare()) {
        const QString kept = TessaroConfig::elementText(
            readWhole(exportFile(TessaroConfig::FileName)), text("indirizzoip"));
        if (kept != m_indirizzoIp)
            throw OperationError(text(
                "La copia dei file sul palmare non è avvenuta correttamente. Chiudere tutte le "
                "applicazioni sul palmare. Se il problema persiste eseguire un Riavvio \"a caldo\" "
                "del palmare in modo da preservare i dati."));
    }
    const QString done
        = text("Aggiornamento del palmare ID %1 terminato correttamente!").arg(m_idPalmare);
    m_ui.Information(done);
    log(done);
    // Stored only after the copy has succeeded, so a failed update leaves the stored date alone.
    // With no menu of the day nothing is written.
    if (m_menuDate.isValid()) {
        ScriviDataMenu();
        const QString menu
            = text("Aggiornamento chiave registro data menù %1 terminato correttamente!")
                  .arg(m_menuDate.toString(text("dd/MM/yyyy")));
        m_ui.Information(menu);
        log(menu);
    }
}

bool TDmTessapod::AggiornaDatiPalmare()
{
    if (!m_ui.ConfirmYesCancel(
            text("Inserire il palmare in culla e verificare che la procedura Ms ActiveSync "
                 "indichi che il palmare è connesso.\n\nPer continuare premere il tasto "
                 "[Sì], per abbandonare premere il tasto [Annulla]")))
        return false;
    // Reading and updating have separate handlers so that the log tells which phase failed. The
    // bare throw passes on the original exception, type included, for the window to show.
    try {
        LeggiInfoPalmare();
    } catch (const std::exception &e) {
        log(text("Errore lettura info palmare. Dettaglio: ") + QString::fromUtf8(e.what()));
        throw;
    }
    try {
        AggiornaPalmare();
    } catch (const std::exception &e) {
        log(text("Errore in aggiornamento dati. Dettaglio: ") + QString::fromUtf8(e.what()));
        throw;
    }
    return true;
}

void TDmTessapod::SalvaLog()
{
    // This local hides the text() helper, hence the QStringLiteral in this method.
    QString text;
    for (const QString &line : m_log)
        text += line + QStringLiteral("\r\n");
    QSaveFile file(ProgramFolder::pathWithSlash() + QStringLiteral("Tessapod.log"));
    // Failures are passed over silently here, as the window is closing. Without commit() QSaveFile
    // drops what it wrote, and the previous log remains.
    const QByteArray bytes = CodePage::toSingleByte(text);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}
