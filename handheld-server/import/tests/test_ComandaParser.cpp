#include "ComandaAnagrafiche.h"
#include "ComandaParser.h"
#include "ImportDb.h"

#include <QLocale>
#include <stdexcept>

// Master data of the orders below: variant 3 has factor 0 (counts as 1), 5 and
// 6 halve the price, 7 takes a tenth; message 4 is plain, 9 cancels the line; the course
// messages are 21 ("01") and 30 ("02"), in CD_ORDINE order.
class ComandaParserTest : public ImportDb {
protected:
    void SetUpDb() override
    {
        QLocale::setDefault(QLocale::c());
        createTables({QStringLiteral("T_varianti"), QStringLiteral("T_messaggi")});
        for (auto [id, fattore] : {std::pair {3, 0.0}, {5, 0.5}, {6, 0.5}, {7, 0.1}, {8, 2.0}})
            insert(QStringLiteral("T_varianti"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("NR_FATT_MOLT"), fattore}});
        struct M {
            int id;
            const char *cancella;
            const char *tipo;
            const char *ordine;
        };
        for (const M &m : {M {4, "N", "", ""}, M {9, "S", "", ""}, M {30, "N", "I", "02"},
                 M {21, "N", "I", "01"}}) {
            insert(QStringLiteral("T_messaggi"),
                {{QStringLiteral("ID"), m.id}, {QStringLiteral("FL_CANCELLA"), m.cancella},
                    {QStringLiteral("TIPOLOGIA"), m.tipo},
                    {QStringLiteral("CD_ORDINE"), m.ordine}});
        }
        m_anagrafiche = std::make_unique<ComandaAnagrafiche>(*m_db);
        m_parser = std::make_unique<ComandaParser>(*m_anagrafiche);
    }

    void TearDown() override
    {
        m_parser.reset();
        m_anagrafiche.reset();
        QLocale::setDefault(QLocale::c());
        ImportDb::TearDown();
    }

    // The variant factors of the lines of an order text, parsed afresh.
    QList<double> fattori(const QString &comanda)
    {
        m_parser->CdsTransazioni().clear();
        m_parser->ParseComanda(comanda);
        QList<double> out;
        for (const RigaTransazione &riga : std::as_const(m_parser->CdsTransazioni()))
            out << riga.fattoreNumero();
        return out;
    }

    // Each line as "FIELD=value" of its non-empty fields.
    QStringList righe()
    {
        QStringList out;
        for (const RigaTransazione &riga : std::as_const(m_parser->CdsTransazioni())) {
            QStringList campi;
            auto testo = [&campi](const QString &campo, const QString &valore) {
                if (!valore.isEmpty())
                    campi << campo + QLatin1Char('=') + valore;
            };
            auto numero = [&campi](const QString &campo, std::optional<double> valore) {
                if (valore)
                    campi << campo + QLatin1Char('=') + QString::number(*valore, 'g', 15);
            };
            testo(QStringLiteral("NR_TRANSAZIONE"), riga.transazione);
            testo(QStringLiteral("ID_TAVOLO"), riga.tavolo);
            testo(QStringLiteral("ID_CAMERIERE"), riga.cameriere);
            testo(QStringLiteral("ID_ARTICOLO"), riga.articolo);
            numero(QStringLiteral("QUANTITA"), riga.quantita);
            for (int n = 1; n <= RigaTransazione::MaxVarianti; ++n)
                testo(RigaTransazione::campoVariante(n), riga.varianti[n - 1]);
            for (int n = 1; n <= RigaTransazione::MaxMessaggi; ++n)
                testo(RigaTransazione::campoMessaggio(n), riga.messaggi[n - 1]);
            numero(QStringLiteral("NR_FATT_MOLT"), riga.fattore);
            out << campi.join(QLatin1Char(' '));
        }
        return out;
    }

    // Parse, group and normalise, as the import does.
    QString importa(const QString &testo)
    {
        m_parser->CdsTransazioni().clear();
        m_parser->ParseComanda(testo);
        m_parser->RaggruppaTransazioni();
        return m_parser->ComponiComandaNormalizzata(testo);
    }

    std::unique_ptr<ComandaAnagrafiche> m_anagrafiche;
    std::unique_ptr<ComandaParser> m_parser;
};
IMPORT_DB_INSTANTIATE(ComandaParserTest);

