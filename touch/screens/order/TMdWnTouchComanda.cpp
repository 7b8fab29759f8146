/*
 * Builds the touch order dialog: group keys and pages of element keys on one side, order area,
 * small display and number pad on the other. Touching a group moves TtGruppi to its row, the
 * elements follow it, and the tabs and the first page are built again. A resize works out anew how
 * many element keys fit and rebuilds the pages only when that changed. The key sizes come from a
 * parameter row that must be read before any key is made.
 */
#include "TMdWnTouchComanda.h"

#include "Dataset.h"
#include "TColor95Button.h"
#include "TDmTouchTables.h"
#include "TWnMessageDlg.h"
#include "Table.h"
#include "TouchButtons.h"
#include "TouchCodeTables.h"
#include "TouchDisplayText.h"
#include "TouchGeometry.h"
#include "TouchLook.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Listed column by column from the right: the first four are the pad's rightmost column. The
// position also decides what a key does in TastoPad, so moving a caption moves its function.
const char *const PadCaptions[16] = {
    "Q.tà", "Prz.", "Canc", "Enter", "9", "6", "3", "000", "8", "5", "2", "00", "7", "4", "1", "0"};

QString generalFloat(double v)
{
    // Up to 15 significant digits without trailing zeros: 12.0 gives 12.
    return QLocale().toString(v, 'g', 15);
}

} // namespace

TMdWnTouchComanda::TMdWnTouchComanda(TDmTouchTables &dm, const OrderScreenSettings &settings,
    const OrderScreenServices &services, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_settings(settings)
    , m_services(services)
{
    setObjectName(QStringLiteral("TMdWnTouchComanda"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Horizontal, this);
    root->addWidget(splitter);

    buildKeysSide();
    QVBoxLayout *right = buildOrderSide();
    // The pad is built on Panel2, which buildOrderSide creates, so it has to come second.
    right->addLayout(buildPad());

    splitter->addWidget(Panel1);
    splitter->addWidget(Panel2);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    // buildPage disables the element keys and restarts this timer, so they answer again 100 ms
    // after the last rebuild. It must exist before the first page is built.
    m_timer2 = new QTimer(this);
    m_timer2->setSingleShot(true);
    m_timer2->setInterval(100);
    connect(m_timer2, &QTimer::timeout, this, [this] { PnItemButtons->setEnabled(true); });
    // Tabs count from 0 and pages from 1. The index is -1 when no tab is left, and then there is
    // no page to build.
    connect(TcPageOf, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            buildPage(index + 1);
    });

    m_dm.OnRigaDisplay
        = [this](int clear, const QString &l1, const QString &l2) { displayEcho(clear, l1, l2); };

    // The parameters come first, since the group keys and the pages take their sizes from them. No
    // element key is made here: the tabs are filled with signals blocked, and the first resize of
    // PnItemButtons builds the page through recomputePages.
    loadParams();
    buildGroupButtons();
    buildTabs();

    // Done after loadParams because the strip is sized from the height of the element keys, with 4
    // pixels to spare.
    if (m_settings.gestioneUtente == 4) {
        pnOperatori->setFixedHeight(m_params.elemH + 4);
        pnOperatori->show();
        for (TColor95Button *b :
            pnOperatori->findChildren<TColor95Button *>(Qt::FindDirectChildrenOnly))
            delete b;
    }
    // Maximised without a title bar: the form covers the screen's available geometry
    // itself, also where no window manager maximises it.
    TouchGeometry::fillAvailableGeometry(this);
}

// The keys' side: the groups, then the pages of elements and the waiters' strip.
void TMdWnTouchComanda::buildKeysSide()
{
    Panel1 = new QWidget(splitter);
    auto *keys = new QHBoxLayout(Panel1);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(2);
    // A named panel of the keys' side.
    const auto pannello = [this](const char *nome) {
        auto *w = new QWidget(Panel1);
        w->setObjectName(QLatin1String(nome));
        return w;
    };
    auto *groupColumn = new QVBoxLayout;
    groupColumn->setSpacing(0);
    PnGroupButtons = pannello("PnGroupButtons");
    // Neither key panel has a layout, their keys are placed by coordinates. The filter reports
    // each resize to eventFilter, which places them again.
    PnGroupButtons->installEventFilter(this);
    PnBtnBottom = pannello("PnBtnBottom");
    PnBtnBottom->hide();
    groupColumn->addWidget(PnGroupButtons, 1);
    groupColumn->addWidget(PnBtnBottom);
    keys->addLayout(groupColumn);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(0);
    TcPageOf = new QTabBar(Panel1);
    TcPageOf->setObjectName(QStringLiteral("TcPageOf"));
    TcPageOf->setExpanding(false);
    PnItemButtons = pannello("PnItemButtons");
    PnItemButtons->installEventFilter(this);
    pnOperatori = pannello("pnOperatori");
    pnOperatori->hide();
    middle->addWidget(TcPageOf);
    middle->addWidget(PnItemButtons, 1);
    middle->addWidget(pnOperatori);
    keys->addLayout(middle, 1);
}

// The order side: the order screen's area and the user display, and beside them the column
// of function keys as high as the side; the column the pad goes into below them.
QVBoxLayout *TMdWnTouchComanda::buildOrderSide()
{
    Panel2 = new QWidget(splitter);
    auto *orderSide = new QHBoxLayout(Panel2);
    orderSide->setContentsMargins(2, 2, 2, 2);
    orderSide->setSpacing(3);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    orderSide->addLayout(right, 1);
    functionArea = new QWidget(Panel2);
    functionArea->setObjectName(QStringLiteral("PnFunzioni"));
    functionArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    orderSide->addWidget(functionArea);
    orderArea = new QWidget(Panel2);
    right->addWidget(orderArea, 1);
    MeUserDisplay = new QPlainTextEdit(Panel2);
    MeUserDisplay->setObjectName(QStringLiteral("MeUserDisplay"));
    MeUserDisplay->setReadOnly(true);
    // A touch on the display must not take the keyboard focus from the rest of the screen.
    MeUserDisplay->setFocusPolicy(Qt::NoFocus);
    MeUserDisplay->setLineWrapMode(QPlainTextEdit::NoWrap);
    MeUserDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MeUserDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MeUserDisplay->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: black; color: lime; }"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(12);
    mono.setBold(true);
    MeUserDisplay->setFont(mono);
    // Two lines of this font, as many as one displayEcho call can add, plus 12 pixels around them.
    // A change of the font above changes the height with it.
    MeUserDisplay->setFixedHeight(QFontMetrics(mono).lineSpacing() * 2 + 12);
    right->addWidget(MeUserDisplay);
    return right;
}

