// Split bills on a table's open order: the rows read with their variants, step bills
// and equal parts closed through the bill module, and what is left written back.
#include "SplitBillTest.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class ContiDivisiTest : public SplitBillTest {
protected:
    void SetUp() override
    {
        // Table 5: pizza x2 (6.00) with a variant (1.00 each), beer (4.00); 18.00.
        t.ordine();
        operazione = t.one("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5").toInt();
        ASSERT_GT(operazione, 0);
        exec("UPDATE TempVenditat SET IMPORTO = 18 WHERE PROGRESSIVO = :OP");
        exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO, DESCRIZIONE) "
             "VALUES (:OP, 0, 1, 7, 'ben cotta')");
        exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO, DESCRIZIONE) "
             "VALUES (:OP, 0, 2, 8, 'fredda')");
        apriModuli();
        TFieldsVenditat conto;
        InitFieldsVenditat(conto, false);
        model->Imposta(conto, 5);
    }
    void exec(const char *sql) { t.db.cuvo().exec(QString::fromLatin1(sql), {{"OP", operazione}}); }
    QVariant one(const char *sql) { return t.one(QString::fromLatin1(sql), {{"OP", operazione}}); }
    // "RIGA:ARTICOLO:QTA" of the open order's lines, "RIGA:ID" of its variants and messages.
    QString aperta()
    {
        QStringList r;
        righe(r, QString(), {"RIGA", "ARTICOLO", "QTAORDINATA"},
            "TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 ORDER BY RIGA");
        righe(r, QStringLiteral("v"), {"RIGA", "ID_VARIANTE", "PREZZO"},
            "W_Varianti WHERE PROGRESSIVO = :OP ORDER BY RIGA, ID_VARIANTE");
        righe(r, QStringLiteral("m"), {"RIGA", "DESCRIZIONE"},
            "W_Messaggi WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 ORDER BY RIGA");
        return r.join(QLatin1Char(' '));
    }
    // Each row of the order's `colonne` FROM `daDove` as `prefisso` and its values joined
    // by ':'.
    void righe(
        QStringList &r, const QString &prefisso, const QStringList &colonne, const char *daDove)
    {
        QSqlQuery q = t.db.cuvo().exec(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(colonne.join(QStringLiteral(", ")), QString::fromLatin1(daDove)),
            {{"OP", operazione}});
        while (q.next()) {
            QStringList campi;
            for (const QString &c : colonne) {
                const QVariant v = q.value(c);
                campi << (v.typeId() == QMetaType::Double ? QStringLiteral("%1").arg(v.toDouble())
                                                          : v.toString());
            }
            r << prefisso + campi.join(QLatin1Char(':'));
        }
    }
    // IMPORTO of every closed sale, in order.
    QList<double> vendite()
    {
        QList<double> v;
        QSqlQuery q = t.db.cuvo().exec(
            "SELECT IMPORTO FROM Venditat WHERE FRAZIONAMENTO = 1 ORDER BY PROGRESSIVO");
        while (q.next())
            v << q.value(QStringLiteral("IMPORTO")).toDouble();
        return v;
    }
    int idArticolo(const QString &codice)
    {
        for (const RigaDivisa &r : model->Restante())
            if (r.articolo() && r.elemento == codice)
                return r.id;
        return -1;
    }

    int operazione = 0;
};

