/*
 * Keeps a set of records in memory and runs navigation, field access and the edit cycle over it.
 * Three layers work together: m_rows holds the stored rows, m_view lists indexes into m_rows in
 * display order, and m_cur is a position in m_view, so a view position and a storage index must
 * not be mixed. Changes to data fields gather in m_buf while m_state is Edit or Insert, and reach
 * m_rows only after the subclass's write has returned. Calculated and look-up fields live apart in
 * m_calc, filled on demand whenever m_calcValid is false.
 */
#include "Dataset.h"

#include "DbError.h"
#include "FilterExpression.h"
#include "SqlDialect.h"
#include "ValueCompare.h"

#include <QtDebug>
#include <algorithm>

Dataset::Dataset(QObject *parent)
    : QObject(parent)
{
}

Dataset::~Dataset() = default;

QString Dataset::className() const
{
    return QString::fromLatin1(metaObject()->className());
}

void Dataset::fail(const QString &operation, const QString &text) const
{
    // The prefix is the runtime class and, when set, the object name, so a Table object named
    // orders failing in post gives "Table orders.post: text".
    const QString who
        = objectName().isEmpty() ? className() : className() + QLatin1Char(' ') + objectName();
    throw DbError(QStringLiteral("%1.%2: %3").arg(who, operation, text));
}

void Dataset::checkActive(const QString &operation) const
{
    if (!active())
        fail(operation, QStringLiteral("il dataset è chiuso"));
}

void Dataset::fire(const DatasetEvents::Handler &handler)
{
    if (handler)
        handler(*this);
}

// The calculated values are dropped even while controls are disabled, because code can still read
// fields then. Only the signal is held back, and m_pendingNotify stands for however many were
// withheld.
void Dataset::notify()
{
    m_calcValid = false;
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    emit dataChanged();
}

void Dataset::notifyState()
{
    if (m_disableCount == 0)
        emit stateChanged();
}

void Dataset::disableControls()
{
    // A counter rather than a flag, so calls nest: after two disables the first enable emits
    // nothing and the second releases the pending signals.
    ++m_disableCount;
}

void Dataset::enableControls()
{
    // The test for a positive count comes first, so a surplus call cannot push the counter below
    // zero.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit dataChanged();
        emit stateChanged();
    }
}

// --- open and close ------------------------------------------------------

void Dataset::setActive(bool on)
{
    if (on)
        open();
    else
        close();
}

void Dataset::open()
{
    if (active())
        return;
    fire(m_events.beforeOpen);
    // The link becomes a range whose start and end are both the master's values, that is, an
    // equality on the leading index fields. It has to be set before loadRows, which can consult
    // the range and detailOfEmptyMaster to limit what it reads.
    if (m_master) {
        // A detail opens on its master's current record straight away.
        m_masterEmpty = !m_master->active() || m_master->isEmpty();
        if (!m_masterEmpty) {
            QVariantList values;
            for (const QString &f : std::as_const(m_masterFields))
                values << m_master->fieldByName(f).value();
            m_rangeStart = m_rangeEnd = values;
            m_rangeActive = true;
        }
    }
    // Loading goes into locals, so a loadRows that throws leaves m_fields, m_rows and the state as
    // they were.
    QList<FieldDef> defs;
    std::vector<Row> rows;
    loadRows(&defs, &rows);
    m_fields = defs;
    m_dataFieldCount = int(defs.size());
    // Extra fields are placed after the data fields. Everywhere else an index below
    // m_dataFieldCount means a column of a Row, and a higher one means slot index -
    // m_dataFieldCount of m_calc.
    for (const FieldDef &f : std::as_const(m_extraFields)) {
        if (fieldIndex(f.name) >= 0)
            fail(QStringLiteral("open"), QStringLiteral("campo \"%1\" duplicato").arg(f.name));
        m_fields << f;
    }
    m_fieldLookup.clear();
    m_fieldSpellings.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldLookup.insert(m_fields.at(i).name.toUpper(), i);
    m_rows = std::move(rows);
    m_state = DatasetState::Browse;
    m_modified = false;
    // The state is already Browse here, so a bad index or filter must set it back to Inactive
    // before the error leaves; otherwise active() would report an open dataset without rows.
    try {
        applyOrder(m_indexFields);
        if (m_filtered)
            compileFilter();
    } catch (...) {
        m_state = DatasetState::Inactive;
        m_rows.clear();
        unloadRows();
        throw;
    }
    rebuildView();
    moveTo(0);
    fire(m_events.afterOpen);
    fire(m_events.afterScroll);
    notify();
    notifyState();
}

