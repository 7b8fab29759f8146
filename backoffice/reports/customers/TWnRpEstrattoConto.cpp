#include "TWnRpEstrattoConto.h"

#include "ChoiceGroup.h"
#include "TDeskPrompter.h"
#include "TRpEstrattoConto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

TWnRpEstrattoConto::TWnRpEstrattoConto(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa Estratto Conto"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpEstrattoConto"));
    setDecodeOnShow(true);
    QGroupBox *sel = NewChoiceGroup<QRadioButton>(QStringLiteral("Selezione stampa"), this,
        {{&m_estratto, QStringLiteral("Estratto Conto")},
            {&m_listato, QStringLiteral("Listato di Controllo")}},
        0);
    form()->addRow(sel);
    m_salto = new QCheckBox(QStringLiteral("Salto pagina al cambio cliente"), this);
    m_salto->setChecked(true);
    form()->addRow(m_salto);
    m_scelta = new QWidget(this);
    auto *ch = new QHBoxLayout(m_scelta);
    ch->setContentsMargins(0, 0, 0, 0);
    auto *tutte = new QRadioButton(QStringLiteral("Tutte"), m_scelta);
    m_riportate = new QRadioButton(QStringLiteral("Quelle già riportate sul giornale"), m_scelta);
    tutte->setChecked(true);
    ch->addWidget(tutte);
    ch->addWidget(m_riportate);
    form()->addRow(m_scelta);
    m_cliente = FormBase::AddDecode(
        form(), QStringLiteral("Cliente"), 3, 20, FormBase::ReportDecode(true))
                    .edit;
    m_cliente->setToolTip(
        QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti"));
    FormBase::AddDateRows(form(), m_inizio, m_fine);
    auto group = [this](const QString &caption, const QStringList &items) {
        auto *box = new QGroupBox(caption, this);
        auto *h = new QHBoxLayout(box);
        auto *g = new QButtonGroup(box);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i], box);
            g->addButton(b, i);
            h->addWidget(b);
        }
        g->button(0)->setChecked(true);
        form()->addRow(box);
        return g;
    };
    m_operazione = group(QStringLiteral("Tipo Operazione"),
        {QStringLiteral("Tutte"), QStringLiteral("Ricevute"), QStringLiteral("Fatture"),
            QStringLiteral("Pagamenti (e sconti)")});
    m_pagamento = group(QStringLiteral("Tipo Pagamento"),
        {QStringLiteral("Tutte"), QStringLiteral("Pagate"), QStringLiteral("Non pagate")});
    connect(m_estratto, &QRadioButton::toggled, this, [this] { selectionChanged(); });
    selectionChanged();
}

void TWnRpEstrattoConto::selectionChanged()
{
    const bool estratto = m_estratto->isChecked();
    setWindowTitle(QStringLiteral("Stampa ") + (estratto ? m_estratto->text() : m_listato->text()));
    m_salto->setVisible(estratto);
    m_scelta->setVisible(!estratto);
}

TDatiStampaEstrattoConto TWnRpEstrattoConto::Selections()
{
    TDatiStampaEstrattoConto d;
    d.DataInizio = checkedDate(m_inizio);
    d.DataFine = checkedDate(m_fine);
    d.CodCliente = typedCode(m_cliente);
    d.TipoOperazione = m_operazione->checkedId();
    d.TipoPagamento = m_pagamento->checkedId();
    return d;
}

void TWnRpEstrattoConto::Execute(int tag)
{
    const TDatiStampaEstrattoConto d = Selections();
    checkArchive(m_db, "TWnRpEstrattoConto.Execute");
    TDmEstrattoConto data(*m_db);
    const bool excluded = data.IsExcludedCustomer(d.CodCliente);
    const QString company = DeskReportLook::of(settings()).companyName;
    ReportDocument doc;
    if (m_estratto->isChecked()) {
        if (excluded) {
            prompter().showError(QString::fromUtf8(
                "Attenzione! Il cliente selezionato è convenzionato o non ha rapporto"));
            return;
        }
        TRpEstrattoConto::Options o;
        o.companyName = company;
        o.newPagePerCustomer = m_salto->isChecked();
        doc = TRpEstrattoConto::Execute(data, d, o);
    } else {
        if (excluded) {
            prompter().showError(
                QString::fromUtf8("Attenzione! Il cliente selezionato è convenzionato"));
            return;
        }
        TRpListatoControllo::Options o;
        o.companyName = company;
        doc = TRpListatoControllo::Execute(data, d, m_riportate->isChecked(), o);
    }
    if (doc.pageCount() == 0) {
        prompter().showInformation(NessunDato);
        return;
    }
    send(doc, tag == 0, true);
}
