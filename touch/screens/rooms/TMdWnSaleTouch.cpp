/*
 * Draws the rooms as a column of buttons and the tables of the chosen room as a paged grid, with a
 * row of state filters below and page buttons at the right. The constructor only makes the fixed
 * panels and buttons; the first show lays them out, counts the grid cells and reads the data. From
 * then on a room, filter or page press goes through CreaTavoli, which makes one page of buttons,
 * or through ApplicaFiltro, which hides buttons in place. The data's IsCompattaTavoli chooses
 * between the two. The current room, page and parked view are shared by all these paths.
 */
#include "TMdWnSaleTouch.h"

#include "TTiledBitmap.h"
#include "TouchButtons.h"
#include "TouchCodeTables.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "TouchPictures.h"

#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>

namespace {
constexpr int PaddingSale = 12;
constexpr int LarghezzaFunzioni = 112;
constexpr int AltezzaFiltri = 76;
constexpr int AltezzaFiltri800 = 68;
constexpr int DimensioneFiltri = 9;
// Windows colours of the rooms: blue and red.
const QColor Blu(0, 0, 255);
const QColor Rosso(255, 0, 0);
const QColor Grigio(0x80, 0x80, 0x80);

QColor coloreStato(TableState state)
{
    switch (state) {
    case TableState::Libero:
        return QColor(0x2e, 0xa0, 0x3c);
    case TableState::Comanda:
        return QColor(0xd0, 0x2a, 0x20);
    case TableState::Riservato:
        return QColor(0xe8, 0x9c, 0x12);
    case TableState::Fine:
        return QColor(0x6a, 0x3c, 0xc8);
    case TableState::Unito:
        return QColor(0x70, 0x70, 0x70);
    default:
        return QColor(0x2e, 0xa0, 0x3c);
    }
}

// Makes a label that starts without text; ImpostaBottoneTavolo later fills, colours, places and
// shows it. The size never goes below 6 points, however small the parent's font is.
QLabel *nuovaEtichetta(QWidget *parent, const QString &name, int pointSize, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont f = parent->font();
    f.setPointSize(std::max(pointSize, 6));
    f.setBold(bold);
    label->setFont(f);
    // Without the filled background the colour that coloraEtichetta puts in the palette would not
    // be painted.
    label->setAutoFillBackground(true);
    // The labels lie over the table button, so a press on one has to reach the button beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The caption in the largest size, up to the design's, that the button's width holds;
// where one line does not hold it even small, it goes on two lines.
void adattaCaption(QAbstractButton *button, const QString &caption, int designSize)
{
    const auto larghezza = [](const QFont &f, const QString &testo) {
        int w = 0;
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            w = std::max(w, QFontMetrics(f).horizontalAdvance(riga));
        return w;
    };
    QString testo = caption;
    // The break is the first space from about the middle on. "Comanda e Fine" has 14 characters,
    // so the search starts at index 6 and finds the space at 7, giving "Comanda" over "e Fine". A
    // caption with no space there stays on one line.
    const int spazio = caption.indexOf(QLatin1Char(' '), caption.size() / 2 - 1);
    const int piccola = designSize - 1;
    QFont f = button->font();
    f.setPointSize(piccola);
    // The choice between one and two lines is made one point below the design size, so a caption
    // that only needs that small reduction is not broken. Six pixels of the width are kept free.
    if (larghezza(f, testo) > button->width() - 6 && spazio > 0)
        testo = caption.left(spazio) + QLatin1Char('\n') + caption.mid(spazio + 1);
    // With a design size of 9 this tries 9, 8 and 7, and 7 stays even when the text is still too
    // wide.
    for (int size = designSize; size > 6; --size) {
        f.setPointSize(size);
        if (larghezza(f, testo) <= button->width() - 6)
            break;
    }
    button->setFont(f);
    button->setText(testo);
}

void coloraEtichetta(QLabel *label, const QColor &sfondo, const QColor &testo)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, sfondo);
    p.setColor(QPalette::WindowText, testo);
    label->setPalette(p);
}
} // namespace

