/*
 * Runs the full-screen main menu: a column of up to seven menu buttons, the list of forms under
 * the chosen one, and a status bar. The constructor builds the widgets, loads the operator's
 * rights and selects the first menu; positions come later, from resizeEvent through layoutPanels.
 * Choosing a button refills the list, and opening an item goes through openForm, which blocks
 * until that form closes and then refreshes the settings and status bar. One event filter handles
 * Enter in the list, double clicks on background and captions, and the closing of forms that
 * aren't dialogs.
 */
#include "TFRM_MENU.h"

#include "Database.h"
#include "DeskGlobals.h"
#include "FormBase.h"
#include "IniFile.h"
#include "SystemClock.h"
#include "TAnalogClock.h"
#include "TCurrentUser.h"
#include "TDbFailOver.h"
#include "TDeskPrompter.h"
#include "TGlobalSettings.h"
#include "TPicMultiListBox.h"
#include "TRotateLabel3D.h"
#include "TTiledBitmap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace {
// Ten consecutive numbers share a picture and the seven pictures repeat: 1 to 10 give the first,
// 61 to 70 the last, 71 the first again. Expects k of 1 or more. Menu buttons pass ten times their
// menu number, so menu 3 (k = 30) shows the same picture as items 21 to 30.
QPixmap itemPicture(int k)
{
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_DirIcon,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogContentsView, QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon};
    return QApplication::style()->standardIcon(icons[((k - 1) / 10) % 7]).pixmap(32, 32);
}

// A half of the menu: the panel and, inside it, the strip with the rotated caption.
struct MenuHalf {
    QWidget *panel;
    QWidget *strip;
    TRotateLabel3D *label;
};
// Creates the widgets without placing them, as layoutPanels sets all the geometry. The caption
// sends its events to the menu's filter, which is how a double click on it swaps the two halves.
MenuHalf newMenuHalf(QWidget *menu, const QString &panelName, const QString &stripName,
    const QString &labelName, const QString &caption)
{
    MenuHalf half;
    half.panel = new QWidget(menu);
    half.panel->setObjectName(panelName);
    half.panel->setAutoFillBackground(true);
    half.strip = new QWidget(half.panel);
    half.strip->setObjectName(stripName);
    half.label = new TRotateLabel3D(half.strip);
    half.label->setObjectName(labelName);
    half.label->setCaption(caption);
    half.label->installEventFilter(menu);
    return half;
}

// Plain tile for when no picture is set, its file is missing or it can't be loaded.
QPixmap defaultBackground()
{
    QPixmap tile(64, 64);
    tile.fill(QColor(0x2F, 0x55, 0x7F));
    return tile;
}
} // namespace

// Passed to the rights object both when the list is filled and when a form is opened, so the two
// apply the same test.
bool TFRM_MENU::formAvailable(const QString &formName) const
{
    return m_forms.has(formName);
}

