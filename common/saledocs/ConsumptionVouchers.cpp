/*
 * Splits an order into one voucher per print sector and sends the result to the bill printer one
 * line at a time. The order rows first go into a memory table keyed by sector, parent and row.
 * That table is then walked to build the send list, and each timer tick sends the next line of it.
 * The busy flag, the send index and the timer connection are shared between starting a run and its
 * ticks. A run ends in one place, which releases them before telling the listeners.
 */
#include "ConsumptionVouchers.h"

#include "Database.h"
#include "Dataset.h"
#include "EditScope.h"
#include "MemTable.h"
#include "OperationError.h"
#include "PrinterText.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentFormat.h"
#include "SaleDocumentPrinter.h"
#include "SerialPort.h"
#include "UtilsCurrency.h"

#include <QSqlQuery>
#include <QTimer>
#include <stdexcept>

using namespace SaleDocumentFormat;

namespace {

// Values of FT_CATEGORIA that matter here; order rows of other categories are left off the
// vouchers.
constexpr int ArticleRow = 1;
constexpr int VariantRow = 2;

} // namespace

ConsumptionVouchers::ConsumptionVouchers(SaleDocPrinters &printers, Database &cuvo, QObject *parent)
    : QObject(parent)
    , m_printers(printers)
    , m_db(cuvo)
    , m_table(std::make_unique<MemTable>())
{
    MemTable &t = *m_table;
    for (const char *f : {"SETTORE", "PADRE", "ID", "PROGRESSIVO"})
        t.addField(QString::fromLatin1(f), FieldKind::Long);
    t.addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 120);
    t.addField(QStringLiteral("QTA"), FieldKind::Number);
    t.addField(QStringLiteral("PREZZO"), FieldKind::Number);
    // composeVouchers needs this order: the sector's own row, keyed sector/0/0, comes before its
    // articles, and rows with the same parent stay together.
    t.addIndex(QStringLiteral("PRIMARY"), QStringLiteral("SETTORE;PADRE;ID"), true, true);
    t.open();
}

ConsumptionVouchers::~ConsumptionVouchers() = default;

// Gives 0 when the code is not a whole number, the article is unknown or its sector is null.
// fillTable takes 0 or less as "not on any voucher".
int ConsumptionVouchers::articleSector(const QString &article)
{
    bool ok = false;
    const int id = article.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    QSqlQuery q = m_db.exec(QStringLiteral("select SETTORESTAMPA from Tab_arti where ID = :ID"),
        {{QStringLiteral("ID"), id}});
    return q.next() ? q.value(QStringLiteral("SETTORESTAMPA")).toInt() : 0;
}

QString ConsumptionVouchers::sectorDescription(int sector)
{
    QSqlQuery q = m_db.exec(QStringLiteral("select DESCRIZIONE from Tab_cdc where ID = :ID"),
        {{QStringLiteral("ID"), sector}});
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString();
}

// Adds a price to the parent article's line. A parent article's own row has PADRE equal to ID, so
// its key repeats the parent number: parent 7 in sector 3 is found at 3/7/7. When that row is not
// in the sector, nothing changes.
void ConsumptionVouchers::addToParent(int sector, int parent, double price)
{
    MemTable &t = *m_table;
    if (!t.findKey({sector, parent, parent}))
        return;
    EditScope scope(t);
    t.edit();
    t.setValue(QStringLiteral("PREZZO"), t.value(QStringLiteral("PREZZO")).toDouble() + price);
    t.post();
}