// No data is read here: rooms and tables wait for showEvent. The screen keeps a reference to data,
// which must therefore outlive it.
TMdWnSaleTouch::TMdWnSaleTouch(
    RoomsScreenData &data, const RoomsScreenSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_data(data)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("MdWnSaleTouch"));
    QFont f = font();
    f.setPointSize(10);
    setFont(f);

    m_pnlSale = new QWidget(this);
    m_pnlSale->setObjectName(QStringLiteral("PnlSale"));
    m_pnlSale->setAutoFillBackground(true);
    QPalette dark = m_pnlSale->palette();
    dark.setColor(QPalette::Window, QColor(0x24, 0x2c, 0x3a));
    m_pnlSale->setPalette(dark);
    m_pnlSaleBottom = new QWidget(m_pnlSale);
    m_pnlSaleBottom->setObjectName(QStringLiteral("PnlSaleBottom"));
    // While it is hidden, Disponi and CreaSale count its height as 0 and the room buttons get the
    // whole column.
    m_pnlSaleBottom->hide();

    m_pnlTavoli = new touch::TTiledBitmap(this);
    m_pnlTavoli->setObjectName(QStringLiteral("PnlTavoli"));

    m_pnlFiltri = new QWidget(this);
    m_pnlFiltri->setObjectName(QStringLiteral("PnlFiltri"));
    m_pnlFiltri->setAutoFillBackground(true);
    m_pnlFiltri->setPalette(dark);

    m_pnlFunzioni = new QWidget(this);
    m_pnlFunzioni->setObjectName(QStringLiteral("PnlFunzioni"));
    m_pnlFunzioni->setAutoFillBackground(true);
    m_pnlFunzioni->setPalette(dark);

    m_btnTutti = CreaFiltro(QStringLiteral("Tutti"), 0, TableState::Tutti);
    m_btnLiberi = CreaFiltro(QStringLiteral("Liberi"), 1, TableState::Libero);
    m_btnComanda = CreaFiltro(QStringLiteral("Comanda"), 2, TableState::Comanda);
    m_btnFine = CreaFiltro(QStringLiteral("Fine"), 3, TableState::Fine);
    m_btnRiservati = CreaFiltro(QStringLiteral("Riservati"), 4, TableState::Riservato);
    // This button and the next carry the same tag, so FiltroCorrente gives the same state for
    // both; m_vistaParcheggiati tells them apart.
    m_btnComandaFine = CreaFiltro(QStringLiteral("Comanda e Fine"), 5, TableState::Comanda);
    m_btnPark = CreaFiltro(QStringLiteral("Parcheggiati"), 5, TableState::Fine);
    m_btnTutti->setObjectName(QStringLiteral("BtnTutti"));
    m_btnLiberi->setObjectName(QStringLiteral("BtnLiberi"));
    m_btnComanda->setObjectName(QStringLiteral("BtnComanda"));
    m_btnFine->setObjectName(QStringLiteral("BtnFine"));
    m_btnRiservati->setObjectName(QStringLiteral("BtnRiservati"));
    m_btnComandaFine->setObjectName(QStringLiteral("BtnComandaFine"));
    m_btnPark->setObjectName(QStringLiteral("BtnPark"));
    // FiltroCorrente reads the filter from the pressed button, so one has to be down from the
    // start.
    m_btnTutti->setDown(true);

    // Page buttons: a room with more tables than one page holds.
    m_btnPaginaPrec = new TColor95Button(QStringLiteral("\u25B2 Pag. prec."), m_pnlFunzioni);
    m_btnPaginaPrec->setObjectName(QStringLiteral("BtnPaginaPrec"));
    m_btnPaginaSucc = new TColor95Button(QStringLiteral("\u25BC Pag. succ."), m_pnlFunzioni);
    m_btnPaginaSucc->setObjectName(QStringLiteral("BtnPaginaSucc"));
    for (TColor95Button *b : {m_btnPaginaPrec, m_btnPaginaSucc}) {
        b->setColor(QColor(0x3a, 0x6e, 0xa5));
        b->setFontColor(Qt::white);
        b->setOptions({});
    }
    m_lbPagina = new QLabel(m_pnlFunzioni);
    m_lbPagina->setObjectName(QStringLiteral("LbPagina"));
    m_lbPagina->setAlignment(Qt::AlignCenter);
    QPalette white = m_lbPagina->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_lbPagina->setPalette(white);
    connect(m_btnPaginaPrec, &QAbstractButton::clicked, this, [this] {
        if (m_pagina > 1)
            RicreaPagina(m_pagina - 1);
    });
    connect(m_btnPaginaSucc, &QAbstractButton::clicked, this, [this] {
        if (m_pagina < m_pagine)
            RicreaPagina(m_pagina + 1);
    });
    AggiornaPaginazione();
    // Maximised without a title bar, also where no window manager maximises it.
    TouchGeometry::fillAvailableGeometry(this);
}

