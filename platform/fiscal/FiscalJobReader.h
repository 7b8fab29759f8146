#pragma once

#include "FiscalJournal.h"

#include <QList>
#include <QString>

// Reads and checks a job file's text as the fiscal printer runs it: an <ECR> element of
// <CMD> commands that open, fill and close documents. Extended-protocol documents
// (E_TICKETOPEN...) close at the end of the job; others need their close command.
struct FiscalJobOutcome {
    int code = 0; // 0, or FiscalCodes::InvalidJob
    QString error;
    QList<FiscalJournalReceipt> documents;
    int drawerOpenings = 0;
};

FiscalJobOutcome readFiscalJob(const QString &text);

// Amount text of the job ("3,00" or "3.00"); empty gives 0 and sets *empty.
double fiscalAmount(const QString &text, bool *empty = nullptr);
// A quoted job text ('Pizza') without its quotes.
QString fiscalUnquote(const QString &text);
