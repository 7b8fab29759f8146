#include "ComandaParser.h"

#include "ComandaAnagrafiche.h"
#include "UtilsFloat.h"
#include "UtilsServerText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Slots of the line being read, in the order of TransazioniTable::campiRiga().
constexpr int SlotTransazione = 0;
constexpr int SlotTavolo = 1;
constexpr int SlotCameriere = 2;
constexpr int SlotArticolo = 3;
constexpr int SlotQuantita = 4;
constexpr int SlotVariante1 = 5;
constexpr int SlotMessaggio1 = 10;
constexpr int SlotFattore = 15;
constexpr int NumeroSlot = 16;

[[noreturn]] void erroreConversione(const QString &testo, const char *tipo)
{
    throw std::runtime_error(QStringLiteral("ComandaParser.ParseComanda: '%1' non è un %2 valido")
                                 .arg(testo, QLatin1String(tipo))
                                 .toStdString());
}

// A float written as text and read back by StrToFloatDefault (the locale's
// decimal separator, no grouping).
QString testoDaFloat(double valore)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(valore, 'g', 15);
}

double floatDaTesto(const QString &testo)
{
    const double valore = StrToFloatDefault(testo, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(valore))
        erroreConversione(testo, "valore in virgola mobile");
    return valore;
}

int interoODefault(const QString &testo, int def)
{
    bool ok = false;
    const int valore = testo.toInt(&ok);
    return ok ? valore : def;
}

} // namespace

ComandaParser::ComandaParser(ComandaAnagrafiche &anagrafiche)
    : m_anagrafiche(anagrafiche)
{
}

void ComandaParser::aggiungiRiga(const QStringList &slot)
{
    const QStringList &campi = TransazioniTable::campiRiga();
    m_transazioni.append();
    try {
        for (int i = 0; i < NumeroSlot; ++i) {
            if (i == SlotQuantita || i == SlotFattore) {
                // An empty text leaves the number empty, as a float field takes it.
                if (!slot.at(i).isEmpty())
                    m_transazioni.setValue(campi.at(i), floatDaTesto(slot.at(i)));
            } else {
                m_transazioni.setValue(campi.at(i), slot.at(i));
            }
        }
        m_transazioni.post();
    } catch (...) {
        m_transazioni.cancel();
        throw;
    }
}

