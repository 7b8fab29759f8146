/*
 * Builds and opens article queries on a Query supplied by the caller. Both openers close it, set
 * the SQL, clear the old parameters, bind new ones and open it, leaving the result there to read.
 * Typed text goes through StartsWithPattern, whose escape character must match the ESCAPE clause
 * in the SQL.
 */
#include "ArticleSearch.h"

#include "Query.h"

#include <QStringList>
#include <QVariantMap>

namespace ArticleSearch {

// The escape character is doubled first; done last, it would also double the marks added for % and
// _. For example, "a_5%" becomes "A!_5!%%", where only the final % is a wildcard. Empty text gives
// "%".
QString StartsWithPattern(const QString &text)
{
    QString pattern = text.toUpper();
    pattern.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
    return pattern + QLatin1Char('%');
}

void OpenSupplierPriceList(Query &q, int supplier, const QString &text)
{
    q.close();
    q.setSql(QStringLiteral("SELECT L.IDART, L.IDFORN, A.DESCRIZIONE AS DESCRIART, "
                            "L.PREZZONETTO FROM LISTINO L, TAB_ARTI A "
                            "WHERE A.ID = L.IDART AND L.IDFORN = :FORN AND "
                            "UPPER(A.DESCRIZIONE) LIKE :TESTO ESCAPE '!' "
                            "ORDER BY L.IDFORN, A.DESCRIZIONE"));
    q.clearParams();
    q.setParam(QStringLiteral("FORN"), supplier);
    q.setParam(QStringLiteral("TESTO"), StartsWithPattern(text));
    q.open();
}

void OpenSectorArticles(Query &q, const SectorArticles &filter)
{
    // The join condition is always present, so the WHERE list is never empty and the filters can
    // simply be appended.
    QStringList where {QStringLiteral("A.ID = S.ART")};
    // Values are collected along with their conditions, so only names that occur in the SQL get
    // bound.
    QVariantMap params;
    // Sector 0 means no restriction, as does product type 0 below.
    if (filter.sector != 0) {
        where << QStringLiteral("S.SETT = :SETT");
        params.insert(QStringLiteral("SETT"), filter.sector);
    }
    if (filter.productType != 0) {
        where << QStringLiteral("A.TIPOPRODOTTO = :TIPO");
        params.insert(QStringLiteral("TIPO"), filter.productType);
    }
    QString orderBy = QStringLiteral("A.ID");
    switch (filter.order) {
    case SectorArticles::ByCode:
        // A separate flag, unlike the zero tests above, lets code 0 be searched for.
        if (filter.hasCode) {
            where << QStringLiteral("A.ID = :CODICE");
            params.insert(QStringLiteral("CODICE"), filter.code);
        }
        break;
    case SectorArticles::ByShortDescription:
        orderBy = QStringLiteral("A.DESCRIZIONEBREVE, A.ID");
        if (!filter.text.isEmpty()) {
            where << QStringLiteral("UPPER(A.DESCRIZIONEBREVE) LIKE :TESTO ESCAPE '!'");
            params.insert(QStringLiteral("TESTO"), StartsWithPattern(filter.text));
        }
        break;
    case SectorArticles::ByGroup:
        orderBy = QStringLiteral("A.CLASSMERCEOLOGICA, A.ID");
        // The lower bound alone switches the range on; both ends are inclusive.
        if (!filter.groupFrom.isEmpty()) {
            where << QStringLiteral("A.CLASSMERCEOLOGICA >= :DAL AND A.CLASSMERCEOLOGICA <= :AL");
            params.insert(QStringLiteral("DAL"), filter.groupFrom);
            params.insert(QStringLiteral("AL"), filter.groupTo);
        }
        break;
    }
    q.close();
    q.setSql(QStringLiteral("SELECT A.ID, A.DESCRIZIONEBREVE, A.DESCRIZIONE, A.CLASSMERCEOLOGICA, "
                            "A.TIPOPRODOTTO, S.ART, S.SETT FROM TAB_ARTI A, ARTSETT S WHERE ")
        + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + orderBy);
    q.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

} // namespace ArticleSearch
