// Dataset: order, ranges, filters, searching and the master link.
#include "Dataset.h"
#include "DbError.h"
#include "FilterExpression.h"
#include "SqlDialect.h"
#include "ValueCompare.h"

#include <algorithm>

namespace {

// The key set in the key buffer: its values up to the first one not set, a null of
// any type read as plain null.
QVariantList bufferedKey(const QVariantList &keyBuf)
{
    // With a buffer of {5, not set, 7} the scan stops at index 1 and the key is {5}; the 7 is left
    // out, because a key has to be an unbroken prefix of the index fields.
    int count = 0;
    while (count < keyBuf.size() && keyBuf.at(count).isValid())
        ++count;
    QVariantList key = keyBuf.mid(0, count);
    for (QVariant &v : key) {
        // A typed null is valid, so it has been counted above and stays in the key; blanking it
        // before the count would cut the key short at that field.
        if (v.isNull())
            v = QVariant();
    }
    return key;
}

} // namespace

// --- order, view, filter, range -------------------------------------------------

QVector<int> Dataset::resolveFields(const QString &fields, const QString &operation) const
{
    // Names are trimmed and empty parts skipped, so "A; B;" gives two columns, in the order
    // written. One unknown name fails the whole list.
    QVector<int> cols;
    for (const QString &name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = fieldIndex(name.trimmed());
        if (i < 0)
            fail(operation, QStringLiteral("campo \"%1\" non trovato").arg(name.trimmed()));
        cols << i;
    }
    return cols;
}

// Gives the names that belong to m_orderCols position by position; equalityRange depends on that
// pairing.
QStringList Dataset::effectiveIndexFields() const
{
    return m_indexFields.isEmpty() ? defaultIndexFields() : m_indexFields;
}

// Sets only the sort columns, and the caller must rebuild the view afterwards. The columns are
// resolved into a local first, so an unknown field leaves the previous order in place. On an
// inactive dataset the order becomes empty.
void Dataset::applyOrder(const QStringList &fields)
{
    QVector<int> cols;
    const QStringList effective = fields.isEmpty() ? defaultIndexFields() : fields;
    if (active())
        cols
            = resolveFields(effective.join(QLatin1Char(';')), QStringLiteral("setIndexFieldNames"));
    m_orderCols = cols;
}

// Loading goes through locals, so a failure in loadRows leaves the present rows alone. m_view
// holds positions in m_rows and means nothing once the rows are replaced, hence the rebuild
// straight after.
void Dataset::reloadRows()
{
    QList<FieldDef> defs;
    std::vector<Row> rows;
    loadRows(&defs, &rows);
    m_rows = std::move(rows);
    rebuildView();
}

QStringList Dataset::indexFields(const QString &indexName) const
{
    // No index name is known here, so each one is refused. There is no return statement after this
    // call: fail must leave the method by itself.
    fail(
        QStringLiteral("setIndexName"), QStringLiteral("indice \"%1\" non trovato").arg(indexName));
}

void Dataset::setIndexFieldNames(const QString &fields)
{
    if (active())
        checkBrowseMode();
    const QStringList list = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (active()) {
        const Row *cur = currentRow();
        // The row is copied because the current position is an index into the view, and the new
        // order gives that index to another row. positionOnRow then looks for the copy.
        const Row keep = cur ? *cur : Row();
        // Runs before m_indexFields is assigned, so a wrong field name fails while the stored
        // names still agree with the order in use.
        applyOrder(list);
        m_indexFields = list;
        rebuildView();
        if (!keep.isEmpty())
            positionOnRow(keep);
        notify();
    } else {
        // On an inactive dataset the names are only stored; nothing checks here that the fields
        // exist.
        m_indexFields = list;
    }
}

void Dataset::setIndexName(const QString &name)
{
    setIndexFieldNames(name.isEmpty() ? QString() : indexFields(name).join(QLatin1Char(';')));
}

