#include "VenditaComandi.h"

#include "CalcolatriceDialog.h"
#include "DatasetGrid.h"
#include "DatasetGroupModel.h"
#include "DatasetTableModel.h"
#include "TFRM_VENDITA.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QToolButton>

bool RigaVariantiDelegate::Evidenziata(const QModelIndex &index)
{
    // The grid shows its rows through the grouping model over the dataset's.
    QModelIndex cella = index;
    if (const auto *gruppi = qobject_cast<const DatasetGroupModel *>(index.model()))
        cella = gruppi->mapToSource(index);
    const auto *model = qobject_cast<const DatasetTableModel *>(cella.model());
    return model && cella.isValid() && model->column(cella.column()).field == QLatin1String("RIGA")
        && model->fieldValue(cella.row(), QStringLiteral("FL_VARIANTIMESSAGGI")).toString()
        == QLatin1String("S");
}

QString RigaVariantiDelegate::Testo(const QModelIndex &index)
{
    const QString mostrato = index.data(Qt::DisplayRole).toString();
    QModelIndex cella = index;
    if (const auto *gruppi = qobject_cast<const DatasetGroupModel *>(index.model()))
        cella = gruppi->mapToSource(index);
    const auto *model = qobject_cast<const DatasetTableModel *>(cella.model());
    if (!mostrato.isEmpty() || !model || !cella.isValid()
        || model->column(cella.column()).field != QLatin1String("IMPORTO"))
        return mostrato;
    const double totale = model->fieldValue(cella.row(), QStringLiteral("QTAORDINATA")).toDouble()
        * model->fieldValue(cella.row(), QStringLiteral("PREZZOUNITARIO")).toDouble();
    // As the column shows its amounts: two decimals, zero as empty.
    return totale == 0 ? QString() : QLocale().toString(totale, 'f', 2);
}

void RigaVariantiDelegate::initStyleOption(
    QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty())
        option->text = Testo(index);
    if (!Evidenziata(index))
        return;
    option->backgroundBrush = QBrush(Qt::blue);
    option->palette.setColor(QPalette::Text, Qt::white);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
}

void InstallaComandiVendita(TFRM_VENDITA &form)
{
    form.DBGVendita->setItemDelegate(new RigaVariantiDelegate(form.DBGVendita));
    // The description (third column of each grid) takes the width the numbers leave, so
    // that the prices stay in sight on a small screen.
    for (DatasetGrid *g : {form.DBGVendita, form.DgVarianti, form.DgMessaggi}) {
        g->header()->setStretchLastSection(false);
        g->header()->setSectionResizeMode(2, QHeaderView::Stretch);
        // The rows keep their order: no sort arrow on the "N." title.
        g->header()->setSortIndicatorShown(false);
    }

    auto *calcolatrice = new QAction(QStringLiteral("Calcolatrice"), &form);
    calcolatrice->setObjectName(QStringLiteral("Calcolatrice"));
    calcolatrice->setShortcut(Qt::Key_F12);
    QObject::connect(calcolatrice, &QAction::triggered, &form, [&form] {
        CalcolatriceDialog dialogo(&form);
        dialogo.exec();
    });
    auto *ritorno = new QAction(QString::fromUtf8("Ritorno al menù"), &form);
    ritorno->setObjectName(QStringLiteral("RitornoMenu"));
    ritorno->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    QObject::connect(ritorno, &QAction::triggered, form.BTN_ESC, &QToolButton::click);
    for (QWidget *w : {static_cast<QWidget *>(&form), static_cast<QWidget *>(form.DBGVendita)}) {
        w->addAction(calcolatrice);
        w->addAction(ritorno);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}
