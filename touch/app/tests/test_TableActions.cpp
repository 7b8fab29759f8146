// The table actions of the rooms screen on the demo venue, through the program's modules
// and the actions' dialogs: join, joined tables, restore, divide, move, repeat; a table
// held by the handheld import; a move that fails half-way.
#include "ArticleQuantityLines.h"
#include "DbError.h"
#include "ProgramOnDemo.h"
#include "RowWrite.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TWnSpostamentoComanda.h"
#include "TableErrors.h"
#include "TouchTableActions.h"
#include "UApplication.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QTableWidget>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The table row: FL_STATO|ID_TAVOLO_UNIONE|NR_POSTI_UNIONE|NR_OP_PROGRESSIVO|NR_COPERTI,
// null and 0 both shown as "-" (the demo writes zeros where the program writes null).
QString tavolo(Database &db, int id)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT FL_STATO, ID_TAVOLO_UNIONE, NR_POSTI_UNIONE, NR_OP_PROGRESSIVO, "
                       "NR_COPERTI FROM T_tavolo WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
    if (!q.next())
        return {};
    QStringList out;
    for (int i = 0; i < 5; ++i)
        out << (q.value(i).isNull() || q.value(i).toString() == QLatin1String("0")
                ? QStringLiteral("-")
                : q.value(i).toString());
    return out.join(QLatin1Char('|'));
}

// Lines of the table's open order: ARTICOLO x QTAORDINATA in RIGA order.
QStringList righe(Database &db, int operazione)
{
    return TestSupport::articleQuantityLines(db,
        QStringLiteral("SELECT ARTICOLO, QTAORDINATA FROM TempVenditad WHERE PROGRESSIVO = :OP "
                       "ORDER BY RIGA"),
        {{QStringLiteral("OP"), operazione}});
}

int operazioneTavolo(Database &db, int id)
{
    return scalar(
        db, QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = %1").arg(id))
        .toInt();
}

// An open order on a demo table: its header, its lines (article, quantity, price) and
// the table in state "C" with 2 covers.
void ordine(ProgramOnDemo &p, int tavoloId, int operazione,
    const QList<std::tuple<int, double, double>> &linee)
{
    RowWrite::insertRow(p.cuvo(), QStringLiteral("TempVenditat"),
        {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"NTAVOLO", tavoloId},
            {"TIPOCONTO", "NO"}, {"CASSA", 1}, {"DATAINSERIMENTO", SystemClock::now()}});
    int riga = 0;
    for (const auto &[articolo, qta, prezzo] : linee)
        RowWrite::insertRow(p.cuvo(), QStringLiteral("TempVenditad"),
            {{"PROGRESSIVO", operazione}, {"FRAZIONAMENTO", 0}, {"RIGA", ++riga},
                {"ARTICOLO", articolo}, {"QTAORDINATA", qta}, {"PREZZOUNITARIO", prezzo},
                {"DESCRIZIONE", QStringLiteral("art %1").arg(articolo)},
                {"FL_RECORDESPORTATO", "N"}});
    EXPECT_TRUE(
        p.modules->rooms().UpdateTavolo({{"FL_STATO", "C"}, {"NR_OP_PROGRESSIVO", operazione},
                                            {"NR_OP_FRAZIONAMENTO", 0}, {"NR_COPERTI", 2}},
            tavoloId));
}

// The screen shown on the demo, the table dialogs answered by the test: the join pad
// and the keyboard with `destinazione`, the number pad with the same.
struct Sala {
    ProgramOnDemo p;
    int destinazione = 0;
    QList<QList<int>> aperte;