void Dataset::close()
{
    if (!active())
        return;
    // An edit in progress is abandoned, not posted. This must happen while m_rows still holds the
    // row, since cancel copies it from there to unlock it.
    if (isEditing())
        cancel();
    fire(m_events.beforeClose);
    m_state = DatasetState::Inactive;
    m_fieldLookup.clear();
    m_fieldSpellings.clear();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_filterExpr.reset();
    m_calcValid = false;
    unloadRows();
    fire(m_events.afterClose);
    notify();
    notifyState();
}

// Only data columns count: calculated and look-up values are not part of a stored Row.
QList<int> Dataset::identityColumns() const
{
    QList<int> cols;
    for (int i = 0; i < m_dataFieldCount; ++i)
        cols << i;
    return cols;
}

void Dataset::refresh()
{
    checkActive(QStringLiteral("refresh"));
    checkBrowseMode();
    // The current row is copied because the pointer leads into m_rows, which is replaced below.
    const Row *cur = currentRow();
    const Row keep = cur ? *cur : Row();
    const qsizetype oldPos = m_cur;
    QList<FieldDef> defs;
    std::vector<Row> rows;
    loadRows(&defs, &rows);
    m_rows = std::move(rows);
    rebuildView();
    if (!keep.isEmpty())
        positionOnRow(keep);
    // Fallback when there was no current record or no position came out of the search: the old
    // position, clamped to the new view. Position 7 with 5 rows left becomes 4; with no rows the
    // result is -1, which moveTo turns into the empty state.
    if (m_cur < 0 || (keep.isEmpty() && !m_view.isEmpty()))
        moveTo(std::min<qsizetype>(std::max<qsizetype>(oldPos, 0), m_view.size() - 1));
    notify();
}

// --- navigation ------------------------------------------------------------

const Dataset::Row *Dataset::currentRow() const
{
    if (m_cur < 0 || m_cur >= m_view.size())
        return nullptr;
    return &m_rows[size_t(m_view.at(m_cur))];
}

// Clamps any position into the view, so callers may pass one that is out of range. Landing on the
// first record sets bof at once, while eof is cleared even on the last record: it is set only by
// last() or by a step beyond the end. An empty view has both flags set and m_cur at -1.
void Dataset::moveTo(qsizetype viewPos)
{
    if (m_view.isEmpty()) {
        m_cur = -1;
        m_eof = m_bof = true;
    } else {
        m_cur = std::clamp<qsizetype>(viewPos, 0, m_view.size() - 1);
        m_bof = m_cur == 0;
        m_eof = false;
    }
    m_calcValid = false;
}

void Dataset::setAutoCalcFields(bool on)
{
    // Values held back while automatic calculation was off may be out of date, so switching it on
    // forces a new calculation at the next read.
    if (on && !m_autoCalcFields)
        m_calcValid = false;
    m_autoCalcFields = on;
}

void Dataset::setUniDirectional(bool on)
{
    if (active())
        fail(QStringLiteral("setUniDirectional"), QStringLiteral("il dataset è aperto"));
    m_uniDirectional = on;
}

