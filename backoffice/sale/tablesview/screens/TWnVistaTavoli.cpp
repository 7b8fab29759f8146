/*
 * Shows the rooms and the tables of the chosen room, and runs the commands on the selected table.
 * Two in-memory grids, m_sale and m_tavoli, hold each cell as one text of fields parted by Sep;
 * the widgets are copies of them, painted by a delegate. Commands read the selected table from
 * m_tavoli, work under the claim of the tables, then bring cell, buttons and room occupancy up to
 * date. Changes made elsewhere arrive by bus message or from the periodic watch, and both end in
 * OnTableChange.
 */
#include "TWnVistaTavoli.h"

#include "BusWindow.h"
#include "CustomerDisplay.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmVendita.h"
#include "TMWnWaiting.h"
#include "TWnRicercaTavolo.h"
#include "TWnSpostamentoComanda.h"
#include "TWnUnioneTavoli.h"
#include "TableChange.h"
#include "TableStates.h"
#include "TavoliWatch.h"
#include "UtilsStr.h"

#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Parts the fields of a cell. A room holds number, name, occupancy in percent, error-room flag and
// number of tables; a table holds number, seats, joined seats, covers and state.
const QChar Sep = QLatin1Char('|');
// Width and height of a cell in pixels; the offsets in CelleDelegate::paint are laid out for this
// size.
constexpr int CellaL = 54;
constexpr int CellaA = 46;

int codiceStato(const QString &cella)
{
    return int(TableStateCode(GetField(cella, 4, Sep)));
}

// Zero, empty and non-numeric texts all come out empty, so the data fields show no bare zeros.
QString numeroOVuoto(const QString &t)
{
    return t.toInt() == 0 ? QString() : t;
}

// The cells of both grids, drawn from their field texts (kept in Qt::UserRole).
class CelleDelegate : public QStyledItemDelegate {
public:
    // One class serves both grids; sale chooses how the fields are read, since the same index
    // means different things in a room and in a table.
    CelleDelegate(bool sale, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_sale(sale)
    {
    }

    void paint(
        QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        const QString cella = index.data(Qt::UserRole).toString();
        const QPalette &pal = opt.palette;
        // The focused cell is painted as selected too.
        const bool sel = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        QColor fondo = pal.color(QPalette::Base);
        QColor testo = pal.color(QPalette::Text);
        // The error room turns red while its occupancy is neither empty nor "0". A selected cell
        // keeps the highlight colours instead.
        if (m_sale && !sel && GetField(cella, 3, Sep) == QLatin1String("S")
            && !GetField(cella, 2, Sep).isEmpty()
            && GetField(cella, 2, Sep) != QLatin1String("0")) {
            fondo = QColor(255, 0, 0);
            testo = pal.color(QPalette::HighlightedText);
        }
        if (sel) {
            fondo = pal.color(QPalette::Highlight);
            testo = pal.color(QPalette::HighlightedText);
        }
        p->save();
        p->fillRect(opt.rect, fondo);
        p->setPen(pal.color(QPalette::Button));
        p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        if (!cella.isEmpty()) {
            p->setPen(testo);
            // The top 32 pixels. In a cell 46 high this leaves 14 below for a room's percentage.
            const QRect alto(opt.rect.left() + 2, opt.rect.top(), opt.rect.width() - 4, 32);
            if (m_sale) {
                // A room's name breaks into two lines rather than being cut at the cell.
                p->drawText(alto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                    GetField(cella, 1, Sep));
                const QString perc = GetField(cella, 2, Sep);
                p->drawText(
                    QRect(alto.left(), opt.rect.top() + 32, alto.width(), opt.rect.height() - 32),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    (perc.isEmpty() ? QStringLiteral("0") : perc) + QLatin1Char('%'));
            } else {
                QFont f = opt.font;
                f.setBold(true);
                p->setFont(f);
                p->drawText(alto, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    QStringLiteral("T. ") + GetField(cella, 0, Sep));
                // Scaled to 26 and placed 20 down, the picture ends at the bottom edge of a cell
                // 46 high.
                p->drawPixmap(opt.rect.left(), opt.rect.top() + 20,
                    TWnVistaTavoli::StatePicture(codiceStato(cella)).scaled(26, 26));
                p->setFont(opt.font);
                const int coperti = GetField(cella, 3, Sep).toInt();
                const int unione = GetField(cella, 2, Sep).toInt();
                // Covers come before the slash and seats after it: 4 covers at 6 seats give "4/6",
                // and no covers give "6". Joined seats replace the table's own on a filled band,
                // so 10 of them give "4/10".
                QString riga = coperti ? QString::number(coperti) + QLatin1Char('/') : QString();
                const QRect banda(opt.rect.left() + 28, opt.rect.top() + 28, opt.rect.width() - 28,
                    opt.rect.height() - 28);
                if (unione) {
                    p->fillRect(banda, pal.color(QPalette::Button));
                    riga += QString::number(unione);
                } else {
                    riga += GetField(cella, 1, Sep);
                }
                p->drawText(banda, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, riga);
            }
        }
        p->restore();
    }

private:
    bool m_sale;
};

QTableWidget *griglia(int colonne, bool sale, QWidget *parent)
{
    // Starts with one row; copia sets the real number, while the columns stay as given here.
    auto *g = new QTableWidget(1, colonne, parent);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultSectionSize(CellaL);
    g->verticalHeader()->setDefaultSectionSize(CellaA);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is the delegate's parent, as a view does not own the delegate it is given.
    g->setItemDelegate(new CelleDelegate(sale, g));
    return g;
}

// Copies the texts into the widget, which is never read back for table data. The in-memory grid
// takes the column first, the widget the row first.
void copia(const GrigliaTavoli &da, QTableWidget *a)
{
    a->setRowCount(da.righe());
    for (int r = 0; r < da.righe(); ++r)
        for (int c = 0; c < da.colonne(); ++c) {
            QTableWidgetItem *it = a->item(r, c);
            // Items are made once and then reused, so later copies only change their data.
            if (!it) {
                it = new QTableWidgetItem;
                a->setItem(r, c, it);
            }
            it->setData(Qt::UserRole, da.cella(c, r));
        }
}

} // namespace

