/*
 * Pins the mappings from field kinds and type codes to names and sizes, and from index option bits
 * to report text, without a database.
 */
#include "FieldTypeNames.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

using namespace quorlo;

TEST(FieldTypeNames, NamesByEngineCode)
{
    const QList<QPair<int, const char *>> cases
        = {{0, "Unknown"}, {1, "String"}, {2, "SmallInt"}, {3, "LongInt"}, {4, "Word"},
            {5, "Boolean"}, {6, "Float"}, {7, "Currency"}, {8, "BCD"}, {9, "Date"}, {10, "Time"},
            {11, "DateTime"}, {12, "Bytes"}, {13, "VarBytes"}, {14, "Unknown"}, {15, "Blob"},
            {16, "Memo"}, {17, "Graphic"}, {18, "Unknown"}, {255, "Unknown"}};
    // The code is streamed into the message because all rows fail at the same source line.
    for (const auto &c : cases)
        EXPECT_EQ(NomeTipoCampo(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(FieldTypeNames, OurKindsNamedAsTheEngineNamesThem)
{
    EXPECT_EQ(NomeTipoCampo(fieldTypeCode(FieldKind::Alpha)), "String");
    EXPECT_EQ(NomeTipoCampo(fieldTypeCode(FieldKind::Money)), "Currency");
    EXPECT_EQ(NomeTipoCampo(fieldTypeCode(FieldKind::Timestamp)), "DateTime");
    // An autoincrement field has no name of its own.
    EXPECT_EQ(NomeTipoCampo(fieldTypeCode(FieldKind::AutoInc)), "Unknown");
    // A text field takes one more than its declared size, 20 giving 21; a Long takes 4 with size
    // 0.
    EXPECT_EQ(fieldDataSize(FieldKind::Alpha, 20), 21);
    EXPECT_EQ(fieldDataSize(FieldKind::Long, 0), 4);
}

// DateTime is accepted against Date or Time on either side, but Date against Time still differs.
TEST(FieldTypeNames, DateOrTimeAgainstDateTimeIsNoDifference)
{
    EXPECT_FALSE(TipiDiversi(TipoDate, TipoDateTime));
    EXPECT_FALSE(TipiDiversi(TipoDateTime, TipoTime));
    EXPECT_TRUE(TipiDiversi(TipoDate, TipoTime));
    EXPECT_TRUE(TipiDiversi(TipoString, TipoString)); // equal types too: callers test inequality
    EXPECT_TRUE(TipiDiversi(TipoDateTime, TipoDateTime));
}

// Five answers separated by tabs: primary, unique, two for Espressione and Discendente, set
// together here, and MaiuscMinusc last.
TEST(FieldTypeNames, IndexOptionsText)
{
    EXPECT_EQ(OpzioniIndiceTesto(IndiceUnico | IndiceMaiuscMinusc), "No\tSi\tNo\tNo\tSi");
    EXPECT_EQ(OpzioniIndiceTesto(IndicePrimario | IndiceUnico), "Si\tSi\tNo\tNo\tNo");
    EXPECT_EQ(OpzioniIndiceTesto(IndiceEspressione | IndiceDiscendente), "No\tNo\tSi\tSi\tNo");
    EXPECT_EQ(OpzioniIndiceTesto(0), "No\tNo\tNo\tNo\tNo");
}
