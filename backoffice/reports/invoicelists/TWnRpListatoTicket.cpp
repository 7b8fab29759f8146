/*
 * Asks for a period, an issuer code and a face value, and turns them into the pages of the ticket
 * listing. The constructor builds the fields and keeps their pointers; ControllaDate reads them
 * afresh on each run. Execute takes that selection first, then checks both databases, then loads
 * and sends, so a refused entry throws before anything is read.
 */
#include "TWnRpListatoTicket.h"

#include "Database.h"
#include "DbError.h"
#include "TRpListatoTicket.h"
#include "UtilsNumber.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>
#include <tuple>

TWnRpListatoTicket::TWnRpListatoTicket(Database *sales, Database *cuvoro, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa Listato Ticket"), HelpContext, parent)
    , m_sales(sales)
    , m_cuvoro(cuvoro)
{
    setObjectName(QStringLiteral("WnRpListatoTicket"));
    setDecodeOnShow(true);
    FormBase::FormField ditta
        = FormBase::ColumnDecodeRow(QStringLiteral("Cliente"), QStringLiteral("DITTA"), 1, 23);
    ditta.hint = QStringLiteral("Ditta Ticket");
    FormBase::FormField taglio
        = FormBase::ColumnRow(QStringLiteral("Taglio"), QStringLiteral("EtTaglio"));
    taglio.name = taglio.field;
    taglio.hint = QStringLiteral("Prezzo unitario");
    taglio.width = 90;
    const FormBase::FormFields made = addRows(FormBase::DateRangeRows() << ditta << taglio);
    m_dataIni = made.edit(FormBase::FromDate);
    m_dataFine = made.edit(FormBase::ToDate);
    m_ditta = made.edit(ditta.field);
    m_taglio = made.edit(taglio.field);
    // One column only: the setting stays hidden.
    const FormBase::FormField colonne
        = FormBase::SpinRow(QStringLiteral("Colonne"), QStringLiteral("SeColonne"), 1, 2);
    m_colonne = FormBase::NewSpinBox(this, colonne);
    m_colonne->setObjectName(colonne.name);
    // The spin box is in no row of the form, so this 1 is what ControllaDate passes on as Colonne.
    m_colonne->setValue(1);
    m_colonne->hide();
}

TDatiStampaListatoTicket TWnRpListatoTicket::ControllaDate()
{
    TDatiStampaListatoTicket d;
    std::tie(d.DataInizio, d.DataFine) = checkedDays(m_dataIni, m_dataFine);
    d.Colonne = m_colonne->value();
    d.Ditta = typedCode(m_ditta);
    const QString taglio = m_taglio->text().trimmed();
    if (!taglio.isEmpty() && taglio != QLatin1String("0")) {
        bool number = false;
        // The default locale decides the decimal sign: under Italian "5,29" gives 5.29, while
        // "5,2x" is refused.
        const double value = QLocale().toDouble(taglio, &number);
        if (!number)
            throw RefusedError(QStringLiteral("'%1' non è un valore numerico valido").arg(taglio));
        // A typed zero such as "0,00" leaves Taglio unset, the same as an empty field: no filter
        // on the face value.
        if (value != 0)
            d.Taglio = value;
    }
    return d;
}

void TWnRpListatoTicket::Execute(int tag)
{
    const TDatiStampaListatoTicket d = ControllaDate();
    // Both pointers are dereferenced below, so the checks have to stay ahead of RagioneSociale and
    // the data module.
    checkArchive(m_sales, "TWnRpListatoTicket.Execute");
    checkArchive(m_cuvoro, "TWnRpListatoTicket.Execute");
    const DeskReportLook look = DeskReportLook::of(settings());
    TRpListatoTicket::Options o;
    o.bandColor = look.bandColor;
    o.frameWidth = look.frameWidth;
    o.companyName = TDmRpListatoTicket::RagioneSociale(*m_sales);
    TDmRpListatoTicket data(*m_sales, *m_cuvoro);
    sendPages(TRpListatoTicket::Esegui(data, d, o), tag, true);
}
