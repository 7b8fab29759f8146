#include "TableMoves.h"

#include <gtest/gtest.h>

using namespace TableMoves;

namespace {

constexpr TableState L = TableState::Libero, C = TableState::Comanda, R = TableState::Riservato,
                     T = TableState::Fine, U = TableState::Unito;

TEST(TableMoves, JoinByTheTwoTablesStates)
{
    const struct {
        int sorgente, destinazione;
        TableState s, d;
        Unione esito;
    } cases[] = {
        {4, 4, L, L, Unione::StessoTavolo},
        {4, 4, C, C, Unione::StessoTavolo},
        {4, 2, L, U, Unione::DestinazioneUnita},
        {4, 2, C, U, Unione::DestinazioneUnita},
        {4, 2, L, L, Unione::SoloTavoli},
        {4, 2, L, C, Unione::SoloTavoli},
        {4, 2, L, R, Unione::SoloTavoli},
        {4, 2, R, L, Unione::RiservatoSuLibero},
        {4, 2, R, R, Unione::SoloTavoli},
        {4, 2, R, C, Unione::SoloTavoli},
        {4, 2, R, T, Unione::SoloTavoli},
        {4, 2, C, L, Unione::ComandaSuLiberoORiservato},
        {4, 2, T, R, Unione::ComandaSuLiberoORiservato},
        {4, 2, C, C, Unione::UnioneComande},
        {4, 2, T, C, Unione::UnioneComande},
        {4, 2, C, T, Unione::UnioneComande},
        // A reserved table onto one of a state no rule names: the orders are merged.
        {4, 2, R, TableState::Tutti, Unione::UnioneComande},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.s) << " onto " << int(c.d));
        EXPECT_EQ(ValutaUnione(c.sorgente, c.destinazione, c.s, c.d), c.esito);
    }
}

TEST(TableMoves, SeatsOfAJoinAndOfADivision)
{
    // A free table of 4 onto a table of 6; then onto it a main table of 4 that has 12
    // seats with its own joined tables.
    EXPECT_EQ(PostiUnione(6, 0, 4, 0), 10);
    EXPECT_EQ(PostiUnione(6, 10, 4, 12), 22);
    // Table 4 (4 seats) divided off table 2 (6 seats): with nothing else joined the
    // main table's joined seats go; with table 5 (3 seats) still there they are 9.
    EXPECT_TRUE(PostiDopoDivisione(10, 4, 6).isNull());
    EXPECT_EQ(PostiDopoDivisione(13, 4, 6), QVariant(9));
}

TEST(TableMoves, MoveOpensAnOrderOnlyAtATableWithout)
{
    const struct {
        TableState d;
        bool tutto, nuova, passa, numero;
    } cases[] = {
        {L, true, true, true, false},
        {R, true, true, true, false},
        {L, false, true, false, true},
        {R, false, true, false, true},
        {C, true, false, false, false},
        {T, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.d) << (c.tutto ? " all" : " some"));
        const Spostamento p = PianificaSpostamento(c.d, c.tutto);
        EXPECT_EQ(p.nuovaComanda, c.nuova);
        EXPECT_EQ(p.passaOrdine, c.passa);
        EXPECT_EQ(p.nuovoNumero, c.numero);
    }
}

} // namespace
