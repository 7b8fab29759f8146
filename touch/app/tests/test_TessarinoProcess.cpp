#include "DemoVenue.h"
#include "DemoVenueCopy.h"
#include "IniFile.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

TEST(Tessarino, StartsOnTheDemoVenueAndEndsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    TestSupport::ProgramRun p;
    ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), venue.folder()));
    // Running once the sale screen's window is on its bus (behind the login).
    ASSERT_TRUE(p.waitForWindow(QStringLiteral("TWnSaleTouch"))) << p.output().constData();
    EXPECT_EQ(p.terminate(), 0) << p.output().constData();
    // The station's private directory of [Generale] PrivateDir.
    EXPECT_TRUE(QFile::exists(venue.folder() + "/Privata"));
}

TEST(Tessarino, MissingBackOfficeIniStopsTheStartupWithAnError)
{
    QTemporaryDir dir;
    DemoVenue venue(dir.filePath("venue"));
    venue.create();
    ASSERT_TRUE(QFile::remove(venue.folder() + "/Cuvodesk.ini"));
    TestSupport::ProgramRun p;
    ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), venue.folder()));
    // The error stays on screen until it is answered (here: until SIGTERM).
    p.waitForOutput("Ini Cuvodesk non trovato in path: ");
    ASSERT_TRUE(p.isRunning()) << p.output().constData();
    EXPECT_EQ(p.terminate(), 1);
    EXPECT_TRUE(p.output().contains("Ini Cuvodesk non trovato in path: "));
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Bytes of no text file: every byte value but NUL, scattered.
QByteArray garbage(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(1 + (i * 7919 + 13) % 255));
    return bytes;
}

// The line of the program's log that tells what a message box showed ("Errore: ...").
QByteArray shownLine(const QByteArray &output, const QByteArray &caption)
{
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(caption + ": "))
            return line;
    }
    return {};
}

// An X server of the test's own, so that the program's windows can be answered from the
// keyboard as a user would; the program runs on it instead of offscreen.
class XDisplay {
public:
    XDisplay()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        m_server.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 20000 && m_server.waitForReadyRead(1000))
            out += m_server.readAllStandardOutput();
        if (out.trimmed().isEmpty())
            return;
        m_name = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    }
    ~XDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    bool isUsable() const { return !m_name.isEmpty(); }
    // Runs the program on this display.
    void use(TestSupport::ProgramRun &p) const
    {
        p.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setEnvironment(QStringLiteral("DISPLAY"), m_name);
        // The X platform's system libraries keep memory of their own to the end.
        p.setEnvironment(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }
    // Waits until a window is shown on the display (the program's first one, before the
    // login: its warning), so that the keys sent next reach it and are not lost on a slow
    // machine, where the warning is written well before its box is up.
    bool waitForShownWindow(int timeoutMs = 20000) const
    {
        return TestSupport::waitFor(
            [&] {
                QProcess x;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("DISPLAY"), m_name);
                x.setProcessEnvironment(env);
                x.start(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QStringLiteral(".")});
                return x.waitForFinished(5000) && x.exitCode() == 0
                    && !x.readAllStandardOutput().trimmed().isEmpty();
            },
            timeoutMs);
    }
    // Keys or text typed as on the keyboard, to the window that has the focus.
    void xdotool(const QStringList &arguments) const
    {
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_name);
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(x.waitForFinished(10000));
        QThread::msleep(300);
    }

private:
    QProcess m_server;
    QString m_name;
};

// A copy of the demo venue whose receipts go to no device (the fiscal printer's
// simulator is not running here), then damaged as the case says.
class DamagedVenue : public ::testing::Test {
protected:
    // A fresh copy each time it is called.
    void SetUp() override
    {
        m_venue.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        m_venue = std::make_unique<TestSupport::DemoVenueCopy>(m_dir->filePath("venue"));
        IniFile(file("Tessarino.ini"))
            .writeInteger(QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), 0);
    }
    void TearDown() override
    {
        // Permissions taken away by a case are given back, so the folder can go.
        for (const QString &f : std::exchange(m_restore, {}))
            QFile::setPermissions(f,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                    | QFileDevice::ExeOther);
    }

public:
    // For the cases' damage.
    QString file(const QString &relative) const { return m_venue->filePath(relative); }
    void takeAway(const QString &relative, QFileDevice::Permissions left)
    {
        m_restore << file(relative);
        ASSERT_TRUE(QFile::setPermissions(file(relative), left));
    }

protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
    QStringList m_restore;
};

const QString kMainArchive = QStringLiteral("data/cuvomateuro/CUVOMATEURO.sqlite");

} // namespace

