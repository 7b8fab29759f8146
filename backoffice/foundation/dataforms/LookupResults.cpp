/*
 * Defines program-wide variables that hold empty texts and zeros until other code assigns them.
 */
#include "LookupResults.h"

namespace DeskGlobals {

QString SelectionResult;
int SearchKind = 0;
int ArticleSearchKind = 0;
int FoundArticleId = 0;
QString FoundArticleShortDesc;
QString FoundArticleGroup;
int FoundSectorArticleId = 0;

} // namespace DeskGlobals
