// The handheld command protocol, spoken over a loopback socket to the server.
#include "CodaComandi.h"
#include "MemTable.h"
#include "ProtocolFixture.h"
#include "TMultiConnessione.h"
#include "TWnMonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Amounts come with the regional decimal separator.
QString punto(QString testo)
{
    // The argument is a copy, so the caller's text is left alone. "21,2" and "21.2" both come out
    // as "21.2", which lets a test compare an amount whichever separator the running locale
    // produces.
    return testo.replace(QLatin1Char(','), QLatin1Char('.'));
}
} // namespace

TEST(TMultiConnessioneTesti, ChecksumCommandWordsAndTableRequests)
{
    // The checksum is the decimal sum of the character codes: 97 + 98 + 99 = 294 for "abc". An
    // empty text still has one, "0". The accented letter counts as the single byte 232; summing
    // its two UTF-8 bytes would give another number and break the handshake with the handhelds.
    EXPECT_EQ(TMultiConnessione::GetChecksum("abc"), "294");
    EXPECT_EQ(TMultiConnessione::GetChecksum(""), "0");
    EXPECT_EQ(TMultiConnessione::GetChecksum(QString::fromUtf8("è")), "232")
        << "one Windows-1252 byte";

    // The command word is cut out and what stood on either side of it is joined into the payload,
    // so "1|USER|T5|A7|" leaves "1||T5|A7|" with an empty field in the middle. A text with no
    // known word gives an empty command and comes back whole; "CLOSE " with a trailing blank is
    // one of these. RECEIVE and RECEIV-E differ by one character and must stay two separate
    // commands.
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

    // The table is read from the third field, after its T: "x|1012|T5|A7|" gives 5. A field
    // without a number behind the T, or no third field, gives 0, so 0 has to be read as "no
    // table".
    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|T5|A7|"), 5);
    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|Tab|"), 0);
    EXPECT_EQ(TMultiConnessione::GetNumeroTavolo("x|1012|"), 0);

    // A request reads as handheld|table+flag. Without the + the part after the bar is not used, so
    // "3|7" yields handheld 3 but table 0; without the bar even the handheld is 0. Parts that are
    // not numbers become 0 too.
    const struct {
        const char *payload;
        int h, t, f;
    } richieste[] = {{"1|12+0", 1, 12, 0}, {"2|7+1", 2, 7, 1}, {"3|7", 3, 0, 0}, {"12", 0, 0, 0},
        {"x|y+z", 0, 0, 0}};
    for (const auto &r : richieste) {
        // The -1 start values appear in no expected row, so a result that the call failed to write
        // cannot pass as a parsed 0.
        int h = -1, t = -1, f = -1;
        TMultiConnessione::LeggiRichiestaTavolo(r.payload, h, t, f);
        EXPECT_EQ(h, r.h) << r.payload;
        EXPECT_EQ(t, r.t) << r.payload;
        EXPECT_EQ(f, r.f) << r.payload;
    }
}

class ProtocolloTest : public ProtocolFixture {
public:
    // Public and static so that risposte(), a free function outside the fixture, can wait through
    // the fixture's waitFor(). The limit is in milliseconds, ten seconds unless the caller passes
    // another.
    static bool attendi(const std::function<bool()> &condizione, int ms = 10000)
    {
        return waitFor(condizione, ms);
    }
};