void ComandaParser::ParseComanda(const QString &testo)
{
    const ComandaAnagrafiche::LetturaOrdine lettura(m_anagrafiche);
    m_anagrafiche.caricaMessaggiLivello();

    const QStringList vuota(NumeroSlot);
    QStringList slot = vuota;
    int articoli = 0;
    int slotVariante = 0;
    int slotMessaggio = 0;
    int portata = 0;
    QString cameriere = QStringLiteral("0");
    QString tavolo;
    QString tavoloUnito;

    int numero = 0;
    qsizetype inizio = 0;
    for (qsizetype fine = testo.indexOf(QLatin1Char('|')); fine >= 0;
         inizio = fine + 1, fine = testo.indexOf(QLatin1Char('|'), inizio)) {
        const QString token = testo.mid(inizio, fine - inizio);
        ++numero;
        if (numero == 1)
            continue;
        if (numero == 2) {
            cameriere = token.right(3);
            continue;
        }
        if (numero == 3) {
            const qsizetype punto = token.indexOf(QLatin1Char(';'));
            tavolo = punto >= 0 ? token.left(punto) : token;
            tavoloUnito = punto >= 0 ? token.mid(punto + 1) : QString();
            continue;
        }
        const QChar tipo = token.isEmpty() ? QChar() : token.at(0);
        if (tipo == QLatin1Char('A')) {
            if (articoli > 0) {
                aggiungiRiga(slot);
                slot = vuota;
            } else {
                slot = vuota;
                if (!tavoloUnito.isEmpty()) {
                    // Two tables: the first gets a line that links it to the second.
                    bool ok = false;
                    const int unito = tavoloUnito.toInt(&ok);
                    if (!ok)
                        erroreConversione(tavoloUnito, "numero intero");
                    QStringList link = vuota;
                    link[SlotTransazione] = QStringLiteral("0");
                    link[SlotTavolo] = tavolo;
                    link[SlotCameriere] = cameriere;
                    link[SlotArticolo] = QString::number(1000 + unito);
                    link[SlotFattore] = QStringLiteral("1");
                    aggiungiRiga(link);
                }
            }
            ++articoli;
            slotVariante = SlotVariante1;
            slotMessaggio = SlotMessaggio1;
            const qsizetype piu = token.indexOf(QLatin1Char('+'));
            slot[SlotTransazione] = QStringLiteral("0");
            slot[SlotTavolo] = tavoloUnito.isEmpty() ? tavolo : tavoloUnito;
            slot[SlotCameriere] = cameriere;
            slot[SlotFattore] = QStringLiteral("1");
            slot[SlotArticolo] = piu >= 0 ? token.left(piu) : token;
            slot[SlotQuantita] = piu >= 0 ? token.mid(piu + 1) : QStringLiteral("1");
        } else if (tipo == QLatin1Char('I')) {
            // Before the first article a course change fills no line but still counts.
            if (articoli > 0 && slotMessaggio < SlotMessaggio1 + TransazioniTable::MaxMessaggi) {
                slot[slotMessaggio++] = QStringLiteral("M")
                    + QString::asprintf("%.3d", m_anagrafiche.GetIdMessaggioLivello(portata));
            }
            ++portata;
        } else if (articoli == 0) {
            // Variants and messages before the first article belong to no line.
        } else if (tipo == QLatin1Char('V')) {
            // A line holds five variants; a further one is left out.
            if (slotVariante < SlotVariante1 + TransazioniTable::MaxVarianti) {
                const double fattore
                    = m_anagrafiche.GetFattoreVariante(interoODefault(token.mid(1), 0));
                slot[SlotFattore] = testoDaFloat(StrToFloatDefault(slot[SlotFattore], 0) * fattore);
                slot[slotVariante++] = token;
            }
        } else if (tipo == QLatin1Char('M')) {
            if (m_anagrafiche.IsMessaggioCancella(interoODefault(token.mid(1), 0)))
                slot[SlotQuantita] = QString::number(-interoODefault(slot[SlotQuantita], 0));
            // A line holds five messages; a further one is not stored (its
            // cancelling has been applied above).
            if (slotMessaggio < SlotMessaggio1 + TransazioniTable::MaxMessaggi)
                slot[slotMessaggio++] = token;
        }
    }
    aggiungiRiga(slot);
}

bool ComandaParser::StesseVariantiMessaggi(int &livello)
{
    // N: the row of CdsTransazioni being grouped; G: the grouped row found.
    QStringList variantiN, variantiG, messaggiN, messaggiG;
    for (int n = 1; n <= TransazioniTable::MaxVarianti; ++n) {
        const QString campo = TransazioniTable::campoVariante(n);
        if (const QString v = m_transazioni.fieldByName(campo).asString(); !v.isEmpty())
            variantiN << v;
        if (const QString v = m_raggruppamento.fieldByName(campo).asString(); !v.isEmpty())
            variantiG << v;
    }
    for (int n = 1; n <= TransazioniTable::MaxMessaggi; ++n) {
        const QString campo = TransazioniTable::campoMessaggio(n);
        if (const QString m = m_transazioni.fieldByName(campo).asString(); !m.isEmpty())
            messaggiN << m;
        if (const QString m = m_raggruppamento.fieldByName(campo).asString(); !m.isEmpty())
            messaggiG << m;
    }
    auto livelloDi = [this](const QString &messaggio) {
        return m_anagrafiche.IsMessaggioLivello(DigitsToInt(messaggio));
    };

    bool stesseVarianti = true;
    for (const QString &v : std::as_const(variantiN))
        stesseVarianti = stesseVarianti && variantiG.contains(v);
    for (const QString &v : std::as_const(variantiG))
        stesseVarianti = stesseVarianti && variantiN.contains(v);
    if (!stesseVarianti) {
        if (std::any_of(messaggiN.cbegin(), messaggiN.cend(), livelloDi))
            ++livello;
        return false;
    }
    for (const QString &m : std::as_const(messaggiN)) {
        if (livelloDi(m))
            ++livello;
        else if (!messaggiG.contains(m))
            return false;
    }
    for (const QString &m : std::as_const(messaggiG)) {
        if (!messaggiN.contains(m))
            return false;
    }
    return true;
}

