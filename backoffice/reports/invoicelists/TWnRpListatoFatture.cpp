#include "TWnRpListatoFatture.h"

#include "ChoiceGroup.h"
#include "OperationError.h"
#include "ReportPreview.h"
#include "TRpListatoFatture.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

TWnRpListatoFatture::TWnRpListatoFatture(Database *db, bool zarp, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa listato fatture"), HelpContext, parent)
    , m_db(db)
    , m_zarp(zarp)
{
    setObjectName(QStringLiteral("WnRpListatoFatture"));
    setDecodeOnShow(true);
    FormBase::AddDateRange(form(), m_dataIni, m_dataFine);
    m_dataIni->setToolTip(QStringLiteral("Data iniziale"));
    m_dataFine->setToolTip(QStringLiteral("Data finale"));
    m_cliente
        = FormBase::AddDecode(form(), QStringLiteral("Cliente"), 1, 23, FormBase::ReportDecode())
              .edit;
    m_cliente->setMaxLength(20);

    QGroupBox *tipi = NewChoiceGroup<QCheckBox>(QStringLiteral(" Tipo fatture  "), this,
        {{&m_provvisorie, QStringLiteral("Provvisorie"), QStringLiteral("CbProvvisorie")},
            {&m_definitive, QStringLiteral("Definitive"), QStringLiteral("CbDefinitive")}},
        1);
    form()->addRow(tipi);

    auto *stampa = new QGroupBox(QStringLiteral(" Tipo stampa  "), this);
    auto *sh = new QHBoxLayout(stampa);
    auto radio = [&](const char *name, const QString &text, int tag) {
        auto *b = new QRadioButton(text, stampa);
        b->setObjectName(QLatin1String(name));
        b->setProperty("Tag", tag);
        sh->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, b] { TabellaCliente(b); });
        return b;
    };
    m_convenzioni = radio("RbConvenzioni",
        zarp ? QStringLiteral("&Convenzioni") : QStringLiteral("&Buoni/Badge"), 20);
    m_ticket = radio("RbTicket", QStringLiteral("&Ticket"), 23);
    m_versContanti = radio("RbVersContanti", QStringLiteral("&Vers. contanti"), 20);
    m_versContanti->setVisible(!zarp);
    m_ticket->setChecked(true);
    form()->addRow(stampa);

    QGroupBox *order = NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&m_numFatt, QStringLiteral("Numero fattura"), QStringLiteral("RbNumFatt")},
            {&m_ragSoc, QStringLiteral("Ragione sociale"), QStringLiteral("RbRagSoc")}},
        0);
    form()->addRow(order);
}

void TWnRpListatoFatture::TabellaCliente(QRadioButton *button)
{
    // Only the table the code is decoded in changes; the kind decides the query.
    decodeLabel(1)->setProperty("Tag", button->property("Tag"));
    DecodeFields(1);
}

TDatiStampaListatoFatture TWnRpListatoFatture::ControllaParametri()
{
    TDatiStampaListatoFatture d;
    d.DataInizio = checkedDate(m_dataIni);
    d.DataFine = checkedDate(m_dataFine);
    if (!m_definitive->isChecked() && !m_provvisorie->isChecked())
        throw RefusedError(QStringLiteral("Occorre selezionare il tipo fatture!"));
    d.Cliente = typedCode(m_cliente);
    if (m_ticket->isChecked())
        d.TipoFattura = QStringLiteral("T");
    else if (m_convenzioni->isChecked())
        d.TipoFattura = m_zarp ? QStringLiteral("O") : QStringLiteral("B");
    else
        d.TipoFattura = QStringLiteral("C");
    if (m_definitive->isChecked() && m_provvisorie->isChecked())
        d.TipoElaborazione = QStringLiteral("T");
    else
        d.TipoElaborazione = m_definitive->isChecked() ? QStringLiteral("D") : QStringLiteral("P");
    d.Ordinamento = m_ragSoc->isChecked() ? 1 : 0;
    return d;
}

void TWnRpListatoFatture::Execute(int tag)
{
    const TDatiStampaListatoFatture d = ControllaParametri();
    checkArchive(m_db, "TWnRpListatoFatture.Execute");
    sendPages(StampaListatoFatture(*m_db, d, listingOptions()), tag, true);
}

void PreviewListatoFatture(Database &db, const TDatiStampaListatoFatture &dati,
    const TGlobalSettings &settings, QWidget *parent)
{
    const ReportDocument doc
        = StampaListatoFatture(db, dati, DeskReportLook::of(settings).listing());
    if (doc.pageCount() > 0)
        ReportPreview::preview(doc, parent);
}