// Callers run this before checkBrowseMode, so a refused move neither posts nor cancels an edit in
// progress. The comparison is strict: moving to the current position is allowed.
void Dataset::checkForward(const QString &operation, qsizetype viewPos) const
{
    if (m_uniDirectional && viewPos < m_cur)
        fail(operation, QStringLiteral("Operazione non consentita su un dataset unidirezionale"));
}

void Dataset::checkBrowseMode()
{
    if (!isEditing()) {
        if (m_state == DatasetState::SetKey)
            m_state = DatasetState::Browse;
        return;
    }
    // The signal must come before m_modified is read: a control may still hold a typed value, and
    // writing it to the field is what marks the record as modified. Asked the other way round,
    // that value would be lost in cancel.
    emit updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::first()
{
    checkActive(QStringLiteral("first"));
    checkForward(QStringLiteral("first"), 0);
    checkBrowseMode();
    fire(m_events.beforeScroll);
    moveTo(0);
    m_bof = true;
    fire(m_events.afterScroll);
    notify();
}

void Dataset::last()
{
    checkActive(QStringLiteral("last"));
    checkBrowseMode();
    fire(m_events.beforeScroll);
    moveTo(m_view.size() - 1);
    m_eof = true;
    // With two or more records the last one is not the first, so bof is false; with one record or
    // none both flags are true.
    m_bof = m_view.size() <= 1;
    fire(m_events.afterScroll);
    notify();
}

void Dataset::next()
{
    checkActive(QStringLiteral("next"));
    checkBrowseMode();
    if (m_eof)
        return;
    stepOne(true);
}

void Dataset::prior()
{
    checkActive(QStringLiteral("prior"));
    checkForward(QStringLiteral("prior"), m_cur - 1);
    checkBrowseMode();
    if (m_bof)
        return;
    stepOne(false);
}

// Stepping beyond an end leaves m_cur where it is and only sets the flag. With 3 records and m_cur
// at 2, next() finds 3 < 3 false, sets eof and stays on 2, which is what ends a loop on eof().
// Scroll events run in that case too. Stepping back onto position 0 does not set bof; that takes
// one more prior().
void Dataset::stepOne(bool forward)
{
    fire(m_events.beforeScroll);
    if (forward ? m_cur + 1 < m_view.size() : m_cur > 0) {
        m_cur += forward ? 1 : -1;
        (forward ? m_bof : m_eof) = false;
    } else {
        (forward ? m_eof : m_bof) = true;
    }
    m_calcValid = false;
    fire(m_events.afterScroll);
    notify();
}

// Counts real changes of position, not calls. From the first of 3 records moveBy(5) goes to
// positions 1 and 2, the third next() only sets eof, and the result is 2. Backward moves count as
// negative numbers.
int Dataset::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !m_eof) {
        const qsizetype before = m_cur;
        next();
        if (m_cur != before)
            ++moved;
        --distance;
    }
    while (distance < 0 && !m_bof) {
        const qsizetype before = m_cur;
        prior();
        if (m_cur != before)
            --moved;
        ++distance;
    }
    return moved;
}

int Dataset::recNo() const
{
    if (m_state == DatasetState::Insert || m_cur < 0)
        return 0;
    return int(m_cur) + 1;
}

void Dataset::setRecNo(int recNo)
{
    checkActive(QStringLiteral("setRecNo"));
    checkForward(QStringLiteral("setRecNo"), recNo - 1);
    checkBrowseMode();
    scrollTo(recNo - 1);
}

void Dataset::scrollTo(qsizetype viewPos)
{
    fire(m_events.beforeScroll);
    moveTo(viewPos);
    fire(m_events.afterScroll);
    notify();
}

// --- fields ----------------------------------------------------------------

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_fields)
        names << f.name;
    return names;
}