// Draws the picture of a state on a transparent ground, leaving the background to the caller. Code
// 1 is red, 2 blue, 3 yellow, 4 an empty outline crossed in red, 5 half yellow and half red; other
// codes are green.
QPixmap TWnVistaTavoli::StatePicture(int code)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A table top in perspective on four legs.
    const QPolygon piano({QPoint(7, 9), QPoint(29, 9), QPoint(25, 19), QPoint(3, 19)});
    p.setPen(QPen(QColor(0x80, 0, 0), 2));
    for (int x : {5, 23})
        p.drawLine(x, 19, x, 29);
    for (int x : {9, 27})
        p.drawLine(x, 13, x, 24);
    // Stays invalid for 4 and 5, so neither gets the single fill.
    QColor top;
    switch (code) {
    case 1:
        top = QColor(0xFF, 0, 0);
        break;
    case 2:
        top = QColor(0, 0, 0xFF);
        break;
    case 3:
        top = QColor(0xFF, 0xFF, 0);
        break;
    case 4:
    case 5:
        break;
    default:
        top = QColor(0, 0xFF, 0);
        break;
    }
    if (code == 5) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0));
        // The two triangles share the diagonal from (29, 9) to (3, 19) and together cover the
        // table top.
        p.drawPolygon(QPolygon({QPoint(7, 9), QPoint(29, 9), QPoint(3, 19)}));
        p.setBrush(QColor(0xFF, 0, 0));
        p.drawPolygon(QPolygon({QPoint(29, 9), QPoint(25, 19), QPoint(3, 19)}));
        p.setBrush(Qt::NoBrush);
    } else if (top.isValid()) {
        p.setBrush(top);
    }
    p.setPen(QPen(QColor(0, 0x80, 0), 1.5));
    // Drawn after the triangles so that the outline lies over them; for the plain colours this
    // call also does the filling.
    p.drawPolygon(piano);
    if (code == 4) {
        p.setPen(QPen(QColor(0xFF, 0, 0), 3));
        p.drawLine(2, 2, 30, 30);
        p.drawLine(30, 2, 2, 30);
    }
    return pm;
}

TWnVistaTavoli::TWnVistaTavoli(TDmVistaTavoli &dm, TDmVendita &vendita,
    TVenditaComanda::Settings settings, TDeskPrompter &prompter, desk::TDmSondeo *sondeo,
    TFRM_VENDITA::Display display, QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("WnVistaTavoli"), QStringLiteral("Visualizzazione Tavoli"), 0)
    , m_dm(dm)
    , m_vendita(vendita)
    , m_settings(std::move(settings))
    , m_prompter(prompter)
    , m_sondeo(sondeo)
    , m_display(display)
{
    // The function keys, Enter on the tables and the digits that search are the view's own.
    useOwnKeys();
    setPrompter(&prompter);
    // The order matters: the menu needs the command buttons, disponi places widgets already made,
    // and the grids are connected before the first cell is chosen.
    QHBoxLayout *filtri = creaFiltri();
    QFormLayout *dati = creaGriglieEDati();
    creaComandi();
    creaMenu();
    disponi(filtri, dati);
    collegaGriglie();
    avviaDisplay();
    avviaNotifiche();

    m_dm.CaricaSale(m_sale);
    m_dm.CaricaPosizioniTavoli(m_tavoli);
    mostraSale();
    // Choosing the first row raises currentCellChanged, which loads the tables of that room
    // through SelezionaSala.
    SgSale->setCurrentCell(0, 0);
    if (salaCorrente() == 0)
        SelezionaSala(0);
    SgTavoli->setFocus();
    resize(860, 560);
    // Started last, when rooms, tables and positions are loaded, because a change it reports
    // updates them.
    m_watch->Avvia();
}

namespace {

// The filter buttons, their keys and their pop-up items, in the order they stand.
struct FiltroVista {
    QToolButton *TWnVistaTavoli::*bottone;
    const char *testo;
    const char *voce;
    // The id of the button in m_filtri and the index into the list of filtroTesto. The tags follow
    // that list and not the order of the buttons: 5 is "CT", 4 is "R".
    int tag;
};
const FiltroVista FiltriVista[] = {
    {&TWnVistaTavoli::BsTutti, "&Tutti", "Tutti i tavoli\tAlt+T", 0},
    {&TWnVistaTavoli::BsLiberi, "&Liberi", "Tavoli liberi\tAlt+L", 1},
    {&TWnVistaTavoli::BsComanda, "&Comanda", "Tavoli con comanda\tAlt+C", 2},
    {&TWnVistaTavoli::BsFine, "&Fine", "Tavoli fine\tAlt+F", 3},
    {&TWnVistaTavoli::BsComandaFine, "C&omanda e Fine", "Tavoli Comanda e Fine\tAlt+O", 5},
    {&TWnVistaTavoli::BsRiservati, "&Riservati", "Tavoli riservati\tAlt+R", 4},
};

// The command buttons of the right column and their pop-up items, top to bottom.
struct ComandoVista {
    QPushButton *TWnVistaTavoli::*bottone;
    const char *testo;
    const char *voce;
    // Called by the button and by the menu item. keyPressEvent has its own table of keys, so a
    // command added here needs a line there as well.
    void (TWnVistaTavoli::*azione)();
};
const ComandoVista ComandiVista[] = {
    {&TWnVistaTavoli::BbConto, "F3 = Conto...", "Conto\tF3", &TWnVistaTavoli::Conto},
    {&TWnVistaTavoli::BbUnione, "F4 = Unione...", "Unione\tF4", &TWnVistaTavoli::Unione},
    {&TWnVistaTavoli::BbDivisione, "F5 = Divisione...", "Divisione\tF5",
        &TWnVistaTavoli::Divisione},
    {&TWnVistaTavoli::BbSpostamento, "F6 = Sposta...", "Sposta\tF6", &TWnVistaTavoli::Spostamento},
    {&TWnVistaTavoli::BbRipristina, "F7 = Ripristina...", "Ripristina\tF7",
        &TWnVistaTavoli::Ripristina},
    {&TWnVistaTavoli::BbTavoliUniti, "F8 = Tavoli uniti...", "Tavoli uniti\tF8",
        &TWnVistaTavoli::TavoliUniti},
    {&TWnVistaTavoli::BbRistampa, "F9 = Ristampa...", "Ristampa\tF9", &TWnVistaTavoli::Ristampa},
    {&TWnVistaTavoli::BbRipeti, "F10 = Ripeti...", "Ripeti\tF10", &TWnVistaTavoli::Ripeti},
};

} // namespace

