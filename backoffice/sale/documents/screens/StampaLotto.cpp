#include "StampaLotto.h"

#include "DeferredReceiptBatch.h"
#include "DeskSaleDocuments.h"
#include "PrinterPort.h"
#include "SaleDocPrinters.h"
#include "TDeskPrompter.h"

#include <QTimer>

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

} // namespace desk
