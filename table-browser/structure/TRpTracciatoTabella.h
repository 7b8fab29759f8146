#pragma once

#include "BandReport.h"
#include "TableStructure.h"

class Database;

namespace quorlo {

// The field list of a table ("Stampa Tabella: "), A4 portrait: the page header
// carries the table's name, its record count, the page number and its first five
// indexes; then one line per field with its number, name (bold when it belongs to
// the table's index), type, size and the text it has in a new record.
class TRpTracciatoTabella : public BandReport {
public:
    TRpTracciatoTabella(TableStructure structure, qint64 recordCount);

    static constexpr int IndiciInTestata = 5;

protected:
    int rowCount() const override { return int(m_structure.fields.size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand columnHeader(const ReportPageInfo &info) override;

private:
    TableStructure m_structure;
    qint64 m_recordCount;
};

// The document of a table's field list. Throws DbError.
ReportDocument TracciatoTabellaDocument(Database &db, const QString &table);

} // namespace quorlo
