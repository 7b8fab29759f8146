// The order side of the order screen: its widgets and where they go (the table panel,
// the order grid with its total, the date and times, the column of function keys).
// What they do is wired in TWnTouchComanda.cpp.
#include "OrderScreenLayout.h"
#include "TColor95Button.h"
#include "TComandaTableModel.h"
#include "TDmTouchTables.h"
#include "TNetGradient.h"
#include "TWnTouchComanda.h"
#include "Table.h"
#include "TouchButtons.h"
#include "TouchLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Works on a copy, so the family and the other traits of the font passed in are kept; weight and
// size alone change.
QFont headingFont(const QFont &base)
{
    QFont big = base;
    big.setBold(true);
    big.setPointSize(12);
    return big;
}

} // namespace

// Makes a key with the common look but without a place: the key is a child of functionArea and
// gets its geometry later from placeFunctionButtons. The "tag" property is more than a label,
// since layoutFunctionButtons reads it back and hides keys with a negative tag on the 800x600
// screen.
TColor95Button *TWnTouchComanda::functionButton(
    const QString &name, const QString &caption, int tag)
{
    auto *b = new TColor95Button(caption, functionArea);
    b->setObjectName(name);
    b->setProperty("tag", tag);
    b->setOptions({});
    b->setColor(QColor(0, 128, 192));
    b->setFontColor(Qt::white);
    SetTouchBoldFont(b, 10);
    return b;
}

// The calls run from top to bottom of the column, as each build function appends its widgets to
// it. functionArea must exist before buildFunctionButtons, because the keys are created as its
// children.
void TWnTouchComanda::buildOrderArea()
{
    auto *row = new QHBoxLayout(orderArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    buildTablePanel(*left);
    buildGrid(*left);
    buildInfoRow(*left);
    row->addLayout(left, 1);
    buildFunctionButtons();
}

// Stacks two panels, PnTavolo and PnRichConto. Each has its own parent widget, so hiding that one
// widget hides its labels too.
void TWnTouchComanda::buildTablePanel(QVBoxLayout &column)
{
    PnTavolo = new QWidget(orderArea);
    auto *tav = new QHBoxLayout(PnTavolo);
    tav->setContentsMargins(0, 0, 0, 0);
    ImTavolo = new QLabel(PnTavolo);
    ImTavolo->setFixedSize(64, 64);
    auto *tavText = new QVBoxLayout;
    NgTavolo = new TNetGradient(QStringLiteral("TAVOLO : "), PnTavolo);
    NgTavolo->setMinimumHeight(30);
    LbTipoComanda = new QLabel(PnTavolo);
    // Read once and used again for LbTavolo and LbConto below, so the three headings match.
    const QFont big = headingFont(LbTipoComanda->font());
    LbTipoComanda->setFont(big);
    tavText->addWidget(NgTavolo);
    tavText->addWidget(LbTipoComanda);
    tav->addWidget(ImTavolo);
    // The stretch gives the texts all the width that the fixed 64 pixel image leaves.
    tav->addLayout(tavText, 1);
    column.addWidget(PnTavolo);

    PnRichConto = new QWidget(orderArea);
    auto *rc = new QHBoxLayout(PnRichConto);
    rc->setContentsMargins(4, 0, 4, 0);
    LbTavolo = new QLabel(PnRichConto);
    LbConto = new QLabel(PnRichConto);
    LbTavolo->setFont(big);
    LbConto->setFont(big);
    rc->addWidget(LbTavolo);
    rc->addStretch();
    rc->addWidget(LbConto);
    column.addWidget(PnRichConto);
}

// The order of the steps matters: the model goes in before columns are hidden or sized, because
// the header has no sections without it, and the font is set before sizeGridColumns, which
// measures with it.
void TWnTouchComanda::buildGrid(QVBoxLayout &column)
{
    GdComanda = new QTableView(orderArea);
    GdComanda->setObjectName(QStringLiteral("GdComanda"));
    model = new TComandaTableModel(m_dm.TtMComandaTouch(), this);
    GdComanda->setModel(model);
    // Hidden in the view alone: the column stays in the model, so the numbers of the other columns
    // do not shift.
    GdComanda->setColumnHidden(TComandaTableModel::QtaEvasa, true);
    SetUpTouchGrid(GdComanda, 26);
    GdComanda->setShowGrid(false);
    // A tap on the grid must not take the keyboard focus away from the widget that has it.
    GdComanda->setFocusPolicy(Qt::NoFocus);
    GdComanda->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: rgb(0, 0, 128); }"));
    SetTouchFont(GdComanda, 11);
    // A dish longer than its column goes on to a second line, never cut.
    WrapTouchGridTexts(GdComanda, 26);
    sizeGridColumns();
    // The grid takes the spare height; the total below it keeps its own.
    column.addWidget(GdComanda, 1);

    LbTotale = new QLabel(orderArea);
    LbTotale->setObjectName(QStringLiteral("LbTotale"));
    LbTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbTotale->setStyleSheet(QStringLiteral(
        "QLabel { background: green; color: white; font-weight: bold; padding: 2px 6px; }"));
    LbTotale->setFont(headingFont(LbTotale->font()));
    column.addWidget(LbTotale);
}

