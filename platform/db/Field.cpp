/*
 * Gives typed access to one column of a dataset. A Field holds no value of its own, just the
 * dataset pointer and a column index: each read fetches the dataset's value at that moment and
 * each write goes to setFieldValue. The dataset must therefore outlive its fields.
 */
#include "Field.h"

#include "Dataset.h"
#include "SqlDialect.h"

namespace {

// The kind whose text a date, a time or a timestamp takes, by the value's own type.
std::optional<FieldKind> calendarKindOf(const QVariant &v)
{
    const int type = v.typeId();
    if (type == QMetaType::QDate)
        return FieldKind::Date;
    if (type == QMetaType::QTime)
        return FieldKind::Time;
    if (type == QMetaType::QDateTime)
        return FieldKind::Timestamp;
    return std::nullopt;
}

} // namespace

Field::Field(Dataset *dataset, int index)
    : m_dataset(dataset)
    , m_index(index)
{
}

QString Field::name() const
{
    return m_dataset->fieldDef(m_index).name;
}
FieldKind Field::kind() const
{
    return m_dataset->fieldDef(m_index).kind;
}
int Field::size() const
{
    return m_dataset->fieldDef(m_index).size;
}
FieldRole Field::role() const
{
    return m_dataset->fieldDef(m_index).role;
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(m_index);
}
bool Field::isNull() const
{
    return value().isNull();
}
void Field::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(m_index, value);
}
void Field::clear()
{
    // An invalid QVariant stands for NULL, so isNull() tells a cleared field from one holding
    // empty text or 0.
    m_dataset->setFieldValue(m_index, QVariant());
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // The kind is taken from the value's own type, so the text is dereferenced without a test.
    if (const std::optional<FieldKind> calendar = calendarKindOf(v))
        return *fieldCalendarText(v, *calendar);
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3", not
        // 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    // The cast cuts towards zero, 2.9 giving 2; QVariant::toInt would round it to 3.
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(v.toDouble());
    return v.toInt();
}

double Field::asFloat() const
{
    return value().toDouble();
}
bool Field::asBoolean() const
{
    // Goes through the dialect because a logical may be stored as 0/1 instead of a native boolean.
    return SqlDialect::fromDb(value(), FieldKind::Logical).toBool();
}
QDate Field::asDate() const
{
    return SqlDialect::fromDb(value(), FieldKind::Date).toDate();
}
QTime Field::asTime() const
{
    return SqlDialect::fromDb(value(), FieldKind::Time).toTime();
}
QDateTime Field::asDateTime() const
{
    return SqlDialect::fromDb(value(), FieldKind::Timestamp).toDateTime();
}
QByteArray Field::asBytes() const
{
    return value().toByteArray();
}
