#include "StampaLotto.h"

#include "DeferredReceiptBatch.h"
#include "DeskSaleDocuments.h"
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
    if (!port) {
        m_ownPort = std::make_unique<PrinterPort>();
        port = m_ownPort.get();
    }
    m_port = port;
    m_timer = new QTimer(form);
    m_timer->setObjectName(QStringLiteral("TimerStampa"));
    docs.LoadDocPrinterSettings(ini, m_port);
    docs.printers().ResetDocPrintTimer(*m_timer);
    m_batch = std::make_unique<DeferredReceiptBatch>(docs, *m_prompter);
}

StampaLotto::~StampaLotto() = default;

StampaLottoDialog::StampaLottoDialog(const QString &name, const QString &title,
    TDmPrintRicevutePark &dm, DeskSaleDocuments &docs, const IniFile &ini, TDeskPrompter &prompter,
    SerialPort *port, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_docs(docs)
    , m_prompter(prompter)
    , m_stampa(docs, ini, prompter, port, this)
    , m_column(new QVBoxLayout(this))
    , m_tools(new QHBoxLayout)
{
    setObjectName(name);
    setWindowTitle(title);
    m_column->addLayout(m_tools);
    auto *exit = new QPushButton(QStringLiteral("Uscita"), this);
    exit->setAutoDefault(false); // Enter in an edit never leaves
    exit->setObjectName(QStringLiteral("BTN_ESC"));
    exit->setToolTip(QStringLiteral("uscita dalla funzione"));
    m_tools->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace desk
