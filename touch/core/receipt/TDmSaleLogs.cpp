/*
 * Writes two kinds of fixed-column text files from the database: a log file for each closed sale,
 * and records for a hotel program taken from a test bill. Both exports follow the same path: work
 * out folder and name, open the file, query the lines of the bill with FRAZIONAMENTO 1, format
 * them through a static method and write them in one go. The log takes a new name for each sale,
 * while the hotel file is named after the bill and appended to. Dates and names depend on the
 * replaceable clock Adesso, which must not be empty.
 */
#include "TDmSaleLogs.h"

#include "CodePage.h"
#include "Database.h"
#include "OperationError.h"
#include "ReceiptSettings.h"
#include "SystemClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// "%11.2f" with the locale's decimal separator.
QString campo112(double v)
{
    // asprintf writes a point whatever the locale, so the point can be swapped afterwards. Eleven
    // is a minimum width: 2.5 gets seven leading blanks, a longer number widens the field.
    QString t = QString::asprintf("%11.2f", v);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The whole part with `cifre` digits, a comma and the fraction in hundredths, rounded
// (a fraction that comes to 100 adds one to the whole part).
QString interoFrazione(double v, int cifre)
{
    // Rounding the total hundredths before splitting them gives the carry: 0.999 becomes 100,
    // hence 1 and 00. With three digits 12.5 gives 1250 and so "012,50".
    const long long centesimi = std::llround(v * 100);
    const long long intero = centesimi / 100;
    const long long frazione = std::llabs(centesimi % 100);
    return QString::asprintf("%.*lld,%.2lld", cifre, intero, frazione);
}

} // namespace

TDmSaleLogs::TDmSaleLogs(
    Database &cuvo, Database &prova, const ReceiptSettings &settings, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_prova(prova)
    , m_settings(settings)
{
    Adesso = [] { return SystemClock::now(); };
}

QString TDmSaleLogs::RigaLogConto(int cassa, const QDate &data, const QString &tipoDocumento,
    int articolo, double quantita, double prezzo)
{
    // Each code is four characters wide, blanks included, so the numbers after it keep their
    // columns for an unknown kind too.
    QString codice = QStringLiteral("    ");
    if (tipoDocumento == QLatin1String("SC"))
        codice = QStringLiteral("SF  ");
    else if (tipoDocumento == QLatin1String("RI"))
        codice = QStringLiteral("RF  ");
    else if (tipoDocumento == QLatin1String("FA"))
        codice = QStringLiteral("FT  ");
    else if (tipoDocumento == QLatin1String("CP"))
        codice = QStringLiteral("CP  ");
    QString numeri = QString::asprintf("%10.10d", articolo) + campo112(quantita) + campo112(prezzo);
    // Zero-fills the numbers before the code is joined on, so the blanks of the code survive.
    // Article 123 with quantity 2 starts "0000000123", then seven zeros and "2" with its decimals.
    numeri.replace(QLatin1Char(' '), QLatin1Char('0'));
    return QString::asprintf("%.2d", cassa) + data.toString(QStringLiteral("yyyyMMdd")) + codice
        + numeri;
}

void TDmSaleLogs::ScriviLogConto(int numero, const QString &tipoDocumento)
{
    const QString dir = SettingFolder(m_settings.LogContiPath());
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const int cassa = m_settings.Cassa();
    QDateTime t = Adesso();
    QString nome;
    // A name already taken moves the time in the name on by a second, for up to 3600 tries: if
    // 120000 exists, 120001 is tried next.
    for (int i = 0; i < 3600; ++i, t = t.addSecs(1)) {
        nome
            = dir + QString::asprintf("%.2d", cassa) + t.toString(QStringLiteral("yyyyMMddhhmmss"));
        if (!QFileInfo::exists(nome))
            break;
    }
    QFile f(nome);
    // Opened before the query, so a sale without lines still leaves an empty log file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OperationError(
            QStringLiteral("TDmSaleLogs.ScriviLogConto: %1: %2").arg(nome, f.errorString()));
    // Read from the clock again because t may have been moved on, even past midnight, in the
    // search for a free name.
    const QDate oggi = Adesso().date();
    QSqlQuery r = m_cuvo.exec(s("SELECT ARTICOLO, QTAORDINATA, PREZZOUNITARIO FROM Venditad "
                                "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 ORDER BY RIGA"),
        {{s("P"), numero}});
    QByteArray bytes;
    while (r.next())
        bytes += CodePage::toSingleByte(RigaLogConto(cassa, oggi, tipoDocumento,
                     r.value(s("ARTICOLO")).toInt(), r.value(s("QTAORDINATA")).toDouble(),
                     r.value(s("PREZZOUNITARIO")).toDouble()))
            + "\r\n";
    if (f.write(bytes) != bytes.size())
        throw OperationError(
            QStringLiteral("TDmSaleLogs.ScriviLogConto: %1: %2").arg(nome, f.errorString()));
    // Set after the write, so a failed log leaves the name of the previous one in UltimoLogConto.
    m_ultimoLog = nome;
}

