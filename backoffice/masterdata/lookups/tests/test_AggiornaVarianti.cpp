/*
 * Tests how TDmAggiornaVarianti expands the generators of A_Varianti into the variants of
 * T_varianti, and how it loads generators back from them. The fixture opens three databases of the
 * demo venue: the main one, the touch-screen one with the buttons and the handheld one with the
 * operator codes. Each test seeds or changes rows, runs the update and compares whole result sets,
 * together with the messages the scripted prompter recorded.
 */
#include "Database.h"
#include "ExportSetup.h"
#include "LookupsFixture.h"
#include "TDmAggiornaVarianti.h"
#include "TempAliases.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class AggiornaVariantiTest : public LookupsTest {
protected:
    // The base set-up comes first, since the folder, the engine configuration and the main
    // database are needed by everything after it.
    void SetUp() override
    {
        LookupsTest::SetUp();
        makeExportSettings(dir()); // MaxCodLen 3
        touch.open(QStringLiteral("CUVOTAPEURO"));
        palm.open(QStringLiteral("CUVOPALMEURO"));
        // Opens again, by its path, the Cuvodesk.ini that makeExportSettings() has just written;
        // the object returned there was dropped.
        dm = std::make_unique<TDmAggiornaVarianti>(&db(), &touch, prompter,
            std::make_unique<IniFile>(dir() + QStringLiteral("/Cuvodesk.ini")));
        dm->setConfiguraPalmare(true);
        dm->setPalmDatabase(&palm);
    }
    // Two ordinary generators A and B and a generic one C, with class links.
    void seedGenerators()
    {
        // A has all four operator prices or zeros, B leaves department and sector null to bring
        // out the defaults, and C, marked 'S', has a single price and the factor 1.5.
        exec(QStringLiteral(
            "INSERT INTO A_Varianti (ID, DD_DESCRIZIONE, DD_DESCRIZIONEBREVE, FL_GENERICA, "
            "IM_PREZZO, "
            "IM_PREZZO_CON, IM_PREZZO_SENZA, IM_PREZZO_MOLTO, IM_PREZZO_POCO, NR_FATT_MOLT, "
            "CT_REPARTO, "
            "CT_CDC) VALUES (1, 'mozzarella di bufala', 'bufala', 'N', 0, 2, 0, 1, 0.5, 0, 3, 3), "
            "(2, 'cipolla', 'cipolla', 'N', 0, 0.2, 0, 0.4, 0, 0, NULL, NULL), "
            "(3, 'BEN COTTA', 'cotta', 'S', 0.5, 0, 0, 0, 0, 1.5, NULL, 2)"));
        exec(QStringLiteral(
            "INSERT INTO M_CMER_VAR (CT_CMER, CT_VARIANTE) VALUES ('050000', 1), ('030000', 3)"));
    }
    // Reads a whole result set from any of the three databases, so that a test can compare it with
    // a literal list in one step.
    QList<QVariantList> table(Database &d, const QString &sql)
    {
        QSqlQuery q = d.exec(sql);
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            // A null column comes back as a typed null, which does not compare equal to the plain
            // QVariant() in the expected lists, so it is replaced here.
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? QVariant() : q.value(i));
            out << r;
        }
        return out;
    }
    // Code to description. The map sorts by code, so the query needs no ORDER BY and keys() comes
    // out ascending.
    QMap<int, QString> variants()
    {
        QMap<int, QString> out;
        for (const QVariantList &r :
            table(db(), QStringLiteral("SELECT ID, DESCRIZIONE FROM T_varianti")))
            out.insert(r[0].toInt(), r[1].toString());
        return out;
    }
    // Declared before dm and so destroyed after it, because dm is given pointers to both.
    Database touch {TestSupport::session()};
    Database palm {TestSupport::session()};
    std::unique_ptr<TDmAggiornaVarianti> dm;
};

