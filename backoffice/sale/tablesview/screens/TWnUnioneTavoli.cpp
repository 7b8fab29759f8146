/*
 * Asks which table the selected one is to be joined to. The source number is shown in a disabled
 * field, so only the destination can be typed, and the focus starts there. ShowUnioneTavoli runs
 * the dialog and returns its modal result with the number; the join itself is left to the caller.
 */
#include "TWnUnioneTavoli.h"

#include "FormBase.h"

#include <QFormLayout>
#include <QLineEdit>

namespace desk {

TWnUnioneTavoli::TWnUnioneTavoli(int sorgente, QWidget *parent)
    : TDataForm(parent, QStringLiteral("WnUnioneTavoli"), QStringLiteral("Unione tavoli"), 0)
{
    // Enter in the number confirms the join.
    useOwnKeys();
    auto *l = new QFormLayout(this);
    using FormBase::NamedColumnRow;
    const FormBase::FormFields made = FormBase::LayOutColumn(this, l, nullptr,
        {
            NamedColumnRow(QStringLiteral("Unire il tavolo nr.: "),
                QStringLiteral("TAVOLO_SORGENTE"), QStringLiteral("EdNrTavSorgente")),
            NamedColumnRow(QStringLiteral("Al tavolo nr.: "), QStringLiteral("TAVOLO_DESTINAZIONE"),
                QStringLiteral("EdNrTavDestinazione")),
        });
    EdNrTavSorgente = made.edit(QStringLiteral("TAVOLO_SORGENTE"));
    EdNrTavSorgente->setText(QString::number(sorgente));
    EdNrTavSorgente->setEnabled(false);
    EdNrTavDestinazione = made.edit(QStringLiteral("TAVOLO_DESTINAZIONE"));
    FormBase::TypeDigitsOnly(EdNrTavDestinazione);
    l->addRow(FormBase::DialogButtonsRow(this, FormBase::AddDialogButtons(this)));
    EdNrTavDestinazione->setFocus();
}

int TWnUnioneTavoli::ShowUnioneTavoli(int sorgente, int &destinazione, QWidget *parent)
{
    TWnUnioneTavoli d(sorgente, parent);
    const int r = d.exec();
    // Read after a cancel too, so the number counts only when the result is Accepted. An empty
    // field gives 0.
    destinazione = d.EdNrTavDestinazione->text().toInt();
    return r;
}

} // namespace desk