    explicit Sala(const std::function<void(SaleTestVenue &)> &prepare = {})
        : p(prepare)
    {
        TouchTableActions &a = *p.modules->tableActions();
        a.unioneTavoli = [this](int &d, int, const QString &) {
            d = destinazione;
            return mrOk;
        };
        a.prompts().tastiera = [this](QString &testo, const QString &, const QString &) {
            testo = QString::number(destinazione);
            return mrOk;
        };
        a.prompts().numero = [this](int &v, const QString &, const QString &) {
            v = destinazione;
            return mrOk;
        };
        a.prompts().messaggio = [this](TouchMessageKind kind, const QString &text) {
            return p.modules->messaggio(kind, text);
        };
        // The order screen is not what these tests look at: its opening is recorded.
        p.screen().OnApriComanda = [this](int t, int doc, int tipo) {
            aperte.append({t, doc, tipo});
        };
        EXPECT_TRUE(p.screen().FormCreate());
        // Tall enough for every function button in the column.
        p.screen().resize(1280, 1024);
        p.screen().show();
    }
    ~Sala() { p.screen().hide(); }
    TWnSaleTouch &w() { return p.screen(); }
    void tocca(TColor95Button *modo, int t)
    {
        ModalDriver::click(modo);
        ASSERT_NE(w().BottoneTavolo(t), nullptr);
        w().TavoloClick(w().BottoneTavolo(t));
    }
};

} // namespace

TEST(TableActions, JoinListRestoreAndDivideFromTheRoomsScreen)
{
    Sala s;
    Database &db = s.p.cuvo();
    for (TColor95Button *b : {s.w().BtnUnione(), s.w().BtnDivisione(), s.w().BtnTavoliUniti(),
             s.w().BtnSposta(), s.w().BtnRipristina(), s.w().BtnRipeti()})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(s.w().BtnRistampa()->isVisible());

    // Table 1 joined onto 2, then 3 onto 2.
    s.destinazione = 2;
    s.tocca(s.w().BtnUnione(), 1);
    EXPECT_EQ(tavolo(db, 1), "U|2|-|-|-");
    EXPECT_EQ(tavolo(db, 2).section('|', 0, 2), "L|-|8");
    EXPECT_EQ(s.w().BottoneTavolo(1)->flStato, "U");
    EXPECT_EQ(s.w().BottoneTavolo(2)->lbCoperti->text(), "8");
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto) << "back to Conto after the action";
    EXPECT_TRUE(s.w().BtnContoNorm()->isDown());
    s.tocca(s.w().BtnUnione(), 3);
    EXPECT_EQ(tavolo(db, 3).section('|', 0, 1), "U|2");

    // A joined table refuses the modes that work on its order, and changes nothing.
    s.p.messages.clear();
    for (TColor95Button *modo :
        {s.w().BtnContoNorm(), s.w().BtnAsporto(), s.w().BtnUnione(), s.w().BtnRipeti()}) {
        s.tocca(modo, 1);
        EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
    }
    ASSERT_EQ(s.p.messages.size(), 4);
    EXPECT_EQ(s.p.messages.at(0),
        "1: Impossibile effettuare l'operazione\n\rIl tavolo 1 è unito al tavolo 2");
    EXPECT_TRUE(s.aperte.isEmpty());
    EXPECT_EQ(tavolo(db, 1), "U|2|-|-|-");

    s.p.messages.clear();
    s.tocca(s.w().BtnTavoliUniti(), 2);
    s.tocca(s.w().BtnTavoliUniti(), 4);
    EXPECT_EQ(s.p.messages,
        QStringList(
            {"2: Tavoli uniti al nr. 2: \n\r1, 3", "2: Nessun tavolo e' stato unito al nr. 4"}));

    // Restore table 1: asked, then split off; table 2 keeps table 3's seats.
    s.p.messages.clear();
    s.tocca(s.w().BtnRipristina(), 1);
    EXPECT_EQ(s.p.messages,
        QStringList(
            {"3: Il tavolo nr. 1 è unito al tavolo nr. 2\n\rConfermi il ripristino del tavolo?"}));
    EXPECT_EQ(tavolo(db, 1).section('|', 0, 1), "L|-");
    EXPECT_EQ(s.w().BottoneTavolo(1)->flStato, "L");
    // Table 2 (4 seats) keeps those of table 3 (2 seats).
    EXPECT_EQ(tavolo(db, 2).section('|', 0, 2), "L|-|6");
    s.p.messages.clear();
    s.tocca(s.w().BtnRipristina(), 1);
    EXPECT_EQ(s.p.messages, QStringList({"2: Il tavolo nr. 1 non e' unito a nessun altro tavolo"}));

    // Divide table 2 from a filtered view: table 3 free again, the filter back to "Tutti".
    ModalDriver::click(s.w().findChild<TColor95Button *>(QStringLiteral("BtnLiberi")));
    ASSERT_NE(s.w().FiltroCorrente(), RoomsLayout::FiltroTutti);
    s.tocca(s.w().BtnDivisione(), 2);
    EXPECT_EQ(tavolo(db, 3).section('|', 0, 1), "L|-");
    EXPECT_EQ(tavolo(db, 2).section('|', 0, 2), "L|-|-");
    EXPECT_EQ(s.w().BottoneTavolo(3)->flStato, "L");
    EXPECT_EQ(s.w().FiltroCorrente(), RoomsLayout::FiltroTutti);
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty()) << "every lock released";

    // Dividing a table with nothing joined changes nothing; an occupied one is refused.
    ordine(s.p, 5, 900001, {{1, 1, 5.0}});
    s.p.messages.clear();
    s.w().AggiornaTavolo(5, 2, QStringLiteral("C"));
    s.tocca(s.w().BtnDivisione(), 5);
    EXPECT_EQ(s.p.messages,
        QStringList({"1: Impossibile effettuare la divisione\n\rIl tavolo nr. 5 è occupato"}));
    EXPECT_EQ(tavolo(db, 5), "C|-|-|900001|2");
}

