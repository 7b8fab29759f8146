/*
 * Runs a fiscal printer through a FiscalDriver. Receipts become XML files that are handed to the
 * driver and recorded in m_jobs until its notification closes them; direct commands go out under
 * an exclusive lock and inside a work session. Inizializza must succeed first, because it loads
 * the settings and the printer data in m_crfInfo that the XML and the header depend on, and
 * Finalizza drops that state again. The driver's events arrive in the onNotify methods, which
 * handle the outcome if the matching option is on and then pass it on as signals.
 */
#include "TKvoElami.h"

#include "CodePage.h"
#include "ElamiNumeri.h"
#include "ElamiXml.h"
#include "EventWait.h"
#include "FiscalCodes.h"
#include "FiscalDriver.h"
#include "FiscalPrompter.h"
#include "IniFile.h"
#include "MemTable.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "ScontrinoXml.h"
#include "SystemClock.h"
#include "TDmElami.h"
#include "TScontrino.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <stdexcept>

namespace {

// Waits while the program goes on handling its events, but no user input.
void attendi(int ms)
{
    EventWait::forMs(ms);
}

// A sub-folder of the program's folder, found without regard to letter case.
QString sottocartella(const QString &base, const QString &nome)
{
    // The folder is returned as it is spelled on disk, with a closing slash; the empty result
    // tells the constructor to try its next choice.
    const QStringList cartelle = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &c : cartelle) {
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(base).filePath(c) + QLatin1Char('/');
    }
    return {};
}

} // namespace

TKvoElami::TKvoElami(FiscalDriver *driver, QObject *parent)
    : QObject(parent)
    , m_driver(driver)
    , m_dmElami(std::make_unique<TDmElami>())
{
    // Each option is one bit of m_options, at the position given by its number. The three
    // notification managers start switched on.
    m_options = (1u << eoOnNotifyJobManager) | (1u << eoOnNotifyErrorManager)
        | (1u << eoOnNotifyCommandManager);
    // Job files go to Temp, else to Tmp, else to the program's own folder.
    const QString base = ProgramFolder::pathWithSlash();
    m_cartellaJob = sottocartella(base, QStringLiteral("Temp"));
    if (m_cartellaJob.isEmpty())
        m_cartellaJob = sottocartella(base, QStringLiteral("Tmp"));
    if (m_cartellaJob.isEmpty())
        m_cartellaJob = base;
    if (m_driver) {
        connect(m_driver, &FiscalDriver::OnNotifyJob, this, &TKvoElami::onNotifyJob);
        connect(m_driver, &FiscalDriver::OnNotifyError, this, &TKvoElami::onNotifyError);
        connect(m_driver, &FiscalDriver::OnNotifyCommand, this, &TKvoElami::onNotifyCommand);
    }
}

TKvoElami::~TKvoElami()
{
    // An exception that leaves a destructor ends the program, so a failing shutdown of the driver
    // is swallowed here.
    try {
        Finalizza();
    } catch (...) {
        // nothing sensible to do while being destroyed
    }
}

QString TKvoElami::IniFileName() const
{
    if (!m_iniFileName.isEmpty())
        return m_iniFileName;
    return ProgramFolder::programFile() + QStringLiteral(".ini");
}

