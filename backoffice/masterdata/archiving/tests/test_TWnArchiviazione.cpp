#include "Database.h"
#include "DeskTestSupport.h"
#include "IniFile.h"
#include "TDmArchiviazione.h"
#include "TWnArchiviazione.h"
#include "TempAliases.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

namespace {

int count(Database &db, const QString &table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

class ArchiviazioneFormTest : public DeskDbTest {
protected:
    void SetUp() override
    {
        DeskDbTest::SetUp();
        if (IsSkipped())
            return;
        addAlias(QStringLiteral("CUVOMATEURO"));
        cuvoro = openDb(QStringLiteral("CUVOMATEURO"));
        for (int day = 0; day < 30; ++day)
            cuvoro->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                        "DATAINSERIMENTO) VALUES (:P, 1, :D)"),
                {{QStringLiteral("P"), day + 1},
                    {QStringLiteral("D"),
                        QDateTime(QDate(2024, 3, 1).addDays(day), QTime(13, 0))}});
        ini = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("Cuvodesk.ini")));
        dm = std::make_unique<TDmArchiviazione>(*cuvoro, nullptr);
        form = std::make_unique<TWnArchiviazione>(*dm, ini.get(), m_dir.path());
        form->setPrompter(&prompter);
        form->EtDal()->setDate(QDate(2024, 1, 1));
        form->EtAl()->setDate(QDate(2024, 12, 31));
    }
    void TearDown() override
    {
        form.reset();
        dm.reset();
        if (cuvoro && GetParam() == DriverKind::Postgres)
            cuvoro->exec(
                QStringLiteral("DROP SCHEMA IF EXISTS %1_storico CASCADE").arg(cuvoro->schema()));
        cuvoro.reset();
        DeskDbTest::TearDown();
    }

    std::unique_ptr<Database> cuvoro;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TDmArchiviazione> dm;
    std::unique_ptr<TWnArchiviazione> form;
    ScriptedPrompter prompter;
};

} // namespace

TEST_P(ArchiviazioneFormTest, TheDefaultFolderIsWrittenBackAndARunEndsWithItsMessage)
{
    EXPECT_EQ(form->EtPath()->text(), QDir(m_dir.path()).filePath(QStringLiteral("ArcBackup/")));
    EXPECT_EQ(ini->readString(QStringLiteral("Archivi Storico"), QStringLiteral("PathStorico"), {}),
        form->EtPath()->text());
    EXPECT_FALSE(form->SbAnnulla()->isEnabled());

    form->SbElabora()->click();
    EXPECT_TRUE(form->running());
    EXPECT_FALSE(form->SbElabora()->isEnabled());
    EXPECT_TRUE(form->SbAnnulla()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 60000);
    EXPECT_EQ(prompter.informations, QStringList {TWnArchiviazione::Terminata});
    EXPECT_TRUE(form->SbElabora()->isEnabled());
    EXPECT_FALSE(form->SbAnnulla()->isEnabled());
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(form->GTotale()->value(), 8);
    ASSERT_EQ(form->LbPassi()->count(), int(TDmArchiviazione::NumeroPassi));
    EXPECT_EQ(form->LbPassi()->item(0)->text(), QStringLiteral("Vendite"));
    EXPECT_EQ(form->LbPassi()->item(4)->text(), QStringLiteral("Vendite CP"));
}

TEST_P(ArchiviazioneFormTest, CancelAsksAndStopsTheRunAtTheNextSlice)
{
    prompter.answers = {false, true};
    form->SbElabora()->click();
    // "No" goes on with the run; "Yes" stops it.
    form->SbAnnulla()->click();
    EXPECT_EQ(prompter.questions, QStringList {TWnArchiviazione::DomandaAnnulla});
    EXPECT_TRUE(form->running());
    form->SbAnnulla()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 60000);
    EXPECT_EQ(prompter.informations, QStringList {TWnArchiviazione::Bloccata});
    // Nothing was moved twice or lost: the headers are in one place or the other.
    Database history {TestSupport::session()};
    history.open(TDmArchiviazione::HistoryParams(cuvoro->params(), form->EtPath()->text()));
    const int archived = history.hasTable(QStringLiteral("VenditaT_2024"))
        ? count(history, QStringLiteral("VenditaT_2024"))
        : 0;
    EXPECT_EQ(count(*cuvoro, QStringLiteral("Venditat")) + archived, 30);
    EXPECT_LT(archived, 30);
}

DESK_DB_INSTANTIATE(ArchiviazioneFormTest);