TEST(TableActions, AJoinOntoNoTableIsRefusedByTheJoin)
{
    Sala s;
    s.destinazione = 999;
    // The refusal goes on to the program's handler, which shows it.
    EXPECT_THROW(s.tocca(s.w().BtnUnione(), 1), EUnione);
    EXPECT_EQ(tavolo(s.p.cuvo(), 1), "L|-|-|-|-");
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty());
}

TEST(TableActions, ATableHeldByTheHandheldImportRefusesTheAction)
{
    Sala s;
    Database &db = s.p.cuvo();
    // The handheld server holds table 2 on its side of the lock.
    TDmModificaTavolo palmari(&db);
    ASSERT_TRUE(palmari.BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 2, -1));
    ordine(s.p, 6, 900010, {{1, 2, 4.0}});
    s.w().AggiornaTavolo(6, 2, QStringLiteral("C"));
    const QString prima1 = tavolo(db, 1);

    const QString occupati
        = QStringLiteral("3: ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                         "dall'acquisizione automatica degli ordini.\n\rRitentare l'accesso?");
    int domande = 0;
    s.p.answer = [&domande](TouchMessageKind kind, const QString &) {
        if (kind == TouchMessageKind::Conferma)
            ++domande;
        // Retry once, then give up.
        return domande <= 1 ? mrOk : mrNo;
    };
    s.destinazione = 2;
    s.tocca(s.w().BtnUnione(), 1);
    EXPECT_EQ(domande, 2);
    EXPECT_TRUE(s.p.messages.contains(occupati));
    EXPECT_EQ(tavolo(db, 1), prima1);
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);

    // The move dialog asks the same and stays open with nothing moved.
    domande = 0;
    s.p.answer = [&domande](TouchMessageKind kind, const QString &) {
        domande += kind == TouchMessageKind::Conferma ? 1 : 0;
        return mrNo;
    };
    bool aperto = false;
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        dlg->TavoloDestinazione();
        dlg->SpostaTutto();
        dlg->Conferma();
        aperto = dlg->isVisible();
        dlg->done(2);
    });
    s.tocca(s.w().BtnSposta(), 6);
    EXPECT_TRUE(aperto);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(righe(db, 900010), QStringList({"1x2"}));
    EXPECT_EQ(tavolo(db, 2).section('|', 0, 0), "L");
    palmari.SbloccaTavolo(TDmModificaTavolo::Lato::Palmari);
}