void TKvoElami::SetCartellaJob(const QString &folder)
{
    // GetNomeFileJob joins folder and file name with nothing in between, so the closing slash has
    // to be part of the folder.
    m_cartellaJob = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void TKvoElami::SetOption(int option, bool on)
{
    // The option number is a shift count on a 32-bit value and must stay between 0 and 31.
    if (on)
        m_options |= 1u << option;
    else
        m_options &= ~(1u << option);
}

QString TKvoElami::descrizione(int codice) const
{
    return m_driver ? m_driver->GetErrorDescription(codice) : QString();
}

bool TKvoElami::IsAttivo() const
{
    return m_driver && m_driver->ActivationMode() != 0;
}

// Does nothing when the driver is already active, so it may be called again freely. A negative
// answer from Activate becomes an exception carrying the driver's own description.
void TKvoElami::Inizializza()
{
    if (IsAttivo())
        return;
    if (!m_driver)
        throw OperationError(
            QStringLiteral("Fiskora: errore in inizializzazione Fiskora: nessun driver"));
    const int r = m_driver->Activate(2);
    if (r < 0) {
        throw OperationError(
            QStringLiteral("Fiskora: errore in inizializzazione Fiskora.\rI servizi di Fiskora "
                           "sono disabilitati. Rimuovere l'errore, chiudere e riaprire "
                           "l'applicazione.\rDettaglio dell'errore di Olivetti ELA-Manager: "
                           "Codice %1: %2")
                .arg(r)
                .arg(descrizione(r)));
    }
    // If the settings or the printer data cannot be read, the driver is switched off again before
    // the error goes on. Otherwise IsAttivo would be true and the next call would return early
    // with this work half done.
    try {
        leggiImpostazioni();
        if (m_crfInfo.IsEmpty())
            TCrfInfo::Init(m_crfInfo, this);
    } catch (...) {
        m_driver->Deactivate(1);
        throw;
    }
}

// The sections carry the object's name: for "Cassa" they are "CassaOptions" and "Cassa CRF Info".
// Without a name both are skipped and the present values stay, while the header lines, whose
// section is shared, are still read.
void TKvoElami::leggiImpostazioni()
{
    const IniFile ini(IniFileName());
    const QString nome = objectName();
    if (!nome.isEmpty()) {
        const QString sezione = nome + QStringLiteral("Options");
        for (int o = 0; o <= KvoElamiOptionMax; ++o) {
            const QString chiave = NomeKvoElamiOption(o);
            const QString valore = ini.readString(sezione, chiave).trimmed();
            // A missing or blank key leaves the option as it was.
            if (valore.isEmpty())
                continue;
            // This key holds a number of days, and its presence switches the option on: the value
            // 5 means on, with a threshold of 5.
            if (o == eoDayFromLastFiscalClose) {
                SetOption(o, true);
                m_giorniUltimaChiusura = ini.readInteger(sezione, chiave, 2);
            } else {
                SetOption(o, ini.readBool(sezione, chiave, HasOption(o)));
            }
        }
        const QString info = nome + QStringLiteral(" CRF Info");
        m_font = ini.readInteger(info, QStringLiteral("FontCorrente"), 1);
        m_modo = ini.readBool(info, QStringLiteral("Modo"), false);
        m_timeoutComandoMs = ini.readInteger(info, QStringLiteral("TimeoutComando"), 30000);
    }
    m_intestazione = ini.sectionValues(QStringLiteral("CRF Intestazione"));
    // Starter header for an ini file that has none, in the stored form that FillCrfIntesta reads.
    if (m_intestazione.isEmpty()) {
        m_intestazione = QStringList {
            QStringLiteral("1=Ragione sociale|0|2|1"),
            QStringLiteral("2=Telefono|0|0|1"),
            QStringLiteral("3=Indirizzo|0|0|1"),
            QStringLiteral("4=***|0|0|1"),
            QStringLiteral("5=Arrivederci e grazie|0|2|1"),
        };
    }
}

void TKvoElami::SaveToIniFile()
{
    if (!IsAttivo())
        throw OperationError(
            QStringLiteral("KvoElami non è attivo. Errore in TKvoElami.SaveToIniFile"));
    IniFile ini(IniFileName());
    const QString sezione = objectName() + QStringLiteral("Options");
    // The section is erased first because a switched-off day threshold is stored by leaving its
    // key out. An old key left behind would switch the option on again at the next reading.
    ini.eraseSection(sezione);
    for (int o = 0; o <= KvoElamiOptionMax; ++o) {
        if (o == eoDayFromLastFiscalClose) {
            // The threshold, not a flag: any value read back sets the option with it.
            if (HasOption(o))
                ini.writeInteger(sezione, NomeKvoElamiOption(o), m_giorniUltimaChiusura);
        } else {
            ini.writeBool(sezione, NomeKvoElamiOption(o), HasOption(o));
        }
    }
    const QString info = objectName() + QStringLiteral(" CRF Info");
    ini.writeInteger(info, QStringLiteral("FontCorrente"), m_font);
    ini.writeBool(info, QStringLiteral("Modo"), m_modo);
}

// Forgets the running jobs and pending commands, but leaves the job files on disk. Clearing
// m_crfInfo makes the next Inizializza ask the printer again, which matters if another one has
// been connected.
void TKvoElami::Finalizza()
{
    if (!IsAttivo())
        return;
    m_driver->Deactivate(1);
    m_jobs.clear();
    m_jobConclusi.clear();
    m_comandiInAttesa.clear();
    m_crfInfo.Clear();
}

// Needs the printer data: both the extended mode and the printer type raise while m_crfInfo is
// empty.
int TKvoElami::Stampa(const TScontrino &scontrino)
{
    return StampaTesto(
        ElamiXml::GetXmlScontrino(scontrino, IsModoEsteso(), GetTipoStampante()), scontrino.Tipo());
}

// Returns the driver's job number, the key under which the outcome is later reported. The file has
// to be complete on disk before it is handed over.
int TKvoElami::StampaTesto(const QString &testo, int tipo)
{
    const QString fileName = GetNomeFileJob();
    SaveToFile(testo, fileName);
    return InternalStampa(fileName, tipo);
}

// The time down to the millisecond, 17 digits, sets the files apart. Two names made within the
// same millisecond are equal, and SaveToFile then refuses the second.
QString TKvoElami::GetNomeFileJob() const
{
    return m_cartellaJob + QStringLiteral("Scontrino ")
        + SystemClock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QStringLiteral(".xml");
}

void TKvoElami::SaveToFile(const QString &testo, const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        throw OperationError(
            QStringLiteral("Fiskora.SaveToFile(): esiste già un file con questo nome ") + fileName);
    // The two-character ending stands first in the pattern, so a CR LF pair counts as one break
    // and not as two. The empty piece after a final break is dropped, so "a" LF "b" is written the
    // same with or without a closing LF: two lines, both ending in CR LF.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    QStringList righe = testo.split(fineRiga);
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    QString uscita;
    for (const QString &riga : righe)
        uscita += riga + QStringLiteral("\r\n");
    // NewOnly makes the open itself fail if the file has appeared since the check above, so an
    // existing job is not overwritten. The file is opened without text mode, which would alter the
    // line endings prepared above.
    QFile f(fileName);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)
        || f.write(CodePage::toSingleByte(uscita)) < 0) {
        throw OperationError(
            QStringLiteral("Fiskora.SaveToFile(): impossibile scrivere il file ") + fileName);
    }
}

