#pragma once

#include "Dataset.h"
#include "DbError.h"
#include "OperationError.h"

#include <QString>
#include <stdexcept>

// The refusals of the article, menu and variant forms: each carries only its Italian
// message, which the program's error dialog shows; the record stays as it was.
namespace articles {

// A print-style flag of an article's sector that is neither S nor N.
class EValueParamSt : public RefusedError {
public:
    explicit EValueParamSt(const QString &message)
        : RefusedError(message)
    {
    }
};

// A menu-of-the-day date that has no menu.
class EData : public RefusedError {
public:
    explicit EData(const QString &message)
        : RefusedError(message)
    {
    }
};

inline const QString CodiceErrato = QStringLiteral("ATTENZIONE !!!\n\rCodice errato");
inline const QString ArchiviOccupati
    = QStringLiteral("ATTENZIONE!!!\n\rUn altro utente sta utilizzando gli stessi archivi");

// Puts the dataset's current row in edit unless it already is, appending a row instead when
// there is none and appendWhenEmpty. Only a row held elsewhere means busy archives (ECodice);
// any other failure keeps its cause.
inline void EditRow(Dataset &d, bool appendWhenEmpty)
{
    if (d.isEditing())
        return;
    try {
        if (appendWhenEmpty && d.isEmpty())
            d.append();
        else
            d.edit();
    } catch (const RecordLockedError &) {
        throw ECodice(ArchiviOccupati);
    }
}

} // namespace articles
