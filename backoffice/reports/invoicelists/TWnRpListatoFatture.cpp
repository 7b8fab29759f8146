/*
 * Asks for the selection of the invoice listing and sends the result to preview or printer. The
 * constructor builds the fields, ControllaParametri turns them into a checked selection, and
 * Execute runs the listing with it. The kind of print has two effects: a click on it switches the
 * table the customer code is decoded in, and its state later sets TipoFattura.
 * PreviewListatoFatture skips the dialog and takes a ready selection.
 */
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
#include <utility>

TWnRpListatoFatture::TWnRpListatoFatture(Database *db, bool zarp, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa listato fatture"), HelpContext, parent)
    , m_db(db)
    , m_zarp(zarp)
{
    setObjectName(QStringLiteral("WnRpListatoFatture"));
    setDecodeOnShow(true);
    QList<FormBase::FormField> rows = FormBase::DateRangeRows();
    rows[0].hint = QStringLiteral("Data iniziale");
    rows[1].hint = QStringLiteral("Data finale");
    const FormBase::FormFields made = addRows(rows
        << FormBase::ColumnDecodeRow(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 1, 23));
    m_dataIni = made.edit(FormBase::FromDate);
    m_dataFine = made.edit(FormBase::ToDate);
    m_cliente = made.edit(QStringLiteral("CLIENTE"));
    m_cliente->setMaxLength(20);

    // The group stores the new buttons in the members whose addresses it is given; they have no
    // value before this call.
    QGroupBox *tipi = NewChoiceGroup<QCheckBox>(QStringLiteral(" Tipo fatture  "), this,
        {{&m_provvisorie, QStringLiteral("Provvisorie"), QStringLiteral("CbProvvisorie")},
            {&m_definitive, QStringLiteral("Definitive"), QStringLiteral("CbDefinitive")}},
        1);
    form()->addRow(tipi);

    // Each kind of print names the catalogue table its customers come from (its Tag).
    form()->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo stampa  "), this,
        {{&m_convenzioni, zarp ? QStringLiteral("&Convenzioni") : QStringLiteral("&Buoni/Badge"),
             QStringLiteral("RbConvenzioni")},
            {&m_ticket, QStringLiteral("&Ticket"), QStringLiteral("RbTicket")},
            {&m_versContanti, QStringLiteral("&Vers. contanti"), QStringLiteral("RbVersContanti")}},
        1));
    // The array copies the button pointers, so it must come after the group above has set them.
    // Agreements or vouchers and cash deposits share table 20, tickets use 23.
    const std::pair<QRadioButton *, int> tables[]
        = {{m_convenzioni, 20}, {m_ticket, 23}, {m_versContanti, 20}};
    for (const auto &table : tables) {
        QRadioButton *b = table.first;
        b->setProperty("Tag", table.second);
        // The button is captured by value, as the loop variable is gone when the click comes. Qt
        // emits clicked for a user's click but not for setChecked, so a kind set from code does
        // not switch the table.
        connect(b, &QRadioButton::clicked, this, [this, b] { TabellaCliente(b); });
    }
    // With the button hidden in the zarp edition, the user cannot pick the deposits there.
    m_versContanti->setVisible(!zarp);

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
    // The code already typed is decoded again, since it may name someone else in the new table.
    // The Tag has to be set before this.
    DecodeFields(1);
}

// The checks run in order, dates first and then the state, and the first that fails ends the call
// with its exception.
TDatiStampaListatoFatture TWnRpListatoFatture::ControllaParametri()
{
    TDatiStampaListatoFatture d;
    d.DataInizio = checkedDate(m_dataIni);
    d.DataFine = checkedDate(m_dataFine);
    if (!m_definitive->isChecked() && !m_provvisorie->isChecked())
        throw RefusedError(QStringLiteral("Occorre selezionare il tipo fatture!"));
    d.Cliente = typedCode(m_cliente);
    // The second kind means agreements ("O") in the zarp edition and vouchers and badges ("B")
    // otherwise. "C" is also the result when no kind is selected.
    if (m_ticket->isChecked())
        d.TipoFattura = QStringLiteral("T");
    else if (m_convenzioni->isChecked())
        d.TipoFattura = m_zarp ? QStringLiteral("O") : QStringLiteral("B");
    else
        d.TipoFattura = QStringLiteral("C");
    // This "T" means both states, and has nothing to do with the "T" for tickets in TipoFattura.
    if (m_definitive->isChecked() && m_provvisorie->isChecked())
        d.TipoElaborazione = QStringLiteral("T");
    else
        d.TipoElaborazione = m_definitive->isChecked() ? QStringLiteral("D") : QStringLiteral("P");
    // 1 orders by name; 0, by invoice number, also applies when neither button is selected.
    d.Ordinamento = m_ragSoc->isChecked() ? 1 : 0;
    return d;
}

void TWnRpListatoFatture::Execute(int tag)
{
    // The selection is checked before the archive, so a wrong entry is reported first.
    // checkArchive must stay ahead of the next line, which dereferences m_db.
    const TDatiStampaListatoFatture d = ControllaParametri();
    checkArchive(m_db, "TWnRpListatoFatture.Execute");
    sendPages(StampaListatoFatture(*m_db, d, listingOptions()), tag, true);
}

// The selection is used as given: the checks of ControllaParametri do not run here, so the caller
// must supply valid dates and codes.
void PreviewListatoFatture(Database &db, const TDatiStampaListatoFatture &dati,
    const TGlobalSettings &settings, QWidget *parent)
{
    const ReportDocument doc
        = StampaListatoFatture(db, dati, DeskReportLook::of(settings).listing());
    if (doc.pageCount() > 0)
        ReportPreview::preview(doc, parent);
}
