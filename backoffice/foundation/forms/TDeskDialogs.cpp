/*
 * Shows the desk's messages and questions as modal Qt boxes, each placed over the window that is
 * active at the moment of the call. The yes/no and ok/cancel questions reduce the pressed button
 * to a bool. Creating the first user takes a small form instead, which checks its entries while
 * still open and fills the caller's record only once they are accepted.
 */
#include "TDeskDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Looked up anew for each box. It is null when none of the application's windows is active, and
// the box then opens without a parent.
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

// Yes is the default button, so Enter alone confirms; any result other than Yes counts as a
// refusal.
bool TDeskDialogs::askWarningYesNo(const QString &text)
{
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

bool TDeskDialogs::askFirstUser(FirstUser &user)
{
    // The dialog lives on the stack and owns the widgets added to its layout. The handler below
    // may capture the edits by reference because exec() returns before they go out of scope.
    QDialog d(parentWidget());
    d.setWindowTitle(QStringLiteral("Primo utente"));
    auto *form = new QFormLayout(&d);
    form->addRow(new QLabel(QStringLiteral("Nessun utente definito: inserire il primo utente,\n"
                                           "che avrà tutti i diritti.")));
    auto *login = new QLineEdit;
    login->setMaxLength(18);
    auto *name = new QLineEdit;
    name->setMaxLength(50);
    auto *pw1 = new QLineEdit;
    pw1->setEchoMode(QLineEdit::Password);
    auto *pw2 = new QLineEdit;
    pw2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Login"), login);
    form->addRow(QStringLiteral("Nome utente"), name);
    form->addRow(QStringLiteral("Password"), pw1);
    form->addRow(QStringLiteral("Conferma password"), pw2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // OK runs these checks instead of going straight to accept(), so a failed check returns with
    // the dialog still open and the typed text kept.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        // A login of spaces alone counts as missing, while the password is tested untrimmed. The
        // user's name may stay empty.
        if (login->text().trimmed().isEmpty() || pw1->text().isEmpty()) {
            QMessageBox::information(&d, QStringLiteral("Primo utente"),
                QStringLiteral("Sono necessari la login e la password."));
            return;
        }
        if (pw1->text() != pw2->text()) {
            QMessageBox::information(&d, QStringLiteral("Primo utente"),
                QStringLiteral("Le due password non coincidono."));
            return;
        }
        d.accept();
    });
    // After a cancel the caller's record is left untouched.
    if (d.exec() != QDialog::Accepted)
        return false;
    // Stored in upper case because the login window's edit turns what is typed there into upper
    // case.
    user.login = login->text().trimmed().toUpper();
    user.name = name->text().trimmed();
    user.password = pw1->text();
    // Must follow the copy into user.password, since it empties the edits.
    pw1->clear();
    pw2->clear();
    return true;
}