QHBoxLayout *TWnVistaTavoli::creaFiltri()
{
    auto *filtri = new QHBoxLayout;
    m_filtri = new QButtonGroup(this);
    for (const FiltroVista &f : FiltriVista) {
        QToolButton *b = FormBase::AddToolButton(
            this, filtri, {.name = {}, .text = QString::fromUtf8(f.testo)});
        b->setCheckable(true);
        b->setAutoRaise(false);
        m_filtri->addButton(b, f.tag);
        // The table names the member, so each view stores its own button through it.
        this->*f.bottone = b;
    }
    BsTutti->setChecked(true);
    filtri->addStretch();
    // idClicked comes only from a click; Filtra may therefore check a button itself without being
    // called again.
    connect(m_filtri, &QButtonGroup::idClicked, this, &TWnVistaTavoli::Filtra);
    return filtri;
}

QFormLayout *TWnVistaTavoli::creaGriglieEDati()
{
    SgSale = griglia(1, true, this);
    // Room for the scroll bar is always kept, so a long list of rooms does not cover the cells.
    SgSale->setFixedWidth(CellaL + 4 + SgSale->verticalScrollBar()->sizeHint().width());
    SgTavoli = griglia(ColonneTavoli, false, this);
    SgTavoli->setMinimumWidth(ColonneTavoli * CellaL + 4);

    // The selected table's data, shown, not typed into; its state picture beside its number.
    auto *dati = new QFormLayout;
    using FormBase::NamedColumnRow, FormBase::RowKind;
    const FormBase::FormFields made = FormBase::LayOutColumn(this, dati, nullptr,
        {
            NamedColumnRow(
                {}, QStringLiteral("TAVOLO"), QStringLiteral("EdNrTavolo"), RowKind::ReadOnly),
            NamedColumnRow(QStringLiteral("Posti"), QStringLiteral("POSTI"),
                QStringLiteral("EdNrPosti"), RowKind::ReadOnly),
            NamedColumnRow(QStringLiteral("Posti Unione"), QStringLiteral("POSTI_UNIONE"),
                QStringLiteral("EdNrPostiUnione"), RowKind::ReadOnly),
            NamedColumnRow(QStringLiteral("Nr. Coperti"), QStringLiteral("COPERTI"),
                QStringLiteral("EdNrCoperti"), RowKind::ReadOnly),
        });
    EdNrTavolo = made.edit(QStringLiteral("TAVOLO"));
    EdNrPosti = made.edit(QStringLiteral("POSTI"));
    EdNrPostiUnione = made.edit(QStringLiteral("POSTI_UNIONE"));
    EdNrCoperti = made.edit(QStringLiteral("COPERTI"));
    // The cast needs a caption row to yield a label.
    ImTavolo = qobject_cast<QLabel *>(
        FormBase::NewDialogControl(this, FormBase::DialogRow({}, {}, RowKind::Caption)));
    ImTavolo->setFixedSize(36, 36);
    // The table number was given no caption, which leaves the label place of row 0 free for the
    // picture.
    dati->setWidget(0, QFormLayout::LabelRole, ImTavolo);
    return dati;
}

void TWnVistaTavoli::creaComandi()
{
    for (const ComandoVista &c : ComandiVista) {
        QPushButton *b = FormBase::AddPlainButton(this, nullptr, {{}, QString::fromUtf8(c.testo)});
        connect(b, &QPushButton::clicked, this, c.azione);
        // Stored before creaMenu runs, which ties each menu item to its button.
        this->*c.bottone = b;
    }
    // Hidden until setRistampa supplies a function to run.
    BbRistampa->hide();
    BbDefaultSale
        = FormBase::AddPlainButton(this, nullptr, {{}, QStringLiteral("Ri&pristina sale")});
    // This button is not placed in the layout; the menu offers the same command.
    BbDefaultSale->hide();
    connect(BbDefaultSale, &QPushButton::clicked, this, &TWnVistaTavoli::RipristinaSale);
}

