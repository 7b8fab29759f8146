#include "InvoiceKeys.h"

#include "Table.h"

#include <QString>
#include <cmath>

namespace {
const QString kNumero = QStringLiteral("NUMEROFATTURA");
const QString kAnno = QStringLiteral("ANNO");
const QString kRiga = QStringLiteral("NR_RIGA");

// A value printed with few decimals hides the binary error of the product (12.345 is
// 1234.4999... cents): round the product first to a tenth of a millionth.
double roundAway(double value, double scale)
{
    const double scaled = std::round(value * scale * 1e7) / 1e7;
    return std::round(scaled) / scale;
}
} // namespace

void SetInvoiceKey(Dataset &table, int number, int year)
{
    table.setValue(kNumero, number);
    table.setValue(kAnno, year);
}

void SetInvoiceLineKey(Dataset &table, int number, int year, int line)
{
    SetInvoiceKey(table, number, year);
    table.setValue(kRiga, line);
}

void SetTicketRegisterKey(Dataset &table, int company, int vatRegister)
{
    table.setValue(QStringLiteral("CLIENTE"), company);
    table.setValue(QStringLiteral("NR_REGISTROIVA"), vatRegister);
}

namespace {
// Reopens the table on the rows of one key only: the filter's equalities are read with SQL.
bool findKey(Table &table, const QString &filterText, const QString &indexFields)
{
    table.close();
    table.setIndexFieldNames(indexFields);
    table.setFilter(filterText);
    table.setFiltered(true);
    table.open();
    return !table.isEmpty();
}
} // namespace

bool FindInvoice(Table &header, int number, int year)
{
    if (!findKey(header, QStringLiteral("ANNO = %1 and NUMEROFATTURA = %2").arg(year).arg(number),
            QStringLiteral("ANNO;NUMEROFATTURA")))
        return false;
    header.setKey();
    SetInvoiceKey(header, number, year);
    return header.gotoKey();
}

bool FindInvoiceLine(Table &lines, int number, int year, int line)
{
    if (!findKey(lines,
            QStringLiteral("ANNO = %1 and NUMEROFATTURA = %2 and NR_RIGA = %3")
                .arg(year)
                .arg(number)
                .arg(line),
            QStringLiteral("ANNO;NUMEROFATTURA;NR_RIGA")))
        return false;
    lines.setKey();
    SetInvoiceLineKey(lines, number, year, line);
    return lines.gotoKey();
}

double RoundToCents(double value)
{
    return roundAway(value, 100.0);
}

int RoundToWhole(double value)
{
    return int(roundAway(value, 1.0));
}