// Hands the file to the driver and starts it in two steps: SendFileToINFolder takes the full path,
// Execute the bare file name. The job is recorded after both have succeeded, so a refused file
// leaves no row in m_jobs.
int TKvoElami::InternalStampa(const QString &fileName, int tipo)
{
    // Forgets the last error code, so that onNotifyError asks the operator again about a 1010
    // raised by this new print.
    m_ultimoErrore = 0;
    if (!m_driver)
        throw OperationError(QStringLiteral("Fiskora.InternalStampa: Fiskora non attivo"));
    const int r = m_driver->SendFileToINFolder(fileName);
    if (r < 0) {
        throw OperationError(ElaManagerErrore(
            QStringLiteral("Fiskora.InternalStampa: SendFileToINFolder(). "), r, descrizione(r)));
    }
    const int job = m_driver->Execute(QFileInfo(fileName).fileName());
    // Zero counts as a failure here, unlike in the other driver calls, since a job number has to
    // be positive.
    if (job <= 0) {
        throw OperationError(ElaManagerErrore(
            QStringLiteral("Fiskora.InternalStampa: Execute(). "), job, descrizione(job)));
    }
    AddJob(job, fileName, tipo);
    // A job handed over again (the printer answers with the number it gave the file
    // before) ends once more.
    m_jobConclusi.remove(job);
    return job;
}

// A Z report after more days than allowed since the last fiscal close is sent once ahead,
// and with a driver that answers by notification its answer is waited for: r and risposta
// are those of that first send.
void TKvoElami::zDopoGiorni(
    const QString &nome, const QString &xml, const QString &parametro, int &r, QString &risposta)
{
    QString giorniTesto;
    m_driver->DirectCommand(ElamiXml::GetXmlComando(ecGiorniUltimoZ), giorniTesto);
    // The comparison below is strict: with a threshold of 2, a printer closed 2 days ago gets no
    // extra send, one closed 3 days ago does.
    const int giorni = ElamiNumeri::Intero(giorniTesto, 0);
    const int soglia = HasOption(eoDayFromLastFiscalClose) ? m_giorniUltimaChiusura : 2;
    if (giorni > soglia) {
        // Cleared before the command goes out, because the notification may arrive while
        // DirectCommand is still running. Clearing afterwards could wipe out the answer and make
        // the wait below run to its time-out.
        m_notificaRicevuta = false;
        m_notificaCodice = 0;
        m_notificaExtraInfo.clear();
        r = m_driver->DirectCommand(xml, risposta);
        if (m_driver->SendType() == 1) {
            // The row is "number=xml|parameter", with the number DirectCommand returned.
            // onNotifyCommand looks the row up to show which command was answered.
            const QString riga
                = QString::number(r) + QLatin1Char('=') + xml + QLatin1Char('|') + parametro;
            m_comandiInAttesa << riga;
            // The notification comes through the driver's events; a touch waits.
            EventWait::until([this] { return m_notificaRicevuta; }, m_timeoutComandoMs);
            // The row is taken out before raising, so a command given up on does not stay pending.
            // The caller's guard then closes the session and frees the lock.
            if (!m_notificaRicevuta) {
                m_comandiInAttesa.removeOne(riga);
                throw OperationError(
                    QStringLiteral("Fiskora.InviaComandoDiretto: nessuna risposta al comando "
                                   "%1 entro %2 ms.\rComando inviato: %3.")
                        .arg(nome)
                        .arg(m_timeoutComandoMs)
                        .arg(xml));
            }
            // From here the outcome is the one stored by onNotifyCommand and replaces what the
            // send itself returned.
            r = m_notificaCodice;
            risposta = m_notificaExtraInfo;
            const QString chiave = QString::number(r) + QLatin1Char('=');
            for (qsizetype i = 0; i < m_comandiInAttesa.size(); ++i) {
                if (m_comandiInAttesa.at(i).startsWith(chiave)) {
                    m_comandiInAttesa.removeAt(i);
                    break;
                }
            }
        }
    }
}

