/*
 * Drives the lookups form through its own controls and checks the outcome in the database, in the
 * labels and in the files it writes. The fixture builds the catalogue, the exporter and the
 * variant updater first, because the form works with plain pointers to them, and then shows the
 * form. A test picks a tab, types into the bound widgets and presses navigator buttons, then reads
 * the rows back with SQL. Errors, questions and messages end up in the shared prompter, where the
 * tests inspect them or queue answers beforehand.
 */
#include "Database.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "ExportSetup.h"
#include "LookupsFixture.h"
#include "TDmAggiornaVarianti.h"
#include "TFRM_TABELL1.h"
#include "TLookupCatalogue.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <utility>

namespace {

// Members are destroyed in reverse order of declaration, so the form goes before the modules it
// points to, and the modules before the databases whose addresses they were given. Keep that order
// when adding a member.
class Tabell1FormTest : public LookupsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since everything below relies on its database, folder and
        // prompter.
        LookupsTest::SetUp();
        rr.open(QStringLiteral("CUVORCONFIGEURO"));
        catalogue = std::make_unique<TLookupCatalogue>(&db(), &rr);
        // The catalogue's tables are numbered from 1 up to and including Count, unlike the form's
        // tabs, which start at 0.
        for (int n = 1; n <= TLookupCatalogue::Count; ++n)
            catalogue->open(n);
        exporter = std::make_unique<TDmExportTable>(&db(), prompter, makeExportSettings(dir()));
        touch.open(QStringLiteral("CUVOTAPEURO"));
        varianti = std::make_unique<TDmAggiornaVarianti>(&db(), &touch, prompter,
            std::make_unique<IniFile>(dir() + QStringLiteral("/Cuvodesk.ini")));
        varianti->setConfiguraPalmare(false);
        makeForm();
    }
    void TearDown() override
    {
        // The form must go while the database is still there, hence before the base fixture's
        // teardown.
        form.reset();
        LookupsTest::TearDown();
    }
    void makeForm()
    {
        // Without this reset the new form would be built while the old one still existed, since an
        // assignment frees the old object only after the new one is made.
        form.reset();
        form = std::make_unique<TFRM_TABELL1>(&db(), nullptr, &prompter,
            TFRM_TABELL1::Modules {exporter.get(), varianti.get(), nullptr});
        form->setCatalogue(catalogue.get());
        form->show();
        // Later checks of isVisible() and of keyboard focus need a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Presses a navigator's button by the navigator's object name. A failed ASSERT leaves only
    // this helper: the failure is recorded, but the calling test goes on.
    void click(const char *navigator, DatasetNavigator::Button b)
    {
        auto *nav = form->findChild<DatasetNavigator *>(QLatin1String(navigator));
        ASSERT_TRUE(nav);
        // Qt ignores click() on a disabled button, so without this check a press that did nothing
        // would show up only later, as a puzzling result.
        ASSERT_TRUE(nav->button(b)->isEnabled()) << navigator << " " << int(b);
        nav->button(b)->click();
    }
    // Types into the widget bound to a field of the active tab.
    void type(const QString &field, const QString &text)
    {
        // The field is looked up on the active tab, so setActiveTab() has to come before type().
        QWidget *w = form->fieldWidget(form->activeTab(), field);
        ASSERT_TRUE(w) << field.toStdString();
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setFocus();
            // The old text is selected so that the first key replaces it instead of adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            // For a check box the text "S" means ticked and any other text unticked. It is clicked
            // only when its state differs, since a click on a box already right would undo it.
            if (box->isChecked() != (text == QLatin1String("S")))
                box->click();
        }
    }
    QVariant stored(const QString &sql) { return scalar(sql); }

    Database rr {TestSupport::session()};
    Database touch {TestSupport::session()};
    std::unique_ptr<TLookupCatalogue> catalogue;
    std::unique_ptr<TDmExportTable> exporter;
    std::unique_ptr<TDmAggiornaVarianti> varianti;
    std::unique_ptr<TFRM_TABELL1> form;
};

