#include "DeskGlobals.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TFRM_ELABORAFATTURATICKET.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class ElaboraTicketForm : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        if (IsSkipped())
            return;
        DeskGlobals::InitGlobals();
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre')"));
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "IMPTICKET, DITTATICKET1, TICKETIMPUNITARIO1, NUMEROTICKET1) "
                                "VALUES (5, :AT, 10.58, 3, 5.29, 2)"),
            {{QStringLiteral("AT"), QDateTime(QDate(2026, 1, 10), QTime(9, 0))}});
    }
    ScriptedPrompter prompter;
    QStringList errors;
};

TEST_P(ElaboraTicketForm, StartInvoicesAndCloses)
{
    TFRM_ELABORAFATTURATICKET form(db.get(), QStringLiteral("CUVORO"));
    form.setPrompter(&prompter);
    form.setErrorHandler([this](const QString &message) { errors << message; });
    form.show();
    form.TDEFatture()->setText(QStringLiteral("31/01/2026"));
    form.TDEDataAl()->setText(QStringLiteral("01/02/2026"));
    form.SbElabora()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("data di emissione fattura deve essere")))
        << errors[0].toStdString();
    form.TDEDataAl()->setText(QStringLiteral("31/01/2026"));
    form.SbElabora()->click();
    EXPECT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.informations, QStringList {TDmElaboraFatture::Success});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FT_TIPOSTAMPA = 'T'"))
                  .toInt(),
        1);
}

} // namespace

DESK_DB_INSTANTIATE(ElaboraTicketForm);
