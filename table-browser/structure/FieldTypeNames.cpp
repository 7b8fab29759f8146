/*
 * Translates the application's field kinds into the engine's numeric type codes and those codes
 * into display text. A FieldKind goes through fieldTypeCode to get a code, which NomeTipoCampo
 * turns into a label and TipiDiversi weighs against another code. The functions keep no state, so
 * they can be called in any order.
 */
#include "FieldTypeNames.h"

namespace quorlo {

QString NomeTipoCampo(int code)
{
    switch (code) {
    case TipoString:
        return QStringLiteral("String");
    case TipoSmallInt:
        return QStringLiteral("SmallInt");
    case TipoLongInt:
        return QStringLiteral("LongInt");
    case TipoWord:
        return QStringLiteral("Word");
    case TipoBoolean:
        return QStringLiteral("Boolean");
    case TipoFloat:
        return QStringLiteral("Float");
    case TipoCurrency:
        return QStringLiteral("Currency");
    case TipoBCD:
        return QStringLiteral("BCD");
    case TipoDate:
        return QStringLiteral("Date");
    case TipoTime:
        return QStringLiteral("Time");
    case TipoDateTime:
        return QStringLiteral("DateTime");
    case TipoBytes:
        return QStringLiteral("Bytes");
    case TipoVarBytes:
        return QStringLiteral("VarBytes");
    case TipoBlob:
        return QStringLiteral("Blob");
    case TipoMemo:
        return QStringLiteral("Memo");
    case TipoGraphic:
        return QStringLiteral("Graphic");
    default:
        return QStringLiteral("Unknown");
    }
}

// The result is true even for two equal codes, so it works as an exemption and not as an
// inequality test: callers pair it with their own comparison. Codes 9 and 11 give false in both
// orders, while 9 and 10 give true.
bool TipiDiversi(int code1, int code2)
{
    const auto dateOrTime = [](int c) { return c == TipoDate || c == TipoTime; };
    if ((dateOrTime(code1) && code2 == TipoDateTime)
        || (dateOrTime(code2) && code1 == TipoDateTime))
        return false;
    return true;
}

int fieldTypeCode(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Alpha:
        return TipoString;
    case FieldKind::Number:
        return TipoFloat;
    case FieldKind::Money:
        return TipoCurrency;
    case FieldKind::Short:
        return TipoSmallInt;
    case FieldKind::Long:
        return TipoLongInt;
    case FieldKind::AutoInc:
        return TipoAutoInc;
    case FieldKind::Date:
        return TipoDate;
    case FieldKind::Time:
        return TipoTime;
    case FieldKind::Timestamp:
        return TipoDateTime;
    case FieldKind::Logical:
        return TipoBoolean;
    case FieldKind::Memo:
        return TipoMemo;
    case FieldKind::Blob:
        return TipoBlob;
    }
    // The switch has no default, so compilers that warn about unhandled enumerators can flag a new
    // kind. A value outside the enum ends here as code 0, which NomeTipoCampo shows as Unknown.
    return TipoNessuno;
}

int fieldDataSize(FieldKind kind, int size)
{
    switch (kind) {
    case FieldKind::Alpha:
        // The size argument counts only for text: 20 gives 21, while the other kinds ignore it.
        return size + 1;
    case FieldKind::Short:
    case FieldKind::Logical:
        return 2;
    case FieldKind::Long:
    case FieldKind::AutoInc:
    case FieldKind::Date:
    case FieldKind::Time:
        return 4;
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Timestamp:
        return 8;
    case FieldKind::Memo:
    case FieldKind::Blob:
        return 0;
    }
    return 0;
}

} // namespace quorlo
