#pragma once

#include <QString>

class Query;

// The statements of the back office's article searches: each sets the search form's
// query to what the operator typed and opens it. A typed text is matched literally as
// the start of a description (LIKE's own wildcards in it are escaped). A query that
// fails throws, with the database's text.
namespace ArticleSearch {

// The supplier's rows of the price list (LISTINO), named by the article's description
// (DESCRIART, the price list keeps none of its own), whose description starts with text.
void OpenSupplierPriceList(Query &q, int supplier, const QString &text);

// The articles with their print sectors (TAB_ARTI joined to ARTSETT).
struct SectorArticles {
    enum Order { ByCode, ByShortDescription, ByGroup };
    Order order = ByShortDescription;
    int sector = 0; // 0: every sector
    int productType = 0; // 0: every product type
    int code = 0; // ByCode, with hasCode: that article only
    bool hasCode = false;
    QString text; // ByShortDescription: the start of DESCRIZIONEBREVE; empty: every one
    QString groupFrom, groupTo; // ByGroup: the CLASSMERCEOLOGICA range; empty: every group
};
void OpenSectorArticles(Query &q, const SectorArticles &filter);

// text upper-cased for a LIKE ... ESCAPE '!' that it starts: its !, % and _ escaped and
// % appended.
QString StartsWithPattern(const QString &text);

} // namespace ArticleSearch