TMdWnSaleTouch::~TMdWnSaleTouch() = default;

// The order of the calls is the order of the buttons on the bar, because DisponiFiltri walks
// m_filtri from left to right. The glyph state only picks the picture; what the button filters
// comes from its tag.
TColor95Button *TMdWnSaleTouch::CreaFiltro(const QString &caption, int tag, TableState statoGlifo)
{
    auto *b = new TColor95Button(caption, m_pnlFiltri);
    // adattaCaption may put a line break in the visible text, so the unbroken caption is kept here
    // and every new layout starts from it.
    b->setProperty("caption", caption);
    b->setGroupIndex(1);
    b->setGlyphLayout(TColor95Button::GlyphAbove);
    b->setGlyph(
        PictureStato(statoGlifo).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    b->setColor(QColor(0xe8, 0xe4, 0xd8));
    b->setOptions({});
    b->setProperty("tag", tag);
    SetTouchFont(b, DimensioneFiltri);
    m_filtri << b;
    connect(b, &QAbstractButton::clicked, this, [this, b] { onFiltro(b); });
    return b;
}

// The range test relies on the enum's order, with Libero first and Unito last of the states that
// have a picture of their own.
QPixmap TMdWnSaleTouch::PictureStato(TableState state)
{
    // Any other state shows the first picture.
    const bool stored
        = int(state) >= int(TableState::Libero) && int(state) <= int(TableState::Unito);
    return TouchPictures::tablePicture(coloreStato(stored ? state : TableState::Libero), 32);
}

QColor TMdWnSaleTouch::ColoreTavolo()
{
    return QColor(0xf4, 0xec, 0xd6);
}

// A press on a table has no effect here, though CreaBottoneTavolo connects each table button to
// it.
void TMdWnSaleTouch::TavoloClick(TTavoloColor95Button *) { }

// Changes the current room and starts again at page 1, keeping the filter and the parked view.
// When the tables are compacted the filter decides which buttons are made; otherwise the page is
// made first and ApplicaFiltro then hides what does not match.
void TMdWnSaleTouch::SalaClick(TSaladxfColorButton *sender)
{
    if (!sender)
        return;
    m_salaCorrente = sender->idSala;
    sender->setDown(true);
    if (m_data.IsCompattaTavoli()) {
        CreaTavoli(1, FiltroCorrente(), m_vistaParcheggiati);
    } else {
        CreaTavoli(1, RoomsLayout::FiltroTutti, m_vistaParcheggiati);
        ApplicaFiltro();
    }
}

// Only the first show builds the rooms and tables, when the window has its real size; later shows
// leave them as they are.
void TMdWnSaleTouch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        PrimaAttivazione();
    }
}

void TMdWnSaleTouch::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Before the first show there are no rooms or tables to rearrange, and PrimaAttivazione will
    // do the whole layout.
    if (m_primaAttivazione)
        return;
    // The window took another size (maximised after it was shown): the grid follows.
    const int colonne = m_colonne;
    const int righe = m_righe;
    Disponi();
    CalcolaLayout();
    // Saved because CreaSale selects the first room again; if the saved room has no button any
    // more, that first room stays selected.
    const int sala = m_salaCorrente;
    // The height counts on its own, since the room buttons share it even when the grid keeps its
    // rows. If only the width changes and the columns stay the same, the existing buttons remain
    // where they are.
    if (colonne != m_colonne || righe != m_righe
        || event->oldSize().height() != event->size().height()) {
        CreaSale();
        if (TSaladxfColorButton *b = BottoneSala(sala)) {
            m_salaCorrente = sala;
            b->setDown(true);
        }
        // The number of tables per page may have changed, so the old page number no longer points
        // to the same tables.
        RicreaPagina(1);
    }
}

