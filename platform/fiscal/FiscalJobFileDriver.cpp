/*
 * Talks to the printer through files: each request is written under a fresh number, then its
 * answer file is awaited while events run. Activate creates the folders and must get an answer to
 * PING before the driver counts as active; from then on a timer reads notifications and turns them
 * into signals. The request counter is shared by requests and probes, and m_requesting holds the
 * timer's reading back while an answer is awaited. Deactivate stops the timer and removes this
 * client's output folder.
 */
#include "FiscalJobFileDriver.h"

#include "EventWait.h"
#include "FiscalCodes.h"
#include "FiscalExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <utility>

using namespace FiscalExchange;

FiscalJobFileDriver::FiscalJobFileDriver(const QString &folder, QObject *parent)
    : FiscalDriver(parent)
    , m_folder(folder)
    , m_client(QStringLiteral("c%1x%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QRandomGenerator::global()->generate() & 0xffffff, 0, 16))
{
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &FiscalJobFileDriver::pollNotifications);
}

FiscalJobFileDriver::~FiscalJobFileDriver()
{
    if (m_mode != 0)
        Deactivate(1);
}

int FiscalJobFileDriver::requestActive(const QString &head, const QString &payload)
{
    if (m_mode == 0)
        return FiscalCodes::NotActive;
    return request(head, payload).first;
}

std::pair<int, QString> FiscalJobFileDriver::request(const QString &head, const QString &payload)
{
    // A number is used once, so a late answer to an earlier request cannot be taken for this
    // one's.
    const qint64 seq = ++m_seq;
    const QString req = QDir(inFolder(m_folder)).filePath(requestName(m_client, seq));
    const QString ans = QDir(outFolder(m_folder, m_client)).filePath(answerName(seq));
    QString text = head;
    if (!payload.isEmpty())
        text += QLatin1Char('\n') + payload;
    if (!writeFile(req, text.toUtf8()))
        return {FiscalCodes::WriteFailed, {}};

    // Notifications read meanwhile would reach the caller before this answer: a
    // job's end before the number that Execute gives for it.
    struct Restore {
        // Puts back the earlier value instead of false: a request started by an event during the
        // wait must not reopen the reading of notifications for the outer one.
        bool &flag;
        bool was;
        ~Restore() { flag = was; }
    } restore {m_requesting, std::exchange(m_requesting, true)};
    // The screen stays painted while the printer answers; a touch waits for the answer.
    if (EventWait::until([&] { return QFileInfo::exists(ans); }, m_timeoutMs, 5)) {
        bool ok = false;
        const QString answer = QString::fromUtf8(readFile(ans, &ok));
        QFile::remove(ans);
        QString code, extra;
        split(answer, code, extra);
        bool isNumber = false;
        // A first line that is no number counts as InvalidJob, so a damaged answer never passes
        // for 0.
        const int result = code.trimmed().toInt(&isNumber);
        return {isNumber ? result : FiscalCodes::InvalidJob, extra};
    }
    // A request never taken must not run later, when nobody waits for it.
    QFile::remove(req);
    // A timeout does not prove that nothing ran: the printer may have taken the request before it
    // was removed.
    return {FiscalCodes::Timeout, {}};
}

int FiscalJobFileDriver::Activate(int mode)
{
    if (!QDir().mkpath(inFolder(m_folder)) || !QDir().mkpath(outFolder(m_folder, m_client)))
        return FiscalCodes::WriteFailed;
    const QStringList stale = QDir(outFolder(m_folder, m_client)).entryList(QDir::Files);
    for (const QString &f : stale)
        QFile::remove(QDir(outFolder(m_folder, m_client)).filePath(f));
    // Calls request directly, because requestActive would refuse while m_mode is still 0.
    const int r = request(QStringLiteral("PING")).first;
    // Only the driver's negative codes stop the activation. A positive one, such as 1011 for paper
    // out, still shows that the printer answers.
    if (r < 0)
        return r;
    m_mode = mode;
    m_poll.start();
    return 0;
}

void FiscalJobFileDriver::Deactivate(int)
{
    m_poll.stop();
    m_mode = 0;
    // Probes still waiting are withdrawn, since their answers would have no folder to go to.
    for (const qint64 seq : std::as_const(m_probes))
        QFile::remove(QDir(inFolder(m_folder)).filePath(requestName(m_client, seq)));
    m_probes.clear();
    QDir(outFolder(m_folder, m_client)).removeRecursively();
}

int FiscalJobFileDriver::SendFileToINFolder(const QString &filePath)
{
    if (m_mode == 0)
        return FiscalCodes::NotActive;
    bool ok = false;
    const QByteArray bytes = readFile(filePath, &ok);
    if (!ok)
        return FiscalCodes::FileNotFound;
    // The name is kept because Execute later refers to the file by it.
    const QString target = QDir(inFolder(m_folder)).filePath(QFileInfo(filePath).fileName());
    return writeFile(target, bytes) ? 0 : FiscalCodes::WriteFailed;
}

int FiscalJobFileDriver::Execute(const QString &fileName)
{
    return requestActive(QStringLiteral("EXECUTE"), fileName);
}

void FiscalJobFileDriver::AnswerError(int job, int answer)
{
    request(QStringLiteral("ANSWER %1 %2").arg(job).arg(answer));
}

int FiscalJobFileDriver::LockExclusive()
{
    return requestActive(QStringLiteral("LOCK"));
}

void FiscalJobFileDriver::UnlockExclusive()
{
    if (m_mode != 0)
        request(QStringLiteral("UNLOCK"));
}

int FiscalJobFileDriver::BeginWorkSession()
{
    return requestActive(QStringLiteral("BEGINSESSION"));
}

void FiscalJobFileDriver::EndWorkSession()
{
    if (m_mode != 0)
        request(QStringLiteral("ENDSESSION"));
}

int FiscalJobFileDriver::DirectCommand(const QString &xml, QString &extraInfo)
{
    if (m_mode == 0)
        return FiscalCodes::NotActive;
    // The head tells the printer whether to notify the result as well. On a timeout extraInfo
    // becomes empty; while not active it is left untouched.
    const auto [code, extra] = request(QStringLiteral("COMMAND %1").arg(m_sendType), xml);
    extraInfo = extra;
    return code;
}

QString FiscalJobFileDriver::GetErrorDescription(int code) const
{
    return FiscalCodes::description(code);
}

void FiscalJobFileDriver::Probe()
{
    if (m_mode == 0)
        return;
    const QDir in(inFolder(m_folder));
    // While the printer is off, repeated calls leave one waiting file instead of piling up
    // requests.
    for (const qint64 seq : std::as_const(m_probes)) {
        if (QFileInfo::exists(in.filePath(requestName(m_client, seq))))
            return; // not taken yet: the printer answers it when it comes back
    }
    const qint64 seq = ++m_seq;
    if (writeFile(in.filePath(requestName(m_client, seq)), QByteArrayLiteral("PING")))
        m_probes << seq;
}

void FiscalJobFileDriver::pollNotifications()
{
    if (m_requesting)
        return; // read once the answer is in
    const QDir out(outFolder(m_folder, m_client));
    bool answered = false;
    // The removal stands before the "or", so it runs for each probe even after one was found
    // answered.
    for (const qint64 seq : std::as_const(m_probes))
        answered = QFile::remove(out.filePath(answerName(seq))) || answered;
    if (answered) {
        // The questions not taken yet are answered by this one.
        const QDir in(inFolder(m_folder));
        for (const qint64 seq : std::as_const(m_probes)) {
            QFile::remove(in.filePath(requestName(m_client, seq)));
            QFile::remove(out.filePath(answerName(seq)));
        }
        // Emptied before the signal, so a slot that calls Probe starts with a clean list.
        m_probes.clear();
        emit OnPrinterAnswer();
    }
    // Name order is number order thanks to the padded names, so signals go out in the order of the
    // notification numbers.
    const QStringList files = out.entryList({QStringLiteral("ntf-*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = out.filePath(name);
        bool ok = false;
        const QString text = QString::fromUtf8(readFile(path, &ok));
        // Removed before the signal goes out, so a poll started from a slot does not deliver it
        // again.
        QFile::remove(path);
        // A file can be gone since the listing, for example when such a nested poll has read it.
        if (!ok)
            continue;
        QString head, body;
        split(text, head, body);
        const QStringList w = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "JOB 12 0" has three words and gives OnNotifyJob(12, 0); shorter heads are dropped.
        if (w.size() < 3)
            continue;
        const int a = w.at(1).toInt();
        const int b = w.at(2).toInt();
        if (w.at(0) == QLatin1String("JOB"))
            emit OnNotifyJob(a, b);
        else if (w.at(0) == QLatin1String("ERROR"))
            emit OnNotifyError(a, b);
        else if (w.at(0) == QLatin1String("COMMAND"))
            emit OnNotifyCommand(a, b, body);
    }
}
