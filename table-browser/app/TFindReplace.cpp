/*
 * Builds one modeless dialog that serves both as the find window and as the replace window. It
 * searches nothing itself: its buttons emit findNext, replaceOne and replaceAll, and whoever
 * connects to them reads the text and the options from the public fields. The replace controls
 * exist from the start, and mostra shows or hides them at every call.
 */
#include "TFindReplace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorlo {

TFindReplace::TFindReplace(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    testo = new QLineEdit(this);
    sostituto = new QLineEdit(this);
    maiuscole = new QCheckBox(QStringLiteral("&Maiuscole/minuscole"), this);
    paroleIntere = new QCheckBox(QStringLiteral("Solo parole &intere"), this);
    trova = new QPushButton(QStringLiteral("&Trova successivo"), this);
    sostituisci = new QPushButton(QStringLiteral("&Sostituisci"), this);
    sostituisciTutto = new QPushButton(QStringLiteral("Sostituisci t&utto"), this);
    auto *chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    // Enter in a text field presses this button, so a search can be repeated from the keyboard.
    trova->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("T&rova:"), testo);
    form->addRow(QStringLiteral("Sostituisci &con:"), sostituto);
    form->addRow(maiuscole);
    form->addRow(paroleIntere);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(trova);
    buttons->addWidget(sostituisci);
    buttons->addWidget(sostituisciTutto);
    buttons->addWidget(chiudi);
    buttons->addStretch();
    auto *all = new QHBoxLayout(this);
    all->addLayout(form, 1);
    all->addLayout(buttons);

    connect(trova, &QPushButton::clicked, this, &TFindReplace::findNext);
    connect(sostituisci, &QPushButton::clicked, this, &TFindReplace::replaceOne);
    connect(sostituisciTutto, &QPushButton::clicked, this, &TFindReplace::replaceAll);
    // Closing just hides the dialog, so the typed texts and options are still there at the next
    // mostra.
    connect(chiudi, &QPushButton::clicked, this, &QDialog::hide);
}

void TFindReplace::mostra(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Sostituisci") : QStringLiteral("Trova"));
    sostituto->setVisible(replace);
    // The form layout made this label from the row's text and no field keeps it, so it is found
    // through its edit; otherwise it would stay behind alone.
    if (auto *form = findChild<QFormLayout *>())
        if (QWidget *label = form->labelForField(sostituto))
            label->setVisible(replace);
    sostituisci->setVisible(replace);
    sostituisciTutto->setVisible(replace);
    show();
    raise();
    activateWindow();
    testo->setFocus();
}

} // namespace quorlo