// The order matters: Disponi sizes the panels, CalcolaLayout counts the cells that fit in them,
// CreaSale uses those measures and picks the room, and CreaTavoli needs both the room and the
// grid.
void TMdWnSaleTouch::PrimaAttivazione()
{
    Disponi();
    CalcolaLayout();
    CreaSale();
    CreaTavoli(1, RoomsLayout::FiltroTutti, m_vistaParcheggiati);
}

// Disponi must run first, because the columns and rows are counted from the present size of
// m_pnlTavoli.
void TMdWnSaleTouch::CalcolaLayout()
{
    m_misure = RoomsLayout::CalcolaMisure(m_settings.risoluzione800x600);
    // The first column starts at 14, not at 2: the last one must still end inside.
    m_colonne = RoomsLayout::ContaCelle(m_pnlTavoli->width() - 12, m_misure.larghezzaTavolo);
    m_righe = RoomsLayout::ContaCelle(m_pnlTavoli->height(), m_misure.altezzaTavolo);
}

// Places the panels from the window's size: rooms at the left and functions at the right over the
// full height, tables and filters sharing what is left between them.
void TMdWnSaleTouch::Disponi()
{
    // Worked out here rather than taken from m_misure, which CalcolaLayout fills only after this
    // method has run.
    const RoomsLayout::Misure misure = RoomsLayout::CalcolaMisure(m_settings.risoluzione800x600);
    const int larghezzaSale = misure.larghezzaSala + PaddingSale;
    const int altezzaFiltri = m_settings.risoluzione800x600 ? AltezzaFiltri800 : AltezzaFiltri;
    const int w = width();
    const int h = height();
    m_pnlSale->setGeometry(0, 0, larghezzaSale, h);
    // isVisibleTo asks whether the panel would show along with its parent, so the answer also
    // holds while the window itself is not yet on screen.
    const int altezzaBottom
        = m_pnlSaleBottom->isVisibleTo(m_pnlSale) ? m_pnlSaleBottom->height() : 0;
    m_pnlSaleBottom->setGeometry(0, h - altezzaBottom, larghezzaSale, altezzaBottom);
    m_pnlFunzioni->setGeometry(w - LarghezzaFunzioni, 0, LarghezzaFunzioni, h);
    const int centro = w - larghezzaSale - LarghezzaFunzioni;
    m_pnlTavoli->setGeometry(larghezzaSale, 0, centro, h - altezzaFiltri);
    m_pnlFiltri->setGeometry(larghezzaSale, h - altezzaFiltri, centro, altezzaFiltri);
    DisponiFiltri();

    // The page controls are stacked up from the bottom edge with gaps of 2 pixels. At a height of
    // 768 the next-page button starts at 708, the label at 684 and the previous-page button at
    // 626.
    const int bw = LarghezzaFunzioni - 8;
    m_btnPaginaSucc->setGeometry(4, h - 4 - 56, bw, 56);
    m_lbPagina->setGeometry(4, h - 4 - 56 - 24, bw, 22);
    m_btnPaginaPrec->setGeometry(4, h - 4 - 56 - 26 - 56, bw, 56);
}

