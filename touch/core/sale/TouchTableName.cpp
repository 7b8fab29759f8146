/*
 * Reads the one column and falls back to the number when the trimmed text is empty, so a name made
 * of blanks counts as none.
 */
#include "TouchTableName.h"

#include "SqlHelpers.h"

QString TouchTableName(Database &cuvo, int tavolo)
{
    const QString alternativo = SqlHelpers::primo(cuvo,
        QStringLiteral("SELECT ID_ALTERNATIVO FROM T_tavolo WHERE ID = :ID"),
        {{QStringLiteral("ID"), tavolo}})
                                    .toString()
                                    .trimmed();
    return alternativo.isEmpty() ? QString::number(tavolo) : alternativo;
}
