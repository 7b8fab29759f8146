/*
 * Drives the ticket loading form through its own widgets, on a seeded database and a temporary
 * settings file, with scripted callbacks in place of the dialogs. The cases go from choosing a
 * file to reading it, editing the grid and registering the result, then check the form, its data
 * module, the settings and the database. The fixture owns the database, the settings, the
 * numbering module and the prompter, and hands the form plain pointers to them, so each form has
 * to die before the fixture is torn down.
 */
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "IniFile.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TDmModificaTavolo.h"
#include "TWnCaricaTicket.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class CaricaTicketForm : public InvoicingTest {
protected:
    void seed() override
    {
        DeskGlobals::InitGlobals();
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre'), "
                                "(4, 'Buono Quattro'), (9, 'Ticket generico')"));
        // Cash desk 2 needs its numerator row, since makeForm() opens the form for that desk and
        // registering books a sale on it.
        db->exec(QStringLiteral("INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                                "NR_OPNONSTAMPATE) VALUES (2, 41, 7)"));
        // The settings are written before any form exists: load mode 1 shows up as the checked
        // radio button and company 9 as the name "Ticket generico".
        ini = std::make_unique<IniFile>(m_dir.filePath(QStringLiteral("Cuvodesk.ini")));
        ini->writeString(
            QStringLiteral("Ticket"), QStringLiteral("TipoCaricamento"), QStringLiteral("1"));
        ini->writeString(
            QStringLiteral("Ticket"), QStringLiteral("TicketGenerico"), QStringLiteral("9"));
        ini->writeString(
            QStringLiteral("Ticket"), QStringLiteral("ArticoloGen"), QStringLiteral("77"));
        numbering = std::make_unique<TDmModificaTavolo>(db.get());
    }
    void TearDown() override
    {
        // The numbering module was built on the fixture's database pointer, so it goes before the
        // base class tears down.
        numbering.reset();
        InvoicingTest::TearDown();
    }
    // Returns a form already shown and dated 10 May 2026, the date from which the tickets of the
    // sample file count. The prompter is set before the first click, so messages land in its
    // lists.
    std::unique_ptr<TWnCaricaTicket> makeForm()
    {
        auto w = std::make_unique<TWnCaricaTicket>(db.get(), numbering.get(), ini.get(), 2);
        w->setPrompter(&prompter);
        w->show();
        w->BbData()->setDate(QDate(2026, 5, 10));
        return w;
    }

    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TDmModificaTavolo> numbering;
    ScriptedPrompter prompter;
};

TEST_P(CaricaTicketForm, AcquireEditAndRegister)
{
    const QString sample = QStringLiteral(POS_TICKET_SAMPLES "/TicketLetti.txt");
    auto w = makeForm();
    EXPECT_TRUE(w->RgCaricamento(1)->isChecked());
    EXPECT_EQ(w->EtDitta()->text(), QStringLiteral("Ticket generico"));
    EXPECT_FALSE(w->BbRegistrazione()->isEnabled());
    // No path has been chosen yet, so reading stops with the missing file message and registration
    // stays disabled.
    w->BbAcquisizione()->click();
    EXPECT_EQ(prompter.messages, QStringList {TDmCaricaTicket::FileInesistente});

    w->setOpenDialog([&](const QString &) { return sample; });
    w->findChild<QPushButton *>(QStringLiteral("BtPercorso"))->click();
    w->BbAcquisizione()->click();
    EXPECT_TRUE(w->BbRegistrazione()->isEnabled());
    // The path chosen is also stored in the settings, under FileTicket.
    EXPECT_EQ(ini->readString(QStringLiteral("Ticket"), QStringLiteral("FileTicket")), sample);
    ASSERT_EQ(w->GdTicket()->rowCount(), 3);
    // Tickets are counted, not grid rows: 2 x 5.29 + 1 x 7.00 + 1 x 10.00 gives 4 tickets and
    // 27.58.
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("4    27.58"));

    // The operator drops the 10.00 ticket and corrects a face value: 2 x 5.29 + 7.50.
    w->GdTicket()->setCurrentCell(2, 0);
    w->findChild<QPushButton *>(QStringLiteral("BtEliminaRiga"))->click();
    // Face values are typed with a decimal comma, while the footer prints a point. The row edited
    // holds one ticket, so the total becomes 10.58 + 7.50.
    w->GdTicket()->item(1, 1)->setText(QStringLiteral("7,50"));
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("3    18.08"));

    // This registration goes to company 4, the setting stays.
    w->setCompanyLookup([&w] { w->lookups().results().DecodeResult = QStringLiteral("4"); });
    // The callback stands in for the lookup window by leaving the chosen ID in DecodeResult, from
    // which the form takes the company.
    w->ScegliDitta();
    EXPECT_EQ(w->EtDitta()->text(), QStringLiteral("Buono Quattro"));
    EXPECT_EQ(ini->readInteger(QStringLiteral("Ticket"), QStringLiteral("TicketGenerico")), 9);

    w->BbRegistrazione()->click();
    EXPECT_EQ(prompter.informations, QStringList {TDmCaricaTicket::CaricamentoTerminato});
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT DITTATICKET1 AS V FROM Venditat WHERE CASSA = 2")).toInt(),
        4);
    // This fixture seeds no earlier deposits or sales, so the whole 18.08 is booked, and under
    // company 4 rather than the configured 9.
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT IMPTICKET AS V FROM Venditat WHERE CASSA = 2")).toDouble(),
        18.08);
}