TEST_F(ProtocolloTest, CommandsBeforeUserAreRefusedAndMalformedTextsGetNoReply)
{
    // A new connection has no name yet. Until USER has been answered even CLOSE gets "ERROR"; the
    // same refresh request that is refused here is served three lines later, once the name is
    // known.
    auto s = connetti();
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAVTAVOLI"), "ERROR");
    EXPECT_EQ(chiedi(*s, "CLOSE"), "ERROR");
    EXPECT_EQ(chiedi(*s, "USERTESSARO2"), "TESSARO2");
    EXPECT_TRUE(chiedi(*s, "DATA::REFRESHTAVTAVOLI").startsWith("R1"));

    // These texts are expected to stay unanswered, which differs from the "ERROR" given before
    // USER. The handheld gets an empty result, and the commands after them show that none of these
    // texts leaves the connection in a bad state.
    EXPECT_EQ(invia(*s, "buongiorno"), "");
    EXPECT_EQ(invia(*s, "DATA::RECEIVEabc"), "") << "a table request without |";
    EXPECT_EQ(invia(*s, "DATA::RECEIVE0|3+0"), "") << "handheld 0 names no flag";
    EXPECT_EQ(invia(*s, "DATA::CONTOtre"), "");
    EXPECT_EQ(invia(*s, "DATA::EVASIONE "), "");
    // The connection still works.
    EXPECT_EQ(chiedi(*s, "USERTESSARO2"), "TESSARO2");
    EXPECT_EQ(chiedi(*s, "CLOSE"), "CLOSE");
    // The client list keeps the row after CLOSE, with its final state. Values are read from the
    // current row, so locate() has to succeed first; the ASSERT stops the test before it reads
    // some other row.
    MemTable &c = monitor->CDSClients();
    ASSERT_TRUE(c.locate("ID", {1}));
    EXPECT_EQ(c.value("STATO").toString(), "TRASMISSIONE AVVENUTA CORRETTAMENTE");
    EXPECT_EQ(c.value("COMANDA").toString(), "");
}

TEST_F(ProtocolloTest, OrderUploadDownloadAndChecksumHandshakes)
{
    auto s = palmare();
    // Table 3 orders article 20 twice and article 75 once, with V8 attached to the article before
    // it. The upload has two steps: the text is answered with its checksum, and the import is run
    // by the SENDOK that follows.
    const QString ordine = "1|1001|T3|A20+2|V8|A75|";
    EXPECT_EQ(chiedi(*s, "DATA::SEND "), "NEXT");
    EXPECT_EQ(chiedi(*s, "DATA::SEND" + ordine), TMultiConnessione::GetChecksum(ordine));
    EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    // A20 and A75 make one line each. V8 adds no line of its own, and the quantity 2 is stored
    // within the line rather than as two lines, hence 2 and not 3 or 4.
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 2);
    EXPECT_EQ(monitor->importCounter(), 1);
    EXPECT_FALSE(monitor->importRunning());
    EXPECT_EQ(punto(chiedi(*s, "DATA::CONTO3")), "21.2");
    EXPECT_EQ(chiedi(*s, "DATA::CONTO4"), "0");

    // Download: the table's order, its handheld flag set until the checksum confirms it.
    const QString testo = "T003|A20+2|V008|A75|";
    // The answer is rebuilt from the stored order, not echoed: the table and the V number come
    // padded to three digits (T003, V008), and a quantity of one is left out, so article 75 stays
    // plain "A75".
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE1|3+0"), testo);
    EXPECT_EQ(valore("select FL_P1 from T_tavolo where ID = 3").toString(), "S");
    // After a download the same command word carries the checksum of what the handheld received.
    // With 999 the sums differ, so the text goes out again; the flag is cleared by the matching
    // sum, which is answered "OK".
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
    // The row count is taken after TCHIUDERE was sent and before it is confirmed, so the
    // comparison covers the confirmation alone.
    const int righe = lbFile->count();
    EXPECT_EQ(chiedi(*s, "DATA::RECEIVE" + TMultiConnessione::GetChecksum("TCHIUDERE")), "OK");
    EXPECT_EQ(lbFile->count(), righe) << "the confirmation of TCHIUDERE is not listed";

    // Table states: the ordered table is occupied.
    exec("update T_tavolo set FL_PARCHEGGIATO = 'N' where ID <> 2");
    exec("update T_tavolo set FL_PARCHEGGIATO = 'S' where ID = 2");
    // The list is one R followed by number and state letter for each table: 2 was just parked and
    // reads P, 3 holds the order from above and reads O, while 1 and 4 are free and read L. It is
    // confirmed by checksum like a download, so the wrong sum 1 brings the same list again.
    const QString stati = chiedi(*s, "DATA::REFRESHTAVTAVOLI");
    EXPECT_TRUE(stati.startsWith("R1L|2P|3O|4L|")) << stati.toStdString();
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAV" + TMultiConnessione::GetChecksum(stati)), "OK");
    EXPECT_EQ(chiedi(*s, "DATA::REFRESHTAV1"), stati);
}

