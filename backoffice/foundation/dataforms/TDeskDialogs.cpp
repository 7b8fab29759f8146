/*
 * Puts the back office's prompts on screen as modal message boxes over the active window, and asks
 * for the first user's data in a small dialog of its own. Each yes/no or OK/cancel question
 * returns true just for the affirmative button, so closing the box counts as a refusal. For the
 * first user, buildFirstUser lays out the fields and wires the checks to OK, and askFirstUser runs
 * the dialog and copies the values out after it was accepted.
 */
#include "TDeskDialogs.h"

#include "FormBase.h"
#include "TDataForm.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Null when no window of the application is active; the box then opens as a top-level window
// without a parent.
QWidget *parentWidget()
{
    return QApplication::activeWindow();
}
} // namespace

void TDeskDialogs::showError(const QString &text)
{
    QMessageBox::critical(parentWidget(), QStringLiteral("Errore"), text);
}

void TDeskDialogs::showInformation(const QString &text)
{
    QMessageBox::information(parentWidget(), QStringLiteral("Informazione"), text);
}

void TDeskDialogs::showMessage(const QString &text)
{
    QMessageBox::information(parentWidget(), QApplication::applicationName(), text);
}

bool TDeskDialogs::askWarningYesNo(const QString &text)
{
    // The last argument makes Yes the default button, so Enter agrees. Escape answers No, because
    // No is the single button with a rejecting role.
    return QMessageBox::warning(parentWidget(), QStringLiteral("Attenzione"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool TDeskDialogs::askConfirmYesNo(const QString &text)
{
    return QMessageBox::question(parentWidget(), QStringLiteral("Conferma"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool TDeskDialogs::askOkCancel(const QString &text)
{
    return QMessageBox::question(parentWidget(), QStringLiteral("Conferma"), text,
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

void TDeskDialogs::beep()
{
    QApplication::beep();
}

namespace {
// The first user's login, name and password, typed twice.
const QList<FormBase::FormField> &firstUserRows()
{
    using FormBase::ColumnRow;
    // Built once, at the first call, then shared. The second string of each row is the key that
    // made.edit() is later asked for, so renaming one here means changing the lookups below too.
    static const QList<FormBase::FormField> rows {
        ColumnRow(QStringLiteral("Login"), QStringLiteral("LOGIN")),
        ColumnRow(QStringLiteral("Nome utente"), QStringLiteral("NOME")),
        ColumnRow(QStringLiteral("Password"), QStringLiteral("PASSWORD")),
        ColumnRow(QStringLiteral("Conferma password"), QStringLiteral("CONFERMA")),
    };
    return rows;
}

// The "Primo utente" dialog's fields, and its buttons: OK refuses a missing login or
// password and two passwords that differ.
FormBase::FormFields buildFirstUser(TDataForm &d)
{
    d.setObjectName(QStringLiteral("WnPrimoUtente"));
    d.setWindowTitle(QStringLiteral("Primo utente"));
    d.useOwnKeys(); // Enter confirms the dialog
    // Passing the dialog installs the layout on it. Rows appear in the order they are added: the
    // caption, the four fields, then the buttons.
    auto *form = new QFormLayout(&d);
    FormBase::LayOutColumn(&d, form, nullptr,
        {FormBase::FormField {.label = QStringLiteral("Nessun utente definito: inserire il primo "
                                                      "utente,\nche avrà tutti i diritti."),
            .kind = FormBase::RowKind::Caption}});
    const FormBase::FormFields made = FormBase::LayOutColumn(&d, form, nullptr, firstUserRows());
    FormBase::ClearHints(made, firstUserRows());
    made.edit(QStringLiteral("LOGIN"))->setMaxLength(18);
    made.edit(QStringLiteral("NOME"))->setMaxLength(50);
    QLineEdit *pw1 = made.edit(QStringLiteral("PASSWORD"));
    QLineEdit *pw2 = made.edit(QStringLiteral("CONFERMA"));
    pw1->setEchoMode(QLineEdit::Password);
    pw2->setEchoMode(QLineEdit::Password);
    const FormBase::DialogButtons buttons = FormBase::AddDialogButtons(&d);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    form->addRow(row);
    QObject::connect(buttons.cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // made is captured by value because the local one is gone by the time OK is clicked. The
    // dialog can be captured by reference, being the connection's context as well.
    QObject::connect(buttons.ok, &QPushButton::clicked, &d, [&d, made] {
        const QLineEdit *password = made.edit(QStringLiteral("PASSWORD"));
        // The login is tested without its outer blanks, so "  " counts as missing, while the
        // password is tested as typed. An empty name is accepted.
        if (made.edit(QStringLiteral("LOGIN"))->text().trimmed().isEmpty()
            || password->text().isEmpty()) {
            QMessageBox::information(&d, QStringLiteral("Primo utente"),
                QStringLiteral("Sono necessari la login e la password."));
            // Returning without accept() keeps the dialog open with the entries still in place.
            return;
        }
        if (password->text() != made.edit(QStringLiteral("CONFERMA"))->text()) {
            QMessageBox::information(&d, QStringLiteral("Primo utente"),
                QStringLiteral("Le due password non coincidono."));
            return;
        }
        d.accept();
    });
    return made;
}
} // namespace

bool TDeskDialogs::askFirstUser(FirstUser &user)
{
    TDataForm d(parentWidget());
    // made refers to edits that belong to d, so it must be read before d goes out of scope at the
    // end of this function.
    const FormBase::FormFields made = buildFirstUser(d);
    // A cancelled dialog leaves the caller's user untouched.
    if (d.exec() != QDialog::Accepted)
        return false;
    QLineEdit *pw1 = made.edit(QStringLiteral("PASSWORD"));
    QLineEdit *pw2 = made.edit(QStringLiteral("CONFERMA"));
    // A login typed as " anna " is handed back as "ANNA". The name is just trimmed, and the
    // password is passed on exactly as typed.
    user.login = made.edit(QStringLiteral("LOGIN"))->text().trimmed().toUpper();
    user.name = made.edit(QStringLiteral("NOME"))->text().trimmed();
    user.password = pw1->text();
    // The edits are emptied after the password has been copied into user; the other way round the
    // caller would get an empty one.
    pw1->clear();
    pw2->clear();
    return true;
}