// Quantity and price get fixed widths and the description stretches over the rest. The widths do
// not follow a later change of the grid's font, so such a change needs another call.
void TWnTouchComanda::sizeGridColumns()
{
    // The number columns get their width once, from the grid's font: measured over the
    // rows, every added line would measure every line again.
    QHeaderView *header = GdComanda->horizontalHeader();
    header->setSectionResizeMode(TComandaTableModel::Descrizione, QHeaderView::Stretch);
    const QFontMetrics metrics(GdComanda->font());
    // The space Qt's item delegate leaves on each side of a cell's text; without it a number that
    // just fits would be cut.
    const int margin
        = GdComanda->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GdComanda) + 1;
    // The section's size hint goes in beside the widest number, so that the header's caption is
    // taken into account as well.
    const auto size = [&](int column, const QString &widest) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column,
            OrderScreenLayout::NumberColumnWidth(
                metrics, widest, margin, header->sectionSizeHint(column)));
    };
    size(TComandaTableModel::Qta, OrderScreenLayout::WidestQuantity());
    size(TComandaTableModel::Prezzo, OrderScreenLayout::WidestAmount());
    // The grid keeps room for the first 16 characters of a dish beside the numbers, even
    // on the narrow order side of an 800x600 screen.
    const int description = metrics.horizontalAdvance(QStringLiteral("Bruschetta al po"))
        + 2 * margin + metrics.averageCharWidth();
    // Room for the scroll bar is counted from the start; otherwise the stretched description would
    // shrink below its 16 characters when the bar appears. With 130 for the description, 50 and 80
    // for the numbers, a frame of 1 and a bar of 16, the minimum is 130 + 50 + 80 + 2 + 16 = 278
    // pixels.
    GdComanda->setMinimumWidth(description + header->sectionSize(TComandaTableModel::Qta)
        + header->sectionSize(TComandaTableModel::Prezzo) + 2 * GdComanda->frameWidth()
        + GdComanda->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GdComanda));
}

// Date and clock sit in one container and the two time labels in another, so each group can be
// hidden as a whole. The labels are created empty.
void TWnTouchComanda::buildInfoRow(QVBoxLayout &column)
{
    auto *info = new QHBoxLayout;
    PnData = new QWidget(orderArea);
    auto *dataRow = new QHBoxLayout(PnData);
    dataRow->setContentsMargins(0, 0, 0, 0);
    LbData = new QLabel(PnData);
    ClOra = new QLabel(PnData);
    ClOra->setFont(headingFont(ClOra->font()));
    dataRow->addWidget(LbData);
    dataRow->addWidget(ClOra);
    PnTempi = new QWidget(orderArea);
    auto *tempi = new QVBoxLayout(PnTempi);
    tempi->setContentsMargins(0, 0, 0, 0);
    LbTime1 = new QLabel(PnTempi);
    LbTime2 = new QLabel(PnTempi);
    tempi->addWidget(LbTime1);
    tempi->addWidget(LbTime2);
    info->addWidget(PnData);
    // Takes the free width and so pushes PnTempi to the right edge.
    info->addStretch();
    info->addWidget(PnTempi);
    column.addLayout(info);
}

