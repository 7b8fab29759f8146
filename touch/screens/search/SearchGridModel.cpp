/*
 * Answers colour, font and alignment from its own settings and leaves the other roles to
 * DatasetTableModel, whose columns setColonne derives from the same list.
 */
#include "SearchGridModel.h"

#include <QFont>

SearchGridModel::SearchGridModel(QObject *parent)
    : DatasetTableModel(parent)
{
    setReadOnly(true);
}

void SearchGridModel::setColonne(const QList<Colonna> &colonne)
{
    m_colonne = colonne;
    QList<DatasetColumn> columns;
    for (const Colonna &c : colonne)
        columns << DatasetColumn(c.campo, c.titolo);
    setColumns(columns);
}

QVariant SearchGridModel::data(const QModelIndex &index, int role) const
{
    // The column is checked against m_colonne because at() below requires an index within the
    // list.
    if (!index.isValid() || index.column() >= m_colonne.size())
        return {};
    switch (role) {
    case Qt::BackgroundRole: {
        const QColor &c = m_colonne.at(index.column()).colore;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole:
        if (m_fontSize > 0) {
            QFont f;
            f.setPointSize(m_fontSize);
            return f;
        }
        // Without a positive size no font is given, so the view keeps its own.
        return {};
    case Qt::TextAlignmentRole:
        return {};
    default:
        return DatasetTableModel::data(index, role);
    }
}
