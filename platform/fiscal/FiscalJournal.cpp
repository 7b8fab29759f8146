/*
 * Keeps the printer's memory: receipts, day closures, the running counters and which job files
 * were printed, all in one JSON file. load replaces the state in memory with the file's. Adding a
 * receipt or a job, closing the day and taking a job number each change the members and then save
 * the whole journal before returning. Apart from that, FiscalReceiptText lays out one receipt as
 * lines of fixed width.
 */
#include "FiscalJournal.h"

#include "FiscalExchange.h"
#include "OperationError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <stdexcept>

FiscalJournal::FiscalJournal(const QString &path)
    : m_path(path)
{
}

void FiscalJournal::load()
{
    // Everything is emptied first, so a missing file means a new journal and a second load does
    // not double the entries.
    m_receipts.clear();
    m_closures.clear();
    m_dailyCounter = 0;
    m_lastJob = 0;
    m_printedJobs.clear();
    if (m_path.isEmpty() || !QFile::exists(m_path))
        return;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(FiscalExchange::readFile(m_path), &err);
    // A file that cannot be opened reads as empty bytes, which are not valid JSON, so it ends here
    // too. The exception keeps an unreadable journal from passing for an empty one; the members
    // stay cleared.
    if (err.error != QJsonParseError::NoError) {
        throw OperationError(QStringLiteral("FiscalJournal.load: giornale non leggibile %1: %2")
                                 .arg(m_path, err.errorString()));
    }
    const QJsonObject root = doc.object();
    // A key missing from the file reads as 0, an empty text or an empty list, not as an error.
    m_dailyCounter = root.value("dailyCounter").toInt();
    m_lastJob = root.value("lastJob").toInt();
    for (const QJsonValue v : root.value("receipts").toArray()) {
        const QJsonObject o = v.toObject();
        FiscalJournalReceipt r;
        r.number = o.value("number").toInt();
        r.zNumber = o.value("z").toInt();
        r.fiscal = o.value("fiscal").toBool();
        r.printed = QDateTime::fromString(o.value("printed").toString(), Qt::ISODate);
        for (const QJsonValue t : o.value("texts").toArray())
            r.texts << t.toString();
        for (const QJsonValue l : o.value("lines").toArray()) {
            const QJsonObject lo = l.toObject();
            // The values go in by position, so their order must follow the fields of
            // FiscalJournalLine.
            r.lines.append({lo.value("kind").toString(), lo.value("description").toString(),
                lo.value("amount").toDouble(), lo.value("vat").toDouble(),
                lo.value("department").toInt(), lo.value("quantity").toString()});
        }
        for (const QJsonValue p : o.value("payments").toArray()) {
            const QJsonObject po = p.toObject();
            r.payments.append({po.value("description").toString(), po.value("amount").toDouble()});
        }
        r.total = o.value("total").toDouble();
        m_receipts.append(r);
    }
    for (const QJsonValue v : root.value("jobs").toArray()) {
        const QJsonObject o = v.toObject();
        m_printedJobs.insert(o.value("file").toString(), o.value("job").toInt());
    }
    for (const QJsonValue v : root.value("closures").toArray()) {
        const QJsonObject o = v.toObject();
        m_closures.append(
            {o.value("z").toInt(), QDateTime::fromString(o.value("closed").toString(), Qt::ISODate),
                o.value("receipts").toInt(), o.value("total").toDouble()});
    }
}

void FiscalJournal::save() const
{
    // Without a path the journal lives in memory only.
    if (m_path.isEmpty())
        return;
    QJsonArray receipts;
    for (const FiscalJournalReceipt &r : m_receipts) {
        QJsonArray lines, payments;
        for (const FiscalJournalLine &l : r.lines) {
            QJsonObject line {{"kind", l.kind}, {"description", l.description},
                {"amount", l.amount}, {"vat", l.vat}, {"department", l.department}};
            // Left out when empty; load then reads the missing key back as an empty text.
            if (!l.quantity.isEmpty())
                line.insert("quantity", l.quantity);
            lines.append(line);
        }
        for (const FiscalJournalPayment &p : r.payments)
            payments.append(QJsonObject {{"description", p.description}, {"amount", p.amount}});
        // Qt::ISODate carries whole seconds, so a reloaded time has lost its milliseconds.
        receipts.append(QJsonObject {{"number", r.number}, {"z", r.zNumber}, {"fiscal", r.fiscal},
            {"printed", r.printed.toString(Qt::ISODate)},
            {"texts", QJsonArray::fromStringList(r.texts)}, {"lines", lines},
            {"payments", payments}, {"total", r.total}});
    }
    QJsonArray closures;
    for (const FiscalJournalClosure &c : m_closures) {
        closures.append(QJsonObject {{"z", c.zNumber}, {"closed", c.closed.toString(Qt::ISODate)},
            {"receipts", c.receipts}, {"total", c.total}});
    }
    QJsonArray jobs;
    for (auto it = m_printedJobs.cbegin(); it != m_printedJobs.cend(); ++it)
        jobs.append(QJsonObject {{"file", it.key()}, {"job", it.value()}});
    const QJsonObject root {{"dailyCounter", m_dailyCounter}, {"lastJob", m_lastJob},
        {"receipts", receipts}, {"closures", closures}, {"jobs", jobs}};
    // The file is replaced by a rename, so a failed write leaves the previous journal on disk,
    // while the members already hold the change.
    if (!FiscalExchange::writeFile(m_path, QJsonDocument(root).toJson())) {
        throw OperationError(
            QStringLiteral("FiscalJournal.save: impossibile scrivere %1").arg(m_path));
    }
}