// Rebuilds the table from the order in one pass. A variant takes the sector of the last article
// read, so the order must list variants after their article.
void ConsumptionVouchers::fillTable(Dataset &order)
{
    MemTable &t = *m_table;
    t.emptyTable();
    int running = 0;
    int lastSector = 0;
    const auto add = [&](int sector, int parent, int id, const QString &description, double qty,
                         const QVariant &price) {
        t.append();
        t.setValue(QStringLiteral("SETTORE"), sector);
        t.setValue(QStringLiteral("PADRE"), parent);
        t.setValue(QStringLiteral("ID"), id);
        t.setValue(QStringLiteral("PROGRESSIVO"), ++running);
        t.setValue(QStringLiteral("DESCRIZIONE"), description);
        t.setValue(QStringLiteral("QTA"), qty);
        t.setValue(QStringLiteral("PREZZO"), price);
        t.post();
    };
    for (order.first(); !order.eof(); order.next()) {
        const int kind = order.value(QStringLiteral("FT_CATEGORIA")).toInt();
        const int id = order.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
        const int parent = order.value(QStringLiteral("NR_PROGR_PADRE")).toInt();
        const QString description
            = order.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString();
        const double qty = order.value(QStringLiteral("QTA_ORDINATA")).toDouble();
        const double price = order.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
        if (kind == ArticleRow) {
            lastSector = articleSector(order.value(QStringLiteral("ID_ELEMENTO")).toString());
            // lastSector stays at 0 or less here, so the variants that follow this article are
            // skipped with it.
            if (lastSector <= 0)
                continue;
            // The sector's heading row is made once, at its first article. Its 0/0 parent and
            // number are what composeVouchers recognises as the start of a voucher.
            if (!t.findKey({lastSector, 0, 0}))
                add(lastSector, 0, 0, sectorDescription(lastSector), 0, QVariant());
            // A row that is its own parent is a main article and carries its amount: 2 at 3.50 is
            // stored as 7.00.
            if (parent == id) {
                add(lastSector, parent, id, description, qty, price * qty);
            } else {
                // An article below another one shows its own quantity, but its price goes to the
                // parent's line. Its own price stays null, so the total does not count it twice.
                add(lastSector, parent, id, description, qty, QVariant());
                addToParent(lastSector, parent, price);
            }
        } else if (kind == VariantRow && lastSector > 0) {
            // Quantity 0 makes composeVouchers print the variant as a description alone, without
            // quantity or amount.
            add(lastSector, parent, id, description, 0, QVariant());
            addToParent(lastSector, parent, price);
        }
    }
}

