// The handheld command protocol, spoken over a loopback socket to the server.
#include "MemTable.h"
#include "ProtocolFixture.h"
#include "TMultiConnessione.h"
#include "TWnMonitor.h"

#include <QListWidget>
#include <QTcpSocket>

namespace {
// Amounts come with the regional decimal separator.
QString punto(QString testo)
{
    return testo.replace(QLatin1Char(','), QLatin1Char('.'));
}
} // namespace

TEST(TMultiConnessioneTesti, ChecksumCommandWordsAndTableRequests)
{
    EXPECT_EQ(TMultiConnessione::GetChecksum("abc"), "294");
    EXPECT_EQ(TMultiConnessione::GetChecksum(""), "0");
    EXPECT_EQ(TMultiConnessione::GetChecksum(QString::fromUtf8("è")), "232") << "one Windows-1252 byte";

    const struct {
        const char *testo, *comando, *payload;
    } casi[] = {
        {"USERTESSARO3", "USER", "TESSARO3"},
        {"1|USER|T5|A7|", "USER", "1||T5|A7|"}, // anywhere in the text
        {"DATA::SENDOK", "DATA::SEND", "OK"},
        {"DATA::RECEIVE1|12+0", "DATA::RECEIVE", "1|12+0"},
        {"DATA::RECEIV-E1|12+0", "DATA::RECEIV-E", "1|12+0"},
        {"DATA::REFRESHTAVTAVOLI", "DATA::REFRESHTAV", "TAVOLI"},
        {"DATA::RICHIESTACONTO12-1x>3", "DATA::RICHIESTACONTO", "12-1x>3"},
        {"CLOSE ", "", "CLOSE "},
        {"ciao", "", "ciao"},
    };
    for (const auto &c : casi) {
        QString payload;
        EXPECT_EQ(TMultiConnessione::GetComando(c.testo, payload), c.comando) << c.testo;
        EXPECT_EQ(payload, c.payload) << c.testo;
    }

    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|T5|A7|"), 5);
    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|Tab|"), 0);
    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|"), 0);

    const struct {
        const char *payload;
        int h, t, f;
    } richieste[] = {{"1|12+0", 1, 12, 0}, {"2|7+1", 2, 7, 1}, {"3|7", 3, 0, 0}, {"12", 0, 0, 0},
        {"x|y+z", 0, 0, 0}};
    for (const auto &r : richieste) {
        int h = -1, t = -1, f = -1;
        TMultiConnessione::LeggiRichiestaTavolo(r.payload, h, t, f);
        EXPECT_EQ(h, r.h) << r.payload;
        EXPECT_EQ(t, r.t) << r.payload;
        EXPECT_EQ(f, r.f) << r.payload;
    }
}

class ProtocolloTest : public ProtocolFixture { };

TEST_F(ProtocolloTest, CommandsBeforeUserAreRefusedAndMalformedTextsGetNoReply)
{
    auto s = connetti();
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAVTAVOLI"), "ERROR");
    EXPECT_EQ(chiedi(*s, "CLOSE"), "ERROR");
    EXPECT_EQ(chiedi(*s, "USERTESSARO2"), "TESSARO2");
    EXPECT_TRUE(chiedi(*s, "DATA::REFRESHTAVTAVOLI").startsWith("R1"));

    EXPECT_EQ(invia(*s, "buongiorno"), "");
    EXPECT_EQ(invia(*s, "DATA::RECEIVEabc"), "") << "a table request without |";
    EXPECT_EQ(invia(*s, "DATA::RECEIVE0|3+0"), "") << "handheld 0 names no flag";
    EXPECT_EQ(invia(*s, "DATA::CONTOtre"), "");
    EXPECT_EQ(invia(*s, "DATA::EVASIONE "), "");
    // The connection still works.
    EXPECT_EQ(chiedi(*s, "USERTESSARO2"), "TESSARO2");
    EXPECT_EQ(chiedi(*s, "CLOSE"), "CLOSE");
    MemTable &c = monitor->CDSClients();
    ASSERT_TRUE(c.locate("ID", {1}));
    EXPECT_EQ(c.value("STATO").toString(), "TRASMISSIONE AVVENUTA CORRETTAMENTE");
    EXPECT_EQ(c.value("COMANDA").toString(), "");
}

