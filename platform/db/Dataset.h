#pragma once

#include "Field.h"
#include "FieldDef.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class DbError;
class FilterExpression;

enum class DatasetState { Inactive, Browse, Edit, Insert, SetKey, CalcFields };

// What a post-error handler decides about a failed post: Fail passes the
// error on; Abort abandons the post silently (AbortError), the record staying
// in the edit or insert state.
enum class PostErrorAction { Fail, Abort };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// Handlers run by a dataset around its operations; a handler that throws
// abandons the operation (as Abort does). Each receives the dataset.
struct DatasetEvents {
    using Handler = std::function<void(class Dataset &)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, onNewRecord;
    Handler beforeEdit, afterEdit;
    Handler beforePost, afterPost;
    Handler beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
    Handler beforeScroll, afterScroll;
    Handler onCalcFields;
    // Runs when writing a posted row fails; without it the error is passed on.
    std::function<PostErrorAction(class Dataset &, const DbError &)> onPostError;
};

// A navigational dataset: the rows of a table, a query or memory, a current
// record, and the edit cycle (edit/append/insert, post/cancel, delete).
// Rows are read into memory on open; the order is the current index (or the
// source's order without one); ranges and filters narrow what is seen.
// Field names match without regard to letter case.
//
// Subclasses supply the rows and write the changes (Table, Query, MemTable).
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // --- open and close
    void open();
    void close();
    bool active() const { return m_state != DatasetState::Inactive; }
    void setActive(bool active);
    // Reads the rows again, staying on the same record where it still exists.
    void refresh();
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    bool modified() const { return m_modified; }
    // 0-based position in the current order where the record being inserted
    // shows (before the current record, or after the last one when appended);
    // -1 outside the insert state.
    int insertPosition() const;

    // Ends an edit before moving on: controls write their values, then a modified
    // record is posted and an unmodified one cancelled.
    void checkBrowseMode();
    // False for datasets that never write (queries).
    bool canModify() const { return !readOnly(); }

    // Calculated fields are worked out when a row is read, posted or cancelled; with
    // autoCalcFields on (the default) also after each change of a field of the row
    // being edited.
    void setAutoCalcFields(bool on);
    bool autoCalcFields() const { return m_autoCalcFields; }
    // Read forward only: moving back (prior, first or a locate onto an earlier
    // record, an earlier record number) throws DbError. Set while closed.
    void setUniDirectional(bool on);
    bool uniDirectional() const { return m_uniDirectional; }

    // --- navigation
    void first();
    void last();
    void next();
    void prior();
    // Moves up to `distance` records (negative: back); returns how many.
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recordCount() const { return int(m_view.size()); }
    // 1-based position of the current record; 0 when empty or inserting.
    int recNo() const;
    void setRecNo(int recNo);

    // --- fields
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    QList<FieldDef> fieldDefs() const { return m_fields; }
    QStringList fieldNames() const;
    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Throws DbError naming the missing field.
    Field fieldByName(const QString &name);
    Field field(int index) { return Field(this, index); }
    QVariant value(const QString &name) { return fieldByName(name).value(); }
    void setValue(const QString &name, const QVariant &value) { fieldByName(name).setValue(value); }

    // Added while closed; kept across open and close.
    void addCalculatedField(const QString &name, FieldKind kind, int size = 0);
    void addLookupField(const QString &name, FieldKind kind, int size, const QString &keyFields,
        Dataset *lookupDataset, const QString &lookupKeyFields, const QString &lookupResultField);

    // --- editing
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    // --- searching ("A;B" field lists)
    virtual bool locate(
        const QString &fields, const QVariantList &values, LocateOptions options = {});
    // The result field of the first row matching, without moving; null when none.
    QVariant lookup(const QString &fields, const QVariantList &values, const QString &resultField);

    // --- index, keys and ranges
    // Orders by these fields ("A;B"); empty: the source's own order.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const { return m_indexFields.join(QLatin1Char(';')); }
    // Orders by a named index of the source; throws DbError when unknown.
    void setIndexName(const QString &name);
    void setKey();
    void editKey();
    bool gotoKey();
    void gotoNearest();
    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);
    // Rows whose key (the leading index fields, compared as a whole in index
    // order) lies between start and end, both included.
    void setRange(const QVariantList &start, const QVariantList &end);
    // setRange followed by refresh, with the rows read once, on the first record.
    void refreshRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();

    // --- filter
    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool on);
    void setFilterPartialCompare(bool on);

    // --- master-detail: this dataset shows the rows whose first index fields
    // equal masterFields of the master's current record.
    void setMasterSource(Dataset *master, const QString &masterFields);

    // --- events and data-aware controls
    DatasetEvents &events() { return m_events; }
    // Runs with the new value (converted to the field's kind) before a field
    // takes it; a validator that throws keeps the old value.
    using Validator = std::function<void(Dataset &, const QString &field, const QVariant &value)>;
    void setFieldValidator(const QString &field, Validator validator);
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // A value of the row at 1-based position recNo in the current order,
    // without moving (for grids); look-up fields are looked up, calculated
    // fields are calculated for that row (while browsing; during an edit only
    // the record being edited has them).
    QVariant valueAt(int recNo, int column) const;

    // Used by Field.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);