// The pop-up menu: the same commands with their keys, each item enabled as its button.
void TWnVistaTavoli::creaMenu()
{
    auto voce = [this](const QString &testo, auto azione, QPushButton *segue = nullptr) {
        // The text after the tab is only displayed as the key. The keys themselves are handled in
        // keyPressEvent.
        auto *a = new QAction(testo, this);
        connect(a, &QAction::triggered, this, azione);
        // An item with a button to follow copies its enabled state each time mostraDatiCella has
        // set the buttons. Items without one stay enabled.
        if (segue)
            connect(this, &TWnVistaTavoli::comandiAggiornati, a,
                [a, segue] { a->setEnabled(segue->isEnabled()); });
        addAction(a);
    };
    for (const ComandoVista &c : ComandiVista)
        voce(
            QString::fromUtf8(c.voce), [this, azione = c.azione] { (this->*azione)(); },
            this->*c.bottone);
    for (const FiltroVista &f : FiltriVista)
        voce(QString::fromUtf8(f.voce), [this, tag = f.tag] { Filtra(tag); });
    voce(QStringLiteral("Ripristina sale"), [this] { RipristinaSale(); });
    voce(QStringLiteral("Ritorno al menu'\tAlt+U"), [this] { reject(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TWnVistaTavoli::disponi(QHBoxLayout *filtri, QFormLayout *dati)
{
    // Enter never leaves the view.
    QPushButton *esci = FormBase::AddButton(this, nullptr, QString(), QStringLiteral("Esci"),
        QStringLiteral("uscita dalla funzione"), 2);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);

    // Each column under the band of its section.
    auto *sx = new QVBoxLayout;
    FormBase::AddBand(this, sx, QStringLiteral("Sale"));
    sx->addWidget(SgSale);
    auto *centro = new QVBoxLayout;
    FormBase::AddBand(this, centro, QStringLiteral("Tavoli"));
    centro->addWidget(SgTavoli);
    auto *dx = new QVBoxLayout;
    FormBase::AddBand(this, dx, QStringLiteral("Tavolo"));
    dx->addLayout(dati);
    FormBase::AddBand(this, dx, QStringLiteral("Funzioni"));
    for (const ComandoVista &c : ComandiVista)
        dx->addWidget(this->*c.bottone);
    dx->addStretch();
    dx->addWidget(esci);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(sx);
    corpo->addLayout(centro, 1);
    corpo->addLayout(dx);
    // Made on the view itself, this layout gives the widgets placed through the nested ones their
    // geometry.
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(filtri);
    tutto->addLayout(corpo, 1);
}

void TWnVistaTavoli::collegaGriglie()
{
    connect(
        SgSale, &QTableWidget::currentCellChanged, this, [this](int riga, int, int rigaPrima, int) {
            // The row is negative when the grid has no current cell, and a change within the same
            // row needs no reload.
            if (riga >= 0 && riga != rigaPrima)
                SelezionaSala(riga);
        });
    connect(SgTavoli, &QTableWidget::currentCellChanged, this,
        [this](int, int, int, int) { mostraDatiCella(); });
    // Keys reach the grid itself but mouse events go to its viewport, so both are watched.
    SgTavoli->installEventFilter(this);
    SgTavoli->viewport()->installEventFilter(this);
    connect(SgTavoli, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        // A double click obeys the rule of the button: nothing happens on an empty cell or a
        // joined table.
        if (BbConto->isEnabled())
            Conto();
    });
}

// The pole display: the welcome lines now, and again a while after a bill.
void TWnVistaTavoli::avviaDisplay()
{
    m_tmDisplay = new QTimer(this);
    // Runs once per start: Conto starts it after a bill, and done stops it.
    m_tmDisplay->setSingleShot(true);
    connect(m_tmDisplay, &QTimer::timeout, this, [this] {
        if (m_display.display) {
            m_display.display->ClearCustomerDisplay(m_display.port);
            m_display.display->ShowCustomerDisplayWelcome(m_display.port);
        }
    });
    if (m_display.display) {
        m_display.display->ClearCustomerDisplay(m_display.port);
        m_display.display->ShowCustomerDisplayWelcome(m_display.port);
    }
}

void TWnVistaTavoli::avviaNotifiche()
{
    m_msgTavoli = TableChange::messageId();
    m_bus = new BusWindow(TableChange::VistaTavoliClass, this);
    connect(
        m_bus, &BusWindow::messagePosted, this, [this](quint32 msg, qint64 wParam, qint64 lParam) {
            // The test for zero keeps a message numbered 0 from matching when m_msgTavoli is
            // itself 0.
            if (msg != 0 && msg == m_msgTavoli) {
                const TableChange::TableState t = TableChange::unpackTableState(lParam);
                // The watch is handed the notified state before the view changes. The bus is
                // connected before the watch is made, hence the test.
                if (m_watch)
                    m_watch->Visto({static_cast<int>(wParam),
                        TableStateText(TableState(t.stateCode)), t.covers, t.joinedSeats});
                OnTableChange(wParam, lParam);
            }
        });
    // The notices come from the programs that changed a table, through the handheld
    // server or a relay client; with none running, or a notice lost, this read still
    // shows another station's change within the interval.
    m_watch = new TavoliWatch([this] { return m_dm.StatiTavoli(); }, this);
    connect(m_watch, &TavoliWatch::cambiato, this, [this](const StatoTavolo &t) {
        // The state is packed as a bus notice packs it, so one handler serves both sources.
        OnTableChange(t.tavolo,
            TableChange::PackTableState(
                static_cast<int>(TableStateCode(t.stato)), t.coperti, t.postiUnione));
    });
}

TWnVistaTavoli::~TWnVistaTavoli()
{
    // Closes a warning that is still open when the view goes away.
    CloseAvviso();
}

// Number of the chosen room; with no current row (-1) the first one is taken.
int TWnVistaTavoli::salaCorrente() const
{
    const int riga = qMax(0, SgSale->currentRow());
    return GetField(m_sale.cella(0, riga), 0, Sep).toInt();
}

// State letters of the checked filter, indexed by its tag: tag 2 gives "C" and tag 5 gives "CT",
// meaning either of two states. An empty text lets every table through.
QString TWnVistaTavoli::filtroTesto() const
{
    static const QStringList testi {QString(), QStringLiteral("L"), QStringLiteral("C"),
        QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("CT")};
    const int tag = m_filtri->checkedId();
    return tag >= 0 && tag < testi.size() ? testi[tag] : QString();
}

// Reads the in-memory grid at the widget's current cell. A cell without a table number gives 0,
// which the commands take as nothing to do.
int TWnVistaTavoli::TavoloSelezionato() const
{
    return GetField(m_tavoli.cella(SgTavoli->currentColumn(), SgTavoli->currentRow()), 0, Sep)
        .toInt();
}

void TWnVistaTavoli::mostraGriglie()
{
    copia(m_tavoli, SgTavoli);
    mostraSale();
    SgTavoli->viewport()->update();
    SgSale->viewport()->update();
}

void TWnVistaTavoli::setSecondiTotali(int secondi)
{
    // Seconds become milliseconds: 20 gives 20000. Zero or less gives 0, and Conto then does not
    // start the timer.
    m_tmDisplay->setInterval(qMax(0, secondi) * 1000);
}

void TWnVistaTavoli::done(int r)
{
    // Stopped before the display is cleared, or the welcome could come back after the view has
    // closed.
    m_tmDisplay->stop();
    if (m_display.display)
        m_display.display->ClearCustomerDisplay(m_display.port);
    TDataForm::done(r);
}

void TWnVistaTavoli::mostraSale()
{
    copia(m_sale, SgSale);
    // The room that collects the orders in error: a warning once it holds some.
    for (int r = 0; r < m_sale.righe(); ++r) {
        const QString sala = m_sale.cella(0, r);
        if (GetField(sala, 3, Sep) != QLatin1String("S"))
            continue;
        const QString occupazione = GetField(sala, 2, Sep);
        // The flag makes the warning come once per filling: occupancy going from 5 to 10 does not
        // bring it back after the operator closed it. Only an empty room arms it again.
        if (occupazione.isEmpty() || occupazione == QLatin1String("0")) {
            m_avvisoMostrato = false;
        } else if (!m_avvisoMostrato) {
            ShowAvviso();
            m_avvisoMostrato = true;
        }
    }
}

void TWnVistaTavoli::ShowAvviso()
{
    // While a warning exists it is only shown again, so its timers are not doubled.
    if (!m_avviso) {
        m_avviso = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Avviso"), QString(), QMessageBox::NoButton, this);
        m_avviso->setObjectName(QStringLiteral("WnAvviso"));
        m_avviso->setText(
            QStringLiteral("Attenzione!!!<br><b>Comande presenti in sala errori!</b>"));
        m_avviso->setTextFormat(Qt::RichText);
        m_avviso->addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
        // Shown without blocking, so the operator can go on working in the tables view.
        m_avviso->setWindowModality(Qt::NonModal);
        m_avviso->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_avviso->setAttribute(Qt::WA_DeleteOnClose);
        // A child of the message, so the blinking ends with it.
        auto *lampeggio = new QTimer(m_avviso);
        connect(
            lampeggio, &QTimer::timeout, m_avviso, [this] { QApplication::alert(m_avviso, 500); });
        lampeggio->start(500);
        avviaSuono();
    }
    m_avviso->show();
}

// Prepares the repeated sound of the warning. Everything made here belongs to m_avviso, which must
// therefore exist already, and stops with it.
void TWnVistaTavoli::avviaSuono()
{
    // No file name, an interval of zero or less, or a missing file leaves the warning silent.
    if (m_suono.file.isEmpty() || m_suono.secondi <= 0 || !QFileInfo::exists(m_suono.file))
        return;
    std::function<void()> suona;
    if (m_suono.suona) {
        // The function and the file name are captured by value, so the timer does not depend on
        // later changes to m_suono.
        suona = [s = m_suono.suona, file = m_suono.file] { s(file); };
    } else {
        // The player lives as long as the warning.
        auto *player = new QMediaPlayer(m_avviso);
        player->setAudioOutput(new QAudioOutput(player));
        player->setSource(QUrl::fromLocalFile(m_suono.file));
        suona = [player] {
            // Asking a clip that is still running to play has no effect; stopping it first makes
            // it start over.
            player->stop();
            player->play();
        };
    }
    auto *tmSuono = new QTimer(m_avviso);
    tmSuono->setObjectName(QStringLiteral("TmSuono"));
    connect(tmSuono, &QTimer::timeout, m_avviso, suona);
    // The first sound comes after one full interval, not at once: 5 seconds means a sound at 5, 10
    // and so on.
    tmSuono->start(m_suono.secondi * 1000);
}

void TWnVistaTavoli::CloseAvviso()
{
    if (m_avviso)
        m_avviso->close();
}

// Loads the tables of the room on that row under the current filter and goes to the first cell.
void TWnVistaTavoli::SelezionaSala(int riga)
{
    const int sala = GetField(m_sale.cella(0, riga), 0, Sep).toInt();
    m_dm.CaricaTavoliSala(m_tavoli, sala, filtroTesto());
    copia(m_tavoli, SgTavoli);
    SgTavoli->setCurrentCell(0, 0);
    // Called directly because setCurrentCell raises no signal when the cursor already stands on
    // the first cell, although its content has changed.
    mostraDatiCella();
    ricalcolaOccupazione();
}

void TWnVistaTavoli::Filtra(int tag)
{
    // A call from a key or the menu has not pressed the button, so it is checked here. A tag
    // without a button is passed over.
    if (QAbstractButton *b = m_filtri->button(tag))
        b->setChecked(true);
    m_dm.FiltraTavoliSala(m_tavoli, salaCorrente(), filtroTesto());
    copia(m_tavoli, SgTavoli);
    // Set by riposiziona when it will choose the cell itself. It serves for one call and is
    // cleared below, so the next filter goes to the first cell again.
    if (!m_mantieniSelezione) {
        SgTavoli->setCurrentCell(0, 0);
        mostraDatiCella();
    }
    m_mantieniSelezione = false;
}

// Shows the current cell's data and decides which commands may be used. A table in state Comanda
// with 10 joined seats gets Conto, Unione, Spostamento and TavoliUniti, but not Divisione,
// Ripristina or Ripeti. Call it whenever the cell's content may have changed, even if the cursor
// has not moved.
void TWnVistaTavoli::mostraDatiCella()
{
    const QString cella = m_tavoli.cella(SgTavoli->currentColumn(), SgTavoli->currentRow());
    EdNrTavolo->setText(numeroOVuoto(GetField(cella, 0, Sep)));
    EdNrPosti->setText(numeroOVuoto(GetField(cella, 1, Sep)));
    EdNrPostiUnione->setText(numeroOVuoto(GetField(cella, 2, Sep)));
    EdNrCoperti->setText(numeroOVuoto(GetField(cella, 3, Sep)));
    const bool tavolo = GetField(cella, 0, Sep).toInt() != 0;
    const TableState stato = TableStateCode(GetField(cella, 4, Sep));
    if (tavolo) {
        // The state picture is transparent, so it is laid on the colour of the form first.
        QPixmap pm(32, 32);
        pm.fill(palette().color(QPalette::Button));
        QPainter(&pm).drawPixmap(0, 0, StatePicture(int(stato)));
        ImTavolo->setPixmap(pm);
    } else {
        ImTavolo->clear();
    }
    const bool unione = GetField(cella, 2, Sep).toInt() != 0;
    // No order stands on the table: it is free or only reserved. Dividing and repeating are
    // offered in this case alone.
    const bool libero = stato == TableState::Libero || stato == TableState::Riservato;
    BbConto->setEnabled(tavolo && stato != TableState::Unito);
    BbUnione->setEnabled(tavolo && stato != TableState::Unito);
    BbDivisione->setEnabled(tavolo && unione && libero);
    BbSpostamento->setEnabled(
        tavolo && (stato == TableState::Comanda || stato == TableState::Fine));
    BbRipristina->setEnabled(tavolo && stato == TableState::Unito);
    BbTavoliUniti->setEnabled(tavolo && unione);
    BbRistampa->setEnabled(tavolo && ristampa);
    BbRipeti->setEnabled(tavolo && libero);
    // Tells the menu items to copy the states just set.
    emit comandiAggiornati();
}

// Counts the occupied tables in m_tavoli and writes the percentage into the current room's cell.
// Through mostraSale this can also bring up the error-room warning.
void TWnVistaTavoli::ricalcolaOccupazione()
{
    const int riga = qMax(0, SgSale->currentRow());
    QString sala = m_sale.cella(0, riga);
    if (sala.isEmpty())
        return;
    int occupati = 0;
    for (int r = 0; r < m_tavoli.righe(); ++r)
        for (int c = 0; c < m_tavoli.colonne(); ++c) {
            const int s = codiceStato(m_tavoli.cella(c, r));
            // States 1 and 3 count as occupied; a cell without a table is left out whatever code
            // its empty state gives.
            if (!m_tavoli.cella(c, r).isEmpty() && (s == 1 || s == 3))
                ++occupati;
        }
    const int n = GetField(sala, 4, Sep).toInt();
    // Whole-number division drops the fraction: 3 occupied out of 8 gives 300 / 8 = 37. A room
    // with no tables gives 0 instead of a division by zero.
    sala = SetField(sala, QString::number(n ? occupati * 100 / n : 0), 2, Sep);
    m_sale.setCella(0, riga, sala);
    mostraSale();
    SgSale->viewport()->update();
}

// Brings the view to a table: its room first, then a filter that lets it through, then its cell. A
// table with no room (-1) leaves the view as it is. With azzeraFiltro the filter is dropped in any
// case, which also reloads the cells after a command.
void TWnVistaTavoli::riposiziona(int tavolo, bool azzeraFiltro)
{
    const int sala = m_dm.GetSalaTavolo(tavolo);
    if (sala == -1)
        return;
    // Choosing the row runs SelezionaSala through the signal, so m_tavoli holds the right room for
    // the steps below.
    if (sala != salaCorrente())
        for (int r = 0; r < m_sale.righe(); ++r)
            if (GetField(m_sale.cella(0, r), 0, Sep).toInt() == sala)
                SgSale->setCurrentCell(r, 0);
    if (azzeraFiltro) {
        m_mantieniSelezione = true;
        Filtra(0);
    }
    const QString f = filtroTesto();
    const QString stato = m_dm.GetStatoTavolo(tavolo);
    // Under "CT" a table in "C" or "T" stays visible; one in "L" does not, and the view goes back
    // to all tables.
    const bool passa = f.isEmpty()
        || (f == QLatin1String("CT") ? stato == QLatin1String("C") || stato == QLatin1String("T")
                                     : stato == f);
    if (!passa) {
        m_mantieniSelezione = true;
        Filtra(0);
    }
    // Finds the table's cell and leaves it in rigaCorrente and colonnaCorrente, which the next
    // line reads.
    m_dm.SelezionaCellaTavolo(m_tavoli, tavolo);
    SgTavoli->setCurrentCell(m_tavoli.rigaCorrente, m_tavoli.colonnaCorrente);
    mostraDatiCella();
}

bool TWnVistaTavoli::bloccaConDomanda(int tavolo, int secondo)
{
    return BloccaTavoliConDomanda(m_dm, m_prompter, tavolo, secondo);
}

void TWnVistaTavoli::sblocca()
{
    SbloccaTavoli(m_dm);
}

void TWnVistaTavoli::mostraErrore(const std::exception &e)
{
    // The message must not appear under a wait cursor. With no override cursor set, this call does
    // nothing.
    QApplication::restoreOverrideCursor();
    m_prompter.showError(QString::fromUtf8(e.what()));
}

// Opens the sale for the selected table and then updates its cell, all under one claim. Unlike the
// commands that show their errors here, it gives the claim back and passes the exception on.
void TWnVistaTavoli::Conto()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0 || !bloccaConDomanda(tavolo, -1))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // A welcome still pending from an earlier bill must not overwrite the display during this
        // sale.
        m_tmDisplay->stop();
        if (TFRM_VENDITA::ShowSaleForTable(m_vendita, m_settings, m_prompter, m_sondeo, tavolo,
                m_display, m_esportazione, m_preparaVendita, this)
            && m_tmDisplay->interval() > 0)
            m_tmDisplay->start();
        // The sale may have changed the order, so the state is worked out anew. This value is used
        // below; letto only receives what GetDatiTavolo returns.
        const TableState stato = m_dm.AggiornaStatoTavolo(tavolo);
        int p = 0, f = 0, posti = 0, unione = 0;
        TableState letto = stato;
        m_dm.GetDatiTavolo(tavolo, p, f, posti, unione, letto);
        const int col = SgTavoli->currentColumn(), riga = SgTavoli->currentRow();
        QString cella = m_tavoli.cella(col, riga);
        cella = SetField(cella, TableStateText(stato), 4, Sep);
        int coperti = 0;
        // Covers are asked for only when an order stands on the table; otherwise the field is
        // emptied.
        if (stato == TableState::Comanda || stato == TableState::Fine)
            coperti = m_vendita.GetNrCopertiComanda(p, 0);
        cella = SetField(cella, coperti ? QString::number(coperti) : QString(), 3, Sep);
        m_tavoli.setCella(col, riga, cella);
        const QString filtro = filtroTesto();
        const QString s = TableStateText(stato);
        if (filtro.isEmpty()
            || (filtro == QLatin1String("CT")
                && (stato == TableState::Comanda || stato == TableState::Fine))
            || filtro == s) {
            copia(m_tavoli, SgTavoli);
            m_dm.SelezionaCellaTavolo(m_tavoli, tavolo);
            SgTavoli->setCurrentCell(m_tavoli.rigaCorrente, m_tavoli.colonnaCorrente);
        } else {
            // The table no longer fits the filter, for instance "L" after an order was opened, so
            // the list is filtered again and the cursor goes to the first cell.
            Filtra(m_filtri->checkedId());
        }
        mostraDatiCella();
        ricalcolaOccupazione();
        SgTavoli->viewport()->update();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        sblocca();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Outside the try, so that a failure to give the claim back is not followed by a second
    // attempt.
    sblocca();
}

