/*
 * Collects a date range, a card code and a column count of 1 or 2, and turns them into the card
 * listing. Execute reads the edits through Selections before anything else, so a refused date
 * stops it before the archive is checked or a page is built.
 */
#include "TWnRpListatoCarteCredito.h"

#include "TRpListatoCarteCredito.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>
#include <tuple>

TWnRpListatoCarteCredito::TWnRpListatoCarteCredito(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa Listato Carte di Credito"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpListatoCarteCredito"));
    setDecodeOnShow(true);
    const FormBase::FormFields made = addRows(FormBase::DateRangeRows()
        << FormBase::ColumnDecodeRow(
               QStringLiteral("Carta di credito"), QStringLiteral("CARTA"), 1, 48)
        << FormBase::SpinRow(QStringLiteral("Colonne"), QStringLiteral("SeColonne"), 1, 2, 60,
               QString::fromUtf8("Nr° Colonne nella stampa")));
    m_dataIni = made.edit(FormBase::FromDate);
    m_dataFine = made.edit(FormBase::ToDate);
    m_carta = made.edit(QStringLiteral("CARTA"));
    // The cast is unchecked: the row named SeColonne has to remain a SpinRow.
    m_colonne = static_cast<QSpinBox *>(made.control(QStringLiteral("SeColonne")));
    m_colonne->setValue(1);
    // Changed only by its arrows.
    m_colonne->findChild<QLineEdit *>()->setReadOnly(true);
}

TDatiStampaCarteCredito TWnRpListatoCarteCredito::Selections()
{
    TDatiStampaCarteCredito d;
    // The pair of checked days goes straight into the two fields, start first.
    std::tie(d.DataInizio, d.DataFine) = checkedDays(m_dataIni, m_dataFine);
    d.Colonne = m_colonne->value();
    d.CartaCredito = typedCode(m_carta);
    return d;
}

void TWnRpListatoCarteCredito::Execute(int tag)
{
    const TDatiStampaCarteCredito d = Selections();
    checkArchive(m_db, "TWnRpListatoCarteCredito.Execute");
    sendPages(PrintCardListing(*m_db, d, {}), tag, true);
}