int Dataset::fieldIndex(const QString &name) const
{
    if (!m_fieldLookup.isEmpty()) {
        // Names mostly come spelt as stored (upper case): no conversion then.
        if (const auto it = m_fieldLookup.constFind(name); it != m_fieldLookup.constEnd())
            return *it;
        // Other spellings are converted once and remembered.
        if (const auto it = m_fieldSpellings.constFind(name); it != m_fieldSpellings.constEnd())
            return *it;
        // An unknown name is remembered too, as -1, so repeated misses skip the conversion. Past
        // 256 spellings new ones are converted each time, which bounds the memory used. Both
        // hashes are cleared on open and close, because the indexes hold only for one set of
        // fields.
        const int i = m_fieldLookup.value(name.toUpper(), -1);
        if (m_fieldSpellings.size() < 256)
            m_fieldSpellings.insert(name, i);
        return i;
    }
    // Reached while the lookup is empty, as in open() when the extra fields are checked for
    // duplicates before the hash is filled.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Dataset::fieldByName(const QString &name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("fieldByName"), QStringLiteral("campo \"%1\" non trovato").arg(name));
    return Field(this, i);
}

void Dataset::setFieldValidator(const QString &field, Validator validator)
{
    // Keys are stored in upper case because setFieldValue looks validators up that way. An empty
    // function removes the entry.
    if (validator)
        m_validators.insert(field.toUpper(), validator);
    else
        m_validators.remove(field.toUpper());
}

void Dataset::addCalculatedField(const QString &name, FieldKind kind, int size)
{
    if (active())
        fail(QStringLiteral("addCalculatedField"), QStringLiteral("il dataset è aperto"));
    m_extraFields << FieldDef::of(name, kind, size, FieldRole::Calculated);
}

void Dataset::addLookupField(const QString &name, FieldKind kind, int size,
    const QString &keyFields, Dataset *lookupDataset, const QString &lookupKeyFields,
    const QString &lookupResultField)
{
    if (active())
        fail(QStringLiteral("addLookupField"), QStringLiteral("il dataset è aperto"));
    FieldDef f = FieldDef::of(name, kind, size, FieldRole::Lookup);
    f.keyFields = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    f.lookupDataset = lookupDataset;
    f.lookupKeyFields = lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    f.lookupResultField = lookupResultField;
    m_extraFields << f;
}

// Look-up fields are resolved first, in field order, then onCalcFields runs, so the handler can
// read their results. A look-up whose key is an earlier look-up field sees that field's value; a
// key field not yet worked out reads as null.
void Dataset::computeCalcFields() const
{
    const int extra = int(m_fields.size()) - m_dataFieldCount;
    m_calc = QVector<QVariant>(extra);
    // Set before any value is worked out: reading a key that is itself an extra field would
    // otherwise start this calculation again without end.
    m_calcValid = true;
    if (extra == 0 || (!currentRow() && !const_cast<Dataset *>(this)->isEditing()))
        return;
    auto *self = const_cast<Dataset *>(this);
    for (int i = m_dataFieldCount; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields.at(i);
        if (f.role != FieldRole::Lookup || !f.lookupDataset || !f.lookupDataset->active())
            continue;
        QVariantList key;
        for (const QString &k : f.keyFields)
            key << fieldValue(self->fieldIndex(k));
        m_calc[i - m_dataFieldCount] = f.lookupDataset->lookup(
            f.lookupKeyFields.join(QLatin1Char(';')), key, f.lookupResultField);
    }
    if (m_events.onCalcFields && !m_calculating) {
        // The CalcFields state lets setFieldValue write into m_calc, while m_calcFrom keeps the
        // real state so that fieldValue still knows whether to read the edit buffer or the stored
        // row. Both are put back on a throw as well, or the dataset would stay stuck in
        // CalcFields.
        m_calculating = true;
        self->m_calcFrom = m_state;
        self->m_state = DatasetState::CalcFields;
        try {
            m_events.onCalcFields(*self);
        } catch (...) {
            self->m_state = m_calcFrom;
            m_calculating = false;
            throw;
        }
        self->m_state = m_calcFrom;
        m_calculating = false;
    }
}