TEST_P(ComandaParserTest, ReadsTheOrderTextIntoLines)
{
    const QString testo = QStringLiteral("x|1012|T5|A7+2|V3|M4|A7+1|A9|");
    m_parser->ParseComanda(testo);
    EXPECT_EQ(righe(),
        (QStringList {
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T5 ID_CAMERIERE=012 ID_ARTICOLO=A7 "
                           "QUANTITA=2 ID_VARIANTE1=V3 ID_MESSAGGIO1=M4 NR_FATT_MOLT=1"),
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T5 ID_CAMERIERE=012 ID_ARTICOLO=A7 "
                           "QUANTITA=1 NR_FATT_MOLT=1"),
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T5 ID_CAMERIERE=012 ID_ARTICOLO=A9 "
                           "QUANTITA=1 NR_FATT_MOLT=1"),
        }));
    // The two A7 lines differ in their variants: they stay apart.
    m_parser->RaggruppaTransazioni();
    EXPECT_EQ(m_parser->CdsTransazioni().size(), 3);
    EXPECT_EQ(
        m_parser->ComponiComandaNormalizzata(testo), QStringLiteral("x|1012|T5|A7+2|V3|M4|A7|A9|"));
}

TEST_P(ComandaParserTest, NormalisedTextOfGroupedLines)
{
    struct Case {
        const char *testo;
        const char *normalizzato;
    };
    const Case cases[] = {
        // Equal lines of one course merge; a course change keeps them apart.
        {"o|W01|T2|A7|A7|", "o|W01|T2|A7+2|"},
        {"o|W01|T2|A7|I|A7|", "o|W01|T2|A7|I000|A7|"},
        {"o|W01|T2|A7|V5|M4|A7|M4|V5|", "o|W01|T2|A7+2|V5|M4|"},
        {"o|W01|T2|A7|M4|A7|", "o|W01|T2|A7|M4|A7|"},
        // The course change of a merged line still opens the next course.
        {"o|W01|T2|A7|A7|I|A7|", "o|W01|T2|A7+2|A7|"},
        // Whole quantities, the half to the even neighbour.
        {"o|W01|T2|A7+2.5|A8+0.5|A9+3.5|", "o|W01|T2|A7+2|A8+0|A9+4|"},
        // A cancelling message turns the quantity.
        {"o|W01|T2|A7+3|M9|", "o|W01|T2|A7+-3|M9|"},
        // The link line of a second table carries no quantity.
        {"o|W01|T3;8|A7|", "o|W01|T3;8|1008+0|A7|"},
        // No article: no text; tokens after the table before the first article stay.
        {"o|W01|T2|", ""},
        {"o|W01|T2|Z|A7|", "o|W01|T2|Z|A7|"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(importa(QString::fromLatin1(c.testo)), QString::fromLatin1(c.normalizzato))
            << c.testo;
    }
}

TEST_P(ComandaParserTest, CourseChangesTakeTheCourseMessagesInOrder)
{
    m_parser->ParseComanda(QStringLiteral("o|W01|T2|I|A7|I|A8|I|I|"));
    // The course before the first article counts: A7 closes the second course.
    EXPECT_EQ(righe(),
        (QStringList {
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T2 ID_CAMERIERE=W01 ID_ARTICOLO=A7 "
                           "QUANTITA=1 ID_MESSAGGIO1=M030 NR_FATT_MOLT=1"),
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T2 ID_CAMERIERE=W01 ID_ARTICOLO=A8 "
                           "QUANTITA=1 ID_MESSAGGIO1=M-001 ID_MESSAGGIO2=M-001 NR_FATT_MOLT=1"),
        }));
}

// The course messages are read for every order, or once for a group of orders
// committed together: a change in the back office counts from the next order,
// or from the next group.
TEST_P(ComandaParserTest, CourseMessagesAreReadAgainForEachOrderOrEachGroup)
{
    const auto primoLivello = [this] {
        m_parser->CdsTransazioni().clear();
        m_parser->ParseComanda(QStringLiteral("o|W01|T2|I|A7|"));
        return m_anagrafiche->GetIdMessaggioLivello(0);
    };
    const auto cambiaOrdine = [this](int id, const char *ordine) {
        m_db->exec(QStringLiteral("update T_messaggi set CD_ORDINE = :O where ID = :ID"),
            {{QStringLiteral("O"), QString::fromLatin1(ordine)}, {QStringLiteral("ID"), id}});
    };
    EXPECT_EQ(primoLivello(), 21);
    cambiaOrdine(30, "00");
    EXPECT_EQ(primoLivello(), 30);
    {
        const ComandaAnagrafiche::LetturaGruppo gruppo(*m_anagrafiche);
        cambiaOrdine(21, "");
        EXPECT_EQ(primoLivello(), 21);
        cambiaOrdine(30, "");
        cambiaOrdine(21, "05");
        EXPECT_EQ(primoLivello(), 21) << "read once for the group";
        m_anagrafiche->caricaMessaggiLivello();
        EXPECT_EQ(m_anagrafiche->GetIdMessaggioLivello(0), 21);
    }
    EXPECT_EQ(primoLivello(), 30);
}