// A table another till has open is told as such by the join and the move dialog, which
// stay as they were; a database that fails is no refusal: its error goes on to the
// program's error boundary and nothing is asked.
TEST(TableActions, ATableAnotherTillHasOpenIsToldSo)
{
    Sala s;
    Database &db = s.p.cuvo();
    // The till of another PC claimed table 2; its process cannot be looked at from here.
    db.exec(QStringLiteral("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, "
                           "DD_HOST, NR_PID, DD_AVVIO_PROCESSO) VALUES (2, 'N', 2, "
                           "'altra-cassa', 4242, '1')"));
    ordine(s.p, 6, 900010, {{1, 2, 4.0}});
    s.w().AggiornaTavolo(6, 2, QStringLiteral("C"));
    const QString prima1 = tavolo(db, 1);
    const QString altraCassa = QStringLiteral("3: ") + DomandaTavoloAltraCassa();
    s.p.answer = [](TouchMessageKind, const QString &) { return mrNo; };
    s.destinazione = 2;
    s.tocca(s.w().BtnUnione(), 1);
    EXPECT_EQ(s.p.messages, QStringList({altraCassa}));
    EXPECT_EQ(tavolo(db, 1), prima1);

    s.p.messages.clear();
    bool aperto = false;
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        dlg->TavoloDestinazione();
        dlg->SpostaTutto();
        dlg->Conferma();
        aperto = dlg->isVisible();
        dlg->done(2);
    });
    s.tocca(s.w().BtnSposta(), 6);
    EXPECT_TRUE(aperto);
    EXPECT_EQ(s.p.messages, QStringList({altraCassa}));
    EXPECT_EQ(righe(db, 900010), QStringList({"1x2"}));

    s.p.messages.clear();
    db.exec(QStringLiteral("DROP TABLE T_BLOCCHI_TAVOLO"));
    EXPECT_THROW(s.tocca(s.w().BtnUnione(), 1), DbError);
    EXPECT_TRUE(s.p.messages.isEmpty()) << s.p.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tavolo(db, 1), prima1);
}

