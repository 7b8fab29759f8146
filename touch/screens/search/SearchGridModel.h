#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

#include "Dataset.h"

class Dataset;

// The grid's view of the search list: chosen fields of a dataset as columns, one row
// per visible record; rebuilt whenever the dataset reports a change.
class SearchGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Colonna {
        QString campo;
        QString titolo;
        QColor colore;
    };

    explicit SearchGridModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setColonne(const QList<Colonna> &colonne);
    const QList<Colonna> &colonne() const { return m_colonne; }
    void setFontPointSize(int size) { m_fontSize = size; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void ricarica();

private:
    QPointer<Dataset> m_dataset;
    QList<Colonna> m_colonne;
    QList<int> m_indici;
    int m_fontSize = 0;
};
