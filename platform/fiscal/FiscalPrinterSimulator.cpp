/*
 * Plays the printer's side of a file exchange: request files are read from an in folder, and
 * answers and notifications are written to an out folder per client. A timer calls processOnce(),
 * which takes in changed settings, handles the waiting requests in name order and then runs the
 * queued jobs, so what a request changes is seen by the jobs of the same pass. EXECUTE only queues
 * a job file; runJobs() prints it later into the journal, and the journal is what remembers it as
 * printed. Lock, queue, font and display live in memory and are shared by all clients. Commands
 * arrive as XML or as code lines, and both end in runCommand().
 */
#include "FiscalPrinterSimulator.h"

#include "FiscalCodes.h"
#include "FiscalExchange.h"
#include "FiscalJobReader.h"
#include "SystemClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QXmlStreamReader>

using namespace FiscalExchange;

namespace {

// A lock whose owner has sent nothing for this long is given up, so that a program
// that died holding it does not block the printer.
constexpr int LockLeaseSeconds = 60;

} // namespace

// The simulator does nothing until start() or a direct call of processOnce(): here the timer is
// only connected. The queue of jobs is not restored, as it is held in memory; a job not yet
// printed has to be handed over again after a restart.
FiscalPrinterSimulator::FiscalPrinterSimulator(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_journal(QDir(folder).filePath(QStringLiteral("journal.json")))
{
    // Creates the exchange folder too when it is missing, as the in folder's path lies below it,
    // so the journal has a place to be written.
    QDir().mkpath(inFolder(m_folder));
    // Loaded before any request is handled: without it a job file printed by an earlier run would
    // be taken as new and printed twice.
    m_journal.load();
    connect(&m_timer, &QTimer::timeout, this, &FiscalPrinterSimulator::processOnce);
}

void FiscalPrinterSimulator::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void FiscalPrinterSimulator::stop()
{
    m_timer.stop();
}

void FiscalPrinterSimulator::loadSettingsFile()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("fiscalsim.ini"));
    const QFileInfo info(path);
    // The file is applied once per modification time. Values set meanwhile through settings(), or
    // paperOut cleared by an operator's answer, therefore last until the file is changed again. A
    // file that is removed leaves the settings as they are.
    if (!info.exists() || info.lastModified() == m_settingsStamp)
        return;
    m_settingsStamp = info.lastModified();
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Stampante"));
    Settings &s = m_settings;
    // The current value is the default of each key, so a key left out of the file changes nothing.
    s.busy = ini.value("Occupata", s.busy).toBool();
    s.paperOut = ini.value("FineCarta", s.paperOut).toBool();
    s.silent = ini.value("Muta", s.silent).toBool();
    s.model = ini.value("Modello", s.model).toString();
    s.serial = ini.value("Matricola", s.serial).toString();
    s.fonts = ini.value("Font", s.fonts).toInt();
    s.rowChars = ini.value("CaratteriRiga", s.rowChars).toInt();
    s.daysFromLastClose = ini.value("GiorniDaUltimaChiusura", s.daysFromLastClose).toInt();
}

