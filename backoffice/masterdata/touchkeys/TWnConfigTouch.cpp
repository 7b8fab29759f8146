/*
 * Builds the form that lays out touch keys: one tab for groups, one for the elements on them, one
 * for key sizes and fonts. The grids, mappers and navigators work directly on the datasets of
 * m_dm, and the dataChanged signals of those datasets redraw the previews. Sizes and fonts flow
 * from the parameters to the sample buttons m_btnGroup and m_btnElem, and from there to the test
 * buttons, so ApplicaParametri comes before the previews. Dragging is handled in eventFilter,
 * which records the dragged row, then reorders rows or adds an element from a search grid when the
 * drop arrives.
 */
#include "TWnConfigTouch.h"

#include "DatasetNavigator.h"
#include "FormBase.h"
#include "Query.h"
#include "TDeskPrompter.h"
#include "TDmConfigTouch.h"
#include "TDmTouchLookup.h"
#include "TWyndxDBGrid.h"
#include "Table.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

// The format alone tells takesDrop where a drag started. Only DragRicerca carries data, the index
// of the search grid.
const QString TWnConfigTouch::DragGruppo = QStringLiteral("application/x-cuvodesk-gruppo");
const QString TWnConfigTouch::DragElemento = QStringLiteral("application/x-cuvodesk-elemento");
const QString TWnConfigTouch::DragRicerca = QStringLiteral("application/x-cuvodesk-ricerca");

// These values have red in the high byte, the reverse of the numbers stored in the tables:
// 0xFF0000 is red here, but read by colourOf it would be blue.
const QList<QRgb> TColourButton::Palette {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xBFD7BF,
    0x000000, 0x7F0000, 0x007F00, 0x00007F, 0x9FBFEF, 0xBFBFBF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
    0xFFF7EF, 0x7F7F7F, 0x7F7F00, 0x007F7F, 0x7F007F, 0x9F9F9F};

