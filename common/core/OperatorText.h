#pragma once

#include <QString>

// The text of a message as the operator reads it.
namespace OperatorText {

// Without the names of the operations that raised it: the "Class.Operation: " in front
// of an error's text ("SaleDocumentPrinter.PrintSaleDocument: porta ...") is for the
// event log, not for the till.
QString withoutOperationNames(const QString &text);

// The text with a break opportunity (a zero-width space) inside every run of more than
// `run` characters without a space (paths, file names), after its separators or, where
// it has none, every `run` characters: a word-wrapped label keeps it inside its width.
QString breakable(const QString &text, int run = 20);

// Both, for a message box or label.
inline QString forDisplay(const QString &text)
{
    return breakable(withoutOperationNames(text));
}

} // namespace OperatorText