void TWnVistaTavoli::TavoliUniti()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0)
        return;
    // Under the claim, as every command on a table: the join is read as it stands.
    SottoBloccoTavoli(m_dm, m_prompter, tavolo, -1, [&] {
        const int unione = m_dm.GetNrPostiUnione(tavolo);
        // Neither -1 nor 0 stands for a join, so nothing is shown.
        if (unione != -1 && unione != 0)
            m_prompter.showInformation(m_dm.GetDescrizioneTavoliUniti(tavolo));
    });
}

void TWnVistaTavoli::Unione()
{
    const int sorgente = TavoloSelezionato();
    if (sorgente == 0)
        return;
    int destinazione = 0;
    // No claim is held while the number is typed; UnisciTavoli takes it for both tables.
    if (desk::TWnUnioneTavoli::ShowUnioneTavoli(sorgente, destinazione, this) == QDialog::Accepted)
        UnisciTavoli(sorgente, destinazione);
}

// Joins the two tables, called from the dialog and from the mouse. By the time an error is shown,
// the waiting window is closed, the cursor restored and the claim given back.
void TWnVistaTavoli::UnisciTavoli(int sorgente, int destinazione)
{
    try {
        SottoBloccoTavoli(m_dm, m_prompter, sorgente, destinazione, [&] {
            // Set inside the work, so the question about a table in use is asked with the normal
            // cursor.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            TWnWaiting *attesa = ShowWaiting(QStringLiteral("Unione tavoli in corso..."));
            try {
                m_dm.UnisciTavoli(sorgente, destinazione, [attesa](int fatti, int totale) {
                    attesa->SetMax(totale);
                    attesa->SetPosition(fatti);
                });
                riposiziona(destinazione, true);
            } catch (...) {
                attesa->close();
                QApplication::restoreOverrideCursor();
                throw;
            }
            attesa->close();
            QApplication::restoreOverrideCursor();
        });
    } catch (const std::exception &e) {
        mostraErrore(e);
    }
}

