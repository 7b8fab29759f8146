#pragma once

#include <QString>
#include <stdexcept>

// The refusals of the sale form's checks: each carries only its Italian message.
// A class name cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define DESK_SALE_ERROR(Name)                                                                      \
    class Name : public std::runtime_error {                                                       \
    public:                                                                                        \
        explicit Name(const QString &message)                                                      \
            : std::runtime_error(message.toStdString())                                            \
        {                                                                                          \
        }                                                                                          \
    };
// NOLINTEND(bugprone-macro-parentheses)

DESK_SALE_ERROR(EIdArticolo)
DESK_SALE_ERROR(EIdVariante)
DESK_SALE_ERROR(EIdMessaggio)
DESK_SALE_ERROR(EVarianteMessaggio)
DESK_SALE_ERROR(EScalareQta)
DESK_SALE_ERROR(EInvalidColumn)
DESK_SALE_ERROR(ENessunaOperazione)

#undef DESK_SALE_ERROR
