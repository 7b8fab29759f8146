/*
 * Asks for a year and a range of invoice numbers and sends the bank receipts found there to
 * preview or print. The constructor builds the fields, ControllaParametri turns their text into
 * numbers, and Execute runs that check before it touches the database.
 */
#include "TWnRpRiBa.h"

#include "FormBase.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "TRpRiBa.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>

TWnRpRiBa::TWnRpRiBa(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa ricevute bancarie"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpRiBa"));
    using FormBase::ColumnRow, FormBase::FormField;
    FormField da = ColumnRow(QStringLiteral("Nr. Fattura da:"), QStringLiteral("RxEtFattDa"));
    da.hint = QStringLiteral("Fattura di partenza");
    FormField a = ColumnRow(QStringLiteral("a: "), QStringLiteral("RxEtFattA"));
    a.hint = QStringLiteral("Fattura di arrivo");
    for (FormField *f : {&da, &a}) {
        f->name = f->field;
        f->width = 100;
    }
    const FormBase::FormFields made = addRows(
        {FormBase::SpinRow(QStringLiteral("Anno"), QStringLiteral("EtAnno"), 1900, 9999, 80), da,
            a});
    m_anno = static_cast<QSpinBox *>(made.control(QStringLiteral("EtAnno")));
    m_anno->setValue(SystemClock::today().year());
    m_da = made.edit(da.field);
    m_a = made.edit(a.field);
    for (QLineEdit *e : {m_da, m_a}) {
        FormBase::TypeDigitsOnly(e, 9);
    }
}

TParametriRiBa TWnRpRiBa::ControllaParametri()
{
    TParametriRiBa p;
    // Empty text converts to 0, so two empty fields give the range 0 to 0, which passes the check
    // below.
    p.Da = m_da->text().trimmed().toInt();
    p.A = m_a->text().trimmed().toInt();
    p.Anno = m_anno->value();
    // Equal ends are a range of one invoice; 10 to 9 is refused.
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
