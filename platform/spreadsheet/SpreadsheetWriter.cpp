/*
 * Writes a table to an .xlsx file with libxlsxwriter: one sheet, a row of captions, then the data.
 * writeXlsx builds the workbook in a temporary file, passes each value to writeCell and moves the
 * result to the target only after the workbook has closed without error. Failures leave through
 * throwFailure with an Italian message that names the target file. Cells have to be written row by
 * row from the top, because finished rows are not kept in memory.
 */
#include "SpreadsheetWriter.h"

#include "OperationError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTime>
#include <memory>
#include <stdexcept>
#include <xlsxwriter.h>

namespace SpreadsheetWriter {

namespace {

QString cannotWrite(const QString &fileName, const QString &why)
{
    return QStringLiteral("Impossibile scrivere il foglio di calcolo %1: %2")
        .arg(QDir::toNativeSeparators(fileName), why);
}

QString errorText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// An invalid part stays zero: a date alone means midnight, and a time alone has no year, which
// libxlsxwriter stores as a bare fraction of a day, so 14:30 becomes about 0.604.
lxw_datetime dateTimeOf(const QDate &d, const QTime &t)
{
    lxw_datetime out {};
    if (d.isValid()) {
        out.year = d.year();
        out.month = d.month();
        out.day = d.day();
    }
    if (t.isValid()) {
        out.hour = t.hour();
        out.min = t.minute();
        // The seconds field is a double, so 12 s and 345 ms become 12.345.
        out.sec = t.second() + t.msec() / 1000.0;
    }
    return out;
}

// Closes the workbook when an exception leaves writeXlsx early. The result is dropped, since an
// error is already on its way.
struct WorkbookCloser {
    void operator()(lxw_workbook *wb) const
    {
        if (wb)
            workbook_close(wb);
    }
};

// The cell formats of a sheet: bold captions, Italian dates and times.
struct Formats {
    lxw_format *header = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
    lxw_format *time = nullptr;
};

// The formats belong to the workbook and are freed when it closes, so the returned pointers must
// not be used after that.
Formats addFormats(lxw_workbook *wb)
{
    Formats f;
    f.header = workbook_add_format(wb);
    format_set_bold(f.header);
    f.date = workbook_add_format(wb);
    format_set_num_format(f.date, "dd/mm/yyyy");
    f.dateTime = workbook_add_format(wb);
    format_set_num_format(f.dateTime, "dd/mm/yyyy hh:mm");
    f.time = workbook_add_format(wb);
    format_set_num_format(f.time, "hh:mm");
    return f;
}

// Callers go on as if the call had succeeded, so this relies on throwFailure not returning.
void check(const QString &fileName, lxw_error e)
{
    if (e != LXW_NO_ERROR)
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, errorText(e)));
}

// A value as its cell: numbers as numbers, dates and times with their formats, the rest as
// text (none when empty).
void writeCell(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const QVariant &v, const Formats &f,
    const QString &fileName)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // A number cell holds a double, so whole numbers are exact up to 2^53.
        check(fileName, worksheet_write_number(ws, row, col, v.toDouble(), nullptr));
        break;
    case QMetaType::QDate: {
        lxw_datetime d = dateTimeOf(v.toDate(), QTime());
        check(fileName, worksheet_write_datetime(ws, row, col, &d, f.date));
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        lxw_datetime d = dateTimeOf(dt.date(), dt.time());
        check(fileName, worksheet_write_datetime(ws, row, col, &d, f.dateTime));
        break;
    }
    case QMetaType::QTime: {
        lxw_datetime d = dateTimeOf(QDate(), v.toTime());
        check(fileName, worksheet_write_datetime(ws, row, col, &d, f.time));
        break;
    }
    default: {
        // Types without a case of their own land here as well: a bool becomes the text "true" or
        // "false".
        const QString text = v.toString();
        if (!text.isEmpty())
            check(
                fileName, worksheet_write_string(ws, row, col, text.toUtf8().constData(), nullptr));
    }
    }
}

} // namespace

QString sheetName(const QString &name)
{
    QString out = name;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        out.replace(c, QLatin1Char(' '));
    // Trimmed before the cut so that outer blanks do not use up the 31 characters, and again
    // because the cut may end on a blank.
    out = out.trimmed().left(31).trimmed();
    // A name may not start or end with an apostrophe.
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    // Nothing is left of a name made only of blanks, forbidden characters or apostrophes.
    return out.isEmpty() ? QStringLiteral("Foglio1") : out;
}

// Captions go to row 0 and rows[r] to row r + 1, each value in the column of its index. Without
// rows the sheet holds the captions alone.
void writeXlsx(const QString &fileName, const QString &name, const QStringList &captions,
    const QList<QVariantList> &rows)
{
    const QFileInfo target(fileName);
    // Written beside the target, then put in its place.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, temp.errorString()));
    // Frees the handle so that the library can open the file by name; the file stays and is still
    // removed automatically on failure.
    temp.close();
    const QByteArray path = QFile::encodeName(temp.fileName());

    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE; // rows go out as they are written
    // Declared after temp and so destroyed before it: on an exception the workbook closes its file
    // first, then the file is removed.
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(path.constData(), &options));
    if (!wb)
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, QStringLiteral("impossibile creare la cartella di lavoro")));
    const QByteArray sheetUtf8 = sheetName(name).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb.get(), sheetUtf8.constData());
    if (!ws)
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, QStringLiteral("nome del foglio non valido")));
    const Formats formats = addFormats(wb.get());

    // In constant-memory mode a row is written out once a later one begins, so the captions must
    // come before the data.
    for (int c = 0; c < captions.size(); ++c)
        check(fileName,
            worksheet_write_string(
                ws, 0, lxw_col_t(c), captions.at(c).toUtf8().constData(), formats.header));
    for (int r = 0; r < rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        const QVariantList &values = rows.at(r);
        for (int c = 0; c < values.size(); ++c) {
            const QVariant &v = values.at(c);
            const lxw_col_t col = lxw_col_t(c);
            // The cell is left out but the column still counts: 1, null, 3 fill columns A and C.
            if (v.isNull() || !v.isValid())
                continue;
            writeCell(ws, row, col, v, formats, fileName);
        }
    }
    // The file is put together here, so a full disk may show only now. workbook_close frees the
    // workbook even when it fails, hence release(), which prevents a second close.
    const lxw_error closed = workbook_close(wb.release());
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temp.fileName());
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, errorText(closed)));
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(fileName);
    if (!QFile::rename(temp.fileName(), fileName)) {
        QFile::remove(temp.fileName());
        throwFailure(QStringLiteral("SpreadsheetWriter"), QStringLiteral("write"),
            cannotWrite(fileName, QStringLiteral("impossibile sostituire il file")));
    }
    // The file now lives under its final name, and temp has nothing left to remove.
    temp.setAutoRemove(false);
}

} // namespace SpreadsheetWriter
