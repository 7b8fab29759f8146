/*
 * Runs the window with its real controller against a simulated register, once with a configuration
 * that succeeds and once with one that is refused. Register and look-ups are declared before the
 * window, so they outlive it and its destructor can still close the register.
 */
#include "SimulatedCashRegister.h"
#include "TWnScontrino.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct NoLookups : EcrLookups {
    // The fixed name turns up in the register's reply, which proves that the request went through
    // these look-ups.
    QString DescrizioneArticolo(int) override { return QStringLiteral("Caffè"); }
    QString DescrizioneVariante(int) override { return {}; }
    QString RagioneSocialeCliente(int) override { return {}; }
    int ClienteBadge(int) override { return 0; }
};

RegistratoreCassaSettings impostazioni()
{
    RegistratoreCassaSettings s;
    // COM must be a number, or Apri throws.
    s.COM = QStringLiteral("1");
    s.TempoAttesaMs = 0;
    return s;
}

} // namespace

// On screen from its creation; enabled, it goes out of sight; closing it closes the
// register.
TEST(TWnScontrino, OnScreenUntilTheRegisterIsEnabled)
{
    SimulatedCashRegister ecr;
    NoLookups lookups;
    TWnScontrino w(ecr, lookups, impostazioni());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WnScontrino"));
    EXPECT_EQ(w.size(), QSize(253, 142));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.EtStato()->isReadOnly());
    w.Apri();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.EtStato()->text(), QStringLiteral("OCX aperto"));
    EXPECT_TRUE(ecr.DeviceEnabled());
    // The register's requests reach the window's handler.
    EXPECT_EQ(
        ecr.Request(QStringLiteral("=PPR\\C#10005")), QStringLiteral("=PPR\\C# 10005\\DE Caffè"));
    // The window is already hidden, but Qt still delivers the close event.
    w.close();
    EXPECT_EQ(ecr.State(), CashRegisterControl::Chiuso);
}

// A refused configuration stays on screen with the state, after the operator's No.
TEST(TWnScontrino, ARefusedConfigurationStaysOnScreen)
{
    SimulatedCashRegister ecr;
    ecr.RisultatoComando = 3;
    NoLookups lookups;
    TWnScontrino w(ecr, lookups, impostazioni());
    QStringList domande;
    // Set before Apri, which asks during the call; without it a modal box would hold up the test.
    w.OnChiediRitenta = [&domande](const QString &t) {
        domande << t;
        return false;
    };
    w.Apri();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(domande.size(), 1);
    // The text keeps the last state shown, although the register itself is closed.
    EXPECT_EQ(w.EtStato()->text(), QStringLiteral("OCX aperto"));
    EXPECT_EQ(ecr.State(), CashRegisterControl::Chiuso);
    QStringList messaggi;
    w.OnMessaggio = [&messaggi](const QString &t) { messaggi << t; };
    ecr.RaiseError(4, 2);
    EXPECT_EQ(messaggi, QStringList({QStringLiteral("Ecr error : 4 in 2")}));
}
