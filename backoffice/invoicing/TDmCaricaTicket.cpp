/*
 * Reads an outside ticket reader's file into rows counted by company and face value, then books as
 * one sale the value those rows hold beyond the tickets already in deposits and sales. Acquire
 * fills m_rows, InsertRow and SetCompany can change them, and Register takes FileTotal of the rows
 * as they stand. Register therefore has to follow Acquire, with the same load date, for its
 * difference to compare like with like.
 */
#include "TDmCaricaTicket.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "InvoiceKeys.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmModificaTavolo.h"
#include "Transaction.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <stdexcept>

const QString TDmCaricaTicket::FileInesistente
    = QStringLiteral("caricamento ticket esterni impossibile. File inesistente");
const QString TDmCaricaTicket::NessunaRegistrazione
    = QStringLiteral("Nessuna registrazione effettuata");
const QString TDmCaricaTicket::ImportoDaCaricare = QStringLiteral("importo ticket da caricare: ");
const QString TDmCaricaTicket::CaricamentoTerminato
    = QStringLiteral("Caricamento terminato con successo");
const QString TDmCaricaTicket::ErroreCaricamento = QStringLiteral("Errore nel caricamento ticket");

namespace {

// A whole number of at least 1, or 0.
int positive(const QString &text)
{
    // toInt clears ok for empty text, text such as "12a" and values beyond int, so these give 0
    // just as "0" and "-3" do. Acquire takes 0 as the sign to skip the line.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 1 ? v : 0;
}

} // namespace

TDmCaricaTicket::TDmCaricaTicket(Database *db, TDmModificaTavolo *numbering)
    : m_db(db)
    , m_numbering(numbering)
{
}

QString TDmCaricaTicket::companyName(int id) const
{
    // An unknown company becomes an empty name here; callers who must tell it from a company with
    // a blank name use the static overload.
    return companyName(*m_db, id).value_or(QString());
}