// An order answered "NEXT" is done with: the same text sent again by the same handheld
// (the same dishes ordered again) is a new order, on the table twice; another handheld's
// identical text as well.
TEST_F(ProtocolloTest, AnOrderSentAgainAfterItsAnswerIsANewOrder)
{
    auto primo = palmare(QStringLiteral("TESSARO1"));
    auto secondo = palmare(QStringLiteral("TESSARO2"));
    const QString ordine = "1|1001|T3|A20+2|";
    // The first handheld sends twice in a row and the second once, all with the same text. Each
    // pass completes the whole handshake, so the order is closed before its copy arrives and three
    // lines result, one per pass.
    for (QTcpSocket *s : {primo.get(), primo.get(), secondo.get()}) {
        EXPECT_EQ(chiedi(*s, "DATA::SEND" + ordine), TMultiConnessione::GetChecksum(ordine));
        EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    }
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 3);
    // An order left pending after its "NEXT" could be taken up again later and be imported twice,
    // so nothing may remain here.
    EXPECT_TRUE(dm->Sospese().vuota());
    // Each handheld's last order is kept in its row, the earlier ones are not.
    EXPECT_EQ(valore("select count(*) from T_COMANDE_PALMARI").toInt(), 2);
}

// Joined seats as the handhelds join and divide tables, whether a row says "no joined
// seats" with an empty value or with 0 (as the demo venue does): never negative, back to
// empty when the table is alone again.
TEST_F(ProtocolloTest, JoinedSeatsStayRightWhateverTheRowHolds)
{
    auto s = palmare();
    // Joins and divisions take two messages: the first carries the tables, the second, ending in
    // OK, carries them out. The checksum answered to the first is dropped; the result of the
    // second is what the caller compares.
    const auto passo = [&](const QString &comando, const QString &tavoli) {
        chiedi(*s, QStringLiteral("DATA::") + comando + tavoli);
        return chiedi(*s, QStringLiteral("DATA::") + comando + QStringLiteral("OK"));
    };
    // Returns the raw database value rather than a number, because the test must tell an empty
    // field from a stored 0 and toInt() would turn both into 0.
    const auto posti = [&](int tavolo) {
        return valore(
            QStringLiteral("select NR_POSTI_UNIONE from T_tavolo where ID = %1").arg(tavolo));
    };
    for (const char *nessuno : {"0", "NULL"}) {
        SCOPED_TRACE(nessuno);
        exec(QStringLiteral("update T_tavolo set FL_STATO = 'L', ID_TAVOLO_UNIONE = NULL, "
                            "NR_POSTI_UNIONE = %1 where ID in (3, 4, 5, 9, 10)")
                 .arg(QLatin1String(nessuno)));
        // Tables 3 and 9 are the heads with 4 seats; 4, 5 and 10 bring 2 each. The values are set
        // again on both passes so that the second starts from the same seats as the first.
        exec("update T_tavolo set NR_POSTI = 4 where ID in (3, 9)");
        exec("update T_tavolo set NR_POSTI = 2 where ID in (4, 5, 10)");

        // The head's total starts from its own seats when the row says "none": 4 + 2 = 6, then + 2
        // = 8 with table 5. Dividing takes the same seats off again, 8 - 2 = 6. The next division
        // would leave 4, just the head's own seats, so the field is emptied instead of holding 4.
        EXPECT_EQ(passo("UNIONETAVOLI", "3|4|"), "FINE");
        EXPECT_EQ(posti(3).toInt(), 6);
        EXPECT_EQ(passo("UNIONETAVOLI", "3|5|"), "FINE");
        EXPECT_EQ(posti(3).toInt(), 8);
        EXPECT_EQ(passo("DIVISIONETAVOLI", "4|"), "FINE");
        EXPECT_EQ(posti(3).toInt(), 6);
        EXPECT_EQ(passo("DIVISIONETAVOLI", "5|"), "FINE");
        EXPECT_TRUE(posti(3).isNull()) << posti(3).toInt();

        // A join whose head still says "none" (written by another program): dividing it
        // leaves the head alone, not below its own seats.
        exec(QStringLiteral("update T_tavolo set FL_STATO = 'U', ID_TAVOLO_UNIONE = 9 where "
                            "ID = 10"));
        // The head 9 records no joined seats although table 10 points to it. Simply taking away
        // the 2 seats of table 10 would store -2; the expected result is an empty field.
        EXPECT_EQ(passo("DIVISIONETAVOLI", "10|"), "FINE");
        EXPECT_TRUE(posti(9).isNull()) << posti(9).toInt();
        EXPECT_EQ(valore("select count(*) from T_tavolo where NR_POSTI_UNIONE < 0").toInt(), 0);
    }
}