// The first column that differs decides. Rows equal on all order columns give 0, and the stable
// sort in rebuildView then keeps them in loaded order.
int Dataset::compareRows(const Row &a, const Row &b) const
{
    for (int c : m_orderCols) {
        const int r = compareValues(a.value(c), b.value(c));
        if (r != 0)
            return r;
    }
    return 0;
}

bool Dataset::rowVisible(const Row &row) const
{
    if (m_masterEmpty)
        return false;
    if (m_rangeActive) {
        // Keys compare as a whole, in index order: (1,5) lies between (1,2) and (2,3).
        const int startCount = int(std::min(m_rangeStart.size(), m_orderCols.size()));
        // A bound shorter than the index limits just its leading columns: start {1} and end {1}
        // let (1,5) through. An empty bound leaves its side open, since compareKey over zero
        // columns gives 0.
        const int endCount = int(std::min(m_rangeEnd.size(), m_orderCols.size()));
        if (compareKey(row, m_rangeStart, startCount) < 0
            || compareKey(row, m_rangeEnd, endCount) > 0)
            return false;
    }
    if (m_filterExpr) {
        return m_filterExpr->matches(
            [&row](int c) { return row.value(c); }, m_filterCi, m_filterPartial);
    }
    return true;
}

// Works out again which rows are visible and in what order. It neither notifies nor goes back to
// the first row; callers do that when they need it.
void Dataset::rebuildView()
{
    m_view.clear();
    m_view.reserve(qsizetype(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (rowVisible(m_rows[i]))
            m_view << qsizetype(i);
    }
    if (!m_orderCols.isEmpty()) {
        // Positions are sorted, not the rows, so m_rows stays as loaded.
        std::stable_sort(m_view.begin(), m_view.end(), [this](qsizetype a, qsizetype b) {
            return compareRows(m_rows[size_t(a)], m_rows[size_t(b)]) < 0;
        });
    }
    m_calcValid = false;
    // Keeps the position inside a view that has shrunk: position 7 in a view of 5 rows becomes 4.
    if (m_cur >= m_view.size())
        m_cur = m_view.size() - 1;
    if (m_view.isEmpty()) {
        m_cur = -1;
        m_eof = m_bof = true;
    }
}

// Finds the row again by its identity columns, scanning the view from the top. If the filter or
// range now hides it, the position stays at the same index.
void Dataset::positionOnRow(const Row &row)
{
    const QList<int> ids = identityColumns();
    for (qsizetype i = 0; i < m_view.size(); ++i) {
        const Row &r = m_rows[size_t(m_view.at(i))];
        bool same = true;
        for (int c : ids) {
            if (compareValues(r.value(c), row.value(c)) != 0) {
                same = false;
                break;
            }
        }
        if (same) {
            moveTo(i);
            return;
        }
    }
    moveTo(m_cur);
}

void Dataset::compileFilter()
{
    // A null expression means no filter to rowVisible, so switching the filter off or giving blank
    // text shows the rows again.
    m_filterExpr.reset();
    if (!m_filtered || m_filterText.trimmed().isEmpty())
        return;
    // Only columns below m_dataFieldCount may be used in a filter, because rowVisible reads
    // straight from the stored row. With 6 data fields, index 5 is accepted and index 6 becomes
    // -1, the same kind of answer as an unknown name.
    m_filterExpr = std::make_unique<FilterExpression>(m_filterText, [this](const QString &name) {
        const int i = fieldIndex(name);
        return i < m_dataFieldCount ? i : -1;
    });
}

void Dataset::filterChanged()
{
    rebuildView();
}

// Recompiling is needed when the text or the on/off switch changes. The comparison options are
// handed to matches on each call, so for them a new pass over the rows is enough.
void Dataset::refilter(bool recompile)
{
    if (recompile) {
        checkBrowseMode();
        compileFilter();
    }
    filterChanged();
    moveTo(0);
    notify();
}

// While the dataset is inactive or the filter is off the text just waits; setFiltered(true) on an
// active dataset compiles it.
void Dataset::setFilter(const QString &expression)
{
    m_filterText = expression;
    if (active() && m_filtered)
        refilter(true);
}

void Dataset::setFiltered(bool on)
{
    // Setting the same value again must do nothing, because refilter would send the user back to
    // the first row.
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (active())
        refilter(true);
}

void Dataset::setFilterCaseInsensitive(bool on)
{
    m_filterCi = on;
    if (active() && m_filterExpr)
        refilter(false);
}

void Dataset::setFilterPartialCompare(bool on)
{
    m_filterPartial = on;
    if (active() && m_filterExpr) {
        rebuildView();
        moveTo(0);
        notify();
    }
}

void Dataset::rangeChanged()
{
    rebuildView();
}

// Lists the leading index fields that the range holds to one value. For fields A;B;C with start
// {1,2,3} and end {1,4,3} only A=1 comes out: the loop stops at B, even though C has equal bounds.
QList<QPair<QString, QVariant>> Dataset::equalityRange() const
{
    QList<QPair<QString, QVariant>> out;
    if (!m_rangeActive || m_masterEmpty)
        return out;
    const QStringList names = effectiveIndexFields();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i >= m_rangeStart.size() || i >= m_rangeEnd.size() || m_rangeStart.at(i).isNull()
            || compareValues(m_rangeStart.at(i), m_rangeEnd.at(i)) != 0)
            break;
        out << qMakePair(names.at(i), m_rangeStart.at(i));
    }
    return out;
}

