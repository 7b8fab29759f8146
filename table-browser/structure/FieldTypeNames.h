#pragma once

#include "FieldKind.h"

#include <QString>

// Field type names and index options as the table browser shows them. Type
// codes are the engine's: 1 String, 2 SmallInt, 3 LongInt, ... 14 autoincrement,
// 15 Blob, 16 Memo; index options are bits.
namespace quorlo {

enum FieldTypeCode : int {
    TipoNessuno = 0,
    TipoString = 1,
    TipoSmallInt = 2,
    TipoLongInt = 3,
    TipoWord = 4,
    TipoBoolean = 5,
    TipoFloat = 6,
    TipoCurrency = 7,
    TipoBCD = 8,
    TipoDate = 9,
    TipoTime = 10,
    TipoDateTime = 11,
    TipoBytes = 12,
    TipoVarBytes = 13,
    TipoAutoInc = 14,
    TipoBlob = 15,
    TipoMemo = 16,
    TipoGraphic = 17,
};

enum OpzioneIndice : int {
    IndicePrimario = 1,
    IndiceUnico = 2,
    IndiceDiscendente = 4,
    IndiceMaiuscMinusc = 8, // case-insensitive
    IndiceEspressione = 16,
};

// "String", "SmallInt", ... ; "Unknown" for no type, autoincrement and any other code.
QString NomeTipoCampo(int code);
// False only for Date or Time against DateTime (either order): those are neither a
// type nor a size difference in the structure comparisons.
bool TipiDiversi(int code1, int code2);
// "Si"/"No" for primary, unique, descending, expression, case-insensitive, joined by tabs.
QString OpzioniIndiceTesto(int bits);

// The engine's type code of one of our field kinds.
int fieldTypeCode(FieldKind kind);
// The bytes a field takes in a record (a text field: its size and a terminator).
int fieldDataSize(FieldKind kind, int size);

} // namespace quorlo