namespace {
const QString ID = QStringLiteral("ID_CODICE");
const QString ORD = QStringLiteral("CD_ORDINAMENTO");
const QString COLORE = QStringLiteral("CD_COLORE");

// Colour numbers of the layout tables keep red in the low byte.
QColor colourOf(const QVariant &number)
{
    // A stored 255 gives pure red and 65280 pure green. A null converts to 0 and so gives black;
    // callers that must tell the two apart test for null first.
    const qint64 n = number.toLongLong();
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The inverse of colourOf for the low 24 bits; alpha is dropped. The colour (0xD2, 0xFF, 0xFF)
// becomes 0xFFFFD2, which is 16777170.
int numberOf(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The colour columns show a swatch of the stored colour instead of its number.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(
        QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class goes first so that the cell's background and selection are drawn under
        // the swatch; afterwards they would cover it.
        QStyledItemDelegate::paint(p, option, index);
        // The number is taken from the edit role because setColumnsWithSwatch blanks the column's
        // display text.
        const QVariant v = index.data(Qt::EditRole);
        // Without this test a key with no colour would show a black swatch, as colourOf turns null
        // into black.
        if (v.isNull() || !v.isValid())
            return;
        p->save();
        const QRect r = option.rect.adjusted(3, 3, -3, -3);
        p->fillRect(r, colourOf(v));
        p->setPen(Qt::darkGray);
        p->drawRect(r);
        p->restore();
    }
};

// The grid's columns, the one of the key colour (index `colour`) painted as a swatch.
void setColumnsWithSwatch(TWyndxDBGrid *grid, QList<DatasetColumn> cols, int colour)
{
    // The index is a position in cols, so it has to be changed together with the column list. The
    // list is a copy, and the caller's own stays as it was.
    cols[colour].display = [](const QVariant &) { return QString(); };
    grid->setColumns(cols);
    // A view does not take ownership of its delegates, so the grid is made the parent and deletes
    // it.
    grid->setItemDelegateForColumn(colour, new SwatchDelegate(grid));
}

// The preview of a key as the order screen shows it: a button alone in a titled box.
QPushButton *addKeyPreview(
    QWidget *page, QBoxLayout *layout, const QString &title, const QString &name)
{
    const FormBase::FieldBox box = FormBase::AddLineBox(page, title, nullptr, {});
    QPushButton *button = FormBase::AddPlainButton(box.box, nullptr, {name, QString()});
    box.line->addWidget(button, 0, Qt::AlignCenter);
    layout->addWidget(box.box);
    return button;
}

// The memo's lines on one row of a grid.
QString unaRiga(const QVariant &v)
{
    // The pairs are replaced before the single line feeds; the other way round each pair would
    // leave a stray carriage return before the space.
    return v.toString()
        .replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString caption(const QVariant &memo)
{
    // Unlike unaRiga this keeps the line breaks, since a button can show its caption on several
    // lines.
    return memo.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
} // namespace

TColourButton::TColourButton(QWidget *parent)
    : QToolButton(parent)
    , m_colour(QColor(0xD2, 0xFF, 0xFF))
{
    // A plain click opens the menu at once; the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(40, 16));
    auto *menu = new QMenu(this);
    auto *grid = new QWidget(menu);
    auto *gl = new QGridLayout(grid);
    gl->setSpacing(2);
    QList<FormBase::ButtonField> swatches;
    for (int i = 0; i < Palette.size(); ++i) {
        const QColor c = QColor::fromRgb(Palette[i]);
        // The swatches sit in a widget inside the menu, and a click there does not close the menu
        // by itself. The colour is captured by value because c ends with this turn of the loop.
        const auto pick = [this, menu, c] {
            menu->close();
            choose(c);
        };
        swatches << FormBase::ButtonField {
            QStringLiteral("Palette%1").arg(i), QString(), true, 0, QString(), pick};
    }
    // Five to a row, so the 20 palette entries fill four rows. The loop below matches the buttons
    // to the palette by index and needs them in the same order.
    const QList<QToolButton *> made = FormBase::AddToolGrid(grid, gl, swatches, 5);
    for (int i = 0; i < Palette.size(); ++i) {
        made[i]->setFixedSize(22, 22);
        made[i]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                   .arg(QColor::fromRgb(Palette[i]).name()));
    }
    auto *wa = new QWidgetAction(menu);
    wa->setDefaultWidget(grid);
    menu->addAction(wa);
    menu->addAction(QStringLiteral("&Other"), this, [this] {
        // Custom colours belong to the application, not to one dialog, so they are reset to white
        // before the dialog opens.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        const QColor c = QColorDialog::getColor(m_colour, this);
        // A cancelled dialog returns an invalid colour, which leaves the present one and sends no
        // signal.
        if (c.isValid())
            choose(c);
    });
    setMenu(menu);
    paintSwatch();
}

// Shows a colour without emitting colourChosen. showColour depends on this: a signal here would
// write the colour back to the current record each time a record is merely displayed.
void TColourButton::setColour(const QColor &colour)
{
    m_colour = colour;
    paintSwatch();
}

// The path of a choice by the user, from the palette or the dialog, and the one place where
// colourChosen is emitted.
void TColourButton::choose(const QColor &colour)
{
    setColour(colour);
    emit colourChosen(colour);
}

void TColourButton::paintSwatch()
{
    // The pixmap takes the icon size, so the constructor sets that size before it first paints the
    // swatch.
    QPixmap pm(iconSize());
    pm.fill(m_colour);
    setIcon(QIcon(pm));
}

// Members are initialised in the order of their declaration, and m_dm receives a plain pointer to
// the look-up module, so m_lookup has to be declared before m_dm and to outlive it.
TWnConfigTouch::TWnConfigTouch(Database *touch, Database *cuvoro, QWidget *parent)
    : TDataForm(parent)
    , m_lookup(std::make_unique<desk::TDmTouchLookup>(cuvoro))
    , m_dm(std::make_unique<TDmConfigTouch>(touch, m_lookup.get()))
{
    setObjectName(QStringLiteral("WnConfigTouch"));
    setWindowTitle(QStringLiteral("Configuratore Tessaro"));
    setHelpContext(6001);
    resize(1000, 700);
    // Set before the pages are built, because the builders pass errorHandler() on to their grids,
    // navigators and mappers.
    setErrorHandler(FormBase::ShowError(*this));

    // The search grids read their rows once, as the form opens.
    for (int i = 0; i < 4; ++i)
        m_queries[i] = m_lookup->ApriRicerca(i + 1);

    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    // No help files in this installation: the button stays off whatever the record does
    // (tag 2 keeps it out of the panel's enabling while a record is inserted).
    FormBase::AddButton(
        panel, tools, QStringLiteral("SpeedButton2"), QStringLiteral("Guida in linea"), 2)
        ->setEnabled(false);
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QStringLiteral("uscita dalla funzione"));
    col->addWidget(panel);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildGruppi(), QStringLiteral("Gruppi"));
    m_tabs->addTab(buildElementi(), QStringLiteral("Elementi"));
    m_tabs->addTab(buildParametri(), QStringLiteral("Parametri generali"));
    col->addWidget(m_tabs, 1);
    // The help number follows the tab: 6001 for the groups, 6002 for the elements, 6003 for the
    // parameters. It relies on the order in which the tabs were added above.
    connect(m_tabs, &QTabWidget::currentChanged, this,
        [this](int index) { setHelpContext(6001 + index); });