TEST_F(ContiDivisiTest, LoadsTheLinesWithTheirVariants)
{
    const RigheDivise &r = model->Restante();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].id, 0);
    EXPECT_TRUE(r[0].articolo());
    EXPECT_EQ(r[0].elemento, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(r[0].qta, 2);
    EXPECT_EQ(r[1].id, 1);
    EXPECT_FALSE(r[1].articolo());
    EXPECT_EQ(r[1].idPadre, 0);
    EXPECT_DOUBLE_EQ(r[1].qta, 2);
    EXPECT_EQ(r[2].id, 2);
    EXPECT_EQ(r[2].elemento, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(double(ContiDivisiRighe::Totale(r)), 18.0);
    EXPECT_TRUE(dm->EsistonoVarianti(operazione, 1));
    EXPECT_FALSE(dm->EsistonoVarianti(operazione, 2));
    EXPECT_EQ(model->Titolo(), QStringLiteral("Conti Divisi Tav. 5"));
}

TEST_F(ContiDivisiTest, ThreePartsTwoPaidAndTheRestLeftOnTheTable)
{
    const QString prima = aperta();
    // Part 1: one of the two pizzas with its variant.
    ui.qta = 1;
    model->MuoviRigaInParte(idArticolo("1"));
    EXPECT_DOUBLE_EQ(double(dm->GetTotaleDestinazione()), 7.0);
    EXPECT_FALSE(model->DividiAbilitato());
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    // Part 2: the beer.
    model->MuoviRiga(idArticolo("2"));
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    EXPECT_EQ(ui.titoli, (QStringList {"Conto scalare", "Conto scalare"}));
    // The rest stays on the table as its open order.
    EXPECT_EQ(model->Annulla(), ContiDivisiModel::ContiChiusi);

    EXPECT_EQ(vendite(), (QList<double> {7.0, 4.0}));
    EXPECT_DOUBLE_EQ(model->Totali().IMPORTO, 11.0);
    EXPECT_EQ(t.documenti.size(), 2);
    const int primaVendita = t.one("SELECT MIN(PROGRESSIVO) FROM Venditat").toInt();
    EXPECT_DOUBLE_EQ(
        t.one("SELECT QTAORDINATA FROM Venditad WHERE PROGRESSIVO = :P AND ARTICOLO = 1",
             {{"P", primaVendita}})
            .toDouble(),
        1.0);
    EXPECT_EQ(t.one("SELECT COUNT(*) FROM M_Varianti WHERE PROGRESSIVO = :P", {{"P", primaVendita}})
                  .toInt(),
        1);

    // One pizza with its variant and its message is left, the beer's message went with it.
    EXPECT_NE(aperta(), prima);
    EXPECT_EQ(aperta(), QStringLiteral("1:1:1 v1:10:1 m1:ben cotta"));
    EXPECT_DOUBLE_EQ(
        one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP").toDouble(), 7.0);
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("C"));
    EXPECT_EQ(t.one("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5").toInt(), operazione);
    // Every cent once: what was billed and what is left make the order.
    EXPECT_DOUBLE_EQ(
        7.0 + 4.0 + one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP").toDouble(),
        18.0);
}

TEST_F(ContiDivisiTest, MessagesStayOnTheirLinesWhenTheFirstLineIsPaid)
{
    model->MuoviRiga(idArticolo("1"));
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    // The beer was line 2 and is now line 1, with its message.
    EXPECT_EQ(aperta(), QStringLiteral("1:2:1 m1:fredda"));
    EXPECT_DOUBLE_EQ(
        one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP").toDouble(), 4.0);
}

TEST_F(ContiDivisiTest, TheLastStepBillFreesTheTable)
{
    model->SpostaTutto();
    EXPECT_TRUE(model->Restante().empty());
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::TuttoPagato);
    EXPECT_EQ(vendite(), (QList<double> {18.0}));
    EXPECT_EQ(one("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = :OP").toInt(), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = :OP").toInt(), 0);
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("L"));
}

// Handheld dishes parked for the table while its bills were closed (the split holds the
// table): the last bill does not free the table under them. The cashier is told, the
// form stays open on them as the rows still to pay and the table's order keeps them under
// its number; billed as one more part, the table is free and nothing is left parked. So,
// whether the split ends as a step bill or as equal parts.
class ContiDivisiPalmariTest : public ContiDivisiTest,
                               public ::testing::WithParamInterface<bool> { };

TEST_P(ContiDivisiPalmariTest, HandheldLinesParkedDuringTheSplitAreNeverLeftOnTheFreedTable)
{
    const bool partiUguali = GetParam();
    {
        exec("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, ID_ARTICOLO, QUANTITA, "
             "NR_FATT_MOLT) VALUES (3, 5, 1, 3, 2, 1)");
        int esito = 0;
        if (partiUguali) {
            ui.numero = 2;
            ui.risposte = {mrOk};
            esito = model->DividiInPartiUguali();
        } else {
            model->SpostaTutto();
            esito = model->BtnOkClick();
        }
        EXPECT_EQ(esito, ContiDivisiModel::Aperta);
        ASSERT_FALSE(ui.messaggi.isEmpty());
        EXPECT_EQ(
            ui.messaggi.last(), QStringLiteral("0:") + ContiDivisiModel::RighePalmariArrivate(5));
        EXPECT_EQ(t.one("SELECT COUNT(*) FROM T_Errors").toInt(), 0);
        EXPECT_EQ(aperta(), QStringLiteral("1:3:2")) << "the order holds the arrived lines only";
        EXPECT_NEAR(one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP "
                        "AND FRAZIONAMENTO = 0")
                        .toDouble(),
            3.0, 1e-9);
        EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
            QStringLiteral("C"));
        EXPECT_EQ(t.one("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 5").toInt(), operazione);
        ASSERT_EQ(model->Restante().size(), 1u);
        EXPECT_EQ(model->Restante().front().elemento, QStringLiteral("3"));
        EXPECT_FALSE(model->PartiUguali());

        model->SpostaTutto();
        EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::TuttoPagato);
        const QList<double> v = vendite();
        double somma = 0;
        for (double x : v)
            somma += x;
        EXPECT_NEAR(somma, 18.0 + 3.0, 1e-9) << "every dish billed once";
        EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
            QStringLiteral("L"));
        EXPECT_EQ(one("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = :OP").toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Conti, ContiDivisiPalmariTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &i) {
        return std::string(i.param ? "PartiUguali" : "ContoScalare");
    });

