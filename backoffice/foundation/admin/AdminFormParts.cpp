/*
 * Installs live capital conversion on line edits.
 */
#include "AdminFormParts.h"

#include <QLineEdit>

namespace AdminFormParts {

void TypeUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        // setText moves the cursor to the end, so the position is saved first.
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}

} // namespace AdminFormParts