TEST(TableActions, MovingLinesThroughTheMoveDialog)
{
    Sala s;
    Database &db = s.p.cuvo();
    ordine(s.p, 4, 900020, {{1, 3, 2.5}, {2, 1, 6.0}, {3, 2, 1.0}});
    s.w().AggiornaTavolo(4, 2, QStringLiteral("C"));

    // Part of the first line and the whole third to table 7.
    s.destinazione = 7;
    s.p.modules->tableActions()->prompts().decimale
        = [](double &v, const QString &, const QString &) {
              v = 2;
              return mrOk;
          };
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        EXPECT_EQ(dlg->titleText(), "Spostamento Comanda Tav. 4");
        EXPECT_EQ(dlg->Sinistra().size(), 3u);
        // Without a destination, or onto the table itself, the move is refused and the
        // dialog stays.
        dlg->Conferma();
        s.destinazione = 4;
        dlg->TavoloDestinazione();
        dlg->SpostaTutto();
        dlg->Conferma();
        EXPECT_TRUE(s.p.messages.contains(
            "1: Impossibile effettuare lo spostamento\n\rIl tavolo di destinazione "
            "coincide con quello di partenza"));
        while (!dlg->Destra().empty()) {
            dlg->SetRigaCorrente(true, 0);
            dlg->MuoviRigaSinistra();
        }
        s.destinazione = 7;
        dlg->TavoloDestinazione();
        EXPECT_EQ(dlg->EtTavoloDest()->text(), "7");
        dlg->Conferma();
        dlg->SetRigaCorrente(false, 0);
        dlg->MuoviRigaInParte();
        // The third line dragged onto the right grid; a drop from the grid itself is refused.
        dlg->SetRigaCorrente(false, 2);
        EXPECT_FALSE(dlg->Rilascia(dlg->GdSorgente(), dlg->GdSorgente()));
        EXPECT_TRUE(dlg->Rilascia(dlg->GdSorgente(), dlg->GdDestinazione()));
        ASSERT_EQ(dlg->Destra().size(), 2u);
        dlg->Conferma();
    });
    s.p.messages.clear();
    s.tocca(s.w().BtnSposta(), 4);
    const int nuova = operazioneTavolo(db, 7);
    EXPECT_GT(nuova, 0);
    EXPECT_NE(nuova, 900020);
    EXPECT_EQ(righe(db, nuova), QStringList({"1x2", "3x2"}));
    EXPECT_EQ(righe(db, 900020), QStringList({"1x1", "2x1"}));
    EXPECT_EQ(tavolo(db, 7).section('|', 0, 0), "C");
    EXPECT_EQ(s.w().BottoneTavolo(7)->flStato, "C");
    EXPECT_EQ(
        scalar(db, "SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = 900020").toDouble(), 8.5);
    EXPECT_TRUE(s.p.messages.contains(
        "1: Impossibile effettuare lo spostamento\n\rOccorre inserire il tavolo di "
        "destinazione"));
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty());

    // Everything that is left by transaction number: none carries 5.
    s.p.modules->tableActions()->prompts().decimale
        = [](double &v, const QString &, const QString &) {
              v = 5;
              return mrOk;
          };
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        dlg->NumeroTransazione();
        EXPECT_TRUE(dlg->Destra().empty());
        dlg->TavoloDestinazione();
        dlg->SpostaTutto();
        dlg->Conferma();
    });
    s.p.messages.clear();
    s.tocca(s.w().BtnSposta(), 4);
    EXPECT_TRUE(s.p.messages.contains("1: Transazione nr. 5 inesistente"));
    // The same article adds to its line; another becomes a new last line.
    EXPECT_EQ(righe(db, nuova), QStringList({"1x3", "3x2", "2x1"}));
    EXPECT_EQ(tavolo(db, 4), "L|-|-|-|-");
    EXPECT_EQ(s.w().BottoneTavolo(4)->flStato, "L");

    // A table with no order: nothing to move.
    s.p.messages.clear();
    s.tocca(s.w().BtnSposta(), 4);
    EXPECT_EQ(s.p.messages, QStringList({"2: Il Tav. 4 non contiene una comanda da spostare"}));
}

TEST(TableActions, AMoveThatFailsLeavesBothTablesAsTheyWere)
{
    Sala s;
    Database &db = s.p.cuvo();
    ordine(s.p, 4, 900030, {{1, 3, 2.5}, {2, 1, 6.0}});
    s.w().AggiornaTavolo(4, 2, QStringLiteral("C"));
    // The destination's new header cannot be written.
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec("CREATE TRIGGER guasto BEFORE INSERT ON TempVenditat BEGIN SELECT "
                       "RAISE(ABORT, 'disco pieno'); "
                       "END"));
    const QString prima4 = tavolo(db, 4);
    const QString prima8 = tavolo(db, 8);

    s.destinazione = 8;
    bool aperto = false;
    bool fallito = false;
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        dlg->TavoloDestinazione();
        dlg->MuoviRigaDestra();
        try {
            dlg->Conferma();
        } catch (const DbError &) {
            fallito = true;
        }
        aperto = dlg->isVisible();
        dlg->done(2);
    });
    s.tocca(s.w().BtnSposta(), 4);
    EXPECT_TRUE(fallito);
    EXPECT_TRUE(aperto) << "the dialog stays open after a failed move";
    EXPECT_EQ(tavolo(db, 4), prima4);
    EXPECT_EQ(tavolo(db, 8), prima8);
    EXPECT_EQ(righe(db, 900030), QStringList({"1x3", "2x1"}));
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM TempVenditat").toInt(), 1);
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty())
        << "the lock released after the failure";
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
}