// A VAT rate, a payment kind, a room with a table and a print sector, each created,
// edited and deleted through the form's own controls.
TEST_F(Tabell1FormTest, TheVenuesTablesAreCreatedEditedAndDeletedThroughTheForm)
{
    // The key is pasted into the WHERE clause as SQL text, so a text key carries its own quotes:
    // 'S' for the payment kind, but plain 5 for the rate.
    struct Case {
        int tab;
        const char *table;
        QList<QPair<QString, QString>> values;
        const char *key;
        QString editField;
        QString edited;
    };
    // The order matters: sector 7 comes before room 3, which prints to it, and room 3 before table
    // 31, which stands in it.
    const Case cases[] = {
        {TDmTabell1::Iva, "T_iva", {{"ID", "5"}, {"DESCRIZIONE", "IVA 5%"}, {"IVA", "5"}}, "5",
            "DESCRIZIONE", "IVA cinque"},
        {TDmTabell1::ModPagam, "Tab_mpag", {{"ID", "S"}, {"DESCRIZIONE", "Satispay"}}, "'S'",
            "FL_RIBA", "S"},
        {TDmTabell1::Settori, "Tab_cdc",
            {{"ID", "7"}, {"DESCRIZIONE", "Griglia"}, {"STAMPASETTORE", "S"}}, "7", "DESCRIZIONE",
            "Brace"},
        {TDmTabell1::Sale, "T_SALA",
            {{"ID", "3"}, {"DESCRIZIONE", "Giardino"}, {"SETTORESTAMPA", "7"}}, "3", "DESCRIZIONE",
            "Dehors"},
        {TDmTabell1::Tavoli, "T_tavolo",
            {{"ID", "31"}, {"DESCRIZIONE", "Tavolo 31"}, {"ID_SALA", "3"}, {"NR_POSTI", "4"}}, "31",
            "NR_POSTI", "8"},
    };
    // Runs before room 3 and table 31 exist, so what the file later says of them must come from
    // the post. The final check reads 7 bytes at offset 30 * 7 = 210, the place of table 31
    // counting from 1: 031 for the table, 07 for the sector of its room, then CR LF.
    exporter->ExportTable(TDmExportTable::Tavoli);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        form->setActiveTab(c.tab);
        click("DB_NAV3", DatasetNavigator::Insert);
        // The values are typed in the order listed, the code first.
        for (const auto &[field, text] : c.values)
            type(field, text);
        click("DB_NAV1", DatasetNavigator::Post);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
        // Shared by the count and by the read after the edit; it starts with a space because it
        // follows the column name directly.
        const QString where = QStringLiteral(" FROM %1 WHERE ID = %2")
                                  .arg(QLatin1String(c.table), QLatin1String(c.key));
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*)") + where).toInt(), 1);
        // No Edit button is pressed: the row just posted is still current, and typing into a bound
        // widget is enough to change it.
        type(c.editField, c.edited);
        click("DB_NAV1", DatasetNavigator::Post);
        EXPECT_EQ(stored(QStringLiteral("SELECT ") + c.editField + where).toString(), c.edited);
    }
    // The table's decode fields name its room.
    form->setActiveTab(TDmTabell1::Tavoli);
    // The room was created as Giardino and renamed Dehors, so the label proves that the renamed
    // row is read; it shows the name in lower case.
    EXPECT_EQ(
        form->findChild<QLabel *>(QStringLiteral("LBL_DECOD1"))->text(), QStringLiteral("dehors"));
    // The posted table went to the export file with its room's sector.
    EXPECT_EQ(
        TestSupport::readFile(dir() + QStringLiteral("/nuvex/export/TAVOLI.DAT")).mid(30 * 7, 7),
        QByteArray("03107\r\n"));

    // Walks the cases backwards, so that the table goes before its room and the room before its
    // sector.
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        form->setActiveTab(it->tab);
        // Deletes the tab's current row, which is still the one created above, as nothing has
        // moved the tab since.
        click("DB_NAV3", DatasetNavigator::Delete);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2")
                             .arg(QLatin1String(it->table), QLatin1String(it->key)))
                      .toInt(),
            0)
            << it->table;
    }
}