// The operator confirms before the claim is taken, so other stations are not kept waiting by the
// question.
void TWnVistaTavoli::Divisione()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0
        || !m_prompter.askConfirmYesNo(QStringLiteral("Confermi la divisione dei tavoli?")))
        return;
    try {
        SottoBloccoTavoli(m_dm, m_prompter, tavolo, -1, [&] {
            m_dm.DividiTavoli(tavolo);
            riposiziona(tavolo, true);
        });
    } catch (const std::exception &e) {
        mostraErrore(e);
    }
}

void TWnVistaTavoli::Spostamento()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0)
        return;
    // An error raised by these two calls is shown below and the dialog does not open. The dialog
    // claims the tables itself when the move is made, so no claim is taken here.
    try {
        int p = 0, f = 0, posti = 0, unione = 0;
        TableState stato = TableState::Tutti;
        m_dm.GetDatiTavolo(tavolo, p, f, posti, unione, stato);
        m_dm.ControlTipoConteggio(p, f);
        int destinazione = 0;
        const int esito = desk::TWnSpostamentoComanda::ShowSpostamentoComanda(
            m_dm, m_prompter, tavolo, destinazione, this);
        // After Annullato or Aperto there is nothing to show anew.
        if (esito == desk::TWnSpostamentoComanda::Spostato
            || esito == desk::TWnSpostamentoComanda::SpostatoTutto)
            riposiziona(tavolo, true);
    } catch (const std::exception &e) {
        mostraErrore(e);
    }
}