int FiscalJournal::addReceipt(FiscalJournalReceipt receipt)
{
    // The caller's own numbers are overwritten. A non-fiscal document gets 0 and does not use up a
    // number.
    receipt.zNumber = currentZ();
    receipt.number = receipt.fiscal ? ++m_dailyCounter : 0;
    m_receipts.append(receipt);
    save();
    return receipt.number;
}

QList<int> FiscalJournal::addJob(
    int job, const QString &file, QList<FiscalJournalReceipt> documents)
{
    QList<int> numbers;
    // From a counter of 7, a fiscal, a non-fiscal and a fiscal document get 8, 0 and 9, returned
    // in the same order.
    for (FiscalJournalReceipt &r : documents) {
        r.zNumber = currentZ();
        r.number = r.fiscal ? ++m_dailyCounter : 0;
        m_receipts.append(r);
        numbers << r.number;
    }
    // Saved together with the receipts in one write, so the file never shows a job's documents
    // without the job. The same file name printed again keeps only the later job number.
    m_printedJobs.insert(file, job);
    save();
    return numbers;
}

int FiscalJournal::printedJob(const QString &file) const
{
    // 0 means not printed; it cannot be mistaken for a job, as nextJobNumber counts up before it
    // returns.
    return m_printedJobs.value(file, 0);
}

FiscalJournalClosure FiscalJournal::closeDay(const QDateTime &when)
{
    FiscalJournalClosure c;
    // Taken before the closure is appended, so that the receipts summed below are those of the
    // period being closed. Non-fiscal documents stay out of both count and total.
    c.zNumber = currentZ();
    c.closed = when;
    for (const FiscalJournalReceipt &r : m_receipts) {
        if (r.fiscal && r.zNumber == c.zNumber) {
            ++c.receipts;
            c.total += r.total;
        }
    }
    m_closures.append(c);
    // The next fiscal receipt starts again from 1; the closure and the reset reach the file in the
    // same save.
    m_dailyCounter = 0;
    save();
    return c;
}

int FiscalJournal::nextJobNumber()
{
    ++m_lastJob;
    // Saved before the number is handed out, so a restart does not give it to another job.
    save();
    return m_lastJob;
}

QDateTime FiscalJournal::lastClosure() const
{
    // An invalid QDateTime stands for "never closed", to be tested with isValid().
    return m_closures.isEmpty() ? QDateTime() : m_closures.last().closed;
}

namespace {

QString amountText(double amount)
{
    // The locale is fixed, so 12.5 prints as "12,50" on any system.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(amount, 'f', 2);
}

// The text on the left, the amount on the right of one line of the roll.
QString rollLine(const QString &text, const QString &amount, int width)
{
    // With width 20 and "12,50" the text gets 14 places: 14 + 1 + 5 = 20. An amount wider than the
    // line still leaves one place for text, and the line then runs over the width.
    const int room = qMax(1, width - int(amount.size()) - 1);
    return text.left(room).leftJustified(room) + QLatin1Char(' ') + amount;
}

} // namespace

QString FiscalReceiptText(const FiscalJournalReceipt &r, int width)
{
    QStringList out;
    const QString when = r.printed.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    out << (r.fiscal ? QStringLiteral("SCONTRINO FISCALE N. %1 (Z %2)").arg(r.number).arg(r.zNumber)
                     : QStringLiteral("DOCUMENTO NON FISCALE"));
    out << when;
    for (const QString &t : r.texts)
        out << t.left(width);
    for (const FiscalJournalLine &l : r.lines) {
        if (!l.quantity.isEmpty())
            out << l.quantity.left(width);
        out << rollLine(l.description, amountText(l.amount), width);
    }
    // Non-fiscal documents print neither total nor payments.
    if (r.fiscal) {
        out << rollLine(QStringLiteral("TOTALE EURO"), amountText(r.total), width);
        for (const FiscalJournalPayment &p : r.payments)
            out << rollLine(p.description, amountText(p.amount), width);
    }
    // The dashes and the final newline let several receipts be joined into one roll without
    // further separators.
    out << QString(width, QLatin1Char('-'));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
