#pragma once

#include <QString>

// What the lookup dialogs hand back to the form that opened them; each keeps its last
// value until the next use.
namespace DeskGlobals {

// The codes ticked in the multiple selection, joined by SelectionSeparator; the caller
// empties it before showing the dialog.
extern QString SelectionResult;
// The order last chosen in the multiple selection or the supplier lookup: 0 code,
// 1 company name, 2 description.
extern int SearchKind;
// The order the last article search was left in: 0 code, 1 short description,
// 2 product group.
extern int ArticleSearchKind;
// The article chosen in the article search (0: none); callers set 0 before the search.
extern int FoundArticleId;
// Its short description (15 characters) and product group (6 characters).
extern QString FoundArticleShortDesc;
extern QString FoundArticleGroup;
// The article chosen in the search among a sector's articles.
extern int FoundSectorArticleId;

} // namespace DeskGlobals
