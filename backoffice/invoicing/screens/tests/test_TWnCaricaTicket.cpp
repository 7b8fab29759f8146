#include "DeskGlobals.h"
#include "IniFile.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TDmModificaTavolo.h"
#include "TWnCaricaTicket.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class CaricaTicketForm : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        if (IsSkipped())
            return;
        DeskGlobals::InitGlobals();
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre'), "
                                "(4, 'Buono Quattro'), (9, 'Ticket generico')"));
        db->exec(QStringLiteral("INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                                "NR_OPNONSTAMPATE) VALUES (2, 41, 7)"));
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
        numbering.reset();
        InvoicingTest::TearDown();
    }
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
    w->BbAcquisizione()->click();
    EXPECT_EQ(prompter.messages, QStringList {TDmCaricaTicket::FileInesistente});

    w->setOpenDialog([&](const QString &) { return sample; });
    w->findChild<QPushButton *>(QStringLiteral("BtPercorso"))->click();
    w->BbAcquisizione()->click();
    EXPECT_TRUE(w->BbRegistrazione()->isEnabled());
    EXPECT_EQ(ini->readString(QStringLiteral("Ticket"), QStringLiteral("FileTicket")), sample);
    ASSERT_EQ(w->GdTicket()->rowCount(), 3);
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("4    27.58"));

    // The operator drops the 10.00 ticket and corrects a face value: 2 x 5.29 + 7.50.
    w->GdTicket()->setCurrentCell(2, 0);
    w->findChild<QPushButton *>(QStringLiteral("BtEliminaRiga"))->click();
    w->GdTicket()->item(1, 1)->setText(QStringLiteral("7,50"));
    EXPECT_EQ(w->Footer()->text(), QStringLiteral("3    18.08"));

    // This registration goes to company 4, the setting stays.
    w->setCompanyLookup([] { DeskGlobals::DecodeResult = QStringLiteral("4"); });
    w->ScegliDitta();
    EXPECT_EQ(w->EtDitta()->text(), QStringLiteral("Buono Quattro"));
    EXPECT_EQ(ini->readInteger(QStringLiteral("Ticket"), QStringLiteral("TicketGenerico")), 9);

    w->BbRegistrazione()->click();
    EXPECT_EQ(prompter.informations, QStringList {TDmCaricaTicket::CaricamentoTerminato});
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT DITTATICKET1 AS V FROM Venditat WHERE CASSA = 2")).toInt(),
        4);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT IMPTICKET AS V FROM Venditat WHERE CASSA = 2")).toDouble(),
        18.08);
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

DESK_DB_INSTANTIATE(CaricaTicketForm);