QVariant Dataset::fieldValue(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return {};
    if (index >= m_dataFieldCount) {
        if (!m_calcValid && !m_calculating)
            computeCalcFields();
        return m_calc.value(index - m_dataFieldCount);
    }
    // While setting a key, index fields read from the key buffer and the other data fields from
    // the current record. Inside onCalcFields the state from before the handler decides, so a
    // calculation during an edit sees the unposted values.
    DatasetState s = m_state == DatasetState::CalcFields ? m_calcFrom : m_state;
    if (s == DatasetState::SetKey) {
        const qsizetype k = m_orderCols.indexOf(index);
        if (k >= 0)
            return m_keyBuf.value(k);
        s = DatasetState::Browse;
    }
    if (s == DatasetState::Edit || s == DatasetState::Insert)
        return m_buf.value(index);
    const Row *row = currentRow();
    return row ? row->value(index) : QVariant();
}

QVariant Dataset::valueAt(int recNo, int column) const
{
    if (recNo < 1 || recNo > m_view.size() || column < 0 || column >= m_fields.size())
        return {};
    // Data columns come from the stored row, so the unposted changes of a record being edited do
    // not show here.
    const Row &row = m_rows[size_t(m_view.at(recNo - 1))];
    if (column < m_dataFieldCount)
        return row.value(column);
    if (recNo - 1 == m_cur && !isEditing())
        return fieldValue(column);
    const FieldDef &f = m_fields.at(column);
    if (f.role == FieldRole::Calculated)
        return calculatedValueAt(recNo - 1, column);
    if (f.role != FieldRole::Lookup || !f.lookupDataset || !f.lookupDataset->active())
        return {};
    // Keys are taken from the row asked for, not through fieldValue, which would read the current
    // record. A key that is not a data field is passed as null.
    QVariantList key;
    for (const QString &k : f.keyFields) {
        const int i = fieldIndex(k);
        key << (i >= 0 && i < m_dataFieldCount ? row.value(i) : QVariant());
    }
    return f.lookupDataset->lookup(
        f.lookupKeyFields.join(QLatin1Char(';')), key, f.lookupResultField);
}

QVariant Dataset::calculatedValueAt(qsizetype viewPos, int column) const
{
    // The handler reads the fields of the current record: it is run with the
    // row made current for the time of the call, then everything is put back.
    if (isEditing() || m_calculating || !m_events.onCalcFields)
        return {};
    auto *self = const_cast<Dataset *>(this);
    const qsizetype cur = m_cur;
    const QVector<QVariant> calc = m_calc;
    const bool valid = m_calcValid;
    QVariant result;
    // m_cur is set directly instead of through moveTo, so eof, bof and the scroll events stay
    // untouched. Each call works out all the extra fields of the row, look-ups included, to return
    // one of them.
    self->m_cur = viewPos;
    m_calcValid = false;
    try {
        computeCalcFields();
        result = m_calc.value(column - m_dataFieldCount);
    } catch (const std::exception &e) {
        qWarning().noquote() << className() << "calculatedValueAt:" << e.what();
    }
    self->m_cur = cur;
    m_calc = calc;
    m_calcValid = valid;
    return result;
}