TEST_F(Tabell1FormTest, AMissingCodeIsShownAndTheRowStaysInInsert)
{
    form->setActiveTab(TDmTabell1::Casse);
    click("DB_NAV3", DatasetNavigator::Insert);
    // The code is left empty on purpose; the description alone must not be enough to post.
    type(QStringLiteral("DESCRIZIONE"), QStringLiteral("Cassa terrazza"));
    click("DB_NAV1", DatasetNavigator::Post);
    // Compares the whole list, so a second message for the same failed post would fail too.
    EXPECT_EQ(prompter.errors, QStringList {TDmTabell1::CodiceMancante});
    EXPECT_EQ(form->dm().TB(TDmTabell1::Casse)->state(), DatasetState::Insert);
    // While inserting, moving and searching are off; another tab has them back.
    EXPECT_FALSE(form->findChild<DatasetNavigator *>(QStringLiteral("DB_NAV2"))->isEnabled());
    form->setActiveTab(TDmTabell1::Iva);
    EXPECT_TRUE(form->findChild<DatasetNavigator *>(QStringLiteral("DB_NAV2"))->isEnabled());
    form->setActiveTab(TDmTabell1::Iva);
    // A second insertion left pending, besides the one still open on Casse, so that closing finds
    // two tables to ask about.
    click("DB_NAV3", DatasetNavigator::Insert);
    // Closing asks once for each table with a pending insertion.
    prompter.answers = {false, false};
    form->reject();
    // Both questions were answered No, yet the form closes and the insertion on Casse is dropped.
    EXPECT_EQ(prompter.questions.count(TDataForm::PendingChangesQuestion), 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->dm().TB(TDmTabell1::Casse)->isEditing());
}

// The operators' code is only shown, bound or not: typed into, it stays; a new operator
// takes the next code and is stored with the description typed.
TEST_F(Tabell1FormTest, ANewVariantOperatorTakesTheNextCodeWhichIsNotTyped)
{
    // COALESCE turns the NULL of an empty table into 0, so the first operator would be expected to
    // get code 1.
    const int last = stored(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM T_Opera_var")).toInt();
    form->setActiveTab(TDmTabell1::OperatoriVarianti);
    click("DB_NAV3", DatasetNavigator::Insert);
    auto *code = qobject_cast<QLineEdit *>(
        form->fieldWidget(TDmTabell1::OperatoriVarianti, QStringLiteral("ID")));
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isReadOnly());
    // The code is shown as soon as the insertion starts, before anything is posted.
    EXPECT_EQ(code->text(), QString::number(last + 1));
    // A read-only line edit takes no keys, so the code must be the same after this as before.
    type(QStringLiteral("ID"), QStringLiteral("77"));
    EXPECT_EQ(code->text(), QString::number(last + 1));
    type(QStringLiteral("DESCRIZIONE"), QStringLiteral("EXTRA"));
    click("DB_NAV1", DatasetNavigator::Post);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT DESCRIZIONE FROM T_Opera_var WHERE ID = %1").arg(last + 1))
            .toString(),
        QStringLiteral("EXTRA"));
    // Together with the check above, this shows that the row was filed under the proposed code and
    // not under the one typed.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM T_Opera_var WHERE ID = 77")).toInt(), 0);
}