// The number pad and the stock key beside it.
QHBoxLayout *TMdWnTouchComanda::buildPad()
{
    auto *padRow = new QHBoxLayout;
    PnTastNum = new QWidget(Panel2);
    PnTastNum->setObjectName(QStringLiteral("PnTastNum"));
    auto *grid = new QGridLayout(PnTastNum);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    for (int n = 1; n <= 16; ++n) {
        // Keys are numbered from 1 in the object names and in TastoPad, but from 0 in PadCaptions
        // and m_pad.
        auto *b = new TColor95Button(QString::fromUtf8(PadCaptions[n - 1]), PnTastNum);
        b->setObjectName(QStringLiteral("SbTN%1").arg(n));
        b->setColor(n <= 4 ? QColor(0, 128, 192) : QColor(192, 192, 192));
        b->setFontColor(n <= 4 ? QColor(Qt::white) : QColor(Qt::black));
        b->setOptions({});
        b->setMinimumSize(40, 34);
        b->setMaximumHeight(50);
        SetTouchBoldFont(b, 12);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Fills each column downwards, the rightmost first: key 1 goes to row 0, column 3, key 5
        // to row 0, column 2 and key 13 to row 0, column 0. The top row therefore reads 7, 8, 9,
        // Q.tà.
        grid->addWidget(b, (n - 1) % 4, 3 - (n - 1) / 4);
        connect(b, &QAbstractButton::clicked, this, [this, n] { TastoPad(n); });
        m_pad[n - 1] = b;
    }
    padRow->addWidget(PnTastNum, 1);
    btnGiacenza = new TColor95Button(QStringLiteral("Giacenza"), Panel2);
    btnGiacenza->setObjectName(QStringLiteral("btnGiacenza"));
    btnGiacenza->setOptions({});
    btnGiacenza->setColor(QColor(255, 255, 160));
    btnGiacenza->setMinimumWidth(70);
    btnGiacenza->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    btnGiacenza->setVisible(m_settings.visualizzaBtnGiacenza);
    connect(btnGiacenza, &QAbstractButton::clicked, this, [this] { GiacenzaClicked(); });
    padRow->addWidget(btnGiacenza);
    return padRow;
}

