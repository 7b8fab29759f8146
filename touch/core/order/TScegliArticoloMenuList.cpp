/*
 * Keeps a pick list of articles in an in-memory table whose SCELTA column carries the tick. Carica
 * refills it, the two toggles flip one row through edit and post, and Scelti walks the rows to
 * collect the ticked codes. Callers count rows from 0 while the table counts records from 1, so
 * row + 1 stands wherever a row number reaches the table.
 */
#include "TScegliArticoloMenuList.h"

#include "EditScope.h"
#include "MemTable.h"

TScegliArticoloMenuList::TScegliArticoloMenuList()
    : m_table(std::make_unique<MemTable>())
{
    m_table->addField(QStringLiteral("CODICE"), FieldKind::Long);
    m_table->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 120);
    m_table->addField(QStringLiteral("SCELTA"), FieldKind::Alpha, 1);
    m_table->open();
}

TScegliArticoloMenuList::~TScegliArticoloMenuList() = default;

void TScegliArticoloMenuList::Carica(const QList<int> &articles, const DescriptionLookup &describe)
{
    // Closing and reopening drops the old rows; the fields added in the constructor stay in use.
    m_table->close();
    m_table->open();
    for (int article : articles) {
        const QString d = describe ? describe(article) : QString();
        m_table->append();
        m_table->setValue(QStringLiteral("CODICE"), article);
        // Only a null text becomes "<vuoto>": an empty but non-null description stays empty.
        // Without a look-up function d is null, so every row gets the placeholder.
        m_table->setValue(
            QStringLiteral("DESCRIZIONE"), d.isNull() ? QStringLiteral("<vuoto>") : d);
        m_table->setValue(QStringLiteral("SCELTA"), QStringLiteral("N"));
        m_table->post();
    }
    m_table->first();
}

void TScegliArticoloMenuList::Toggle(int row)
{
    if (row < 0 || row >= count())
        return;
    // With three rows, rows 0 to 2 become records 1 to 3. The cursor stays on the toggled row,
    // because ToggleCorrente works on the current record.
    m_table->setRecNo(row + 1);
    ToggleCorrente();
}

void TScegliArticoloMenuList::ToggleCorrente()
{
    if (m_table->isEmpty())
        return;
    const QString now = m_table->value(QStringLiteral("SCELTA")).toString();
    EditScope scope(*m_table);
    m_table->edit();
    m_table->setValue(QStringLiteral("SCELTA"),
        now == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N"));
    m_table->post();
}

int TScegliArticoloMenuList::count() const
{
    return m_table->recordCount();
}

int TScegliArticoloMenuList::codice(int row) const
{
    return m_table->valueAt(row + 1, m_table->fieldIndex(QStringLiteral("CODICE"))).toInt();
}

QString TScegliArticoloMenuList::descrizione(int row) const
{
    return m_table->valueAt(row + 1, m_table->fieldIndex(QStringLiteral("DESCRIZIONE"))).toString();
}

bool TScegliArticoloMenuList::scelto(int row) const
{
    return m_table->valueAt(row + 1, m_table->fieldIndex(QStringLiteral("SCELTA"))).toString()
        == QLatin1String("S");
}

QStringList TScegliArticoloMenuList::Scelti() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) {
        if (scelto(i))
            out << QString::number(codice(i));
    }
    return out;
}