void FiscalPrinterSimulator::processOnce()
{
    // Comes before the silent check, since the file may be what makes the printer speak again.
    loadSettingsFile();
    // A silent printer leaves requests and jobs where they are; those still in the folder are
    // handled once it is no longer silent.
    if (m_settings.silent)
        return;
    const QDir in(inFolder(m_folder));
    const QStringList requests
        = in.entryList({QStringLiteral("req-*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : requests) {
        QString client;
        qint64 seq = 0;
        // A file that matches the pattern but whose name cannot be parsed has no client to answer,
        // and stays in the folder.
        if (!parseRequestName(name, client, seq))
            continue;
        bool ok = false;
        const QString text = QString::fromUtf8(readFile(in.filePath(name), &ok));
        // Removed before it is handled, so that a request is not run again by the next pass. One
        // that could not be read is dropped without an answer.
        QFile::remove(in.filePath(name));
        if (ok)
            handleRequest(client, seq, text);
    }
    // Runs after the requests, so a job queued or resumed in this pass can print in this same
    // pass.
    runJobs();
}

// Writes the code on the first line and the extra text from the second on: code 0 with extra "36"
// gives "0", a line break, "36". The sequence number of the request names the answer file, which
// is how the client pairs the two.
void FiscalPrinterSimulator::answer(
    const QString &client, qint64 seq, int code, const QString &extra)
{
    const QString out = outFolder(m_folder, client);
    if (!QFileInfo::exists(out))
        return; // the client has gone
    // An answer not written is a printer that does not answer: the client times out.
    if (!writeFile(QDir(out).filePath(answerName(seq)),
            (QString::number(code) + QLatin1Char('\n') + extra).toUtf8()))
        qWarning("FiscalPrinterSimulator: risposta %lld non scritta in %s", seq, qPrintable(out));
}

void FiscalPrinterSimulator::notify(const QString &client, const QString &text)
{
    const QString out = outFolder(m_folder, client);
    if (!QFileInfo::exists(out))
        return;
    // One counter serves all clients, so the numbers one client sees rise but may have gaps. It
    // moves on only when the client's folder exists.
    if (!writeFile(QDir(out).filePath(notificationName(++m_notificationSeq)), text.toUtf8()))
        qWarning("FiscalPrinterSimulator: notifica non scritta in %s", qPrintable(out));
}

// Gives the lock to the client, or renews it when the client holds it already. A busy printer
// refuses everyone, the owner included.
std::pair<int, QString> FiscalPrinterSimulator::lockFor(const QString &client)
{
    if (m_settings.busy)
        return {FiscalCodes::Busy, {}};
    // Counted in whole seconds since the owner's last request: at 60 the lock still holds, at 61
    // another client may take it over.
    const bool expired = m_lockTouched.isValid()
        && m_lockTouched.secsTo(QDateTime::currentDateTime()) > LockLeaseSeconds;
    if (!m_lockOwner.isEmpty() && m_lockOwner != client && !expired)
        return {FiscalCodes::Busy, {}};
    m_lockOwner = client;
    m_lockTouched = QDateTime::currentDateTime();
    return {0, {}};
}

void FiscalPrinterSimulator::handleRequest(const QString &client, qint64 seq, const QString &text)
{
    QString head, body;
    split(text, head, body);
    const QStringList w = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = w.value(0);
    // Whatever the owner asks, even a PING, renews the lease, so a long piece of work keeps the
    // lock as long as requests keep coming.
    if (client == m_lockOwner)
        m_lockTouched = QDateTime::currentDateTime();
    const bool lockedByOther = !m_lockOwner.isEmpty() && m_lockOwner != client;

    // One branch per verb, as the protocol lists them, even where two answer alike.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (verb == QLatin1String("PING")) {
        answer(client, seq, 0);
    } else if (verb == QLatin1String("LOCK")) {
        answer(client, seq, lockFor(client).first);
    } else if (verb == QLatin1String("UNLOCK")) {
        // An UNLOCK from a client that does not hold the lock is answered 0 as well, but releases
        // nothing.
        if (m_lockOwner == client)
            m_lockOwner.clear();
        answer(client, seq, 0);
    } else if (verb == QLatin1String("BEGINSESSION")) {
        // Only asks whether another client holds the lock; it neither takes the lock nor opens any
        // state that ENDSESSION would have to close.
        answer(client, seq, lockedByOther ? FiscalCodes::Busy : 0);
    } else if (verb == QLatin1String("ENDSESSION")) {
        answer(client, seq, 0);
    } else if (verb == QLatin1String("COMMAND")) {
        handleCommand(client, seq, w.value(1) == QLatin1String("1"), body, lockedByOther);
    } else if (verb == QLatin1String("EXECUTE")) {
        // Neither the lock nor busy is looked at here: the job is accepted and queued, and
        // runJobs() holds it back while the printer is busy.
        handleExecute(client, seq, body.trimmed());
    } else if (verb == QLatin1String("ANSWER")) {
        handleAnswer(client, seq, w.value(1).toInt(), w.value(2) == QLatin1String("1"));
    } else {
        answer(client, seq, FiscalCodes::UnknownCommand);
    }
}

void FiscalPrinterSimulator::handleCommand(
    const QString &client, qint64 seq, bool numbered, const QString &body, bool lockedByOther)
{
    // Refused before runCommand(), so a refused command is not logged, takes no number and raises
    // no notification.
    if (lockedByOther || m_settings.busy) {
        answer(client, seq, FiscalCodes::Busy);
        return;
    }
    const auto [code, extra] = runCommand(client, body);
    answer(client, seq, code, extra);
    if (numbered) {
        // Each client has its own count, and its first numbered command is 1. Commands that end in
        // an error are counted and notified too.
        const int number = ++m_commandNumbers[client];
        // The extra text is put in last: a percent sign followed by a digit inside it would
        // otherwise be taken as a place for a later argument.
        notify(client, QStringLiteral("COMMAND %1 %2\n%3").arg(number).arg(code).arg(extra));
    }
}

void FiscalPrinterSimulator::handleExecute(const QString &client, qint64 seq, const QString &file)
{
    // The name is joined to the in folder below, so one with a path separator is refused rather
    // than followed to another folder.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) {
        answer(client, seq, FiscalCodes::FileNotFound);
        return;
    }
    // A job file is one job by its name: handed over again (its answer lost, the
    // program that sent it started again) it is the job already queued or printed,
    // never a second print.
    if (const int printed = m_journal.printedJob(file); printed > 0) {
        // The new copy would never be run, so it is taken away here. The client gets the job's
        // number first and then "JOB n 0", the same sequence as for a job that prints now.
        QFile::remove(QDir(inFolder(m_folder)).filePath(file));
        answer(client, seq, printed);
        notify(client, QStringLiteral("JOB %1 0").arg(printed));
        return;
    }
    for (Job &queued : m_jobs) {
        if (queued.file == file) {
            // The notifications of the job go to whoever handed it over last; the first sender may
            // have been closed and started again under another client name.
            queued.client = client;
            answer(client, seq, queued.number);
            return;
        }
    }
    if (!QFileInfo::exists(QDir(inFolder(m_folder)).filePath(file))) {
        answer(client, seq, FiscalCodes::FileNotFound);
        return;
    }
    Job job;
    // The number is taken only after every refusal, so a refused request uses none up.
    job.number = m_journal.nextJobNumber();
    job.client = client;
    job.file = file;
    m_jobs.append(job);
    answer(client, seq, job.number);
}