// A generator's base takes the next free code and its operator variants the base plus the
// operator's code: A gets 1 and 1 + 2, 4, 6, 8 = 3, 5, 7, 9, and B gets 2 and 4, 6, 8, 10. The
// generic C has no operators and takes the single code 11.
TEST_F(AggiornaVariantiTest, VariantsAreRebuiltInBlocksAndKeepTheirButtonsAndStyles)
{
    seedGenerators();
    // Old variants 2 ("Senza cipolla") and 3 ("Ben cotta") get styles that must turn up under
    // their new codes 6 and 11.
    exec(QStringLiteral("UPDATE T_varianti SET FL_ESPNORMVAR = 'S', CT_UM = 3 WHERE ID = 2"));
    exec(QStringLiteral("UPDATE T_varianti SET FL_NEROVAR = 'S', NR_QTA = 2 WHERE ID = 3"));
    // The venue's defaults: B and C have no department, so their variants are expected with 1,
    // while those of A keep 3.
    exec(QStringLiteral(
        "UPDATE Cliente SET CD_REPARTO = 1, FL_COLOREVAR = 'S', FL_NERORIEPVAR = 'S'"));
    dm->AggiornaVarianti();
    EXPECT_EQ(prompter.shown, QStringList {TDmAggiornaVarianti::OperazioneTerminata});

    EXPECT_EQ(table(db(), QStringLiteral("SELECT ID, DESCRIZIONE FROM T_Opera_var ORDER BY ID")),
        QList<QVariantList>({{2, "CON"}, {4, "SENZA"}, {6, "MOLTO"}, {8, "POCO"}}));
    // The descriptions that matched an old variant's take its spelling with its styles.
    const QMap<int, QString> expected {{1, "mozzarella di bufala"}, {2, "cipolla"},
        {3, "Con mozzarella di bufala"}, {5, "SENZA mozzarella di bufala"},
        {7, "MOLTO mozzarella di bufala"}, {9, "POCO mozzarella di bufala"}, {4, "CON cipolla"},
        {6, "Senza cipolla"}, {8, "MOLTO cipolla"}, {10, "POCO cipolla"}, {11, "Ben cotta"}};
    EXPECT_EQ(variants(), expected);
    // Prices, department and sector from the generators; the flags from the venue's
    // defaults, or from the old variant of the same description (3 and 11 had none).
    EXPECT_EQ(
        table(db(),
            QStringLiteral("SELECT ID, PREZZO, CT_REPARTO, SETTORESTAMPA, DESCRIZIONEBREVE, "
                           "FL_COLOREVAR, FL_NERORIEP FROM T_varianti WHERE ID IN (3, 7, 4, 11) "
                           "ORDER BY ID")),
        QList<QVariantList>({{3, 2.0, 3, 3, "bufala", QVariant(), QVariant()},
            {4, 0.2, 1, QVariant(), "cipolla", "S", "S"}, {7, 1.0, 3, 3, "bufala", "S", "S"},
            {11, 0.5, 1, 2, "cotta", QVariant(), QVariant()}}));
    EXPECT_DOUBLE_EQ(
        table(db(), QStringLiteral("SELECT NR_FATT_MOLT FROM T_varianti WHERE ID = 11"))[0][0]
            .toDouble(),
        1.5);
    // Print styles follow the description (also when it differs in case only).
    EXPECT_EQ(
        table(db(),
            QStringLiteral("SELECT ID, FL_ESPNORMVAR, CT_UM, FL_NEROVAR, NR_QTA FROM T_varianti "
                           "WHERE ID IN (6, 11) ORDER BY ID")),
        QList<QVariantList>(
            {{6, "S", 3, QVariant(), QVariant()}, {11, QVariant(), QVariant(), "S", 2.0}}));
    // Only the base and generic variants are linked to goods classes.
    EXPECT_EQ(
        table(db(),
            QStringLiteral("SELECT CT_CLASS_MERCEOLOGICA, CT_VARIANTE FROM M_CLASS_MERC_VARIANTE "
                           "ORDER BY CT_VARIANTE")),
        QList<QVariantList>({{"050000", 1}, {"030000", 11}}));
    // Buttons: kept with their new code, or gone with their variant.
    EXPECT_EQ(
        table(touch,
            QStringLiteral("SELECT ID_CODICE, ID_CODELEM FROM A_ELEMENTI WHERE CT_CATEGORIA = 2 "
                           "ORDER BY ID_CODICE")),
        QList<QVariantList>({{1, "3"}, {2, "6"}, {3, "11"}}));
    // The handheld's parameters carry the same operator codes as T_Opera_var.
    EXPECT_EQ(
        table(palm, QStringLiteral("SELECT CD_CON, CD_SENZA, CD_MOLTO, CD_POCO FROM T_PALM_PARAM")),
        QList<QVariantList>({{2, 4, 6, 8}}));

    // Loading the generators back from these variants gives the same three.
    exec(QStringLiteral("DELETE FROM A_Varianti"));
    // Works from the variants alone, as the generators have just been deleted. The operator prices
    // return to their base, and the prices that do not apply to a kind come back null: IM_PREZZO
    // for an ordinary generator, the four operator prices for a generic one.
    dm->CaricaGeneratori();
    EXPECT_EQ(table(db(),
                  QStringLiteral(
                      "SELECT DD_DESCRIZIONE, FL_GENERICA, IM_PREZZO_CON, IM_PREZZO_SENZA, "
                      "IM_PREZZO_MOLTO, IM_PREZZO_POCO, IM_PREZZO, NR_FATT_MOLT FROM A_Varianti "
                      "ORDER BY ID")),
        QList<QVariantList>(
            {{"mozzarella di bufala", "N", 2.0, 0.0, 1.0, 0.5, QVariant(), QVariant()},
                {"cipolla", "N", 0.2, 0.0, 0.4, 0.0, QVariant(), QVariant()},
                {"Ben cotta", "S", QVariant(), QVariant(), QVariant(), QVariant(), 0.5, 1.5}}));
}

