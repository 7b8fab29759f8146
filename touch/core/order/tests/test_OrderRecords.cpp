/*
 * Checks how InitFieldsVenditat resets a bill header for reuse: a record is filled with non-empty
 * values, reset, and compared field by field, so a field that the reset misses or wrongly clears
 * shows up.
 */
#include "OrderRecords.h"
#include "SystemClock.h"

#include <gtest/gtest.h>

TEST(OrderRecords, InitFieldsVenditatEmptiesTheBillAndKeepsTheRest)
{
    TFieldsVenditat r;
    r.PROGRESSIVO = 1207;
    r.DATAEMISSIONEDOC = SystemClock::now();
    r.OPERATORE = 3;
    r.IMPORTO = 42.5L;
    r.RESTO = 7.5L;
    r.CLIENTEBADGE = 9;
    r.DATASCADENZABADGE = SystemClock::now();
    r.SCONTO = 10;
    r.MAGGIORAZIONEIMP = 2;
    r.NUMEROTICKET4 = 2;
    r.TIPODOCUMENTO = QStringLiteral("RI");
    r.FL_DIGITATA_A_MANO = QStringLiteral("S");
    r.FL_CHIUSURA = QStringLiteral("S");
    r.DD_TIPO_CONTO = QStringLiteral("NO");
    r.PUNTI_GUADAGNATI = 4;
    r.PROGRESSIVO_PRECHIUSURA = 1206;

    // The flag only concerns DD_TIPO_ATTIVITA: false leaves it empty, true sets it to "PA".
    InitFieldsVenditat(r, false);
    EXPECT_EQ(r.PROGRESSIVO, 0);
    EXPECT_FALSE(r.DATAEMISSIONEDOC.isValid());
    EXPECT_EQ(r.IMPORTO, 0);
    EXPECT_EQ(r.RESTO, 0);
    EXPECT_EQ(r.CLIENTEBADGE, 0);
    EXPECT_FALSE(r.DATASCADENZABADGE.isValid());
    EXPECT_EQ(r.SCONTO, 0);
    EXPECT_EQ(r.MAGGIORAZIONEIMP, 0);
    EXPECT_EQ(r.NUMEROTICKET4, 0);
    EXPECT_TRUE(r.TIPODOCUMENTO.isEmpty());
    EXPECT_TRUE(r.FL_DIGITATA_A_MANO.isEmpty());
    EXPECT_EQ(r.PROGRESSIVO_PRECHIUSURA, 0);
    // Goes back to "N" and not to an empty text, unlike the other text fields cleared above.
    EXPECT_EQ(r.FL_CHIUSURA, QStringLiteral("N"));
    EXPECT_TRUE(r.DD_TIPO_ATTIVITA.isEmpty());
    // Not part of a bill's amounts: they stay.
    EXPECT_EQ(r.OPERATORE, 3);
    EXPECT_EQ(r.DD_TIPO_CONTO, QStringLiteral("NO"));
    EXPECT_EQ(r.PUNTI_GUADAGNATI, 4);

    // A second reset of an already empty record must work too.
    InitFieldsVenditat(r, true);
    EXPECT_EQ(r.DD_TIPO_ATTIVITA, QStringLiteral("PA"));
}
