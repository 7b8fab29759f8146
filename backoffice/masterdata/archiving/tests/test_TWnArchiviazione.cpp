/*
 * Drives the archiving form as an operator would, by clicks and typed dates, against a real
 * database seeded with thirty sales headers. Runs proceed through the event loop, so the tests
 * start one, wait until the form stops reporting it as running, and then compare the closing
 * message with the rows left in the live table. Questions, notices and errors go to a scripted
 * prompter, which supplies the answers and records the texts.
 */
#include "Database.h"
#include "DeskTestSupport.h"
#include "IniFile.h"
#include "TDmArchiviazione.h"
#include "TWnArchiviazione.h"
#include "TempAliases.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Gives -1 when the query yields no row, so a failed count can't pass for an empty table. The
// table name is pasted into the SQL because identifiers can't be bound, so pass only fixed names.
int count(Database &db, const QString &table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
    return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
}

class ArchiviazioneFormTest : public DeskOneDbTest {
protected:
    void SetUpDb() override
    {
        // One header a day at 13:00, from 1 to 30 March 2024, numbered 1 to 30. The expected
        // counts below rest on this: a three-day period inside March holds exactly three rows.
        for (int day = 0; day < 30; ++day)
            db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                    "DATAINSERIMENTO) VALUES (:P, 1, :D)"),
                {{QStringLiteral("P"), day + 1},
                    {QStringLiteral("D"),
                        QDateTime(QDate(2024, 3, 1).addDays(day), QTime(13, 0))}});
        ini = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("Cuvodesk.ini")));
        dm = std::make_unique<TDmArchiviazione>(*db, nullptr);
        form = std::make_unique<TWnArchiviazione>(*dm, ini.get(), m_dir.path());
        form->setPrompter(&prompter);
        form->EtDal()->setText(QStringLiteral("01/01/2024"));
        form->EtAl()->setText(QStringLiteral("31/12/2024"));
    }
    void TearDown() override
    {
        // The form was built on dm, and dm on db, so they go in reverse order. Resetting the form
        // here also ends it before the prompter whose address it was given.
        form.reset();
        dm.reset();
        // The history schema stands beside the test's own, so it is dropped separately, while the
        // connection is still there. The check on db covers a set-up that never got one.
        if (db && GetParam() == DriverKind::Postgres)
            db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1_storico CASCADE").arg(db->schema()));
        DeskOneDbTest::TearDown();
    }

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
    // The year and the sales' gauge, with their captions, show only while a run is on them.
    const auto caption = [&](const QString &text) -> QLabel * {
        // Captions are found by their text; LbAnno is skipped so that the year's value can't be
        // taken for its caption.
        for (QLabel *l : form->findChildren<QLabel *>())
            if (l->text() == text && l != form->LbAnno())
                return l;
        return nullptr;
    };
    QLabel *anno = caption(QStringLiteral("Anno"));
    QLabel *vendite = caption(QStringLiteral("Vendite"));
    ASSERT_TRUE(anno && vendite);
    // The form is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() tells whether the widget would appear if the form did.
    EXPECT_FALSE(anno->isVisibleTo(form.get()));
    EXPECT_FALSE(form->LbAnno()->isVisibleTo(form.get()));
    EXPECT_FALSE(vendite->isVisibleTo(form.get()));

    form->SbElabora()->click();
    EXPECT_EQ(prompter.questions,
        QStringList {QStringLiteral("Confermare l'archiviazione dal 01/01/2024 al 31/12/2024?"
                                    "\n\rVendite: 30")});
    // The click returns with the run still going; the wait below spins the event loop that lets it
    // finish.
    EXPECT_TRUE(form->running());
    EXPECT_FALSE(form->SbElabora()->isEnabled());
    EXPECT_TRUE(form->SbAnnulla()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->running(); }, 60000));
    EXPECT_EQ(prompter.informations,
        QStringList {TWnArchiviazione::Terminata
            + QStringLiteral("\n\rRighe archiviate:\n\rVendite - Venditat: 30")});
    EXPECT_TRUE(form->SbElabora()->isEnabled());
    EXPECT_FALSE(form->SbAnnulla()->isEnabled());
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 0);
    EXPECT_EQ(form->GTotale()->value(), 8);
    // An assertion that stops the test, because item(4) on a shorter list would be a null pointer.
    ASSERT_EQ(form->LbPassi()->count(), int(TDmArchiviazione::NumeroPassi));
    EXPECT_EQ(form->LbPassi()->item(0)->text(), QStringLiteral("Vendite"));
    EXPECT_EQ(form->LbPassi()->item(4)->text(), QStringLiteral("Vendite CP"));
    // After the end the year stays on view with the last value, while the sales gauge is hidden
    // again.
    EXPECT_TRUE(anno->isVisibleTo(form.get()));
    EXPECT_TRUE(form->LbAnno()->isVisibleTo(form.get()));
    EXPECT_EQ(form->LbAnno()->text(), QStringLiteral("2024"));
    EXPECT_FALSE(vendite->isVisibleTo(form.get()));
    EXPECT_FALSE(
        form->findChild<QProgressBar *>(QStringLiteral("GVendita"))->isVisibleTo(form.get()));
}