// Looks for the job by number among those stopped for paper. An answer that matches none, for
// instance one sent twice, changes nothing and is still answered 0.
void FiscalPrinterSimulator::handleAnswer(const QString &client, qint64 seq, int number, bool goOn)
{
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        Job &job = m_jobs[i];
        if (job.number != number || !job.waitingAnswer)
            continue;
        if (goOn) {
            m_settings.paperOut = false; // the operator has put in new paper
            // The job keeps its place at the head of the queue, and runJobs() prints it at the end
            // of this pass unless the printer is busy.
            job.waitingAnswer = false;
        } else {
            // A copy, because the reference points into the list and is no longer valid after
            // removeAt().
            const Job stopped = job;
            m_jobs.removeAt(i);
            finishJob(stopped, FiscalCodes::PaperOut);
        }
        break;
    }
    answer(client, seq, 0);
}

// Works through the queue in order until it is empty, the printer is busy or the paper is out. A
// job that fails is finished with its code and the next one follows.
void FiscalPrinterSimulator::runJobs()
{
    while (!m_jobs.isEmpty() && !m_settings.busy) {
        Job &job = m_jobs.first();
        // The job stopped for paper holds up those behind it, so the order of printing is kept.
        if (job.waitingAnswer)
            return;
        if (m_settings.paperOut) {
            // Marked before the client is told, so the error is notified once and not again at
            // every tick of the timer.
            job.waitingAnswer = true;
            notify(job.client,
                QStringLiteral("ERROR %1 %2").arg(job.number).arg(FiscalCodes::PaperOut));
            return;
        }
        // Taken out by value: the reference above is not valid once its job has left the list.
        const Job current = m_jobs.takeFirst();
        const QString path = QDir(inFolder(m_folder)).filePath(current.file);
        bool ok = false;
        const QByteArray bytes = readFile(path, &ok);
        if (!ok) {
            finishJob(current, FiscalCodes::FileNotFound);
            continue;
        }
        // Job files are single-byte text; after escaping only ASCII and a few Latin-1 signs.
        const FiscalJobOutcome outcome = readFiscalJob(QString::fromLatin1(bytes));
        // A job that fails leaves nothing in the journal, not even its drawer openings. Its file
        // name is not known as printed either, so a corrected file of the same name runs as a new
        // job.
        if (outcome.code != 0) {
            finishJob(current, outcome.code);
            continue;
        }
        m_drawerOpenings += outcome.drawerOpenings;
        // The journal is written before the file is removed and the client told. If the program
        // stops in between, the same file handed over again is found there and not printed twice.
        const QList<int> numbers
            = m_journal.addJob(current.number, current.file, outcome.documents);
        for (const int number : numbers)
            emit documentPrinted(number);
        finishJob(current, 0);
    }
}

void FiscalPrinterSimulator::finishJob(const Job &job, int code)
{
    QFile::remove(QDir(inFolder(m_folder)).filePath(job.file));
    notify(job.client, QStringLiteral("JOB %1 %2").arg(job.number).arg(code));
}

