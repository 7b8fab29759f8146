/*
 * Runs a calculator as a state machine fed one key at a time through Tasto. The display text is
 * itself the current operand: Valore parses it, applica combines it with m_accumulato, and Testo
 * writes the result back. Operations run strictly left to right, so 2 + 3 * 4 = gives 20. m_nuovo
 * decides whether a digit extends the display or replaces it.
 */
#include "Calcolatrice.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int MaxCifre = 15;
} // namespace

QString Calcolatrice::Testo(double valore)
{
    if (std::abs(valore) < 1e-12)
        valore = 0;
    QString t = QString::number(valore, 'f', 10);
    // The decimal point stops the trimming: 100.0000000000 shrinks to "100." and then to "100".
    while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A value such as -0.00000000001 passes the threshold above but prints as all zeros with a
    // minus sign.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Calcolatrice::Display() const
{
    return m_errore ? QStringLiteral("Errore") : m_display;
}

double Calcolatrice::Valore() const
{
    if (m_errore)
        return 0;
    QString t = m_display;
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

void Calcolatrice::Imposta(double valore)
{
    *this = Calcolatrice();
    m_display = Testo(valore);
}

// Takes the display as right operand even if nothing was typed after the operator, so 5 + = gives
// 10.
void Calcolatrice::applica()
{
    const double b = Valore();
    double r = b;
    if (m_operatore == QLatin1Char('+'))
        r = m_accumulato + b;
    else if (m_operatore == QLatin1Char('-'))
        r = m_accumulato - b;
    else if (m_operatore == QLatin1Char('*'))
        r = m_accumulato * b;
    else if (m_operatore == QLatin1Char('/')) {
        if (b == 0) {
            m_errore = true;
            return;
        }
        r = m_accumulato / b;
    }
    // The accumulator keeps the unrounded result for a chained operation; the display gets ten
    // decimals at most.
    m_accumulato = r;
    m_display = Testo(r);
}

void Calcolatrice::Tasto(QChar tasto)
{
    if (tasto == QLatin1Char('C')) {
        *this = Calcolatrice();
        return;
    }
    if (m_errore)
        return;
    if (tasto.isDigit()) {
        // Replacing a lone "0" avoids leading zeros: 0 then 7 reads "7".
        if (m_nuovo || m_display == QLatin1String("0"))
            m_display = QString(tasto);
        else if (m_display.count(QRegularExpression(QStringLiteral("\\d"))) < MaxCifre)
            m_display += tasto;
        m_nuovo = false;
    } else if (tasto == QLatin1Char(',') || tasto == QLatin1Char('.')) {
        if (m_nuovo) {
            m_display = QStringLiteral("0,");
            m_nuovo = false;
        } else if (!m_display.contains(QLatin1Char(','))) {
            m_display += QLatin1Char(',');
        }
    } else if (tasto == QLatin1Char('<')) {
        // Only a number being typed can be shortened, not a result.
        if (m_nuovo)
            return;
        m_display.chop(1);
        // Removing the 5 of "-5" leaves a bare sign, which becomes "0".
        if (m_display.isEmpty() || m_display == QLatin1String("-"))
            m_display = QStringLiteral("0");
    } else if (tasto == QLatin1Char('~')) {
        // m_nuovo is left alone, so a digit typed after changing a result's sign still starts a
        // new number.
        if (m_display != QLatin1String("0"))
            m_display = m_display.startsWith(QLatin1Char('-')) ? m_display.mid(1)
                                                               : QLatin1Char('-') + m_display;
    } else if (QStringLiteral("+-*/").contains(tasto)) {
        // A second operator in a row only replaces the first.
        if (!m_nuovo || m_operatore.isNull()) {
            if (m_operatore.isNull())
                m_accumulato = Valore();
            else
                applica();
        }
        m_operatore = tasto;
        m_nuovo = true;
    } else if (tasto == QLatin1Char('=')) {
        if (!m_operatore.isNull())
            applica();
        m_operatore = QChar();
        m_nuovo = true;
    }
}
