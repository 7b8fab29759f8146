/*
 * Sends printer commands as text files: each one is written to a working folder and then copied
 * into the input folder of the service. The constructor settles the working folder, but the input
 * folder is known only after Initialize, which must run before the first command or the copy
 * fails. InviaComandoDiretto gets the code lines from the catalogue and passes each to
 * InternalStampa, which names, saves and delivers the file.
 */
#include "TKvoElaExecute.h"

#include "CodePage.h"
#include "ElamiCatalogo.h"
#include "IniFile.h"
#include "MemTable.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "SystemClock.h"
#include "TDmElami.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// A folder of the program's folder, found without regard to letter case.
QString subFolder(const QString &base, const QString &name)
{
    // Returns the name as spelt on disk, with a closing slash; the empty text for no match is what
    // makes the constructor try its next choice.
    const QStringList dirs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs) {
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(base).filePath(d) + QLatin1Char('/');
    }
    return {};
}

// A folder as written in the INI: backslashes are separators, and it ends with one.
QString folderText(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

} // namespace

TKvoElaExecute::TKvoElaExecute(QObject *owner)
    : QObject(owner)
    , m_header(std::make_unique<TDmElami>())
{
    const QString base = ProgramFolder::pathWithSlash();
    m_work = subFolder(base, QStringLiteral("Temp"));
    if (m_work.isEmpty())
        m_work = subFolder(base, QStringLiteral("Tmp"));
    if (m_work.isEmpty())
        m_work = base;
}

TKvoElaExecute::~TKvoElaExecute() = default;

QString TKvoElaExecute::IniFileName() const
{
    if (!m_iniFileName.isEmpty())
        return m_iniFileName;
    return ProgramFolder::programFile() + QStringLiteral(".ini");
}

void TKvoElaExecute::Initialize()
{
    const IniFile ini(IniFileName());
    const QString section = QStringLiteral("ELA EXECUTE Path");
    const auto key = [&](const char *name, const char *def) {
        const QString v = ini.readString(section, QLatin1String(name)).trimmed();
        return v.isEmpty() ? QString::fromLatin1(def) : v;
    };
    m_base = folderText(ini.readString(section, QStringLiteral("Path")).trimmed());
    // Cleared first, so a reload that finds no base folder does not keep the earlier paths. A
    // blank entry counts as missing: a base of "C:\Ela" without Path_IN gives "C:/Ela/EE_IN/".
    m_in.clear();
    m_out.clear();
    if (!m_base.isEmpty() && QFileInfo(m_base).isDir()) {
        m_in = folderText(m_base + key("Path_IN", "EE_IN"));
        m_out = folderText(m_base + key("Path_OUT", "EE_OUT"));
    }
    m_modo = ini.readBool(QStringLiteral("ELA EXECUTE CRF Info"), QStringLiteral("Modo"), false);
}

Dataset *TKvoElaExecute::HeaderTable()
{
    return &m_header->cdsCrfIntesta();
}

QString TKvoElaExecute::jobFileName() const
{
    // The counter keeps jobs of the same second apart: a command and its reset sent at once differ
    // only in that last number.
    return m_work + QStringLiteral("Scontrino ")
        + SystemClock::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QString::number(m_jobs)
        + QStringLiteral(".txt");
}

void TKvoElaExecute::SaveToFile(const QString &text, const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        throw OperationError(
            QStringLiteral("Fiskora.SaveToFile(): esiste già un file con questo nome ") + fileName);
    QFile f(fileName);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)
        || f.write(CodePage::toSingleByte(text + QStringLiteral("\r\n"))) < 0)
        throw OperationError(
            QStringLiteral("Fiskora.SaveToFile(): impossibile scrivere il file ") + fileName);
}

bool TKvoElaExecute::SendFileToINFolder(const QString &fileName) const
{
    if (m_in.isEmpty())
        return false;
    const QString target = m_in + QFileInfo(fileName).fileName();
    // Through a name the service does not read, then renamed: it never sees half a file.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy and QFile::rename both refuse an existing target, so a leftover partial file,
    // and below it a file of the final name, must be removed first.
    QFile::remove(partial);
    if (!QFile::copy(fileName, partial))
        return false;
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

int TKvoElaExecute::InternalStampa(const QString &text)
{
    const QString name = jobFileName();
    SaveToFile(text, name);
    if (!SendFileToINFolder(name))
        throw OperationError(
            QStringLiteral("FiskoraEE.InternalStampa: SendFileToINFolder(). Dettaglio errore: "
                           "impossibile copiare il file ")
            + name);
    // Counted only once the file is delivered: the first job returns 1, though its file name
    // carries 0.
    return ++m_jobs;
}

int TKvoElaExecute::InviaComandoDiretto(int command, const QString &parameter)
{
    // The reset goes out only after the command was delivered; if the reset then fails, the
    // command has already been sent.
    int job = InternalStampa(ElamiCatalogo::CommandCode(command, parameter));
    const QString reset = ElamiCatalogo::ResetCommandCode(command, parameter);
    if (!reset.isEmpty())
        job = InternalStampa(reset);
    return job;
}