// A settings file or an archive the program cannot work with stops the start with an Italian
// message that names it and says what to do; the program goes no further (no login, no
// rooms) and leaves the file as it was.
TEST_F(DamagedVenue, AFileThatCannotBeUsedIsRefusedAtStartAndLeftAsItIs)
{
    struct Case {
        const char *name;
        std::function<void(DamagedVenue &)> damage;
        QString watched; // the file that must stay as it was left
        QStringList told;
    };
    const auto overwrite = [](qint64 at, qint64 length) {
        return [at, length](DamagedVenue &v) {
            QByteArray bytes = readAll(v.file(kMainArchive));
            ASSERT_GT(bytes.size(), at + length);
            bytes.replace(at, length, QByteArray(length, 'Z'));
            writeAll(v.file(kMainArchive), bytes);
        };
    };
    const Case cases[] = {
        {"sale INI of random bytes",
            [](DamagedVenue &v) { writeAll(v.file("Tessarino.ini"), garbage(1074)); },
            "Tessarino.ini",
            {"Il file delle impostazioni {file} non si può leggere: non è un file di testo",
                "Backup/Ini", "toglierlo dalla cartella del programma"}},
        {"back-office INI of random bytes",
            [](DamagedVenue &v) { writeAll(v.file("Cuvodesk.ini"), garbage(2479)); },
            "Cuvodesk.ini",
            {"Il file delle impostazioni {file} non si può leggere: non è un file di testo",
                "Backup/Ini"}},
        {"sale INI nobody may read", [](DamagedVenue &v) { v.takeAway("Tessarino.ini", {}); },
            "Tessarino.ini",
            {"Il file delle impostazioni {file} non si può leggere: i permessi del file non ne "
             "consentono la lettura"}},
        {"archive header overwritten", overwrite(0, 100), kMainArchive,
            {"L'archivio CUVOMATEURO è danneggiato: il file {file} non si può leggere",
                "ultima copia di sicurezza", "Dettaglio: file is not a database"}},
        {"archive pages overwritten", overwrite(4096, 200000), kMainArchive,
            {"L'archivio CUVOMATEURO è danneggiato: il file {file} non si può leggere",
                "Dettaglio: database disk image is malformed"}},
        {"archive folder read-only",
            [](DamagedVenue &v) {
                v.takeAway("data/cuvomateuro",
                    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
            },
            kMainArchive,
            {"L'archivio CUVOMATEURO non può essere scritto: la cartella {folder} è in sola "
             "lettura",
                "controllare i permessi"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.damage(*this);
        const QByteArray before = readAll(file(c.watched));
        TestSupport::ProgramRun p;
        p.withoutPermissionOverride();
        ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), m_venue->folder()));
        ASSERT_TRUE(p.waitForOutput("Errore: ")) << p.output().constData();
        const QByteArray shown = shownLine(p.output(), "Errore");
        const QFileInfo watched(file(c.watched));
        for (const QString &text : c.told) {
            const QString expected = QString(text)
                                         .replace(QStringLiteral("{file}"), watched.filePath())
                                         .replace(QStringLiteral("{folder}"), watched.path());
            EXPECT_TRUE(QString::fromUtf8(shown).contains(expected))
                << expected.toStdString() << "\nshown: " << shown.constData();
        }
        // The engine's statement is in the log, never in what the operator reads.
        for (const char *sql : {"PRAGMA", "SELECT", "INSERT", "in: "})
            EXPECT_FALSE(shown.contains(sql)) << shown.constData();
        // The message waits for the operator; nothing goes on behind it.
        QThread::msleep(500);
        EXPECT_TRUE(p.isRunning());
        EXPECT_FALSE(p.output().contains("Login:")) << p.output().constData();
        // Neither the rooms nor the order screen.
        EXPECT_TRUE(
            QDir(p.busFolder()).entryList({QStringLiteral("TWn*")}, QDir::System).isEmpty());
        EXPECT_EQ(p.terminate(), 1) << p.output().constData();
        TearDown();
        EXPECT_EQ(readAll(file(c.watched)), before);
    }
}

