// The structure and import/export tabs on the demo venue, offscreen, on SQLite
// and PostgreSQL: the structure of a table and its report, the comparisons of
// two tables and two databases, an export and a re-import with key violations.
#include "BrowserTabUi.h"
#include "Database.h"
#include "DbEngineConfig.h"
#include "DemoVenueCopy.h"
#include "ProgramFolder.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "StructureCompare.h"
#include "SystemClock.h"
#include "TImportExportTab.h"
#include "TStructureTab.h"
#include "TempAliases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace quorlo;

namespace {

// What the tabs showed, instead of message boxes, previews and the text viewer.
struct RecordingUi : BrowserTabUi {
    // Tests check errors as a whole at the end, so an unexpected message from any earlier step
    // also makes them fail.
    QStringList errors, infos, openedFiles;
    QList<ReportDocument> reports;
    // Runs parallel to reports: entry i tells whether report i was asked for as a preview.
    QList<bool> previews;
    void showError(QWidget *, const QString &text) override { errors << text; }
    void showInfo(QWidget *, const QString &text) override { infos << text; }
    void showReport(QWidget *, const ReportDocument &document, bool preview) override
    {
        reports << document;
        previews << preview;
    }
    void openTextFile(QWidget *, const QString &path) override { openedFiles << path; }
    QString chooseFolder(QWidget *, const QString &) override { return {}; }
};

// The open-table dialog's answers, scripted.
struct ScriptedChooser : TableChooser {
    // Left empty, these stand for a cancelled dialog; a test sets them before the click that asks.
    std::optional<BrowserTable> table, source;
    int asked = 0;
    std::optional<BrowserTable> chooseTable(QWidget *) override
    {
        ++asked;
        return table;
    }
    std::optional<BrowserTable> chooseSource(QWidget *) override
    {
        ++asked;
        return source;
    }
};

// Each test in this fixture runs once per database engine, on its own temporary folder and its own
// copy of the venue, so changes made by one test do not reach another.
class BrowserTabsTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        ASSERT_TRUE(m_dir.isValid());
        m_venue = std::make_unique<TestSupport::DemoVenueCopy>(m_dir.path(), GetParam());
        // The session must know this configuration file before the databases below are opened by
        // alias name.
        TestSupport::session().setConfigFileName(m_venue->engineConfigFile());
        // Reports and error tables are placed in the program folder, so pointing it at the
        // temporary folder keeps them out of the real one and lets tests find them.
        ProgramFolder::setPath(m_dir.path());
        // A second database beside the venue's: another folder or schema.
        DbEngineConfig config(m_venue->engineConfigFile());
        // The second alias starts as a copy of the venue's, so connection settings carry over and
        // only the name and the place of the data change.
        AliasParams other = config.alias(QStringLiteral("CUVOMATEURO"));
        other.name = QStringLiteral("SECONDO");
        if (GetParam() == DriverKind::Sqlite) {
            other.path = m_dir.filePath(QStringLiteral("secondo"));
            other.fileName = QStringLiteral("SECONDO.sqlite");
            // SQLite creates a missing database file but not its folder.
            QDir().mkpath(other.path);
        } else {
            other.schema = QStringLiteral("secondo");
        }
        // The alias has to be stored before m_other opens it by name.
        config.addAlias(other);
        m_db = std::make_unique<Database>(TestSupport::session());
        m_db->open(QStringLiteral("CUVOMATEURO"));
        m_other = std::make_unique<Database>(TestSupport::session());
        m_other->open(QStringLiteral("SECONDO"));
    }
    void TearDown() override
    {
        // The databases are closed before the venue copy they use is removed. This also runs after
        // a skipped or failed SetUp, where resetting a null pointer does nothing.
        m_db.reset();
        m_other.reset();
        m_venue.reset();
    }

    BrowserTable venueTable(const QString &table) const
    {
        return BrowserTable {m_db.get(), QStringLiteral("CUVOMATEURO"), false, table};
    }
    // With an empty name this describes the database without a table, as the source dialog would
    // answer.
    BrowserTable otherTable(const QString &table) const
    {
        return BrowserTable {m_other.get(), QStringLiteral("SECONDO"), false, table};
    }
    // Values are turned into strings, so results compare by their text whatever numeric type a
    // driver returns.
    QStringList column(Database &db, const QString &sql)
    {
        QStringList out;
        for (const QVariant &v : SqlHelpers::colonna(db, sql))
            out << v.toString();
        return out;
    }
    static QString text(QTableWidget *g, int row, int col)
    {
        // A missing cell yields a text no expectation contains, so the check fails with a readable
        // message instead of crashing on a null item.
        return g->item(row, col) ? g->item(row, col)->text() : QStringLiteral("<none>");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
    std::unique_ptr<Database> m_db, m_other;
    ScriptedChooser m_chooser;
    RecordingUi m_ui;
};