void ComandaParser::copiaInRaggruppamento(int livello)
{
    m_raggruppamento.append();
    for (const QString &campo : TransazioniTable::campiRiga())
        m_raggruppamento.setValue(campo, m_transazioni.value(campo));
    m_raggruppamento.setValue(QStringLiteral("NR_LIVELLO"), livello);
    m_raggruppamento.post();
}

void ComandaParser::RaggruppaTransazioni()
{
    const QString articolo = QStringLiteral("ID_ARTICOLO");
    const QString quantita = QStringLiteral("QUANTITA");
    m_raggruppamento.emptyTable();
    int livello = 0;
    for (m_transazioni.first(); !m_transazioni.eof(); m_transazioni.next()) {
        if (m_raggruppamento.locate(QStringLiteral("ID_ARTICOLO;NR_LIVELLO"),
                {m_transazioni.value(articolo), livello})) {
            const int livelloPrima = livello;
            if (StesseVariantiMessaggi(livello)) {
                m_raggruppamento.edit();
                m_raggruppamento.setValue(quantita,
                    m_raggruppamento.fieldByName(quantita).asFloat()
                        + m_transazioni.fieldByName(quantita).asFloat());
                m_raggruppamento.post();
            } else {
                copiaInRaggruppamento(livelloPrima);
            }
        } else {
            copiaInRaggruppamento(livello);
            for (int n = 1; n <= TransazioniTable::MaxMessaggi; ++n) {
                const QString messaggio
                    = m_transazioni.fieldByName(TransazioniTable::campoMessaggio(n)).asString();
                if (m_anagrafiche.IsMessaggioLivello(DigitsToInt(messaggio)))
                    ++livello;
            }
        }
    }

    m_transazioni.emptyTable();
    for (m_raggruppamento.first(); !m_raggruppamento.eof(); m_raggruppamento.next()) {
        m_transazioni.append();
        for (const QString &campo : TransazioniTable::campiRiga())
            m_transazioni.setValue(campo, m_raggruppamento.value(campo));
        m_transazioni.post();
    }
}

QString ComandaParser::ComponiComandaNormalizzata(const QString &testo)
{
    const qsizetype primo = testo.indexOf(QLatin1String("|A"));
    if (primo < 0)
        return {};
    QString risultato = testo.left(primo);
    for (m_transazioni.first(); !m_transazioni.eof(); m_transazioni.next()) {
        risultato += QLatin1Char('|')
            + m_transazioni.fieldByName(QStringLiteral("ID_ARTICOLO")).asString();
        const auto quantita = static_cast<qint64>(RoundToPower(
            0, false, m_transazioni.fieldByName(QStringLiteral("QUANTITA")).asFloat()));
        if (quantita != 1)
            risultato += QLatin1Char('+') + QString::number(quantita);
        for (int n = 1; n <= TransazioniTable::MaxVarianti; ++n) {
            const QString v
                = m_transazioni.fieldByName(TransazioniTable::campoVariante(n)).asString();
            if (!v.isEmpty())
                risultato += QLatin1Char('|') + v;
        }
        for (int n = 1; n <= TransazioniTable::MaxMessaggi; ++n) {
            const QString m
                = m_transazioni.fieldByName(TransazioniTable::campoMessaggio(n)).asString();
            if (m.isEmpty())
                continue;
            risultato += QLatin1Char('|');
            risultato
                += m_anagrafiche.IsMessaggioLivello(DigitsToInt(m)) ? QStringLiteral("I000") : m;
        }
    }
    return risultato + QLatin1Char('|');
}