TEST_P(CaricaTicketForm, RowsAddedAndCompaniesChosenInTheGrid)
{
    auto w = makeForm();
    int opened = 0;
    w->setOpenDialog([&opened](const QString &) {
        ++opened;
        return QStringLiteral(POS_TICKET_SAMPLES "/TicketLetti.txt");
    });
    // A click on the path itself opens the file dialog too.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers the release before it returns, so the counter can be checked at once.
    QCoreApplication::sendEvent(w->EtPercorso(), &click);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w->EtPercorso()->text(), QStringLiteral(POS_TICKET_SAMPLES "/TicketLetti.txt"));
    w->BbAcquisizione()->click();
    QTableWidget *grid = w->GdTicket();
    ASSERT_EQ(grid->rowCount(), 3);
    const QString first = grid->item(0, 0)->text();

    // A row added before the second one, its company being edited at once.
    grid->setCurrentCell(1, 2);
    w->findChild<QPushButton *>(QStringLiteral("BtInserisciRiga"))->click();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->currentRow(), 1);
    // The new row takes the place of the current one and starts with no company and a count of 0.
    EXPECT_EQ(grid->item(1, 0)->text(), QString());
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("0"));
    EXPECT_FALSE(grid->item(1, 2)->flags() & Qt::ItemIsEditable) << "the count is the reader's";
    EXPECT_FALSE(grid->item(1, 3)->flags() & Qt::ItemIsEditable);
    auto *open = grid->findChild<QComboBox *>(QStringLiteral("CbMarchio"));
    ASSERT_NE(open, nullptr) << "the company editor is not open";
    QStringList offered;
    for (int i = 0; i < open->count(); ++i)
        offered << open->itemText(i);
    EXPECT_EQ(offered,
        (QStringList {QStringLiteral("Pasto Tre"), QStringLiteral("Buono Quattro"),
            QStringLiteral("Ticket generico")}));
    open->setCurrentIndex(open->findData(4));
    // Calling the delegate directly commits the choice without relying on focus changes or key
    // presses to close the editor. The combo carries the company ID as item data, hence
    // findData(4).
    grid->itemDelegateForColumn(0)->setModelData(open, grid->model(), grid->model()->index(1, 0));
    grid->item(1, 1)->setText(QStringLiteral("7,00"));
    ASSERT_EQ(w->dm().rows().size(), 4);
    EXPECT_EQ(w->dm().rows()[1].marchio, 4);
    // Face values are held in hundredths, so 7,00 becomes 700.
    EXPECT_EQ(w->dm().rows()[1].taglioInt, 700);
    EXPECT_EQ(w->dm().rows()[1].quantita, 0);
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Buono Quattro"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Pasto Tre"))
        << "the rows read keep their place";
    // The added row counts 0 tickets, so 0 x 7.00 leaves both footer figures as they were.
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("4    27.58"));

    // The company of a row read from the file changes too.
    auto *delegate = grid->itemDelegateForColumn(0);
    // This second editor is made by hand and owned here; it is declared after the form, so it is
    // deleted before the viewport that is its parent.
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(grid->viewport(), {}, grid->model()->index(0, 0)));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    // The editor has to be loaded from the cell first, which shows that it opens on the row's
    // present company.
    delegate->setEditorData(combo, grid->model()->index(0, 0));
    EXPECT_EQ(combo->currentText(), first);
    combo->setCurrentIndex(combo->findData(9));
    delegate->setModelData(combo, grid->model(), grid->model()->index(0, 0));
    EXPECT_EQ(w->dm().rows()[0].marchio, 9);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Ticket generico"));
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("4    27.58"));
}

TEST_P(CaricaTicketForm, AMalformedLineGoesToTheErrorDialog)
{
    auto w = makeForm();
    QStringList errors;
    w->setErrorHandler([&errors](const QString &message) { errors << message; });
    w->setOpenDialog([](const QString &) {
        return QStringLiteral(POS_TICKET_SAMPLES "/TicketLettiRigaErrata.txt");
    });
    w->findChild<QPushButton *>(QStringLiteral("BtPercorso"))->click();
    w->BbAcquisizione()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Riga 3"))) << errors[0].toStdString();
    EXPECT_EQ(w->GdTicket()->rowCount(), 2);
    EXPECT_FALSE(w->BbRegistrazione()->isEnabled());
}

} // namespace

// Parametrised cases have no instances of their own, so without this line none of the cases above
// would run.
DESK_DB_INSTANTIATE(CaricaTicketForm);