    Table &g = m_dm->TtGruppi();
    Table &e = m_dm->TtElementi();
    // Connected once the pages exist, since the handlers write to their buttons. The direct calls
    // below give the first display, for which no signal needs to arrive.
    connect(&g, &Dataset::dataChanged, this, [this] { anteprimaGruppo(); });
    connect(&e, &Dataset::dataChanged, this, [this] { anteprimaElemento(); });
    connect(&m_dm->TtParams(), &Dataset::dataChanged, this, [this] { ApplicaParametri(); });
    ApplicaParametri();
    anteprimaGruppo();
    anteprimaElemento();
}

TWnConfigTouch::~TWnConfigTouch()
{
    // The datasets go before the widgets that show them: they signal nothing more.
    for (QObject *module :
        {static_cast<QObject *>(m_dm.get()), static_cast<QObject *>(m_lookup.get())})
        for (Dataset *d : module->findChildren<Dataset *>())
            d->disconnect();
    // The search queries are held by this form and were created without the look-up module as
    // parent, so the search through its children does not find them.
    for (auto &q : m_queries)
        q->disconnect();
}

TWyndxDBGrid *TWnConfigTouch::newGrid(QWidget *parent, const QString &name)
{
    auto *grid = new TWyndxDBGrid(parent);
    grid->setObjectName(name);
    grid->setErrorHandler(errorHandler());
    // Rilascia takes grid row n as record n + 1, which holds only while the grid shows the rows in
    // the order of the dataset.
    grid->setSortable(false);
    return grid;
}