void TWnVistaTavoli::Ripristina()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0)
        return;
    // Looked up first because the claim must cover the main table as well.
    const int principale = m_dm.GetTavoloUnione(tavolo);
    const QString testo = QStringLiteral("Il tavolo nr. ") + QString::number(tavolo)
        + QString::fromUtf8(" è unito al tavolo nr. ") + QString::number(principale);
    try {
        SottoBloccoTavoli(m_dm, m_prompter, tavolo, principale, [&] {
            // Asked while both tables are claimed. Answering no ends only the work, and the claim
            // is still given back.
            if (!m_prompter.askConfirmYesNo(
                    testo + QStringLiteral("\n\rConfermi il ripristino del tavolo?")))
                return;
            m_dm.RipristinaTavolo(tavolo, principale);
            riposiziona(tavolo, true);
        });
    } catch (const std::exception &e) {
        mostraErrore(e);
    }
}

void TWnVistaTavoli::Ristampa()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo != 0 && ristampa)
        ristampa(tavolo);
}

void TWnVistaTavoli::Ripeti()
{
    const int tavolo = TavoloSelezionato();
    if (tavolo == 0
        || !m_prompter.askConfirmYesNo(
            QStringLiteral("Confermi la ripetizione dell'ultima comanda?")))
        return;
    // Carries the success out of the claimed work, so that Conto runs after the claim is given
    // back and can take its own.
    bool aperta = false;
    try {
        SottoBloccoTavoli(m_dm, m_prompter, tavolo, -1, [&] {
            int p = 0, f = 0;
            m_dm.GetUltimaComandaTavolo(tavolo, p, f);
            // Without a last order to repeat, the operator is told and aperta stays false.
            if (p == 0) {
                m_prompter.showMessage(
                    QStringLiteral("Ultimo conto senza frazionamenti inesistente"));
                return;
            }
            m_dm.RipetiComanda(p, f);
            m_dm.AggiornaStatoTavolo(tavolo);
            aperta = true;
        });
    } catch (const std::exception &e) {
        mostraErrore(e);
        return;
    }
    if (aperta) {
        // Selects the table first, because Conto works on the selected cell.
        riposiziona(tavolo, true);
        Conto();
    }
}

// Gives the reprint its function. An empty one hides the button again, which also turns off F9.
void TWnVistaTavoli::setRistampa(std::function<void(int)> funzione)
{
    ristampa = std::move(funzione);
    BbRistampa->setVisible(bool(ristampa));
    BbRistampa->setEnabled(TavoloSelezionato() != 0 && ristampa);
}

// Resets all rooms after two confirmations, the second naming open orders if there are any. Giving
// up at the retry question leaves without reloading the view.
void TWnVistaTavoli::RipristinaSale()
{
    if (!m_prompter.askConfirmYesNo(
            QStringLiteral("ATTENZIONE!!! Verrà ripristinata la situazione iniziale delle sale.\n\r"
                           "Continuare?")))
        return;
    QString domanda = QStringLiteral("Confermi il ripristino delle sale?");
    if (m_vendita.EsistonoComandeAperte())
        domanda += QStringLiteral("\n\rSono presenti comande aperte che verranno eliminate.");
    if (!m_prompter.askConfirmYesNo(domanda))
        return;
    // No station may be working on a table's order meanwhile: the reset waits, as every
    // command on an order does, while the tables are claimed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // False means that the tables are claimed. The cursor is restored before the question and
        // set again before the next try, so each way out leaves none behind.
        while (!m_dm.RipristinaSale()) {
            QApplication::restoreOverrideCursor();
            if (!m_prompter.askConfirmYesNo(
                    QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                                   "dall'acquisizione automatica dalle penne.\n\r"
                                   "Ritentare l'accesso?")))
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Leaving another row reloads the tables through the signal. On row 0 no signal would come, so
    // the same steps are done by hand.
    if (SgSale->currentRow() != 0) {
        SgSale->setCurrentCell(0, 0);
    } else {
        m_dm.CaricaTavoliSala(m_tavoli, salaCorrente(), QStringLiteral("L"));
        copia(m_tavoli, SgTavoli);
        SgTavoli->setCurrentCell(0, 0);
        mostraDatiCella();
        ricalcolaOccupazione();
    }
    m_dm.CaricaSale(m_sale);
    mostraSale();
    ricalcolaOccupazione();
    m_prompter.showInformation(QStringLiteral("Ripristino sale effettuato con successo"));
}

