#include "ComandaParser.h"

#include "ComandaAnagrafiche.h"
#include "OperationError.h"
#include "UtilsFloat.h"
#include "UtilsServerText.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The sizes of the text fields of an order line on the shared tables.
constexpr int DimTransazione = 15;
constexpr int DimTavolo = 5;
constexpr int DimCameriere = 3;
constexpr int DimArticolo = 5;
constexpr int DimVarianteMessaggio = 5;

// A float written as text and read back by StrToFloatDefault (the locale's
// decimal separator, no grouping).
QString testoDaFloat(double valore)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(valore, 'g', 15);
}

// The value of a text of plain ASCII digits with an optional "-", as
// StrToFloatDefault reads it in every locale whose minus sign is "-" (C and
// Italian among them); NaN for any other text.
double interoDaTesto(QStringView testo)
{
    const bool negativo = testo.startsWith(QLatin1Char('-'));
    const QStringView cifre = negativo ? testo.mid(1) : testo;
    if (cifre.isEmpty() || cifre.size() > 15)
        return std::numeric_limits<double>::quiet_NaN();
    double valore = 0;
    for (const QChar c : cifre) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::numeric_limits<double>::quiet_NaN();
        valore = valore * 10 + (c.unicode() - '0');
    }
    return negativo ? -valore : valore;
}

// The value testoDaFloat(valore) reads back as: the value rounded to 15
// significant digits, without the locale's texts; NaN where only the texts
// tell (a value that is not finite, or whose rounding overflows).
double arrotondato15(double valore)
{
    if (!std::isfinite(valore))
        return std::numeric_limits<double>::quiet_NaN();
    char testo[64];
    const auto scritto
        = std::to_chars(std::begin(testo), std::end(testo), valore, std::chars_format::general, 15);
    if (scritto.ec != std::errc())
        return std::numeric_limits<double>::quiet_NaN();
    double letto = 0;
    const auto fine = std::from_chars(std::begin(testo), scritto.ptr, letto);
    if (fine.ec != std::errc() || !std::isfinite(letto))
        return std::numeric_limits<double>::quiet_NaN();
    return letto;
}

// StrToFloatDefault(testo, NaN), without the locale for the whole numbers a
// handheld sends.
double floatONan(const QString &testo)
{
    const double intero = interoDaTesto(testo);
    return std::isnan(intero) ? StrToFloatDefault(testo, std::numeric_limits<double>::quiet_NaN())
                              : intero;
}

double floatDaTesto(const QString &testo)
{
    const double valore = floatONan(testo);
    if (std::isnan(valore))
        throwFailure(QStringLiteral("ComandaParser"), QStringLiteral("ParseComanda"),
            QStringLiteral("'%1' non è un %2 valido")
                .arg(testo, QLatin1String("valore in virgola mobile")));
    return valore;
}

int interoODefault(QStringView testo, int def)
{
    bool ok = false;
    const int valore = testo.toInt(&ok);
    return ok ? valore : def;
}

// The non-empty text is one of the list's.
bool contiene(const QString (&lista)[RigaTransazione::MaxVarianti], const QString &testo)
{
    return std::find(std::begin(lista), std::end(lista), testo) != std::end(lista);
}

} // namespace

// The texts of the line being read, before they become its fields.
struct ComandaParser::RigaLetta {
    QString transazione;
    QString tavolo;
    QString cameriere;
    QString articolo;
    QString quantita;
    QString varianti[RigaTransazione::MaxVarianti];
    QString messaggi[RigaTransazione::MaxMessaggi];
    // Not empty when the line has a factor; the value is in valoreFattore,
    // the text matters only where that is NaN (it failed to read).
    QString fattore;
    double valoreFattore = std::numeric_limits<double>::quiet_NaN();
    int numeroVarianti = 0;
    int numeroMessaggi = 0;
};

static_assert(RigaTransazione::MaxVarianti == RigaTransazione::MaxMessaggi,
    "contiene() serves variants and messages");

ComandaParser::ComandaParser(ComandaAnagrafiche &anagrafiche)
    : m_anagrafiche(anagrafiche)
{
}

void ComandaParser::aggiungiRiga(const RigaLetta &letta)
{
    // Each text cut to its field; an empty number stays empty. A number that
    // is not one fails the line, which is then not added.
    RigaTransazione riga;
    riga.transazione = letta.transazione.left(DimTransazione);
    riga.tavolo = letta.tavolo.left(DimTavolo);
    riga.cameriere = letta.cameriere.left(DimCameriere);
    riga.articolo = letta.articolo.left(DimArticolo);
    if (!letta.quantita.isEmpty())
        riga.quantita = floatDaTesto(letta.quantita);
    for (int i = 0; i < RigaTransazione::MaxVarianti; ++i)
        riga.varianti[i] = letta.varianti[i].left(DimVarianteMessaggio);
    for (int i = 0; i < RigaTransazione::MaxMessaggi; ++i)
        riga.messaggi[i] = letta.messaggi[i].left(DimVarianteMessaggio);
    if (!letta.fattore.isEmpty()) {
        if (std::isnan(letta.valoreFattore))
            throwFailure(QStringLiteral("ComandaParser"), QStringLiteral("ParseComanda"),
                QStringLiteral("'%1' non è un %2 valido")
                    .arg(letta.fattore, QLatin1String("valore in virgola mobile")));
        riga.fattore = letta.valoreFattore;
    }
    m_transazioni.append(std::move(riga));
}