int FiscalPrinterSimulator::daysFromLastClose() const
{
    // A setting of 0 or more replaces the count. Otherwise calendar days are counted, not spans of
    // 24 hours: closed at 23:50 and asked at 00:10 gives 1. With no closure yet the answer is 0.
    if (m_settings.daysFromLastClose >= 0)
        return m_settings.daysFromLastClose;
    const QDateTime last = m_journal.lastClosure();
    return last.isValid() ? int(last.date().daysTo(SystemClock::today())) : 0;
}

// GETINFO: the printer's serial, model, dates, firmware, country and lines.
std::pair<int, QString> FiscalPrinterSimulator::infoAnswer(int attribute) const
{
    switch (attribute) {
    case 1:
        return {0, m_settings.serial};
    case 2:
        return {0, m_settings.model};
    case 3:
        return {0, QStringLiteral("01/01/2013")};
    case 4:
        return {0, QStringLiteral("01/01/2002")};
    case 5:
        return {0, QStringLiteral("SIM 1.0")};
    case 6:
        return {0, QStringLiteral("ITA")};
    case 7:
        return {0, QString::number(m_settings.headerLines)};
    case 8:
        return {0, QString::number(m_settings.courtesyLines)};
    // An attribute that is unknown, missing or not a number (read as 0) succeeds with an empty
    // text, unlike in printerInfoAnswer().
    default:
        return {0, {}};
    }
}

// GETPRNINFO: the characters of a row, the fonts and the font in use.
std::pair<int, QString> FiscalPrinterSimulator::printerInfoAnswer(int attribute) const
{
    switch (attribute) {
    case 1:
        return {0, QString::number(m_settings.rowChars)};
    case 2:
        return {0, QString::number(m_settings.fonts)};
    case 3:
        return {0, QString::number(m_font)};
    default:
        return {FiscalCodes::InvalidParameter, {}};
    }
}

std::pair<int, QString> FiscalPrinterSimulator::runCommand(
    const QString &client, const QString &xml)
{
    Q_UNUSED(client);
    // Logged before it is parsed, so commands refused below are in the log too.
    m_commandLog << xml;
    // The wrapper lets two commands side by side parse as well-formed XML, so the second can be
    // seen and refused instead of being lost.
    QXmlStreamReader r(QStringLiteral("<R>") + xml + QStringLiteral("</R>"));
    QString name;
    QHash<QString, QString> f;
    // The first call enters the wrapper, the second the command itself. Its direct children become
    // the fields, name to text; when a name comes twice the last one counts.
    if (r.readNextStartElement() && r.readNextStartElement()) {
        name = r.name().toString();
        while (r.readNextStartElement())
            f.insert(
                r.name().toString(), r.readElementText(QXmlStreamReader::IncludeChildElements));
        if (r.readNextStartElement())
            return {FiscalCodes::UnknownCommand, {}}; // one command at a time
    }
    if (r.hasError() || name.isEmpty())
        return {FiscalCodes::UnknownCommand, {}};
    const int attribute = f.value("ATTRIBUTE").toInt();

    if (name == "GETINFO")
        return infoAnswer(attribute);
    if (name == "GETPRNINFO")
        return printerInfoAnswer(attribute);
    if (name == "GETDATE")
        return {0, SystemClock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))};
    if (name == "GETDAYFROMLASTCLOSE")
        return {0, QString::number(daysFromLastClose())};
    if (name == "SETFONT") {
        // Valid fonts run from 1 to the number in the settings: with 3 fonts, 9 is refused and the
        // font in use stays.
        if (attribute < 1 || attribute > m_settings.fonts)
            return {FiscalCodes::InvalidParameter, {}};
        m_font = attribute;
        return {0, {}};
    }
    if (name == "OPENDRAWER") {
        ++m_drawerOpenings;
        return {0, {}};
    }
    if (name == "SHOWCLIENT") {
        const int row = f.value("ROW").toInt();
        if (row < 1 || row > 2)
            return {FiscalCodes::InvalidParameter, {}};
        // Rows count from 1, the list from 0.
        m_display[row - 1] = f.value("MESSAGE");
        return {0, {}};
    }
    if (name == "PRESETTING") {
        m_presetting = xml;
        return {0, {}};
    }
    const bool reportNeedsPaper = name == "FISCALREPORT" || name == "FZREPORT"
        || name == "DATEREPORT" || name == "E_PRINT_Z_REPORT" || name == "E_PRINT_X_REPORT";
    // Checked before the closure below, so a printer without paper does not end the day.
    if (reportNeedsPaper && m_settings.paperOut)
        return {FiscalCodes::PaperOut, {}};
    if (name == "FISCALREPORT") {
        const FiscalJournalClosure c = m_journal.closeDay(SystemClock::now());
        return {0, QStringLiteral("Z %1: %2 scontrini").arg(c.zNumber).arg(c.receipts)};
    }
    // Accepted without any effect on the journal or the printer's state.
    if (name == "FZREPORT" || name == "DATEREPORT" || name == "E_PRINT_Z_REPORT"
        || name == "E_PRINT_X_REPORT" || name == "RESETREPORT" || name == "E_RESETREPORT"
        || name == "CANCEL" || name == "FISCALCLOSE" || name == "CORRECTION"
        || name == "E_CORRECTION")
        return {0, {}};
    if (name == "E_GETSTATUS")
        return {0, QStringLiteral("0")};
    return {FiscalCodes::UnknownCommand, {}};
}

