/*
 * Runs a printer-configuration wizard: a stack of pages whose controls are bound to records held
 * by fiscal, receipt/invoice and sector modules. Builder methods fill the pages and attach enter,
 * leave and next hooks; moveTo alone runs these, storing controls into records and posting them
 * before it shows and loads the target. An exception while leaving keeps the operator on the page,
 * with the message shown by run(). Some answers decide, through applyRules, which pages follow.
 * Five shared sheets move into whichever document page is entered, and one sector table feeds
 * several grids, so its filter and order are reset on leaving.
 */
#include "TFmWzdMain.h"

#include "Dataset.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "MemTable.h"
#include "OperationError.h"
#include "PrelvoBuild.h"
#include "Query.h"
#include "SectionDataset.h"
#include "TComList.h"
#include "TDmFatturaCP.h"
#include "TDmFileIni.h"
#include "TDmFiscale.h"
#include "TDmFiskora.h"
#include "TDmSettore.h"
#include "TDmTouchTables.h"
#include "TFmCom.h"
#include "Table.h"
#include "WizardPrompter.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Tool tip patterns for two INI sections. The key name replaces %1, so the key Com gives
// "[Scontrino] Com".
const QString ScontrinoHint = QStringLiteral("[Scontrino] %1");
const QString GeneraleHint = QStringLiteral("[Generale] %1");

// Both texts go into one arg() call, which replaces the two markers in a single pass, so a section
// text that itself held %2 would not be substituted again. PORTASERIALE with COMM gives
// "[PORTASERIALE] COMM".
QString hint(const QString &section, const QString &key)
{
    return QStringLiteral("[%1] %2").arg(section, key);
}

// A radio group of the given texts, ids 0, 1, ... in order.
QButtonGroup *radioGroup(QWidget *owner, QVBoxLayout *into, const QString &title,
    const QStringList &texts, QGroupBox **box = nullptr)
{
    // The box owns both the radio buttons and the button group, so the returned pointer lives as
    // long as the box does. No button starts checked; checkedId() is then -1, which applyRules
    // takes as a question not answered yet.
    auto *group = new QGroupBox(title, owner);
    auto *layout = new QVBoxLayout(group);
    auto *buttons = new QButtonGroup(group);
    for (int i = 0; i < texts.size(); ++i) {
        auto *b = new QRadioButton(texts.at(i), group);
        // The id is the position of the text. Callers that bind the group hand bindings.radio a
        // list of stored values in this same order, so adding or moving a text means changing that
        // list as well.
        buttons->addButton(b, i);
        layout->addWidget(b);
    }
    into->addWidget(group);
    // Filled only for a caller that has to show or hide the whole question later, as the drawer
    // question does.
    if (box)
        *box = group;
    return buttons;
}

// A QSpinBox clamps what it is given, so max has to cover the values that may be stored: with the
// default range a stored 300 would appear as 255. IntervalloTimer is given 5000 instead.
QSpinBox *spinBox(int max = 255)
{
    auto *s = new QSpinBox;
    s->setRange(0, max);
    return s;
}

// Two buttons at the start of a row of their own, added at the end of into.
std::pair<QPushButton *, QPushButton *> buttonPair(
    QBoxLayout *into, const QString &first, const QString &second)
{
    // The buttons and the row have no parent of their own here. The widget that carries the layout
    // passed as into takes them over when the row is added, so callers must pass a layout that is,
    // or will be, set on a widget.
    auto *row = new QHBoxLayout;
    auto *a = new QPushButton(first);
    auto *b = new QPushButton(second);
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch(1);
    into->addLayout(row);
    return {a, b};
}

QPlainTextEdit *readOnlyText(const QString &text)
{
    auto *t = new QPlainTextEdit(text);
    t->setReadOnly(true);
    // This height is only a default: the welcome text and the printer information raise it to 200
    // and 260 after the call.
    t->setMaximumHeight(110);
    return t;
}

// The tool tip of a key of the document printers' sections.
QString sheetHint(const QString &key)
{
    // One set of sheets edits two INI sections, so the tip names both; which of them is being
    // edited depends on the page that shows the sheet.
    return QStringLiteral("[Stampe documenti vendita] / [Stampe vendita CP] ") + key;
}

QList<DatasetColumn> sectorColumns()
{
    return {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 240)};
}

// A read-only list of the dataset's codes and descriptions.
DatasetGrid *codeList(Dataset &dataset)
{
    // Used for the sectors and for the rooms, so both datasets have to offer the fields ID and
    // DESCRIZIONE that sectorColumns() names.
    auto *grid = new DatasetGrid;
    grid->setDataset(&dataset);
    grid->setColumns(sectorColumns());
    grid->setReadOnly(true);
    return grid;
}

} // namespace

TFmWzdMain::TFmWzdMain(const Modules &modules, QWidget *parent)
    : QWidget(parent)
    , m(modules)
{
    // The order of the steps below matters. The page builders bind controls to the modules'
    // records, so the modules must exist first; layOut measures the filled stack and places the
    // buttons, so it comes last.
    setObjectName(QStringLiteral("TFmWzdMain"));
    setWindowTitle(QStringLiteral("Prelvo - ") + BuildNumberText(PrelvoBuild));
    createModules();
    buildHeader();
    buildPages();
    buildButtons();
    layOut();

    // The sale INI's name; both sale INIs at once stop here.
    try {
        // The label is made by buildFiscalPresence, so this has to follow buildPages. A failure
        // only marks the name as unknown and shows the message: the wizard still opens, and
        // leaveWelcome is where going on is refused.
        m_saleIniName->setText(m.fileIni.GetIniTessaro());
    } catch (const std::exception &e) {
        m_saleIniName->setText(QStringLiteral("<sconosciuto>"));
        m.prompter.Errore(QString::fromUtf8(e.what()));
    }
    // A test document that stops half way says why.
    connect(&m.touchTables, &prelvo::TDmTouchTables::documentoFinito, this,
        [this](const QString &error) {
            // An empty text stands for a document that ended without an error and shows nothing.
            // The test print itself is started in buildPaginationSheet; this connection is how an
            // error reported after that call has returned reaches the operator.
            if (!error.isEmpty())
                m.prompter.Errore(error);
        });
    resize(980, 680);
    // The welcome page has no enter hook and no bindings, so displaying it is enough and moveTo is
    // not needed. The modules are still unloaded at this point; leaving the page loads them.
    showPage(0);
}

// The COM list and the modules of the pages, and the dialogs tests answer.
void TFmWzdMain::createModules()
{
    // The dialog has two owners, this pointer and the Qt parent. The pointer goes first, because
    // members are destroyed before the QWidget base deletes its children, and a deleted child
    // takes itself off its parent's list, so it is not deleted twice.
    m_fmCom = std::make_unique<TFmCom>(m.com, this);
    // The modules of the pages exist from the start, so that the controls can be bound to
    // their records; they load when the welcome page is left.
    m_fiscale = std::make_unique<TDmFiscale>(m.fileIni, m.com, m.prompter);
    m_fattura = std::make_unique<TDmFatturaCP>(m.db, m.fileIni, m.com, m.prompter);
    m_settore = std::make_unique<TDmSettore>(m.db, m.fileIni);
    const QString backOffice = m.fileIni.GetIniCuvodesk();
    m_fiskora = std::make_unique<TDmFiskora>(m.fiscalDriver, backOffice, m.prompter);
    // pickCom and the port button of the parameter sheet test this function before calling it, so
    // leaving it empty means that no port is chosen.
    selectCom = [](TFmCom &dialog) { return dialog.SelectCom(); };
    // The program name is appended straight to the folder, so the folder passed in has to end with
    // its separator. The result is empty when the operator cancels, and the caller in buildPlurex
    // checks for that.
    chooseProgram = [this](const QString &folder) {
        return QFileDialog::getOpenFileName(this, QString(), folder + QStringLiteral("Plurex.exe"),
            QStringLiteral("Programmi (*.exe)"));
    };
}

// The page list at the side, the page's title and subtitle, the stack of the pages.
void TFmWzdMain::buildHeader()
{
    m_routeMap = new QListWidget;
    m_routeMap->setObjectName(QStringLiteral("routeMap"));
    // The page list gives up width to the page on a till's small screen; a long step's name
    // goes on over a second line, whole.
    m_routeMap->setMinimumWidth(130);
    m_routeMap->setMaximumWidth(260);
    m_routeMap->setWordWrap(true);
    m_routeMap->setTextElideMode(Qt::ElideNone);
    m_routeMap->setResizeMode(QListView::Adjust);
    m_routeMap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_routeMap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The list only displays the route. Without selection or focus it cannot move the wizard or
    // take key presses, and refreshRouteMap has to mark the current page by its own colours.
    m_routeMap->setSelectionMode(QAbstractItemView::NoSelection);
    m_routeMap->setFocusPolicy(Qt::NoFocus);
    m_title = new QLabel;
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_title->setFont(big);
    m_subtitle = new QLabel;
    m_subtitle->setWordWrap(true);
    m_stack = new QStackedWidget;
}

void TFmWzdMain::buildPages()
{
    // The containers are all made before the builders run, since a builder picks its page by
    // number. Adding them in order also makes the stack index equal to the page number, which
    // showPage relies on.
    for (int p = 0; p < WizardPages::NumeroPagine; ++p) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("page%1").arg(p));
        m_page[p].widget = w;
        m_page[p].body = new QVBoxLayout(w);
        m_stack->addWidget(w);
    }
    buildWelcome();
    buildFiscal();
    buildDocumentPrinters();
    buildSheets();
    buildSectors();
    buildEnd();
    // Added after the builders, so the free room collects below their controls and a short page
    // stays packed at the top. placeSheet inserts its sheet at position 0 and therefore stays
    // above this stretch.
    for (Page &p : m_page)
        p.body->addStretch(1);
    // The sheets still belong to the window here and sit in no page, so the loop over the stack
    // below would not find their spin boxes and lists. Both loops have to run after the builders,
    // because guardWheel only reaches controls that already exist.
    for (QWidget *sheet : m_sheets)
        guardWheel(sheet);
    for (int p = 0; p < m_stack->count(); ++p)
        guardWheel(m_stack->widget(p));
}