TEST_F(ProtocolloTest, ParkedTableAndFailedImport)
{
    auto s = palmare();
    exec("update T_tavolo set FL_PARCHEGGIATO = 'S' where ID = 6");
    const QString ordine = "1|1001|T6|A20|";
    chiedi(*s, "DATA::SEND" + ordine);
    // A parked table is not an import error. It has its own answer, given at the confirmation, and
    // the order leaves no line behind.
    EXPECT_EQ(chiedi(*s, "DATA::SENDOK"), "PARCHEGGIO");
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 0);

    // "due" is not a number, so the quantity cannot be read and the import fails. The handheld
    // learns of it at SENDOK, the step that runs the import.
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
    // Table 5 comes before the occupied table 6 in the request and could have been joined on its
    // own. It must still be free, and head 4 must have no joined seats: a join holds for the whole
    // list or not at all.
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 5").toString(), "L");
    EXPECT_TRUE(valore("select NR_POSTI_UNIONE from T_tavolo where ID = 4").isNull());

    exec("update T_tavolo set FL_STATO = 'L' where ID = 6");
    EXPECT_EQ(chiedi(*s, "DATA::UNIONETAVOLI4|5|6|"), TMultiConnessione::GetChecksum("4|5|6|"));
    // A blank payload gets no answer and must not replace the tables sent just before, since the
    // OK that follows still joins 4, 5 and 6.
    EXPECT_EQ(invia(*s, "DATA::UNIONETAVOLI "), "");
    EXPECT_EQ(chiedi(*s, "DATA::UNIONETAVOLIOK"), "FINE");
    EXPECT_EQ(valore("select count(*) from T_tavolo where FL_STATO = 'U' and ID_TAVOLO_UNIONE = 4")
                  .toInt(),
        2);
    // Three tables of 4 seats make 12 on the head. Releasing table 5 leaves 8; releasing table 6
    // would leave 4, the head's own seats, and so empties the field.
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
    // This command is confirmed by echoing the table number, not by a checksum. Nothing is deleted
    // until the OK arrives.
    EXPECT_EQ(chiedi(*s, "DATA::LIBERATAVOLO8"), "8");
    EXPECT_EQ(chiedi(*s, "DATA::LIBERATAVOLOOK"), "FINE");
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from TempVenditad").toInt(), 0);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 8").toString(), "L");
    EXPECT_TRUE(valore("select NR_OP_PROGRESSIVO from T_tavolo where ID = 8").isNull());
    // The table is claimed while it is being changed; -1 means that no claim is held. A value left
    // behind would keep the table marked as in use after the command had ended.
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
    // The payload is table, kind and further data: table 9, kind 3. It is echoed as it came, and
    // the OK stores the 3 in FL_TIPOCONTO; the order stays open, so the same table can be used for
    // kind 5 further down.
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
    // The sale moves rather than being copied: the open table is empty, and the one line is found
    // under the same number among the closed sales.
    EXPECT_EQ(valore("select count(*) from TempVenditat").toInt(), 0);
    EXPECT_EQ(valore("select count(*) from Venditad").toInt(), 1);
    EXPECT_EQ(valore("select PROGRESSIVO from Venditat").toInt(), vendita);
    EXPECT_EQ(valore("select FL_STATO from T_tavolo where ID = 9").toString(), "L");
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("H%1.HOT").arg(vendita))));
}