// Turns a line of fields separated by semicolons into the XML runCommand() reads: "1335;3;5"
// becomes FZREPORT with NZFROM 3 and NZTO 5. A field left out gives an empty element.
QString FiscalPrinterSimulator::codeLineXml(const QString &line)
{
    QStringList f = line.split(QLatin1Char(';'));
    const QString code = f.value(0).trimmed();
    // Escaped because the text goes into XML; a bare "&" or "<" would make runCommand() refuse the
    // whole command.
    const auto arg = [&f](int i) { return f.value(i).trimmed().toHtmlEscaped(); };
    const auto element = [](const char *name, const QString &value) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
    };
    if (code == QLatin1String("1333"))
        return QStringLiteral("<FISCALREPORT/>");
    if (code == QLatin1String("1334"))
        return QStringLiteral("<RESETREPORT/>");
    if (code == QLatin1String("1335"))
        return element("FZREPORT", element("NZFROM", arg(1)) + element("NZTO", arg(2)));
    if (code == QLatin1String("1336"))
        return element("DATEREPORT",
            element("DATEFROM", arg(1)) + element("DATETO", arg(2)) + element("ATTRIBUTE", arg(3)));
    if (code == QLatin1String("1070"))
        return element("E_PRINT_X_REPORT", element("TYPE", arg(1)));
    if (code == QLatin1String("1080"))
        return element("E_PRINT_Z_REPORT", element("TYPE", arg(1)));
    if (code == QLatin1String("1081"))
        return QStringLiteral("<E_RESETREPORT/>");
    if (code == QLatin1String("912"))
        return element("OPENDRAWER", element("DRAWER", arg(1)));
    if (code == QLatin1String("1306"))
        return element("SETFONT", element("ATTRIBUTE", arg(1)));
    if (code == QLatin1String("1033"))
        return QStringLiteral("<E_GETSTATUS/>");
    if (code == QLatin1String("1324"))
        return QStringLiteral("<CANCEL/>");
    if (code == QLatin1String("1323"))
        return QStringLiteral("<FISCALCLOSE/>");
    if (code == QLatin1String("1331"))
        return QStringLiteral("<CORRECTION/>");
    if (code == QLatin1String("1027"))
        return QStringLiteral("<E_CORRECTION/>");
    // One code serves two commands: "1302;17" asks for the days since the last closure, while
    // "1302;2" asks GETINFO for attribute 2.
    if (code == QLatin1String("1302"))
        return arg(1) == QLatin1String("17") ? QStringLiteral("<GETDAYFROMLASTCLOSE/>")
                                             : element("GETINFO", element("ATTRIBUTE", arg(1)));
    if (code == QLatin1String("713"))
        return QStringLiteral("<GETDATE/>");
    return {};
}

// Calls runCommand() directly, so the lock, busy and silent have no say here; missing paper still
// refuses the reports.
int FiscalPrinterSimulator::runCodeJobs(const QString &inFolder)
{
    const QDir in(inFolder);
    const QStringList files = in.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        bool ok = false;
        const QString text = QString::fromLatin1(readFile(in.filePath(name), &ok));
        QFile::remove(in.filePath(name));
        if (!ok)
            continue;
        // Only a carriage return with a line feed ends a line. Empty lines are skipped and not
        // logged.
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QString xml = codeLineXml(line);
            const int code = xml.isEmpty() ? FiscalCodes::UnknownCommand
                                           : runCommand(QStringLiteral("EE"), xml).first;
            m_codeLog << line + QLatin1Char('=') + QString::number(code);
        }
    }
    // Counts the files found, including one that could not be read.
    return int(files.size());
}