// Creates every key whatever the settings are; layoutFunctionButtons decides later which ones
// show.
void TWnTouchComanda::buildFunctionButtons()
{
    HemisphereButton1
        = functionButton(QStringLiteral("HemisphereButton1"), QStringLiteral("Uscita"), 0);
    HemisphereButton1->setColor(QColor(200, 0, 0));
    BtnCercaArticolo
        = functionButton(QStringLiteral("BtnCercaArticolo"), QStringLiteral("Ricerca ..."), -1);
    HemisphereButton2
        = functionButton(QStringLiteral("HemisphereButton2"), QStringLiteral("|<<"), -1);
    HemisphereButton9
        = functionButton(QStringLiteral("HemisphereButton9"), QStringLiteral("Varianti ..."), -1);
    HemisphereButton3
        = functionButton(QStringLiteral("HemisphereButton3"), QStringLiteral("<<"), 2);
    HemisphereButton4
        = functionButton(QStringLiteral("HemisphereButton4"), QStringLiteral(">>"), 2);
    HemisphereButton5
        = functionButton(QStringLiteral("HemisphereButton5"), QStringLiteral(">>|"), -1);
    // Caption and tag are placeholders here; layoutFunctionButtons replaces both when
    // documentoInComanda is set.
    HemisphereButton11 = functionButton(QStringLiteral("HemisphereButton11"), QString(), 0);
    BtnConto = functionButton(QStringLiteral("BtnConto"), QStringLiteral("Conto"), 3);
    BtnConto->setColor(QColor(0, 150, 0));
    HemisphereButton6
        = functionButton(QStringLiteral("HemisphereButton6"), QStringLiteral("Canc. riga"), 3);
    HemisphereButton7
        = functionButton(QStringLiteral("HemisphereButton7"), QStringLiteral("Canc. tutto"), 3);
    HemisphereButton8
        = functionButton(QStringLiteral("HemisphereButton8"), QStringLiteral("Richiama "), 3);
    BtnCameriere = functionButton(QStringLiteral("BtnCameriere"), QStringLiteral("Cam. "), 3);
    BtnEspRiga = functionButton(QStringLiteral("BtnEspRiga"), QStringLiteral("Esp. riga"), 3);
    HemisphereButton10
        = functionButton(QStringLiteral("HemisphereButton10"), QStringLiteral("Esp. tutto"), 3);
    BtnListino = functionButton(QStringLiteral("BtnListino"), QStringLiteral("Listino"), 3);
    // The order of this list is the order in which placeFunctionButtons hands out the places. A
    // key left out of it would get no place and would escape the negative tag rule.
    m_funzioni = {HemisphereButton1, BtnCercaArticolo, HemisphereButton2, HemisphereButton9,
        HemisphereButton3, HemisphereButton4, HemisphereButton5, HemisphereButton11, BtnConto,
        HemisphereButton6, HemisphereButton7, HemisphereButton8, BtnCameriere, BtnEspRiga,
        HemisphereButton10, BtnListino};
}