TMdWnTouchComanda::~TMdWnTouchComanda()
{
    // The callback captures this dialog, while the data module is only referenced here and can
    // live on; left in place, it would call into a destroyed object.
    m_dm.OnRigaDisplay = nullptr;
}

void TMdWnTouchComanda::loadParams()
{
    Table &p = m_dm.TtParams();
    // Without the row of code 1, m_params keeps the values it was created with.
    if (!p.locate(QStringLiteral("ID_CODICE"), {1}))
        return;
    // The default stands in for a null field only; a stored 0 is taken as it is.
    const auto num = [&p](const char *name, int def) {
        const QVariant v = p.value(QString::fromLatin1(name));
        return v.isNull() ? def : v.toInt();
    };
    m_params.gruppoH = num("NR_BTN_GRUPPO_H", 46);
    m_params.gruppoW = num("NR_BTN_GRUPPO_W", 74);
    m_params.elemH = num("NR_BTN_ELEM_H", 70);
    m_params.elemW = num("NR_BTN_ELEM_W", 70);
    m_params.fontGruppo = p.value(QStringLiteral("DD_NAME_FONT_GRUPPO")).toString();
    m_params.sizeGruppo = num("NR_SIZE_FONT_GRUPPO", 0);
    m_params.fontElem = p.value(QStringLiteral("DD_NAME_FONT_ELEM")).toString();
    m_params.sizeElem = num("NR_SIZE_FONT_ELEM", 0);
}

void TMdWnTouchComanda::applyFont(QWidget *button, const QString &name, int size) const
{
    // Starts from the button's present font, so an empty name or a size of 0 leaves that part
    // unchanged.
    QFont f = button->font();
    if (!name.isEmpty())
        f.setFamily(name);
    if (size > 0)
        f.setPointSize(size);
    button->setFont(f);
}

// Reads back the group code that buildGroupButtons stored on the key; selectGroup finds the table
// row with it.
int TMdWnTouchComanda::groupKey(const TMrvdxfColorButton *button)
{
    return button->property("ID_CODICE").toInt();
}

QList<TMrvdxfColorButton *> TMdWnTouchComanda::groupButtons() const
{
    return PnGroupButtons->findChildren<TMrvdxfColorButton *>(Qt::FindDirectChildrenOnly);
}

QList<TMrvColor95Button *> TMdWnTouchComanda::elementButtons() const
{
    return PnItemButtons->findChildren<TMrvColor95Button *>(Qt::FindDirectChildrenOnly);
}

void TMdWnTouchComanda::buildGroupButtons()
{
    // A copy of the list, because each delete takes the child out of the panel's own list while
    // the loop is running.
    const QObjectList children = PnGroupButtons->children();
    for (int i = children.size() - 1; i >= 0; --i) {
        if (qobject_cast<TMrvdxfColorButton *>(children[i])
            || qobject_cast<TMrvColor95Button *>(children[i]))
            delete children[i];
    }
    Table &g = m_dm.TtGruppi();
    // The elements follow the current group: walking the groups with the elements in
    // tow would read every group's elements, only to come back to the first.
    g.disableControls();
    // Goes back to the first group while the controls are still off, then turns them on, so the
    // elements are read once and for that group. The guard does this on every way out of the
    // function.
    const auto follow = qScopeGuard([&g] {
        g.first();
        g.enableControls();
    });
    bool first = true;
    for (g.first(); !g.eof(); g.next()) {
        auto *b = new TMrvdxfColorButton(PnGroupButtons);
        b->setColor(ColourFromNumber(g.value(QStringLiteral("CD_COLORE")).toLongLong()));
        b->setOptions({});
        b->setProperty("ID_CODICE", g.value(QStringLiteral("ID_CODICE")));
        // Memo lines end with CR LF as the back office writes them.
        b->setLines(g.value(QStringLiteral("DD_DESCRIZIONE"))
                        .toString()
                        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                        .split(QLatin1Char('\n')));
        const QVariant picture = g.value(QStringLiteral("BL_PICTURE"));
        if (!picture.isNull()) {
            QPixmap glyph;
            // Picture data that Qt cannot load leaves the key with its text alone.
            if (glyph.loadFromData(picture.toByteArray()))
                b->setGlyph(glyph);
        }
        // With neither a font name nor a size configured, the key takes the panel's font.
        if (!m_params.fontGruppo.isEmpty() || m_params.sizeGruppo > 0)
            applyFont(b, m_params.fontGruppo, m_params.sizeGruppo);
        else
            b->setFont(PnGroupButtons->font());
        b->setGroupIndex(1);
        // The first key starts pressed to agree with the table, which the guard above leaves on
        // its first row.
        if (first)
            b->setDown(true);
        first = false;
        connect(b, &QAbstractButton::clicked, this, [this, b] { selectGroup(b); });
        b->show();
    }
    PnGroupButtons->setFixedWidth(m_params.gruppoW + 8);
    PnBtnBottom->setFixedWidth(m_params.gruppoW + 8);
    placeGroupButtons();
}