namespace {

// Waits until every socket has an answer and the answers stop coming.
QStringList risposte(const std::vector<std::unique_ptr<QTcpSocket>> &sockets)
{
    QStringList testi(int(sockets.size()));
    // What has been read is added to testi, so nothing is lost when the condition is false and is
    // tried again. It stops at the first socket that is still silent; those after it are read on a
    // later try.
    auto tutte = [&] {
        for (size_t i = 0; i < sockets.size(); ++i) {
            testi[int(i)] += QString::fromLatin1(sockets[i]->readAll());
            if (testi[int(i)].isEmpty())
                return false;
        }
        return true;
    };
    // On a timeout the texts collected so far are returned. The missing answer is then an empty
    // entry, and the caller's comparison names the handheld concerned.
    if (!ProtocolloTest::attendi(tutte))
        return testi;
    QElapsedTimer quiete;
    quiete.start();
    // An answer may arrive in pieces, so one non-empty read does not prove it complete. Any new
    // bytes restart the 150 ms, which also catches a second answer that should not have been sent;
    // it would be joined to the first and fail the comparison.
    while (quiete.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (sockets[i]->bytesAvailable() > 0) {
                testi[int(i)] += QString::fromLatin1(sockets[i]->readAll());
                quiete.restart();
            }
        }
    }
    return testi;
}

void scriviATutti(const std::vector<std::unique_ptr<QTcpSocket>> &sockets,
    const std::function<QString(int)> &testo)
{
    for (size_t i = 0; i < sockets.size(); ++i) {
        sockets[i]->write(testo(int(i)).toLatin1());
        // Flushing hands the bytes over at once, without going back to the event loop between
        // sockets. The commands therefore stand side by side before the test begins to wait for
        // answers.
        sockets[i]->flush();
    }
}

} // namespace

TEST_F(ProtocolloTest, SeveralHandheldsAtOnceGetTheirOwnAnswersAndEveryOrderLands)
{
    // Six connections share five names: the last one has index 5, and 5 % 5 + 1 = 1 makes it
    // TESSARO1 again. Answers must therefore follow the connection and not the name.
    constexpr int Palmari = 6;
    constexpr int Giri = 5;
    std::vector<std::unique_ptr<QTcpSocket>> s;
    for (int i = 0; i < Palmari; ++i)
        s.push_back(palmare(QStringLiteral("TESSARO%1").arg(i % 5 + 1)));
    // Each handheld orders on a table of its own (21 to 26); the article count
    // makes every order's text, and so its checksum, different.
    auto ordine = [](int palmare, int giro) {
        // Handheld 3 in round 2 sends "23|1001|T24|A20+3|A75|". Within a round the next handheld
        // raises both the leading number and the table by one, so its checksum is 2 higher and an
        // answer given to the wrong neighbour shows.
        return QStringLiteral("%1|1001|T%2|A20+%3|A75|")
            .arg(giro * 10 + palmare)
            .arg(21 + palmare)
            .arg(giro + 1);
    };
    for (int giro = 0; giro < Giri; ++giro) {
        // Every handheld sends at the same moment, then waits for its own answer.
        scriviATutti(s, [&](int i) { return "DATA::SEND" + ordine(i, giro); });
        const QStringList crc = risposte(s);
        for (int i = 0; i < Palmari; ++i)
            EXPECT_EQ(crc.at(i), TMultiConnessione::GetChecksum(ordine(i, giro)))
                << "handheld " << i << ", round " << giro;
        scriviATutti(s, [](int) { return QStringLiteral("DATA::SENDOK"); });
        const QStringList next = risposte(s);
        for (int i = 0; i < Palmari; ++i)
            EXPECT_EQ(next.at(i), "NEXT") << "handheld " << i << ", round " << giro;
    }
    EXPECT_EQ(monitor->importCounter(), Palmari * Giri);
    for (int i = 0; i < Palmari; ++i) {
        // Later rounds add to the order already open on the table. Five rounds of two lines make
        // 10 lines, and article 20 adds up to 1 + 2 + 3 + 4 + 5 = 15; a lost or doubled order
        // changes at least one of the two figures.
        const int tavolo = 21 + i;
        // Every round's lines on the table's own open order: A20 and A75 each time.
        EXPECT_EQ(valore(QStringLiteral("select count(*) from TempVenditad d, TempVenditat t "
                                        "where t.NTAVOLO = %1 and d.PROGRESSIVO = t.PROGRESSIVO "
                                        "and d.FRAZIONAMENTO = t.FRAZIONAMENTO")
                             .arg(tavolo))
                      .toInt(),
            2 * Giri)
            << "table " << tavolo;
        EXPECT_EQ(valore(QStringLiteral("select sum(QTAORDINATA) from TempVenditad d, "
                                        "TempVenditat t where t.NTAVOLO = %1 and d.ARTICOLO = 20 "
                                        "and d.PROGRESSIVO = t.PROGRESSIVO")
                             .arg(tavolo))
                      .toDouble(),
            1 + 2 + 3 + 4 + 5);
    }
}

