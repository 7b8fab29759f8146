#include "VenditaComandi.h"

#include "CalcolatriceDialog.h"
#include "DatasetGrid.h"
#include "DatasetGroupModel.h"
#include "DatasetTableModel.h"
#include "TFRM_VENDITA.h"

#include <QAction>
#include <QEvent>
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

namespace {

// The description of a grid (its third column) takes the width the numbers leave. Where
// that is less than its heading (the step-by-step bill's ten columns on an 800x600
// screen), the numbers give up width, each down to its own heading, so that every heading
// reads whole in the width the grid has, without scrolling sideways.
class ColonneAdattate : public QObject {
public:
    static constexpr int Descrizione = 2;

    explicit ColonneAdattate(DatasetGrid *grid)
        : QObject(grid)
        , m_grid(grid)
    {
        grid->installEventFilter(this);
        // After the grid has set the new columns' widths.
        connect(grid->tableModel(), &QAbstractItemModel::modelReset, this, [this] {
            QMetaObject::invokeMethod(this, &ColonneAdattate::adatta, Qt::QueuedConnection);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            adatta();
        return QObject::eventFilter(watched, event);
    }

private:
    void adatta()
    {
        QHeaderView *h = m_grid->header();
        const QList<DatasetColumn> colonne = m_grid->tableModel()->columns();
        struct Larghezza {
            int colonna, progetto, titolo;
        };
        QList<Larghezza> numeri;
        int occupato = 0;
        int cedibile = 0;
        for (int c = 0; c < colonne.size() && c < h->count(); ++c) {
            if (c == Descrizione || m_grid->isColumnHidden(c))
                continue;
            const int titolo = HeaderTitleWidth(h, c);
            const Larghezza l {c, qMax(colonne.at(c).width, titolo), titolo};
            numeri << l;
            occupato += l.progetto;
            cedibile += l.progetto - l.titolo;
        }
        const int manca = occupato + HeaderTitleWidth(h, Descrizione) - m_grid->viewport()->width();
        for (const Larghezza &l : std::as_const(numeri)) {
            int w = l.progetto;
            if (manca > 0 && cedibile > 0) {
                const int cede = l.progetto - l.titolo;
                w -= qMin(cede, (manca * cede + cedibile - 1) / cedibile);
            }
            if (m_grid->columnWidth(l.colonna) != w)
                m_grid->setColumnWidth(l.colonna, w);
        }
    }

    DatasetGrid *m_grid;
};

} // namespace

void InstallaComandiVendita(TFRM_VENDITA &form)
{
    form.DBGVendita->setItemDelegate(new RigaVariantiDelegate(form.DBGVendita));
    // The description (third column of each grid) takes the width the numbers leave, so
    // that the prices stay in sight on a small screen.
    for (DatasetGrid *g : {form.DBGVendita, form.DgVarianti, form.DgMessaggi}) {
        g->header()->setStretchLastSection(false);
        g->header()->setSectionResizeMode(ColonneAdattate::Descrizione, QHeaderView::Stretch);
        new ColonneAdattate(g);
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