QWidget *TWnConfigTouch::buildGruppi()
{
    Table &g = m_dm->TtGruppi();
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    using B = DatasetNavigator;
    DatasetNavigator *nav = FormBase::AddNavigator(page, left, QStringLiteral("NvGruppi"), &g,
        {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Post, B::Cancel,
            B::Refresh},
        errorHandler());
    nav->setConfirmDelete(
        [this] { return prompter().askConfirmYesNo(QStringLiteral("Cancellare il gruppo?")); });
    m_gdGruppi = newGrid(page, QStringLiteral("GdGruppi"));
    m_gdGruppi->setDataset(&g);
    QList<DatasetColumn> cols {DatasetColumn(ORD, QStringLiteral("Nr."), 45),
        DatasetColumn(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Descrizione"), 200),
        DatasetColumn(COLORE, QStringLiteral("Colore"), 60),
        DatasetColumn(ID, QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("LKP_LISTINO"), QStringLiteral("Listino"), 160)};
    // A group's description is a memo that can hold line breaks, which would not fit a single grid
    // row.
    cols[1].display = unaRiga;
    setColumnsWithSwatch(m_gdGruppi, cols, 2);
    // Mouse and drop events of an item view go to its viewport, so the filter and the drop flag
    // belong there and not on the grid itself.
    m_gdGruppi->viewport()->installEventFilter(this);
    m_gdGruppi->viewport()->setAcceptDrops(true);
    left->addWidget(m_gdGruppi, 1);
    row->addLayout(left, 3);

    auto *side = new QVBoxLayout;
    side->addLayout(buildGroupFields(page));
    m_btnGroupTest = addKeyPreview(
        page, side, QStringLiteral("Test del bottone di gruppo"), QStringLiteral("BtnGroupTest"));
    side->addStretch(1);
    row->addLayout(side, 2);
    // The colour button is created by buildGroupFields, so this has to follow that call.
    connectColour(m_colGruppi, TDmConfigTouch::Gruppo);
    return page;
}

QFormLayout *TWnConfigTouch::buildGroupFields(QWidget *page)
{
    using FormBase::FormField, FormBase::RowKind;
    // The mapper ties the controls laid out below to the current group record, so it gets its
    // dataset before they are added.
    m_mapGruppi = new DatasetMapper(this);
    m_mapGruppi->setDataset(&m_dm->TtGruppi());
    m_mapGruppi->setErrorHandler(errorHandler());
    auto *form = new QFormLayout;
    FormBase::LayOutColumn(page, form, m_mapGruppi,
        {FormField {.label = QStringLiteral("Descrizione"),
            .field = QStringLiteral("DD_DESCRIZIONE"),
            .kind = RowKind::Memo,
            .name = QStringLiteral("MeDescrizione")}});
    m_colGruppi = new TColourButton(page);
    m_colGruppi->setObjectName(QStringLiteral("dfsColorButtonGruppi"));
    form->addRow(QStringLiteral("Colore"), m_colGruppi);
    addPicture(page, form);
    // The price list by its code or chosen by its customer, both the same field.
    auto *listino = new QHBoxLayout;
    // Filled in by the callback while LayOutLine runs, then used for the stretch factor. The
    // capture by reference holds good because the callback is needed only during that call.
    QComboBox *combo = nullptr;
    FormBase::LayOutLine(page, listino, m_mapGruppi,
        {FormField {.field = QStringLiteral("CT_LISTINO"),
             .width = 60,
             .name = QStringLiteral("EdListino")},
            FormField {.field = QStringLiteral("CT_LISTINO"),
                .kind = RowKind::Choice,
                .name = QStringLiteral("CbListino")}},
        {}, [this, &combo](QWidget *control, const FormField &) {
            // The cast gives null for the line edit. The assignment replaces the earlier value at
            // each call, so the choice box belongs last in the list of fields.
            if ((combo = qobject_cast<QComboBox *>(control)))
                fillListini(combo);
        });
    listino->setStretchFactor(combo, 1);
    form->addRow(QStringLiteral("Listino"), listino);
    return form;
}

// The picture of the group key beside its caption: a double click loads a bitmap, Delete
// clears it.
void TWnConfigTouch::addPicture(QWidget *page, QFormLayout *form)
{
    auto *picture = qobject_cast<QLabel *>(FormBase::LayOutShownTexts(page, form,
        {FormBase::ShownTextRow(QStringLiteral("Immagine"), QStringLiteral("Immagine"), {},
            QStringLiteral("ImPicture"))})
                                               .control(QStringLiteral("Immagine")));
    picture->setFixedSize(96, 64);
    picture->setFrameShape(QFrame::Box);
    // A label takes no focus by default, and without focus the Delete key would never reach
    // pictureEvent. The filter recognises the label by its object name, ImPicture.
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->installEventFilter(this);
}

// The customers whose price lists a group key can use, after an empty entry for none.
void TWnConfigTouch::fillListini(QComboBox *combo)
{
    // The invalid value behind the empty text is what choosing no price list stands for. The other
    // entries carry the customer's ID as their data, with text such as "12 - description".
    combo->addItem(QString(), QVariant());
    Table &clienti = m_lookup->TtClienti();
    // The loop moves the shared customer table's own cursor and leaves it at the end.
    for (clienti.first(); !clienti.eof(); clienti.next())
        combo->addItem(clienti.value(QStringLiteral("ID")).toString() + QStringLiteral(" - ")
                + clienti.value(QStringLiteral("DESCRIZIONE")).toString(),
            clienti.value(QStringLiteral("ID")));
}

void TWnConfigTouch::connectColour(TColourButton *button, TDmConfigTouch::Bottone kind)
{
    // The chosen colour is the one of new keys and goes on the current key.
    connect(button, &TColourButton::colourChosen, this, [this, kind](const QColor &c) {
        // Qt does not support exceptions leaving a slot, so they are caught and reported here. The
        // colour for new keys is set first and stays set if colouring the current key fails.
        try {
            m_dm->setColoreNuovo(kind, numberOf(c));
            m_dm->ImpostaColore(kind, numberOf(c));
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
}

QWidget *TWnConfigTouch::buildElementi()
{
    Table &g = m_dm->TtGruppi();
    Table &e = m_dm->TtElementi();
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    m_gdGruppiSelect = newGrid(page, QStringLiteral("GdGruppiSelect"));
    m_gdGruppiSelect->setReadOnly(true);
    // This is the same dataset as on the groups page, so both grids share one current group and
    // moving in one moves the other.
    m_gdGruppiSelect->setDataset(&g);
    QList<DatasetColumn> gcols {DatasetColumn(ORD, QStringLiteral("Nr."), 40),
        DatasetColumn(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Descrizione"), 140),
        DatasetColumn(COLORE, QStringLiteral("Colore"), 50)};
    gcols[1].display = unaRiga;
    setColumnsWithSwatch(m_gdGruppiSelect, gcols, 2);
    row->addWidget(m_gdGruppiSelect, 2);

    auto *mid = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    using B = DatasetNavigator;
    // There is no insert button here: elements are added from the search grids, by double click or
    // by drop.
    DatasetNavigator *nav = FormBase::AddNavigator(page, bar, QStringLiteral("NvElementi"), &e,
        {B::First, B::Prior, B::Next, B::Last, B::Delete, B::Edit, B::Post, B::Cancel},
        errorHandler());
    nav->setConfirmDelete(
        [this] { return prompter().askConfirmYesNo(QStringLiteral("Cancellare l'elemento?")); });
    // The record's number, then at the right the colour of new keys after its caption.
    const FormBase::FormFields shown = FormBase::LayOutLine(page, bar, nullptr,
        {FormBase::CaptionRow(0, 0, {}, QStringLiteral("RecNo"), 1, QStringLiteral("LbRecNo")),
            FormBase::StretchRow(),
            FormBase::CaptionRow(0, 0, QStringLiteral("Colore"), QStringLiteral("Colore"))});
    m_recNo = qobject_cast<QLabel *>(shown.control(QStringLiteral("RecNo")));
    m_colElementi = new TColourButton(page);
    m_colElementi->setObjectName(QStringLiteral("dfsColorButtonElementi"));
    bar->addWidget(m_colElementi);
    mid->addLayout(bar);
    m_gdElementi = newGrid(page, QStringLiteral("GdElementi"));
    m_gdElementi->setDataset(&e);
    QList<DatasetColumn> ecols {DatasetColumn(ORD, QStringLiteral("Nr."), 40),
        DatasetColumn(ID, QStringLiteral("Codice"), 50),
        DatasetColumn(QStringLiteral("ID_CODELEM"), QStringLiteral("Cod. elem."), 70),
        DatasetColumn(QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Descrizione"), 180),
        DatasetColumn(COLORE, QStringLiteral("Colore"), 50),
        DatasetColumn(QStringLiteral("DD_CATEGORIA"), QStringLiteral("Categoria"), 80)};
    // The swatch is column 4 of ecols, counted from 0.
    setColumnsWithSwatch(m_gdElementi, ecols, 4);
    m_gdElementi->viewport()->installEventFilter(this);
    m_gdElementi->viewport()->setAcceptDrops(true);
    mid->addWidget(m_gdElementi, 1);
    m_btnElemTest = addKeyPreview(
        page, mid, QStringLiteral("Test del bottone elemento"), QStringLiteral("BtnElemTest"));
    row->addLayout(mid, 5);

    // Creates m_searchTabs, which the next line places in the row.
    buildRicerche(page);
    row->addWidget(m_searchTabs, 4);

    connectColour(m_colElementi, TDmConfigTouch::Elemento);
    return page;
}

void TWnConfigTouch::buildRicerche(QWidget *page)
{
    m_searchTabs = new QTabWidget(page);
    // The order is that of m_queries and of the Ricerca values: index 2 is the messages, read by
    // the query for kind 3. Names, columns and queries have to be reordered together.
    const QString names[4] = {QStringLiteral("Articoli"), QStringLiteral("Varianti"),
        QStringLiteral("Messaggi"), QStringLiteral("Menu")};
    const QList<QList<DatasetColumn>> cols {
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 50),
            DatasetColumn(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione"), 130),
            DatasetColumn(QStringLiteral("GRUPPO"), QStringLiteral("Gruppo"), 100),
            DatasetColumn(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo"), 60)},
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 50),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 180)},
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 50),
            DatasetColumn(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione"), 180)},
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 180)}};
    for (int i = 0; i < 4; ++i) {
        m_search[i] = newGrid(m_searchTabs, QStringLiteral("GdRicerca") + names[i]);
        m_search[i]->setReadOnly(true);
        m_search[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_search[i]->setDataset(m_queries[i].get());
        m_search[i]->setColumns(cols[i]);
        // The filter is needed to start drags from these grids. They are not set to accept drops,
        // as nothing can be dropped on them.
        m_search[i]->viewport()->installEventFilter(this);
        m_searchTabs->addTab(m_search[i], names[i]);
        connect(m_search[i], &QAbstractItemView::doubleClicked, this,
            [this, i] { AggiungiDaRicerca(Ricerca(i)); });
    }
}

QWidget *TWnConfigTouch::buildParametri()
{
    Table &p = m_dm->TtParams();
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    using B = DatasetNavigator;
    DatasetNavigator *nav = FormBase::AddNavigator(page, nullptr, QStringLiteral("NvParams"), &p,
        {B::Edit, B::Post, B::Cancel, B::Refresh}, errorHandler());
    col->addWidget(nav, 0, Qt::AlignLeft);
    // Both calls of buildKeySize bind their spin boxes through this mapper, so it is set up before
    // them.
    m_mapParams = new DatasetMapper(this);
    m_mapParams->setDataset(&p);
    m_mapParams->setErrorHandler(errorHandler());
    buildKeySize(page, col, QStringLiteral("Bottone di gruppo"), QStringLiteral("Gruppo"),
        QStringLiteral("&Carattere"), TDmConfigTouch::Gruppo);
    buildKeySize(page, col, QStringLiteral("Elemento"), QStringLiteral("Elemento"),
        QStringLiteral("C&arattere"), TDmConfigTouch::Elemento);
    col->addStretch(1);
    return page;
}

// A key's size and font beside its preview, in a box titled title.
void TWnConfigTouch::buildKeySize(QWidget *page, QBoxLayout *col, const QString &title,
    const QString &suffix, const QString &fontText, int kind)
{
    const bool gruppo = kind == TDmConfigTouch::Gruppo;
    // Completes the column names of one kind of key: NR_BTN_GRUPPO_H and NR_BTN_GRUPPO_W for a
    // group, NR_BTN_ELEM_H and NR_BTN_ELEM_W for an element. ApplicaParametri reads the same
    // names.
    const QString field = gruppo ? QStringLiteral("GRUPPO") : QStringLiteral("ELEM");
    const FormBase::FieldBox box = FormBase::AddLineBox(page, title, nullptr, {});
    QGroupBox *gb = box.box;
    QHBoxLayout *gl = box.line;
    auto *form = new QFormLayout;
    using FormBase::FormField;
    FormBase::LayOutColumn(gb, form, m_mapParams,
        {FormField {.label = QStringLiteral("Altezza"),
             .field = QStringLiteral("NR_BTN_%1_H").arg(field),
             .kind = FormBase::RowKind::Spin,
             .name = QStringLiteral("EdAltezza") + suffix,
             .minimum = 0,
             .maximum = 999},
            FormField {.label = QStringLiteral("Larghezza"),
                .field = QStringLiteral("NR_BTN_%1_W").arg(field),
                .kind = FormBase::RowKind::Spin,
                .name = QStringLiteral("EdLarghezza") + suffix,
                .minimum = 0,
                .maximum = 999}});
    QPushButton *font = FormBase::AddPlainButton(
        gb, nullptr, {QStringLiteral("BtnCarattere") + suffix, fontText});
    form->addRow(QString(), font);
    gl->addLayout(form);
    QPushButton *preview = FormBase::AddPlainButton(gb, nullptr,
        {gruppo ? QStringLiteral("BtnGroup") : QStringLiteral("BtnElem"),
            gruppo ? QStringLiteral("Gruppo") : QStringLiteral("Elemento")});
    gl->addWidget(preview, 1, Qt::AlignCenter);
    (gruppo ? m_btnGroup : m_btnElem) = preview;
    // The font is not bound to the mapper like the sizes; ScegliFontBottoni writes it through the
    // data module.
    connect(font, &QPushButton::clicked, this, [this, kind] { ScegliFontBottoni(kind); });
    col->addWidget(gb);
}

// Copies size and font from the parameter record to the two sample buttons, then redraws the
// previews that copy them in turn. It does nothing until both samples exist.
void TWnConfigTouch::ApplicaParametri()
{
    if (!m_btnGroup || !m_btnElem)
        return;
    Table &p = m_dm->TtParams();
    const auto apply = [&](QPushButton *b, const QString &f) {
        // A first record being inserted leaves the table empty but editing, and its values are
        // still worth showing. With no record at all the button keeps its size and font.
        if (p.isEmpty() && !p.isEditing())
            return;
        b->setFixedSize(p.value(QStringLiteral("NR_BTN_%1_W").arg(f)).toInt(),
            p.value(QStringLiteral("NR_BTN_%1_H").arg(f)).toInt());
        QFont font = b->font();
        const QString name = p.value(QStringLiteral("DD_NAME_FONT_%1").arg(f)).toString();
        const int size = p.value(QStringLiteral("NR_SIZE_FONT_%1").arg(f)).toInt();
        // An empty name or a size of 0 means no choice was stored, and that part of the button's
        // present font is kept. Qt also rejects point sizes that are not positive.
        if (!name.isEmpty())
            font.setFamily(name);
        if (size > 0)
            font.setPointSize(size);
        b->setFont(font);
    };
    apply(m_btnGroup, QStringLiteral("GRUPPO"));
    apply(m_btnElem, QStringLiteral("ELEM"));
    anteprimaGruppo();
    anteprimaElemento();
}

void TWnConfigTouch::anteprimaGruppo()
{
    if (!m_btnGroupTest || !m_btnGroup)
        return;
    Table &g = m_dm->TtGruppi();
    // The sample button on the parameters page is the source of size and font, so the test button
    // never reads the parameters itself.
    m_btnGroupTest->setFixedSize(m_btnGroup->size());
    m_btnGroupTest->setFont(m_btnGroup->font());
    if (g.isEmpty() && !g.isEditing()) {
        m_btnGroupTest->setText(QString());
        m_btnGroupTest->setIcon(QIcon());
        return;
    }
    // Besides painting the button, this makes the current group's colour the one for new groups.
    showColour(TDmConfigTouch::Gruppo, g.value(COLORE));
    m_btnGroupTest->setText(caption(g.value(QStringLiteral("DD_DESCRIZIONE"))));
    QPixmap pm;
    const QVariant bytes = g.value(QStringLiteral("BL_PICTURE"));
    // Bytes that do not load as an image are treated like a missing picture: both the icon and the
    // picture box are cleared.
    if (!bytes.isNull() && pm.loadFromData(bytes.toByteArray())) {
        m_btnGroupTest->setIcon(QIcon(pm));
        // Scaled to fit the 96 by 64 box with its proportions kept, so a square bitmap becomes 64
        // by 64.
        if (auto *picture = findChild<QLabel *>(QStringLiteral("ImPicture")))
            picture->setPixmap(pm.scaled(picture->size(), Qt::KeepAspectRatio));
    } else {
        m_btnGroupTest->setIcon(QIcon());
        if (auto *picture = findChild<QLabel *>(QStringLiteral("ImPicture")))
            picture->clear();
    }
}

// Brings the colour button, the colour for new keys and the test button into line with a stored
// number. A stored 255 shows as #ff0000 and goes back to the data module as 255. The current
// record is not written, because setColour emits nothing.
void TWnConfigTouch::showColour(TDmConfigTouch::Bottone kind, const QVariant &stored)
{
    const QColor c = colourOf(stored);
    const bool gruppo = kind == TDmConfigTouch::Gruppo;
    // New keys take the colour the button shows.
    (gruppo ? m_colGruppi : m_colElementi)->setColour(c);
    m_dm->setColoreNuovo(kind, numberOf(c));
    (gruppo ? m_btnGroupTest : m_btnElemTest)
        ->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

void TWnConfigTouch::anteprimaElemento()
{
    if (!m_btnElemTest || !m_btnElem)
        return;
    Table &e = m_dm->TtElementi();
    if (m_recNo)
        m_recNo->setText(e.isEmpty()
                ? QString()
                : QStringLiteral("%1 / %2").arg(e.recNo()).arg(e.recordCount()));
    m_btnElemTest->setFixedSize(m_btnElem->size());
    m_btnElemTest->setFont(m_btnElem->font());
    // Outside browsing the caption is blanked and the function returns before showColour, so the
    // button and the colour for new keys stay as they were. The group preview differs, as it
    // follows the record while it is edited.
    if (e.state() != DatasetState::Browse || e.isEmpty()) {
        m_btnElemTest->setText(QString());
        return;
    }
    showColour(TDmConfigTouch::Elemento, e.value(COLORE));
    m_btnElemTest->setText(e.value(QStringLiteral("DD_DESCRIZIONE")).toString());
}

// Remembers the identity and order number of the dataset's current record, which is not looked up
// from the pointer's position. They must be saved before the drop, because Rilascia moves the same
// dataset to the target row.
void TWnConfigTouch::IniziaTrascinamento(TWyndxDBGrid *grid)
{
    Trascinamento &d = grid == m_gdGruppi ? m_dragGruppo : m_dragElemento;
    Dataset *ds = grid->dataset();
    if (!ds || ds->isEmpty()) {
        d = {};
        return;
    }
    d.id = ds->value(ID).toInt();
    d.ordine = ds->value(ORD).toInt();
}

void TWnConfigTouch::Rilascia(TWyndxDBGrid *grid, int row)
{
    Dataset *ds = grid->dataset();
    // A copy, so that the values stay fixed while the dataset below is moved and changed.
    const Trascinamento d = grid == m_gdGruppi ? m_dragGruppo : m_dragElemento;
    if (!ds || d.id < 0 || row < 0 || row >= ds->recordCount())
        return;
    try {
        // Comes before setRecNo so that a record still being edited is dealt with before the
        // dataset leaves it.
        ds->checkBrowseMode();
        // Grid rows count from 0 and records from 1. The target's order number is then read from
        // that record: a group with number 2 dropped on the row numbered 5 calls SpostaGruppo with
        // 2 and 5.
        ds->setRecNo(row + 1);
        const int target = ds->value(ORD).toInt();
        if (grid == m_gdGruppi)
            m_dm->SpostaGruppo(d.id, d.ordine, target);
        else
            m_dm->SpostaElemento(
                ds->value(QStringLiteral("CA_GRUPPO")).toInt(), d.id, d.ordine, target);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TWnConfigTouch::AggiungiDaRicerca(Ricerca r)
{
    Query &q = *m_queries[r];
    if (q.isEmpty())
        return;
    // A failed insert is dropped without a message (the data module logs its cause).
    (void)m_dm->AggiungiElemento(
        desk::GetElementoTipoCodice(int(r) + 1), q.value(QStringLiteral("ID")));
}

// Starts from the stored font, or from the default font when none is set, and stores what the user
// picks.
void TWnConfigTouch::ScegliFontBottoni(int kind)
{
    const auto k = TDmConfigTouch::Bottone(kind);
    const TDmConfigTouch::Font f = m_dm->FontBottoni(k);
    QFont font;
    if (f.set) {
        font.setFamily(f.name);
        if (f.size > 0)
            font.setPointSize(f.size);
    }
    bool ok = false;
    // A chooser held in m_fontChooser takes the place of the dialog: it changes the font it is
    // given and returns whether the choice counts.
    if (m_fontChooser)
        ok = m_fontChooser(font);
    else
        font = QFontDialog::getFont(&ok, font, this);
    // A cancelled choice leaves the parameters and the buttons untouched.
    if (!ok)
        return;
    try {
        m_dm->ImpostaFontBottoni(k, font.family(), font.pointSize());
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
    // Runs after a reported failure too, so the samples show what the parameters hold and not what
    // was chosen.
    ApplicaParametri();
}

bool TWnConfigTouch::eventFilter(QObject *watched, QEvent *event)
{
    // The picture: a double click loads a bitmap, Delete clears it.
    if (watched->objectName() == QLatin1String("ImPicture"))
        return pictureEvent(event) || TDataForm::eventFilter(watched, event);
    // At most one of grid and source is set: grid for the two layout grids, source for a search
    // grid's index. The pointers are tested first because events can arrive while the pages are
    // still being built.
    TWyndxDBGrid *grid = nullptr;
    int source = -1;
    if (m_gdGruppi && watched == m_gdGruppi->viewport())
        grid = m_gdGruppi;
    else if (m_gdElementi && watched == m_gdElementi->viewport())
        grid = m_gdElementi;
    for (int i = 0; i < 4; ++i)
        if (m_search[i] && watched == m_search[i]->viewport())
            source = i;
    // True stops the event here, so the view does not also handle it. A mouse press yields false
    // and goes on to the view, which still needs it to select a row.
    if ((grid || source >= 0) && startsDrag(grid, source, event))
        return true;
    if (grid && takesDrop(grid, event))
        return true;
    return TDataForm::eventFilter(watched, event);
}

bool TWnConfigTouch::pictureEvent(QEvent *event)
{
    try {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QString file = QFileDialog::getOpenFileName(
                this, QString(), QString(), QStringLiteral("Bitmap (*.bmp)"));
            // Cancelling the file dialog gives an empty name, and the stored picture is left
            // alone.
            if (!file.isEmpty())
                m_dm->CaricaImmagine(file);
            anteprimaGruppo();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            m_dm->CancellaImmagine();
            anteprimaGruppo();
            return true;
        }
    } catch (...) {
        // An exception must not pass through Qt's event handling. The event counts as handled even
        // though its action failed.
        DatasetErrors::report(this, errorHandler());
        return true;
    }
    return false;
}

bool TWnConfigTouch::startsDrag(TWyndxDBGrid *grid, int source, QEvent *event)
{
    // Only the position is noted, in viewport coordinates, for the distance measured on later
    // moves.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (event->type() != QEvent::MouseMove)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    // A click that barely moves stays a click (choosing or editing a cell).
    if (!(me->buttons() & Qt::LeftButton)
        || (me->position().toPoint() - m_pressAt).manhattanLength()
            < QApplication::startDragDistance())
        return false;
    auto *view = grid ? static_cast<QAbstractItemView *>(grid)
                      : static_cast<QAbstractItemView *>(m_search[source]);
    auto *data = new QMimeData;
    if (grid) {
        IniziaTrascinamento(grid);
        // The data is empty because the dragged row is kept in the form by IniziaTrascinamento,
        // which therefore runs before the drag begins.
        data->setData(grid == m_gdGruppi ? DragGruppo : DragElemento, QByteArray());
    } else {
        data->setData(DragRicerca, QByteArray::number(source));
    }
    auto *drag = new QDrag(view);
    drag->setMimeData(data);
    // exec returns when the drag is over, so the drop and its Rilascia or AggiungiDaRicerca run
    // inside this call. The drag object owns the mime data, and Qt deletes the drag object
    // afterwards.
    drag->exec(grid ? Qt::MoveAction : Qt::CopyAction);
    return true;
}

bool TWnConfigTouch::takesDrop(TWyndxDBGrid *grid, QEvent *event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove
        && event->type() != QEvent::Drop)
        return false;
    // Enter and move events derive from QDropEvent, so one cast serves the three types let through
    // above.
    auto *de = static_cast<QDropEvent *>(event);
    // The filter sits on the viewport, so the position is already in the coordinates indexAt
    // expects.
    const QModelIndex at = grid->indexAt(de->position().toPoint());
    const QMimeData *md = de->mimeData();
    // Each grid takes its own rows; the element grid also the search grids' rows.
    const bool own = md->hasFormat(grid == m_gdGruppi ? DragGruppo : DragElemento);
    const bool ricerca = grid == m_gdElementi && md->hasFormat(DragRicerca);
    // Entering is accepted even over blank space, because refusing it would stop the move events
    // that follow. Moving and dropping need a row under the pointer.
    if (!(own || ricerca) || (event->type() != QEvent::DragEnter && !at.isValid())) {
        de->ignore();
        return true;
    }
    de->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // A grid's own row needs the target row for its new place. For a search row the drop
        // position is not passed on, so where the new element goes is left to AggiungiElemento.
        if (own)
            Rilascia(grid, at.row());
        else
            AggiungiDaRicerca(Ricerca(md->data(DragRicerca).toInt()));
    }
    return true;
}
