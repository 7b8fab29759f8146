/*
 * Lays out the numeric pad and sends its keys to an edit as keystrokes. A click on a key reaches
 * keyTouched(), which types into the widget chosen by KeyTarget() or, for "C", calls TastoC(). The
 * text becomes a number only in Conferma(), so Valore() keeps its earlier value while the user
 * types and after "Annulla". Key() finds the buttons through m_keys, filled as they are created.
 */
#include "TMdWnTastNum.h"

#include "LocaleSeparators.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TouchKeystrokes.h"
#include "TouchLook.h"
#include "UtilsNumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

TMdWnTastNum::TMdWnTastNum(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Tipo pagamento"), parent)
{
    m_pnTotale = new QWidget(this);
    auto *top = new QHBoxLayout(m_pnTotale);
    top->setContentsMargins(0, 0, 0, 0);
    auto *lbTotale = new QLabel(QStringLiteral("Totale comanda:"), m_pnTotale);
    m_etTotale = new QLineEdit(m_pnTotale);
    m_etTotale->setReadOnly(true);
    // Without focus the total can never become the KeyTarget(), so the pad does not type into it.
    m_etTotale->setFocusPolicy(Qt::NoFocus);
    m_etTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTouchBoldFont(m_etTotale, 16);
    top->addWidget(lbTotale);
    top->addWidget(m_etTotale, 1);
    body()->addWidget(m_pnTotale);

    m_lbNome = new QLabel(QStringLiteral("Importo:"), this);
    QFont lf = m_lbNome->font();
    lf.setBold(true);
    m_lbNome->setFont(lf);
    body()->addWidget(m_lbNome);
    m_etValue = new TCurrencyEdit(this);
    m_etValue->setObjectName(QStringLiteral("EtValue"));
    body()->addWidget(m_etValue);
    m_extra = new QVBoxLayout;
    body()->addLayout(m_extra);

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    // The same separator that the value edit's validator accepts, so the decimal key types a
    // character the edit takes.
    const QString decimal(LocaleSeparators::decimalSeparator());
    const QString layout[4][4] = {{"7", "8", "9", "Back"}, {"4", "5", "6", "C"},
        {"1", "2", "3", decimal}, {"0", "00", "000", QString()}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString caption = layout[r][c];
            // The empty entry marks the last cell of the fourth row, which has no key.
            if (caption.isEmpty())
                continue;
            auto *k = new TColor95Button(caption, this);
            k->setMinimumSize(84, 62);
            k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // "Back" has four characters and gets size 14; "000" still fits the limit and gets 20.
            SetTouchFont(k, caption.size() > 3 ? 14 : 20);
            if (c == 3)
                k->setColor(QColor(0xb8, 0xc4, 0xd6));
            grid->addWidget(k, r, c);
            m_keys.insert(caption, k);
            // The caption is captured by value because the loop's variable is gone by the time the
            // key is clicked.
            connect(k, &TColor95Button::clicked, this, [this, caption] { keyTouched(caption); });
        }
    }
    // The decimal key is found as "," whatever the locale's separator.
    m_keys.insert(QStringLiteral(","), m_keys.value(decimal));
    TColor95Button *ok = makeOkButton(QStringLiteral("OK"), this);
    TColor95Button *cancel = makeCancelButton(QStringLiteral("Annulla"), this);
    grid->addWidget(ok, 4, 0, 1, 2);
    grid->addWidget(cancel, 4, 2, 1, 2);
    m_keys.insert(QStringLiteral("OK"), ok);
    m_keys.insert(QStringLiteral("Annulla"), cancel);
    connect(ok, &TColor95Button::clicked, this, [this] { Conferma(); });
    connect(cancel, &TColor95Button::clicked, this, [this] { done(mrCancel); });
    auto *keysRow = new QHBoxLayout;
    keysRow->addLayout(grid, 1);
    m_side = new QVBoxLayout;
    keysRow->addLayout(m_side);
    body()->addLayout(keysRow, 1);

    resize(400, 580);
    m_etValue->setFocus();
}

void TMdWnTastNum::SetTotaleEuro(double amount)
{
    m_totale = amount;
    // Only the displayed text is limited to two decimals; TotaleEuro() returns the amount as
    // given.
    m_etTotale->setText(QLocale().toString(amount, 'f', 2));
}

void TMdWnTastNum::SetNomePagamento(const QString &text)
{
    m_lbNome->setText(text);
}

void TMdWnTastNum::SetTipoPagamento(const QString &text)
{
    setTitleText(text);
}

void TMdWnTastNum::SetValore(double value)
{
    // Changes the edit only; Valore() follows when the entry is confirmed.
    m_etValue->setValue(value);
}

QWidget *TMdWnTastNum::KeyTarget() const
{
    // Lets a derived pad with several edits use the same keys for whichever one has the focus.
    QWidget *focused = focusWidget();
    return focused ? focused : m_etValue;
}

void TMdWnTastNum::keyTouched(const QString &caption)
{
    // Captions without a case of their own are typed literally, so "00" and "000" enter several
    // digits with one touch.
    QWidget *target = KeyTarget();
    if (caption == QLatin1String("Back"))
        TouchKeystrokes::pressKey(target, Qt::Key_Backspace);
    else if (caption == QLatin1String("C"))
        TastoC();
    else
        TouchKeystrokes::typeText(target, caption);
}

void TMdWnTastNum::TastoC()
{
    // Acts on the value edit even when another control has the focus, unlike the other keys.
    m_etValue->clear();
}

void TMdWnTastNum::keyPressEvent(QKeyEvent *event)
{
    // Covers both the main Return key and the keypad's Enter. The event is not passed on, and the
    // virtual Conferma() runs just as for the "OK" button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Conferma();
        return;
    }
    TouchDialogFrame::keyPressEvent(event);
}

void TMdWnTastNum::Conferma()
{
    // The edit accepts unfinished text such as an empty string or a lone "-", which is no number
    // and gives 0.
    m_value = StrToFloatDefault(m_etValue->text(), 0.0);
    done(mrOk);
}
