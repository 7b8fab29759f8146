#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One line of a hotel account file: an order line charged to the hotel.
struct HotelRecord {
    int saleNumber = 0; // the sale (PROGRESSIVO) of the closed table
    QDate date; // the day of the close
    int customer = 0; // ClienteDiretto or ClienteAlbergo, see HotelFile::Cliente
    int joinedTable = 0; // 0 for the table's own lines, else the joined table
    int article = 0; // ARTICOLO
    QString description; // DESCRIZIONE
    double quantity = 0; // QTAORDINATA
    double unitPrice = 0; // PREZZOUNITARIO + the line's variant prices
};

// The hotel account file read by the hotel's own program: folder Gorvik.ini
// [Generale] PathFileHotel, name "H" + sale number + "." + EstensioneHotel, one
// Windows-1252 line (CR LF) per order line, fixed-width fields run together.
class ProgramIni;

namespace HotelFile {

// The file of a sale from the server settings of the run.
QString FilePath(ProgramIni &ini, int saleNumber);
// The file in a folder (backslashes count as separators; with or without a trailing
// one; empty means the program folder).
QString FilePath(const QString &folder, int saleNumber, const QString &extension);

// Field 3: [Generale] ClienteDiretto for the table's own lines (joinedTable 0),
// ClienteAlbergo for a joined table's.
int Cliente(ProgramIni &ini, int joinedTable);

// A value as whole part of at least wholeDigits digits, ",", two decimals, after
// rounding to cents (halves away from zero): 1.996 with 3 digits is "002,00".
// A negative value keeps its sign in front: -0.5 is "-000,50".
QByteArray FormatValue(double value, int wholeDigits);

// The line of a record, CR LF included.
QByteArray FormatRecord(const HotelRecord &record);

// Appends the lines of the records to the file (created when missing). The new
// content is written under a temporary name and renamed over the file, so the
// hotel's program never reads half a line. Throws std::runtime_error when the
// file cannot be written; the file is then left as it was.
void AppendRecords(const QString &path, const QList<HotelRecord> &records);

} // namespace HotelFile