TEST_P(BrowserTabsTest, StructureOfAVenueTableAndItsReport)
{
    TStructureTab tab(m_chooser);
    tab.setUi(m_ui);
    tab.resize(800, 600);
    // isVisible is true only when the parents are shown too, so without this call the visibility
    // checks after setTable would fail.
    tab.show();
    EXPECT_FALSE(tab.fieldGrid()->isVisible());
    EXPECT_FALSE(tab.compareTableButton()->isEnabled());

    // Attached before setTable, so it counts exactly the one announcement that loading a table
    // makes.
    QSignalSpy fields(&tab, &TStructureTab::fieldListChanged);
    tab.setTable(venueTable(QStringLiteral("T_iva")));
    EXPECT_TRUE(tab.fieldGrid()->isVisible());
    EXPECT_TRUE(tab.compareTableButton()->isEnabled());
    QTableWidget *g = tab.fieldGrid();
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(text(g, 0, 0), "1");
    EXPECT_EQ(text(g, 0, 1).toUpper(), "ID");
    EXPECT_EQ(text(g, 0, 2), "LongInt");
    // An integer field has size 0 and therefore shows the dash.
    EXPECT_EQ(text(g, 0, 3), "  - ");
    EXPECT_EQ(text(g, 0, 5), "Sì");
    EXPECT_EQ(text(g, 0, 6), "Sì");
    // No index has been set, so the primary key field ID is the red one and DESCRIZIONE in the
    // next row is not.
    EXPECT_EQ(g->item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(text(g, 1, 2), "String");
    EXPECT_EQ(text(g, 1, 3), "60");
    EXPECT_EQ(text(g, 1, 5), "No");
    EXPECT_NE(g->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(g->item(1, 2)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(text(g, 4, 2), "DateTime");
    QTableWidget *ix = tab.indexGrid();
    ASSERT_GE(ix->rowCount(), 1);
    EXPECT_EQ(text(ix, 0, 1), "<indice primario>");
    EXPECT_EQ(text(ix, 0, 3), "Sì");
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.at(0).at(0).toStringList().size(), 6);
    // The picture is written only when the variable names a folder; ordinary runs leave nothing
    // behind.
    if (qEnvironmentVariableIsSet("QUORLO_SHOTS"))
        tab.grab().save(qEnvironmentVariable("QUORLO_SHOTS") + "/struttura.png");

    tab.BTN_ANTEPRIMAClick();
    tab.BTN_STAMPAClick();
    ASSERT_EQ(m_ui.reports.size(), 2);
    // Preview was clicked first, then print, and both must reach showReport in that order with the
    // matching flag.
    EXPECT_EQ(m_ui.previews, QList<bool>({true, false}));
    if (qEnvironmentVariableIsSet("QUORLO_SHOTS"))
        ReportOutput::writePdf(
            m_ui.reports[0], qEnvironmentVariable("QUORLO_SHOTS") + "/tracciato.pdf");
    const QStringList lines = m_ui.reports[0].pageLines(0);
    EXPECT_TRUE(lines.value(0).startsWith("Stampa Tabella: " + m_db->tableName("T_iva")));
    // The expected count is read from the table instead of being written here, so the test does
    // not depend on how many rows the demo data has.
    const int count = column(*m_db, "SELECT COUNT(*) FROM T_iva").value(0).toInt();
    EXPECT_GT(count, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("N. Record: %1").arg(count)))
        << lines.join('\n').toStdString();

    // The index chosen in the table tab marks its own fields.
    m_db->exec("CREATE INDEX T_IVA_DESCR ON T_iva (DESCRIZIONE)");
    // Setting the same table again makes the tab read the structure afresh; the index just created
    // would not appear otherwise.
    tab.setTable(venueTable(QStringLiteral("T_iva")));
    EXPECT_EQ(tab.indexGrid()->rowCount(), 2);
    // The name is taken from the grid, so this also proves that what the grid displays is accepted
    // by setIndexName. Row 0 is the primary index, row 1 the new one.
    tab.setIndexName(text(tab.indexGrid(), 1, 1));
    EXPECT_NE(g->item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(g->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    // The primary index's display text must lead back to the primary key: ID turns red again.
    tab.setIndexName(QStringLiteral("<indice primario>"));
    EXPECT_EQ(g->item(0, 1)->foreground().color(), QColor(255, 0, 0));

    // No table chosen: the grids go.
    tab.setTable(venueTable({}));
    EXPECT_FALSE(tab.fieldGrid()->isVisible());
    EXPECT_FALSE(tab.compareTableButton()->isEnabled());
    EXPECT_TRUE(m_ui.errors.isEmpty()) << m_ui.errors.join('\n').toStdString();
}

TEST_P(BrowserTabsTest, ComparesATableAndTheDatabaseWithAChangedField)
{
    // This table has DESCRIZIONE at 80 characters where the venue has 60, the difference the
    // reports must find. PostgreSQL has no type called DOUBLE, hence the two spellings of the IVA
    // column; both must read back as the same kind, or the field types would not be reported as
    // OK.
    m_other->exec("CREATE TABLE T_iva (ID INTEGER NOT NULL, DESCRIZIONE VARCHAR(80), IVA "
        + QString(GetParam() == DriverKind::Sqlite ? "DOUBLE" : "DOUBLE PRECISION")
        + ", UTENTE VARCHAR(50), DATAMODIFICA TIMESTAMP, STATORECORD VARCHAR(1), "
          "PRIMARY KEY (ID))");
    TStructureTab tab(m_chooser);
    tab.setUi(m_ui);
    tab.setTable(venueTable("T_iva"));

    // Cancelled: nothing written.
    tab.BtnConfrontaStrutturaTabellaClick();
    EXPECT_TRUE(m_ui.openedFiles.isEmpty());

    // The lower-case name checks that the table is found whatever the case, while the report
    // prints it as it was given.
    m_chooser.table = otherTable("t_iva");
    tab.BtnConfrontaStrutturaTabellaClick();
    ASSERT_EQ(m_ui.openedFiles.size(), 1);
    EXPECT_EQ(m_ui.openedFiles[0], QDir(m_dir.path()).filePath("ConfrontoStruttura.txt"));
    QFile report(m_ui.openedFiles[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("TABELLA1 = CUVOMATEURO/T_iva\r\nTABELLA2 = SECONDO/t_iva\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("  Dimensioni campi\t: diversi\r\n"));
    EXPECT_TRUE(text.contains("  Tipo campi\t\t: OK\r\n"));
    // The number in brackets is the field's position: DESCRIZIONE is field 2 on both sides, with
    // the sizes 60 and 80 after the type.
    EXPECT_TRUE(text.contains("\tTabella1 [2]\tString\t(60)\r\n\tTabella2 [2]\tString\t(80)\r\n"));

    // Only the database matters for this comparison, so the table name stays empty.
    m_chooser.source = otherTable({});
    QSignalSpy progress(&tab, &TStructureTab::progressChanged);
    tab.BtnConfrontaStrutturaDatabaseClick();
    ASSERT_EQ(progress.size(), 1); // one table in both databases
    EXPECT_EQ(progress.at(0).at(0).toInt(), 100);
    ASSERT_EQ(m_ui.openedFiles.size(), 2);
    QFile dirReport(QDir(m_dir.path()).filePath("ConfrontoDirectory.txt"));
    ASSERT_TRUE(dirReport.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(dirReport.readAll()).split("\r\n");
    // The five lines after the first three are compared. The "\r" entry is a report line holding a
    // carriage return of its own, which remains after splitting at "\r\n".
    EXPECT_EQ(lines.mid(3, 5),
        QStringList({"DATABASE 1 = CUVOMATEURO", "DATABASE 2 = SECONDO", "\r",
            "Elenco tabelle con struttura diversa:", "\tT_IVA"}));
    const qsizetype missing = lines.indexOf("  Database 2:");
    // indexOf gives -1 when the heading is absent; stopping here keeps the next checks from
    // searching the wrong part of the report.
    ASSERT_GT(missing, 0);
    // Every venue table but T_iva is missing from the second database.
    EXPECT_TRUE(lines.mid(missing).contains("\tTAB_ARTI"));
    EXPECT_FALSE(lines.mid(missing).contains("\tT_IVA"));
    EXPECT_TRUE(m_ui.errors.isEmpty()) << m_ui.errors.join('\n').toStdString();
}

TEST_P(BrowserTabsTest, ExportAndReimportWithKeyViolations)
{
    TImportExportTab tab(m_chooser);
    tab.setUi(m_ui);
    tab.resize(800, 600);
    tab.show();
    tab.setTable(venueTable("T_iva"));
    EXPECT_EQ(tab.LB_LOCALE->text(), "CUVOMATEURO/T_iva");
    EXPECT_FALSE(tab.Panel1->isVisible());

    // The remote table: the second database, the name left to the local one.
    m_chooser.table = otherTable({});
    tab.RxSpeedButton1Click();
    EXPECT_TRUE(tab.Panel1->isVisible());
    EXPECT_EQ(tab.LB_REMOTA->text(), "SECONDO/T_iva");
    EXPECT_EQ(tab.ComboBox2->currentText(), "Append");
    EXPECT_EQ(tab.EDSalvaConNome->text(), "T_iva");
    EXPECT_EQ(tab.EdPathTabelleErroriIO->text(), m_dir.path());

    // Copy: a new table in the second database with the venue's rows.
    tab.ComboBox2->setCurrentIndex(4);
    // The slot is called directly, so the controls are up to date here whether or not a change
    // made by code triggers it.
    tab.ComboBox2Change();
    EXPECT_FALSE(tab.SpeedButton14->isEnabled());
    EXPECT_TRUE(tab.Panel2->isVisible());
    EXPECT_FALSE(tab.Memo1->isVisible());
    EXPECT_EQ(tab.LbEstensione->text(), ".db");
    QSignalSpy moved(&tab, &TImportExportTab::dataMoved);
    tab.SpeedButton8Click();
    ASSERT_TRUE(m_ui.errors.isEmpty()) << m_ui.errors.join('\n').toStdString();
    EXPECT_EQ(m_ui.infos, QStringList({"Operazione completata"}));
    EXPECT_EQ(moved.size(), 1);
    // Each record becomes one string such as "1|text", so whole tables compare as lists and
    // section can take the ID or the description apart again.
    const QString rows = "SELECT ID || '|' || DESCRIZIONE FROM T_iva ORDER BY ID";
    const QStringList venueRows = column(*m_db, rows);
    ASSERT_FALSE(venueRows.isEmpty());
    EXPECT_EQ(column(*m_other, rows), venueRows);

    // An import in mode "Copy" moves nothing and still completes.
    tab.SpeedButton14Click();
    EXPECT_EQ(m_ui.infos.size(), 2);
    EXPECT_EQ(column(*m_db, rows), venueRows);

    // Re-imported with Append: every record is a key violation, kept in the
    // error table of the program folder's database; the venue's rows stay.
    m_other->exec(
        "UPDATE T_iva SET DESCRIZIONE = 'CAMBIATA' WHERE ID = " + venueRows[0].section('|', 0, 0));
    tab.ComboBox2->setCurrentIndex(0);
    tab.ComboBox2Change();
    EXPECT_TRUE(tab.SpeedButton14->isEnabled());
    EXPECT_TRUE(tab.Memo1->isVisible());
    tab.CbxMapping->click();
    // One mapping line is expected for each of the table's six fields.
    EXPECT_EQ(tab.Memo1->toPlainText().split('\n').size(), 6);
    tab.SpeedButton14Click();
    ASSERT_TRUE(m_ui.errors.isEmpty()) << m_ui.errors.join('\n').toStdString();
    // The venue still has its old description, so the rejected records overwrote nothing.
    EXPECT_EQ(column(*m_db, rows), venueRows);
    // The error tables are looked for in an SQLite file in the program folder on both engines. It
    // is opened from parameters built here, without adding an alias to the configuration.
    Database errors {TestSupport::session()};
    AliasParams e;
    e.name = "ERRORI";
    e.path = m_dir.path();
    e.fileName = "Quorlo.sqlite";
    errors.open(e);
    EXPECT_EQ(column(errors, "SELECT COUNT(*) FROM TB_KeyViolTableName").value(0).toInt(),
        venueRows.size());

    // With AbortOnKeyViol the first violation stops the import with the engine's message.
    tab.CheckBox4->setChecked(true);
    tab.SpeedButton14Click();
    ASSERT_EQ(m_ui.errors.size(), 1);
    EXPECT_TRUE(m_ui.errors[0].contains("violazione di chiave")) << m_ui.errors[0].toStdString();
    // Switched off again, so the Update below runs without the abort option.
    tab.CheckBox4->setChecked(false);

    // "Update" takes the changed description and keeps the replaced record.
    tab.ComboBox2->setCurrentIndex(1);
    tab.ComboBox2Change();
    tab.SpeedButton14Click();
    // section from 1 returns everything after the first bar, so a description containing a bar
    // would stay whole.
    EXPECT_EQ(column(*m_db, rows).value(0).section('|', 1), "CAMBIATA");
    // Exactly one row is expected, holding the description as it was before the update: the record
    // changed on the remote side.
    EXPECT_EQ(column(errors, "SELECT DESCRIZIONE FROM TB_ChangedTableName"),
        QStringList({venueRows[0].section('|', 1)}));
    if (qEnvironmentVariableIsSet("QUORLO_SHOTS"))
        tab.grab().save(qEnvironmentVariable("QUORLO_SHOTS") + "/importexport.png");
}

POS_INSTANTIATE_ON_ENGINES(BrowserTabsTest);

} // namespace

namespace {

// The same venue on both engines has the same structure: kinds, sizes, keys and
// indexes are read back as the catalogue made them.
TEST(BrowserTabsEngines, SqliteAndPostgresVenuesCompareEqual)
{
    POS_SKIP_WITHOUT_ENGINE(DriverKind::Postgres);
    // Each venue copy has a folder of its own, so neither overwrites the other's files.
    QTemporaryDir liteDir, pgDir;
    const TestSupport::DemoVenueCopy lite(liteDir.path());
    const TestSupport::DemoVenueCopy pg(pgDir.path(), DriverKind::Postgres);
    // Declared after the copies, so both databases are destroyed, and with that closed, before the
    // venues they use.
    Database a(TestSupport::session()), b(TestSupport::session());
    // Both configurations use the same alias name, so the parameters are read from each file and
    // passed directly; opening by name through the one shared session could not tell them apart.
    a.open(DbEngineConfig(lite.engineConfigFile()).alias(QStringLiteral("CUVOMATEURO")));
    b.open(DbEngineConfig(pg.engineConfigFile()).alias(QStringLiteral("CUVOMATEURO")));
    const QStringList lines
        = confrontoDirectoryLines(a, "SQLite", b, "PostgreSQL", SystemClock::now());
    EXPECT_FALSE(lines.contains("Elenco tabelle con struttura diversa:"))
        << lines.join('\n').toStdString();
    // The two headings with nothing between or after them mean that no table is missing on either
    // side. Together with the check above, the venues have the same tables with the same
    // structure.
    EXPECT_EQ(
        lines.mid(lines.indexOf("  Database 1:")), QStringList({"  Database 1:", "  Database 2:"}))
        << lines.join('\n').toStdString();
}

} // namespace
