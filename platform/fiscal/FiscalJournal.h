#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The electronic journal of the simulated fiscal printer: every document printed, with
// its number inside the day (fiscal receipts), and the Z closures that end a day.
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
};