// Two tables: the first gets a line that links it to the second.
void ComandaParser::aggiungiLegame(
    const QString &tavolo, const QString &tavoloUnito, const QString &cameriere)
{
    bool ok = false;
    const int unito = tavoloUnito.toInt(&ok);
    if (!ok)
        throwFailure(QStringLiteral("ComandaParser"), QStringLiteral("ParseComanda"),
            QStringLiteral("'%1' non è un %2 valido")
                .arg(tavoloUnito, QLatin1String("numero intero")));
    RigaLetta link;
    link.transazione = QStringLiteral("0");
    link.tavolo = tavolo;
    link.cameriere = cameriere;
    link.articolo = QString::number(1000 + unito);
    link.fattore = QStringLiteral("1");
    link.valoreFattore = 1;
    aggiungiRiga(link);
}

// A variant of the line and its price factor; a line holds five variants, a further one is
// left out.
void ComandaParser::aggiungiVariante(RigaLetta &letta, QStringView token)
{
    if (letta.numeroVarianti >= RigaTransazione::MaxVarianti)
        return;
    const double fattore = m_anagrafiche.GetFattoreVariante(interoODefault(token.mid(1), 0));
    // The factor goes through its text, as the field it ends in keeps it.
    // Its value is worked out without the text where it can be.
    const double prima = std::isnan(letta.valoreFattore) ? 0 : letta.valoreFattore;
    letta.valoreFattore = arrotondato15(prima * fattore);
    if (std::isnan(letta.valoreFattore)) {
        letta.fattore = testoDaFloat(prima * fattore);
        letta.valoreFattore = floatONan(letta.fattore);
    }
    letta.varianti[letta.numeroVarianti++] = token.toString();
}

void ComandaParser::ParseComanda(const QString &testo)
{
    const ComandaAnagrafiche::LetturaOrdine lettura(m_anagrafiche);
    m_anagrafiche.caricaMessaggiLivello();

    RigaLetta letta;
    int articoli = 0;
    int portata = 0;
    QString cameriere = QStringLiteral("0");
    QString tavolo;
    QString tavoloUnito;
    const QString zero = QStringLiteral("0");
    const QString uno = QStringLiteral("1");

    const QStringView tutto(testo);
    int numero = 0;
    qsizetype inizio = 0;
    for (qsizetype fine = tutto.indexOf(QLatin1Char('|')); fine >= 0;
         inizio = fine + 1, fine = tutto.indexOf(QLatin1Char('|'), inizio)) {
        const QStringView token = tutto.mid(inizio, fine - inizio);
        ++numero;
        if (numero == 1)
            continue;
        if (numero == 2) {
            cameriere = token.right(3).toString();
            continue;
        }
        if (numero == 3) {
            const qsizetype punto = token.indexOf(QLatin1Char(';'));
            tavolo = (punto >= 0 ? token.left(punto) : token).toString();
            tavoloUnito = punto >= 0 ? token.mid(punto + 1).toString() : QString();
            continue;
        }
        const QChar tipo = token.isEmpty() ? QChar() : token.at(0);
        if (tipo == QLatin1Char('A')) {
            if (articoli > 0) {
                aggiungiRiga(letta);
            } else if (!tavoloUnito.isEmpty()) {
                aggiungiLegame(tavolo, tavoloUnito, cameriere);
            }
            letta = RigaLetta();
            ++articoli;
            const qsizetype piu = token.indexOf(QLatin1Char('+'));
            letta.transazione = zero;
            letta.tavolo = tavoloUnito.isEmpty() ? tavolo : tavoloUnito;
            letta.cameriere = cameriere;
            letta.fattore = uno;
            letta.valoreFattore = 1;
            letta.articolo = (piu >= 0 ? token.left(piu) : token).toString();
            letta.quantita = piu >= 0 ? token.mid(piu + 1).toString() : uno;
        } else if (tipo == QLatin1Char('I')) {
            // Before the first article a course change fills no line but still counts.
            if (articoli > 0 && letta.numeroMessaggi < RigaTransazione::MaxMessaggi) {
                letta.messaggi[letta.numeroMessaggi++] = QStringLiteral("M")
                    + QString::asprintf("%.3d", m_anagrafiche.GetIdMessaggioLivello(portata));
            }
            ++portata;
        } else if (articoli == 0) {
            // Variants and messages before the first article belong to no line.
        } else if (tipo == QLatin1Char('V')) {
            aggiungiVariante(letta, token);
        } else if (tipo == QLatin1Char('M')) {
            if (m_anagrafiche.IsMessaggioCancella(interoODefault(token.mid(1), 0)))
                letta.quantita = QString::number(-interoODefault(letta.quantita, 0));
            // A line holds five messages; a further one is not stored (its
            // cancelling has been applied above).
            if (letta.numeroMessaggi < RigaTransazione::MaxMessaggi)
                letta.messaggi[letta.numeroMessaggi++] = token.toString();
        }
    }
    aggiungiRiga(letta);
}

