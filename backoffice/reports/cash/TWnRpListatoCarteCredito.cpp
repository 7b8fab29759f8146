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
    FormBase::AddDateRange(form(), m_dataIni, m_dataFine);
    m_carta = FormBase::AddDecode(
        form(), QStringLiteral("Carta di credito"), 1, 48, FormBase::ReportDecode())
                  .edit;
    m_colonne = new QSpinBox(this);
    m_colonne->setObjectName(QStringLiteral("SeColonne"));
    m_colonne->setToolTip(QString::fromUtf8("Nr° Colonne nella stampa"));
    m_colonne->setRange(1, 2);
    m_colonne->setValue(1);
    m_colonne->setMaximumWidth(60);
    // Changed only by its arrows.
    m_colonne->findChild<QLineEdit *>()->setReadOnly(true);
    form()->addRow(QStringLiteral("Colonne"), m_colonne);
}

TDatiStampaCarteCredito TWnRpListatoCarteCredito::Selections()
{
    TDatiStampaCarteCredito d;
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