TEST_F(ProtocolloTest, OrderUploadDownloadAndChecksumHandshakes)
{
    auto s = palmare();
    const QString ordine = "1|1001|T3|A20+2|V8|A75|";
    EXPECT_EQ(chiedi(*s, "DATA::SEND "), "NEXT");
    EXPECT_EQ(chiedi(*s, "DATA::SEND" + ordine), TMultiConnessione::GetChecksum(ordine));
    EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 2);
    EXPECT_EQ(monitor->importCounter(), 1);
    EXPECT_FALSE(monitor->importRunning());
    EXPECT_EQ(punto(chiedi(*s, "DATA::CONTO3")), "21.2");
    EXPECT_EQ(chiedi(*s, "DATA::CONTO4"), "0");

    // Download: the table's order, its handheld flag set until the checksum confirms it.
    const QString testo = "T003|A20+2|V008|A75|";
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE1|3+0"), testo);
    EXPECT_EQ(valore("select FL_P1 from T_tavolo where ID = 3").toString(), "S");
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE999"), testo) << "wrong checksum: sent again";
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE" + TMultiConnessione::GetChecksum(testo)), "OK");
    EXPECT_EQ(valore("select FL_P1 from T_tavolo where ID = 3").toString(), "N");
    const QListWidget *lbFile = monitor->LbFile();
    EXPECT_EQ(lbFile->item(lbFile->count() - 1)->text(), "TESSARO1<<" + testo);

    // Evasion of line 1, seen only by RECEIV-E.
    const QString evasione = "2|1001|T3|A20+1|";
    EXPECT_EQ(chiedi(*s, "DATA::EVASIONE" + evasione), TMultiConnessione::GetChecksum(evasione));
    EXPECT_EQ(chiedi(*s, "DATA::EVASIONEOK"), "FINE");
    EXPECT_EQ(valore("select NR_QTAEVASA from TempVenditad where RIGA = 1").toDouble(), 1.0);
    EXPECT_TRUE(valore("select DT_EVASIONE from TempVenditad where RIGA = 1").isNull());
    EXPECT_EQ(chiedi(*s, "DATA::RECEIV-E1|3+1"), "T003|A20+2-1|V008|A75|");
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE1|3+1"), testo);

    // A table without open order.
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE1|4+0"), "TCHIUDERE");
    const int righe = lbFile->count();
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE" + TMultiConnessione::GetChecksum("TCHIUDERE")), "OK");
    EXPECT_EQ(lbFile->count(), righe) << "the confirmation of TCHIUDERE is not listed";

    // Table states: the ordered table is occupied.
    exec("update T_tavolo set FL_PARCHEGGIATO = 'N' where ID <> 2");
    const QString stati = chiedi(*s, "DATA::REFRESHTAVTAVOLI");
    EXPECT_TRUE(stati.startsWith("R1L|2P|3O|4L|")) << stati.toStdString();
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAV" + TMultiConnessione::GetChecksum(stati)), "OK");
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAV1"), stati);
}

TEST_F(ProtocolloTest, ParkedTableAndFailedImport)
{
    auto s = palmare();
    exec("update T_tavolo set FL_PARCHEGGIATO = 'S' where ID = 6");
    const QString ordine = "1|1001|T6|A20|";
    chiedi(*s, "DATA::SEND" + ordine);
    EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "PARCHEGGIO");
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 0);

    const QString rotto = "1|1001|T7|A20+due|";
    chiedi(*s, "DATA::SEND" + rotto);
    EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "ERROR");
}