TEST_F(ProtocolloTest, AmountsCarryTheDecimalCommaUnderAnyLocale)
{
    // A machine without Italian regional settings (LANG=C.UTF-8).
    const QLocale prima;
    QLocale::setDefault(QLocale::c());
    // A failed ASSERT leaves the test at once, and the destructor still puts the old locale back.
    // Without it the tests that run later in the same process would go on under the C locale.
    struct Ripristina {
        QLocale locale;
        ~Ripristina() { QLocale::setDefault(locale); }
    } ripristina {prima};

    auto s = palmare();
    const QString ordine = "1|1001|T3|A20+2|V8|A75|";
    chiedi(*s, "DATA::SEND" + ordine);
    ASSERT_EQ(chiedi(*s, "DATA::SENDOK"), "NEXT");
    // The amount is compared as sent, without punto(), because the comma itself is being tested.
    // With 2.5 ordered and 1.5 served the quantities must follow the same rule: "A20+2,5-1,5".
    EXPECT_EQ(chiedi(*s, "DATA::CONTO3"), "21,2");
    exec("update TempVenditad set QTAORDINATA = 2.5, NR_QTAEVASA = 1.5 where ARTICOLO = 20");
    EXPECT_EQ(chiedi(*s, "DATA::RECEIV-E1|3+1"), "T003|A20+2,5-1,5|V008|A75|");
}