void Dataset::setFieldValue(int index, const QVariant &value)
{
    if (index < 0 || index >= m_fields.size())
        fail(QStringLiteral("setValue"), QStringLiteral("campo %1 inesistente").arg(index));
    const FieldDef &f = m_fields.at(index);
    // Conversion comes first, so the key buffer, the calculated values, the validators and the
    // edit buffer all receive the value in the field's own kind.
    const QVariant v = SqlDialect::convert(value, f.kind, f.size);
    if (m_state == DatasetState::SetKey) {
        const qsizetype k = m_orderCols.indexOf(index);
        if (k < 0)
            fail(QStringLiteral("setValue"),
                QStringLiteral("il campo %1 non fa parte dell'indice attivo").arg(f.name));
        // Key parts may be set in any order. Setting the third index field first grows the buffer
        // to three entries, the first two being invalid variants. A part set to null is stored as
        // a null string instead, which is a valid variant and so can be told from one never set.
        while (m_keyBuf.size() <= k)
            m_keyBuf << QVariant();
        m_keyBuf[k] = v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v;
        return;
    }
    if (index >= m_dataFieldCount) {
        if (m_state != DatasetState::CalcFields && !isEditing())
            fail(QStringLiteral("setValue"),
                QStringLiteral("Dataset not in edit or insert mode (campo %1)").arg(f.name));
        if (!m_calcValid && !m_calculating)
            computeCalcFields();
        // The value goes only into m_calc: it does not mark the record as modified and lasts until
        // the next calculation.
        m_calc[index - m_dataFieldCount] = v;
        if (m_state != DatasetState::CalcFields && m_disableCount == 0)
            emit fieldChanged(index);
        return;
    }
    if (!isEditing())
        fail(QStringLiteral("setValue"),
            QStringLiteral("Dataset not in edit or insert mode (campo %1)").arg(f.name));
    // The validator runs before m_buf is touched, so a throw leaves the old value and the modified
    // flag alone.
    if (const auto it = m_validators.constFind(f.name.toUpper()); it != m_validators.constEnd())
        (*it)(*this, f.name, v);
    // Without automatic calculation the calculated fields keep the values of the
    // record as read until it is posted or cancelled.
    if (!m_autoCalcFields && !m_calcValid && !m_calculating)
        computeCalcFields();
    m_buf[index] = v;
    m_modified = true;
    if (m_autoCalcFields)
        m_calcValid = false;
    if (m_disableCount == 0)
        emit fieldChanged(index);
}

// --- editing -----------------------------------------------------------------

void Dataset::append()
{
    checkActive(QStringLiteral("append"));
    if (readOnly())
        fail(QStringLiteral("append"), QStringLiteral("dataset di sola lettura"));
    startInsert(-1);
}

void Dataset::insert()
{
    checkActive(QStringLiteral("insert"));
    if (readOnly())
        fail(QStringLiteral("insert"), QStringLiteral("dataset di sola lettura"));
    startInsert(m_cur >= 0 ? m_view.at(m_cur) : -1);
}

// insertBefore is an index into m_rows, not a view position; -1 puts the record at the end.
void Dataset::startInsert(qsizetype insertBefore)
{
    checkBrowseMode();
    fire(m_events.beforeInsert);
    m_buf = Row(m_dataFieldCount);
    m_editRow = -1;
    m_insertBefore = insertBefore;
    m_state = DatasetState::Insert;
    // Cleared before the link fields and the handlers. fillMasterLink writes straight into m_buf
    // and so does not count as a change, whereas values that onNewRecord sets through the fields
    // do, and checkBrowseMode then posts the record instead of cancelling it.
    m_modified = false;
    m_calcValid = false;
    fillMasterLink();
    fire(m_events.onNewRecord);
    fire(m_events.afterInsert);
    notifyState();
}

void Dataset::edit()
{
    checkActive(QStringLiteral("edit"));
    if (isEditing())
        return;
    if (readOnly())
        fail(QStringLiteral("edit"), QStringLiteral("dataset di sola lettura"));
    checkBrowseMode();
    if (m_view.isEmpty()) {
        insert();
        return;
    }
    fire(m_events.beforeEdit);
    const qsizetype rowIndex = m_view.at(m_cur);
    Row fresh = m_rows[size_t(rowIndex)];
    // May replace the values with fresh ones, or throw. The state changes only afterwards, so a
    // refused lock leaves the dataset browsing. The fresh row is also stored back, because post
    // passes m_rows[m_editRow] to writeUpdate as the old values.
    lockRow(fresh);
    m_rows[size_t(rowIndex)] = fresh;
    m_buf = fresh;
    m_editRow = rowIndex;
    m_state = DatasetState::Edit;
    m_modified = false;
    m_calcValid = false;
    // The row is locked by now, so a throwing handler has to go through cancel, which unlocks it
    // and leaves the edit state.
    try {
        fire(m_events.afterEdit);
    } catch (...) {
        cancel();
        throw;
    }
    notify();
    notifyState();
}

