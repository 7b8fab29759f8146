/*
 * Finds the order through the number held in the table's own row, so a number without matching
 * lines selects nothing; sorting by RIGA makes results comparable.
 */
#include "TableOrderLines.h"

#include "ArticleQuantityLines.h"

namespace TestSupport {

QStringList tableOrderLines(Database &db, int table)
{
    return articleQuantityLines(db,
        QStringLiteral("SELECT d.ARTICOLO, d.QTAORDINATA FROM TempVenditad d "
                       "JOIN T_tavolo t ON t.NR_OP_PROGRESSIVO = d.PROGRESSIVO "
                       "WHERE t.ID = :T AND d.FRAZIONAMENTO = 0 ORDER BY d.RIGA"),
        {{QStringLiteral("T"), table}});
}

} // namespace TestSupport