TEST_F(ProtocolloTest, HostileTextsFromSeveralConnectionsNeverStopTheServer)
{
    // A fixed seed: a failure can be replayed.
    QRandomGenerator caso(20240617);
    // These are well formed, but they are drawn in any order, so a confirmation may arrive with
    // nothing to confirm and a download may be asked for in the middle of an upload.
    const QStringList validi = {
        "USERTESSARO1",
        "CLOSE",
        "DATA::SEND ",
        "DATA::SEND1|1001|T3|A20+2|V8|A75|",
        "DATA::SEND2|1001|T4;3|A50|V1|M3|A20+-4|",
        "DATA::SENDOK",
        "DATA::RECEIVE1|3+0",
        "DATA::RECEIV-E2|4+1",
        "DATA::REFRESHTAVTAVOLI",
        "DATA::CONTO3",
        "DATA::EVASIONE2|1001|T3|A20+1|",
        "DATA::EVASIONEOK",
        "DATA::UNIONETAVOLI4|5|6|",
        "DATA::UNIONETAVOLIOK",
        "DATA::DIVISIONETAVOLI5|6|",
        "DATA::DIVISIONETAVOLIOK",
        "DATA::LIBERATAVOLO3",
        "DATA::LIBERATAVOLOOK",
        "DATA::RICHIESTACONTO4-3x>7",
        "DATA::RICHIESTACONTO3-5>0",
        "DATA::RICHIESTACONTOOK",
    };
    // Each entry strains one point: handhelds and tables out of range or negative, numbers too
    // large for 32 bits, empty or non-numeric fields, very long lists, a name of 5000 characters
    // and 70000 characters without any command.
    const QStringList ostili = {
        "DATA::RECEIVE7|3+0",
        "DATA::RECEIVE-1|-3+0",
        "DATA::RECEIVE99999999999|99999999999+0",
        "DATA::SEND|||T|A|+|V|M|",
        "DATA::SENDx|y|Tzz|A+|A99999999999+99999999999|",
        "DATA::SEND1|1001|T999|A1|",
        "DATA::CONTO-1",
        "DATA::UNIONETAVOLI" + QString("1|").repeated(80),
        "DATA::DIVISIONETAVOLI0|0|",
        "DATA::RICHIESTACONTO--->",
        "DATA::EVASIONE" + QString("|").repeated(200),
        "USER" + QString(5000, QLatin1Char('x')),
        QString(70000, QLatin1Char('A')),
    };
    auto messaggio = [&]() -> QString {
        switch (caso.bounded(4)) {
        case 0: { // random bytes, NUL and high bytes included
            QString t;
            // The length runs from 0 to 299 and the codes from 0 to 255, so toLatin1() later turns
            // each character into exactly one byte. An empty text is possible and sends nothing.
            const int n = caso.bounded(300);
            for (int i = 0; i < n; ++i)
                t += QChar(caso.bounded(256));
            return t;
        }
        case 1: // a valid message cut anywhere
        {
            const QString &v = validi.at(caso.bounded(validi.size()));
            // The + 1 makes the full length a possible cut, so the result ranges from nothing to
            // the whole message.
            return v.left(caso.bounded(v.size() + 1));
        }
        case 2:
            return validi.at(caso.bounded(validi.size()));
        default:
            return ostili.at(caso.bounded(ostili.size()));
        }
    };

    constexpr int Connessioni = 4;
    constexpr int Messaggi = 3000;
    std::vector<std::unique_ptr<QTcpSocket>> s;
    for (int i = 0; i < Connessioni; ++i)
        s.push_back(palmare(QStringLiteral("TESSARO%1").arg(i + 1)));
    for (int n = 0; n < Messaggi; ++n) {
        const int c = caso.bounded(Connessioni);
        // About one message in a hundred is replaced by a lost connection. abort() closes without
        // a goodbye, perhaps while commands from that socket are still queued. Half of the new
        // connections send no USER, so what follows on them arrives without a name.
        if (caso.bounded(100) == 0) {
            // A handheld that drops its connection and comes back.
            s[c]->abort();
            s[c] = connetti();
            if (caso.bounded(2) == 0) {
                s[c]->write("USERTESSARO" + QByteArray::number(c + 1));
                s[c]->flush();
            }
            continue;
        }
        s[c]->write(messaggio().toLatin1());
        s[c]->flush();
        // Events are handled on every eighth pass, so messages pile up and several may reach the
        // server in one read. Reading the sockets afterwards throws the answers away and keeps
        // them from collecting.
        if (n % 8 == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto &socket : s)
            socket->readAll();
    }
    // Everything received is handled, within a bound.
    CodaComandi &coda = protocollo->Coda();
    // An empty queue is not enough, since the last command may still be running; both conditions
    // must hold. The sockets are read while waiting because answers keep coming in until then.
    ASSERT_TRUE(attendi(
        [&] {
            for (auto &socket : s)
                socket->readAll();
            return coda.InAttesa() == 0 && !coda.InCorso();
        },
        180000))
        << coda.InAttesa() << " commands still waiting";

    // A clean session is still served as usual.
    auto pulito = palmare(QStringLiteral("TESSARO5"));
    const QString ordine = "9|1001|T22|A20+3|";
    EXPECT_EQ(chiedi(*pulito, "DATA::SEND" + ordine), TMultiConnessione::GetChecksum(ordine));
    EXPECT_EQ(chiedi(*pulito, "DATA::SENDOK"), "NEXT");
    EXPECT_TRUE(chiedi(*pulito, "DATA::REFRESHTAVTAVOLI").startsWith("R1"));
    EXPECT_EQ(chiedi(*pulito, "CLOSE"), "CLOSE");

    // Nothing half written: no line without its order, no variant or message
    // without its line, no closed line without its closed sale.
    EXPECT_EQ(valore("select count(*) from TempVenditad d where not exists (select 1 from "
                     "TempVenditat t where t.PROGRESSIVO = d.PROGRESSIVO and t.FRAZIONAMENTO = "
                     "d.FRAZIONAMENTO)")
                  .toInt(),
        0);
    // A variant or message belongs to a single line, so sale number, split and line number must
    // all match. Comparing the sale alone would miss a row whose own line is gone while others
    // remain.
    for (const char *figlia : {"W_Varianti", "W_Messaggi"})
        EXPECT_EQ(
            valore(QStringLiteral("select count(*) from %1 w where not exists (select 1 "
                                  "from TempVenditad d where d.PROGRESSIVO = w.PROGRESSIVO "
                                  "and d.FRAZIONAMENTO = w.FRAZIONAMENTO and d.RIGA = w.RIGA)")
                       .arg(QLatin1String(figlia)))
                .toInt(),
            0)
            << figlia;
    EXPECT_EQ(valore("select count(*) from Venditad d where not exists (select 1 from Venditat t "
                     "where t.PROGRESSIVO = d.PROGRESSIVO and t.FRAZIONAMENTO = d.FRAZIONAMENTO)")
                  .toInt(),
        0);
    EXPECT_EQ(valore("select ID_TAV_MOD_ACQUI from Cliente where ID = 1").toInt(), -1)
        << "no table left claimed by the handhelds";
}

