/*
 * Asks for the choices behind the customer statement or the control listing, then builds the
 * chosen report and sends it on. One pair of radio buttons decides which options are visible,
 * which report runs and which refusal is shown. The choices are gathered into one structure that
 * both reports accept. The database is needed only when the report is run.
 */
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
    m_salto = addRows({FormBase::OptionRow(QStringLiteral("Salto pagina al cambio cliente"),
                          QStringLiteral("SALTO"))})
                  .check(QStringLiteral("SALTO"));
    m_salto->setChecked(true);
    // The list of control asks which movements: a row of its own, shown in place of the
    // page break.
    m_scelta = NewChoiceGroup<QRadioButton>({}, this,
        {{nullptr, QStringLiteral("Tutte")},
            {&m_riportate, QStringLiteral("Quelle già riportate sul giornale")}},
        0, nullptr, {0, false})
                   .box;
    form()->addRow(m_scelta);
    FormBase::FormField cliente
        = FormBase::ColumnDecodeRow(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 3, 20);
    cliente.hint = QStringLiteral("Selezionare un cliente o nessuno per considerarli tutti");
    const FormBase::FormFields made
        = addRows(QList<FormBase::FormField> {cliente} << FormBase::DateRows(), true);
    m_cliente = made.edit(cliente.field);
    m_inizio = made.edit(FormBase::FromDate);
    m_fine = made.edit(FormBase::ToDate);
    // Selections() passes the checked id on as the operation code, so the choices must stay in the
    // order of those codes: all, receipts, invoices, payments.
    m_operazione = new QButtonGroup(this);
    form()->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo Operazione"), this,
        {{nullptr, QStringLiteral("Tutte")}, {nullptr, QStringLiteral("Ricevute")},
            {nullptr, QStringLiteral("Fatture")},
            {nullptr, QStringLiteral("Pagamenti (e sconti)")}},
        0, m_operazione));
    // The same holds here: all, paid and unpaid follow the payment codes 0, 1 and 2.
    m_pagamento = new QButtonGroup(this);
    form()->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo Pagamento"), this,
        {{nullptr, QStringLiteral("Tutte")}, {nullptr, QStringLiteral("Pagate")},
            {nullptr, QStringLiteral("Non pagate")}},
        0, m_pagamento));
    // Listening to one button is enough, because choosing either of the pair toggles it.
    connect(m_estratto, &QRadioButton::toggled, this, [this] { selectionChanged(); });
    // The default was checked before the signal was connected, so the title and visible options
    // are set once by hand.
    selectionChanged();
}

// Page breaks concern only the statement and the journal choice only the listing, so exactly one
// of the two is shown. The title takes the chosen button's own text.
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

// The selections are read before the database is used, and the archive check comes before m_db is
// dereferenced. An excluded customer or an empty result ends the run with a message, and nothing
// is sent.
void TWnRpEstrattoConto::Execute(int tag)
{
    const TDatiStampaEstrattoConto d = Selections();
    checkArchive(m_db, "TWnRpEstrattoConto.Execute");
    TDmEstrattoConto data(*m_db);
    // Asked once for both reports; each refuses with its own wording.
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
        // The listing has no page break option. With the second choice unchecked, every movement
        // is requested, whether in the journal or not.
        doc = TRpListatoControllo::Execute(data, d, m_riportate->isChecked(), o);
    }
    // Without movements the document has no pages, so this is where an empty selection is noticed.
    if (doc.pageCount() == 0) {
        prompter().showInformation(NessunDato);
        return;
    }
    // The tag changes only how the finished document is sent, not what it contains.
    send(doc, tag == 0, true);
}