// Settings cut short or with letters where numbers go: one warning names the file, and each
// section, key and value that did not read; the program starts on the defaults and the
// operator logs in first, whatever the damaged values would have said.
TEST_F(DamagedVenue, DamagedSettingsAreToldOnceAndTheLoginIsStillAsked)
{
    const XDisplay x;
    if (!x.isUsable())
        GTEST_SKIP() << "needs Xvfb and xdotool to answer the program's windows";
    struct Case {
        const char *name;
        std::function<void(DamagedVenue &)> damage;
        QStringList told;
    };
    const auto edit = [](const char *name, QList<std::pair<QByteArray, QByteArray>> changes) {
        return [name, changes](DamagedVenue &v) {
            QByteArray bytes = readAll(v.file(QString::fromLatin1(name)));
            for (const auto &[from, to] : changes) {
                ASSERT_TRUE(bytes.contains(from)) << from.constData();
                bytes.replace(from, to);
            }
            writeAll(v.file(QString::fromLatin1(name)), bytes);
        };
    };
    const Case cases[] = {
        {"letters for numbers in the sale INI",
            edit("Tessarino.ini",
                {{"Gestione Sale=1", "Gestione Sale=si"},
                    {"GestioneUtente=1", "GestioneUtente=uno"},
                    {"DriverCassa=0", "DriverCassa=otto"}}),
            {"Il file delle impostazioni {sale} è danneggiato", "[Generale] Gestione Sale = \"si\"",
                "[Generale] GestioneUtente = \"uno\"", "[Scontrino] DriverCassa = \"otto\"",
                "Per sicurezza è richiesto l'accesso dell'operatore"}},
        {"sale INI cut to a third",
            [](DamagedVenue &v) {
                // Inside a line, as a copy broken off is: one cut just after a line end
                // is a whole, shorter file.
                const QByteArray bytes = readAll(v.file("Tessarino.ini"));
                qsizetype n = bytes.size() / 3;
                while (n > 1 && (bytes.at(n - 1) == '\n' || bytes.at(n - 1) == '\r'))
                    --n;
                writeAll(v.file("Tessarino.ini"), bytes.left(n));
            },
            {"Il file delle impostazioni {sale} è danneggiato", "troncato"}},
        {"letters for numbers in the back-office INI",
            edit("Cuvodesk.ini", {{"Cassa=1", "Cassa=uno"}}),
            {"Il file delle impostazioni {backoffice} è danneggiato", "[Vendita] Cassa = \"uno\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.damage(*this);
        TestSupport::ProgramRun p;
        x.use(p);
        ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), m_venue->folder()));
        ASSERT_TRUE(p.waitForOutput("Avvertimento: ")) << p.output().constData();
        const QString shown = QString::fromUtf8(shownLine(p.output(), "Avvertimento"));
        for (const QString &text : c.told) {
            const QString expected
                = QString(text)
                      .replace(QStringLiteral("{sale}"), file(QStringLiteral("Tessarino.ini")))
                      .replace(
                          QStringLiteral("{backoffice}"), file(QStringLiteral("Cuvodesk.ini")));
            EXPECT_TRUE(shown.contains(expected))
                << expected.toStdString() << "\nshown: " << shown.toStdString();
        }
        EXPECT_FALSE(p.output().contains("Login:"));
        ASSERT_TRUE(x.waitForShownWindow()) << p.output().constData();
        // Return answers the warning, as a tap on Ok does.
        x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(p.waitForOutput("Login: richiesto l'accesso dell'operatore"))
            << p.output().constData();
        EXPECT_TRUE(p.isRunning());
        p.terminate();
    }
}

// A main archive that cannot be written: the till starts (it only reads at start), and the
// first table touched tells the archive and its file, not busy archives.
TEST_F(DamagedVenue, AReadOnlyArchiveIsToldWhenATableIsTouched)
{
    const XDisplay x;
    if (!x.isUsable())
        GTEST_SKIP() << "needs Xvfb and xdotool to answer the program's windows";
    const QFileDevice::Permissions readOnly
        = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    takeAway(kMainArchive, readOnly);
    const QByteArray before = readAll(file(kMainArchive));
    TestSupport::ProgramRun p;
    x.use(p);
    p.withoutPermissionOverride();
    ASSERT_TRUE(p.start(QStringLiteral(TESSARINO_EXE), m_venue->folder()));
    ASSERT_TRUE(p.waitForOutput("Login: ")) << p.output().constData();
    ASSERT_TRUE(p.waitForWindow(QStringLiteral("TWnSaleTouch")));
    // The cashier of the demo venue logs in, once the login window has had the time to
    // take the focus (typed sooner, the keys go nowhere), then touches table 1.
    QThread::msleep(2000);
    x.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
        QStringLiteral("CASSA")});
    x.xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    x.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
        QStringLiteral("CASSA1")});
    x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    x.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QThread::msleep(2000);
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("157"), QStringLiteral("40"),
        QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(p.waitForOutput("Errore: ")) << p.output().constData();
    const QString shown = QString::fromUtf8(shownLine(p.output(), "Errore"));
    EXPECT_TRUE(shown.contains(QStringLiteral(
        "L'archivio CUVOMATEURO non può essere scritto: il file %1 è in sola lettura")
                                   .arg(file(kMainArchive))))
        << shown.toStdString();
    EXPECT_FALSE(p.output().contains("temporaneamente occupati")) << p.output().constData();
    EXPECT_FALSE(shown.contains(QStringLiteral("CREATE TABLE"))) << shown.toStdString();
    p.terminate();
    EXPECT_EQ(readAll(file(kMainArchive)), before);
}
