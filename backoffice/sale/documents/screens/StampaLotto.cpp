/*
 * Prepares what a dialog needs to print a batch of documents: a printer port, a timer and a batch
 * object that puts its questions to the operator through a small adapter. StampaLotto wires these
 * together in its constructor, and StampaLottoDialog holds one and adds the column and the tool
 * panel on which the derived dialogs build.
 */
#include "StampaLotto.h"

#include "DeferredReceiptBatch.h"
#include "DeskSaleDocuments.h"
#include "FormBase.h"
#include "PrinterPort.h"
#include "SaleDocPrinters.h"
#include "TDeskPrompter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace desk {

class StampaLotto::Prompter : public DeskSalePrompter {
public:
    explicit Prompter(TDeskPrompter &p)
        : m_p(p)
    {
    }
    void Information(const QString &text) override { m_p.showInformation(text); }
    bool OkOrAbort(const QString &text) override { return m_p.askOkCancel(text); }

private:
    TDeskPrompter &m_p;
};

StampaLotto::StampaLotto(DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter,
    SerialPort *port, QObject *form)
    : m_prompter(std::make_unique<Prompter>(prompter))
{
    // From here on m_port is never null: it points to the caller's port, which the caller keeps,
    // or to the one held in m_ownPort.
    if (!port) {
        m_ownPort = std::make_unique<PrinterPort>();
        port = m_ownPort.get();
    }
    m_port = port;
    m_timer = new QTimer(form);
    m_timer->setObjectName(QStringLiteral("TimerStampa"));
    docs.LoadDocPrinterSettings(ini, m_port);
    docs.printers().ResetDocPrintTimer(*m_timer);
    // The batch is created last and is also the last member, so it is destroyed before the
    // prompter and the own port it works with.
    m_batch = std::make_unique<DeferredReceiptBatch>(docs, *m_prompter);
}

StampaLotto::~StampaLotto() = default;

StampaLottoDialog::StampaLottoDialog(const QString &name, const QString &title,
    TDmPrintRicevutePark &dm, DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter,
    SerialPort *port, QWidget *parent)
    : TDataForm(parent, name, title, 0)
    , m_dm(dm)
    , m_docs(docs)
    , m_stampa(docs, ini, prompter, port, this)
    , m_column(new QVBoxLayout(this))
    , m_tools(newToolPanel())
{
    useOwnKeys();
    setPrompter(&prompter);
    // The tool panel keeps the height of its buttons: the room left goes to the fields.
    QWidget *panel = m_tools->parentWidget();
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_column->addWidget(panel);
    QPushButton *exit = FormBase::AddButton(panel, m_tools, QStringLiteral("BTN_ESC"),
        QStringLiteral("Uscita"), QStringLiteral("uscita dalla funzione"), 2);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace desk
