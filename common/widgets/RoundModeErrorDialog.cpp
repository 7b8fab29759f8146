/*
 * Shows the message in a modal error box with no parent window.
 */
#include "RoundModeErrorDialog.h"

#include <QMessageBox>

namespace UtilsCurrency {

void RoundModeErrorDialog::showRoundModeError(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Errore"), message, QMessageBox::Ok);
}

} // namespace UtilsCurrency
