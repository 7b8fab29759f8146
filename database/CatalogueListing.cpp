/*
 * Builds the text in memory by walking the catalogue in its own order, writing a heading line per
 * table and then indented lines for its fields and indexes.
 */
#include "CatalogueListing.h"

#include <QTextStream>

QString catalogueListing(const Catalogue &catalogue, const QString &alias)
{
    QString text;
    QTextStream out(&text);
    for (const TableDef &table : catalogue.tables()) {
        if (!alias.isEmpty() && !table.inAlias(alias))
            continue;
        // A table T in aliases X and Y, with key fields K1 and K2, starts with "T [X, Y] chiave
        // K1;K2".
        out << table.name << " [" << table.aliases.join(QStringLiteral(", ")) << "]";
        if (!table.primaryKey.isEmpty())
            out << " chiave " << table.primaryKey.join(QLatin1Char(';'));
        out << "\n";
        for (const FieldDef &f : table.fields) {
            out << "  " << f.name << " " << fieldKindName(f.kind);
            if (f.size > 0)
                out << " " << f.size;
            out << "\n";
        }
        for (const IndexDef &i : table.indexes) {
            out << "  indice " << i.name << " (" << i.fields.join(QLatin1Char(';')) << ")";
            if (i.unique)
                out << " univoco";
            if (i.caseInsensitive)
                out << " maiuscole/minuscole indifferenti";
            out << "\n";
        }
    }
    return text;
}