TEST(TableActions, AMoveThatGetsNoNumberStopsWithTheLockReleased)
{
    Sala s;
    Database &db = s.p.cuvo();
    ordine(s.p, 4, 900040, {{1, 3, 2.5}, {2, 1, 6.0}});
    s.w().AggiornaTavolo(4, 2, QStringLiteral("C"));
    // The till's sale counter at its end: no new operation number can be had.
    const int cassa = TouchIni::GetCassa(s.p.venue.ini());
    db.exec(
        QStringLiteral("DELETE FROM TAB_NUMV WHERE CASSA = :C"), {{QStringLiteral("C"), cassa}});
    RowWrite::insertRow(db, QStringLiteral("TAB_NUMV"),
        {{"CASSA", cassa}, {"PROGRESSIVOVENDITA", 2147483647LL}, {"NR_OPNONSTAMPATE", 0}});
    const QString prima4 = tavolo(db, 4);
    const QString prima8 = tavolo(db, 8);

    s.destinazione = 8;
    int risultato = -1;
    ModalDriver::whenShown<TWnSpostamentoComanda>([&](TWnSpostamentoComanda *dlg) {
        dlg->TavoloDestinazione();
        dlg->MuoviRigaDestra();
        dlg->Conferma();
        risultato = dlg->result();
    });
    s.p.messages.clear();
    s.tocca(s.w().BtnSposta(), 4);
    EXPECT_EQ(risultato, mrOk) << "the dialog closes, nothing moved";
    ASSERT_EQ(s.p.messages.size(), 1);
    EXPECT_TRUE(s.p.messages.at(0).startsWith(
        "1: ATTENZIONE!!!\n\rL'acquisizione dati dalle penne ottiche"));
    EXPECT_EQ(tavolo(db, 4), prima4);
    EXPECT_EQ(tavolo(db, 8), prima8);
    EXPECT_EQ(righe(db, 900040), QStringList({"1x3", "2x1"}));
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty())
        << "the lock released on the stop";
}

TEST(TableActions, RepeatingTheLastBillOpensItAsANewOrder)
{
    Sala s;
    Database &db = s.p.cuvo();
    s.p.messages.clear();
    s.tocca(s.w().BtnRipeti(), 9);
    EXPECT_EQ(s.p.messages,
        QStringList(
            {"3: Confermi la ripetizione dell'ultima comanda?", "2: Ultimo conto inesistente"}));
    EXPECT_TRUE(s.aperte.isEmpty());

    // Table 9's last bill.
    RowWrite::insertRow(db, QStringLiteral("Venditat"),
        {{"PROGRESSIVO", 800001}, {"FRAZIONAMENTO", 0}, {"NTAVOLO", 9}, {"TIPOCONTO", "NO"},
            {"CASSA", 1}, {"IMPORTO", 12.0}});
    RowWrite::insertRow(db, QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 800001}, {"FRAZIONAMENTO", 0}, {"RIGA", 1}, {"ARTICOLO", 1},
            {"QTAORDINATA", 2}, {"PREZZOUNITARIO", 6.0}, {"DESCRIZIONE", "art 1"}});
    s.p.messages.clear();
    s.tocca(s.w().BtnRipeti(), 9);
    const int nuova = operazioneTavolo(db, 9);
    EXPECT_GT(nuova, 0);
    EXPECT_EQ(righe(db, nuova), QStringList({"1x2"}));
    EXPECT_EQ(tavolo(db, 9).section('|', 0, 0), "C");
    EXPECT_EQ(scalar(db, "SELECT FL_P1 || FL_P5 FROM T_tavolo WHERE ID = 9").toString(), "SS");
    EXPECT_EQ(s.aperte, QList<QList<int>>({{9, 0, 1}})) << "the table touched again in Conto";
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty());

    // Now occupied: refused.
    s.p.messages.clear();
    s.tocca(s.w().BtnRipeti(), 9);
    EXPECT_EQ(s.p.messages.value(1),
        "1: Impossibile ripetere l'ultima comanda\n\rIl tavolo nr. 9 è occupato");
    EXPECT_EQ(operazioneTavolo(db, 9), nuova);
}