TEST_F(Tabell1FormTest, DecodeLabelsFollowTheRecord)
{
    form->setActiveTab(TDmTabell1::Tavoli);
    // The test moves the dataset directly, without the navigator, so the labels have to react to
    // the change of record itself.
    Table *t = form->dm().TB(TDmTabell1::Tavoli);
    auto *label = form->findChild<QLabel *>(QStringLiteral("LBL_DECOD1"));
    auto *waiter = form->findChild<QLabel *>(QStringLiteral("LBL_DECOD3"));
    ASSERT_TRUE(t->locate(QStringLiteral("ID"), {21}));
    EXPECT_EQ(label->text(), QStringLiteral("veranda"));
    EXPECT_EQ(waiter->text(), QStringLiteral("....")); // waiter 0
    // A second move, with no change of tab in between, must replace the first room's name.
    ASSERT_TRUE(t->locate(QStringLiteral("ID"), {1}));
    EXPECT_EQ(label->text(), QStringLiteral("sala interna"));
}

TEST_F(Tabell1FormTest, MessageStylesExcludeOneAnother)
{
    form->setActiveTab(TDmTabell1::Messaggi);
    Table *t = form->dm().TB(TDmTabell1::Messaggi);
    ASSERT_TRUE(t->locate(QStringLiteral("ID"), {1}));
    // Looks the widget up by field name on the messages tab; a field bound to something other than
    // a check box would give null.
    auto box = [this](const char *f) {
        return qobject_cast<QCheckBox *>(form->fieldWidget(TDmTabell1::Messaggi, QLatin1String(f)));
    };
    // The four clicks cover two pairs. Enlarged replaces compressed and black replaces colour,
    // while the choice made in the first pair survives the clicks in the second.
    box("FL_COMPRNORMMESS")->click();
    box("FL_ESPDALTMESS")->click();
    box("FL_COLOREMESS")->click();
    box("FL_NEROMESS")->click();
    // The message's other flags are no print style: ticking one leaves the styles alone.
    if (box("FL_MODIFICABILE")->isChecked())
        box("FL_MODIFICABILE")->click();
    // The box was unticked above if need be, so this click is sure to tick it.
    box("FL_MODIFICABILE")->click();
    click("DB_NAV1", DatasetNavigator::Post);
    // The flags are joined in the order of the SELECT: N compressed, S enlarged, N colour, S
    // black, S modifiable, hence NSNSS.
    EXPECT_EQ(stored(QStringLiteral("SELECT FL_COMPRNORMMESS || FL_ESPDALTMESS || FL_COLOREMESS || "
                                    "FL_NEROMESS || FL_MODIFICABILE FROM T_messaggi WHERE ID = 1"))
                  .toString(),
        QStringLiteral("NSNSS"));
}

TEST_F(Tabell1FormTest, TheToolBarFollowsTheTab)
{
    // Set before the tabs are visited, because the update button depends on this flag as well as
    // on the tab.
    exec(QStringLiteral("UPDATE Cliente SET FL_AGGIORNA_VARIANTI = 'S'"));
    auto *exportButton = form->findChild<QPushButton *>(QStringLiteral("SbExport"));
    auto *aggiorna = form->findChild<QPushButton *>(QStringLiteral("SbAggiorna"));
    auto *search = form->findChild<QPushButton *>(QStringLiteral("BTN_NOME"));
    // Tab numbers, counted from 0, where the export button must show; on the others it must be
    // hidden.
    const QList<int> exportTabs {3, 10, 11, 12, 13, 18};
    for (int n = 0; n < TDmTabell1::TableCount; ++n) {
        form->setActiveTab(n);
        EXPECT_EQ(exportButton->isVisible(), exportTabs.contains(n)) << n;
        EXPECT_EQ(aggiorna->isVisible(), n == TDmTabell1::OperatoriVarianti) << n;
        // The search button shows on tabs 0 to 19 and on 23, so it is hidden on 20, 21 and 22.
        EXPECT_EQ(search->isVisible(), n < 20 || n == 23) << n;
    }
    exec(QStringLiteral("UPDATE Cliente SET FL_AGGIORNA_VARIANTI = 'N'"));
    // Leaving the operators' tab and entering it again gives the form a tab change at which to
    // take up the new flag value.
    form->setActiveTab(TDmTabell1::Iva);
    form->setActiveTab(TDmTabell1::OperatoriVarianti);
    EXPECT_FALSE(aggiorna->isVisible());
}

