/*
 * Builds the keyboard dialog around one linked edit, with a booking panel that stays hidden until
 * SetBookingMode. In that mode, while the list is open, a change of the edit's text asks the
 * booking source again and refills the grid through openList, and Risultato answers with a booking
 * ID instead of the typed text. m_rows and the grid are filled together in the same order, so a
 * grid row number is also the index of its booking. ShowTastiera sets titles and mode before it
 * runs the dialog.
 */
#include "TWnTastiera.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TouchLook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr int kBookingHeight = 522;
} // namespace

TWnTastiera::TWnTastiera(QWidget *parent)
    : TMdWnTastiera(parent)
{
    setTitleText(QStringLiteral("Tastiera..."));
    auto *row = new QHBoxLayout;
    m_label = new QLabel(QStringLiteral("Caratteri:"), this);
    QFont lf = m_label->font();
    lf.setBold(true);
    m_label->setFont(lf);
    m_etValore = CampoMaiuscolo("EtValore", this, 20, true, 50);
    row->addWidget(m_label);
    row->addWidget(m_etValore, 1);
    Content()->addLayout(row);

    m_bookingPanel = new QWidget(this);
    auto *bookingRow = new QHBoxLayout(m_bookingPanel);
    bookingRow->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableWidget(0, 5, m_bookingPanel);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Telefono"),
        QStringLiteral("Coperti"), QStringLiteral("Tavolo"), QStringLiteral("Ora")});
    SetUpTouchGrid(m_grid, 30);
    // Without focus the grid leaves the keyboard with the edit when a row is touched, so typing
    // can go on.
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    bookingRow->addWidget(m_grid, 1);
    auto *arrows = new QVBoxLayout;
    m_prev = new TColor95Button(QStringLiteral("▲"), m_bookingPanel);
    m_next = new TColor95Button(QStringLiteral("▼"), m_bookingPanel);
    m_prev->setFixedSize(60, 50);
    m_next->setFixedSize(60, 50);
    arrows->addWidget(m_prev);
    arrows->addWidget(m_next);
    bookingRow->addLayout(arrows);
    Content()->addWidget(m_bookingPanel, 1);
    m_bookingPanel->hide();

    connect(m_prev, &TColor95Button::clicked, this, [this] {
        if (m_grid->currentRow() > 0)
            m_grid->selectRow(m_grid->currentRow() - 1);
    });
    // With no rows the current row is -1 and -1 + 1 < 0 is false, so the key does nothing.
    connect(m_next, &TColor95Button::clicked, this, [this] {
        if (m_grid->currentRow() + 1 < m_grid->rowCount())
            m_grid->selectRow(m_grid->currentRow() + 1);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Conferma(); });
    // A list that failed to open is not asked for again while typing, since m_listOpen stays
    // false.
    connect(m_etValore, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_bookingMode && m_listOpen)
            openList(text);
    });

    Keyboard1()->setLinkedControl(m_etValore);
    m_etValore->setFocus();
}

void TWnTastiera::keyPressEvent(QKeyEvent *event)
{
    // The edit passes Enter on; the on-screen "Invio" types it into the edit as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Conferma();
        return;
    }
    TMdWnTastiera::keyPressEvent(event);
}

void TWnTastiera::SetLabel(const QString &label)
{
    m_label->setText(label);
}

void TWnTastiera::SetBookingMode(
    BookingListSource &bookings, const QDate &day, const QString &namePrefix)
{
    m_bookings = &bookings;
    m_bookingMode = true;
    m_day = day;
    m_bookingPanel->show();
    resize(width(), kBookingHeight);
    // The prefix goes to the list only, not into the edit, so the first typed letter replaces it:
    // after ROSS, typing V searches V.
    openList(namePrefix);
}

void TWnTastiera::openList(const QString &prefix)
{
    m_rows.clear();
    m_grid->setRowCount(0);
    BookingListSource *source = m_bookings;
    std::optional<QList<BookingListRow>> rows;
    if (source && m_day.isValid())
        rows = source->BookingsOfDay(m_day, prefix);
    // An empty answer still counts as open and typing can bring rows back; no answer, or an
    // invalid day, closes the list.
    m_listOpen = rows.has_value();
    if (!m_listOpen)
        return;
    m_rows = *rows;
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const BookingListRow &b = m_rows.at(r);
        const QString cells[5] = {b.nome, b.telefono, QString::number(b.coperti),
            BookingTableText(b), BookingClockText(b)};
        for (int c = 0; c < 5; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // With the first row current, OK right after opening already gives a booking.
    if (!m_rows.isEmpty())
        m_grid->selectRow(0);
}

QString TWnTastiera::Risultato() const
{
    if (!m_bookingMode)
        return m_etValore->text();
    const int row = m_grid->currentRow();
    if (!m_listOpen || row < 0 || row >= m_rows.size())
        return QString();
    return QString::number(m_rows.at(row).id);
}

ModalResult ShowTastiera(QString &text, const QString &dateText, const QString &title,
    const QString &label, BookingListSource *bookings, QWidget *parent)
{
    TWnTastiera dlg(parent);
    if (!title.isEmpty())
        dlg.setTitleText(title);
    if (!label.isEmpty())
        dlg.SetLabel(label);
    // A dateText that does not match the format gives an invalid day, so the source is not asked
    // and OK returns an empty text.
    if (bookings)
        dlg.SetBookingMode(
            *bookings, QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy")), text);
    return execInto(dlg, text, &TWnTastiera::Risultato);
}