TFRM_MENU::TFRM_MENU(Database *rrConfig, const TCurrentUser &user, TDeskPrompter &prompter,
    const TMenuDispatch &forms, TGlobalSettings &settings, IniFile &settingsIni, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_prompter(prompter)
    , m_forms(forms)
    , m_settings(settings)
    , m_settingsIni(settingsIni)
    , m_currentUser(user)
{
    setObjectName(QStringLiteral("FRM_MENU"));
    setWindowTitle(QStringLiteral("Menù di Cuvodesk"));

    // The background is created first because later siblings are stacked above it; created after
    // the panels it would cover them.
    buildBackground();
    buildListPanel();
    buildButtonPanel();
    buildStatusBar();
    // The window has no frame and so no minimise button of its own; this one takes its place.
    m_iconize = FormBase::AddPlainButton(this, nullptr,
        {QStringLiteral("BTN_ICONIZE"), QStringLiteral("_"), true, 0,
            QStringLiteral("riduce ad icona ") + QApplication::applicationName()});
    m_iconize->setFixedSize(24, 22);
    connect(m_iconize, &QPushButton::clicked, this, &QWidget::showMinimized);
    // Needs the list and the buttons to exist already: it shows the permitted buttons and may
    // select the first menu, which fills the list.
    loadRights(rrConfig);
    // Dereferences rrConfig, so the menu can't be built without a configuration database.
    SetSessionPrivateDir(rrConfig->session(),
        m_settingsIni.readString(QStringLiteral("Database"), QStringLiteral("PrivateDir")));
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                       : QRect(0, 0, 1024, 768);
    // Comes after all the building, because resizeEvent and layoutPanels touch nearly every child
    // widget.
    resize(screen.size());
}

void TFRM_MENU::buildBackground()
{
    m_background = new desk::TTiledBitmap(this);
    m_background->setObjectName(QStringLiteral("TiledBitmap1"));
    QPixmap bg;
    if (!m_settings.BitmapSfondo.isEmpty() && QFileInfo::exists(m_settings.BitmapSfondo))
        bg.load(m_settings.BitmapSfondo);
    // A failed load leaves the pixmap null, the same as having no picture, so one test covers both
    // cases.
    m_background->setBitmap(bg.isNull() ? defaultBackground() : bg);
    m_background->installEventFilter(this);
}

void TFRM_MENU::buildListPanel()
{
    const MenuHalf list = newMenuHalf(this, QStringLiteral("Panel1"), QStringLiteral("PAN_LEFT"),
        QStringLiteral("RLBL_LOGO"), QApplication::applicationName());
    m_panel1 = list.panel;
    m_panLeft = list.strip;
    m_logo = list.label;
    m_list = new TPicMultiListBox(m_panel1);
    m_list->setObjectName(QStringLiteral("LISTMENU"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemHeight(40);
    // Each item is "caption|form name": the picture, then the caption over the rest of the
    // row; the form name (column 1) stays hidden with its width of 0.
    m_list->setPicLeftMargin(4);
    m_list->setPicItemWidth(36);
    m_list->setTextMargin(4);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { openSelectedItem(); });
}

void TFRM_MENU::buildButtonPanel()
{
    const MenuHalf buttons
        = newMenuHalf(this, QStringLiteral("Panel2"), QStringLiteral("PAN_RIGHT"),
            QStringLiteral("RLBL_MENU"), QStringLiteral("Pannello di Controllo"));
    m_panel2 = buttons.panel;
    m_panRight = buttons.strip;
    m_menuLabel = buttons.label;
    // The column of the seven menus (captioned and shown by the profile's rights), then the
    // exit; placed by layoutPanels.
    QList<FormBase::ButtonField> column;
    for (int i = 1; i <= 7; ++i)
        column.append({QStringLiteral("BTN_MENU%1").arg(i), {}});
    column.append({QStringLiteral("BTN_USCITA"), QStringLiteral("&Uscita")});
    const QList<QPushButton *> made = FormBase::AddButtons(m_panel2, nullptr, column);
    // Positions run from 1 in m_buttons but from 0 in the returned list, hence the i - 1. Each
    // button starts hidden until loadRights finds a caption for it.
    for (int i = 1; i <= 7; ++i) {
        QPushButton *b = made.at(i - 1);
        b->setCheckable(true);
        b->hide();
        // The position is captured by value; a reference to the loop variable would dangle by the
        // time of the click.
        connect(b, &QPushButton::clicked, this, [this, i] { selectMenu(i); });
        m_buttons[size_t(i)] = b;
    }
    m_exit = made.last();
    connect(m_exit, &QPushButton::clicked, this, &TFRM_MENU::askExit);
    m_clock = new TAnalogClock(m_panel2);
    m_clock->setObjectName(QStringLiteral("AnalogClock1"));
    // Besides showing the time, the clock's timer drives the lock key indicators. It stays
    // disabled until the first activation.
    m_clock->setInterval(500);
    m_clock->setEnabled(false);
    connect(m_clock, &TAnalogClock::OnTimer, this, &TFRM_MENU::updateLockKeys);
}

void TFRM_MENU::buildStatusBar()
{
    m_panel3 = new QWidget(this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setAutoFillBackground(true);
    auto *status = new QHBoxLayout(m_panel3);
    status->setContentsMargins(4, 2, 4, 2);
    // The operator (taking the rest of the line), the date and the time, set at every
    // activation.
    using FormBase::CaptionRow;
    const FormBase::FormFields shown = FormBase::LayOutLine(m_panel3, status, nullptr,
        {
            CaptionRow(0, 0, {}, QStringLiteral("Panel4"), 1, QStringLiteral("Panel4")),
            CaptionRow(0, 0, {}, QStringLiteral("PAN_DATE"), 1, QStringLiteral("PAN_DATE")),
            CaptionRow(0, 0, {}, QStringLiteral("PAN_TIME"), 1, QStringLiteral("PAN_TIME")),
        });
    m_user = qobject_cast<QLabel *>(shown.control(QStringLiteral("Panel4")));
    m_date = qobject_cast<QLabel *>(shown.control(QStringLiteral("PAN_DATE")));
    m_time = qobject_cast<QLabel *>(shown.control(QStringLiteral("PAN_TIME")));
    status->setStretchFactor(m_user, 1);
    // The lock keys' indicators: shown only, never pressed nor focused.
    const QList<QPushButton *> locks = FormBase::AddButtons(m_panel3, status,
        {
            {QStringLiteral("BTN_NUM"), QStringLiteral("Bloc Num"), false},
            {QStringLiteral("BTN_CAPS"), QStringLiteral("Bloc Maiusc"), false},
            {QStringLiteral("BTN_SCRL"), QStringLiteral("Bloc Scorr"), false},
        });
    // The order Num, Caps, Scroll is relied on by updateLockKeys, which sets the indicators by
    // index.
    for (size_t i = 0; i < 3; ++i) {
        QPushButton *b = locks.at(qsizetype(i));
        b->setCheckable(true);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFixedWidth(b->sizeHint().width());
        m_locks[i] = b;
    }
    // Kept as a replaceable function, so the key states can be supplied from another source.
    m_readLocks = [] { return KeyboardLocks::read(); };
    m_panel3->setFixedHeight(26);
}

// Loads the profile's rights, then matches button positions to menus: menuAt(i) gives the menu
// number for position i, and an empty caption leaves that button hidden.
void TFRM_MENU::loadRights(Database *rrConfig)
{
    m_rights.load(rrConfig, m_currentUser.Profilo, m_settings.ConfiguraPalmare);
    for (int i = 1; i <= 7; ++i) {
        const QString caption = TMenuCatalogue::menuCaption(m_rights.menuAt(i));
        if (caption.isEmpty())
            continue;
        m_buttons[size_t(i)]->setText(caption);
        m_buttons[size_t(i)]->setIcon(itemPicture(m_rights.menuAt(i) * 10));
        m_buttons[size_t(i)]->show();
    }
    // The window itself isn't shown yet, so isVisible() would be false here; isVisibleTo asks
    // whether the button will appear once the window does. If the first button is hidden, no menu
    // is selected at the start.
    if (m_buttons[1]->isVisibleTo(this))
        selectMenu(1);
}

TFRM_MENU::~TFRM_MENU() = default;

void TFRM_MENU::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_iconize->move(width() - m_iconize->width() - 2, 1);
    // Must precede layoutPanels, which takes the status bar's top edge as the end of the work
    // area.
    m_panel3->setGeometry(6, height() - m_panel3->height() - 6, width() - 12, m_panel3->height());
    layoutPanels();
}

// Centres the two halves side by side above the status bar, with their order set by MenuSinistra.
// In a 1024 x 768 window the bar starts at 736, so h is 440; the halves are 394 and 254 wide, 648
// together, which puts the first at x 188, the second at x 582 and both at y 148.
void TFRM_MENU::layoutPanels()
{
    const int strip = 34;
    const int listWidth = 360;
    const int buttonsWidth = 220;
    // The work area ends at the status bar (DeskWorkAreaHeight() for the other windows).
    const int workArea = m_panel3->y();
    const int h = qMin(440, qMax(200, workArea - 40));
    const bool swapped = m_settings.MenuSinistra == 1;
    // Both halves are hidden while their parts move and shown again at the end, so the
    // intermediate positions aren't seen.
    m_panel1->hide();
    m_panel2->hide();
    m_panel1->resize(strip + listWidth, h);
    m_panel2->resize(buttonsWidth + strip, h);
    const int total = m_panel1->width() + m_panel2->width();
    const int left = (width() - total) / 2;
    const int top = (workArea - h) / 2;
    QWidget *first = swapped ? m_panel2 : m_panel1;
    QWidget *second = swapped ? m_panel1 : m_panel2;
    first->move(left, top);
    second->move(left + first->width(), top);
    // Strips on the outer edges: PAN_LEFT left of the list normally, PAN_RIGHT right of the
    // buttons.
    m_panLeft->setGeometry(swapped ? listWidth : 0, 0, strip, h);
    m_list->setGeometry(swapped ? 0 : strip, 0, listWidth, h);
    // setColumn picks the column that the next setColumnWidth applies to. The caption gets 360 -
    // 36 - 4 = 320 pixels, the form name 0, and the selection returns to column 0 at the end.
    m_list->setColumn(0);
    m_list->setColumnWidth(listWidth - m_list->PicItemWidth() - m_list->PicLeftMargin());
    m_list->setColumn(1);
    m_list->setColumnWidth(0);
    m_list->setColumn(0);
    m_panRight->setGeometry(swapped ? 0 : buttonsWidth, 0, strip, h);
    m_logo->setGeometry(0, 0, strip, h);
    m_menuLabel->setGeometry(0, 0, strip, h);
    // The captions turn in opposite directions and exchange them when the halves are swapped.
    m_logo->setFontEscapement(swapped ? 2700 : 900);
    m_menuLabel->setFontEscapement(swapped ? 900 : 2700);
    // With the halves swapped the strip lies on the left, so the buttons start beyond it, at 42
    // instead of 8.
    const int bx = swapped ? strip + 8 : 8;
    int y = 8;
    // Hidden buttons keep their slot, so a missing menu leaves a gap rather than moving the others
    // up. After seven steps of 40 from 8, y is 288 and the exit button lands at 292.
    for (int i = 1; i <= 7; ++i) {
        m_buttons[size_t(i)]->setGeometry(bx, y, buttonsWidth - 16, 36);
        y += 40;
    }
    m_exit->setGeometry(bx, y + 4, buttonsWidth - 16, 32);
    m_clock->setGeometry(bx + (buttonsWidth - 16 - 90) / 2, h - 98, 90, 90);
    m_panel1->show();
    m_panel2->show();
}

void TFRM_MENU::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onActivate();
    m_list->setFocus();
}

// Runs at each show and again after an opened form closes, so that settings saved meanwhile are
// read back. It also starts the clock, and with it the lock key updates.
void TFRM_MENU::onActivate()
{
    m_settings.LoadSettings(m_settingsIni, &m_prompter);
    m_user->setText(QStringLiteral(" Utente: ") + m_currentUser.NomeUtente);
    m_date->setText(QLocale().toString(SystemClock::today(), QLocale::LongFormat));
    m_time->clear();
    m_clock->setEnabled(true);
}

void TFRM_MENU::updateLockKeys()
{
    const KeyboardLocks k = m_readLocks ? m_readLocks() : KeyboardLocks {};
    m_locks[0]->setChecked(k.numLock);
    m_locks[1]->setChecked(k.capsLock);
    m_locks[2]->setChecked(k.scrollLock);
}

void TFRM_MENU::selectMenu(int position)
{
    // The buttons are checkable and a click toggles them, so the states are set before the early
    // return; otherwise clicking the current menu again would leave its button unchecked.
    for (int i = 1; i <= 7; ++i)
        m_buttons[size_t(i)]->setChecked(i == position);
    // Reselecting the current menu keeps the list and its selected row as they are.
    if (position == m_current)
        return;
    m_current = position;
    loadItems();
}

void TFRM_MENU::loadItems()
{
    m_list->clear();
    // 99 stands for no menu chosen, and the list then stays empty.
    if (m_current == 99)
        return;
    for (const TMenuCatalogue::Item *i :
        m_rights.itemsOf(m_current, [this](const QString &name) { return formAvailable(name); })) {
        // Giving the list as parent appends the item and hands over its ownership; clear() above
        // deletes the earlier ones.
        auto *item = new QListWidgetItem(i->caption + QLatin1Char('|') + i->formName, m_list);
        item->setData(TPicMultiListBox::PictureRole, itemPicture(i->k));
    }
    // Selecting the first row lets Enter open something straight away.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

bool TFRM_MENU::openSelectedItem()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item) {
        m_list->setFocus();
        return false;
    }
    const QString text = item->text();
    // The text splits at the first bar, so a caption must not contain one. Without a bar an empty
    // form name goes on to openForm.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return openForm(bar < 0 ? QString() : text.mid(bar + 1));
}

