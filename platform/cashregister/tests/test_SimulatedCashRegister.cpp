#include "SimulatedCashRegister.h"

#include <gtest/gtest.h>

namespace {

struct Answers : CashRegisterEvents {
    QStringList seen;
    void OnDataRequestEvent(QString &data) override
    {
        seen << QStringLiteral("request ") + data;
        data = QStringLiteral("=answer");
    }
    void OnDataEvent(const QString &data) override { seen << QStringLiteral("data ") + data; }
    void OnErrorEvent(int code, int locus) override
    {
        seen << QStringLiteral("error %1 %2").arg(code).arg(locus);
    }
};

} // namespace

// The register opens only on a port it has, takes commands only while open, and a busy
// state stays until it is cleared.
TEST(SimulatedCashRegister, OpensOnItsPortAndStaysBusyUntilCleared)
{
    SimulatedCashRegister r;
    r.PorteDisponibili = {2};
    EXPECT_EQ(r.Open(1), r.RisultatoOpenFallita);
    EXPECT_EQ(r.State(), CashRegisterControl::Chiuso);
    r.SendCommand(QStringLiteral("X"));
    EXPECT_NE(r.ResultCode(), 0);

    EXPECT_EQ(r.Open(2), 0);
    r.OccupatoDopoComando = true;
    r.SendCommand(QStringLiteral("X"));
    EXPECT_EQ(r.ResultCode(), 0);
    EXPECT_EQ(r.State(), CashRegisterControl::Occupato);
    r.ClearBusy();
    EXPECT_EQ(r.State(), CashRegisterControl::Aperto);
    r.Close();
    EXPECT_EQ(r.State(), CashRegisterControl::Chiuso);
    EXPECT_FALSE(r.DeviceEnabled());
}

// The register's side reaches the program's handlers; without them a request comes back
// unanswered.
TEST(SimulatedCashRegister, RequestsDataAndErrorsReachTheProgram)
{
    SimulatedCashRegister r;
    EXPECT_EQ(r.Request(QStringLiteral("=PPR\\C#10012")), QStringLiteral("=PPR\\C#10012"));
    Answers a;
    r.SetEvents(&a);
    EXPECT_EQ(r.Request(QStringLiteral("=PPR\\C#10012")), QStringLiteral("=answer"));
    r.SendData(QStringLiteral("D"));
    r.RaiseError(7, 3);
    EXPECT_EQ(a.seen,
        QStringList({QStringLiteral("request =PPR\\C#10012"), QStringLiteral("data D"),
            QStringLiteral("error 7 3")}));
    EXPECT_EQ(r.State(), CashRegisterControl::InErrore);
}
