#pragma once

#include "TDataForm.h"

#include <memory>

class IniFile;
class QObject;
class QHBoxLayout;
class QVBoxLayout;
class QTimer;
class SerialPort;
class TDeskPrompter;

namespace desk {

class DeferredReceiptBatch;
class DeskSaleDocuments;
class TDmPrintRicevutePark;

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

// The dialogs that print a batch of the deferred receipts' module (the deferred receipts'
// print, the reprint of documents): the module, the documents, the prompter and the batch;
// their column, topped by the tool panel that starts with "Uscita" ("BTN_ESC", Tag 2), which
// closes the dialog. Their keys are their own: Enter presses the dialog's default button.
class StampaLottoDialog : public TDataForm {
    Q_OBJECT
public:
    DeferredReceiptBatch &batch() { return m_stampa.batch(); }

protected:
    // port: the documents printer's port (the dialog's own when null).
    StampaLottoDialog(const QString &name, const QString &title, TDmPrintRicevutePark &dm,
        DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter, SerialPort *port,
        QWidget *parent);

    QVBoxLayout *column() const { return m_column; }
    // The dialog adds its own buttons after the exit button.
    QHBoxLayout *tools() const { return m_tools; }

    TDmPrintRicevutePark &m_dm;
    DeskSaleDocuments &m_docs;
    StampaLotto m_stampa;

private:
    QVBoxLayout *m_column;
    QHBoxLayout *m_tools;
};

} // namespace desk