// The last bill is copied but the table's row cannot take the new order: the waiter is
// told, the table stays free on the screen as in the database, no order is opened and no
// copy is left behind without a table.
TEST(TableActions, ARepeatTheTableCannotTakeIsToldAndLeavesTheTableFree)
{
    Sala s;
    Database &db = s.p.cuvo();
    RowWrite::insertRow(db, QStringLiteral("Venditat"),
        {{"PROGRESSIVO", 800002}, {"FRAZIONAMENTO", 0}, {"NTAVOLO", 9}, {"TIPOCONTO", "NO"},
            {"CASSA", 1}, {"IMPORTO", 12.0}});
    RowWrite::insertRow(db, QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 800002}, {"FRAZIONAMENTO", 0}, {"RIGA", 1}, {"ARTICOLO", 1},
            {"QTAORDINATA", 2}, {"PREZZOUNITARIO", 6.0}, {"DESCRIZIONE", "art 1"}});
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec("CREATE TRIGGER guasto BEFORE UPDATE OF FL_STATO ON T_tavolo BEGIN "
                       "SELECT RAISE(ABORT, 'disco pieno'); END"));
    const QString prima = tavolo(db, 9);
    const int aperteBefore = scalar(db, "SELECT COUNT(*) FROM TempVenditat").toInt();

    s.p.messages.clear();
    s.tocca(s.w().BtnRipeti(), 9);
    ASSERT_EQ(s.p.messages.size(), 2) << s.p.messages.join(" / ").toStdString();
    EXPECT_EQ(s.p.messages.at(1),
        "1: Impossibile ripetere l'ultima comanda\n\rIl tavolo nr. 9 non è stato aggiornato");
    EXPECT_EQ(tavolo(db, 9), prima);
    EXPECT_EQ(s.w().BottoneTavolo(9)->flStato, "L") << "the screen shows the table as it is";
    EXPECT_TRUE(s.aperte.isEmpty()) << "no order opened on a table that does not hold it";
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM TempVenditat").toInt(), aperteBefore)
        << "the copy is taken back";
    EXPECT_TRUE(s.p.modules->numeri().TavoliBloccati().isEmpty());
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
}

TEST(TableActions, AtEightHundredBySixHundredTheJoinMenuChoosesTheMode)
{
    Sala s([](SaleTestVenue &v) {
        v.setSale(
            QStringLiteral("Generale"), QStringLiteral("Risoluzione800x600"), QStringLiteral("1"));
    });
    EXPECT_EQ(s.w().BtnUnione()->text(), "Unione...");
    for (TColor95Button *b : {s.w().BtnDivisione(), s.w().BtnTavoliUniti(), s.w().BtnRipristina()})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    TouchTableActions &a = *s.p.modules->tableActions();
    int scelta = 5;
    int modoDato = -1;
    a.btUnione = [&](int, int, int modo) {
        modoDato = modo;
        return scelta;
    };
    ModalDriver::click(s.w().BtnUnione());
    EXPECT_EQ(modoDato, TWnSaleTouch::ModoConto);
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoTavoliUniti);
    EXPECT_TRUE(s.w().BtnUnione()->isDown());
    // "Annulla" keeps the mode chosen before.
    scelta = TWnSaleTouch::ModoTavoliUniti;
    ModalDriver::click(s.w().BtnUnione());
    EXPECT_EQ(modoDato, TWnSaleTouch::ModoTavoliUniti);
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoTavoliUniti);
    s.p.messages.clear();
    s.w().TavoloClick(s.w().BottoneTavolo(2));
    EXPECT_EQ(s.p.messages, QStringList({"2: Nessun tavolo e' stato unito al nr. 2"}));
    EXPECT_EQ(s.w().Modo(), TWnSaleTouch::ModoConto);
}