// Left with "Annulla" instead, the arrived lines stay as the table's order.
TEST_F(ContiDivisiTest, HandheldLinesParkedDuringTheSplitStayOnTheTableWhenLeft)
{
    exec("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, ID_ARTICOLO, QUANTITA, "
         "NR_FATT_MOLT) VALUES (3, 5, 1, 2, 1, 1)");
    model->SpostaTutto();
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    EXPECT_EQ(model->Annulla(), ContiDivisiModel::ContiChiusi);
    EXPECT_EQ(vendite(), (QList<double> {18.0}));
    EXPECT_EQ(aperta(), QStringLiteral("1:2:1"));
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("C"));
}

TEST_F(ContiDivisiTest, EqualPartsBillEveryCentOnce)
{
    ui.numero = 7;
    ui.risposte = {mrOk};
    EXPECT_EQ(model->DividiInPartiUguali(), ContiDivisiModel::TuttoPagato);
    ASSERT_EQ(ui.titoli.size(), 7);
    EXPECT_EQ(ui.titoli.first(), QStringLiteral("Conto diviso n. 1 di 7"));
    EXPECT_EQ(ui.titoli.last(), QStringLiteral("Conto diviso n. 7 di 7"));
    // The cashier is told the amount of every part.
    EXPECT_EQ(ui.messaggi.first(),
        QStringLiteral("3:Confermi la divisione del conto in 7 operazioni: 6 di importo € 2,57 e "
                       "1 di importo € 2,58"));
    const QList<double> v = vendite();
    ASSERT_EQ(v.size(), 7);
    double somma = 0;
    for (double x : v)
        somma += x;
    EXPECT_NEAR(somma, 18.0, 1e-9);
    EXPECT_NEAR(v.first(), 2.57, 1e-9);
    EXPECT_NEAR(v.last(), 2.58, 1e-9);
    // Each part's lines, one at its share with their variants, add up to the part; the
    // parts together stand for every article of the order once.
    QSqlQuery parti = t.db.cuvo().exec(QStringLiteral(
        "SELECT T.IMPORTO, T.TIPOCONTO, (SELECT SUM(D.QTAORDINATA * D.PREZZOUNITARIO) FROM "
        "Venditad D WHERE D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = 1) AS RIGHE, "
        "(SELECT COALESCE(SUM(D.QTAORDINATA * V.PREZZO), 0) FROM Venditad D JOIN M_Varianti V "
        "ON V.PROGRESSIVO = D.PROGRESSIVO AND V.FRAZIONAMENTO = D.FRAZIONAMENTO AND V.RIGA = "
        "D.RIGA WHERE D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = 1) AS VARIANTI "
        "FROM Venditat T WHERE T.FRAZIONAMENTO = 1 ORDER BY T.PROGRESSIVO"));
    while (parti.next()) {
        EXPECT_NEAR(parti.value(QStringLiteral("RIGHE")).toDouble()
                + parti.value(QStringLiteral("VARIANTI")).toDouble(),
            parti.value(QStringLiteral("IMPORTO")).toDouble(), 1e-9);
        EXPECT_EQ(parti.value(QStringLiteral("TIPOCONTO")).toString(), QStringLiteral("DI"));
    }
    QSqlQuery articoli = t.db.cuvo().exec(
        QStringLiteral("SELECT ARTICOLO, SUM(QTACONTEGGIATA) AS QTA, SUM(QTAORDINATA) AS RIGHE, "
                       "MIN(PREZZOUNITARIOTOTRIC) AS PREZZO FROM Venditad WHERE FRAZIONAMENTO = 1 "
                       "GROUP BY ARTICOLO ORDER BY ARTICOLO"));
    QStringList venduti;
    while (articoli.next())
        venduti << QStringLiteral("%1:%2:%3")
                       .arg(articoli.value(QStringLiteral("ARTICOLO")).toInt())
                       .arg(
                           std::round(articoli.value(QStringLiteral("QTA")).toDouble() * 1e6) / 1e6)
                       .arg(articoli.value(QStringLiteral("PREZZO")).toDouble());
    EXPECT_EQ(venduti.join(QLatin1Char(' ')), QStringLiteral("1:2:6 2:1:4"));
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("L"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = :OP").toInt(), 0);
}

// With [Generale] ContiDivisiGenerico each part is one generic meal line at its share; the
// order's lines come at no price, each standing for its share of the quantity, so the
// parts count the order's articles once.
TEST_F(ContiDivisiTest, GenericEqualPartsAreOneMealLineEach)
{
    t.vendita->store.contiDivisiGenerico = [] { return true; };
    t.vendita->store.codArticoloPastoGenerico = [] { return 3; };
    ui.numero = 3;
    ui.risposte = {mrOk};
    EXPECT_EQ(model->DividiInPartiUguali(), ContiDivisiModel::TuttoPagato);
    EXPECT_EQ(vendite(), (QList<double> {6.0, 6.0, 6.0}));
    QSqlQuery q = t.db.cuvo().exec(QStringLiteral(
        "SELECT T.TIPOCONTO, SUM(D.QTAORDINATA * D.PREZZOUNITARIO) AS RIGHE, "
        "SUM(CASE WHEN D.ARTICOLO = 1 THEN D.QTACONTEGGIATA ELSE 0 END) AS PIZZE, "
        "SUM(CASE WHEN D.ARTICOLO = 3 THEN D.QTAORDINATA ELSE 0 END) AS PASTI FROM Venditat T "
        "JOIN Venditad D ON D.PROGRESSIVO = T.PROGRESSIVO AND D.FRAZIONAMENTO = 1 "
        "WHERE T.FRAZIONAMENTO = 1 GROUP BY T.PROGRESSIVO, T.TIPOCONTO ORDER BY T.PROGRESSIVO"));
    int parti = 0;
    while (q.next()) {
        ++parti;
        EXPECT_EQ(q.value(QStringLiteral("TIPOCONTO")).toString(), QStringLiteral("DI"));
        EXPECT_NEAR(q.value(QStringLiteral("RIGHE")).toDouble(), 6.0, 1e-9);
        EXPECT_NEAR(q.value(QStringLiteral("PIZZE")).toDouble(), 2.0 / 3, 1e-9);
        EXPECT_EQ(q.value(QStringLiteral("PASTI")).toDouble(), 1.0);
    }
    EXPECT_EQ(parti, 3);
}

TEST_F(ContiDivisiTest, EqualPartsLeftBeforeTheFirstKeepTheOrderAndAfterItDropIt)
{
    const QString prima = aperta();
    ui.numero = 3;
    ui.risposte = {mrOk};
    ui.esitiConto = {mrCancel};
    EXPECT_EQ(model->DividiInPartiUguali(), ContiDivisiModel::Aperta);
    EXPECT_EQ(aperta(), prima);
    EXPECT_TRUE(vendite().isEmpty());

    // A bill window that cannot open bills nothing either: the order stays.
    ui.esitiConto = {mrNone};
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    EXPECT_EQ(aperta(), prima);

    // Between the parts the order holds what is left; leaving the second drops the rest.
    ui.esitiConto = {mrOk, mrCancel};
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::TuttoPagato);
    EXPECT_EQ(vendite(), (QList<double> {6.0}));
    EXPECT_EQ(t.one("SELECT FL_STATO FROM T_tavolo WHERE ID = 5").toString().trimmed(),
        QStringLiteral("L"));
}

