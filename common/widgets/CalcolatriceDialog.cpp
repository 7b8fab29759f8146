/*
 * Builds the desktop calculator on top of CalcolatriceBase: a display, the key grid and the OK and
 * Annulla buttons. The base handles the keys and calls mostra with each new text, while the
 * buttons here only end the dialog. A caller reads Valore after the dialog was accepted.
 */
#include "CalcolatriceDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CalcolatriceDialog::CalcolatriceDialog(QWidget *parent)
    : CalcolatriceBase(parent)
{
    setObjectName(QStringLiteral("Calcolatrice"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setReadOnly(true);
    // Neither the display nor the buttons take the focus, so keystrokes reach the dialog's
    // keyPressEvent: Enter means "=" and Space presses no button.
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_display->font();
    f.setPointSize(f.pointSize() + 4);
    m_display->setFont(f);
    layout->addWidget(m_display);

    auto *griglia = new QGridLayout;
    aggiungiTasti(griglia, [this](const QString &testo, QChar tasto) {
        auto *b = new QPushButton(testo, this);
        b->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog are auto-default unless told otherwise.
        b->setAutoDefault(false);
        b->setMinimumSize(44, 32);
        // Stored under the key typed, not the caption: the left arrow is found as "<".
        m_tasti.insert(QString(tasto), b);
        return b;
    });
    layout->addLayout(griglia);

    auto *bottoni = new QDialogButtonBox(this);
    QPushButton *ok = bottoni->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *annulla
        = bottoni->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    for (QPushButton *b : {ok, annulla}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_tasti.insert(QStringLiteral("OK"), ok);
    m_tasti.insert(QStringLiteral("Annulla"), annulla);
    connect(bottoni, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bottoni, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(bottoni);
    // Has to follow the creation of m_display, which mostra writes to.
    aggiorna();
}

QString CalcolatriceDialog::Display() const
{
    return m_display->text();
}

void CalcolatriceDialog::mostra(const QString &display)
{
    m_display->setText(display);
}