TEST_P(ComandaParserTest, SecondTableGetsALinkLine)
{
    m_parser->ParseComanda(QStringLiteral("o|W01|T3;8|A7|A9+2|"));
    EXPECT_EQ(righe(),
        (QStringList {
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T3 ID_CAMERIERE=W01 ID_ARTICOLO=1008 "
                           "NR_FATT_MOLT=1"),
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=8 ID_CAMERIERE=W01 ID_ARTICOLO=A7 "
                           "QUANTITA=1 NR_FATT_MOLT=1"),
            QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=8 ID_CAMERIERE=W01 ID_ARTICOLO=A9 "
                           "QUANTITA=2 NR_FATT_MOLT=1"),
        }));
    m_parser->CdsTransazioni().clear();
    EXPECT_THROW(m_parser->ParseComanda(QStringLiteral("o|W01|T3;X|A7|")), std::runtime_error);
}

TEST_P(ComandaParserTest, VariantFactorsMultiply)
{
    // With the Italian decimal comma too: the factor goes through its text.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(fattori(QStringLiteral("o|W01|T2|A1|V5|A2|V5|V6|A3|V3|Vx|A4|V5|V8|")),
            (QList<double> {0.5, 0.25, 1, 1}))
            << locale.name().toStdString();
    }
}

TEST_P(ComandaParserTest, FactorIsReadBackFromItsFifteenDigitText)
{
    // 0.1 * 0.1 is not 0.01 in binary: the factor is the value its text gives back.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(fattori(QStringLiteral("o|W01|T2|A1|V7|V7|A2|V7|V7|V7|")),
            (QList<double> {0.01, 0.001}))
            << locale.name().toStdString();
    }
}

TEST_P(ComandaParserTest, LongTokensAreCutToTheirFields)
{
    m_parser->ParseComanda(QStringLiteral("o|W01|T123456|A123456+2|V123456|M987654|"));
    EXPECT_EQ(righe(),
        (QStringList {QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T1234 ID_CAMERIERE=W01 "
                                     "ID_ARTICOLO=A1234 QUANTITA=2 ID_VARIANTE1=V1234 "
                                     "ID_MESSAGGIO1=M9876 NR_FATT_MOLT=1")}));
    // Articles equal in their first five characters are one article.
    EXPECT_EQ(
        importa(QStringLiteral("o|W01|T2|A123456|A123457|")), QStringLiteral("o|W01|T2|A1234+2|"));
}

TEST_P(ComandaParserTest, LineHoldsFiveVariantsAndFiveMessages)
{
    m_parser->ParseComanda(
        QStringLiteral("o|W01|T2|A7+2|V11|V12|V13|V14|V5|V6|M41|M42|M43|M44|I|M45|M9|"));
    EXPECT_EQ(righe(),
        (QStringList {QStringLiteral(
            "NR_TRANSAZIONE=0 ID_TAVOLO=T2 ID_CAMERIERE=W01 ID_ARTICOLO=A7 QUANTITA=-2 "
            "ID_VARIANTE1=V11 ID_VARIANTE2=V12 ID_VARIANTE3=V13 ID_VARIANTE4=V14 ID_VARIANTE5=V5 "
            "ID_MESSAGGIO1=M41 ID_MESSAGGIO2=M42 ID_MESSAGGIO3=M43 ID_MESSAGGIO4=M44 "
            "ID_MESSAGGIO5=M021 NR_FATT_MOLT=0.5")}));
}

TEST_P(ComandaParserTest, QuantityThatIsNotANumberFailsWithoutAHalfLine)
{
    EXPECT_THROW(
        m_parser->ParseComanda(QStringLiteral("o|W01|T2|A1|A7+x|A2|")), std::runtime_error);
    const Transazioni &cds = m_parser->CdsTransazioni();
    ASSERT_EQ(cds.size(), 1);
    EXPECT_EQ(cds.first().articolo, QStringLiteral("A1"));
}

TEST_P(ComandaParserTest, TokensBeforeTheFirstArticleFillNoLine)
{
    m_parser->ParseComanda(QStringLiteral("o|W01|T2|V5|M9|A7|"));
    EXPECT_EQ(righe(),
        (QStringList {QStringLiteral("NR_TRANSAZIONE=0 ID_TAVOLO=T2 ID_CAMERIERE=W01 "
                                     "ID_ARTICOLO=A7 QUANTITA=1 NR_FATT_MOLT=1")}));
    // A text without articles still gives its one (empty) line.
    m_parser->CdsTransazioni().clear();
    m_parser->ParseComanda(QStringLiteral("o|W01|T2|V5|"));
    EXPECT_EQ(righe(), QStringList {QString()});
}