// Brings one table changed elsewhere into the view without moving the cursor to it. The packed
// value carries state, covers and joined seats; room, place and seats come from the loaded
// positions.
void TWnVistaTavoli::OnTableChange(qint64 tavolo, qint64 statoPacked)
{
    const TableChange::TableState s = TableChange::unpackTableState(statoPacked);
    const TDmVistaTavoli::Posizione *pos = nullptr;
    for (const auto &p : m_dm.Posizioni())
        if (p.id == tavolo)
            pos = &p;
    // A table that is not among the loaded positions is ignored.
    if (!pos)
        return;
    // For a room not on screen only its occupancy changes; its tables are loaded when it is
    // chosen.
    if (pos->sala != salaCorrente()) {
        for (int r = 0; r < m_sale.righe(); ++r)
            if (GetField(m_sale.cella(0, r), 0, Sep).toInt() == pos->sala)
                m_sale.setCella(
                    0, r, SetField(m_sale.cella(0, r), m_dm.GetOccupazioneSala(pos->sala), 2, Sep));
        mostraSale();
        SgSale->viewport()->update();
        return;
    }
    const QString filtro = filtroTesto();
    const QString stato = TableStateText(TableState(s.stateCode));
    // The stored place is good only if the tables shown are not compacted. With compaction under a
    // filter, one change can shift the others, so the room is loaded again.
    if (!m_dm.IsCompattaTavoli() || filtro.isEmpty()) {
        const bool passa = filtro.isEmpty()
            || (filtro == QLatin1String("CT")
                    ? stato == QLatin1String("C") || stato == QLatin1String("T")
                    : stato == filtro);
        // Built from nothing: table 12 with 4 seats, no joined seats, 3 covers and state "C" gives
        // "12|4|0|3|C". A table that does not pass the filter leaves an empty cell.
        QString cella;
        if (passa) {
            cella = SetField(cella, QString::number(tavolo), 0, Sep);
            cella = SetField(cella, QString::number(pos->posti), 1, Sep);
            cella = SetField(cella, QString::number(s.joinedSeats), 2, Sep);
            cella = SetField(cella, QString::number(s.covers), 3, Sep);
            cella = SetField(cella, stato, 4, Sep);
        }
        m_tavoli.setCella(pos->colonna, pos->riga, cella);
        copia(m_tavoli, SgTavoli);
        // The second test catches a table that has just dropped out of the filter: its cell is
        // empty now and no longer gives the number.
        if (TavoloSelezionato() == tavolo
            || (SgTavoli->currentColumn() == pos->colonna && SgTavoli->currentRow() == pos->riga))
            mostraDatiCella();
    } else {
        m_dm.CaricaTavoliSala(m_tavoli, pos->sala, filtro);
        copia(m_tavoli, SgTavoli);
        mostraDatiCella();
    }
    SgTavoli->viewport()->update();
    ricalcolaOccupazione();
}

// Watches the tables grid for a join made with the mouse and for digits that open the search.
// Mouse events are passed on afterwards, so the grid still selects as usual.
bool TWnVistaTavoli::eventFilter(QObject *o, QEvent *e)
{
    if (o == SgTavoli->viewport()
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto *m = static_cast<QMouseEvent *>(e);
        const QModelIndex i = SgTavoli->indexAt(m->position().toPoint());
        const QString cella = i.isValid() ? m_tavoli.cella(i.column(), i.row()) : QString();
        if (e->type() == QEvent::MouseButtonPress) {
            // With Ctrl the source of the last plain press is kept: pressing on 12, then Ctrl and
            // pressing on 15, joins 12 to 15 on release.
            if (m->modifiers() & Qt::ControlModifier) {
                m_trascina = true;
            } else {
                m_sorgente = GetField(cella, 0, Sep).toInt();
                m_statoSorgente = TableStateCode(GetField(cella, 4, Sep));
            }
        } else if (m_trascina) {
            m_trascina = false;
            const int destinazione = GetField(cella, 0, Sep).toInt();
            // A release outside the cells or on an empty one gives 0 and joins nothing.
            if (m_sorgente != 0 && destinazione != 0) {
                if (m_statoSorgente == TableState::Unito)
                    try {
                        m_prompter.showError(
                            QStringLiteral("Impossibile effettuare l'unione\n\rIl tavolo ")
                            + QString::number(m_sorgente) + QString::fromUtf8(" è unito al tavolo ")
                            + QString::number(m_dm.GetTavoloUnione(m_sorgente)));
                    } catch (const std::exception &ex) {
                        mostraErrore(ex);
                    }
                else
                    UnisciTavoli(m_sorgente, destinazione);
            }
        }
    }
    if (o == SgTavoli && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Digits with Alt are left alone. A digit that opens the search is kept from the grid by
        // returning true.
        if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9 && !(k->modifiers() & Qt::AltModifier)) {
            CercaTavolo(k->text());
            return true;
        }
    }
    return TDataForm::eventFilter(o, e);
}

// Opens the search with the digit already typed. Only EUnione is shown here; other errors pass to
// the caller.
void TWnVistaTavoli::CercaTavolo(const QString &cifra)
{
    QString testo = cifra;
    if (TWnRicercaTavolo::ShowRicercaTavolo(testo, this) != QDialog::Accepted)
        return;
    try {
        riposiziona(m_dm.FindTavolo(QStringLiteral("Tavolo nr. "), testo));
    } catch (const EUnione &e) {
        m_prompter.showError(e.message());
    }
}

void TWnVistaTavoli::keyPressEvent(QKeyEvent *e)
{
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (alt) {
        // The values are filter tags, the same as in FiltriVista.
        static const QHash<int, int> tasti {{Qt::Key_T, 0}, {Qt::Key_L, 1}, {Qt::Key_C, 2},
            {Qt::Key_F, 3}, {Qt::Key_O, 5}, {Qt::Key_R, 4}};
        if (tasti.contains(e->key())) {
            Filtra(tasti.value(e->key()));
            return;
        }
        if (e->key() == Qt::Key_U) {
            reject();
            return;
        }
    }
    // Enter on the grid asks for the bill.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (SgTavoli->hasFocus() && BbConto->isEnabled())
            Conto();
        // Enter is used up even when the bill cannot be asked for, so it reaches nothing else.
        return;
    }
    // Each function key runs its button's operation while the button may be used (the
    // reprint only where its button shows).
    const struct {
        // Built on each call because the buttons belong to this view.
        int key;
        QPushButton *button;
        void (TWnVistaTavoli::*operazione)();
    } funzioni[] = {{Qt::Key_F3, BbConto, &TWnVistaTavoli::Conto},
        {Qt::Key_F4, BbUnione, &TWnVistaTavoli::Unione},
        {Qt::Key_F5, BbDivisione, &TWnVistaTavoli::Divisione},
        {Qt::Key_F6, BbSpostamento, &TWnVistaTavoli::Spostamento},
        {Qt::Key_F7, BbRipristina, &TWnVistaTavoli::Ripristina},
        {Qt::Key_F8, BbTavoliUniti, &TWnVistaTavoli::TavoliUniti},
        {Qt::Key_F9, BbRistampa, &TWnVistaTavoli::Ristampa},
        {Qt::Key_F10, BbRipeti, &TWnVistaTavoli::Ripeti}};
    for (const auto &f : funzioni) {
        if (e->key() != f.key)
            continue;
        if (f.button->isEnabled() && (f.button != BbRistampa || BbRistampa->isVisible()))
            (this->*f.operazione)();
        // The key counts as handled even when its button is disabled or hidden.
        return;
    }
    TDataForm::keyPressEvent(e);
}
