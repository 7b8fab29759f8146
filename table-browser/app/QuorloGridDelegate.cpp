/*
 * Draws and edits the cells of a dataset grid by rules kept per field. The path runs from the
 * cell's column to its field name and on to a format, which decides the shown text, the editor and
 * the way back to the model. For Ore and Giorni the model is given an integer while the user sees
 * and types text; testoCella and setModelData convert between the two. Field names are upper-cased
 * on storing and on lookup, so case does not matter.
 */
#include "QuorloGridDelegate.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "LocaleSeparators.h"
#include "QuorloUtils.h"
#include "Utility.h"

#include <QLineEdit>
#include <QLocale>
#include <exception>

namespace quorlo {

// The grid becomes the Qt parent and is later used without a null test, so it must exist. Its
// model is fetched anew on each use, not kept.
QuorloGridDelegate::QuorloGridDelegate(DatasetGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void QuorloGridDelegate::setCampiIndicizzati(const QStringList &fields)
{
    m_indexed.clear();
    for (const QString &f : fields)
        m_indexed.insert(f.toUpper());
}

void QuorloGridDelegate::setFormato(const QString &field, Formato formato)
{
    if (formato == Formato::Nessuno)
        m_formats.remove(field.toUpper());
    else
        m_formats.insert(field.toUpper(), formato);
}

QuorloGridDelegate::Formato QuorloGridDelegate::formato(const QString &field) const
{
    return m_formats.value(field.toUpper(), Formato::Nessuno);
}

QString QuorloGridDelegate::fieldOf(const QModelIndex &index) const
{
    const DatasetTableModel *model = m_grid->tableModel();
    Dataset *ds = model->dataset();
    // A view column is not a field number: the model maps it, and a negative result or no dataset
    // gives an empty name.
    const int f = model->fieldIndex(index.column());
    return ds && f >= 0 ? ds->fieldDef(f).name : QString();
}

QVariant QuorloGridDelegate::rawValue(const QModelIndex &index) const
{
    return m_grid->tableModel()->value(index.row(), index.column());
}

QString QuorloGridDelegate::testoCella(const QModelIndex &index) const
{
    // A null Ore or Giorni cell is written as 0 minutes, since toInt() gives 0; a null Decripta
    // cell stays blank.
    const QVariant v = rawValue(index);
    switch (formato(fieldOf(index))) {
    case Formato::Ore:
        return MinutesToText(v.toInt(), 0);
    case Formato::Giorni:
        return MinutesToText(v.toInt(), 6);
    case Formato::Decripta:
        return v.isNull() ? QString() : MostraDecriptato(v.toString(), m_key);
    case Formato::Nessuno:
        break;
    }
    return index.data(Qt::DisplayRole).toString();
}

void QuorloGridDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills the option from the model's roles, so it runs first; later it could
    // overwrite the changes below.
    QStyledItemDelegate::initStyleOption(option, index);
    const DatasetTableModel *model = m_grid->tableModel();
    Dataset *ds = model->dataset();
    const int f = model->fieldIndex(index.column());
    if (!ds || f < 0)
        return;
    const FieldDef &def = ds->fieldDef(f);
    if (def.kind == FieldKind::Memo)
        option->backgroundBrush = QColor(Qt::yellow);
    if (m_indexed.contains(def.name.toUpper())) {
        // Both colours are set so that the text stays red in a selected cell too.
        option->palette.setColor(QPalette::Text, Qt::red);
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
    if (formato(def.name) != Formato::Nessuno)
        option->text = testoCella(index);
}

QWidget *QuorloGridDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Formato f = formato(fieldOf(index));
    if (f != Formato::Ore && f != Formato::Giorni)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = new QLineEdit(parent);
    // With ':' as separator the Ore mask is 99:99;_ where 9 takes a digit and _ marks an empty
    // place; # also takes a sign.
    const QString mask = f == Formato::Ore
        ? QStringLiteral("99") + LocaleSeparators::timeSeparator() + QStringLiteral("99;_")
        : QStringLiteral("#999") + LocaleSeparators::decimalSeparator() + QStringLiteral("99;_");
    edit->setInputMask(mask);
    return edit;
}

void QuorloGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const Formato f = formato(fieldOf(index));
    if (auto *edit = qobject_cast<QLineEdit *>(editor);
        edit && (f == Formato::Ore || f == Formato::Giorni)) {
        // The base class would put the model's unformatted value into the editor, which does not
        // fit the mask.
        edit->setText(testoCella(index));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void QuorloGridDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const Formato f = formato(fieldOf(index));
    if (auto *edit = qobject_cast<QLineEdit *>(editor);
        edit && (f == Formato::Ore || f == Formato::Giorni)) {
        QString text = edit->text();
        // Blanks from unfilled places go before parsing: '_8:30' is parsed as '8:30'.
        text.remove(QLatin1Char(' '));
        text.remove(QLatin1Char('_'));
        int value = 0;
        try {
            value = TextToMinutes(text, f == Formato::Ore ? 0 : 1);
        } catch (const std::exception &) {
            // Text that is no time leaves the cell as it was, as any refused edit does.
            return;
        }
        model->setData(index, value, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace quorlo
