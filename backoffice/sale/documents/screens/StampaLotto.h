#pragma once

#include <memory>

class IniFile;
class QObject;
class QTimer;
class SerialPort;
class TDeskPrompter;

namespace desk {

class DeferredReceiptBatch;
class DeskSaleDocuments;

// What the forms that print a batch of documents share: the documents printer's port (their
// own when none is given) set up from the back-office INI, its timer (a child of the form)
// and the batch, which asks the operator through the form's prompter.
class StampaLotto {
public:
    StampaLotto(DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter,
        SerialPort *port, QObject *form);
    ~StampaLotto();
    StampaLotto(const StampaLotto &) = delete;
    StampaLotto &operator=(const StampaLotto &) = delete;

    SerialPort &port() const { return *m_port; }
    QTimer &timer() const { return *m_timer; }
    DeferredReceiptBatch &batch() const { return *m_batch; }

private:
    class Prompter;
    std::unique_ptr<Prompter> m_prompter;
    std::unique_ptr<SerialPort> m_ownPort;
    SerialPort *m_port;
    QTimer *m_timer;
    std::unique_ptr<DeferredReceiptBatch> m_batch;
};

} // namespace desk
