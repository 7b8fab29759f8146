#pragma once

#include "SaleDocumentLayout.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Dataset;
class QTimer;
class SerialPort;

namespace desk {

class DeskSaleDocuments;

// How the batch print talks to the operator: it waits for a new sheet, or asks whether
// to go on or print the last receipt again.
class DeskSalePrompter {
public:
    virtual ~DeskSalePrompter() = default;
    // An information with OK.
    virtual void Information(const QString &text) = 0;
    // OK (true) or Abort (false).
    virtual bool OkOrAbort(const QString &text) = 0;
};

// The batch printing of receipts registered without printing, on the paced document
// engine: one receipt after the other from a dataset of receipts, each started when the
// one before has ended.
//
// Deferred receipts one by one (Single): the receipts are Venditat rows (PROGRESSIVO,
// FRAZIONAMENTO); the current row is the first, already numbered by the caller. After
// each receipt the next row is numbered (MarkReceiptPrinted) and printed, with the
// operation number and without merging its lines; on single sheets the operator is asked
// for a new sheet between pages and before each receipt.
//
// Cumulative receipts (Cumulative): the caller supplies each row's document (inputOf);
// after each receipt the operator chooses OK (the next one) or Abort (the same one
// again); they print with the badge and voucher totals and no operation number.
//
// Documents printed again (Reprint): the rows' operations (PROGRESSIVO, FRAZIONAMENTO)
// one after the other as they are, with their numbers; nothing is marked.
//
// A document that stops on a write error ends the batch: finished(false, error).
class DeferredReceiptBatch : public QObject {
    Q_OBJECT
public:
    enum class Mode { Single, Cumulative, Reprint };

    DeferredReceiptBatch(
        DeskSaleDocuments &docs, DeskSalePrompter &prompter, QObject *parent = nullptr);
    ~DeferredReceiptBatch() override;

    // The document of the receipts' current row. Unset: the Venditat row (PROGRESSIVO,
    // FRAZIONAMENTO) opened through the documents' module.
    std::function<SaleDocumentInput(Dataset &receipts)> inputOf;

    // Starts with the receipts' current row; remaining is the count shown to the
    // operator. Throws when the first receipt cannot be started.
    void Start(Mode mode, Dataset &receipts, int remaining, SerialPort &port, QTimer &timer);
    bool running() const { return m_running; }
    int remaining() const { return m_remaining; }

signals:
    void remainingChanged(int remaining);
    void statusChanged(const QString &text);
    void finished(bool completed, const QString &error);

private:
    void documentFinished(const QString &error);
    void startCurrent();
    void end(bool completed, const QString &error);
    SaleDocumentInput saleInput(int progressivo, int part);

    DeskSaleDocuments &m_docs;
    DeskSalePrompter &m_prompter;
    Mode m_mode = Mode::Single;
    QPointer<Dataset> m_receipts;
    SerialPort *m_port = nullptr;
    QPointer<QTimer> m_timer;
    QMetaObject::Connection m_done;
    // Single: the receipts to print, taken when the batch starts (numbering one changes
    // the dataset).
    QList<std::pair<int, int>> m_keys;
    int m_index = 0;
    int m_remaining = 0;
    bool m_running = false;
};

} // namespace desk