// Runs one command from start to end: exclusive lock, work session, the command, then its reset
// command if it has one. A refusal by the operator to retry the lock comes back as a negative
// code, while failures of the session or the command raise, so callers have to deal with both.
int TKvoElami::InviaComandoDiretto(int comando, const QString &parametro)
{
    if (!IsAttivo())
        throw OperationError(QStringLiteral("Fiskora.InviaComandoDiretto: Fiskora non attivo"));
    const QString nome = ElamiXml::GetNomeComando(comando, parametro);
    int r = LockEsclusivo(true);
    // LockEsclusivo has already made its own repeated attempts, so the operator is asked after
    // those have failed. Refusing returns before the guard below exists, and a lock that was not
    // obtained is not released.
    while (r < 0) {
        const QString domanda = QStringLiteral(
            "Fiskora: Si è verificato un errore in Olivetti ELA-Manager durante "
            "l'accesso esclusivo per l'invio del comando %1.\rIl messaggio di errore "
            "è il seguente: %2 - %3 \rSi desidera ritentare l'invio?")
                                    .arg(nome)
                                    .arg(r)
                                    .arg(descrizione(r));
        if (!ChiediConferma(domanda))
            return r;
        r = LockEsclusivo(true);
    }

    // Releases on every way out from here, exceptions included. The session is ended before the
    // lock is freed, so it is not closed at a moment when another user may hold the driver.
    struct Rilascio {
        FiscalDriver *d;
        bool sessione = false;
        ~Rilascio()
        {
            if (sessione)
                d->EndWorkSession();
            d->UnlockExclusive();
        }
    } rilascio {m_driver};

    // Closes a session that may still be open from before; its result is ignored because there may
    // be none.
    m_driver->EndWorkSession();
    r = m_driver->BeginWorkSession();
    if (r < 0) {
        throw OperationError(
            QStringLiteral("Fiskora.InviaComandoDiretto: Errore nell'apertura della sessione di "
                           "lavoro (BeginWorkSession).\rDettaglio errore di Olivetti ELA-Manager: "
                           "%1 - %2.")
                .arg(r)
                .arg(descrizione(r)));
    }
    // Set after BeginWorkSession has succeeded, so the guard does not end a session that was not
    // opened.
    rilascio.sessione = true;

    const QString xml = ElamiXml::GetXmlComando(comando, parametro);
    QString risposta;
    if (comando == ecRapportoFiscaleZ || comando == ecRapportoGestionaleZ)
        zDopoGiorni(nome, xml, parametro, r, risposta);
    r = m_driver->DirectCommand(xml, risposta);
    // Positive codes are errors here as well, whereas the lock and session calls fail on negative
    // ones.
    if (r != 0) {
        throw OperationError(
            QStringLiteral("Fiskora.InviaComandoDiretto: Errore durante l'invio del comando %1. "
                           "Dettaglio errore di Olivetti ELA-Manager: %2 - %3.\rComando inviato: "
                           "%4.\r\rUna volta risolto il problema, eseguire nuovamente il comando.")
                .arg(nome)
                .arg(r)
                .arg(descrizione(r))
                .arg(xml));
    }
    if (!risposta.isEmpty())
        informazione(
            QStringLiteral("Fiskora.InviaComandoDiretto: ExtraInfo del comando: ") + risposta);
    // Reached after the command has succeeded. If a reset is sent, its result is what the caller
    // gets, and its extra text is dropped.
    const QString reset = ElamiXml::GetXmlReset(comando, parametro);
    if (!reset.isEmpty()) {
        QString extra;
        r = m_driver->DirectCommand(reset, extra);
    }
    return r;
}