TEST_F(ContiDivisiTest, MovesRefusedAndTheEqualSplitLocksTheRows)
{
    ui.qta = 3;
    model->MuoviRigaInParte(idArticolo("1"));
    EXPECT_EQ(ui.beep, 1);
    EXPECT_EQ(ui.messaggi.last(),
        QStringLiteral("1:Non e' possibile spostare una q.tà maggiore di quella in comanda"));
    EXPECT_TRUE(model->Selezione().empty());
    EXPECT_FALSE(model->MuoviAbilitato(1)); // a variant row
    EXPECT_TRUE(model->MuoviAbilitato(0));

    // Printing in progress: nothing billed.
    model->MuoviRiga(0);
    t.db.dm().stampaDocumentoInCorso = true;
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    EXPECT_EQ(ui.messaggi.last(), QStringLiteral("0:\n\rAttendere il termine della stampa"));
    EXPECT_TRUE(ui.titoli.isEmpty());
    t.db.dm().stampaDocumentoInCorso = false;

    // Nothing billed: leaving writes nothing and says so.
    EXPECT_EQ(model->Annulla(), ContiDivisiModel::Niente);

    // Without confirmation the equal split stays on and the moves are off.
    model->MuoviRigaIndietro(0);
    ui.numero = 2;
    ui.risposte = {mrNo};
    EXPECT_EQ(model->DividiInPartiUguali(), ContiDivisiModel::Aperta);
    EXPECT_TRUE(model->PartiUguali());
    EXPECT_FALSE(model->MuoviAbilitato(0));
    EXPECT_FALSE(model->DividiAbilitato());
}

