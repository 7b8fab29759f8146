#pragma once

#include "FieldTypeNames.h"

#include <QString>
#include <QStringList>

// Small routines of the table browser that need no window.
namespace quorlo {

// The program's settings file: its own name upper-cased with the extension ".INI"
// ("QUORLO.INI"); it lives in the program's folder.
QString NomeFileIni();

// Starts a command line (program and arguments split as a shell would, no shell run)
// and waits for it without a time limit; its exit code, -1 when it cannot be started.
// showMode is kept for the callers' sake: a program here opens its own window.
int EseguiEAttendi(const QString &commandLine, quint16 showMode);

// Appends the separator to a folder text that is not empty and does not end in one.
// A backslash counts as a separator too.
void VerificaCartella(QString &folder);

// Index option bits as the browser shows them: "Si"/"No" for primary (1), unique (2),
// descending (4), expression (16) and case-insensitive (8), joined by tabs
// (OpzioniIndiceTesto, with the field type names in FieldTypeNames.h).
enum IndexOption {
    IdxPrimary = 1,
    IdxUnique = 2,
    IdxDescending = 4,
    IdxCaseIns = 8,
    IdxExpression = 16
};

// Find and replace in a grid column: whether a cell's text matches the search text.
// Whole word: the whole cell equals the text; otherwise the cell contains it. A text
// column compares without letter case unless matchCase.
bool ConfrontaValori(
    const QString &cell, const QString &search, bool textColumn, bool matchCase, bool wholeWord);
// The new text of a matched cell: the replacement for a non-text column or a whole-word
// search; otherwise the first occurrence of the search text (found without letter case
// unless matchCase) replaced.
QString SostituisciParola(const QString &cell, const QString &search, const QString &replacement,
    bool textColumn, bool matchCase, bool wholeWord);

// The status line of a grid: "<" + the names joined by " - " + "> " + the texts joined
// by " - ".
QString RigaStato(const QStringList &names, const QStringList &texts);

// The visited folders, newest first: a folder different from the first one goes on
// top, and at most 21 are kept.
inline constexpr int MaxCartelleVisitate = 21;
void AggiungiCartellaVisitata(QStringList &folders, const QString &folder);

// What the "Decripta password" view shows for a stored value: the value deciphered with
// the key; an operator password stored as a salted hash cannot be deciphered and says
// so; any other value that does not decipher shows as stored.
QString MostraDecriptato(const QString &stored, const QString &key);
QString testoHashNonDecifrabile();

} // namespace quorlo
