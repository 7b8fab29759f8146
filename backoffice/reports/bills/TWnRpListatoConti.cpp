/*
 * Collects the listing's selections in a dialog and, when it is executed, runs the query and
 * passes the finished document on for output. The constructor builds the rows and keeps pointers
 * to their edits, Selections turns the edits into a plain structure, and Execute works from that
 * structure alone. The test-bill database is opened at the first run that needs it and then kept
 * for later runs.
 */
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
    FormBase::FormField tipo
        = FormBase::ColumnChoiceRow(QStringLiteral("Tipo documento"), QStringLiteral("TIPO"),
            {QStringLiteral("Scontrini"), QStringLiteral("Ricevute"), QStringLiteral("Fatture"),
                QStringLiteral("Conti Prova"), QString()},
            {});
    tipo.name = QStringLiteral("CbTipo");
    const FormBase::FormFields made = addRows(FormBase::PeriodRows(QStringLiteral("00.00"))
            << FormBase::ColumnDecodeRow(QStringLiteral("Cassa"), QStringLiteral("CASSA"), 1, 3)
            << FormBase::ColumnDecodeRow(
                   QStringLiteral("Operatore"), QStringLiteral("OPERATORE"), 2, 38)
            << tipo,
        true);
    m_period = periodOf(made);
    m_cassa = made.edit(QStringLiteral("CASSA"));
    m_operatore = made.edit(QStringLiteral("OPERATORE"));
    m_tipo = static_cast<QComboBox *>(made.control(tipo.field));
    // Starts with no kind selected, so currentText() is empty, just as with the blank last entry.
    m_tipo->setCurrentIndex(-1);
    QGroupBox *order = NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&m_data, QStringLiteral("&Data")}, {&m_importo, QStringLiteral("&Importo")}}, 0);
    form()->addRow(order);
}

// Defined here because unique_ptr needs the complete Database type to delete it, and the header
// only declares the class.
TWnRpListatoConti::~TWnRpListatoConti() = default;

TDatiStampaListatoConti TWnRpListatoConti::Selections()
{
    TDatiStampaListatoConti d;
    std::tie(d.DataInizio, d.DataFine) = checkedPeriod(m_period);
    // toInt() gives 0 for an empty field, so a blank desk or operator needs no case of its own.
    d.Cassa = m_cassa->text().toInt();
    d.Operatore = m_operatore->text().toInt();
    // 2 is the number given to the operator's decode row in the constructor; the two must stay
    // equal.
    d.NomeOperatore = decodeLabel(2)->text();
    d.TipoDocumento = quint8(DocumentKindIndex(m_tipo->currentText()));
    d.Ordinamento = m_importo->isChecked() ? 1 : 0;
    return d;
}

void TWnRpListatoConti::Execute(int tag)
{
    checkArchive(m_db, "TWnRpListatoConti.Execute");
    const TDatiStampaListatoConti d = Selections();
    // Kind 3 is the test bills. A database set from outside, or opened by an earlier run, is used
    // as it is. m_prova is assigned only after open() returns, so if opening throws, the next run
    // tries again.
    if (d.TipoDocumento == 3 && m_saveTestBills && !m_prova) {
        m_ownProva = std::make_unique<Database>(m_db->session());
        m_ownProva->open(QStringLiteral("CUVOPROVAEURO"));
        m_prova = m_ownProva.get();
    }
    TDmListatoConti data(*m_db, m_prova, m_saveTestBills);
    sendPages(TRpListatoConti::Execute(data, d, listingOptions()), tag, true);
}