QByteArray TDmSaleLogs::RecordHotel(int numero, const QDate &data, int clienteAlbergo, int tavolo,
    int articolo, const QString &descrizione, double quantita, double prezzo)
{
    // The description is cut and padded in bytes of the code page.
    return CodePage::toSingleByte(QString::asprintf("%.4d%.2d%.2d%.4d%.4d%.4d%.4d", numero,
               data.day(), data.month(), data.year(), clienteAlbergo, tavolo, articolo))
        + CodePage::toSingleByte(descrizione).left(30).rightJustified(30, ' ')
        + CodePage::toSingleByte(interoFrazione(quantita, 3) + interoFrazione(prezzo, 4)
            + interoFrazione(quantita * prezzo, 4));
}

void TDmSaleLogs::EsportaProvaHotel(int numero)
{
    if (numero <= 0)
        return;
    QSqlQuery t = m_prova.exec(
        s("SELECT NTAVOLO FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
        {{s("P"), numero}});
    // A test bill without a heading row ends here, before any folder or file is created.
    if (!t.next())
        return;
    const int tavolo = t.value(QStringLiteral("NTAVOLO")).toInt();
    const QString dir = SettingFolder(m_settings.PathFileHotel());
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        throw OperationError(QStringLiteral("Impossibile creare ") + dir);
    const QString nome = dir + QLatin1Char('H') + QString::number(numero) + QLatin1Char('.')
        + m_settings.EstensioneHotel();
    QFile f(nome);
    // Exporting the same bill again adds its records after the earlier ones.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw OperationError(
            QStringLiteral("TDmSaleLogs.EsportaProvaHotel: %1: %2").arg(nome, f.errorString()));
    const QDate oggi = Adesso().date();
    // The price includes the variants of the line: 5.00 with variants of 0.50 and 1.00 gives 6.50.
    // SUM over no rows is NULL and would make the whole price NULL, hence the COALESCE to 0.
    QSqlQuery r
        = m_prova.exec(s("SELECT d.ARTICOLO, d.DESCRIZIONE, d.QTAORDINATA, "
                         "d.PREZZOUNITARIO + COALESCE((SELECT SUM(v.PREZZO) FROM "
                         "M_Varianti v WHERE v.PROGRESSIVO = d.PROGRESSIVO AND "
                         "v.FRAZIONAMENTO = d.FRAZIONAMENTO AND v.RIGA = "
                         "d.RIGA), 0) AS PREZZO FROM Venditad d WHERE d.PROGRESSIVO = :P AND "
                         "d.FRAZIONAMENTO = 1 ORDER BY d.RIGA"),
            {{s("P"), numero}});
    QByteArray bytes;
    while (r.next())
        bytes += RecordHotel(numero, oggi, m_settings.ClienteAlbergo(), tavolo,
                     r.value(s("ARTICOLO")).toInt(), r.value(s("DESCRIZIONE")).toString(),
                     r.value(s("QTAORDINATA")).toDouble(), r.value(s("PREZZO")).toDouble())
            + "\r\n";
    // A short write counts as a failure too, not just the -1 of an error.
    if (f.write(bytes) != bytes.size())
        throw OperationError(
            QStringLiteral("TDmSaleLogs.EsportaProvaHotel: %1: %2").arg(nome, f.errorString()));
}