void TFmWzdMain::buildButtons()
{
    m_first = new QPushButton(QStringLiteral("Alla &Prima Pagina"));
    m_last = new QPushButton(QStringLiteral("Alla &Ultima Pagina"));
    m_back = new QPushButton(QStringLiteral("< &Indietro"));
    m_next = new QPushButton(QStringLiteral("&Avanti >"));
    m_finish = new QPushButton(QStringLiteral("Chiudi"));
    // Reachable from the keyboard as well, where no window manager gives a close button.
    m_finish->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    m_cancel = new QPushButton(QStringLiteral("Annulla"));
    m_help = new QPushButton(QStringLiteral("&Help"));
    m_next->setDefault(true);
    connect(m_first, &QPushButton::clicked, this, [this] { PrimaPagina(); });
    connect(m_last, &QPushButton::clicked, this, [this] { UltimaPagina(); });
    connect(m_back, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(m_next, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { Chiudi(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Annulla(); });
    // The page number is read at the moment of the click, so the one connection gives the help of
    // whichever page is then shown.
    connect(m_help, &QPushButton::clicked, this, [this] {
        m.prompter.Informazione(
            m_pages.title(m_current) + QStringLiteral("\r") + m_pages.subtitle(m_current));
    });
}

// The page list beside the page, which scrolls inside its own area, and the buttons below.
void TFmWzdMain::layOut()
{
    auto *header = new QVBoxLayout;
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    auto *right = new QVBoxLayout;
    right->addLayout(header);
    // A page taller than the room left on a small screen scrolls inside its own area, so
    // the window keeps its size and the wizard's buttons stay on the screen.
    auto *pageArea = new QScrollArea;
    pageArea->setObjectName(QStringLiteral("pageArea"));
    pageArea->setFrameShape(QFrame::NoFrame);
    pageArea->setWidgetResizable(true);
    pageArea->setWidget(m_stack);
    // Only downwards: the widest page sets the area's width, the page list gives way.
    pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured before the first showPage, while the pages still have their normal size policy, so
    // the widest page counts. Once showPage has run, only the shown page does. The sheets are not
    // inside pages yet; placeSheet widens the area for them.
    pageArea->setMinimumWidth(
        m_stack->minimumSizeHint().width() + pageArea->verticalScrollBar()->sizeHint().width());
    right->addWidget(pageArea, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_routeMap);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    for (QPushButton *b : {m_first, m_last, m_back, m_next, m_finish, m_cancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

// Defined here, where the headers included above make the module types complete, as the unique_ptr
// members need in order to delete them.
TFmWzdMain::~TFmWzdMain() = default;

QWidget *TFmWzdMain::pageWidget(int page) const
{
    return m_page.at(page).widget;
}

// Turns an exception into a message and a false result, so button handlers and page hooks can
// simply throw to refuse. Only types derived from std::exception are caught; another type would
// escape into Qt's event loop. A plain return inside the work counts as success.
bool TFmWzdMain::run(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        m.prompter.Errore(QString::fromUtf8(e.what()));
        return false;
    }
}

void TFmWzdMain::refreshRouteMap()
{
    // Rebuilt from nothing each time, because an answer may have changed which pages are enabled.
    // Giving the list as parent is what adds each item, in page order, so row p is page p.
    m_routeMap->clear();
    for (int p = 0; p < WizardPages::NumeroPagine; ++p) {
        auto *item = new QListWidgetItem(m_pages.title(p), m_routeMap);
        if (!m_pages.enabled(p))
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        // Comes after the greying of disabled pages, so that the highlighted text colour replaces
        // the grey one if the current page is itself disabled.
        if (p == m_current) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(palette().color(QPalette::Highlight));
            item->setForeground(palette().color(QPalette::HighlightedText));
        }
    }
    // The current page stays in sight in a list taller than a small screen.
    if (QListWidgetItem *current = m_routeMap->item(m_current))
        m_routeMap->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

bool TFmWzdMain::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the page: a spin box or a list under the pointer changes its value
    // only once the operator has gone into it.
    if (event->type() == QEvent::Wheel) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && !w->hasFocus()
            && (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w))) {
            // Returning true keeps the event from the control, and leaving it ignored lets Qt
            // offer the wheel to the parent widgets, up to the scroll area. An accepted event
            // would stop here and the page would not move.
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFmWzdMain::guardWheel(QWidget *page)
{
    const auto guard = [this](QWidget *w) {
        // These controls normally accept focus from the wheel itself. With that policy a turn of
        // the wheel could focus the control first and so get past the hasFocus() test in
        // eventFilter; StrongFocus leaves only clicking and tabbing.
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    };
    for (QAbstractSpinBox *s : page->findChildren<QAbstractSpinBox *>())
        guard(s);
    for (QComboBox *c : page->findChildren<QComboBox *>())
        guard(c);
}

void TFmWzdMain::showPage(int page)
{
    // Only displays the page: it runs no hook and stores or loads nothing. Apart from the first
    // display, pages are to be changed through moveTo, or the entries of the page being left would
    // not be written.
    m_current = page;
    // The page area is as tall as the page shown, not as the tallest page: a short page has
    // no scroll bar because another one needs it.
    for (int p = 0; p < m_stack->count(); ++p)
        m_stack->widget(p)->setSizePolicy(p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // A page whose policy is Ignored counts as zero in the stack's size hint, so after the loop
    // above the hint is that of the shown page alone. adjustSize then applies it to the stack.
    m_stack->setCurrentIndex(page);
    m_stack->adjustSize();
    // Each page opens at its top, whatever the page before showed.
    if (auto *area = findChild<QScrollArea *>(QStringLiteral("pageArea")))
        area->verticalScrollBar()->setValue(0);
    m_title->setText(m_pages.title(page));
    m_subtitle->setText(m_pages.subtitle(page));
    m_subtitle->setVisible(!m_pages.subtitle(page).isEmpty());
    m_back->setEnabled(page > 0);
    m_first->setEnabled(page > 0);
    // next() gives back the page it was asked about when no enabled page follows, and that
    // equality is the sign of the end of the route.
    m_next->setEnabled(m_pages.next(page) != page);
    m_last->setEnabled(page != WizardPages::Fine);
    refreshRouteMap();
}

bool TFmWzdMain::moveTo(int target, bool byNext)
{
    // Reached when next() or prior() finds no other page, or when the first page is asked for
    // while it is shown. No hook runs and nothing is stored.
    if (target == m_current)
        return false;
    Page &from = m_page[m_current];
    // Leaving is one unit: the forward check, then the controls into the records, then the page's
    // own posting. The first exception skips what remains, so a refusal by the next hook comes
    // before anything on the page has been stored.
    const bool left = run([&] {
        if (byNext && from.next)
            from.next();
        // Must precede the leave hook, which posts or examines the records and would otherwise
        // work on the values from before the operator's changes.
        from.bindings.store();
        if (WizardPages::tag(m_current) >= 0)
            m_sheetBindings.store();
        if (from.leave)
            from.leave();
    });
    if (!left)
        return false;
    // The page is switched before its enter hook because placeSheet measures the stack, and
    // showPage is what makes the target the page that counts in that measure.
    showPage(target);
    Page &to = m_page[target];
    // A failure on entering is reported but does not bring the old page back, whose data is
    // already posted. The load is then skipped, and the move still counts as done, so UltimaPagina
    // carries on past such a page.
    run([&] {
        // The hook comes before the load because it may prepare the records that the controls
        // read, as EnterPagePlurex and placeSheet do.
        if (to.enter)
            to.enter();
        to.bindings.load();
    });
    // Needed although the radio groups are connected to applyRules: idClicked is sent for clicks
    // only, not for a button checked from code by a load.
    applyRules();
    return true;
}

void TFmWzdMain::keyPressEvent(QKeyEvent *event)
{
    // Esc is "Annulla", which asks first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Annulla();
        return;
    }
    // The window is not a dialog, so no button is pressed by Enter of itself: Enter presses
    // the button that has the focus, else "Avanti >", and "Chiudi" on the last page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out and both keys
    // behave alike. With Ctrl, Alt or Shift held, the key goes on to the base class.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The event gets here only if the focused control did not use it. A field with the focus gives
    // null in this cast and the choice falls to "Avanti", or to "Chiudi" when "Avanti" is
    // disabled.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    QPushButton *target = focused && focused->isEnabled() ? focused
        : m_next->isEnabled()                             ? m_next
                                                          : m_finish;
    event->accept();
    target->click();
}

bool TFmWzdMain::Avanti()
{
    // The target is worked out before moveTo runs the leave hook, so it rests on the answers
    // already passed to applyRules. That is why the yes/no and choice groups call applyRules at
    // each click rather than when the page is left.
    return moveTo(m_pages.next(m_current), true);
}

bool TFmWzdMain::Indietro()
{
    // Going back stores and posts the page like going forward, but skips the next hook, so a check
    // that belongs to the following page does not hold the operator here.
    return moveTo(m_pages.prior(m_current), false);
}

bool TFmWzdMain::PrimaPagina()
{
    return moveTo(0, false);
}

bool TFmWzdMain::UltimaPagina()
{
    // Through every enabled page, so that each writes what it shows.
    while (m_current != WizardPages::Fine) {
        // Asked again at each step, because the page just entered may have changed the route. The
        // walk ends with false at the first page that refuses to be left, and that page stays on
        // screen with its message already shown.
        const int next = m_pages.next(m_current);
        if (next == m_current || !moveTo(next, true))
            return false;
    }
    return true;
}

void TFmWzdMain::Chiudi()
{
    // The window closes only if storing and posting went through; otherwise the message is shown
    // and the operator can correct the entry. The current page is stored first, since its controls
    // have not been through moveTo yet, and the modules are posted after that.
    const bool posted = run([this] {
        m_page[m_current].bindings.store();
        if (WizardPages::tag(m_current) >= 0)
            m_sheetBindings.store();
        if (m_fiscale)
            m_fiscale->PostAll();
        if (m_fattura)
            m_fattura->PostAll();
        if (m_settore)
            m_settore->PostAll();
    });
    if (posted)
        close();
}

void TFmWzdMain::Annulla()
{
    // Nothing is stored or posted here, so entries on the current page are dropped. What earlier
    // pages posted when they were left is not undone.
    if (m.prompter.Conferma(QStringLiteral("Si desidera abbandonare la procedura?")))
        close();
}

void TFmWzdMain::applyRules()
{
    // A group without a checked button gives -1 and is passed over, so the route keeps its earlier
    // state until there is a real answer, for instance before the records are loaded.
    if (m_fiscalePresente->checkedId() >= 0)
        m_pages.FiscaleScelto(m_fiscalePresente->checkedId() == 1);
    const int driverId = m_driver->checkedId();
    // Turns the button id into the driver number. The order has to match the values bound to the
    // same group in buildFiscalInterface: the third button has id 2 and gives driver 5.
    static const int drivers[] = {8, 4, 5, 7};
    const int driver = driverId >= 0 ? drivers[driverId] : 0;
    if (driverId >= 0) {
        m_pages.DriverScelto(driver);
        // These two groups sit on other pages than the driver question, and are adjusted here as
        // soon as the choice changes. Driver 8 shows the drawer and hides the Plurex path, 4 hides
        // both, 5 and 7 show both.
        m_cassetto->setVisible(driver != 4);
        m_plurexPath->setVisible(driver == 5 || driver == 7);
    }
    if (m_tipoStampa->checkedId() >= 0)
        m_pages.StampaRFCPScelta(m_tipoStampa->checkedId());
    if (m_settoriPresenti->checkedId() >= 0)
        m_pages.SettoriScelti(m_settoriPresenti->checkedId() == 1);
    // showPage set this button from the answers known before the page was loaded or clicked.
    // Without the refresh it could stay disabled although an answer has just opened further pages.
    m_next->setEnabled(m_pages.next(m_current) != m_current);
    refreshRouteMap();
}

bool TFmWzdMain::pickCom(int current)
{
    // Positions the port list on the current number first, so the dialog starts from the present
    // setting. The result is true only if the dialog function exists and reports a choice; the
    // caller then reads the selected port from the same list.
    m.com.LocateCom(current);
    return selectCom && selectCom(*m_fmCom);
}

// ---- welcome

void TFmWzdMain::buildWelcome()
{
    QVBoxLayout *b = m_page[WizardPages::Benvenuto].body;
    auto *text = readOnlyText(QStringLiteral(
        "Questa procedura configura le stampanti della postazione di vendita: la stampante "
        "fiscale Olivetti (CRF), la stampante della ricevuta/fattura e/o quella del conto prova, "
        "le stampanti di settore delle comande.\n\n"
        "Prima di procedere chiudere ogni applicazione che possa occupare le porte seriali (per "
        "esempio l'ELA-Manager).\n\n"
        "Per sicurezza i file di configurazione vengono salvati nella cartella indicata qui "
        "sotto, così da poterli ripristinare se il risultato non fosse soddisfacente."));
    text->setMaximumHeight(200);
    b->addWidget(text);
    b->addWidget(new QLabel(QStringLiteral("Percorso backup file configurazione:")));
    auto *folder = new QLabel(m.fileIni.GetBackupFolder());
    folder->setObjectName(QStringLiteral("backupFolder"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    b->addWidget(folder);
    // The only hook of this page. It runs inside moveTo's leaving half, so nothing further is
    // shown unless the modules load.
    m_page[WizardPages::Benvenuto].leave = [this] { leaveWelcome(); };
}

void TFmWzdMain::leaveWelcome()
{
    // A leave hook has no result to return, so it refuses by throwing: moveTo then stays on the
    // welcome page. The test comes before the loads, so no record is read while it is unclear
    // which sale INI applies.
    if (m.fileIni.saleIniKind() == TDmFileIni::Entrambi)
        throw RefusedError(QStringLiteral(
            "Sono presenti contemporaneamente Tessaro.ini e Tessarino.ini.\rLa procedura supporta "
            "solo un programma per volta. Contattare l'assistenza tecnica."));
    // Going back to the welcome page and leaving it again reloads the same modules.
    m_fiscale->LoadFiscale();
    m_fattura->LoadFatturaCP();
    m_settore->LoadSettori();
    // Comes after the three loads because it fills the controls of pages from all the modules and
    // then opens or closes pages by what they hold.
    loadAll();
}

// The records just loaded into every page's controls, and the pages enabled by them.
void TFmWzdMain::loadAll()
{
    // The bindings of the shared sheets are not among these. They need a section to be selected
    // first, and placeSheet loads them at that point.
    for (Page &p : m_page)
        p.bindings.load();
    m_settoriPresenti
        ->button(m_settore->CdsIniCuvodeskStampaSettori()
                     .value(QStringLiteral("UsaStampaSettori"))
                     .toBool()
                ? 1
                : 0)
        ->setChecked(true);
    // Checking buttons from code sends no idClicked, so the rules have to be applied by hand,
    // after the sector question above has been set as well.
    applyRules();
}

// ---- group 1: the fiscal printer

void TFmWzdMain::buildFiscal()
{
    buildFiscalPresence();
    buildFiscalInterface();
    buildFiscalParameters();
    buildPlurex();
    buildFiskoraOptions();
    buildFiskoraTest();
}

// "Esiste una stampante fiscale Olivetti?"
void TFmWzdMain::buildFiscalPresence()
{
    SectionDataset *generale = &m_fiscale->cdsTessaroGenerale();
    const auto postAll = [this] { m_fiscale->PostAll(); };
    Page &p = m_page[WizardPages::Fiscale];
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File .ini di configurazione:")));
    m_saleIniName = new QLabel;
    row->addWidget(m_saleIniName, 1);
    p.body->addLayout(row);
    m_fiscalePresente
        = radioGroup(p.widget, p.body, QStringLiteral("Esiste una stampante fiscale Olivetti?"),
            {QStringLiteral("No"), QStringLiteral("Sì")});
    // The list gives the stored value for each button id: "No" is 0 and "Sì" is 1. applyRules
    // tests the id, not the record, so the second button has to remain the yes.
    p.bindings.radio(m_fiscalePresente, generale, QStringLiteral("VisualizzaScontrino"), {0, 1},
        GeneraleHint.arg(QStringLiteral("VisualizzaScontrino")));
    // Opens or closes the fiscal pages at the click, before the page is left, so that "Avanti"
    // already follows the new route.
    connect(m_fiscalePresente, &QButtonGroup::idClicked, this, [this] { applyRules(); });
    p.leave = postAll;
}

// The bridge program to the fiscal printer and its port.
void TFmWzdMain::buildFiscalInterface()
{
    SectionDataset *scontrino = &m_fiscale->cdsTessaroScontrino();
    const auto postAll = [this] { m_fiscale->PostAll(); };
    Page &p = m_page[WizardPages::TipoInterfaccia];
    m_driver
        = radioGroup(p.widget, p.body, QStringLiteral("Tipo di interfaccia con la CRF Olivetti: "),
            {QStringLiteral("Applicazione Olivetti ElaManager con CRF Olivetti "
                            "PJ/EJ/PRT100F/Nettuna. (Consigliato)"),
                QStringLiteral("Applicazione Olivetti PR6600 con CRF Olivetti 6600"),
                QStringLiteral("Applicazione Plurex con CRF Olivetti PJ/EJ/Logic"),
                QStringLiteral("Applicazione Plurex con CRF Olivetti PRT100F/Nettuna")});
    // Stored driver numbers in the order of the texts above: the first button stores 8, the second
    // 4. The table in applyRules repeats this order and has to change with it.
    p.bindings.radio(m_driver, scontrino, QStringLiteral("DriverCassa"), {8, 4, 5, 7},
        ScontrinoHint.arg(QStringLiteral("DriverCassa")));
    connect(m_driver, &QButtonGroup::idClicked, this, [this] { applyRules(); });
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Porta a cui è collegata la stampante (default 1):")));
    row->addWidget(new QLabel(QStringLiteral("COM")));
    auto *com = new QLineEdit;
    com->setObjectName(QStringLiteral("comFiscale"));
    com->setMaximumWidth(60);
    p.bindings.edit(
        com, scontrino, QStringLiteral("Com"), ScontrinoHint.arg(QStringLiteral("Com")));
    row->addWidget(com);
    auto *button = new QPushButton(QStringLiteral("..."));
    row->addWidget(button);
    row->addStretch(1);
    p.body->addLayout(row);
    // p is captured by reference, which holds because it names an element of the m_page member and
    // not a local copy.
    connect(button, &QPushButton::clicked, this, [this, com, &p] {
        run([&] {
            // Stored before the dialog, because the load after a choice refreshes the whole page
            // from the records. Without this a driver just clicked or a port just typed would be
            // replaced by the old value.
            p.bindings.store();
            // Text that is not a number becomes 0 here, and 0 is then the port looked for in the
            // list. If the dialog is cancelled the record keeps what was stored just above.
            if (pickCom(com->text().toInt())) {
                m_fiscale->SetCom(m.com.GetSelectedComNumber());
                p.bindings.load();
            }
        });
    });
    p.body->addWidget(readOnlyText(QStringLiteral(
        "I programmi di vendita non dialogano direttamente con la CRF: serve un'applicazione "
        "esterna che faccia da ponte. Si consiglia il sistema Fiskora integrato nei programmi, "
        "insieme all'applicazione Olivetti Ela-Manager.")));
    p.leave = postAll;
}

// What the receipt prints, and where the drawer is.
void TFmWzdMain::buildFiscalParameters()
{
    SectionDataset *generale = &m_fiscale->cdsTessaroGenerale();
    SectionDataset *scontrino = &m_fiscale->cdsTessaroScontrino();
    Page &p = m_page[WizardPages::ParametriVari];
    auto *group = new QGroupBox(QStringLiteral("Parametri dello scontrino:"));
    auto *g = new QVBoxLayout(group);
    auto *tavolo = new QCheckBox(QStringLiteral("Stampa il numero del tavolo"));
    auto *progressivo = new QCheckBox(QStringLiteral(
        "Stampa il progressivo interno dell'opererazione (non c'entra con il numero dello "
        "scontrino)"));
    g->addWidget(tavolo);
    g->addWidget(progressivo);
    p.body->addWidget(group);
    // The two values after the field name are those written for a ticked and an unticked box. The
    // same order is used for the other boxes, some of which store numbers instead.
    p.bindings.check(tavolo, scontrino, QStringLiteral("StampaNrTavolo"), true, false,
        ScontrinoHint.arg(QStringLiteral("StampaNrTavolo")));
    p.bindings.check(progressivo, scontrino, QStringLiteral("StampaProgressivo"), true, false,
        ScontrinoHint.arg(QStringLiteral("StampaProgressivo")));
    QGroupBox *cassetto = nullptr;
    QButtonGroup *drawer = radioGroup(p.widget, p.body, QStringLiteral("Il cassetto: "),
        {QStringLiteral("non esiste"),
            QStringLiteral("è collegato alla stampante ricevuta/fattura"),
            QStringLiteral("è collegato alla stampante fiscale")},
        &cassetto);
    // Kept so that applyRules can hide the question as a whole when driver 4 is chosen on the
    // interface page.
    m_cassetto = cassetto;
    // The stored values are texts here, not numbers as in the other choices of this module: the
    // second answer, the drawer on the receipt printer, is written as "1".
    p.bindings.radio(drawer, generale, QStringLiteral("btnAperturaCassetto"),
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
        GeneraleHint.arg(QStringLiteral("btnAperturaCassetto")));
    auto *cp
        = new QCheckBox(QStringLiteral("Stampa Conto Prova sul CRF in uno scontrino non fiscale"));
    p.body->addWidget(cp);
    p.bindings.check(cp, scontrino, QStringLiteral("CPInCRF"), true, false,
        ScontrinoHint.arg(QStringLiteral("CPInCRF")));
    // This page leaves through a method of its own in place of the plain PostAll used by its
    // neighbours. moveTo has already stored the controls when it runs.
    p.leave = [this] { m_fiscale->LeavePage12(); };
}

// The Plurex bridge: its port, its delay and the folder of its receipt files.
void TFmWzdMain::buildPlurex()
{
    SectionDataset *scontrino = &m_fiscale->cdsTessaroScontrino();
    SectionDataset *plurex = &m_fiscale->cdsPlurexPortaSeriale();
    const auto postAll = [this] { m_fiscale->PostAll(); };
    Page &p = m_page[WizardPages::Plurex];
    auto *form = new QFormLayout;
    auto *comm = new QLineEdit;
    auto *ritardo = new QLineEdit;
    // Port and delay cannot be typed. They change in the record, through the defaults button, and
    // the load that follows brings them back into these fields.
    comm->setReadOnly(true);
    ritardo->setReadOnly(true);
    form->addRow(QStringLiteral("Porta a cui è collegata la stampante: COM"), comm);
    form->addRow(QStringLiteral("Ritardo (default 100):"), ritardo);
    p.body->addLayout(form);
    p.bindings.edit(comm, plurex, QStringLiteral("COMM"),
        hint(QStringLiteral("PORTASERIALE"), QStringLiteral("COMM")));
    p.bindings.edit(ritardo, plurex, QStringLiteral("Ritardo"),
        hint(QStringLiteral("PORTASERIALE"), QStringLiteral("Ritardo")));
    auto *defaults = new QPushButton(QStringLiteral("Imposta i valori di default"));
    p.body->addWidget(defaults);
    connect(defaults, &QPushButton::clicked, this, [this, &p] {
        run([&] {
            m_fiscale->SetPlurexDefaults();
            p.bindings.load();
        });
    });
    auto *group = new QGroupBox(
        QStringLiteral("Percorso dove il programma Plurex cercherà i file scontrino da stampare:"));
    auto *g = new QHBoxLayout(group);
    auto *path = new QLineEdit;
    path->setReadOnly(true);
    g->addWidget(path, 1);
    auto *modifica = new QPushButton(QStringLiteral("Modifica"));
    g->addWidget(modifica);
    p.body->addWidget(group);
    // Kept for applyRules, which shows the path only for drivers 5 and 7.
    m_plurexPath = group;
    p.bindings.edit(
        path, scontrino, QStringLiteral("PathFile"), ScontrinoHint.arg(QStringLiteral("PathFile")));
    connect(modifica, &QPushButton::clicked, this, [this, &p] {
        run([&] {
            // The dialog opens in the folder now configured. A cancelled dialog gives an empty
            // text, and a name may also be typed that is no existing file; in both cases the
            // return ends the work with the setting unchanged and no message.
            const QString chosen = chooseProgram(m_fiscale->GetPlurexFolder().folder);
            if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
                return;
            m_fiscale->SetPlurexProgram(chosen);
            p.bindings.load();
        });
    });
    // The folder chosen here is written when the page is left, so that it is not lost.
    p.enter = [this] { m_fiscale->EnterPagePlurex(); };
    // moveTo runs the enter hook above before it loads the bindings, so the fields show what
    // EnterPagePlurex has prepared. The leave hook posts the records.
    p.leave = postAll;
}

// The Fiskora options read from the printer.
void TFmWzdMain::buildFiskoraOptions()
{
    Page &p = m_page[WizardPages::Fiskora];
    p.body->addWidget(new QLabel(QStringLiteral("Opzioni:")));
    // These controls have no bindings, because the values live in the printer. The enter hook
    // reads them and the leave hook sends them back.
    m_opzioni = new QListWidget;
    m_opzioni->setMaximumHeight(90);
    p.body->addWidget(m_opzioni);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Font corrente:")));
    m_font = new QComboBox;
    row->addWidget(m_font);
    row->addStretch(1);
    p.body->addLayout(row);
    m_modo = new QCheckBox(QStringLiteral("Modo gestionale attivato"));
    p.body->addWidget(m_modo);
    p.enter = [this] {
        // Read before the list is cleared: if the printer does not answer, the exception leaves
        // the controls as they were, which on a first visit means an empty list.
        const TDmFiskora::Opzioni o = m_fiskora->EntraOpzioni();
        m_opzioni->clear();
        const QStringList texts = TDmFiskora::DescrizioniOpzioni();
        for (int i = 0; i < texts.size(); ++i) {
            auto *item = new QListWidgetItem(texts.at(i), m_opzioni);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // value(i) gives false when the printer returned fewer options than there are
            // descriptions, so the missing ones appear unticked and no index runs past the end.
            item->setCheckState(o.opzioni.value(i) ? Qt::Checked : Qt::Unchecked);
        }
        m_font->clear();
        for (int f = 1; f <= o.numeroFont; ++f)
            m_font->addItem(QStringLiteral("Font %1").arg(f));
        // Fonts count from 1 and the list from 0. With three fonts and font 2 in use, the list
        // holds "Font 1" to "Font 3" and row 1 is selected; the leave hook adds the 1 back and
        // saves 2.
        m_font->setCurrentIndex(o.fontCorrente - 1);
        m_modo->setChecked(o.modo);
        m_modo->setEnabled(o.modoAbilitato);
    };
    p.leave = [this] {
        // An empty list means that the options were never read, so there is nothing to send.
        // Without this test, leaving after a failed first read would write empty settings to the
        // printer.
        if (m_opzioni->count() == 0)
            return;
        QList<bool> opzioni;
        for (int i = 0; i < m_opzioni->count(); ++i)
            opzioni << (m_opzioni->item(i)->checkState() == Qt::Checked);
        m_fiskora->SalvaOpzioni(opzioni, m_font->currentIndex() + 1, m_modo->isChecked());
    };
}

// The printer's own information and its test prints.
void TFmWzdMain::buildFiskoraTest()
{
    Page &p = m_page[WizardPages::FiskoraTest];
    p.body->addWidget(new QLabel(QStringLiteral("Informazioni stampante fiscale collegata:")));
    m_infoCrf = readOnlyText(QString());
    m_infoCrf->setMaximumHeight(260);
    p.body->addWidget(m_infoCrf);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Test di stampa:")));
    m_test = new QComboBox;
    m_test->addItems(TDmFiskora::DescrizioniTest());
    // The test descriptions are long: the list shows them whole, the box needs no more
    // than the room beside its label.
    m_test->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_test->setMinimumContentsLength(20);
    row->addWidget(m_test, 1);
    auto *send = new QPushButton(QStringLiteral("Invia stampa"));
    row->addWidget(send);
    p.body->addLayout(row);
    // The test is identified by its row, so the order of DescrizioniTest() has to agree with the
    // numbers InviaStampa takes. The inner run() reports a printer failure and leaves the page
    // open.
    connect(send, &QPushButton::clicked, this,
        [this] { run([this] { m_fiskora->InviaStampa(m_test->currentIndex()); }); });
    p.enter = [this] {
        // Each visit starts from the second test of the list, whatever was chosen before. It is
        // set before the printer is queried, so it holds even if that query fails.
        m_test->setCurrentIndex(1);
        // The information arrives with carriage returns as line ends; each one becomes a line feed
        // so that the text box breaks the lines.
        m_infoCrf->setPlainText(m_fiskora->InformazioniStampante().replace('\r', '\n'));
    };
}

// ---- group 2: the receipt/invoice and test-bill printers

void TFmWzdMain::buildDocumentPrinters()
{
    Page &p = m_page[WizardPages::StampanteRFCP];
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File .ini di configurazione:")));
    row->addWidget(new QLabel(QStringLiteral("Cuvodesk.ini")), 1);
    p.body->addLayout(row);
    m_tipoStampa = radioGroup(p.widget, p.body, QStringLiteral("Cosa si desidera stampare?"),
        {QStringLiteral("non si desidera stampare né la Ricevuta/Fattura né il Contro prova"),
            QStringLiteral("solo la Ricevuta/Fattura (si procederà a configurare una stampante)"),
            QStringLiteral("solo il Contro prova (si procederà a configurare una stampante)"),
            QStringLiteral("sia la Ricevuta/Fattura che il Contro prova")});
    // Button id and stored value are the same here, 0 to 3: 1 stands for the receipt/invoice
    // alone, 2 for the test bill alone, 3 for both. applyRules passes the id on as it is, so the
    // two must stay equal.
    p.bindings.radio(m_tipoStampa, &m_fattura->cdsIniCuvodeskGenerale(),
        QStringLiteral("TipoStampaRicFat_CP"), {0, 1, 2, 3},
        GeneraleHint.arg(QStringLiteral("TipoStampaRicFat_CP")));
    connect(m_tipoStampa, &QButtonGroup::idClicked, this, [this] { applyRules(); });
    p.leave = [this] { m_fattura->LeavePage2(); };
}

void TFmWzdMain::placeSheet(int page)
{
    const int sheet = WizardPages::sheet(page);
    const int section = WizardPages::tag(page);
    // Comes first because the printer's kind and the section values read below are those of the
    // document just selected. The same sheet shows the other document's settings after a different
    // section number.
    m_fattura->EnterSheet(section);
    QWidget *w = m_sheets[sheet];
    // Adding the widget to this layout also takes it out of the page that held it before, so one
    // set of controls can serve the pages of both documents.
    m_page[page].body->insertWidget(0, w);
    // createSheets hid the sheet explicitly, and such a widget stays hidden under a new parent. It
    // has to be visible before the width is taken below, since layouts leave hidden widgets out of
    // their size. The minimum width only ever grows, so the room already kept for wider pages is
    // not lost.
    w->show();
    // The sheet may be the widest page: the page area keeps room for it.
    if (auto *area = findChild<QScrollArea *>(QStringLiteral("pageArea")))
        area->setMinimumWidth(qMax(area->minimumWidth(),
            m_stack->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width()));
    m_sheetKind[sheet]->setText(m_fattura->TipoStampanteText());
    const int kind = m_fattura->TipoStampante();
    // Kind 1 is the single-sheet printer, 2 the continuous form and 3 the double roll, as the
    // texts in buildModelSheet have it. Kind 0 hides both groups.
    m_singleSheetGroup->setVisible(kind == 1);
    m_continuousGroup->setVisible(kind == 2 || kind == 3);
    // The continuous page settings need both a continuous or double-roll printer and two copies.
    // Kind 3 with ModuloContinuo 1 shows them; kind 3 with 0 shows the single-sheet settings,
    // although its cutter group is visible on the parameter sheet.
    const bool continuous = (kind == 2 || kind == 3)
        && m_fattura->cdsIniCuvodesk().value(QStringLiteral("ModuloContinuo")).toInt() == 1;
    m_continuousPages->setVisible(continuous);
    m_singlePages->setVisible(!continuous);
    m_richiestaFiscale->setVisible(section == 1);
    // Done here because moveTo loads only the page's own bindings, and the pages that show sheets
    // have none. It loads the five sheets together, from the section selected above.
    m_sheetBindings.load();
}

void TFmWzdMain::buildSheets()
{
    // The sheets and their layouts must exist before the five builders below, which reach them
    // through sheetLayout().
    createSheets();
    buildModelSheet();
    buildParameterSheet();
    buildLayoutSheet();
    buildPaginationSheet();
    buildAdvancedSheet();
    // Relies on the document pages being numbered without a gap from RFModello to CPAvanzati. The
    // page number is captured by value, so each hook keeps its own.
    for (int page = WizardPages::RFModello; page <= WizardPages::CPAvanzati; ++page) {
        Page &p = m_page[page];
        p.enter = [this, page] { placeSheet(page); };
        p.leave = [this, page] {
            // The first sheet is where the model is picked, so leaving it applies the choice
            // before the records are posted. The later sheets then find the settings of the chosen
            // printer.
            if (WizardPages::sheet(page) == 0)
                m_fattura->ApplyStampanteScelta();
            m_fattura->PostAll();
        };
    }
}

// The five sheets, each headed by the printer's kind; the pages of both documents show them.
void TFmWzdMain::createSheets()
{
    for (int i = 0; i < 5; ++i) {
        // Owned by the window until a page takes it: a sheet no page showed goes with it.
        auto *w = new QWidget(this);
        // Otherwise the sheet, being a direct child of the window and in no layout, would appear
        // in the window's corner.
        w->hide();
        w->setObjectName(QStringLiteral("sheet%1").arg(i));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Tipo stampante:")));
        // Each sheet has its own label for the printer's kind; placeSheet fills the one of the
        // sheet it shows.
        m_sheetKind[i] = new QLabel;
        row->addWidget(m_sheetKind[i], 1);
        l->addLayout(row);
        m_sheets[i] = w;
    }
}

QVBoxLayout *TFmWzdMain::sheetLayout(int sheet) const
{
    // The cast is valid because createSheets gives each sheet a QVBoxLayout. Changing the layout
    // type there means changing it here.
    return static_cast<QVBoxLayout *>(m_sheets[sheet]->layout());
}

// The printer model chosen from the back office's list, and what its kind means.
void TFmWzdMain::buildModelSheet()
{
    m_modelGrid = new DatasetGrid;
    m_modelGrid->setObjectName(QStringLiteral("modelGrid"));
    m_modelGrid->setDataset(&m_fattura->tblStampanti());
    m_modelGrid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 320),
        DatasetColumn(QStringLiteral("FL_TIPO"), QStringLiteral("Tipo"), 50)});
    m_modelGrid->setReadOnly(true);
    sheetLayout(0)->addWidget(m_modelGrid);
    m_modelText = readOnlyText(QString());
    sheetLayout(0)->addWidget(m_modelText);
    // Runs when the current row of the model list changes, so the explanation and the kind follow
    // the operator's selection before the page is left.
    const auto explain = [this] {
        static const QString texts[] = {QString(),
            QStringLiteral("Stampante a singolo inserimento: l'operatore inserisce i moduli "
                           "prestampati della ricevuta/fattura o fogli bianchi per i conti prova. "
                           "Una stampante può servire entrambi; parametri in conflitto richiedono "
                           "un secondo modello creato nel back office in \"Cuvodesk / tabelle "
                           "varie / 10. Stampanti\"."),
            QStringLiteral("Stampante a modulo continuo, con o senza ricerca della tacca del "
                           "modulo."),
            QStringLiteral("Stampante a doppio rotolo: la riga è unica sul rotolo stretto di "
                           "sinistra (\"Giornale\") e su quello di destra, per cui una posizione "
                           "sul rotolo destro aggiunge la larghezza del rotolo sinistro.")};
        // The kind is used directly as an index into four texts, so it has to lie between 0 and 3.
        // Kind 0 gives the empty text, and a new kind needs an entry of its own.
        m_modelText->setPlainText(texts[m_fattura->TipoStampante()]);
        m_sheetKind[0]->setText(m_fattura->TipoStampanteText());
    };
    connect(m_modelGrid->tableModel(), &DatasetTableModel::currentRowChanged, this, explain);
}

// The port, the rolls, the paper and the fonts of the printer.
void TFmWzdMain::buildParameterSheet()
{
    SectionDataset *sezione = &m_fattura->cdsIniCuvodesk();
    MemTable *corrente = &m_fattura->cdsStampanteCorrente();
    FieldBindings &b = m_sheetBindings;
    QVBoxLayout *l = sheetLayout(1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Porta stampante:")));
    auto *porta = new QLineEdit;
    porta->setObjectName(QStringLiteral("portaStampante"));
    row->addWidget(porta, 1);
    auto *button = new QPushButton(QStringLiteral("..."));
    row->addWidget(button);
    l->addLayout(row);
    b.edit(porta, sezione, QStringLiteral("PortaStampante"),
        sheetHint(QStringLiteral("PortaStampante")));
    connect(button, &QPushButton::clicked, this, [this, porta] {
        run([&] {
            // Keeps what was changed on the sheets before the load below refreshes them from the
            // records. The port is handled by name here, not by number as on the fiscal page, so
            // the list is positioned by the text in the field.
            m_sheetBindings.store();
            m.com.LocateComByName(porta->text());
            if (selectCom && selectCom(*m_fmCom)) {
                m_fattura->SetPortaStampante(m.com.GetSelectedComName());
                m_sheetBindings.load();
            }
        });
    });
    QButtonGroup *rotolo
        = radioGroup(m_sheets[1], l, QStringLiteral("La stampante è a doppio rotolo?"),
            {QStringLiteral("No"),
                QStringLiteral("Si e voglio stampare sul rotolo di sinistra (giornale)"),
                QStringLiteral("Si e voglio stampare sul rotolo di destra")});
    // The stored values do not follow the order of the buttons: the left roll, second button,
    // stores 2 and the right roll, third button, stores 1. There is no tool tip because the field
    // belongs to the printer's record and not to the INI section.
    b.radio(rotolo, corrente, QStringLiteral("NR_PRIMA_RIGA_ROTOLO"), {0, 2, 1});
    auto *single = new QGroupBox(QStringLiteral("Parametri tipo stampante foglio singolo"));
    auto *sl = new QVBoxLayout(single);
    QButtonGroup *ritorno = radioGroup(single, sl, QStringLiteral("Scarica carta:"),
        {QStringLiteral("dalla parte opposta a cui entra"),
            QStringLiteral("dalla parte in cui entra")});
    b.radio(ritorno, sezione, QStringLiteral("RitornoStampa"), {false, true},
        sheetHint(QStringLiteral("RitornoStampa")));
    l->addWidget(single);
    m_singleSheetGroup = single;
    auto *cont = new QGroupBox(QStringLiteral("Parametri tipo stampante modulo continuo"));
    auto *cl = new QVBoxLayout(cont);
    QButtonGroup *taglio = radioGroup(cont, cl, QStringLiteral("Taglierina tipo taglio:"),
        {QStringLiteral("Nessuno"), QStringLiteral("Totale"), QStringLiteral("Parziale")});
    // The cutter choice is stored as 0 for none, 5 for total and 9 for partial. These are record
    // values, unrelated to the button ids 0, 1 and 2.
    b.radio(taglio, corrente, QStringLiteral("NR_TAGLIO_TIPO"), {0, 5, 9});
    auto *avanza = spinBox();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Avanza di n° righe prima di tagliare:"), avanza);
    cl->addLayout(form);
    b.spin(avanza, corrente, QStringLiteral("NR_TAGLIO_AVANZA"));
    QButtonGroup *copie = radioGroup(cont, cl, QStringLiteral("Numero copie:"),
        {QStringLiteral("Una copia"), QStringLiteral("Due copie")});
    // One copy stores 0 and two copies store 1. placeSheet reads this value when the pagination
    // sheet is placed, so a change made here decides which margin group appears there.
    b.radio(copie, sezione, QStringLiteral("ModuloContinuo"), {0, 1},
        sheetHint(QStringLiteral("ModuloContinuo")));
    l->addWidget(cont);
    m_continuousGroup = cont;
    auto *fonts = new QGroupBox(QStringLiteral("Caratteri:"));
    auto *fl = new QVBoxLayout(fonts);
    auto *grid = new DatasetGrid;
    grid->setDataset(&m_fattura->cdsStampanteFont());
    DatasetColumn uso(QStringLiteral("DD_TIPO"), QStringLiteral("Utilizzo nella stampa"), 160);
    // Only the description of the use is locked. The three number columns can be edited in the
    // grid, and the tool tip explains their codes.
    uso.readOnly = true;
    grid->setColumns({uso, DatasetColumn(QStringLiteral("NR_TIPO"), QStringLiteral("Tipo"), 80),
        DatasetColumn(QStringLiteral("NR_STILE"), QStringLiteral("Stile"), 80),
        DatasetColumn(QStringLiteral("NR_DIMENSIONE"), QStringLiteral("Dimensione"), 90)});
    grid->setSortable(false);
    grid->setToolTip(QStringLiteral("Tipo: 0 - Font 1, 1 - Font 2; Stile: 0 - Nessuno, 2 - "
                                    "Regolare, 4 - Condensato, 8 - Doppia passata; Dimensione: "
                                    "0 - Nessuno, 1 - Doppia altezza, 2 - Doppia larghezza, 3 - "
                                    "Corsivo, 4 - Sottolineato"));
    grid->setMaximumHeight(140);
    fl->addWidget(grid);
    l->addWidget(fonts);
}

// What the heading, the body and the foot of the document print.
void TFmWzdMain::buildLayoutSheet()
{
    SectionDataset *sezione = &m_fattura->cdsIniCuvodesk();
    FieldBindings &b = m_sheetBindings;
    QVBoxLayout *l = sheetLayout(2);
    auto *head = new QGroupBox(QStringLiteral("Intestazione "));
    auto *hl = new QFormLayout(head);
    // Makes a box, adds it to the given form and binds it to a true/false key. It captures locals
    // by reference, which is sound because it is called only while this method runs. The captions
    // are mostly samples of the line that the key switches on or off.
    const auto check = [&](QFormLayout *form, const QString &text, const QString &key) {
        auto *c = new QCheckBox(text);
        form->addRow(c);
        b.check(c, sezione, key, true, false, sheetHint(key));
        return c;
    };
    check(hl, QStringLiteral("Cameriere 1"), QStringLiteral("StampaCameriereTav"));
    check(hl, QStringLiteral("Trattoria Esempio - Via Roma 1 - 00100 Roma - P.IVA 00000000000"),
        QStringLiteral("StampaIntestaCliente"));
    check(hl, QStringLiteral("21/06/2006 09.01"), QStringLiteral("StampaOraDoc"));
    check(hl, QStringLiteral("Data della prenotazione invece di quella dell'operazione"),
        QStringLiteral("StampaDatiPrenotazione"));
    check(hl, QStringLiteral("RICEVUTA n. 999"), QStringLiteral("StampaDescriRicevutaInDoc"));
    check(hl, QStringLiteral("FATTURA 999"), QStringLiteral("StampaDescriFatturaInDoc"));
    check(hl, QStringLiteral("99999"), QStringLiteral("StampaProgressivo"));
    auto *dist = spinBox();
    hl->addRow(QStringLiteral("Colonna seconda parte:"), dist);
    b.spin(dist, sezione, QStringLiteral("DistIntesta"), sheetHint(QStringLiteral("DistIntesta")));
    l->addWidget(head);
    auto *body = new QGroupBox(QStringLiteral("Corpo "));
    auto *bl = new QFormLayout(body);
    check(bl, QStringLiteral("QTA' DESCRIZIONE                       PREZZO          IMPORTO"),
        QStringLiteral("StampaIntesta"));
    check(bl, QStringLiteral("5,00"), QStringLiteral("StampaPrezziUnitari"));
    auto *cols = new QHBoxLayout;
    // The four column positions share one row below the sample heading. Their order has to follow
    // the heading's: quantity, description, price, amount.
    for (const char *key : {"DistQta", "DistDescri", "DistValPrezzo", "DistValImporto"}) {
        auto *s = spinBox();
        cols->addWidget(s);
        b.spin(s, sezione, QLatin1String(key), sheetHint(QLatin1String(key)));
    }
    bl->addRow(QStringLiteral("  1   Pizza capricciosa"), cols);
    l->addWidget(body);
    auto *foot = new QGroupBox(QStringLiteral("Piè di pagina "));
    auto *fl = new QFormLayout(foot);
    auto *totale = spinBox();
    fl->addRow(QStringLiteral("T O T A L E  /  T O T.  N E T T O"), totale);
    b.spin(totale, sezione, QStringLiteral("DistTotale"), sheetHint(QStringLiteral("DistTotale")));
    check(
        fl, QStringLiteral("Quota per coperto €. 0,00"), QStringLiteral("StampaImportoProcapite"));
    auto *ultima = new QLineEdit;
    fl->addRow(QStringLiteral("Riga di cortesia:"), ultima);
    // This field is stored in the customer table and not in the INI section, which is why its tip
    // names a table and a column.
    b.edit(ultima, &m_fattura->tblCliente(), QStringLiteral("DD_ULTIMA_RIGA_DOC"),
        QStringLiteral("CLIENTE.DD_ULTIMA_RIGA_DOC"));
    auto *righe = new QCheckBox(
        QStringLiteral("Mantieni le righe della Rag. sociale cliente agganciato al conto"));
    fl->addRow(righe);
    // The box stands for a number of lines: ticked stores 5, unticked stores 1.
    b.check(righe, sezione, QStringLiteral("NumeroRighePP"), 5, 1,
        sheetHint(QStringLiteral("NumeroRighePP")));
    // Kept because placeSheet shows this box for section 1 only; the other boxes of the sheet
    // appear for both documents.
    m_richiestaFiscale = check(fl, QStringLiteral("RICHIEDERE DOCUMENTO FISCALE"),
        QStringLiteral("StampaRichiestaFiscale"));
    l->addWidget(foot);
}

// The margins and lengths of continuous and single sheets, with a test print each.
void TFmWzdMain::buildPaginationSheet()
{
    SectionDataset *sezione = &m_fattura->cdsIniCuvodesk();
    MemTable *corrente = &m_fattura->cdsStampanteCorrente();
    FieldBindings &b = m_sheetBindings;
    QVBoxLayout *l = sheetLayout(3);
    const auto testPrint = [this] {
        // Taken at the click and not when the sheet is built, because the same button serves both
        // documents and the page shown tells which one is to be printed.
        const int tag = WizardPages::tag(m_current);
        run([&] {
            // The print call receives only a document number and the section, not the values on
            // screen, so these have to be stored and posted first. If one of the steps throws, the
            // print is not started and the hint below is not shown.
            m_sheetBindings.store();
            m_fattura->PostAll();
            m.touchTables.StampaDocumentoProva(prelvo::TDmTouchTables::NumeroProva, tag);
            m.prompter.Informazione(QStringLiteral(
                "Se la stampa ha dei caratteri incomprensibili potrebbe essere necessario "
                "modificare i parametri di comunicazione avanzati nella pagina successiva a "
                "questa.\rPer maggiori informazioni contattare l'assistenza tecnica."));
        });
    };
    auto *cont = new QGroupBox(QStringLiteral("Modulo continuo"));
    auto *cf = new QFormLayout(cont);
    const auto spinRow
        = [&](QFormLayout *form, const QString &text, Dataset *ds, const QString &field) {
              auto *s = spinBox();
              form->addRow(text, s);
              // Only keys of the INI section get a tool tip; a field of the printer's record gets
              // an empty one.
              b.spin(s, ds, field, ds == sezione ? sheetHint(field) : QString());
          };
    spinRow(cf, QStringLiteral("Rientro:"), sezione, QStringLiteral("MargineSinistro"));
    spinRow(cf, QStringLiteral("Margine alto:"), sezione, QStringLiteral("MargineAlto"));
    spinRow(cf, QStringLiteral("Lunghezza totale:"), sezione, QStringLiteral("NumeroRigheTesto"));
    spinRow(cf, QStringLiteral("Salto pagina:"), corrente, QStringLiteral("NR_SALTO_PAGINA"));
    auto *contTest = new QPushButton(QStringLiteral("Stampa di prova"));
    contTest->setObjectName(QStringLiteral("stampaProvaContinuo"));
    cf->addRow(contTest);
    connect(contTest, &QPushButton::clicked, this, testPrint);
    l->addWidget(cont);
    m_continuousPages = cont;
    auto *single = new QGroupBox(QStringLiteral("Foglio singolo"));
    auto *sf = new QFormLayout(single);
    spinRow(sf, QStringLiteral("Margine alto:"), sezione, QStringLiteral("MargineAlto"));
    spinRow(sf, QStringLiteral("Lunghezza totale:"), sezione, QStringLiteral("NumeroRigheTesto"));
    spinRow(sf, QStringLiteral("Rientro:"), sezione, QStringLiteral("MargineSinistro"));
    spinRow(sf, QStringLiteral("Prima riga:"), corrente, QStringLiteral("NR_PRIMA_RIGA"));
    auto *preintesta = new QCheckBox(QStringLiteral("Int. Cliente"));
    sf->addRow(QStringLiteral("Stampa intestazione del cliente in testa? Fissa 3 r.:"), preintesta);
    // As with the customer lines on the layout sheet, the box stores numbers: 2 when ticked and 1
    // when not.
    b.check(preintesta, sezione, QStringLiteral("StampaPreintesta"), 2, 1,
        sheetHint(QStringLiteral("StampaPreintesta")));
    auto *singleTest = new QPushButton(QStringLiteral("Stampa di prova"));
    singleTest->setObjectName(QStringLiteral("stampaProvaFoglio"));
    sf->addRow(singleTest);
    connect(singleTest, &QPushButton::clicked, this, testPrint);
    l->addWidget(single);
    m_singlePages = single;
}

// The serial line's parameters.
void TFmWzdMain::buildAdvancedSheet()
{
    SectionDataset *sezione = &m_fattura->cdsIniCuvodesk();
    FieldBindings &b = m_sheetBindings;
    QVBoxLayout *l = sheetLayout(4);
    auto *form = new QFormLayout;
    auto *bits = new QComboBox;
    bits->addItem(QStringLiteral("DataBits da7"), QStringLiteral("da7"));
    bits->addItem(QStringLiteral("DataBits da8"), QStringLiteral("da8"));
    auto *parity = new QComboBox;
    parity->addItem(QStringLiteral("Parity paEven"), QStringLiteral("paEven"));
    parity->addItem(QStringLiteral("Parity paNone"), QStringLiteral("paNone"));
    auto *baud = new QComboBox;
    baud->setEditable(true);
    baud->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("7200"),
        QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200"),
        QStringLiteral("38400")});
    auto *timer = spinBox(5000);
    form->addRow(QStringLiteral("Bit per dati:"), bits);
    form->addRow(QStringLiteral("Parità:"), parity);
    form->addRow(QStringLiteral("Bit per secondo:"), baud);
    form->addRow(QStringLiteral("IntervalloTimer (valore consigliato 80):"), timer);
    l->addLayout(form);
    auto *bitsGroup = new QButtonGroup(this);
    Q_UNUSED(bitsGroup);
    // The lists store the value beside the text. A missing key shows the value the
    // printers read for it (8 data bits, no parity), and the page writes it: never a value
    // other than the one shown. A value the list does not offer joins the list as it is.
    const auto bindData = [&](QComboBox *combo, const QString &key, const QString &standard) {
        combo->setToolTip(sheetHint(key));
        // Sets the shown value before the signals below are connected, so that list and hidden
        // field start out equal without setting each other off.
        combo->setCurrentIndex(combo->findData(standard));
        // The hidden field stands between the list and the record: the binding reads and writes
        // its text, while the operator sees the list. Being a child of the list, it is deleted
        // with it.
        auto *proxy = new QLineEdit(standard, combo);
        proxy->hide();
        // The operator's choice goes into the hidden field as the stored value, not the caption:
        // "DataBits da7" puts "da7" there. The change comes back through the handler below, which
        // finds that row already current and stops.
        connect(combo, &QComboBox::currentIndexChanged, proxy,
            [combo, proxy] { proxy->setText(combo->currentData().toString()); });
        connect(
            proxy, &QLineEdit::textChanged, combo, [combo, proxy, key, standard](const QString &v) {
                // A load of a missing key empties the field. Putting the standard value in sends
                // the signal again with that text, and the nested call moves the list, so this one
                // has nothing left to do.
                if (v.isEmpty()) {
                    proxy->setText(standard);
                    return;
                }
                int i = combo->findData(v);
                if (i < 0) {
                    // A loaded value of "da5", for example, would be added as "DataBits da5" with
                    // "da5" as its data, and then selected. It remains in the list for the life of
                    // the window.
                    combo->addItem(key + QLatin1Char(' ') + v, v);
                    i = combo->count() - 1;
                }
                // The comparison ends the exchange between the two controls: when they already
                // agree, no further signal is sent.
                if (i != combo->currentIndex())
                    combo->setCurrentIndex(i);
            });
        // Bound after both connections exist, so that a value set by the binding also reaches the
        // list.
        b.edit(proxy, sezione, key);
    };
    bindData(bits, QStringLiteral("DataBits"), QStringLiteral("da8"));
    bindData(parity, QStringLiteral("Parity"), QStringLiteral("paNone"));
    // The speed needs no hidden field: its caption is the stored text, and the list is editable,
    // so a speed that is not offered can be typed.
    b.comboText(baud, sezione, QStringLiteral("BaudRate"), sheetHint(QStringLiteral("BaudRate")));
    b.spin(timer, sezione, QStringLiteral("IntervalloTimer"),
        sheetHint(QStringLiteral("IntervalloTimer")));
}

// ---- group 3: the sector printers

void TFmWzdMain::buildSectors()
{
    buildSectorsPresent();
    buildSectorTable();
    buildSectorPrinters();
    buildSectorChoice();
    buildSectorParameters();
    buildRoomSectors();
}

// " Esistono stampanti di settore? "
void TFmWzdMain::buildSectorsPresent()
{
    Page &p = m_page[WizardPages::Settori];
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File .ini di configurazione:")));
    row->addWidget(new QLabel(QStringLiteral("Cuvodesk.ini")), 1);
    p.body->addLayout(row);
    m_settoriPresenti
        = radioGroup(p.widget, p.body, QStringLiteral(" Esistono stampanti di settore? "),
            {QStringLiteral("No"), QStringLiteral("Sì")});
    // The group is not in the page's bindings, so its buttons get their tips here. loadAll checks
    // the right button from the record, and the leave hook below carries the answer back.
    for (QAbstractButton *button : m_settoriPresenti->buttons())
        button->setToolTip(QStringLiteral("[Stampa Settori] UsaStampaSettori"));
    connect(m_settoriPresenti, &QButtonGroup::idClicked, this, [this] { applyRules(); });
    // Passes the answer as a boolean, true only for the second button. A group with nothing
    // checked has id -1 and so counts as "No".
    p.leave = [this] { m_settore->LeavePage3(m_settoriPresenti->checkedId() == 1); };
}

// The sectors, with whether each prints and prints prices.
void TFmWzdMain::buildSectorTable()
{
    TDmSettore &s = *m_settore;
    Page &p = m_page[WizardPages::GestioneSettori];
    m_sectorGrid31 = new DatasetGrid;
    // This table also feeds the sector lists of three later pages. Its order, filter and current
    // row are shared with them, which is why the pages that change order or filter put them back
    // in their leave hooks.
    m_sectorGrid31->setDataset(&s.tabT_Settori());
    DatasetColumn stampa(QStringLiteral("STAMPASETTORE"), QStringLiteral("Stampa settore"), 110);
    DatasetColumn prezzi(
        QStringLiteral("FL_STAMPAPREZZI"), QStringLiteral("Stampa prezzi nel settore"), 160);
    // Makes the two columns tick boxes over a text field, with "S" for ticked and "N" for
    // unticked. The loop works on the local columns, so it has to come before setColumns copies
    // them into its list.
    for (DatasetColumn *c : {&stampa, &prezzi}) {
        c->checkedValue = QStringLiteral("S");
        c->uncheckedValue = QStringLiteral("N");
    }
    m_sectorGrid31->setColumns(sectorColumns() + QList<DatasetColumn> {stampa, prezzi});
    m_sectorGrid31->setErrorHandler([this](const QString &text) { m.prompter.Errore(text); });
    p.body->addWidget(m_sectorGrid31);
    const auto [add, del] = buttonPair(p.body, QStringLiteral("Aggiungi un nuovo settore"),
        QStringLiteral("Elimina il settore selezionato settore"));
    connect(
        add, &QPushButton::clicked, this, [this] { run([this] { m_settore->NuovoSettore(); }); });
    connect(del, &QPushButton::clicked, this, [this] {
        // An empty table ends the handler before the question is asked, as there is no current
        // sector to delete.
        if (m_settore->tabT_Settori().isEmpty()
            || !m.prompter.Conferma(QStringLiteral(
                "Sei sicuro di voler eliminare un settore? Premi il tasto [Sì] per continuare "
                "\r\noppure il tasto [No] per rinunciare.")))
            return;
        run([this] { m_settore->tabT_Settori().deleteRecord(); });
    });
    p.enter
        = [this] { m_settore->tabT_Settori().setIndexFieldNames(QStringLiteral("DESCRIZIONE")); };
    p.leave = [this] {
        // Posted before the order changes. If posting fails, the exception skips the next line and
        // the operator stays on a page that is still sorted by description, as its enter hook set
        // it.
        m_settore->PostAll();
        m_settore->tabT_Settori().setIndexFieldNames(QStringLiteral("ID"));
    };
}

// Which printer prints which sector.
void TFmWzdMain::buildSectorPrinters()
{
    TDmSettore &s = *m_settore;
    Page &p = m_page[WizardPages::AssociazioneStampanti];
    auto *assoc = new QGroupBox(QStringLiteral("Associazione Settore di stampa a stampante "));
    auto *al = new QVBoxLayout(assoc);
    m_associations = new DatasetGrid;
    m_associations->setDataset(&s.CdsIniCuvodeskSettori());
    m_associations->setColumns(
        {DatasetColumn(QStringLiteral("nr_sezione"), QStringLiteral("Codice settore"), 110),
            DatasetColumn(QStringLiteral("Stampante"), QStringLiteral("Stampante"), 300)});
    m_associations->setReadOnly(true);
    al->addWidget(m_associations);
    const auto [add, del] = buttonPair(al, QStringLiteral("Aggiungi"), QStringLiteral("Elimina"));
    p.body->addWidget(assoc);
    auto *lower = new QHBoxLayout;
    auto *printers = new QGroupBox(QStringLiteral("Stampanti disponibili "));
    auto *pl = new QVBoxLayout(printers);
    m_printerChoice = new QComboBox;
    m_printerChoice->setObjectName(QStringLiteral("printerChoice"));
    // Editable, so a printer name missing from the supplied list can be typed; the add button
    // takes the current text and not a row number.
    m_printerChoice->setEditable(true);
    m_printerChoice->addItems(m.printers);
    pl->addWidget(m_printerChoice);
    pl->addStretch(1);
    lower->addWidget(printers);
    auto *sectors = new QGroupBox(QStringLiteral("Settore da stampare "));
    auto *sl = new QVBoxLayout(sectors);
    m_sectors32 = codeList(s.tabT_Settori());
    sl->addWidget(m_sectors32);
    lower->addWidget(sectors);
    p.body->addLayout(lower);
    connect(add, &QPushButton::clicked, this, [this] {
        run([this] {
            Table &t = m_settore->tabT_Settori();
            // An empty sector list gives 0 in place of an ID, and the decision on that value is
            // left to Aggiungi. run() shows the message if it refuses by throwing.
            m_settore->Aggiungi(m_printerChoice->currentText(),
                t.isEmpty() ? 0 : t.value(QStringLiteral("ID")).toInt());
        });
    });
    connect(del, &QPushButton::clicked, this, [this] {
        SectionDataset &a = m_settore->CdsIniCuvodeskSettori();
        // active() is tested first, since the association records may not be open. Without a
        // current association nothing is asked.
        if (!a.active() || a.isEmpty()
            || !m.prompter.Conferma(QStringLiteral(
                "Si è sicuri di voler cancellare l'associazione corrente? Premere il tasto "
                "\r\n[Sì] per confermare o [no] per annullare l'operazione.")))
            return;
        // The association is identified by its section number, which is the sector's code shown in
        // the first column.
        run([this, &a] { m_settore->RimuoviStampante(a.section()); });
    });
    // The filter acts on the shared sector table, so it is set on entry and cleared on leaving;
    // otherwise it would still narrow the sector lists of other pages.
    p.enter = [this] { m_settore->SetFiltroSettori(true); };
    p.leave = [this] {
        m_settore->SetFiltroSettori(false);
        m_settore->PostAll();
    };
}

// The sector whose parameters the next page shows.
void TFmWzdMain::buildSectorChoice()
{
    TDmSettore &s = *m_settore;
    Page &p = m_page[WizardPages::ConfigurazioneSettori];
    m_sectors33 = new DatasetGrid;
    m_sectors33->setObjectName(QStringLiteral("sectors33"));
    m_sectors33->setDataset(&s.tabT_Settori());
    m_sectors33->setColumns({DatasetColumn(
                                 QStringLiteral("ID"), QStringLiteral("Codice settore"), 110),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione settore"), 240)});
    m_sectors33->setReadOnly(true);
    p.body->addWidget(m_sectors33);
    p.body->addWidget(readOnlyText(QStringLiteral(
        "In questo punto è possibile modificare la configurazione di ogni singolo settore.\n"
        "Scegliere il settore nell'elenco e premere \"Avanti\".")));
    p.enter = [this] { m_settore->SetFiltroSettori(true); };
    // Runs only on a forward move, before the page is stored and left, so the filter is still on
    // and the current row is the operator's choice. Going back needs no chosen sector. An
    // exception from the check keeps the page; an empty list passes 0.
    p.next = [this] {
        Table &t = m_settore->tabT_Settori();
        m_settore->CheckSettoreScelto(t.isEmpty() ? 0 : t.value(QStringLiteral("ID")).toInt());
    };
    p.leave = [this] {
        // Posting comes first, so a failure leaves the filter in place along with the page that
        // needs it.
        m_settore->PostAll();
        m_settore->SetFiltroSettori(false);
    };
}

// The chosen sector's printer parameters and its test print.
void TFmWzdMain::buildSectorParameters()
{
    TDmSettore &s = *m_settore;
    Page &p = m_page[WizardPages::ParametriSettore];
    SectionDataset *sett = &s.CdsIniCuvodeskSettori();
    // Literal "<n>" is shown in the tip, because the section changes with the chosen sector while
    // the tip is set only once.
    const auto settHint = [](const QString &key) { return QStringLiteral("[Settore<n>] ") + key; };
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Settore:")));
    m_sectorName = new QLabel;
    row->addWidget(m_sectorName, 1);
    p.body->addLayout(row);
    auto *group = new QGroupBox(QStringLiteral("Parametri del settore selezionato "));
    auto *form = new QFormLayout(group);
    auto *printer = new QLineEdit;
    printer->setReadOnly(true);
    form->addRow(QStringLiteral("Stampante scelta"), printer);
    p.bindings.edit(
        printer, sett, QStringLiteral("Stampante"), settHint(QStringLiteral("Stampante")));
    m_lineFeed = new QCheckBox(QStringLiteral("Avanzamento riga"));
    form->addRow(m_lineFeed);
    p.bindings.check(m_lineFeed, sett, QStringLiteral("SendLineFeed"), true, false,
        settHint(QStringLiteral("SendLineFeed")));
    m_lineSpacing = spinBox();
    form->addRow(QStringLiteral("Interlinea"), m_lineSpacing);
    p.bindings.spin(m_lineSpacing, sett, QStringLiteral("LineSpacing"),
        settHint(QStringLiteral("LineSpacing")));
    // Line spacing can be edited only while line feed is ticked. The signal comes only when the
    // box changes, so the enter hook sets the first state itself.
    connect(m_lineFeed, &QCheckBox::toggled, m_lineSpacing, &QWidget::setEnabled);
    auto *pretaglio = spinBox();
    form->addRow(QStringLiteral("Righe pre taglio"), pretaglio);
    p.bindings.spin(pretaglio, sett, QStringLiteral("RighePretaglio"),
        settHint(QStringLiteral("RighePretaglio")));
    auto *cut = new QCheckBox(QStringLiteral("Taglio carta"));
    form->addRow(cut);
    p.bindings.check(
        cut, sett, QStringLiteral("SendCut"), true, false, settHint(QStringLiteral("SendCut")));
    auto *pitchBox = new QVBoxLayout;
    QButtonGroup *pitch = radioGroup(group, pitchBox, QStringLiteral("Dimensione"),
        {QStringLiteral("0 (cpi10)"), QStringLiteral("1 (cpi12)"), QStringLiteral("2 (cpi15)")});
    form->addRow(pitchBox);
    p.bindings.radio(
        pitch, sett, QStringLiteral("Pitch"), {0, 1, 2}, settHint(QStringLiteral("Pitch")));
    auto *test = new QPushButton(QStringLiteral("Stampa di prova"));
    test->setObjectName(QStringLiteral("stampaProvaSettore"));
    form->addRow(test);
    p.body->addWidget(group);
    p.body->addWidget(readOnlyText(QStringLiteral(
        "Premere \"Stampa di prova\" per verificare le impostazioni con una stampa, oppure "
        "\"Indietro\" per scegliere un altro settore.")));
    connect(test, &QPushButton::clicked, this, [this, &p] {
        run([&] {
            // The print gets only the section number, so the values on screen are stored and the
            // open edit is posted before it. With no edit open, postIfEditing leaves the record
            // alone.
            p.bindings.store();
            SectionDataset &a = m_settore->CdsIniCuvodeskSettori();
            a.postIfEditing();
            m_settore->StampaProvaSettore(a.section());
        });
    });
    p.enter = [this, &p] {
        // moveTo loads the bindings after this hook, but the line below needs the box in its
        // loaded state already.
        p.bindings.load();
        // If the box was unticked before and is unticked after the load, no toggled signal is
        // sent, and the spacing would otherwise keep the enabled state it was built with.
        m_lineSpacing->setEnabled(m_lineFeed->isChecked());
        const int sector = m_settore->CdsIniCuvodeskSettori().section();
        // The sector comes from the section selected in the settings records, not from the row
        // left in the sector table. The table is moved to that sector first, so the name read next
        // belongs to the parameters shown.
        m_settore->LocateTabSettore(sector);
        m_sectorName->setText(
            m_settore->tabT_Settori().value(QStringLiteral("DESCRIZIONE")).toString());
    };
    p.leave = [this] { m_settore->PostAll(); };
}

// The sector printer of each room's orders.
void TFmWzdMain::buildRoomSectors()
{
    TDmSettore &s = *m_settore;
    Page &p = m_page[WizardPages::TagliandoRiepilogativo];
    auto *group
        = new QGroupBox(QStringLiteral("Indica su quale stampante di settore indirizzare le "
                                       "comande prevenienti dalle sale: "));
    auto *gl = new QHBoxLayout(group);
    auto *rl = new QVBoxLayout;
    rl->addWidget(new QLabel(QStringLiteral("Elenco sale")));
    m_rooms = codeList(s.tblT_Sala());
    rl->addWidget(m_rooms);
    gl->addLayout(rl);
    auto *sl = new QVBoxLayout;
    sl->addWidget(new QLabel(QStringLiteral("Elenco settori")));
    // The same sector table as on the earlier pages. Their leave hooks have removed the filter and
    // restored the order by ID, and this page adds no enter hook of its own.
    m_roomSectors = codeList(s.tabT_Settori());
    sl->addWidget(m_roomSectors);
    gl->addLayout(sl);
    p.body->addWidget(group);
    auto *assoc = new QGroupBox(QStringLiteral("Sale associate a Settori"));
    auto *al = new QVBoxLayout(assoc);
    const auto [associa, elimina]
        = buttonPair(al, QStringLiteral("Associa"), QStringLiteral("Elimina associazione"));
    m_roomAssociations = new DatasetGrid;
    m_roomAssociations->setDataset(&s.tblT_SalaSettore());
    m_roomAssociations->setColumns(
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Sala"), 180),
            DatasetColumn(QStringLiteral("SETTORESTAMPA"), QStringLiteral("Codice"), 60),
            DatasetColumn(QStringLiteral("SETTORE"), QStringLiteral("Settore"), 180)});
    m_roomAssociations->setReadOnly(true);
    al->addWidget(m_roomAssociations);
    p.body->addWidget(assoc);
    connect(associa, &QPushButton::clicked, this,
        [this] { run([this] { m_settore->AssociaSala(0); }); });
    // Both buttons call one method: 0 associates, 1 removes the association. No room or sector is
    // passed, so the module has to take them from its own records.
    connect(elimina, &QPushButton::clicked, this,
        [this] { run([this] { m_settore->AssociaSala(1); }); });
    p.leave = [this] { m_settore->PostAll(); };
}

void TFmWzdMain::buildEnd()
{
    // No hooks or bindings are attached here. moveTo and Chiudi allow for that: they test a hook
    // before calling it and handle empty bindings like the others.
    Page &p = m_page[WizardPages::Fine];
    auto *text = new QLabel(QStringLiteral("Configurazione terminata."));
    p.body->addWidget(text);
}
