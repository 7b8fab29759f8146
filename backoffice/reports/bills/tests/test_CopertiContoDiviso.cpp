// Every report that counts covers, over one bill of 13 covers divided in equal parts as the
// touch program stores it: each part its own sale ("DI"), each line of the order once,
// quantity 1 at its share in whole cents, QTACONTEGGIATA the part of the line's quantity the
// part stands for. Beside it a whole bill of 4 covers. Each report counts the 17 covers the
// takings summary counts, whatever the number of parts.
#include "Database.h"
#include "RiepilogoIncassi.h"
#include "SalesFixture.h"
#include "TDatiStampaRiepIncassi.h"
#include "TDmListatoConti.h"
#include "TDmRpDatiFatture.h"
#include "TRpRiepIncassiBrov.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <vector>

namespace {

const QDate Giorno(2026, 3, 10);
constexpr int Coperto = 900;
constexpr int Pizza = 1;
constexpr int Cliente = 7;

class CopertiContoDiviso : public SalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("Cliente", {{"ID", 1}, {"CODICECOPERTO", Coperto}});
        f->insert("TAB_CASS", {{"ID", 1}, {"DESCRIZIONE", "Cassa sala"}});
        f->insert("Tab_cli", {{"ID", Cliente}, {"RAGIONESOCIALE", "Ditta Rossi"}});
        // The whole bill: 4 covers at 2,00 and a pizza, paid with the customer's vouchers.
        sale(10, QTime(12, 0), "NO", 16.0);
        f->line(10, 1, Coperto, 4, 2.0);
        f->line(10, 2, Pizza, 1, 8.0);
    }

    void sale(int numero, const QTime &at, const char *tipoConto, double importo)
    {
        f->sale(numero, QDateTime(Giorno, at),
            {{"TIPODOCUMENTO", "RI"}, {"TIPOCONTO", tipoConto}, {"DD_TIPO_CONTO", "NO"},
                {"DD_TIPO_ATTIVITA", "PA"}, {"NTAVOLO", 3}, {"IMPORTO", importo},
                {"IMPORTONETTO", importo}, {"IMPBUONO", importo}, {"CLIENTEBUONO", Cliente}});
    }

    // 13 covers at 2,00 and 3 pizzas at 8,00 (50,00) in `parti` equal parts: each part's
    // share to the cent, the last taking what is left; each line's cents shared in the same
    // proportion, and its quantity with them, the last part taking what the others left.
    // The parts' numbers from 100; their covers' shares.
    std::vector<double> diviso(int parti)
    {
        const long long totale = 5000, coperti = 2600;
        std::vector<double> quote;
        long long quotaFatta = 0, copertiFatti = 0;
        double qtaCoperti = 0, qtaPizze = 0;
        for (int k = 0; k < parti; ++k) {
            const bool ultima = k == parti - 1;
            const long long quota
                = ultima ? totale - quotaFatta : std::llround(double(totale) / parti);
            const long long cop
                = ultima ? coperti - copertiFatti : std::llround(double(coperti) * quota / totale);
            const double qc = ultima ? 13 - qtaCoperti : 13.0 * double(cop) / double(coperti);
            const double qp = ultima ? 3 - qtaPizze : 3.0 * double(quota - cop) / 2400.0;
            quotaFatta += quota;
            copertiFatti += cop;
            qtaCoperti += qc;
            qtaPizze += qp;
            const int numero = 100 + k;
            sale(numero, QTime(13, k), "DI", double(quota) / 100);
            f->line(numero, 1, Coperto, 1, double(cop) / 100,
                {{"QTACONTEGGIATA", qc}, {"PREZZOUNITARIOTOTRIC", 2.0}});
            f->line(numero, 2, Pizza, 1, double(quota - cop) / 100,
                {{"QTACONTEGGIATA", qp}, {"PREZZOUNITARIOTOTRIC", 8.0}});
            quote.push_back(qc);
        }
        return quote;
    }

    TDatiStampaRiepIncassi periodo() const
    {
        TDatiStampaRiepIncassi d;
        d.inizio = QDateTime(Giorno, QTime(0, 0));
        d.fine = QDateTime(Giorno, QTime(23, 59, 59));
        return d;
    }
};

// The covers of each report, row by row where it lists sales (the whole bill first).
struct Lettore {
    const char *nome;
    std::function<std::vector<int>(Database &, const TDatiStampaRiepIncassi &)> righe;
};