TEST_F(Tabell1FormTest, TablesAreCreatedInTheCurrentRoom)
{
    form->setActiveTab(TDmTabell1::Sale);
    // The room is not typed anywhere: the new tables take it from the current row of the rooms'
    // tab, here room 2.
    ASSERT_TRUE(form->dm().TB(TDmTabell1::Sale)->locate(QStringLiteral("ID"), {2}));
    QTest::keyClicks(form->EdDaNumero, QStringLiteral("30x5"));
    EXPECT_EQ(form->EdDaNumero->text(), QStringLiteral("305")); // digits only, three at most
    // The limits are both included, so 30 to 32 makes three tables.
    form->EdDaNumero->setText(QStringLiteral("30"));
    form->EdANumero->setText(QStringLiteral("32"));
    form->EdPosti->setText(QStringLiteral("2"));
    form->findChild<QPushButton *>(QStringLiteral("SbElabora"))->click();
    // The description expected is the bare word with a trailing space, without the table's number.
    EXPECT_EQ(stored(QStringLiteral(
                         "SELECT COUNT(*) FROM T_tavolo WHERE ID BETWEEN 30 AND 32 AND ID_SALA = 2 "
                         "AND DESCRIZIONE = 'Tavolo '"))
                  .toInt(),
        3);
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("Creazione tavoli terminata!"));
}

TEST_F(Tabell1FormTest, FaceValuesShowAsMoneyAndKeepOnlyTheDigitsTyped)
{
    // Inserted by SQL behind the form's back with IMPORTO2 left out, to get a face value that has
    // never been filled in.
    exec(QStringLiteral(
        "INSERT INTO Tab_tick (ID, RAGIONESOCIALE, IMPORTO1) VALUES (90, 'Pasti Srl', 5.29)"));
    // The open dataset does not know of the row until it is read again, so the refresh must come
    // before locate().
    form->dm().TB(TDmTabell1::Ticket)->refresh();
    ASSERT_TRUE(form->dm().TB(TDmTabell1::Ticket)->locate(QStringLiteral("ID"), {90}));
    form->setActiveTab(TDmTabell1::Ticket);
    auto *first = qobject_cast<QLineEdit *>(
        form->fieldWidget(TDmTabell1::Ticket, QStringLiteral("IMPORTO1")));
    auto *second = qobject_cast<QLineEdit *>(
        form->fieldWidget(TDmTabell1::Ticket, QStringLiteral("IMPORTO2")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("€ 5,29"));
    EXPECT_EQ(second->text(), QString()); // zero shows empty
    second->setFocus();
    // The comma is taken as the decimal sign and the x is dropped, which leaves 3.5.
    QTest::keyClicks(second, QStringLiteral("3,5x"));
    click("DB_NAV1", DatasetNavigator::Post);
    // Stored in order, smallest first.
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT IMPORTO1 FROM Tab_tick WHERE ID = 90")).toDouble(), 3.5);
    // The two values have changed places: 3.5 was typed into the second field but is the smaller,
    // so 5.29 moves to IMPORTO2.
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT IMPORTO2 FROM Tab_tick WHERE ID = 90")).toDouble(), 5.29);
    // The first widget shows the new order right after the post, without a change of tab.
    EXPECT_EQ(first->text(), QStringLiteral("€ 3,50"));
}

TEST_F(Tabell1FormTest, AFaceValueTypedAndCancelledShowsTheStoredOneAndKeepsItsSign)
{
    Table *tick = form->dm().TB(TDmTabell1::Ticket);
    tick->insert();
    tick->setValue(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("Buoni Srl"));
    tick->setValue(QStringLiteral("IMPORTO1"), 5.29);
    tick->post();
    // The code was not given above; it is read back after the post for use in the queries below.
    const int id = tick->value(QStringLiteral("ID")).toInt();
    form->setActiveTab(TDmTabell1::Ticket);
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    // Fills both pointers in one pass, pairing the address of each with the name of its field.
    for (auto [edit, field] : {std::pair {&first, "IMPORTO1"}, std::pair {&second, "IMPORTO2"}})
        *edit = qobject_cast<QLineEdit *>(
            form->fieldWidget(TDmTabell1::Ticket, QLatin1String(field)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("€ 5,29"));

    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("7"));
    // A single key is enough to put the row into edit; without that the Cancel button below would
    // have nothing to undo.
    EXPECT_TRUE(tick->isEditing());
    click("DB_NAV1", DatasetNavigator::Cancel);
    EXPECT_FALSE(tick->isEditing());
    EXPECT_EQ(first->text(), QStringLiteral("€ 5,29"));

    second->setFocus();
    // The sign counts in the sorting: -1.25 is less than 5.29, so the value typed second is stored
    // and shown first.
    QTest::keyClicks(second, QStringLiteral("-1,25"));
    click("DB_NAV1", DatasetNavigator::Post);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT IMPORTO1 FROM Tab_tick WHERE ID = %1").arg(id)).toDouble(),
        -1.25);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT IMPORTO2 FROM Tab_tick WHERE ID = %1").arg(id)).toDouble(),
        5.29);
    EXPECT_EQ(first->text(), QStringLiteral("€ -1,25"));
    EXPECT_EQ(second->text(), QStringLiteral("€ 5,29"));
}