// Writes the receipt's job file without handing it to the driver, so no job is recorded.
void TKvoElami::ScriviJob(const TScontrino &scontrino, const QString &fileName)
{
    SaveToFile(ElamiXml::GetXmlScontrino(scontrino, IsModoEsteso(), GetTipoStampante()), fileName);
}

bool TKvoElami::JobInCorso(const QString &fileName) const
{
    for (const QString &riga : m_jobs) {
        // In a row such as "12=/dati/a=b.xml|1" the path runs from the first "=" to the last "|",
        // so a path that contains these characters is still read whole.
        const QString valore = riga.section(QLatin1Char('='), 1);
        // A row may outlive its notification, for instance when the job manager option is off, so
        // jobs already concluded are left out.
        if (valore.left(valore.lastIndexOf(QLatin1Char('|'))) == fileName
            && !m_jobConclusi.contains(riga.section(QLatin1Char('='), 0, 0).toInt()))
            return true;
    }
    return false;
}

void TKvoElami::AddJob(int job, const QString &fileName, int tipo)
{
    m_jobs << QStringLiteral("%1=%2|%3").arg(job).arg(fileName).arg(tipo);
}

qsizetype TKvoElami::indiceJob(int job) const
{
    // The "=" belongs to the search key, so job 1 does not match the row of job 12.
    const QString chiave = QString::number(job) + QLatin1Char('=');
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs.at(i).startsWith(chiave))
            return i;
    }
    return -1;
}

// Raises for an unknown job; onNotifyJob checks with indiceJob before asking.
QString TKvoElami::GetValueJob(int job) const
{
    const qsizetype i = indiceJob(job);
    if (i < 0)
        throw OperationError(QStringLiteral("Fiskora.GetValueJob: iIndex errato"));
    const QString valore = m_jobs.at(i).section(QLatin1Char('='), 1);
    return valore.left(valore.lastIndexOf(QLatin1Char('|')));
}

int TKvoElami::GetTipoJob(int job) const
{
    const qsizetype i = indiceJob(job);
    if (i < 0)
        throw OperationError(QStringLiteral("Fiskora.GetValueJob: iIndex errato"));
    const QString valore = m_jobs.at(i);
    // The type is what follows the last "|", in keeping with the row written by AddJob.
    return ElamiNumeri::Intero(valore.mid(valore.lastIndexOf(QLatin1Char('|')) + 1), 1);
}

void TKvoElami::DeleteJob(int job)
{
    const qsizetype i = indiceJob(job);
    if (i < 0)
        throw OperationError(QStringLiteral("Fiskora.DeleteJob: iIndex errato"));
    m_jobs.removeAt(i);
}

void TKvoElami::ChiudiJob(int job, bool conErrore)
{
    const QString fileName = GetValueJob(job);
    const QFileInfo info(fileName);
    const QString base = info.dir().filePath(info.completeBaseName());
    if (conErrore) {
        // QFile::rename does not overwrite, so a file left under the new name is removed first.
        QFile::remove(base + QStringLiteral(".err"));
        QFile::rename(fileName, base + QStringLiteral(".err"));
    } else if (HasOption(eoAfterPrintSaveFile)) {
        QFile::remove(base + QStringLiteral(".sav"));
        QFile::rename(fileName, base + QStringLiteral(".sav"));
    } else {
        QFile::remove(fileName);
    }
    DeleteJob(job);
}

// Makes one call up front and at most 20 more in the loop, 21 in total. The pause is made for code
// -5014; other negative codes that may be retried are tried again at once. With conRitentativi
// false the first answer is returned as it is.
int TKvoElami::LockEsclusivo(bool conRitentativi)
{
    int r = m_driver->LockExclusive();
    // A printer that gave no answer within the driver's own time-out, or a driver that is
    // off, would make each further call wait as long: only a busy lock is tried again.
    const auto inutile = [](int codice) {
        return codice == FiscalCodes::Timeout || codice == FiscalCodes::NotActive;
    };
    for (int chiamate = 1; conRitentativi && r < 0 && !inutile(r) && chiamate < 21; ++chiamate) {
        if (r == -5014)
            attendi(m_pausaRitentativoMs);
        r = m_driver->LockExclusive();
    }
    return r;
}