// Works in passes where the later one wins: the settings, then the small screen, then the wired
// services. Placing comes last because it counts the keys that are left.
void TWnTouchComanda::layoutFunctionButtons()
{
    const OrderScreenSettings &s = m_settings;
    // These two start hidden and come back only where a setting below asks for them.
    HemisphereButton9->hide();
    HemisphereButton11->hide();
    // Normal layout.
    if (s.ricercaVarianti) {
        HemisphereButton2->hide();
        HemisphereButton9->show();
    } else {
        HemisphereButton2->setVisible(!s.documentoInComanda);
    }
    if (s.documentoInComanda) {
        HemisphereButton5->hide();
        // The new tag also counts in the small screen pass: a type from 1 to 4 is not negative, so
        // the key is not hidden there. Type 1, for example, gives the caption "Ricevuta".
        HemisphereButton11->setProperty("tag", s.tipoDocumento);
        HemisphereButton11->setText(DocumentButtonCaption(s.tipoDocumento));
        HemisphereButton11->show();
        HemisphereButton2->hide();
    } else {
        HemisphereButton5->setVisible(!s.ricercaVarianti);
    }

    if (s.risoluzione800x600) {
        // Smaller pad keys; the keys with a negative tag make room for the rest.
        const QSize key = OrderScreenLayout::SmallPadKey();
        for (int n = 1; n <= 16; ++n) {
            padKey(n)->setFixedSize(key);
            // A font that the smaller keys hold ("Enter", "Canc").
            SetTouchFont(padKey(n), 9);
        }
        // Height of four keys one above the other plus 4 pixels: keys 40 high give 164.
        PnTastNum->setFixedHeight(4 * key.height() + 4);
        // Also hides keys that the normal layout has just shown, such as "Varianti ..."; the
        // branches after this loop bring back the ones still needed.
        for (TColor95Button *b : std::as_const(m_funzioni)) {
            if (b->property("tag").toInt() < 0)
                b->hide();
        }
        if (s.btnCameriere) {
            // The search key, hidden by its tag just above, returns in exchange for "<<".
            HemisphereButton3->hide();
            BtnCercaArticolo->show();
        } else {
            // The same widget serves as another key here, so its field name no longer matches its
            // caption. Colour and font are set to those of the plain keys.
            BtnCameriere->setText(QStringLiteral("Inserisci"));
            BtnCameriere->setColor(QColor(0, 128, 192));
            BtnCameriere->setFont(BtnCercaArticolo->font());
            if (s.ricercaVarianti) {
                HemisphereButton3->hide();
                HemisphereButton9->show();
            }
        }
        if (s.documentoInComanda) {
            BtnEspRiga->hide();
            HemisphereButton11->show();
            HemisphereButton2->hide();
            // The document key takes the place of "Esp. riga" in the column.
            m_funzioni.removeOne(HemisphereButton11);
            // The index is looked up after the removal, which has moved the later keys up by one.
            // In the list as first built, "Esp. riga" goes from 13 to 12, the document key enters
            // at 12 and the hidden key returns to 13. A second run gives the same order.
            m_funzioni.insert(m_funzioni.indexOf(BtnEspRiga), HemisphereButton11);
        }
    }

    // Keys whose action is not wired in this program stay hidden.
    const auto need = [](TColor95Button *b, bool available) {
        // Can hide a key but never shows one, so what the settings have hidden stays hidden even
        // if its service is wired.
        if (!available)
            b->hide();
    };
    need(BtnCercaArticolo, bool(m_services.cercaArticolo));
    need(HemisphereButton9, bool(m_services.cercaArticolo));
    need(BtnConto, bool(m_services.wnContoShow));
    need(HemisphereButton11, bool(m_services.wnContoShow));
    // Recalling takes two services, so the key needs both.
    need(HemisphereButton8, m_services.cercaVendita && m_services.richiamaOperazione);
    need(BtnEspRiga, bool(m_services.esportaRiga));
    need(HemisphereButton10, bool(m_services.esportaTutto));
    need(BtnListino, bool(m_services.cercaListino));
    need(BtnCameriere, bool(m_services.cercaCameriere) && m_settings.gestioneSale);
    placeFunctionButtons();
}

// Hidden keys leave no gap, since places are numbered over the shown keys alone. The keys are
// positioned by hand, so this must run again after a key is shown or hidden or the height changes.
void TWnTouchComanda::placeFunctionButtons()
{
    // Collected with isHidden, because isVisible is false for every key until the form itself is
    // on the screen.
    QList<TColor95Button *> shown;
    for (TColor95Button *b : std::as_const(m_funzioni))
        if (!b->isHidden())
            shown << b;
    if (shown.isEmpty())
        return;
    // Before the form is laid out the column is as high as the form: a width asked for a
    // column of a few pixels would widen the form past the screen.
    int height = functionArea->height();
    // With a form 600 high and an area still at 30, the height used is 596. Once visible, the
    // area's own height counts alone.
    if (!functionArea->isVisible())
        height = std::max(height, this->height() - 4);
    const OrderScreenLayout::FunctionKeys keys
        = OrderScreenLayout::PlaceFunctionKeys(int(shown.size()), height);
    functionArea->setFixedWidth(keys.width);
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(OrderScreenLayout::FunctionKeyRect(i, keys));
}
