/*
 * Builds an OK and Annulla button row for a dialog, which owns it; the two roles reach accept and
 * reject through the box's own signals.
 */
#include "BottoniOkAnnulla.h"

#include <QDialog>
#include <QDialogButtonBox>

QDialogButtonBox *bottoniOkAnnulla(QDialog *dialog)
{
    auto *bottoni = new QDialogButtonBox(dialog);
    bottoni->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    bottoni->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    QObject::connect(bottoni, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(bottoni, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return bottoni;
}