// Opens a form and returns only after it has closed. The result is false if the rights refuse the
// name or no form is created, true once the form has been shown and closed.
bool TFRM_MENU::openForm(const QString &formName)
{
    if (!m_rights.allows(formName, [this](const QString &name) { return formAvailable(name); })) {
        m_list->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<QWidget> form;
    // The wait cursor is restored on both paths; an exception from the form's creation would
    // otherwise leave it set for the whole application.
    try {
        form.reset(m_forms.create(formName, nullptr));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!form)
        return false;
    const QRect screen = QApplication::primaryScreen()->geometry();
    // Centred vertically in the space above the status bar, not on the whole screen.
    form->move(DeskGlobals::CentredLeft(screen.width(), form->width()),
        (m_panel3->y() - form->height()) / 2);
    const bool hide = m_settings.NascondiMenu == 0;
    if (hide) {
        m_panel1->hide();
        m_panel2->hide();
    }
    m_iconize->setEnabled(false);
    // The destructor brings the menu back on every way out of the function, exceptions included.
    // Being declared after form, it runs before the form is destroyed.
    struct Restore {
        TFRM_MENU *menu;
        bool hidden;
        ~Restore()
        {
            if (hidden) {
                menu->m_panel1->show();
                menu->m_panel2->show();
            }
            menu->m_iconize->setEnabled(true);
            menu->m_list->setFocus();
        }
    } restore {this, hide};
    form->setWindowModality(Qt::ApplicationModal);
    if (auto *dialog = qobject_cast<QDialog *>(form.get())) {
        dialog->exec();
    } else {
        // A plain widget has no exec(), so a local event loop does the waiting. The form carries a
        // pointer to that loop in a property, and eventFilter quits the loop on the form's Close
        // event.
        QEventLoop loop;
        // The unique_ptr owns the form; letting Qt delete it on close as well would destroy it
        // twice.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->installEventFilter(this);
        form->setProperty("deskModalLoop", QVariant::fromValue(static_cast<void *>(&loop)));
        form->show();
        loop.exec();
    }
    onActivate();
    return true;
}

// Asks before closing the menu, with the list of unprinted receipts in front of the question when
// there are some. The receipt check is optional: with no function set, only the plain question is
// asked.
void TFRM_MENU::askExit()
{
    // Keeps the button drawn as pressed while the question is open.
    m_exit->setDown(true);
    m_panel1->hide();
    const QString title = QApplication::applicationName();
    QString question;
    QString lines;
    if (m_unprinted && m_unprinted(&lines) > 0)
        question = QStringLiteral("Sono presenti le seguenti ricevute non stampate:\n\r") + lines
            + QStringLiteral("\n\rSe si desidera stamparle non uscire da ") + title
            + QStringLiteral("\n\red eseguire la 'Stampa ricevute accantonate'\n\r");
    const bool yes
        = m_prompter.askConfirmYesNo(question + QStringLiteral("Confermare l'uscita da ") + title);
    m_exit->setDown(false);
    if (yes) {
        close();
        return;
    }
    m_panel1->show();
    m_list->setFocus();
}

void TFRM_MENU::chooseBackground()
{
    TGlobalSettings &s = m_settings;
    const QString file = QFileDialog::getOpenFileName(this,
        QStringLiteral("Immagine di Sfondo del Pannello di Controllo"), s.BitmapSfondo,
        QStringLiteral("Bitmap (*.bmp)"));
    // Cancelling the file dialog gives an empty name and leaves both picture and settings
    // unchanged.
    if (file.isEmpty())
        return;
    QPixmap pix;
    if (pix.load(file))
        m_background->setBitmap(pix);
    s.BitmapSfondo = file.left(80);
    s.SaveSettings(m_settingsIni);
}

void TFRM_MENU::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // An ignored close leaves the menu open, so closed() goes out only once the close has been
    // accepted.
    if (event->isAccepted())
        emit closed();
}

bool TFRM_MENU::eventFilter(QObject *watched, QEvent *event)
{
    // The property marks forms opened by openForm. This branch doesn't consume the event, so the
    // form still goes through its normal close.
    if (event->type() == QEvent::Close && watched->property("deskModalLoop").isValid()) {
        static_cast<QEventLoop *>(watched->property("deskModalLoop").value<void *>())->quit();
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelectedItem();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_background) {
            chooseBackground();
            return true;
        }
        if (watched == m_logo || watched == m_menuLabel) {
            TGlobalSettings &s = m_settings;
            // Any value other than 1 becomes 1, and 1 becomes 0. The new order is laid out at once
            // and saved, as onActivate loads the settings again.
            s.MenuSinistra = s.MenuSinistra == 1 ? 0 : 1;
            layoutPanels();
            s.SaveSettings(m_settingsIni);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
