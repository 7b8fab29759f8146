/*
 * Keeps the printed header lines in a memory table that an operator can edit but not lengthen or
 * shorten. FillCrfIntesta rebuilds the table from stored entries and pads it to the wanted row
 * count; GetCrfIntesta turns the rows back into entries. The event hooks set in the constructor
 * guard the table between those two calls, and m_filling is the switch that lets the filling code
 * pass the insert hook.
 */
#include "TDmElami.h"

#include "DbError.h"
#include "MemTable.h"

#include <stdexcept>

namespace {

const QString NR_ORD = QStringLiteral("NR_ORD");
const QString DD_RIGA = QStringLiteral("DD_RIGA");
const QString NR_FONT_STYLE = QStringLiteral("NR_FONT_STYLE");
const QString NR_FONT_SIZE = QStringLiteral("NR_FONT_SIZE");

void define(MemTable &t, int width)
{
    t.clearDefinitions();
    t.addField(NR_ORD, FieldKind::Short);
    t.addField(DD_RIGA, FieldKind::Alpha, width);
    t.addField(NR_FONT_STYLE, FieldKind::Short);
    t.addField(NR_FONT_SIZE, FieldKind::Short);
    t.addIndex(QStringLiteral("IdxOrd"), NR_ORD, false, true);
}

} // namespace

TDmElami::TDmElami(QObject *parent)
    : QObject(parent)
    , m_table(std::make_unique<MemTable>())
{
    // The hooks capture this or nothing, and the table is owned by this object, so they cannot
    // outlive it.
    m_table->setObjectName(QStringLiteral("cdsCrfIntesta"));
    DatasetEvents &e = m_table->events();
    // Rows belong to the printer's header: the operator edits them, never adds or removes.
    e.beforeInsert = [this](Dataset &) {
        if (!m_filling)
            throw AbortError(QStringLiteral("TDmElami: inserimento non ammesso"));
    };
    e.beforeDelete = [](Dataset &) {
        throw AbortError(QStringLiteral("TDmElami: cancellazione non ammessa"));
    };
    // Runs on the filling code's posts too, which pass because row numbers there start at 1.
    e.beforePost = [](Dataset &d) {
        if (d.value(NR_ORD).toInt() < 1)
            throwRefused(QStringLiteral("L'ordinamento deve essere maggiore di zero"));
    };
}

TDmElami::~TDmElami() = default;

void TDmElami::FillCrfIntesta(QStringList &header, int rows, int width)
{
    if (width == 0)
        throw OperationError(
            QStringLiteral("Numero caratteri riga zero in TDmElami.FillCrfIntesta()."));
    if (rows == 0)
        throw OperationError(QStringLiteral("Numero righe zero in TDmElami.FillCrfIntesta()."));
    // Raised after the argument checks and lowered by the guard's destructor, so an exception
    // halfway through the filling cannot leave inserts open to the operator.
    m_filling = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {m_filling};

    while (header.size() > rows)
        header.removeLast();
    MemTable &t = *m_table;
    // The old rows go by closing and redefining the table, because beforeDelete refuses a delete
    // even while filling.
    t.close();
    define(t, width);
    t.open();
    for (int k = 0; k < header.size(); ++k) {
        const QString &entry = header.at(k);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // "1=Ragione sociale|0|2|1" gives text "Ragione sociale", style 0 and size 2; the fourth
        // part is not read. An entry without "=" becomes a blank row.
        const QStringList f = (eq < 0 ? QString() : entry.mid(eq + 1)).split(QLatin1Char('|'));
        t.append();
        t.setValue(NR_ORD, k + 1);
        t.setValue(DD_RIGA, f.value(0).left(width));
        t.setValue(NR_FONT_STYLE, f.value(1).trimmed().toInt());
        t.setValue(NR_FONT_SIZE, f.value(2).trimmed().toInt());
        t.post();
    }
    for (int n = int(header.size()) + 1; n <= rows; ++n) {
        t.append();
        t.setValue(NR_ORD, n);
        t.setValue(DD_RIGA, QString());
        t.setValue(NR_FONT_STYLE, 0);
        t.setValue(NR_FONT_SIZE, 0);
        t.post();
    }
    t.first();
}

void TDmElami::GetCrfIntesta(QStringList &target)
{
    // The target is emptied even when the table was not opened yet, so fill the table first if the
    // list must survive.
    target.clear();
    MemTable &t = *m_table;
    if (!t.active())
        return;
    if (t.isEditing())
        t.post();
    for (t.first(); !t.eof(); t.next()) {
        target << QStringLiteral("%1=%2|%3|%4|%5")
                      .arg(t.value(NR_ORD).toInt())
                      .arg(t.value(DD_RIGA).toString())
                      .arg(t.value(NR_FONT_STYLE).toInt())
                      .arg(t.value(NR_FONT_SIZE).toInt())
                      .arg(1);
    }
}
