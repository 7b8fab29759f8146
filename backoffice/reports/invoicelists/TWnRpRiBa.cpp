#include "TWnRpRiBa.h"

#include "OperationError.h"
#include "SystemClock.h"
#include "TRpRiBa.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>

TWnRpRiBa::TWnRpRiBa(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa ricevute bancarie"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpRiBa"));
    m_anno = new QSpinBox(this);
    m_anno->setObjectName(QStringLiteral("EtAnno"));
    m_anno->setRange(1900, 9999);
    m_anno->setValue(SystemClock::today().year());
    m_anno->setMaximumWidth(80);
    form()->addRow(QStringLiteral("Anno"), m_anno);
    auto number = [this](const char *name, const QString &hint) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(hint);
        e->setValidator(new QIntValidator(0, 999999999, e));
        e->setMaximumWidth(100);
        return e;
    };
    m_da = number("RxEtFattDa", QStringLiteral("Fattura di partenza"));
    m_a = number("RxEtFattA", QStringLiteral("Fattura di arrivo"));
    form()->addRow(QStringLiteral("Nr. Fattura da:"), m_da);
    form()->addRow(QStringLiteral("a: "), m_a);
}

TParametriRiBa TWnRpRiBa::ControllaParametri()
{
    TParametriRiBa p;
    p.Da = m_da->text().trimmed().toInt();
    p.A = m_a->text().trimmed().toInt();
    p.Anno = m_anno->value();
    if (p.Da > p.A)
        throw RefusedError(QStringLiteral("Valore dati ERRATI"));
    return p;
}

void TWnRpRiBa::Execute(int tag)
{
    const TParametriRiBa p = ControllaParametri();
    checkArchive(m_db, "TWnRpRiBa.Execute");
    sendPages(StampaRicevuteBancarie(*m_db, p), tag, true);
}