// Builds the whole send list in memory before anything is sent. A heading row closes the voucher
// before it and opens a new one; the other rows add lines to the open voucher.
void ConsumptionVouchers::composeVouchers(int voucherNumber)
{
    const PrinterSettings &p = m_printers.cpPrinter();
    const int m = p.MargineSinistro;
    const auto line
        = [&](const QString &text, const QString &second = {}, const QString &third = {}) {
              QString l;
              placeLeft(l, text, m + p.DistDescri);
              placeRight(l, second, m + p.DistValPrezzo);
              placeRight(l, third, m + p.DistValImporto);
              return l;
          };
    // The first-line codes, the top margin and the condensed-print code go out once for the whole
    // run, not once per voucher.
    m_send.clear();
    if (!p.codes.PRIMARIGA.isEmpty())
        m_send << PrinterText::codes(p.codes.PRIMARIGA);
    for (int i = 0; i < p.MargineAlto; ++i)
        m_send << QString();
    m_send << PrinterText::codes(p.codes.SCOMPRESSO);

    double total = 0;
    bool open = false;
    // Ends the open voucher with its total, the time and, when the printer has a code for it, the
    // paper cut. It reads total as it stands, so it must run before the next heading resets it.
    const auto close = [&] {
        m_send << PrinterText::codes(p.codes.SESPANSO);
        m_send << line(QStringLiteral("TOTALE   ") + UtilsCurrency::CurrencyToStr(total));
        m_send << PrinterText::codes(p.codes.NESPANSO);
        m_send << line(
            QStringLiteral("Data e ora ") + now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        if (!p.codes.STAGLIO.isEmpty())
            m_send << PrinterText::codes(p.codes.STAGLIO);
    };
    MemTable &t = *m_table;
    for (t.first(); !t.eof(); t.next()) {
        const QString description = t.value(QStringLiteral("DESCRIZIONE")).toString();
        if (t.value(QStringLiteral("ID")).toInt() == 0
            && t.value(QStringLiteral("PADRE")).toInt() == 0) {
            if (open)
                close();
            open = true;
            m_send << PrinterText::codes(p.codes.SESPANSO);
            if (voucherNumber > 0)
                m_send << line(QStringLiteral("   T  ") + QString::number(voucherNumber))
                       << QString();
            m_send << line(QStringLiteral("BUONO CONSUMAZIONE"));
            m_send << line(QStringLiteral("Settore: ") + description);
            m_send << PrinterText::codes(p.codes.NESPANSO);
            total = 0;
            continue;
        }
        const double qty = t.value(QStringLiteral("QTA")).toDouble();
        if (qty > 0) {
            const double price = t.value(QStringLiteral("PREZZO")).toDouble();
            m_send << line(description, QStringLiteral("n. ") + voucherQuantity(qty),
                UtilsCurrency::FormatTwoDecimals(price).rightJustified(3, QLatin1Char(' ')));
            // PREZZO already holds the line's amount, quantity included, so it is added without
            // multiplying again.
            total += price;
        } else {
            m_send << line(description);
        }
    }
    // No heading follows the last voucher, so it is closed here. With an empty table no voucher
    // was opened and there is nothing to close.
    if (open)
        close();
}

// Prepares a run and returns; the lines go out later, from the timer's ticks. The port is kept as
// a plain pointer, so it must outlive the run. Without a printer port it returns before touching
// any state, and vouchersFinished is not emitted.
void ConsumptionVouchers::PrintConsumptionVouchers(
    int voucherNumber, Dataset &order, SerialPort &port, QTimer &timer)
{
    const PrinterSettings &p = m_printers.cpPrinter();
    if (p.PortaStampante.isEmpty())
        return;
    if (!p.configurationError.isEmpty())
        throw OperationError(QStringLiteral("ConsumptionVouchers.PrintConsumptionVouchers: %1")
                                 .arg(p.configurationError));
    fillTable(order);
    composeVouchers(voucherNumber);
    m_error.clear();
    m_sendIndex = -1;
    m_port = &port;
    if (!port.isOpen())
        (void)port.open(); // a port that does not open now is tried again at each tick
    // A connection left from an earlier run would make each timeout send two lines.
    if (m_tick)
        disconnect(m_tick);
    m_timer = &timer;
    m_tick = connect(&timer, &QTimer::timeout, this, &ConsumptionVouchers::SendNextVoucherLine);
    m_busy = true;
    timer.start();
}

// Sends the next line, or ends the run once the list is used up. The closing step has a tick of
// its own: with 5 lines, ticks one to five send indexes 0 to 4 and the sixth flushes and closes
// the port.
void ConsumptionVouchers::SendNextVoucherLine()
{
    // A tick outside a run only stops the timer.
    if (!m_busy || !m_port) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    SerialPort &port = *m_port;
    if (m_sendIndex >= m_send.size() - 1) {
        if (m_timer)
            m_timer->stop();
        QString error;
        // Lines accepted by the port may still be waiting in it, so the run counts as successful
        // only after the flush. The error text is taken before the port is closed.
        if (!port.flush())
            error = QStringLiteral(
                "ConsumptionVouchers.SendNextVoucherLine: buoni non consegnati, %1")
                        .arg(port.errorString());
        port.close();
        finish(error);
        return;
    }
    ++m_sendIndex;
    // The index has already moved on, so it is put back when the port does not open. The run stays
    // busy and there is no limit on the attempts.
    if (!port.isOpen() && !port.open()) {
        // The same line again at the next tick.
        --m_sendIndex;
        return;
    }
    // Unlike a port that does not open, a line that fails to go out ends the run, and the
    // remaining lines are dropped.
    if (!SaleDocumentPrinter::SendDocumentLine(m_sendIndex, port, m_send)) {
        const QString error = port.errorString();
        if (m_timer)
            m_timer->stop();
        port.close();
        finish(QStringLiteral(
            "ConsumptionVouchers.SendNextVoucherLine: stampa dei buoni interrotta, %1")
                   .arg(error));
    }
}

// The state is released before the signal, and nothing follows the signal, so a slot connected to
// it can start the next run at once.
void ConsumptionVouchers::finish(const QString &error)
{
    m_busy = false;
    m_error = error;
    if (m_tick)
        disconnect(m_tick);
    m_tick = {};
    emit vouchersFinished(error);
}