TEST_F(ContiDivisiTest, AFailedWriteBackLeavesTheOrderWholeAndIsDoneOnLeaving)
{
    const QString prima = aperta();
    exec("CREATE TRIGGER guasto BEFORE INSERT ON TempVenditad BEGIN SELECT RAISE(ABORT, 'disco "
         "pieno'); END");
    model->MuoviRiga(idArticolo("2"));
    EXPECT_EQ(model->BtnOkClick(), ContiDivisiModel::Aperta);
    EXPECT_EQ(vendite(), (QList<double> {4.0}));
    EXPECT_TRUE(ui.messaggi.last().startsWith(
        QStringLiteral("1:La comanda del tavolo 5 non è stata aggiornata con i conti chiusi.")));
    EXPECT_TRUE(ui.messaggi.last().contains(QStringLiteral("disco pieno")));
    // Nothing half written: the order as it was, its amount untouched.
    EXPECT_EQ(aperta(), prima);
    EXPECT_DOUBLE_EQ(
        one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP").toDouble(), 18.0);

    exec("DROP TRIGGER guasto");
    EXPECT_EQ(model->Annulla(), ContiDivisiModel::ContiChiusi);
    EXPECT_EQ(aperta(), QStringLiteral("1:1:2 v1:10:1 m1:ben cotta"));
    EXPECT_DOUBLE_EQ(
        one("SELECT IMPORTO FROM TempVenditat WHERE PROGRESSIVO = :OP").toDouble(), 14.0);
}

TEST_F(ContiDivisiTest, TheOrderScreenTotalIsThePartBeingBilled)
{
    TDmContiDivisi vuoto(t.db.cuvo(), t.db.dm(), *rooms);
    EXPECT_THROW(vuoto.GetMemDest(), std::runtime_error);
    EXPECT_EQ(vuoto.GetTotaleDestinazione(), 0);

    RigheDivise righe = model->Restante();
    vuoto.SetDestinazione(&righe);
    EXPECT_DOUBLE_EQ(double(vuoto.GetTotaleDestinazione()), 18.0);
    vuoto.SetDestinazione(&righe, 7, 7);
    EXPECT_NEAR(double(vuoto.GetTotaleDestinazione()), 2.58, 1e-9);
}

} // namespace

namespace {

TEST_F(ContiDivisiTest, PartsOfTablesFrom1000UpGetNoServiceSurcharge)
{
    exec("UPDATE Cliente SET PC_MAGG_SERVIZIO = 10 WHERE ID = 1");
    model->PreparaParte(25);
    EXPECT_DOUBLE_EQ(double(model->Parte().IMPORTO), 25.0);
    EXPECT_DOUBLE_EQ(double(model->Parte().MAGGIORAZIONEIMP), 2.5);
    EXPECT_DOUBLE_EQ(double(model->Parte().IMPORTONETTO), 27.5);
    EXPECT_DOUBLE_EQ(double(model->Parte().IMPCONTANTI), 27.5);

    TFieldsVenditat conto;
    InitFieldsVenditat(conto, false);
    model->Imposta(conto, 1000);
    model->PreparaParte(25);
    EXPECT_DOUBLE_EQ(double(model->Parte().MAGGIORAZIONEIMP), 0.0);
    EXPECT_DOUBLE_EQ(double(model->Parte().IMPORTONETTO), 25.0);
}

} // namespace