void TMdWnSaleTouch::DisponiFiltri()
{
    const QList<TColor95Button *> visibili = [this] {
        QList<TColor95Button *> v;
        // isHidden is true only for a button that was itself hidden, not for one whose window is
        // still to be shown, so the layout also works before the bar appears.
        for (TColor95Button *b : m_filtri)
            if (!b->isHidden())
                v << b;
        return v;
    }();
    const int altezza = m_pnlFiltri->height() - 6;
    // Each button gives up 2 pixels for the gap after it. With a bar of 400 and five buttons, 396
    // / 5 gives 79 and the width is 77. An empty bar is handled apart to avoid dividing by zero,
    // and the next line caps the width at 118.
    int larghezza = visibili.isEmpty() ? 0 : (m_pnlFiltri->width() - 4) / int(visibili.size()) - 2;
    larghezza = std::min(larghezza, 118);
    int x = 4;
    for (TColor95Button *b : visibili) {
        int bw = larghezza;
        // The narrow arrangement of 800 x 600 with bookings on.
        if (m_settings.risoluzione800x600 && m_settings.gestionePrenotazioni)
            bw = b == m_btnPark ? 97 : 80;
        b->setGeometry(x, 3, bw, altezza);
        adattaCaption(b, b->property("caption").toString(), DimensioneFiltri);
        x += bw + 2;
    }
}

// Replaces all the room buttons and selects the first room, so a caller that wants to keep the
// current one must save it beforehand. The old buttons are deleted at once: do not call this from
// a room button's own click.
void TMdWnSaleTouch::CreaSale()
{
    qDeleteAll(m_sale);
    m_sale.clear();
    const QList<SalaRow> sale = m_data.Sale();
    const int colonna = m_pnlSale->height()
        - (m_pnlSaleBottom->isVisibleTo(m_pnlSale) ? m_pnlSaleBottom->height() : 0);
    const int altezza
        = RoomsLayout::AltezzaSala(colonna, int(sale.size()), m_misure.altezzaMaxSala);
    // All rooms have the same height with 2 pixels between them: at 80 pixels each, the buttons
    // start at 2, 84 and 166.
    int top = 2;
    for (const SalaRow &row : sale) {
        auto *b = new TSaladxfColorButton(m_pnlSale);
        b->setObjectName(QStringLiteral("BtnSala%1").arg(row.id));
        b->idSala = row.id;
        b->descrizione = row.descrizione;
        b->numeroTavoli = m_data.GetNrTavoliSala(row.id);
        b->setGroupIndex(1);
        b->setGlyphLayout(TColor95Button::GlyphBelow);
        b->setFontColor(Qt::white);
        b->setGeometry(4, top, m_misure.larghezzaSala, altezza);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        top += altezza + 2;
        // The button must be in the list before the two updates below, since both look it up
        // through BottoneSala and do nothing when it is not found.
        m_sale << b;
        AggiornaOccupazioneSala(row.id);
        AggiornaColoreSala(row.id);
        connect(b, &QAbstractButton::clicked, this, [this, b] { SalaClick(b); });
        // The parent is already visible at this point, and Qt does not show a child added to a
        // visible parent by itself.
        b->show();
    }
    // Room 0 stands for no selection and remains when the data has no rooms.
    m_salaCorrente = 0;
    if (!m_sale.isEmpty()) {
        m_sale.first()->setDown(true);
        m_salaCorrente = m_sale.first()->idSala;
    }
}

TSaladxfColorButton *TMdWnSaleTouch::BottoneSala(int sala) const
{
    for (TSaladxfColorButton *b : m_sale)
        if (b->idSala == sala)
            return b;
    return nullptr;
}