TEST_F(Tabell1FormTest, ATabIsCopiedToAnExcelSheetWithItsColumns)
{
    form->setActiveTab(TDmTabell1::Iva);
    QString proposed;
    // Takes the place of the save dialog: it keeps the name proposed and answers with a path
    // without an extension. It refers to a local variable, so it may be called only while this
    // test body runs.
    form->setSaveFileChooser([&](const QString &p) {
        proposed = p;
        return dir() + QStringLiteral("/aliquote");
    });
    form->EsportaExcel();
    EXPECT_EQ(proposed, QStringLiteral("Tabelle Varie_15"));
    EXPECT_EQ(prompter.questions, QStringList {QStringLiteral("Confermi l'esportazione a Excel?")});
    // An .xlsx workbook: ID, IVA, DESCRIZIONE as header, then the three demo rates.
    const QString file = dir() + QStringLiteral("/aliquote.xlsx");
    // An .xlsx file is a zip archive, so the sheet can be checked as plain XML without a
    // spreadsheet library.
    const QString xml = QString::fromUtf8(
        ZipArchive::readEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<t>IVA</t>"))) << xml.toStdString();
    // One header row and three rates make four rows.
    EXPECT_EQ(xml.count(QStringLiteral("<row ")), 4) << xml.toStdString();
    // The number 22 must come before the text IVA 22% in the XML, which shows that the rate's
    // column precedes the description's.
    EXPECT_LT(xml.indexOf(QStringLiteral("<v>22</v>")), xml.indexOf(QStringLiteral(">IVA 22%<")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>10</v>"))) << xml.toStdString();
    // The answer No writes nothing; the tabs without a list have no copy.
    prompter.answers = {false};
    // Removes the first export, so that a file found at the end could only come from the later
    // calls.
    QFile::remove(file);
    form->EsportaExcel();
    form->setActiveTab(TDmTabell1::StrutturaBadge);
    form->EsportaExcel();
    EXPECT_FALSE(QFile::exists(file));
    // The first export and the refused one asked a question each; the call on the badge tab must
    // add none.
    EXPECT_EQ(prompter.questions.size(), 2);
}

} // namespace
