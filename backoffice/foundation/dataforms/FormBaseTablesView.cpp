// The form base's number edits, edits typed after their text and button rows (the tables
// view's dialogs).
#include "FormBase.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace FormBase {

namespace {

// Digits only, whether typed or pasted: anything else is refused whole, with a beep while
// the operator is in the edit (a value shown by the program is not typed).
class DigitsValidator : public QRegularExpressionValidator {
public:
    DigitsValidator(QLineEdit *edit, int maxDigits)
        : QRegularExpressionValidator(
            QRegularExpression(maxDigits > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxDigits)
                                             : QStringLiteral("[0-9]*")),
            edit)
        , m_edit(edit)
    {
    }
    State validate(QString &input, int &pos) const override
    {
        const State state = QRegularExpressionValidator::validate(input, pos);
        if (state == Invalid && m_edit->hasFocus())
            QApplication::beep();
        return state;
    }

private:
    QLineEdit *m_edit;
};

// Hands the edit its focus as a plain one, which selects nothing, then puts the caret at
// the end: a Tab into the edit would select the whole text and the next key replace it.
class TypeAfter : public QObject {
public:
    explicit TypeAfter(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::FocusIn || m_handing)
            return false;
        m_handing = true;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_edit, &plain);
        m_handing = false;
        m_edit->deselect();
        m_edit->end(false);
        return true;
    }

private:
    QLineEdit *m_edit;
    bool m_handing = false;
};

} // namespace

FormField NamedColumnRow(
    const QString &label, const QString &field, const QString &name, RowKind kind)
{
    FormField f = ColumnRow(label, field, kind);
    f.name = name;
    f.hint = label.trimmed();
    if (f.hint.endsWith(QLatin1Char(':')))
        f.hint.chop(1);
    f.hint = f.hint.trimmed();
    return f;
}

void TypeDigitsOnly(QLineEdit *edit, int maxDigits)
{
    // No maximum length: it would cut a paste down before the check.
    edit->setValidator(new DigitsValidator(edit, maxDigits));
}

void TypeAfterText(QLineEdit *edit)
{
    new TypeAfter(edit);
}

QList<QPushButton *> AddButtonRow(
    QWidget *parent, QBoxLayout *layout, const QList<ButtonField> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    const QList<QPushButton *> made = AddButtons(parent, row, buttons);
    for (qsizetype i = 0; i < made.size(); ++i) {
        // A focused auto-default button would become what Enter presses.
        made.at(i)->setAutoDefault(false);
        if (buttons.at(i).onClick)
            QObject::connect(made.at(i), &QPushButton::clicked, parent, buttons.at(i).onClick);
    }
    layout->addLayout(row);
    return made;
}

QHBoxLayout *DialogButtonsRow(QDialog *dialog, const DialogButtons &buttons, bool closes)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    if (closes) {
        QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return row;
}

} // namespace FormBase