// The group keys keep their configured height; when the column is too short for all of
// them (a layout made for a bigger screen) they share its height above the order screen's
// keys at the bottom, so every group stays reachable.
void TMdWnTouchComanda::placeGroupButtons()
{
    QList<TMrvdxfColorButton *> keys;
    for (QObject *child : PnGroupButtons->children()) {
        if (auto *b = qobject_cast<TMrvdxfColorButton *>(child))
            keys.append(b);
    }
    if (keys.isEmpty())
        return;
    int height = m_params.gruppoH;
    // Zero or less is possible while the panel has not been laid out yet; the keys then keep their
    // configured height until the next resize.
    const int available = PnGroupButtons->height() - 4 - GroupPanelReserved();
    // Each key takes its height plus a gap of 2. Ten keys of 46 need 480 pixels; with 400
    // available each becomes 400 / 10 - 2 = 38 high. The height never goes below 20.
    if (available > 0 && keys.size() * (height + 2) > available)
        height = std::max(20, available / int(keys.size()) - 2);
    int top = 4;
    for (TMrvdxfColorButton *b : keys) {
        b->setGeometry(2, top, m_params.gruppoW, height);
        top += height + 2;
    }
}

void TMdWnTouchComanda::buildTabs()
{
    // Without a group the elements have nothing to follow, so they count as none.
    const int count = m_dm.TtGruppi().isEmpty() ? 0 : m_dm.TtElementi().recordCount();
    const int pages = PageCount(count, m_geometry.perPage);
    // Removing, adding and selecting tabs would each emit currentChanged and build a page. With
    // the signals blocked, selectGroup and recomputePages build the page once, after this returns.
    const QSignalBlocker block(TcPageOf);
    while (TcPageOf->count() > 0)
        TcPageOf->removeTab(TcPageOf->count() - 1);
    for (int p = 1; p <= pages; ++p)
        TcPageOf->addTab(QStringLiteral("pag. ") + QString::number(p));
    if (pages > 0)
        TcPageOf->setCurrentIndex(0);
}

void TMdWnTouchComanda::selectGroup(TMrvdxfColorButton *button)
{
    button->setDown(true);
    // When the group's row is no longer found, the tabs and element keys stay as they were.
    const bool found = m_dm.TtGruppi().locate(QStringLiteral("ID_CODICE"), {groupKey(button)});
    if (!found)
        return;
    buildTabs();
    buildPage(1);
}

// The keys are deleted at once, not with deleteLater, so a page must not be rebuilt from inside
// the click of one of its own element keys.
void TMdWnTouchComanda::clearElementButtons()
{
    const QObjectList children = PnItemButtons->children();
    for (int i = children.size() - 1; i >= 0; --i) {
        if (qobject_cast<TMrvColor95Button *>(children[i]))
            delete children[i];
    }
}