TEST_P(CopertiContoDiviso, EveryReportCountsTheCoversOfADividedBillOnce)
{
    const std::vector<Lettore> lettori = {
        {"takings summary",
            [](Database &db, const TDatiStampaRiepIncassi &periodo) {
                const RiepilogoIncassi r
                    = CalcolaRiepilogo(FonteIncassi::Sede(&db), periodo, true).first();
                EXPECT_DOUBLE_EQ(r.COPERTIBUONI, r.TOTALECOPERTI) << "all paid with vouchers";
                return std::vector<int> {int(std::lround(r.TOTALECOPERTI))};
            }},
        {"takings by activity",
            [](Database &db, const TDatiStampaRiepIncassi &periodo) {
                const RiepilogoBrov r
                    = RiepilogoBrov::Calcola(db, periodo, 1, AliquoteIva::Leggi(db));
                return std::vector<int> {r.ATTIVITA_NR_COPERTI[0]};
            }},
        {"bills listing",
            [](Database &db, const TDatiStampaRiepIncassi &) {
                TDmListatoConti m(db, nullptr, false);
                TDatiStampaListatoConti d;
                d.DataInizio = QDateTime(Giorno, QTime(0, 0));
                d.DataFine = QDateTime(Giorno, QTime(23, 59));
                m.OpenBillsQuery(d);
                std::vector<int> righe;
                for (const ListatoContiRow &r : m.rows()) {
                    EXPECT_TRUE(r.LKP_COPERTO.has_value()) << r.PROGRESSIVO;
                    righe.push_back(int(std::lround(r.LKP_COPERTO.value_or(-100))));
                }
                return righe;
            }},
        {"billing data of vouchers",
            [](Database &db, const TDatiStampaRiepIncassi &) {
                TDmRpDatiFatture dm(&db);
                dm.Prepare({Giorno, Giorno, Cliente, {}}, false);
                std::vector<int> righe;
                for (const DatiFattureRow &r : dm.rows())
                    righe.push_back(r.covers);
                return righe;
            }},
    };
    for (const int parti : {6, 2, 20}) {
        SCOPED_TRACE(testing::Message() << "in " << parti << " parts");
        f->db().exec(QStringLiteral("DELETE FROM Venditad WHERE PROGRESSIVO >= 100"));
        f->db().exec(QStringLiteral("DELETE FROM Venditat WHERE PROGRESSIVO >= 100"));
        const std::vector<double> quote = diviso(parti);
        for (const Lettore &l : lettori) {
            SCOPED_TRACE(l.nome);
            const std::vector<int> righe = l.righe(f->db(), periodo());
            ASSERT_FALSE(righe.empty());
            EXPECT_EQ(std::accumulate(righe.begin(), righe.end(), 0), 17)
                << "13 covers of the divided bill and 4 of the whole one";
            if (righe.size() == 1)
                continue;
            // One row a sale: the whole bill's 4, then each part about its share, none
            // below 0.
            ASSERT_EQ(righe.size(), size_t(parti + 1));
            EXPECT_EQ(righe.front(), 4);
            for (int k = 0; k < parti; ++k) {
                EXPECT_GE(righe[size_t(k + 1)], 0) << "part " << k + 1;
                EXPECT_LE(std::abs(righe[size_t(k + 1)] - quote[size_t(k)]), 1.0)
                    << "part " << k + 1;
            }
        }
    }
}

// The back office divides a bill into parts of one sale number (FRAZIONAMENTO 1, 2, ...),
// each with the covers it counted: each part shows its own, not the first part's.
TEST_P(CopertiContoDiviso, EachPartOfABackOfficeDividedBillShowsItsOwnCovers)
{
    for (int parte = 1; parte <= 2; ++parte) {
        const QVariantMap campi {{"FRAZIONAMENTO", parte}, {"TIPOCONTO", "DI"}};
        f->sale(20, QDateTime(Giorno, QTime(14, parte)), campi);
        f->line(20, 1, Coperto, parte == 1 ? 3 : 2, 2.0, {{"FRAZIONAMENTO", parte}});
    }
    TDmListatoConti m(f->db(), nullptr, false);
    TDatiStampaListatoConti d;
    d.DataInizio = QDateTime(Giorno, QTime(14, 0));
    d.DataFine = QDateTime(Giorno, QTime(23, 59));
    m.OpenBillsQuery(d);
    ASSERT_EQ(m.rows().size(), 2);
    EXPECT_EQ(m.rows().at(0).LKP_COPERTO, std::optional<double>(3));
    EXPECT_EQ(m.rows().at(1).LKP_COPERTO, std::optional<double>(2));
    TDatiStampaRiepIncassi p = periodo();
    p.inizio = d.DataInizio;
    EXPECT_DOUBLE_EQ(
        CalcolaRiepilogo(FonteIncassi::Sede(&f->db()), p, true).first().TOTALECOPERTI, 5);
}

POS_INSTANTIATE_ON_ENGINES(CopertiContoDiviso);

} // namespace
