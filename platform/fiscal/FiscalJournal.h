#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The electronic journal of the simulated fiscal printer: every document printed, with
// its number inside the day (fiscal receipts), the Z closures that end a day, and the
// job files printed, by name, so that a job handed over again is known as printed.
// Kept as JSON in one file, rewritten after every change.
struct FiscalJournalLine {
    QString kind; // "SALE", "DISCOUNT", "INCREASE"
    QString description;
    double amount = 0;
    double vat = 0;
    int department = 0;
    // The quantity line of a sale of more than one ("2 x  1,50"), printed above it.
    QString quantity;
};

struct FiscalJournalPayment {
    QString description;
    double amount = 0;
};

struct FiscalJournalReceipt {
    int number = 0; // daily number of a fiscal receipt; 0 for other documents
    int zNumber = 0; // the Z closure the receipt belongs to
    bool fiscal = true;
    QDateTime printed;
    QStringList texts;
    QList<FiscalJournalLine> lines;
    QList<FiscalJournalPayment> payments;
    double total = 0;
};

struct FiscalJournalClosure {
    int zNumber = 0;
    QDateTime closed;
    int receipts = 0;
    double total = 0;
};

// A printed document as the paper roll shows it, `width` characters a line: the texts,
// the lines with their amounts, the total and the payments, then a closing rule.
QString FiscalReceiptText(const FiscalJournalReceipt &receipt, int width = 36);

class FiscalJournal {
public:
    // An empty path keeps the journal in memory only.
    explicit FiscalJournal(const QString &path = {});

    void load();
    void save() const;

    // Numbers and stores a receipt; returns its daily number (0 for non-fiscal ones).
    int addReceipt(FiscalJournalReceipt receipt);
    // The documents of one job file and the job itself, stored in one write: a printer
    // stopped at any moment has printed the job whole, or not at all. Returns the
    // documents' daily numbers.
    QList<int> addJob(int job, const QString &file, QList<FiscalJournalReceipt> documents);
    // The job that printed the job file of this name; 0 when none did.
    int printedJob(const QString &file) const;
    // Z closure: closes the day and starts the daily counter again.
    FiscalJournalClosure closeDay(const QDateTime &when);
    int nextJobNumber();

    const QList<FiscalJournalReceipt> &receipts() const { return m_receipts; }
    const QList<FiscalJournalClosure> &closures() const { return m_closures; }
    int dailyCounter() const { return m_dailyCounter; }
    int currentZ() const { return int(m_closures.size()) + 1; }
    // Date of the last Z closure; invalid when there was none.
    QDateTime lastClosure() const;

private:
    QString m_path;
    QList<FiscalJournalReceipt> m_receipts;
    QList<FiscalJournalClosure> m_closures;
    int m_dailyCounter = 0;
    int m_lastJob = 0;
    QHash<QString, int> m_printedJobs;
};