bool TKvoElami::ChiediConferma(const QString &testo)
{
    // Without a prompter the answer is no. The signal goes out in either case, with 6 for yes and
    // 7 for no.
    const bool si = m_prompter && m_prompter->ChiediConferma(testo);
    emit OnNotifyInternalWarning(this, testo, si ? 6 : 7);
    return si;
}

void TKvoElami::informazione(const QString &testo)
{
    if (m_prompter)
        m_prompter->Informazione(testo);
}

// Raises rather than letting callers go on with empty printer data, from which they would work out
// zero widths or an unknown model.
void TKvoElami::controllaCrfInfo() const
{
    if (m_crfInfo.IsEmpty())
        throw OperationError(QStringLiteral(
            "Fiskora: il contenitore delle informazioni della CRF (TCrfInfo) è vuoto"));
}

// Sorts a model name into a family from 1 to 5, ignoring case. Some names have to match whole,
// others need just to contain the known text, so a suffix is accepted for the latter; a name not
// recognised gives 0.
int TKvoElami::FamigliaModello(const QString &modello)
{
    const QString m = modello.toUpper();
    if (m == QLatin1String("CRF PJ"))
        return 1;
    if (m == QLatin1String("CRF EJ"))
        return 2;
    if (m.contains(QLatin1String("PRT100")) || m.contains(QLatin1String("PRT200")))
        return 3;
    if (m == QLatin1String("CRF 4040") || m.contains(QLatin1String("CRF 4095"))
        || m == QLatin1String("CRF 5090") || m == QLatin1String("MFT500"))
        return 4;
    if (m == QLatin1String("CRF 4080") || m == QLatin1String("CRF LOGIC"))
        return 5;
    return 0;
}

int TKvoElami::GetTipoStampante() const
{
    controllaCrfInfo();
    return FamigliaModello(m_crfInfo.Value(ciiModello));
}

// The configured mode takes effect on families 3 and 4; on the others it is ignored, whatever the
// ini file says.
bool TKvoElami::IsModoEsteso() const
{
    const int famiglia = GetTipoStampante();
    return (famiglia == 3 || famiglia == 4) && m_modo;
}

// The configured font is capped at the number the printer offers: 3 configured with 2 available
// gives 2. Before the printer data is loaded the configured value is returned uncapped.
int TKvoElami::GetFontCorrente() const
{
    if (m_crfInfo.IsEmpty())
        return m_font;
    return std::min(m_font, ElamiNumeri::Intero(m_crfInfo.Value(ciiFontDisponibili), 1));
}

int TKvoElami::GetCrfRigaCaratteri() const
{
    controllaCrfInfo();
    return ElamiNumeri::Intero(m_crfInfo.Value(ciiRigaCaratteri), 0);
}

// Counts the last header line too, which HeaderLines keeps out of the table and SendReceiptHeader
// uses for its extra text.
int TKvoElami::GetLineeHeader() const
{
    controllaCrfInfo();
    return ElamiNumeri::Intero(m_crfInfo.Value(ciiLineeHeader), 0);
}

// Changes the copy held in memory; nothing is sent to the printer.
void TKvoElami::SetLineeHeader(int valore)
{
    controllaCrfInfo();
    m_crfInfo.SetValue(ciiLineeHeader, QString::number(valore));
}

int TKvoElami::GetCrfFontCorrente() const
{
    controllaCrfInfo();
    return ElamiNumeri::Intero(m_crfInfo.Value(ciiFontCorrente), 0);
}

// Like SetLineeHeader, this updates the copy in memory, which SendReceiptHeader reads for the font
// of its rows.
void TKvoElami::SetCrfFontCorrente(int valore)
{
    controllaCrfInfo();
    m_crfInfo.SetValue(ciiFontCorrente, QString::number(valore));
}