// The map is keyed by the table ID as text, so its order says nothing about the screen. The sort
// gives reading order: by row from the top, then from left to right.
QList<TTavoloColor95Button *> TMdWnSaleTouch::BottoniTavolo() const
{
    QList<TTavoloColor95Button *> list = m_tavoli.values();
    std::sort(list.begin(), list.end(),
        [](auto *a, auto *b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return list;
}

// Reads the counts again for one room and rewrites its button's lines. A room without a button is
// ignored, so callers need not check.
void TMdWnSaleTouch::AggiornaOccupazioneSala(int sala)
{
    TSaladxfColorButton *b = BottoneSala(sala);
    if (!b)
        return;
    const int tavoli = m_data.GetNrTavoliSala(sala);
    b->numeroTavoli = tavoli;
    b->setLines({b->descrizione,
        RoomsLayout::TestoOccupazione(m_data.GetNrTavoliOccupatiSala(sala), tavoli)});
}

void TMdWnSaleTouch::AggiornaColoreSala(int sala)
{
    TSaladxfColorButton *b = BottoneSala(sala);
    if (!b)
        return;
    // A room flagged "S" counts its tables with errors and any other room its tables of the bill
    // count; one such table is enough to turn the button red.
    const bool errori = m_data.GetSalaErrori(sala) == QLatin1String("S");
    const int n = errori ? m_data.GetNrTavoliSalaErrori(sala) : m_data.GetNrTavoliContoSala(sala);
    b->setColor(n > 0 ? Rosso : Blu);
}

// The labels are children of the panel, not of the button, so deleting the button would leave them
// on screen. Clearing the map afterwards keeps the deleted buttons from being reached through it.
void TMdWnSaleTouch::SvuotaTavoli()
{
    for (TTavoloColor95Button *b : std::as_const(m_tavoli)) {
        delete b->lbCoperti;
        delete b->lbTesta;
        delete b->lbParcheggiato;
        delete b;
    }
    m_tavoli.clear();
}

// Makes the buttons of one page and counts the pages for the given filter. The rows are read again
// from the data each time, so the new buttons show the present state of the tables.
void TMdWnSaleTouch::CreaTavoli(int pagina, TableState filtro, bool vistaParcheggiati)
{
    SvuotaTavoli();
    // A panel too small for a single cell would give 0 here, and the page count below divides by
    // this number.
    const int perPagina = std::max(TavoliPerPagina(), 1);
    const QList<TavoloRow> tavoli = m_data.TavoliSala(m_salaCorrente);
    int conta = 0;
    for (const TavoloRow &row : tavoli) {
        if (!RoomsLayout::PassaFiltro(
                TableStateCode(row.flStato), row.flParcheggiato, filtro, vistaParcheggiati))
            continue;
        // Rows outside the page are counted too, because the total gives the number of pages. With
        // 20 per page, page 2 takes the counts 21 to 40, and the 21st table gets cell 0.
        ++conta;
        if (conta > (pagina - 1) * perPagina && conta <= pagina * perPagina) {
            const int n = conta - (pagina - 1) * perPagina - 1;
            CreaBottoneTavolo(row,
                RoomsLayout::PosizioneTavolo(
                    n, m_colonne, m_misure.larghezzaTavolo, m_misure.altezzaTavolo));
        }
    }
    // Rounds up: 41 tables at 20 per page give 60 / 20 = 3 pages. A room with no matching table
    // still has one page, so the label reads 1/1 and not 1/0.
    m_pagine = std::max(1, (conta + perPagina - 1) / perPagina);
    m_pagina = std::clamp(pagina, 1, m_pagine);
    AggiornaPaginazione();
}

// Copies the row into the button's fields, which the later filter and drawing steps read instead
// of asking the data again.
void TMdWnSaleTouch::CreaBottoneTavolo(const TavoloRow &row, const QPoint &pos)
{
    auto *b = new TTavoloColor95Button(m_pnlTavoli);
    b->setObjectName(QStringLiteral("BtnTav%1").arg(row.id));
    b->idSala = row.idSala;
    b->idTavolo = row.id;
    b->nrPosti = row.nrPosti;
    b->nrPostiUnione = row.nrPostiUnione;
    b->idTavoloUnione = row.idTavoloUnione;
    b->nrCoperti = row.nrCoperti;
    b->flStato = row.flStato;
    b->flParcheggiato = row.flParcheggiato;
    // The hint text is asked of the data when the button calls this, not stored with the button,
    // so it is not tied to the moment the page was made.
    b->hintText = [this](int tavolo, const QString &nome, QString &hint) {
        m_data.GetHintTavolo(tavolo, nome, hint);
    };
    b->hintAttivo = m_settings.visualizzaHintTavolo;
    b->setText(RoomsLayout::CaptionTavolo(row.id, row.idAlternativo));
    b->setGlyphLayout(TColor95Button::GlyphBelow);
    b->setColor(ColoreTavolo());
    b->setFontColor(Qt::black);
    SetTouchBoldFont(b, font().pointSize() + (m_settings.risoluzione800x600 ? 0 : 1));
    b->setGeometry(pos.x(), pos.y(), m_misure.larghezzaTavolo, m_misure.altezzaTavolo);

    // With a base of 10 points the labels get 9, 7 and 9.
    const int size = font().pointSize();
    b->lbCoperti = nuovaEtichetta(m_pnlTavoli, QStringLiteral("LbTav%1").arg(row.id), size - 1);
    b->lbTesta = nuovaEtichetta(m_pnlTavoli, QStringLiteral("TESTA_%1").arg(row.id), size - 3);
    b->lbParcheggiato
        = nuovaEtichetta(m_pnlTavoli, QStringLiteral("PARK_%1").arg(row.id), size - 1, true);
    m_tavoli.insert(QString::number(row.id), b);
    connect(b, &QAbstractButton::clicked, this, [this, b] { TavoloClick(b); });
    // Must come before ImpostaBottoneTavolo, which shows the labels only when the button is not
    // hidden.
    b->show();
    ImpostaBottoneTavolo(b, RoomsLayout::TestaTavolo(row.flTipoConto, row.ddNomePrenotazione));
    b->lbCoperti->raise();
    b->lbTesta->raise();
    b->lbParcheggiato->raise();
}

// Draws the button from its own fields, so a caller that changes a table must update those first.
// The heading is passed in because the button has no field for it; afterwards it lives only in the
// label's text.
void TMdWnSaleTouch::ImpostaBottoneTavolo(TTavoloColor95Button *b, const QString &testa)
{
    b->setGlyph(PictureStato(TableStateCode(b->flStato)));
    // A table with joined seats gets its covers in white on grey; otherwise the label blends into
    // the button's colour.
    const bool unito = b->nrPostiUnione != 0;
    b->lbCoperti->setText(RoomsLayout::TestoCoperti(b->nrCoperti, b->nrPosti, b->nrPostiUnione));
    coloraEtichetta(b->lbCoperti, unito ? Grigio : b->color(), unito ? Qt::white : Qt::black);
    b->lbTesta->setText(testa);
    coloraEtichetta(b->lbTesta, b->color(), Qt::black);
    b->lbParcheggiato->setText(
        b->flParcheggiato == QLatin1String("S") ? QStringLiteral("P") : QString());
    coloraEtichetta(b->lbParcheggiato, b->color(), Blu);
    // Comes after the texts are set, because the labels are sized to what they contain.
    PosizionaEtichette(b);
    const bool visibile = !b->isHidden();
    b->lbCoperti->setVisible(visibile);
    b->lbTesta->setVisible(visibile && !testa.isEmpty());
    b->lbParcheggiato->setVisible(visibile && !b->lbParcheggiato->text().isEmpty());
}

// Puts the labels over the button in the panel's coordinates: covers at the bottom right, heading
// at the top left, parked mark at the bottom left. They do not follow the button, so this must run
// again whenever it moves.
void TMdWnSaleTouch::PosizionaEtichette(TTavoloColor95Button *b)
{
    const int destra = b->x() + b->width();
    const int top = b->y() + b->height() - 23;
    b->lbCoperti->adjustSize();
    int left = destra - 24;
    // A wider text starts 5 pixels further left. For a button ending at 114, a label of 20 starts
    // at 90 and ends at 110, while one of 27 would reach 117 and so starts at 85.
    if (left + b->lbCoperti->width() > destra)
        left = destra - 29;
    b->lbCoperti->move(left, top);
    b->lbTesta->adjustSize();
    // Keeps a long heading inside the button: at a width of 100 the label is cut to 92 and,
    // starting 6 pixels in, ends 2 before the edge.
    b->lbTesta->setMaximumWidth(b->width() - 8);
    b->lbTesta->move(b->x() + 6, b->y() + 6);
    b->lbParcheggiato->adjustSize();
    b->lbParcheggiato->move(b->x() + 4, top);
}

// The pressed button is the only record of the filter; with none down, no state filter applies.
TableState TMdWnSaleTouch::FiltroCorrente() const
{
    for (TColor95Button *b : m_filtri)
        if (b->isDown())
            return TableStateFromFilterTag(b->property("tag").toInt());
    return RoomsLayout::FiltroTutti;
}

void TMdWnSaleTouch::onFiltro(TColor95Button *button)
{
    // Both this flag and the pressed button must be set before ApplicaFiltro, which reads them to
    // decide what passes.
    m_vistaParcheggiati = button == m_btnPark;
    button->setDown(true);
    ApplicaFiltro();
}

// Has the same effect as a press on "Tutti", for code that needs to drop the filter and the parked
// view itself.
void TMdWnSaleTouch::PremiFiltroTutti()
{
    m_btnTutti->setDown(true);
    m_vistaParcheggiati = false;
    ApplicaFiltro();
}

void TMdWnSaleTouch::ApplicaFiltro()
{
    const TableState filtro = FiltroCorrente();
    // Compacted, the matching tables close up without gaps, so the page is made again from page 1.
    // Otherwise the buttons stay in their places, the others are just hidden, and the page and
    // page count do not change.
    if (m_data.IsCompattaTavoli()) {
        CreaTavoli(1, filtro, m_vistaParcheggiati);
        return;
    }
    for (TTavoloColor95Button *b : std::as_const(m_tavoli)) {
        const bool visibile = RoomsLayout::PassaFiltro(
            TableStateCode(b->flStato), b->flParcheggiato, filtro, m_vistaParcheggiati);
        b->setVisible(visibile);
        // The labels are siblings of the button and must be hidden and shown with it; those
        // without text stay hidden, or their filled background would cover part of the button.
        b->lbCoperti->setVisible(visibile);
        b->lbTesta->setVisible(visibile && !b->lbTesta->text().isEmpty());
        b->lbParcheggiato->setVisible(visibile && !b->lbParcheggiato->text().isEmpty());
    }
}

// When compacted this cannot go through ApplicaFiltro, which would return to page 1. Otherwise the
// filter has to be applied afterwards, since CreaTavoli shows each button it makes.
void TMdWnSaleTouch::RicreaPagina(int pagina)
{
    if (m_data.IsCompattaTavoli()) {
        CreaTavoli(pagina, FiltroCorrente(), m_vistaParcheggiati);
    } else {
        CreaTavoli(pagina, RoomsLayout::FiltroTutti, m_vistaParcheggiati);
        ApplicaFiltro();
    }
}

// Finds the page, from 1, on which CreaTavoli would put the table, by counting the same rows in
// the same order; it holds only for the same filter and parked view. At 20 per page the 20th match
// is on page 1 and the 21st on page 2. The result is 0 when the table is not in the current room
// or does not pass the filter.
int TMdWnSaleTouch::PaginaTavolo(int tavolo, TableState filtro, bool vistaParcheggiati)
{
    const int perPagina = std::max(TavoliPerPagina(), 1);
    int conta = 0;
    for (const TavoloRow &row : m_data.TavoliSala(m_salaCorrente)) {
        if (!RoomsLayout::PassaFiltro(
                TableStateCode(row.flStato), row.flParcheggiato, filtro, vistaParcheggiati))
            continue;
        ++conta;
        if (row.id == tavolo)
            return (conta - 1) / perPagina + 1;
    }
    return 0;
}

// With a single page the controls disappear; with more, the button that would lead past the first
// or last page is disabled. CreaTavoli calls this once it has set both page numbers.
void TMdWnSaleTouch::AggiornaPaginazione()
{
    const bool piuPagine = m_pagine > 1;
    m_btnPaginaPrec->setVisible(piuPagine);
    m_btnPaginaSucc->setVisible(piuPagine);
    m_lbPagina->setVisible(piuPagine);
    m_btnPaginaPrec->setEnabled(m_pagina > 1);
    m_btnPaginaSucc->setEnabled(m_pagina < m_pagine);
    m_lbPagina->setText(QStringLiteral("Pag. %1/%2").arg(m_pagina).arg(m_pagine));
}

void TMdWnSaleTouch::SetSfondo(const QPixmap &picture)
{
    m_pnlTavoli->setTile(picture);
}
