#include "TWnRpUscite.h"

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
    m_cassa
        = FormBase::AddDecode(form(), QStringLiteral("Cassa"), 3, 3, FormBase::ReportDecode(true))
              .edit;
    m_cassa->setToolTip(QStringLiteral("Selezionare una cassa o nessuna per considerarle tutte"));
    m_operatore = FormBase::AddDecode(
        form(), QStringLiteral("Operatore"), 4, 38, FormBase::ReportDecode(true))
                      .edit;
    m_operatore->setToolTip(
        QStringLiteral("Selezionare un operatore o nessuno per considerarli tutti"));
    m_period = FormBase::AddPeriod(form(), QStringLiteral("00.01"));
    m_period.fromDate->setObjectName(QStringLiteral("DEInizio"));
    m_period.fromTime->setObjectName(QStringLiteral("MeOraInizio"));
    m_period.toDate->setObjectName(QStringLiteral("DEFine"));
    m_period.toTime->setObjectName(QStringLiteral("MeOraFine"));
    m_causale = new QComboBox(this);
    m_causale->setObjectName(QStringLiteral("EtCausale"));
    // The empty entry takes the choice back to every movement once a cause was picked.
    m_causale->addItem(QString(), QString());
    m_causale->addItem(QStringLiteral("Uscite di cassa"), QStringLiteral("U"));
    m_causale->addItem(QStringLiteral("Diff. cassa"), QStringLiteral("D"));
    m_causale->setCurrentIndex(0);
    m_causale->setToolTip(
        QStringLiteral("Selezionare il tipo di movimento o nessuno per considerarli tutti"));
    form()->addRow(QStringLiteral("Causale"), m_causale);
    for (QLineEdit *e : {m_cassa, m_operatore})
        connect(e, &QLineEdit::editingFinished, this, [this] { DecodeFields(0); });
}

TDatiStampaUscite TWnRpUscite::Selections()
{
    TDatiStampaUscite d;
    std::tie(d.DataInizio, d.DataFine) = checkedPeriod(m_period);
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
