/*
 * Joins mouse and keyboard input for the calculator dialogs. Clicks on the grid and recognised
 * keystrokes both end in premi, which feeds the Calcolatrice and then has the derived dialog
 * redraw through mostra.
 */
#include "CalcolatriceBase.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>

namespace {
// The keys, row by row: caption and the Calcolatrice key it types.
struct Tasto {
    const char *testo;
    char tasto;
};
constexpr Tasto Tasti[5][4] = {
    {{"C", 'C'}, {"\u2190", '<'}, {"\u00b1", '~'}, {"/", '/'}},
    {{"7", '7'}, {"8", '8'}, {"9", '9'}, {"*", '*'}},
    {{"4", '4'}, {"5", '5'}, {"6", '6'}, {"-", '-'}},
    {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"+", '+'}},
    {{"0", '0'}, {",", ','}, {"=", '='}, {nullptr, 0}},
};
} // namespace

// Leaves the first aggiorna to the derived constructor, since mostra is pure virtual here and
// needs the derived dialog's display.
CalcolatriceBase::CalcolatriceBase(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcolatrice"));
}

void CalcolatriceBase::aggiungiTasti(QGridLayout *griglia, const CreaTasto &crea)
{
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Tasto &t = Tasti[r][c];
            // The grid's last cell has no key and stays empty.
            if (!t.testo)
                continue;
            const QChar tasto = QLatin1Char(t.tasto);
            QAbstractButton *b = crea(QString::fromUtf8(t.testo), tasto);
            // The key is captured by value because the click comes long after the loop has ended.
            connect(b, &QAbstractButton::clicked, this, [this, tasto] { premi(tasto); });
            griglia->addWidget(b, r, c);
        }
    }
}

void CalcolatriceBase::Imposta(double valore)
{
    m_calcolatrice.Imposta(valore);
    aggiorna();
}

void CalcolatriceBase::premi(QChar tasto)
{
    m_calcolatrice.Tasto(tasto);
    aggiorna();
}

void CalcolatriceBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Enter is taken here before QDialog can use it to press a default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        premi(QLatin1Char('='));
        return;
    case Qt::Key_Backspace:
        premi(QLatin1Char('<'));
        return;
    case Qt::Key_Delete:
        premi(QLatin1Char('C'));
        return;
    default:
        break;
    }
    const QString testo = event->text();
    // Keys such as Shift carry no text, so the size is checked before at(0).
    if (testo.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(testo.at(0))) {
        premi(testo.at(0));
        return;
    }
    // Other keys keep their dialog meaning, such as Esc to reject.
    QDialog::keyPressEvent(event);
}