// With one digit the highest code is 9. A just fits, but B would need 2 + 8 = 10, so its base 2
// and the codes 4, 6 and 8 must vanish too, and C's class link is not left behind.
TEST_F(AggiornaVariantiTest, AGeneratorWhoseCodesAreTooWideIsUndoneWhole)
{
    seedGenerators();
    // Changed after dm was built, so the test also requires the limit to be read when the update
    // runs and not at construction.
    IniFile(dir() + QStringLiteral("/nuvex/Nuvex.ini"))
        .writeInteger(QStringLiteral("DriverCommon"), QStringLiteral("MaxCodLen"), 1);
    dm->AggiornaVarianti();
    // A (1 and 3, 5, 7, 9) is written; B fails on 10 with its base 2; C fails on 11.
    EXPECT_EQ(variants().keys(), QList<int>({1, 3, 5, 7, 9}));
    EXPECT_EQ(table(db(), QStringLiteral("SELECT CT_VARIANTE FROM M_CLASS_MERC_VARIANTE")),
        QList<QVariantList>({{1}}));
    // Two generators fail, yet the message is expected once, after the one that reports the end.
    EXPECT_EQ(prompter.shown,
        QStringList({TDmAggiornaVarianti::OperazioneTerminata,
            QStringLiteral("Non è possibile generare varianti con più di 1 cifre!")}));
}

// With A_Varianti empty the update asks first whether to load the generators. Answering No must
// leave both tables as they were, though the closing message still appears.
TEST_F(AggiornaVariantiTest, NoGeneratorsChangeNothingUnlessLoaded)
{
    const QMap<int, QString> before = variants();
    prompter.answers = {false};
    dm->AggiornaVarianti();
    EXPECT_EQ(variants(), before);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.shown, QStringList {TDmAggiornaVarianti::OperazioneTerminata});
    EXPECT_EQ(table(db(), QStringLiteral("SELECT COUNT(*) FROM A_Varianti"))[0][0].toInt(), 0);

    // With Yes the generators are loaded from the variants (operators 100..400: the eight
    // variants are base ones, their operator variants give the prices: CON keeps the price,
    // SENZA costs nothing).
    dm->AggiornaVarianti();
    EXPECT_EQ(
        table(db(),
            QStringLiteral("SELECT DD_DESCRIZIONE, FL_GENERICA, IM_PREZZO_CON, IM_PREZZO_SENZA "
                           "FROM A_Varianti ORDER BY ID")),
        QList<QVariantList>(
            {{"Con mozzarella di bufala", "N", 2.0, 0.0}, {"Senza cipolla", "N", 0.0, 0.0},
                {"Ben cotta", "N", 0.0, 0.0}, {"Con doppia mozzarella", "N", 1.5, 0.0},
                {"Impasto senza glutine", "N", 2.0, 0.0}, {"Al sangue", "N", 0.0, 0.0},
                {"Con ghiaccio e limone", "N", 0.0, 0.0}, {"Senza formaggio", "N", 0.0, 0.0}}));
    // Loading fills A_Varianti and stops there: the eight new generators have not been expanded
    // into variants.
    EXPECT_EQ(variants(), before);
}

// The same object must give both answers, so the venue's flag has to be read again at each call.
TEST_F(AggiornaVariantiTest, TheUpdateIsOfferedUnlessTheVenueSwitchesItOff)
{
    exec(QStringLiteral("UPDATE Cliente SET FL_AGGIORNA_VARIANTI = 'N'"));
    EXPECT_FALSE(dm->AggiornamentoAbilitato());
    exec(QStringLiteral("UPDATE Cliente SET FL_AGGIORNA_VARIANTI = 'S'"));
    EXPECT_TRUE(dm->AggiornamentoAbilitato());
}

} // namespace
