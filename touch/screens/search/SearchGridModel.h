#pragma once

#include "DatasetTableModel.h"

#include <QColor>
#include <QList>

// The grid's view of the search list: chosen fields of a dataset as columns, one row
// per visible record, each column on its own background colour; read only.
class SearchGridModel : public DatasetTableModel {
    Q_OBJECT
public:
    struct Colonna {
        QString campo;
        QString titolo;
        QColor colore;
    };

    explicit SearchGridModel(QObject *parent = nullptr);

    void setColonne(const QList<Colonna> &colonne);
    const QList<Colonna> &colonne() const { return m_colonne; }
    void setFontPointSize(int size) { m_fontSize = size; }

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Colonna> m_colonne;
    int m_fontSize = 0;
};