bool ComandaParser::StesseVariantiMessaggi(
    const RigaTransazione &riga, const RigaTransazione &gruppo, int &livello) const
{
    // riga: the line being grouped; gruppo: the grouped line found.
    auto livelloDi = [this](const QString &messaggio) {
        return m_anagrafiche.IsMessaggioLivello(DigitsToInt(messaggio));
    };

    bool stesseVarianti = true;
    for (const QString &v : riga.varianti)
        stesseVarianti = stesseVarianti && (v.isEmpty() || contiene(gruppo.varianti, v));
    for (const QString &v : gruppo.varianti)
        stesseVarianti = stesseVarianti && (v.isEmpty() || contiene(riga.varianti, v));
    if (!stesseVarianti) {
        if (std::any_of(std::begin(riga.messaggi), std::end(riga.messaggi),
                [&](const QString &m) { return !m.isEmpty() && livelloDi(m); }))
            ++livello;
        return false;
    }
    for (const QString &m : riga.messaggi) {
        if (m.isEmpty())
            continue;
        if (livelloDi(m))
            ++livello;
        else if (!contiene(gruppo.messaggi, m))
            return false;
    }
    for (const QString &m : gruppo.messaggi) {
        if (!m.isEmpty() && !contiene(riga.messaggi, m))
            return false;
    }
    return true;
}

void ComandaParser::RaggruppaTransazioni()
{
    // The grouped lines with the course of each; the lines are moved there.
    m_raggruppamento.clear();
    m_livelli.clear();
    int livello = 0;
    for (RigaTransazione &riga : m_transazioni) {
        qsizetype trovata = -1;
        for (qsizetype i = 0; i < m_raggruppamento.size(); ++i) {
            if (m_livelli.at(i) == livello && m_raggruppamento.at(i).articolo == riga.articolo) {
                trovata = i;
                break;
            }
        }
        if (trovata >= 0) {
            const int livelloPrima = livello;
            if (StesseVariantiMessaggi(riga, m_raggruppamento.at(trovata), livello)) {
                RigaTransazione &gruppo = m_raggruppamento[trovata];
                gruppo.quantita = gruppo.quantitaNumero() + riga.quantitaNumero();
            } else {
                m_raggruppamento.append(std::move(riga));
                m_livelli.append(livelloPrima);
            }
        } else {
            int portate = 0;
            for (const QString &messaggio : riga.messaggi) {
                if (!messaggio.isEmpty()
                    && m_anagrafiche.IsMessaggioLivello(DigitsToInt(messaggio)))
                    ++portate;
            }
            m_raggruppamento.append(std::move(riga));
            m_livelli.append(livello);
            livello += portate;
        }
    }
    m_transazioni.swap(m_raggruppamento);
}

QString ComandaParser::ComponiComandaNormalizzata(const QString &testo)
{
    const qsizetype primo = testo.indexOf(QLatin1String("|A"));
    if (primo < 0)
        return {};
    QString risultato;
    risultato.reserve(testo.size() + 16);
    risultato += QStringView(testo).left(primo);
    for (const RigaTransazione &riga : std::as_const(m_transazioni)) {
        risultato += QLatin1Char('|');
        risultato += riga.articolo;
        const auto quantita = static_cast<qint64>(RoundToPower(0, false, riga.quantitaNumero()));
        if (quantita != 1) {
            risultato += QLatin1Char('+');
            risultato += QString::number(quantita);
        }
        for (const QString &v : riga.varianti) {
            if (!v.isEmpty()) {
                risultato += QLatin1Char('|');
                risultato += v;
            }
        }
        for (const QString &m : riga.messaggi) {
            if (m.isEmpty())
                continue;
            risultato += QLatin1Char('|');
            if (m_anagrafiche.IsMessaggioLivello(DigitsToInt(m)))
                risultato += QLatin1String("I000");
            else
                risultato += m;
        }
    }
    return risultato + QLatin1Char('|');
}