void TMdWnTouchComanda::buildPage(int page)
{
    clearElementButtons();
    // A second touch while the page is rebuilt is lost rather than doubled.
    PnItemButtons->setEnabled(false);
    // Started before the early returns below, so that the panel is enabled again even when the
    // page stays empty.
    m_timer2->start();
    if (m_dm.TtGruppi().isEmpty())
        return;
    const PageRange range = PageElements(page, m_geometry.perPage, m_dm.TtElementi().recordCount());
    if (range.isEmpty())
        return;
    // Asked once for the whole page instead of for each key. The service is tested first, since
    // calling an empty std::function throws.
    const bool menuInUso = m_settings.gestioneSale && m_services.menuDelGiornoInUso
        && m_services.menuDelGiornoInUso();
    Table &e = m_dm.TtElementi();
    int n = 0;
    int placed = 0;
    // The range counts rows from 1 and includes both ends: for 21 to 40 the first 20 rows are
    // stepped over and the walk stops after row 40.
    for (e.first(); !e.eof() && n < range.last; e.next()) {
        ++n;
        if (n < range.first)
            continue;
        auto *b = new TMrvColor95Button(PnItemButtons);
        // placed counts the keys of this page and n the rows of the table, so each page starts
        // again at the first position.
        const QPoint pos
            = ElementButtonPos(placed++, m_geometry.columns, m_params.elemW, m_params.elemH);
        b->setGeometry(pos.x(), pos.y(), m_params.elemW, m_params.elemH);
        b->setColor(ColourFromNumber(e.value(QStringLiteral("CD_COLORE")).toLongLong()));
        b->setOptions({});
        b->codice = e.value(QStringLiteral("ID_CODELEM")).toString();
        // Holds the index of the kind and not the category code stored in the table; the test for
        // 1 below and GetElementoTipoNome work with the index.
        b->tipo = quint8(GetElementoTipoIndice(e.value(QStringLiteral("CT_CATEGORIA")).toInt()));
        b->setText(e.value(QStringLiteral("DD_DESCRIZIONE")).toString());
        applyFont(b, m_params.fontElem, m_params.sizeElem);
        // On a menu-of-the-day placeholder, getArticoloLegato can replace both the article number
        // and the description through its references. The key is then given the results, so
        // touching it selects the linked article. Without a date service an invalid QDate is
        // passed.
        if (menuInUso && b->tipo == 1 && m_services.getArticoloLegato) {
            int articolo = b->codice.toInt();
            if (IsMenuPlaceholder(
                    articolo, m_settings.codicePrimoArticolo, m_settings.nrArticoli)) {
                QString descrizione = b->text();
                const QDate data
                    = m_services.dataMenuDelGiorno ? m_services.dataMenuDelGiorno() : QDate();
                m_services.getArticoloLegato(articolo, descrizione, data);
                b->codice = QString::number(articolo);
                b->setText(descrizione);
            }
        }
        // Code and kind are read from the key when it is touched, not when it is connected.
        connect(b, &QAbstractButton::clicked, this,
            [this, b] { SelezionaElemento(b, b->codice, b->tipo); });
        b->show();
    }
}

void TMdWnTouchComanda::recomputePages()
{
    // Called on each resize of the element panel. The check for existing keys lets the first call
    // through even if the computed grid equals the initial one, as the page still has to be built.
    const PageGeometry geometry = ComputePageGeometry(
        PnItemButtons->width(), PnItemButtons->height(), m_params.elemW, m_params.elemH);
    // A resize that leaves the same keys in the same places (the form being laid out
    // while it opens) keeps the page as it is.
    if (geometry.columns == m_geometry.columns && geometry.rows == m_geometry.rows
        && !elementButtons().isEmpty())
        return;
    m_geometry = geometry;
    // buildTabs goes back to the first tab, so the old position is kept here and restored if it
    // still exists. Going from 5 pages to 2, a user on page 2 stays there and one on page 4
    // returns to page 1.
    const int current = TcPageOf->currentIndex();
    buildTabs();
    if (current >= 0 && current < TcPageOf->count()) {
        // Selecting the tab must not build the page as well, since that is done once below.
        const QSignalBlocker block(TcPageOf);
        TcPageOf->setCurrentIndex(current);
    }
    buildPage(TcPageOf->currentIndex() + 1);
}