void Dataset::fillMasterLink()
{
    // A detail row takes the link fields of its master's current record.
    if (!m_master || !m_master->active() || m_master->isEmpty() || m_masterEmpty)
        return;
    // Fields pair by position: the first master field fills the first index column, and so on
    // until the shorter list ends.
    for (qsizetype i = 0; i < m_masterFields.size() && i < m_orderCols.size(); ++i) {
        if (m_orderCols.at(i) < m_dataFieldCount)
            m_buf[m_orderCols.at(i)] = m_master->fieldByName(m_masterFields.at(i)).value();
    }
}

void Dataset::releaseEdit()
{
    m_state = DatasetState::Browse;
    m_buf.clear();
    m_editRow = -1;
    m_modified = false;
    m_calcValid = false;
}

void Dataset::post()
{
    checkActive(QStringLiteral("post"));
    if (!isEditing()) {
        if (m_state == DatasetState::SetKey)
            m_state = DatasetState::Browse;
        return;
    }
    emit updateRecord();
    fire(m_events.beforePost);
    // Copied after beforePost, so changes made by that handler are written too. The write may
    // alter the copy, and it is the copy that goes into m_rows. If the write throws, m_buf and the
    // state are untouched and the user can correct the record and post again.
    Row values = m_buf;
    if (m_state == DatasetState::Insert) {
        writeChecked([&] { writeInsert(values); });
        qsizetype at = qsizetype(m_rows.size());
        if (m_insertBefore >= 0 && m_insertBefore < qsizetype(m_rows.size()))
            at = m_insertBefore;
        const bool appended = at == qsizetype(m_rows.size());
        m_rows.insert(m_rows.begin() + at, values);
        releaseEdit();
        // A row added at the end takes its place in the view without sorting the
        // others again: after the rows with an equal key, as the stable sort puts it.
        qsizetype pos = -1;
        // The short way works only at the end of m_rows: a row inserted earlier shifts the storage
        // indexes behind it, and the view has to be rebuilt.
        if (appended && rowVisible(m_rows.back())) {
            const Row &added = m_rows.back();
            // The view holds storage indexes, so the comparison goes through m_rows. With keys 10,
            // 20, 20, 30 in view 0, 1, 2, 3 and a new key 20 stored at index 4, the first greater
            // key is at position 3 and the view becomes 0, 1, 2, 4, 3.
            pos = m_orderCols.isEmpty() ? m_view.size()
                                        : std::upper_bound(m_view.begin(), m_view.end(), at,
                                              [this, &added](qsizetype, qsizetype b) {
                                                  return compareRows(added, m_rows[size_t(b)]) < 0;
                                              })
                    - m_view.begin();
            m_view.insert(pos, at);
            m_calcValid = false;
        } else {
            rebuildView();
            pos = m_view.indexOf(at);
        }
        // A row hidden by the filter or range has no position; the cursor then stays at its old
        // place, clamped to the view.
        if (pos >= 0)
            moveTo(pos);
        else
            moveTo(m_cur);
    } else {
        const Row old = m_rows[size_t(m_editRow)];
        writeChecked([&] { writeUpdate(old, values); });
        // Saved because releaseEdit resets m_editRow to -1, and the index is needed afterwards to
        // find the row in the view.
        const qsizetype rowIndex = m_editRow;
        m_rows[size_t(rowIndex)] = values;
        releaseEdit();
        unlockRow(old);
        bool orderChanged = false;
        for (int c : std::as_const(m_orderCols))
            orderChanged = orderChanged || compareValues(old.value(c), values.value(c)) != 0;
        // Without a changed index value, a filter or a range, the row can neither move nor vanish,
        // and the view is left as it is.
        if (orderChanged || m_filterExpr || m_rangeActive) {
            rebuildView();
            const qsizetype pos = m_view.indexOf(rowIndex);
            moveTo(pos >= 0 ? pos : m_cur);
        }
    }
    fire(m_events.afterPost);
    notify();
    notifyState();
}

