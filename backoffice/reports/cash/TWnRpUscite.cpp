/*
 * Asks for a period, a till, an operator and a cause, and prints the cash movements they select.
 * The constructor lays out the rows and ties a code to every entry of the cause list. Execute
 * takes the choices through Selections, checks the archive, adds the company name from the
 * settings and then sends the pages.
 */
#include "TWnRpUscite.h"

#include "FormBase.h"
#include "TRpUscite.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <stdexcept>

TWnRpUscite::TWnRpUscite(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa uscite/differenze cassa"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpUscite"));
    setDecodeOnShow(true);
    using FormBase::ColumnDecodeRow, FormBase::FormField;
    FormField cassa = ColumnDecodeRow(QStringLiteral("Cassa"), QStringLiteral("CASSA"), 3, 3);
    cassa.hint = QStringLiteral("Selezionare una cassa o nessuna per considerarle tutte");
    FormField operatore
        = ColumnDecodeRow(QStringLiteral("Operatore"), QStringLiteral("OPERATORE"), 4, 38);
    operatore.hint = QStringLiteral("Selezionare un operatore o nessuno per considerarli tutti");
    QList<FormField> period = FormBase::PeriodRows(QStringLiteral("00.01"));
    // The names are given by position, so they have to follow the order of the rows PeriodRows
    // returns: start date, start time, end date, end time.
    const char *const names[] = {"DEInizio", "MeOraInizio", "DEFine", "MeOraFine"};
    for (int i = 0; i < 4; ++i)
        period[i].name = QLatin1String(names[i]);
    const FormBase::FormFields made = addRows(QList<FormField> {cassa, operatore} << period, true);
    m_cassa = made.edit(cassa.field);
    m_operatore = made.edit(operatore.field);
    m_period = periodOf(made);
    FormField causale
        = FormBase::ColumnChoiceRow(QStringLiteral("Causale"), QStringLiteral("EtCausale"),
            {QString(), QStringLiteral("Uscite di cassa"), QStringLiteral("Diff. cassa")},
            QStringLiteral("Selezionare il tipo di movimento o nessuno per considerarli tutti"));
    causale.name = causale.field;
    m_causale = static_cast<QComboBox *>(addRows({causale}).control(causale.field));
    // The empty entry takes the choice back to every movement once a cause was picked.
    const QString causes[] = {QString(), QStringLiteral("U"), QStringLiteral("D")};
    // Selections reads this code and not the label: entry 1 gives U, entry 2 gives D. Labels and
    // codes must stay in the same order.
    for (int i = 0; i < 3; ++i)
        m_causale->setItemData(i, causes[i]);
    m_causale->setCurrentIndex(0);
    for (QLineEdit *e : {m_cassa, m_operatore})
        connect(e, &QLineEdit::editingFinished, this, [this] { DecodeFields(0); });
}

TDatiStampaUscite TWnRpUscite::Selections()
{
    TDatiStampaUscite d;
    std::tie(d.DataInizio, d.DataFine) = checkedPeriod(m_period);
    // An edit left empty gives 0, as does text that is not a number.
    d.Cassa = m_cassa->text().toInt();
    d.Operatore = m_operatore->text().toInt();
    d.Causale = m_causale->currentData().toString();
    return d;
}

void TWnRpUscite::Execute(int tag)
{
    const TDatiStampaUscite d = Selections();
    checkArchive(m_db, "TWnRpUscite.Execute");
    TRpUscite::Options o;
    o.companyName = DeskReportLook::of(settings()).companyName;
    sendPages(PrintCashOuts(*m_db, d, o), tag, true);
}
