// The form base's texts shown in a column (the login of the password form).
#include "FormBase.h"

#include <QFormLayout>
#include <QLabel>

namespace FormBase {

FormFields LayOutShownTexts(QWidget *parent, QFormLayout *column, const QList<FormField> &rows)
{
    FormFields made;
    for (const FormField &f : rows) {
        auto *shown = new QLabel(f.text, parent);
        if (!f.name.isEmpty())
            shown->setObjectName(f.name);
        column->addRow(f.label, shown);
        made.add(f.field, shown, qobject_cast<QLabel *>(column->labelForField(shown)));
    }
    return made;
}

} // namespace FormBase
