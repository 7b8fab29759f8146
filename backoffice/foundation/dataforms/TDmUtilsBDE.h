#pragma once

#include "Dataset.h"

#include <QObject>

class TDeskPrompter;

// The key-violation handler of the master-data forms' tables: a post that meets an
// existing key tells the operator once and leaves the record in edit or insert state
// to be corrected; any other error goes on as usual. One module for the whole run.
class TDmUtilsBDE : public QObject {
    Q_OBJECT
public:
    static const QString KeyViolationMessage;

    explicit TDmUtilsBDE(TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDmUtilsBDE() override;

    // Every table (not query) that owner holds gets TablePostError as its post-error handler.
    void SetKeyViolationHandler(QObject *owner);
    // Beep and the key-violation dialog, then Abort for a key violation; Fail otherwise.
    PostErrorAction TablePostError(Dataset &dataset, const DbError &error);
    // The price validator of the customer price list: every value is accepted.
    static void ValidatePrice(Dataset &dataset, const QString &field, const QVariant &value);

private:
    TDeskPrompter &m_prompter;
};