std::optional<QString> TDmCaricaTicket::companyName(Database &db, int id)
{
    Query q(&db);
    q.setSql(QStringLiteral("SELECT DESCRIZIONE FROM Tab_tick WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.value(QStringLiteral("DESCRIZIONE")).toString();
}

bool TDmCaricaTicket::Acquire(const QString &path, const QDate &loadDate, TDeskPrompter &prompter)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        prompter.showMessage(FileInesistente);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw OperationError(
            QStringLiteral("Impossibile leggere il file %1: %2").arg(path, file.errorString()));
    // Cleared only once the file is open, so a missing or unreadable file leaves the rows of the
    // previous load in place.
    m_rows.clear();
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (!line.endsWith(QLatin1Char(';')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        // Fields count from 0. The company is tested before the date, so a line without one is
        // skipped even when its date is unreadable, instead of stopping the whole load.
        const int marchio = fields.size() > 7 ? positive(fields[7]) : 0;
        if (marchio == 0)
            continue;
        const QString dateText = fields.size() > 9 ? fields[9].trimmed() : QString();
        // A missing or wrongly sized date becomes an invalid QDate and so reaches the same error
        // as an impossible one such as 20240231.
        const QDate date = dateText.size() == 8
            ? QDate::fromString(dateText, QStringLiteral("yyyyMMdd"))
            : QDate();
        if (!date.isValid())
            throw OperationError(
                QStringLiteral("Riga %1 del file ticket: '%2' non è una data valida")
                    .arg(lineNumber)
                    .arg(dateText));
        // A ticket dated on the load date itself still counts.
        if (date < loadDate)
            continue;
        const int taglio = fields.size() > 10 ? positive(fields[10]) : 0;
        if (taglio == 0)
            continue;
        // Three lines of company 5 at 700 cents end as one row with quantity 3 and total 21.00.
        // Cents are compared as integers, so equal face values always meet.
        auto it = std::find_if(m_rows.begin(), m_rows.end(),
            [&](const TicketRead &r) { return r.marchio == marchio && r.taglioInt == taglio; });
        if (it != m_rows.end()) {
            ++it->quantita;
        } else {
            TicketRead r;
            r.marchio = marchio;
            r.taglioInt = taglio;
            r.quantita = 1;
            // The name is looked up once per new row, not once per ticket line.
            r.descrizione = companyName(marchio);
            m_rows.append(r);
        }
    }
    return true;
}

int TDmCaricaTicket::TotalQuantity() const
{
    int n = 0;
    for (const TicketRead &r : m_rows)
        n += r.quantita;
    return n;
}

double TDmCaricaTicket::FileTotal() const
{
    double total = 0;
    for (const TicketRead &r : m_rows)
        total += r.totale();
    // Each face value is cents times 0.01 in floating point, so the sum is rounded to drop the
    // tiny errors it gathers.
    return RoundToCents(total);
}

int TDmCaricaTicket::InsertRow(int at)
{
    if (at < 0 || at > m_rows.size())
        at = int(m_rows.size());
    m_rows.insert(at, TicketRead {});
    return at;
}

void TDmCaricaTicket::SetCompany(int row, int marchio)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The row is not merged with another of the same company and face value; the totals are sums
    // over rows, so they come out the same.
    m_rows[row].marchio = marchio;
    m_rows[row].descrizione = companyName(marchio);
}

QList<TicketCompany> TDmCaricaTicket::Companies() const
{
    QList<TicketCompany> out;
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT ID, DESCRIZIONE FROM Tab_tick ORDER BY ID"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << TicketCompany {q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()};
    return out;
}

double TDmCaricaTicket::Register(
    const CaricaTicketSettings &settings, const QDate &loadDate, TDeskPrompter &prompter)
{
    if (settings.tipoCaricamento == 0) {
        prompter.showMessage(NessunaRegistrazione);
        return 0;
    }
    if (settings.tipoCaricamento != 1)
        return 0;

    // The database sums start at the beginning of the day from which Acquire counted the file's
    // lines.
    const QDateTime since(loadDate, QTime(0, 0));
    const auto sum = [this, &since](const QString &sql, const char *column) {
        Query q(m_db);
        q.setSql(sql);
        q.setParam(QStringLiteral("DATAINS"), since);
        q.open();
        return q.isEmpty() ? 0.0 : q.value(QString::fromLatin1(column)).toDouble();
    };
    const double deposits = sum(QStringLiteral("SELECT SUM(IMPTICKET) AS TOTVERSA FROM "
                                               "Versamenti WHERE DATAORAINSERIMENTO > :DATAINS"),
        "TOTVERSA");
    const double sales = sum(QStringLiteral("SELECT SUM(IMPTICKET) AS TOTVENDITA FROM Venditat "
                                            "WHERE DATAINSERIMENTO > :DATAINS"),
        "TOTVENDITA");
    // With 500.00 in the file, 320.00 in deposits and 150.00 in sales, g is 30.00. Rounding before
    // the test below keeps a floating-point remainder from being booked as a sale.
    const double g = RoundToCents(FileTotal() - deposits - sales);
    prompter.showMessage(ImportoDaCaricare + QLocale(QLocale::Italian).toString(g, 'f', 2));
    if (g <= 0)
        return 0;

    try {
        Transaction tx(*m_db);
        // Without a numbering object both numbers stay at -1 and the check below raises DbError,
        // which ends in the same message and -1 as a failed write.
        const int progressivo
            = m_numbering ? m_numbering->GetNuovoProgressivoCassa(0, settings.cassa, true) : -1;
        const int nonStampate = progressivo > 0
            ? m_numbering->GetNuovoProgressivoCassa(0, settings.cassa, false)
            : -1;
        if (progressivo <= 0 || nonStampate < 0)
            throw DbError(QStringLiteral("numerazione della vendita non disponibile"));

        const QDateTime now = SystemClock::now();
        // One stamp feeds both inserts, so header and line carry the same user and modification
        // time.
        const QVariantMap stamp = AuditStamp::values(AuditStamp::operatorName(m_db));
        QVariantMap testata = stamp;
        testata.insert({{QStringLiteral("P"), progressivo},
            {QStringLiteral("CASSA"), settings.cassa}, {QStringLiteral("NOW"), now},
            {QStringLiteral("G"), g}, {QStringLiteral("DITTA"), settings.ticketGenerico},
            {QStringLiteral("NONST"), nonStampate}});
        // The sale is one ticket worth g, so amount, net amount and ticket amount agree. Since
        // IMPTICKET is g and the insertion time is now, registering the same rows again for a past
        // load date finds this sale in the sum and gets a difference of 0.
        m_db->exec(QStringLiteral(
                       "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, CASSA, DATAINSERIMENTO, "
                       "IMPORTO, IMPORTONETTO, IMPTICKET, NUMEROTICKET1, TICKETIMPUNITARIO1, "
                       "DITTATICKET1, TIPODOCUMENTO, NR_OPNONSTAMPATE, UTENTE, DATAMODIFICA, "
                       "STATORECORD) VALUES (:P, 1, :CASSA, :NOW, :G, :G, :G, 1, :G, :DITTA, "
                       "'RI', :NONST, :UTENTE, :DATAMODIFICA, :STATORECORD)"),
            testata);

        // A missing article does not stop the booking; the line is written with an empty
        // description.
        Query article(m_db);
        article.setSql(QStringLiteral("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = :ID"));
        article.setParam(QStringLiteral("ID"), settings.articoloGen);
        article.open();
        QVariantMap riga = stamp;
        riga.insert({{QStringLiteral("P"), progressivo},
            {QStringLiteral("ART"), settings.articoloGen}, {QStringLiteral("G"), g},
            {QStringLiteral("D"),
                article.isEmpty() ? QString()
                                  : article.value(QStringLiteral("DESCRIZIONE")).toString()}});
        m_db->exec(QStringLiteral(
                       "INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                       "PREZZOUNITARIO, QTAORDINATA, DESCRIZIONE, UTENTE, DATAMODIFICA, "
                       "STATORECORD) VALUES (:P, 1, 1, :ART, :G, 1, :D, :UTENTE, :DATAMODIFICA, "
                       ":STATORECORD)"),
            riga);
        tx.commit();
    } catch (const DbError &e) {
        // Only DbError becomes a message and -1; other exceptions pass to the caller.
        qWarning() << "Caricamento ticket:" << e.message();
        prompter.showError(ErroreCaricamento);
        return -1;
    }
    prompter.showInformation(CaricamentoTerminato);
    return g;
}
