#pragma once

// The small helpers the touch sale shares. The string, number and date helpers it
// has in common with the back office and the handheld server come from their units:
//   NextSeparator, GetField, SplitAtWidth (UtilsStr); PlaceText, CheckedStrToDate
//   (Utility); DigitsToInt, LeadingDigitsToInt (UtilsServerText); StrToFloatDefault
//   (UtilsNumber). SplitAtWidth keeps the character at the cut when a piece has no
//   separator to break at, so no text is lost.
#include "Utility.h"
#include "UtilsNumber.h"
#include "UtilsServerText.h"
#include "UtilsStr.h"

#include <QColor>
#include <QDate>
#include <QString>

// Italian weekday ("Domenica" ... "Sabato") and month ("Gennaio" ... "Dicembre").
QString NomeGiornoSettimana(const QDate &date);
QString NomeMese(const QDate &date);

// Without leading and trailing blanks (only ' ', not tabs or line ends).
QString TrimSpaces(const QString &text);
void TrimSpacesInPlace(QString &text);

// The characters between the first opening character and the first closing one after
// it; position gets the opening's 1-based position; with remove, both characters and
// the value are cut out of text. Either missing: empty value, position 0, text kept.
void EstraiTraSeparatori(
    QString &text, int &position, QChar opening, QString &value, bool remove, QChar closing);

// Appends line and a line break to the named file of the program folder, creating the
// file when missing. False when it cannot be written.
[[nodiscard]] bool AppendToLogFile(const QString &fileName, const QString &line);

// Opens the file with the desktop's default program, or runs it when it is a program;
// with wait, returns only when the started process has ended. show has no effect on
// this platform (the desktop decides how the program shows). False when nothing started.
bool ExecuteFile(const QString &file, bool show, bool wait);

// Per channel: int(step * (c2 - c1) / steps) + c1. steps 0 gives colour 1.
QColor ColorBlend(const QColor &colour1, const QColor &colour2, int step, int steps);
