/*
 * Keeps typed input to the characters of a signed decimal number and writes values set from code
 * in the locale's format.
 */
#include "TCurrencyEdit.h"

#include "LocaleSeparators.h"

#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

TCurrencyEdit::TCurrencyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Escaped because an unescaped full stop would match any character in the pattern.
    const QString sep = QRegularExpression::escape(QString(LocaleSeparators::decimalSeparator()));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*(%1[0-9]*)?").arg(sep)), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    setFont(f);
    setMinimumHeight(52);
}

void TCurrencyEdit::setValue(double value)
{
    // Group separators are left out because the validator's pattern has no place for them.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    setText(
        m_decimals < 0 ? locale.toString(value, 'g', 15) : locale.toString(value, 'f', m_decimals));
}