TEST_P(ArchiviazioneFormTest, CancelAsksAndStopsTheRunAtTheNextSlice)
{
    // Used in order: yes to starting, no to the first cancel, yes to the second.
    prompter.answers = {true, false, true};
    form->SbElabora()->click();
    // "No" goes on with the run; "Yes" stops it.
    form->SbAnnulla()->click();
    ASSERT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(prompter.questions.at(1), TWnArchiviazione::DomandaAnnulla);
    EXPECT_TRUE(form->running());
    form->SbAnnulla()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->running(); }, 60000));
    ASSERT_EQ(prompter.informations.size(), 1);
    EXPECT_TRUE(
        prompter.informations.at(0).startsWith(TWnArchiviazione::Bloccata + QStringLiteral("\n\r")))
        << prompter.informations.at(0).toStdString();
    // Nothing was moved twice or lost: the headers are in one place or the other.
    Database history {TestSupport::session()};
    history.open(TDmArchiviazione::HistoryParams(db->params(), form->EtPath()->text()));
    // A run stopped early may not have created the year's table, which counts as zero rows
    // archived.
    const int archived = history.hasTable(QStringLiteral("VenditaT_2024"))
        ? count(history, QStringLiteral("VenditaT_2024"))
        : 0;
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")) + archived, 30);
    // The sum above would also hold for a completed run; this shows that the cancel really cut it
    // short.
    EXPECT_LT(archived, 30);
    // The closing message tells the headers moved.
    const QString told = archived == 0 ? QStringLiteral("Nessuna riga archiviata")
                                       : QStringLiteral("Vendite - Venditat: %1").arg(archived);
    EXPECT_TRUE(prompter.informations.at(0).endsWith(told))
        << prompter.informations.at(0).toStdString();
}

// The operator clicks into a period field, clears it and types the date.
void typeDate(QLineEdit *edit, const QString &text)
{
    // The click lands near the left edge, so End must follow for the backspaces to reach the whole
    // text. Twelve exceed the ten characters of a date, and the surplus does nothing on an empty
    // field.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST_P(ArchiviazioneFormTest, TypedDatesAreThePeriodAndNoMovesNothing)
{
    form->show();
    typeDate(form->EtDal(), QStringLiteral("24/03/2024"));
    typeDate(form->EtAl(), QStringLiteral("26/03/2024"));
    EXPECT_EQ(form->EtDal()->text(), QStringLiteral("24/03/2024"));
    prompter.answers = {false, true};
    // "No" to the question moves nothing.
    form->SbElabora()->click();
    EXPECT_FALSE(form->running());
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 30);
    form->SbElabora()->click();
    // The last day counts in full: the rows are at 13:00 on the 24th, 25th and 26th, and an end at
    // midnight opening the 26th would find only two.
    const QString question
        = QStringLiteral("Confermare l'archiviazione dal 24/03/2024 al 26/03/2024?\n\rVendite: 3");
    EXPECT_EQ(prompter.questions, (QStringList {question, question}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->running(); }, 60000));
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 27);
    EXPECT_EQ(prompter.informations,
        QStringList {TWnArchiviazione::Terminata
            + QStringLiteral("\n\rRighe archiviate:\n\rVendite - Venditat: 3")});

    // Back again, and a date that is no date is refused before anything is asked.
    form->RbRecupero()->setChecked(true);
    form->SbElabora()->click();
    // The live table has no rows left in this period, so the three counted here are those in the
    // archive.
    EXPECT_EQ(prompter.questions.last(),
        QStringLiteral("Confermare il recupero dal 24/03/2024 al 26/03/2024?\n\rVendite: 3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->running(); }, 60000));
    EXPECT_EQ(count(*db, QStringLiteral("Venditat")), 30);
    EXPECT_TRUE(prompter.informations.last().endsWith(
        QStringLiteral("Righe recuperate:\n\rVendite - Venditat: 3")));
    typeDate(form->EtAl(), QStringLiteral("31/02/2024"));
    // Earlier runs have already left questions in the list, so the size is compared before and
    // after the click.
    const qsizetype asked = prompter.questions.size();
    form->SbElabora()->click();
    EXPECT_EQ(prompter.questions.size(), asked);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.at(0).contains(QStringLiteral("Data errata")));
    EXPECT_FALSE(form->running());
}

// The TEST_P bodies become runnable tests only through this; the parameter is the driver kind that
// TearDown checks.
DESK_DB_INSTANTIATE(ArchiviazioneFormTest);
