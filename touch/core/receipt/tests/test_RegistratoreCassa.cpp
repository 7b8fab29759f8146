#include "OrderTestDb.h"
#include "RegistratoreCassa.h"
#include "SimulatedCashRegister.h"
#include "TouchEcrLookups.h"

#include <gtest/gtest.h>
#include <stdexcept>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct ScriptedRegisterUi : RegistratoreCassaUi {
    QStringList stati, domande, messaggi;
    QList<bool> risposte; // then "No"
    bool nascosta = false;
    void MostraStato(const QString &s) override { stati << s; }
    void Nascondi() override { nascosta = true; }
    bool ChiediRitenta(const QString &t) override
    {
        domande << t;
        return risposte.isEmpty() ? false : risposte.takeFirst();
    }
    void Messaggio(const QString &t) override { messaggi << t; }
    void Attendi(int) override { }
};

class RegistratoreCassaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.COM = QStringLiteral("2");
        settings.ParamImpostazione = QStringLiteral("IMP=1");
        settings.TempoAttesaMs = 0;
        db.insert(db.cuvo(), QStringLiteral("Tab_arti"),
            {{"ID", 12}, {"DESCRIZIONE", "Tagliata di manzo"}});
        db.insert(db.cuvo(), QStringLiteral("Tab_cli"),
            {{"ID", 7}, {"RAGIONESOCIALE", "Trattoria Al Ponte Vecchio di Rossi Mario"}});
        db.insert(db.cuvo(), QStringLiteral("Tab_cli"), {{"ID", 8}, {"RAGIONESOCIALE", "Bianchi"}});
        db.insert(db.cuvo(), QStringLiteral("Badge"), {{"BADGE", 123}, {"CLIENTE", 7}});
        lookups = std::make_unique<TouchEcrLookups>(db.lookup(), db.dm());
        cassa = std::make_unique<RegistratoreCassa>(ecr, *lookups, ui, settings);
    }

    OrderTestDb db;
    SimulatedCashRegister ecr;
    ScriptedRegisterUi ui;
    RegistratoreCassaSettings settings;
    std::unique_ptr<TouchEcrLookups> lookups;
    std::unique_ptr<RegistratoreCassa> cassa;
};

} // namespace

// The register asks for descriptions by the kind and code in its request's digits.
TEST_F(RegistratoreCassaTest, DataRequestsAreAnsweredFromTheSharedTables)
{
    const struct {
        const char *richiesta;
        QString risposta;
    } casi[] = {
        {"=PPR\\C#10012", QStringLiteral("=PPR\\C# 10012\\DE Tagliata di manzo")},
        // An article that is not there: empty, but the unpaid article has its own name.
        {"=PPR\\C#10013", QStringLiteral("=PPR\\C# 10013\\DE ")},
        {"=PPR\\C#11999", QStringLiteral("=PPR\\C# 11999\\DE NON PAGATO")},
        {"=PPR\\C#20010", QStringLiteral("=PPR\\C# 20010\\DE Doppia mozzarella")},
        {"=PPR\\C#20000", QStringLiteral("=PPR\\C# 20000\\DE ")},
        {"=PPR\\C#30012", QString()},
        // Badge 123 of customer 7: the name cut to 24 columns, the badge from column 25.
        {"=PCL\\C#100000123",
            QStringLiteral("=PCL\\C# 100000123\\CS  Trattoria Al Ponte Vecch/123")},
        {"=PCL\\C#100000999",
            QStringLiteral("=PCL\\C# 100000999\\CS                          /999")},
        {"=PCL\\C#200080000", QStringLiteral("=PCL\\C# 200080000\\CS  Bianchi")},
        {"=PCL\\C#300070000",
            QStringLiteral("=PCL\\C# 300070000\\CS  Trattoria Al Ponte Vecchio di Rossi Mario")},
        {"=PCL\\C#500070000", QStringLiteral("=PCL\\C# 500070000\\CS   ")},
        // Another request, or no number: the data stays as it came.
        {"=PXX\\C#10012", QStringLiteral("=PXX\\C#10012")},
        {"=PPR\\C#", QStringLiteral("=PPR\\C#")},
        {"=PPR\\C#1a2", QStringLiteral("=PPR\\C#1a2")},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ecr.Request(QString::fromLatin1(c.richiesta)), c.risposta) << c.richiesta;
}