signals:
    // Rows, position or values changed (not emitted while controls are disabled).
    void dataChanged();
    void stateChanged();
    // A field of the record being edited (or calculated) took a new value.
    void fieldChanged(int fieldIndex);
    // Before a post (and before leaving an edit by moving): data-aware
    // controls write the values they hold but have not yet given the fields.
    void updateRecord();

protected:
    // A detail whose master has no current record shows no rows: it need not read any.
    bool detailOfEmptyMaster() const { return m_master && m_masterEmpty; }
    using Row = QVector<QVariant>;

    // Reads the data fields and rows (data fields only).
    virtual void loadRows(QList<FieldDef> *fields, std::vector<Row> *rows) = 0;
    virtual void unloadRows() { }
    // Stores a new row; may fill in values (auto-increment, defaults).
    virtual void writeInsert(Row &values) = 0;
    virtual void writeUpdate(const Row &oldValues, Row &values) = 0;
    virtual void writeDelete(const Row &values) = 0;
    // Edit mode: lock the row and refresh its values; throws when held elsewhere.
    virtual void lockRow(Row &values) { Q_UNUSED(values); }
    virtual void unlockRow(const Row &values) { Q_UNUSED(values); }
    virtual bool readOnly() const { return false; }
    virtual QStringList indexFields(const QString &indexName) const;
    // The order when no index fields are set (a table: its primary key).
    virtual QStringList defaultIndexFields() const { return {}; }
    QStringList effectiveIndexFields() const;
    // Reads the rows again (after the SQL-side range changed).
    void reloadRows();
    // The columns that identify a row across a refresh (default: all).
    virtual QList<int> identityColumns() const;
    // The range changed: the default narrows the rows in memory.
    virtual void rangeChanged();
    // The filter changed: the default narrows the rows in memory.
    virtual void filterChanged();
    bool filterCaseInsensitive() const { return m_filterCi; }

    QString className() const;
    [[noreturn]] void fail(const QString &operation, const QString &text) const;
    void checkActive(const QString &operation) const;
    // Equality parts of the range and master link, for SQL push-down:
    // field name -> value, for the leading index fields with start == end.
    QList<QPair<QString, QVariant>> equalityRange() const;
    const std::vector<Row> &rows() const { return m_rows; }
    int dataFieldCount() const { return m_dataFieldCount; }
    QVector<int> resolveFields(const QString &fields, const QString &operation) const;

private:
    void rebuildView();
    void assignRange(const QVariantList &start, const QVariantList &end, const QString &operation);
    // append (insertBefore -1) and insert: a new empty record in the insert state.
    void startInsert(qsizetype insertBefore);
    bool rowVisible(const Row &row) const;
    int compareRows(const Row &a, const Row &b) const;
    int compareKey(const Row &row, const QVariantList &key, int count) const;
    qsizetype lowerBound(const QVariantList &key, int count) const;
    void compileFilter();
    // The filter applied again (compiled afresh when `recompile`), from the first record.
    void refilter(bool recompile);
    void applyOrder(const QStringList &fields);
    void moveTo(qsizetype viewPos);
    // Moves to a record with the scroll events around the move, and tells the views.
    void scrollTo(qsizetype viewPos);
    // Refuses, on a forward-only dataset, a move to a record before the current one.
    void checkForward(const QString &operation, qsizetype viewPos) const;
    void positionOnRow(const Row &row);
    const Row *currentRow() const;
    void computeCalcFields() const;
    void notify();
    // One record on (or back): past the last (the first) sets eof (bof) instead.
    void stepOne(bool forward);
    void notifyState();
    void fire(const DatasetEvents::Handler &handler);
    void masterChanged();
    bool rowMatchesKey(const Row &row, const QVector<int> &cols, const QVariantList &values,
        LocateOptions options) const;
    void releaseEdit();
    // Runs a write of post(); a failure goes through the post-error handler.
    void writeChecked(const std::function<void()> &write);
    QVariant calculatedValueAt(qsizetype viewPos, int column) const;
    void fillMasterLink();

    QList<FieldDef> m_fields;
    QList<FieldDef> m_extraFields;
    QHash<QString, int> m_fieldLookup;
    mutable QHash<QString, int> m_fieldSpellings;
    int m_dataFieldCount = 0;
    std::vector<Row> m_rows;
    QVector<qsizetype> m_view;
    qsizetype m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    DatasetState m_state = DatasetState::Inactive;
    DatasetState m_calcFrom = DatasetState::Browse;
    bool m_modified = false;
    Row m_buf;
    qsizetype m_editRow = -1;
    qsizetype m_insertBefore = -1;
    mutable QVector<QVariant> m_calc;
    mutable bool m_calcValid = false;
    mutable bool m_calculating = false;
    bool m_autoCalcFields = true;
    bool m_uniDirectional = false;
    QVariantList m_keyBuf;
    QStringList m_indexFields;
    QVector<int> m_orderCols;
    QVariantList m_rangeStart;
    QVariantList m_rangeEnd;
    bool m_rangeActive = false;
    QString m_filterText;
    bool m_filtered = false;
    bool m_filterCi = false;
    bool m_filterPartial = true;
    std::unique_ptr<FilterExpression> m_filterExpr;
    QPointer<Dataset> m_master;
    QStringList m_masterFields;
    QMetaObject::Connection m_masterConnection;
    bool m_masterEmpty = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    DatasetEvents m_events;
    QHash<QString, Validator> m_validators;
};
