#include "TWnCalcolatrice.h"

#include "TColor95Button.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The keys as laid out, row by row: the caption and the key of Calcolatrice it types.
struct Tasto {
    const char *testo;
    char tasto;
};
constexpr Tasto Tastiera[5][4] = {
    {{"C", 'C'}, {"\u2190", '<'}, {"\u00b1", '~'}, {"\u00f7", '/'}},
    {{"7", '7'}, {"8", '8'}, {"9", '9'}, {"\u00d7", '*'}},
    {{"4", '4'}, {"5", '5'}, {"6", '6'}, {"-", '-'}},
    {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"+", '+'}},
    {{"0", '0'}, {",", ','}, {"=", '='}, {nullptr, 0}},
};
constexpr int LatoTasto = 64;
} // namespace

TWnCalcolatrice::TWnCalcolatrice(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcolatrice"));
    setObjectName(QStringLiteral("RxCalculator"));
    auto *layout = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(48);
    QFont f = m_display->font();
    f.setPointSize(20);
    f.setBold(true);
    m_display->setFont(f);
    layout->addWidget(m_display);

    auto *griglia = new QGridLayout;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Tasto &t = Tastiera[r][c];
            if (!t.testo)
                continue;
            auto *b = new TColor95Button(QString::fromUtf8(t.testo), this);
            b->setOptions({});
            b->setFixedSize(LatoTasto, LatoTasto - 8);
            const QChar tasto = QLatin1Char(t.tasto);
            connect(b, &QAbstractButton::clicked, this, [this, tasto] { premi(tasto); });
            griglia->addWidget(b, r, c);
            m_tasti.insert(QString(tasto), b);
        }
    }
    layout->addLayout(griglia);

    auto *fine = new QHBoxLayout;
    for (const char *testo : {"OK", "Annulla"}) {
        auto *b = new TColor95Button(QString::fromLatin1(testo), this);
        b->setOptions({});
        b->setFixedHeight(LatoTasto - 8);
        fine->addWidget(b);
        m_tasti.insert(QString::fromLatin1(testo), b);
    }
    connect(m_tasti.value(QStringLiteral("OK")), &QAbstractButton::clicked, this,
        [this] { done(mrOk); });
    connect(m_tasti.value(QStringLiteral("Annulla")), &QAbstractButton::clicked, this,
        [this] { done(mrCancel); });
    layout->addLayout(fine);
    m_display->setText(m_calcolatrice.Display());
}

void TWnCalcolatrice::Imposta(double valore)
{
    m_calcolatrice.Imposta(valore);
    m_display->setText(m_calcolatrice.Display());
}

QString TWnCalcolatrice::Display() const
{
    return m_display->text();
}

void TWnCalcolatrice::premi(QChar tasto)
{
    m_calcolatrice.Tasto(tasto);
    m_display->setText(m_calcolatrice.Display());
}

void TWnCalcolatrice::keyPressEvent(QKeyEvent *event)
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
    case Qt::Key_Escape:
        done(mrCancel);
        return;
    default:
        break;
    }
    const QString testo = event->text();
    if (testo.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(testo.at(0))) {
        premi(testo.at(0));
        return;
    }
    QDialog::keyPressEvent(event);
}

ModalResult ShowCalcolatrice(double &valore, QWidget *parent)
{
    TWnCalcolatrice dlg(parent);
    dlg.Imposta(valore);
    const ModalResult result = modalResult(dlg.exec());
    if (result == mrOk)
        valore = dlg.Valore();
    return result;
}
