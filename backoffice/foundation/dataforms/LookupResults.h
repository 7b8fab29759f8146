#pragma once

#include <QString>

// What the lookup dialogs of a run hand back to the form that opened them; each keeps its
// last value until the next use. The run's TDeskLookups owns one.
struct TDeskLookupResults {
    // The codes ticked in the multiple selection, joined by DeskGlobals::SelectionSeparator;
    // the caller empties it before showing the dialog.
    QString SelectionResult;
    // The order last chosen in the multiple selection: 0 code, 1 company name,
    // 2 description.
    int SearchKind = 0;
    // The order the last article search was left in: 0 code, 1 short description,
    // 2 product group.
    int ArticleSearchKind = 0;
    // The article chosen in the article search (0: none); callers set 0 before the search.
    int FoundArticleId = 0;
    // Its short description (15 characters) and product group (6 characters).
    QString FoundArticleShortDesc;
    QString FoundArticleGroup;
    // The article chosen in the search among a sector's articles.
    int FoundSectorArticleId = 0;

    // Exchange between a decode field and the table lookup: the caller sets the table
    // number and the current code (and the result to that code); the lookup leaves the
    // chosen code in DecodeResult, or the current code when the operator left without
    // choosing.
    int DecodeTableNo = 0;
    QString DecodeCode;
    QString DecodeResult;
};
