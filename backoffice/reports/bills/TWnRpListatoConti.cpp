#include "TWnRpListatoConti.h"

#include "ChoiceGroup.h"
#include "Database.h"
#include "TRpListatoConti.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

TWnRpListatoConti::TWnRpListatoConti(Database *db, bool saveTestBills, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa listato conti"), HelpContext, parent)
    , m_db(db)
    , m_saveTestBills(saveTestBills)
{
    setObjectName(QStringLiteral("WnRpListatoConti"));
    m_period = FormBase::AddPeriod(form(), QStringLiteral("00.00"));
    m_cassa
        = FormBase::AddDecode(form(), QStringLiteral("Cassa"), 1, 3, FormBase::ReportDecode(true))
              .edit;
    m_operatore = FormBase::AddDecode(
        form(), QStringLiteral("Operatore"), 2, 38, FormBase::ReportDecode(true))
                      .edit;
    m_tipo = new QComboBox(this);
    m_tipo->addItems({QStringLiteral("Scontrini"), QStringLiteral("Ricevute"),
        QStringLiteral("Fatture"), QStringLiteral("Conti Prova"), QString()});
    m_tipo->setCurrentIndex(-1);
    form()->addRow(QStringLiteral("Tipo documento"), m_tipo);
    QGroupBox *order = NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&m_data, QStringLiteral("&Data")}, {&m_importo, QStringLiteral("&Importo")}}, 0);
    form()->addRow(order);
}

TWnRpListatoConti::~TWnRpListatoConti() = default;

TDatiStampaListatoConti TWnRpListatoConti::Selections()
{
    TDatiStampaListatoConti d;
    std::tie(d.DataInizio, d.DataFine) = checkedPeriod(m_period);
    d.Cassa = m_cassa->text().toInt();
    d.Operatore = m_operatore->text().toInt();
    d.NomeOperatore = decodeLabel(2)->text();
    d.TipoDocumento = quint8(DocumentKindIndex(m_tipo->currentText()));
    d.Ordinamento = m_importo->isChecked() ? 1 : 0;
    return d;
}

void TWnRpListatoConti::Execute(int tag)
{
    checkArchive(m_db, "TWnRpListatoConti.Execute");
    const TDatiStampaListatoConti d = Selections();
    if (d.TipoDocumento == 3 && m_saveTestBills && !m_prova) {
        m_ownProva = std::make_unique<Database>(m_db->session());
        m_ownProva->open(QStringLiteral("CUVOPROVAEURO"));
        m_prova = m_ownProva.get();
    }
    TDmListatoConti data(*m_db, m_prova, m_saveTestBills);
    sendPages(TRpListatoConti::Execute(data, d, listingOptions()), tag, true);
}