TEST_F(ProtocolloTest, JoinSplitAndFreeTable)
{
    auto s = palmare();
    exec("update T_tavolo set NR_POSTI = 4, NR_POSTI_UNIONE = NULL where ID in (4, 5, 6)");

    // Table 6 occupied: the join fails and nothing of it stays.
    exec("update T_tavolo set FL_STATO = 'C' where ID = 6");
    chiedi(*s, "DATA::UNIONETAVOLI4|5|6|");
    EXPECT_EQ(chiedi(*s, "DATA::UNIONETAVOLIOK"), "ERRORE");
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 5").toString(), "L");
    EXPECT_TRUE(valore("select NR_POSTI_UNIONE from T_tavolo where ID = 4").isNull());

    exec("update T_tavolo set FL_STATO = 'L' where ID = 6");
    EXPECT_EQ(chiedi(*s, "DATA::UNIONETAVOLI4|5|6|"), TMultiConnessione::GetChecksum("4|5|6|"));
    EXPECT_EQ(invia(*s, "DATA::UNIONETAVOLI "), "");
    EXPECT_EQ(chiedi(*s, "DATA::UNIONETAVOLIOK"), "FINE");
    EXPECT_EQ(valore("select count(*) from T_tavolo where FL_STATO = 'U' and ID_TAVOLO_UNIONE = 4")
                  .toInt(),
        2);
    EXPECT_EQ(valore("select NR_POSTI_UNIONE from T_tavolo where ID = 4").toInt(), 12);

    chiedi(*s, "DATA::DIVISIONETAVOLI5|");
    EXPECT_EQ(chiedi(*s, "DATA::DIVISIONETAVOLIOK"), "FINE");
    EXPECT_EQ(valore("select NR_POSTI_UNIONE from T_tavolo where ID = 4").toInt(), 8);
    chiedi(*s, "DATA::DIVISIONETAVOLI6|");
    EXPECT_EQ(chiedi(*s, "DATA::DIVISIONETAVOLIOK"), "FINE");
    EXPECT_TRUE(valore("select NR_POSTI_UNIONE from T_tavolo where ID = 4").isNull());
    EXPECT_EQ(valore("select count(*) from T_tavolo where FL_STATO = 'U'").toInt(), 0);
    chiedi(*s, "DATA::DIVISIONETAVOLI6|");
    EXPECT_EQ(chiedi(*s, "DATA::DIVISIONETAVOLIOK"), "ERRORE") << "6 is not joined any more";

    // Free table: echo, then the open order goes and the table is free.
    chiedi(*s, "DATA::SEND1|1001|T8|A20|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    EXPECT_EQ(chiedi(*s, "DATA::LIBERATAVOLO8"), "8");
    EXPECT_EQ(chiedi(*s, "DATA::LIBERATAVOLOOK"), "FINE");
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 0);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 8").toString(), "L");
    EXPECT_TRUE(valore("select NR_OP_PROGRESSIVO from T_tavolo where ID = 8").isNull());
    EXPECT_EQ(valore("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1)
        << "the handheld side of the lock is released";
    chiedi(*s, "DATA::LIBERATAVOLO8");
    EXPECT_EQ(chiedi(*s, "DATA::LIBERATAVOLOOK"), "ERRORE") << "no open order any more";
}

TEST_F(ProtocolloTest, BillRequestKindsWithoutPrinter)
{
    auto s = palmare();
    chiedi(*s, "DATA::SEND1|1001|T9|A20|");
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTO9-3x>0"), "9-3x>0");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTOOK"), "FINE");
    EXPECT_EQ(valore("select FL_TIPOCONTO from T_tavolo where ID = 9").toInt(), 3);

    // Hotel account of a table without an order: failure, nothing written.
    chiedi(*s, "DATA::RICHIESTACONTO10-5>0");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTOOK"), "ERRORE");

    // Hotel account: lines to the hotel file and the closed-sale tables; table freed.
    const int vendita = valore("select NR_OP_PROGRESSIVO from T_tavolo where ID = 9").toInt();
    chiedi(*s, "DATA::RICHIESTACONTO9-5>0");
    EXPECT_EQ(chiedi(*s, "DATA::RICHIESTACONTOOK"), "FINE");
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from Venditad").toInt(), 1);
    EXPECT_EQ(valore("select PROGRESSIVO from Venditat").toInt(), vendita);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 9").toString(), "L");
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("H%1.HOT").arg(vendita))));
}