// Applies the bounds to the rows already in memory; refreshRange loads the rows again instead.
void Dataset::setRange(const QVariantList &start, const QVariantList &end)
{
    assignRange(start, end, QStringLiteral("setRange"));
    rangeChanged();
    moveTo(0);
    notify();
}

void Dataset::refreshRange(const QVariantList &start, const QVariantList &end)
{
    assignRange(start, end, QStringLiteral("refreshRange"));
    // The bounds are assigned before this call, so they are already in place when loadRows runs.
    reloadRows();
    moveTo(0);
    notify();
}

void Dataset::assignRange(
    const QVariantList &start, const QVariantList &end, const QString &operation)
{
    // The checks come before any assignment, so a refused call leaves the previous range as it
    // was.
    checkActive(operation);
    checkBrowseMode();
    if (m_orderCols.isEmpty())
        fail(operation, QStringLiteral("nessun indice attivo"));
    m_rangeStart = start;
    m_rangeEnd = end;
    m_rangeActive = true;
    // Each bound takes the kind of the index field it is compared with. Values beyond the last
    // index column are left as given, and rowVisible ignores them.
    for (qsizetype i = 0; i < m_orderCols.size(); ++i) {
        const FieldDef &f = m_fields.at(m_orderCols.at(i));
        if (i < m_rangeStart.size())
            m_rangeStart[i] = SqlDialect::convert(m_rangeStart.at(i), f.kind, 0);
        if (i < m_rangeEnd.size())
            m_rangeEnd[i] = SqlDialect::convert(m_rangeEnd.at(i), f.kind, 0);
    }
}

void Dataset::cancelRange()
{
    checkActive(QStringLiteral("cancelRange"));
    checkBrowseMode();
    // This also drops a range set by the master link; the next masterChanged finds no active range
    // and sets it again. m_masterEmpty is not touched, so a detail without a master row stays
    // empty.
    m_rangeActive = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    rangeChanged();
    moveTo(0);
    notify();
}

// --- searching -------------------------------------------------------------------