TEST_F(ProtocolloTest, OrdersQueuedTogetherShareOneCommitAndAFailedOneIsAnsweredAlone)
{
    std::vector<std::unique_ptr<QTcpSocket>> s;
    for (int i = 0; i < 3; ++i)
        s.push_back(palmare(QStringLiteral("TESSARO%1").arg(i + 1)));
    // The second order's quantity is not a number: its import fails.
    const QString ordini[] = {"1|1001|T21|A20|", "2|1001|T22|A20+due|", "3|1001|T23|A75|"};
    // The group's time bound keeps the first handheld's reply quick; on a loaded machine
    // three imports can outlast it and split the group this test is about.
    protocollo->Coda().setDurataGruppoMs(60000);
    scriviATutti(s, [&](int i) { return "DATA::SEND" + ordini[i]; });
    const QStringList crc = risposte(s);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(crc.at(i), TMultiConnessione::GetChecksum(ordini[i]));

    // A command that waits (as one waiting for a lock does) until the three
    // confirmations are queued behind it: they then run as one group.
    protocollo->Coda().Accoda([this] {
        QElapsedTimer t;
        t.start();
        // Handling events inside the running command lets the server read the sockets and queue
        // the three confirmations behind it. The ten-second limit ends the wait if one never
        // arrives; the comparisons below then fail instead of the test hanging.
        while (protocollo->Coda().InAttesa() < 3 && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    // The list already holds rows from earlier work. Remembering its length here limits the later
    // check to the rows written from this point on.
    const int primaRiga = monitor->LbMonitor()->count();
    scriviATutti(s, [](int) { return QStringLiteral("DATA::SENDOK"); });
    const QStringList risposta = risposte(s);
    // Sharing a commit must not mean sharing the outcome: the middle order fails and its
    // neighbours still get "NEXT".
    EXPECT_EQ(risposta.at(0), "NEXT");
    EXPECT_EQ(risposta.at(1), "ERROR");
    EXPECT_EQ(risposta.at(2), "NEXT");

    // One group: the three imports ran before anything was printed or answered.
    QStringList passi;
    // The rows are reduced to a short sequence: an import row becomes "import", and a print row
    // becomes its last word, the table number. Other rows are skipped.
    for (int r = primaRiga; r < monitor->LbMonitor()->count(); ++r) {
        const QString riga = monitor->LbMonitor()->item(r)->text();
        if (riga.startsWith(QLatin1String("Data e Ora ESPORTAZIONE")))
            passi << QStringLiteral("import");
        else if (riga.startsWith(QLatin1String("Stampa in corso")))
            passi << riga.section(QLatin1Char(' '), -1);
    }
    // Three imports in a row followed by the prints prove one group; separate runs would mix them
    // as import, 21, import and so on. Table 22 has an import step because it was tried, but no
    // print.
    EXPECT_EQ(passi, (QStringList {"import", "import", "import", "21", "23"}));

    auto righe = [this](int tavolo) {
        return valore(QStringLiteral("select count(*) from TempVenditad d, TempVenditat t "
                                     "where t.NTAVOLO = %1 and d.PROGRESSIVO = t.PROGRESSIVO "
                                     "and d.FRAZIONAMENTO = t.FRAZIONAMENTO")
                          .arg(tavolo))
            .toInt();
    };
    EXPECT_EQ(righe(21), 1);
    // Neither a line nor an order head may remain for table 22. The failed import is undone by
    // itself, while the lines of 21 and 23, imported before and after it, are kept.
    EXPECT_EQ(righe(22), 0);
    EXPECT_EQ(valore("select count(*) from TempVenditat where NTAVOLO = 22").toInt(), 0);
    EXPECT_EQ(righe(23), 1);

    // The handhelds go on as usual.
    chiedi(*s[1], "DATA::SEND2|1001|T22|A20+2|");
    EXPECT_EQ(chiedi(*s[1], "DATA::SENDOK"), "NEXT");
    EXPECT_EQ(righe(22), 1);
}
