#include "CalcolatriceDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

CalcolatriceDialog::CalcolatriceDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcolatrice"));
    setObjectName(QStringLiteral("Calcolatrice"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setReadOnly(true);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_display->font();
    f.setPointSize(f.pointSize() + 4);
    m_display->setFont(f);
    layout->addWidget(m_display);

    auto *griglia = new QGridLayout;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Tasto &t = Tasti[r][c];
            if (!t.testo)
                continue;
            auto *b = new QPushButton(QString::fromUtf8(t.testo), this);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            b->setMinimumSize(44, 32);
            const QChar tasto = QLatin1Char(t.tasto);
            connect(b, &QAbstractButton::clicked, this, [this, tasto] { premi(tasto); });
            griglia->addWidget(b, r, c);
            m_tasti.insert(QString(tasto), b);
        }
    }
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
    m_display->setText(m_calcolatrice.Display());
}

void CalcolatriceDialog::Imposta(double valore)
{
    m_calcolatrice.Imposta(valore);
    m_display->setText(m_calcolatrice.Display());
}

QString CalcolatriceDialog::Display() const
{
    return m_display->text();
}

void CalcolatriceDialog::premi(QChar tasto)
{
    m_calcolatrice.Tasto(tasto);
    m_display->setText(m_calcolatrice.Display());
}

void CalcolatriceDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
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
    if (testo.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(testo.at(0))) {
        premi(testo.at(0));
        return;
    }
    // Esc rejects.
    QDialog::keyPressEvent(event);
}
