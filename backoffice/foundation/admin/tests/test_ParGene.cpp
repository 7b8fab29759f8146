/*
 * Checks that choosing a text style clears the alternatives of the same group and nothing else.
 * The fixture stores one Cliente row with every style flag at 'S', so a flag cleared by the module
 * reads 'N' and an untouched one still reads 'S'. The test tries a choice outside edit mode, makes
 * three in edit mode, posts and compares every flag.
 */
#include "DeskTestSupport.h"
#include "TDmParGene.h"
#include "Table.h"

namespace {

class ParGene : public DeskOneDbTest {
protected:
    void SetUpDb() override
    {
        QString fields = QStringLiteral("ID, DESCRIZIONE");
        QString values = QStringLiteral("1, 'BAR CENTRALE'");
        // Columns and values grow in the same loop, which keeps the two lists of the INSERT in
        // step.
        for (const QString &g : TDmParGene::Gruppi) {
            for (const QStringList *l : {&TDmParGene::Dimensioni, &TDmParGene::Colori}) {
                for (const QString &s : *l) {
                    fields += QStringLiteral(", ") + TDmParGene::CampoStile(s, g);
                    values += QStringLiteral(", 'S'");
                }
            }
        }
        db->exec(QStringLiteral("INSERT INTO Cliente (%1) VALUES (%2)").arg(fields, values));
    }
    ScriptedPrompter prompter;
};

TEST_P(ParGene, ACheckedStyleClearsTheOthersOfItsGroupOnly)
{
    TDmParGene dm(db.get(), prompter);
    Table &t = dm.TB_0();
    dm.SelezionaStile(QStringLiteral("FL_ESPNORMART"));
    EXPECT_EQ(t.value(QStringLiteral("FL_COMPRNORMART")).toString(),
        QStringLiteral("S")); // browsing: nothing
    t.edit();
    dm.SelezionaStile(QStringLiteral("FL_ESPNORMART"));
    dm.SelezionaStile(QStringLiteral("FL_NEROMESS"));
    dm.SelezionaStile(QStringLiteral("FL_ESPDLARGHRIEPART"));
    t.post();
    for (const QString &g : TDmParGene::Gruppi) {
        // Sizes and colours exclude each other only within their own list: FL_ESPNORMART turns the
        // other Dimensioni of ART to 'N', but the Colori of ART stay 'S'.
        for (const QString &s : TDmParGene::Dimensioni + TDmParGene::Colori) {
            const QString f = TDmParGene::CampoStile(s, g);
            const bool cleared = (g == QStringLiteral("ART") && TDmParGene::Dimensioni.contains(s)
                                     && s != QStringLiteral("ESPNORM"))
                || (f == QStringLiteral("FL_COLOREMESS"))
                || (g == QStringLiteral("RIEPART") && TDmParGene::Dimensioni.contains(s)
                    && s != QStringLiteral("ESPDLARGH"));
            EXPECT_EQ(t.value(f).toString(), cleared ? QStringLiteral("N") : QStringLiteral("S"))
                << qPrintable(f);
        }
    }
    t.edit();
    t.setValue(QStringLiteral("ID"), 0);
    // An ID of 0 is refused at post, and cancel then drops the pending edit.
    EXPECT_ANY_THROW(t.post());
    t.cancel();
}

DESK_DB_INSTANTIATE(ParGene);

} // namespace