// A look-up that cannot read leaves the request unanswered, never an empty name for the
// register to print, and the cashier is told; nothing raises to the register.
TEST_F(RegistratoreCassaTest, AFailingLookupLeavesTheRequestUnansweredAndIsTold)
{
    const struct {
        const char *tabella;
        const char *richiesta;
    } casi[] = {
        {"Tab_arti", "=PPR\\C#10012"},
        {"T_varianti", "=PPR\\C#20010"},
        {"Tab_cli", "=PCL\\C#200080000"},
        {"Badge", "=PCL\\C#100000123"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tabella);
        const QString tabella = QString::fromLatin1(c.tabella);
        db.exec(db.cuvo(), QStringLiteral("ALTER TABLE %1 RENAME TO guasta").arg(tabella));
        ui.messaggi.clear();
        const QString richiesta = QString::fromLatin1(c.richiesta);
        EXPECT_EQ(ecr.Request(richiesta), richiesta);
        ASSERT_EQ(ui.messaggi.size(), 1);
        EXPECT_TRUE(ui.messaggi.at(0).contains(richiesta)) << ui.messaggi.at(0).toStdString();
        EXPECT_TRUE(ui.messaggi.at(0).contains(QStringLiteral("Dettaglio: ")))
            << ui.messaggi.at(0).toStdString();
        db.exec(db.cuvo(), QStringLiteral("ALTER TABLE guasta RENAME TO %1").arg(tabella));
    }
}

// Opened and configured on the port of [Scontrino] COM: enabled, the window out of sight.
TEST_F(RegistratoreCassaTest, OpeningConfiguresEnablesAndHides)
{
    ecr.PorteDisponibili = {2};
    cassa->Apri();
    EXPECT_EQ(ecr.Storia,
        QStringList({"enable 0", "open 2", "capability IMP=1", "command IMP=1", "enable 1"}));
    EXPECT_TRUE(ecr.DeviceEnabled());
    EXPECT_TRUE(ui.nascosta);
    EXPECT_EQ(ui.stati.last(), QStringLiteral("OCX aperto"));
}

// A register left busy by its capability is cleared before the command.
TEST_F(RegistratoreCassaTest, ABusyRegisterIsClearedBeforeTheCommand)
{
    struct Bloccato : SimulatedCashRegister {
        void SetEcrCapability(const QString &c) override
        {
            SimulatedCashRegister::SetEcrCapability(c);
            SetState(CashRegisterControl::Occupato);
        }
    } ecr2;
    RegistratoreCassa c2(ecr2, *lookups, ui, settings);
    c2.Apri();
    EXPECT_EQ(ecr2.Storia,
        QStringList(
            {"enable 0", "open 2", "capability IMP=1", "clear", "command IMP=1", "enable 1"}));
    EXPECT_TRUE(ui.stati.contains(QStringLiteral("OCX aperto, ma occupato")));
}

// A port that does not answer leaves the window on screen with the state.
TEST_F(RegistratoreCassaTest, AFailedOpenLeavesTheStateOnScreen)
{
    ecr.PorteDisponibili = {1};
    cassa->Apri();
    EXPECT_FALSE(ui.nascosta);
    EXPECT_FALSE(ecr.DeviceEnabled());
    EXPECT_EQ(ui.stati, QStringList({"OCX chiuso"}));
    EXPECT_TRUE(ui.domande.isEmpty());
}

// A refused configuration closes the register and offers a retry; Yes opens it again.
TEST_F(RegistratoreCassaTest, ARefusedConfigurationClosesAndOffersARetry)
{
    ecr.RisultatoComando = 5;
    ui.risposte = {true};
    cassa->Apri();
    EXPECT_EQ(ui.domande.size(), 2);
    EXPECT_EQ(ui.domande.first(),
        QStringLiteral("Errore durante l'impostazione della cassa! Ritentare l'operazione?"));
    EXPECT_EQ(ecr.Storia.count(QStringLiteral("open 2")), 2);
    EXPECT_EQ(ecr.Storia.last(), QStringLiteral("close"));
    EXPECT_FALSE(ecr.DeviceEnabled());
    EXPECT_FALSE(ui.nascosta);
}

// [Scontrino] COM that is not a number stops the start-up.
TEST_F(RegistratoreCassaTest, APortThatIsNotANumberRaises)
{
    settings.COM = QStringLiteral("COM1");
    RegistratoreCassa c2(ecr, *lookups, ui, settings);
    EXPECT_THROW(c2.Apri(), std::runtime_error);
    EXPECT_TRUE(ecr.Storia.isEmpty());
}

// Data while busy clears the busy state; an error is told to the operator.
TEST_F(RegistratoreCassaTest, DataClearsBusyAndErrorsAreShown)
{
    ecr.Open(2);
    ecr.SetState(CashRegisterControl::Occupato);
    ecr.SendData(QStringLiteral("X"));
    EXPECT_EQ(ecr.State(), CashRegisterControl::Aperto);
    ecr.RaiseError(106, 3);
    EXPECT_EQ(ui.messaggi, QStringList({"Ecr error : 106 in 3"}));
    // A register in error is left to clear itself.
    ecr.SendData(QStringLiteral("X"));
    EXPECT_EQ(ecr.Storia.count(QStringLiteral("clear")), 1);
}