void TKvoElami::onNotifyJob(int job, int codice)
{
    // A job counts as known while it has a row and has not been concluded, so a second
    // notification for the same job is passed on as NotifyJob but not handled twice.
    const bool nota = indiceJob(job) >= 0 && !m_jobConclusi.contains(job);
    // Read now, because ChiudiJob deletes the row and JobTerminato still needs the file name.
    const QString file = nota ? GetValueJob(job) : QString();
    // Whether this job's file is still on its way (handed over again after the error).
    bool ripreso = false;
    // Marked before the reprint below. InternalStampa takes the mark off again if the driver
    // reuses the number, so marking afterwards would make the resent job look finished.
    if (nota)
        m_jobConclusi.insert(job);
    if (HasOption(eoOnNotifyJobManager) && nota) {
        if (codice != 0) {
            const QString domanda = QStringLiteral(
                "Fiskora.OnNotifyJob: Si è verificato il seguente errore in Olivetti "
                "ELA-Manager: %1 - %2 \rSi desidera stampare nuovamente lo scontrino "
                "(%3)?")
                                        .arg(codice)
                                        .arg(descrizione(codice))
                                        .arg(QFileInfo(file).fileName());
            if (ChiediConferma(domanda)) {
                // The failure is shown and kept inside this handler, since Qt does not support
                // exceptions thrown through signal delivery. ripreso stays false, so the job is
                // then reported as ended.
                try {
                    InternalStampa(file, GetTipoJob(job));
                    ripreso = true;
                } catch (const std::exception &e) {
                    if (m_prompter)
                        m_prompter->Errore(QString::fromUtf8(e.what()));
                }
            } else {
                // Declining the reprint sets the file aside as .err and forgets the job.
                ChiudiJob(job, true);
            }
        } else {
            ChiudiJob(job, false);
        }
    }
    m_ultimoErrore = 0;
    // A job that was sent again is not reported as ended; that happens when its new print is
    // notified.
    if (nota && !ripreso)
        emit JobTerminato(job, codice, file);
    emit NotifyJob(job, codice);
}

// Decides whether the driver goes on (1) or stops (0) after an error. Codes 1011 and 1998 go on
// without a choice, the first after a paper message; the others are put to the operator, and with
// no prompter the answer is to stop.
void TKvoElami::onNotifyError(int job, int codice)
{
    if (HasOption(eoOnNotifyErrorManager)) {
        int risposta = 1;
        // The same 1010 twice in a row is answered with go on, so the operator is not asked again
        // about it. A finished job or a new print resets the memory of the last code.
        if (codice == 1010 && m_ultimoErrore == 1010) {
            risposta = 1;
        } else if (codice == 1011) {
            if (m_prompter) {
                m_prompter->Errore(
                    QStringLiteral("Fiskora.OnNotifyError: ATTENZIONE!\r\nRilevato "
                                   "\"Fine carta\"\r\n\r\nSostituire la carta nel CRF "
                                   "e premere OK."));
            }
        } else if (codice != 1998) {
            const QString domanda
                = QStringLiteral("Fiskora.OnNotifyError. Dettaglio errore di Olivetti ELA-Manager: "
                                 "%1 - %2 Si desidera continuare [Sì] o interrompere [No]?")
                      .arg(codice)
                      .arg(descrizione(codice));
            risposta = ChiediConferma(domanda) ? 1 : 0;
        }
        m_driver->AnswerError(job, risposta);
    }
    // Stored after the decision above, which compares the new code with the previous one.
    m_ultimoErrore = codice;
    emit NotifyError(job, codice);
}

void TKvoElami::onNotifyCommand(int comando, int codice, const QString &extraInfo)
{
    // Kept even when the command manager is off, because zDopoGiorni waits for the flag. The flag
    // is set last, once the code and the text it announces are in place.
    m_notificaCodice = codice;
    m_notificaExtraInfo = extraInfo;
    m_notificaRicevuta = true;
    if (HasOption(eoOnNotifyCommandManager)) {
        QString testo = QStringLiteral("Fiskora.OnNotifyCommand...\r\n");
        const QString chiave = QString::number(comando) + QLatin1Char('=');
        QString riga;
        for (const QString &r : m_comandiInAttesa) {
            if (r.startsWith(chiave))
                riga = r.mid(chiave.size());
        }
        // No matching row means that the command was not registered as pending; the text then
        // gives the number alone.
        if (riga.isEmpty())
            testo += QStringLiteral("- Comando (%1): *** IMPOSSIBILE DETERMINARE ***\r\n")
                         .arg(comando);
        else
            testo += QStringLiteral("- Comando (%1): %2\r\n")
                         .arg(comando)
                         .arg(riga.section(QLatin1Char('|'), 0, 0));
        if (codice == 0) {
            testo += QStringLiteral("- Esito (0): Comando eseguito correttamente\r\n");
        } else {
            const QString d = descrizione(codice);
            testo += d.isEmpty()
                ? QStringLiteral("- Esito (%1): *** CODICE DI ERRORE NON CENSITO ***\r\n")
                      .arg(codice)
                : QStringLiteral("- Esito (%1): %2\r\n").arg(codice).arg(d);
        }
        testo += QStringLiteral("- ExtraInfo: ") + extraInfo;
        informazione(testo);
    }
    emit NotifyCommand(comando, codice, extraInfo);
}

