/*
 * Gives the dialog its identity and installs the main column as its layout, adding the tool panel
 * first so that later widgets fall below it.
 */
#include "InvoiceDialogFrame.h"

#include "TDataForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

InvoiceDialogFrame::InvoiceDialogFrame(
    TDataForm &dialog, const QString &name, const QString &title, int helpContext)
    : column(new QVBoxLayout(&dialog))
    , tools(dialog.newToolPanel())
{
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    dialog.setHelpContext(helpContext);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    column->addWidget(tools->parentWidget());
}