// A failed write ends in an exception whatever the handler answers, so post never goes on to
// change m_rows. An AbortError passes through without asking the handler; another DbError is
// either thrown on or replaced by an AbortError with the same message and code.
void Dataset::writeChecked(const std::function<void()> &write)
{
    try {
        write();
    } catch (const AbortError &) {
        throw;
    } catch (const DbError &e) {
        if (!m_events.onPostError || m_events.onPostError(*this, e) == PostErrorAction::Fail)
            throw;
        throw AbortError(e.message(), e.nativeCode());
    }
}

int Dataset::insertPosition() const
{
    if (m_state != DatasetState::Insert)
        return -1;
    if (m_insertBefore >= 0) {
        // m_insertBefore is a storage index and has to be translated into a view position. A row
        // that is not in the view counts as appending.
        const qsizetype pos = m_view.indexOf(m_insertBefore);
        if (pos >= 0)
            return int(pos);
    }
    return int(m_view.size());
}

void Dataset::cancel()
{
    if (!isEditing()) {
        if (m_state == DatasetState::SetKey)
            m_state = DatasetState::Browse;
        return;
    }
    fire(m_events.beforeCancel);
    const bool wasEdit = m_state == DatasetState::Edit;
    // Both the state and the row are captured before releaseEdit, which resets them. m_cur is not
    // changed during an insert, so the record that was current before shows again.
    const Row old = wasEdit ? m_rows[size_t(m_editRow)] : Row();
    releaseEdit();
    if (wasEdit)
        unlockRow(old);
    fire(m_events.afterCancel);
    notify();
    notifyState();
}

void Dataset::deleteRecord()
{
    checkActive(QStringLiteral("deleteRecord"));
    // A record being inserted has never been stored, so deleting it just means dropping the
    // buffer.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (readOnly())
        fail(QStringLiteral("deleteRecord"), QStringLiteral("dataset di sola lettura"));
    if (m_view.isEmpty())
        fail(QStringLiteral("deleteRecord"), QStringLiteral("nessun record da cancellare"));
    fire(m_events.beforeDelete);
    const bool wasEdit = m_state == DatasetState::Edit;
    const qsizetype rowIndex = wasEdit ? m_editRow : m_view.at(m_cur);
    const Row row = m_rows[size_t(rowIndex)];
    // Written before anything in memory changes: if it throws, the row, the view and a running
    // edit stay as they were.
    writeDelete(row);
    if (wasEdit) {
        releaseEdit();
        unlockRow(row);
    }
    m_rows.erase(m_rows.begin() + rowIndex);
    const qsizetype pos = m_cur;
    // The view loses the row and the later rows move one place down in storage:
    // the order of the others stands, nothing to sort again.
    const qsizetype at = m_view.indexOf(rowIndex);
    if (at >= 0) {
        m_view.remove(at);
        // Erasing from m_rows shifts the later rows down by one. With view 2, 1, 0 and storage row
        // 1 deleted, the view first becomes 2, 0 and then 1, 0.
        for (qsizetype &v : m_view) {
            if (v > rowIndex)
                --v;
        }
        m_calcValid = false;
        if (m_view.isEmpty()) {
            m_cur = -1;
            m_eof = m_bof = true;
        }
    } else {
        rebuildView();
    }
    // The same position now shows the record that followed the deleted one. If the last of 3 was
    // deleted, position 2 is clamped to 1, the new last record.
    moveTo(pos);
    fire(m_events.afterDelete);
    notify();
    notifyState();
}