// Activates the printer if needed and fills the table the first time. While the table is open it
// is returned as it is, so edits by the operator are not overwritten by the stored lines.
Dataset *TKvoElami::HeaderLines()
{
    if (!IsAttivo())
        Inizializza();
    MemTable &t = m_dmElami->cdsCrfIntesta();
    // One row fewer than the printer has: with 6 header lines the table gets rows 1 to 5, and row
    // 6 stays free for the extra text of SendReceiptHeader.
    if (!t.active())
        m_dmElami->FillCrfIntesta(m_intestazione, GetLineeHeader() - 1, GetCrfRigaCaratteri());
    return &t;
}

// Sends the edited header to the printer row by row, then the extra text on the last line, and
// stores the rows in the ini file at the end. A failed row raises and stops the sending, so the
// ini file keeps its previous header in that case.
void TKvoElami::SendReceiptHeader(const QString &extra)
{
    const int font = GetCrfFontCorrente();
    Dataset &t = *HeaderLines();
    // Posts an edit still open and refreshes m_intestazione. It has to follow HeaderLines, since
    // on a closed table the list would come back empty. It also leaves the cursor at the end,
    // hence the first() in the loop below.
    m_dmElami->GetCrfIntesta(m_intestazione);
    const QString header = QStringLiteral("HEADER");
    const auto send = [this](const QString &parameter) {
        // Each row is a complete command with its own lock and session. A negative code, as after
        // a refused lock retry, is turned into an exception here.
        const int r = InviaComandoDiretto(ecFraseIntestazione, parameter);
        if (r < 0)
            throw OperationError(
                QStringLiteral("Fiskora.SendReceiptHeader: intestazione non inviata (%1: %2)")
                    .arg(r)
                    .arg(descrizione(r)));
    };
    // Typed texts are escaped: a "<" in a header line must not open another element.
    for (t.first(); !t.eof(); t.next()) {
        const int row = t.value(QStringLiteral("NR_ORD")).toInt();
        const QString text = t.value(QStringLiteral("DD_RIGA")).toString();
        if (!text.isEmpty()) {
            // Style 0 with size 2 gives attribute 0 + 4 x 2 = 8.
            const int attribute
                = TDmElami::Attribute(t.value(QStringLiteral("NR_FONT_STYLE")).toInt(),
                    t.value(QStringLiteral("NR_FONT_SIZE")).toInt());
            send(QStringLiteral("<LINETYPE>%1</LINETYPE><ROW>%2</ROW><DESCRIPTION>%3</DESCRIPTION>"
                                "<ATTRIBUTE>%4</ATTRIBUTE><FONT>%5</FONT>")
                     .arg(header)
                     .arg(row)
                     .arg(ElamiXml::EscapeEntita(text))
                     .arg(attribute)
                     .arg(font));
        } else {
            // A blank row is sent as well, with empty elements, instead of being skipped, so the
            // printer is told about each row of the table.
            send(QStringLiteral("<LINETYPE>%1</LINETYPE><ROW>%2</ROW><DESCRIPTION/><ATTRIBUTE/>"
                                "<FONT/>")
                     .arg(header)
                     .arg(row));
        }
    }
    if (!extra.isEmpty()) {
        // The extra text goes to the printer but not into m_intestazione, so it is not saved with
        // the header.
        send(QStringLiteral("<LINETYPE>%1</LINETYPE><ROW>%2</ROW><DESCRIPTION>%3</DESCRIPTION>"
                            "<ATTRIBUTE/><FONT/>")
                 .arg(header)
                 .arg(GetLineeHeader())
                 .arg(ElamiXml::EscapeEntita(extra)));
    }
    QList<std::pair<QString, QString>> values;
    for (const QString &entry : std::as_const(m_intestazione)) {
        // Cut at the first "=", so a text that contains one stays whole: "2=a=b" gives key 2 and
        // value "a=b".
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        values.append({entry.left(eq), entry.mid(eq + 1)});
    }
    IniFile ini(IniFileName());
    ini.replaceSection(QStringLiteral("CRF Intestazione"), values);
}
