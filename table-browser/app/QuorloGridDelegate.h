#pragma once

#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

class DatasetGrid;

namespace quorlo {

// How the browser's grids paint and edit their cells: fields of an index in red, memo
// fields on yellow, and the column formats of the popup menus (hours and minutes,
// hundredths, deciphered passwords).
class QuorloGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Formato { Nessuno, Ore, Giorni, Decripta };

    explicit QuorloGridDelegate(DatasetGrid *grid);

    void setCampiIndicizzati(const QStringList &fields);
    // The format of a field's column (by field name); Nessuno clears it.
    void setFormato(const QString &field, Formato formato);
    Formato formato(const QString &field) const;
    void setChiave(const QString &key) { m_key = key; }
    void clearFormati() { m_formats.clear(); }

    // The text a cell shows.
    QString testoCella(const QModelIndex &index) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString fieldOf(const QModelIndex &index) const;
    QVariant rawValue(const QModelIndex &index) const;

    DatasetGrid *m_grid;
    QSet<QString> m_indexed;
    QHash<QString, Formato> m_formats;
    QString m_key;
};

} // namespace quorlo
