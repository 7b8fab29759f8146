#include "TWnRicercaTavolo.h"

#include "AppendingLineEdit.h"
#include "BottoniOkAnnulla.h"
#include "FormBase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TWnRicercaTavolo::TWnRicercaTavolo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WnRicercaTavolo"));
    setWindowTitle(QStringLiteral("Ricerca tavolo"));
    EdNrTavolo = new AppendingLineEdit(this);
    FormBase::TypeUpperCase(EdNrTavolo);
    QDialogButtonBox *bottoni = bottoniOkAnnulla(this);
    auto *l = new QFormLayout(this);
    l->addRow(QStringLiteral("Nr. tavolo: "), EdNrTavolo);
    l->addRow(bottoni);
}

void TWnRicercaTavolo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The text given stays: typing goes on after it.
    EdNrTavolo->setFocus(Qt::OtherFocusReason);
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
