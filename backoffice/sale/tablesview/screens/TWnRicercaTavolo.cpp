/*
 * Asks for a table's number or name in a one-field modal dialog. ShowRicercaTavolo puts the
 * caller's text in the field, runs the dialog and hands back what the field then holds. That
 * happens after a cancel too, so the caller looks at the returned result first.
 */
#include "TWnRicercaTavolo.h"

#include "FormBase.h"

#include <QFormLayout>
#include <QLineEdit>

TWnRicercaTavolo::TWnRicercaTavolo(QWidget *parent)
    : TDataForm(parent, QStringLiteral("WnRicercaTavolo"), QStringLiteral("Ricerca tavolo"), 0)
{
    // Enter in the edit confirms the search.
    useOwnKeys();
    auto *l = new QFormLayout(this);
    EdNrTavolo = FormBase::LayOutColumn(this, l, nullptr,
        {FormBase::NamedColumnRow(QStringLiteral("Nr. tavolo: "), QStringLiteral("TAVOLO"),
            QStringLiteral("EdNrTavolo"))})
                     .edit(QStringLiteral("TAVOLO"));
    FormBase::TypeUpperCase(EdNrTavolo);
    FormBase::TypeAfterText(EdNrTavolo);
    l->addRow(FormBase::DialogButtonsRow(this, FormBase::AddDialogButtons(this)));
}

void TWnRicercaTavolo::showEvent(QShowEvent *e)
{
    TDataForm::showEvent(e);
    // The text given stays: typing goes on after it.
    EdNrTavolo->setFocus(Qt::OtherFocusReason);
    // A selection left here would let the next key replace the text given: 1 followed by 2 must
    // give 12.
    EdNrTavolo->deselect();
    EdNrTavolo->setCursorPosition(int(EdNrTavolo->text().size()));
}

int TWnRicercaTavolo::ShowRicercaTavolo(QString &testo, QWidget *parent)
{
    TWnRicercaTavolo d(parent);
    d.EdNrTavolo->setText(testo.toUpper());
    const int r = d.exec();
    testo = d.EdNrTavolo->text();
    return r;
}