// Only watches the resizes: the event always goes on to the base class. The group keys are placed
// before GroupPanelResized is called, so that call finds them in their new positions.
bool TMdWnTouchComanda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == PnItemButtons)
            recomputePages();
        else if (watched == PnGroupButtons) {
            placeGroupButtons();
            GroupPanelResized();
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TMdWnTouchComanda::displayLines() const
{
    const QString text = MeUserDisplay->toPlainText();
    // Splitting an empty text would give one empty line, and displayEcho would then keep a blank
    // row above the new text.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMdWnTouchComanda::displayEcho(int clear, const QString &line1, const QString &line2)
{
    // Any clear value but 0 starts from an empty display, 0 adds below what is shown. Empty lines
    // are skipped: with "A" shown, clear 0, "B" and an empty second line leave "A" and "B".
    QStringList lines = clear ? QStringList() : displayLines();
    for (const QString &l : {line1, line2}) {
        if (!l.isEmpty())
            lines << CutToDisplayWidth(l);
    }
    MeUserDisplay->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMdWnTouchComanda::AggiungiTestoDisplay(const QString &) { }

void TMdWnTouchComanda::ImpostaTestoDisplay(const QString &) { }

void TMdWnTouchComanda::SelezionaElemento(TMrvColor95Button *button, const QString &code, int kind)
{
    MeUserDisplay->clear();
    displayEcho(1, button->text(), code + QLatin1Char(' ') + GetElementoTipoNome(kind));
}

// Keys 1 and 2 open a new quantity or price, and from 5 on a key's own caption is the text to add,
// so "000" counts as one touch. Keys 3 and 4, "Canc" and "Enter", do nothing here.
void TMdWnTouchComanda::TastoPad(int n)
{
    if (n == 1)
        ImpostaTestoDisplay(QStringLiteral("Nuova Qtà: "));
    else if (n == 2)
        ImpostaTestoDisplay(QStringLiteral("Nuovo Prz: "));
    else if (n >= 5)
        AggiungiTestoDisplay(m_pad[n - 1]->text());
}

void TMdWnTouchComanda::GiacenzaClicked()
{
    // Whether the key is visible depends on another setting, visualizzaBtnGiacenza, so it can be
    // on screen while a touch has no effect.
    if (m_settings.gestioneGiacenza)
        showStockPopup();
}

ModalResult TMdWnTouchComanda::message(TouchMessageKind kind, const QString &text) const
{
    if (m_services.message)
        return m_services.message(kind, text);
    // The cast is needed because this method is const, while the message box takes a window it can
    // change as its parent.
    return ShowTouchMessage(
        m_services.messageLog, kind, text, const_cast<TMdWnTouchComanda *>(this));
}

void TMdWnTouchComanda::showStockPopup()
{
    Table &c = m_dm.TtMComandaTouch();
    if (c.isEmpty()) {
        message(TouchMessageKind::Errore, QStringLiteral("Selezionare un articolo"));
        btnGiacenza->setDown(false);
        return;
    }
    const QString codice = c.value(QStringLiteral("ID_ELEMENTO")).toString();
    QString descrizione;
    QDateTime data;
    double quantita = 0;
    // A row whose FL_FIGLIO is not "N", a service left unset and an article without managed stock
    // all end in the same message. The order of the tests matters: the service is called only once
    // it is known to be set.
    if (c.value(QStringLiteral("FL_FIGLIO")).toString() != QLatin1String("N")
        || !m_services.getDatiUltimoCarico
        || !m_services.getDatiUltimoCarico(codice, descrizione, data, quantita)) {
        message(
            TouchMessageKind::Informazione, QStringLiteral("Articolo con giacenza non gestita"));
        return;
    }
    // Without the sales service nothing counts as sold, and the balance equals the quantity
    // loaded.
    const double venduto
        = m_services.getQtaVendutaDal ? m_services.getQtaVendutaDal(codice.toInt(), data) : 0;
    QString giacenza;
    // An invalid date means that no load was recorded, so neither a date nor a loaded quantity is
    // shown.
    if (data.isValid())
        giacenza = QStringLiteral(" Data aggiornamento: %1")
                       .arg(QLocale().toString(data, QLocale::ShortFormat))
            + QStringLiteral("\r\n")
            + QStringLiteral(" Giacenza n.: %1 ").arg(generalFloat(quantita));
    else
        giacenza = QStringLiteral(" Giacenza non impostata ");
    // The balance is the last load less what was sold: 50 loaded and 12 sold give 38. It is not
    // held at zero, so it turns negative when more was sold than loaded.
    message(TouchMessageKind::Informazione,
        QStringLiteral("Articolo: ") + descrizione + QStringLiteral("\n\r") + giacenza
            + QStringLiteral("\n\r")
            + QStringLiteral("Venduto ad oggi: %1").arg(generalFloat(venduto))
            + QStringLiteral("\n\r")
            + QStringLiteral("Saldo: %1").arg(generalFloat(quantita - venduto)));
}