bool Dataset::rowMatchesKey(const Row &row, const QVector<int> &cols, const QVariantList &values,
    LocateOptions options) const
{
    for (qsizetype i = 0; i < cols.size(); ++i) {
        // Columns from m_dataFieldCount up count as null instead of being read from the row. A
        // value missing at the end of the list is likewise compared as null.
        const QVariant v = cols.at(i) < m_dataFieldCount ? row.value(cols.at(i)) : QVariant();
        const QVariant want = values.value(i);
        // Partial matching needs a text value and a field that is not null: "Ros" finds "Rossi".
        // Numbers, dates and null fields go on to the full comparison below.
        if (options.partialKey && want.typeId() == QMetaType::QString && !v.isNull()) {
            if (!v.toString().startsWith(want.toString(),
                    options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
            continue;
        }
        if (compareValues(v, want, options.caseInsensitive) != 0)
            return false;
    }
    return true;
}

bool Dataset::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive(QStringLiteral("locate"));
    checkBrowseMode();
    const QVector<int> cols = resolveFields(fields, QStringLiteral("locate"));
    // Scans the view, so rows hidden by the filter or range are not found, and among several
    // matches the first in index order wins. A miss does not scroll.
    for (qsizetype i = 0; i < m_view.size(); ++i) {
        if (rowMatchesKey(m_rows[size_t(m_view.at(i))], cols, values, options)) {
            checkForward(QStringLiteral("locate"), i);
            scrollTo(i);
            return true;
        }
    }
    return false;
}

// Reads a value without moving the current row or leaving an edit in progress.
QVariant Dataset::lookup(
    const QString &fields, const QVariantList &values, const QString &resultField)
{
    checkActive(QStringLiteral("lookup"));
    const QVector<int> cols = resolveFields(fields, QStringLiteral("lookup"));
    const int result = fieldIndex(resultField);
    if (result < 0 || result >= m_dataFieldCount)
        fail(QStringLiteral("lookup"), QStringLiteral("campo \"%1\" non trovato").arg(resultField));
    // On the fields of the current index a binary search finds the row.
    if (!cols.isEmpty() && values.size() >= cols.size() && cols.size() <= m_orderCols.size()
        && m_orderCols.mid(0, cols.size()) == cols) {
        // The searched fields must be the first ones of the index, in the same order: with index
        // A;B;C, "A;B" comes here while "B;A" is scanned. The test on the number of values matters
        // because compareKey reads the key without checking its length.
        const qsizetype pos = lowerBound(values, int(cols.size()));
        if (pos < m_view.size()
            && compareKey(m_rows[size_t(m_view.at(pos))], values, int(cols.size())) == 0)
            return m_rows[size_t(m_view.at(pos))].value(result);
        return {};
    }
    for (qsizetype i = 0; i < m_view.size(); ++i) {
        const Row &row = m_rows[size_t(m_view.at(i))];
        if (rowMatchesKey(row, cols, values, {}))
            return row.value(result);
    }
    return {};
}

// count must not exceed the size of the key or of m_orderCols. Only that many columns are
// compared, so row (1,5) equals key {1} with count 1.
int Dataset::compareKey(const Row &row, const QVariantList &key, int count) const
{
    for (int i = 0; i < count; ++i) {
        const int r = compareValues(row.value(m_orderCols.at(i)), key.at(i));
        if (r != 0)
            return r;
    }
    return 0;
}

// Gives the first position whose row is not below the key, or m_view.size() if there is none. It
// relies on the view being sorted by m_orderCols. For 10,20,20,30 and key 20, mid goes 2, 1, 0 and
// the result is 1, the first of the duplicates.
qsizetype Dataset::lowerBound(const QVariantList &key, int count) const
{
    qsizetype lo = 0, hi = m_view.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (compareKey(m_rows[size_t(m_view.at(mid))], key, count) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void Dataset::setKey()
{
    checkActive(QStringLiteral("setKey"));
    checkBrowseMode();
    if (m_orderCols.isEmpty())
        fail(QStringLiteral("setKey"), QStringLiteral("nessun indice attivo"));
    // This is the difference from editKey, which keeps the values of the previous key so that some
    // can be changed.
    m_keyBuf.clear();
    m_state = DatasetState::SetKey;
}

void Dataset::editKey()
{
    checkActive(QStringLiteral("editKey"));
    checkBrowseMode();
    if (m_orderCols.isEmpty())
        fail(QStringLiteral("editKey"), QStringLiteral("nessun indice attivo"));
    m_state = DatasetState::SetKey;
}

bool Dataset::findKey(const QVariantList &values)
{
    setKey();
    // Values beyond the number of index fields are ignored.
    for (qsizetype i = 0; i < values.size() && i < m_orderCols.size(); ++i)
        setFieldValue(m_orderCols.at(i), values.at(i));
    return gotoKey();
}

void Dataset::findNearest(const QVariantList &values)
{
    setKey();
    for (qsizetype i = 0; i < values.size() && i < m_orderCols.size(); ++i)
        setFieldValue(m_orderCols.at(i), values.at(i));
    gotoNearest();
}

bool Dataset::gotoKey()
{
    checkActive(QStringLiteral("gotoKey"));
    // Key entry ends before the search, so a miss also leaves the dataset in Browse.
    m_state = DatasetState::Browse;
    const QVariantList key = bufferedKey(m_keyBuf);
    const int count = int(key.size());
    // A key with no values would equal any row in compareKey and find the first one, so it counts
    // as not found.
    if (count == 0)
        return false;
    const qsizetype pos = lowerBound(key, count);
    if (pos < m_view.size() && compareKey(m_rows[size_t(m_view.at(pos))], key, count) == 0) {
        checkForward(QStringLiteral("gotoKey"), pos);
        scrollTo(pos);
        return true;
    }
    return false;
}

void Dataset::gotoNearest()
{
    checkActive(QStringLiteral("gotoNearest"));
    m_state = DatasetState::Browse;
    const QVariantList key = bufferedKey(m_keyBuf);
    const int count = int(key.size());
    const qsizetype pos = lowerBound(key, count);
    // With no values in the key pos is 0, the first row. If all rows are below the key, pos equals
    // the view size and no row matches.
    checkForward(QStringLiteral("gotoNearest"), pos);
    fire(m_events.beforeScroll);
    moveTo(pos);
    // Set after moveTo, so that a key beyond the last row is reported as end of data.
    if (pos >= m_view.size())
        m_eof = true;
    fire(m_events.afterScroll);
    notify();
}

// --- master-detail ---------------------------------------------------------------

void Dataset::setMasterSource(Dataset *master, const QString &masterFields)
{
    // The previous master must be disconnected first, or its changes would go on driving this
    // dataset.
    if (m_masterConnection)
        disconnect(m_masterConnection);
    if (m_master)
        disconnect(m_master, &Dataset::stateChanged, this, &Dataset::masterChanged);
    m_master = master;
    m_masterFields = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (master) {
        m_masterConnection = connect(master, &Dataset::dataChanged, this, &Dataset::masterChanged);
        // A master row being inserted has no details yet: the link follows the insert too,
        // which changes the master's state and not its data.
        connect(master, &Dataset::stateChanged, this, &Dataset::masterChanged);
    }
    if (active())
        masterChanged();
}

void Dataset::masterChanged()
{
    // A detail row being edited is not disturbed; the link is skipped for that signal.
    if (!active() || !m_master || isEditing())
        return;
    // An empty master with an insert in progress is let through, since its new row already has
    // field values to link on.
    if (!m_master->active() || (m_master->isEmpty() && !m_master->isEditing())) {
        m_masterEmpty = true;
        rebuildView();
        moveTo(0);
        notify();
        return;
    }
    // With fewer index fields than link fields rowVisible would compare only part of the link and
    // show the details of other master rows.
    if (m_orderCols.size() < m_masterFields.size())
        fail(QStringLiteral("setMasterSource"),
            QStringLiteral("l'indice attivo ha meno campi del legame col master"));
    QVariantList values;
    for (const QString &f : std::as_const(m_masterFields))
        values << m_master->fieldByName(f).value();
    // The master also signals changes that leave the link values alone. Returning here keeps the
    // current detail row, which moveTo(0) would lose. m_masterEmpty is tested too, so that a
    // master that has rows again with the same values still brings the details back.
    if (m_rangeActive && !m_masterEmpty && m_rangeStart == values && m_rangeEnd == values)
        return;
    m_masterEmpty = false;
    m_rangeStart = values;
    m_rangeEnd = values;
    m_rangeActive = true;
    rangeChanged();
    moveTo(0);
    notify();
}
