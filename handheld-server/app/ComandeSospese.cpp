#include "ComandeSospese.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <unistd.h>
#include <utility>

// The file holds one line per change, its fields separated by tabs and
// percent-encoded: "+" an order (key, handheld, text, normalised text, tables,
// printed), "S" a handheld's order printed (handheld, key), "-" a handheld's
// order answered or given up (handheld). A line cut by the end of the program
// has no line end and is not read.

namespace {

QByteArray campo(const QString &testo)
{
    return testo.toUtf8().toPercentEncoding();
}

QString leggiCampo(const QByteArray &campo)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(campo));
}

} // namespace

ComandeSospese::ComandeSospese(QString percorso)
    : m_percorso(std::move(percorso))
{
    carica();
}

QString ComandeSospese::NuovaChiave()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<ComandeSospese::Comanda> ComandeSospese::DelPalmare(const QString &palmare) const
{
    const auto it = m_perPalmare.constFind(palmare);
    if (it == m_perPalmare.cend())
        return std::nullopt;
    return *it;
}

void ComandeSospese::Registra(const Comanda &comanda)
{
    m_perPalmare.insert(comanda.palmare, comanda);
    if (!m_daScrivere.contains(comanda.palmare))
        m_daScrivere << comanda.palmare;
}

bool ComandeSospese::Scrivi()
{
    if (m_daScrivere.isEmpty())
        return true;
    QByteArray righe;
    for (const QString &palmare : std::as_const(m_daScrivere)) {
        const auto it = m_perPalmare.constFind(palmare);
        if (it != m_perPalmare.cend())
            righe += riga(*it);
    }
    if (!aggiungi(righe, true))
        return false;
    m_daScrivere.clear();
    return true;
}

void ComandeSospese::Stampata(const QString &chiave)
{
    const QString palmare = palmareDellaChiave(chiave);
    if (palmare.isNull())
        return;
    m_perPalmare[palmare].stampata = true;
    if (!m_daScrivere.contains(palmare))
        aggiungi("S\t" + campo(palmare) + '\t' + campo(chiave) + '\n', false);
}

void ComandeSospese::Togli(const QString &chiave)
{
    const QString palmare = palmareDellaChiave(chiave);
    if (palmare.isNull())
        return;
    m_perPalmare.remove(palmare);
    m_daScrivere.removeAll(palmare);
    // Nothing waits: the file starts again empty.
    if (m_perPalmare.isEmpty() && (!QFile::exists(m_percorso) || QFile::resize(m_percorso, 0)))
        return;
    aggiungi("-\t" + campo(palmare) + '\n', false);
}

QString ComandeSospese::palmareDellaChiave(const QString &chiave) const
{
    for (auto it = m_perPalmare.cbegin(); it != m_perPalmare.cend(); ++it)
        if (it->chiave == chiave)
            return it.key();
    return {};
}

QByteArray ComandeSospese::riga(const Comanda &comanda)
{
    QStringList tavoli;
    for (int t : comanda.tavoli)
        tavoli << QString::number(t);
    return "+\t" + campo(comanda.chiave) + '\t' + campo(comanda.palmare) + '\t'
        + campo(comanda.testo) + '\t' + campo(comanda.normalizzata) + '\t'
        + campo(tavoli.join(QLatin1Char(','))) + '\t' + (comanda.stampata ? "1" : "0") + '\n';
}

bool ComandeSospese::aggiungi(const QByteArray &righe, bool sincronizza)
{
    QFile file(m_percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (file.write(righe) != righe.size() || !file.flush())
        return false;
    // Synced: a commit may store the orders once the call returns.
    return !sincronizza || ::fsync(file.handle()) == 0;
}

void ComandeSospese::carica()
{
    QFile file(m_percorso);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray tutto = file.readAll();
    file.close();
    const QList<QByteArray> righe = tutto.split('\n');
    // The last piece follows the last line end: empty, or a line cut short.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
        const QList<QByteArray> c = righe.at(i).split('\t');
        if (c.value(0) == "+" && c.size() == 7) {
            Comanda comanda;
            comanda.chiave = leggiCampo(c.at(1));
            comanda.palmare = leggiCampo(c.at(2));
            comanda.testo = leggiCampo(c.at(3));
            comanda.normalizzata = leggiCampo(c.at(4));
            for (const QString &t : leggiCampo(c.at(5)).split(QLatin1Char(','), Qt::SkipEmptyParts))
                comanda.tavoli << t.toInt();
            comanda.stampata = c.at(6) == "1";
            m_perPalmare.insert(comanda.palmare, comanda);
        } else if (c.value(0) == "S" && c.size() == 3) {
            const auto it = m_perPalmare.find(leggiCampo(c.at(1)));
            if (it != m_perPalmare.end() && it->chiave == leggiCampo(c.at(2)))
                it->stampata = true;
        } else if (c.value(0) == "-" && c.size() == 2) {
            m_perPalmare.remove(leggiCampo(c.at(1)));
        }
    }
    // Written again with only what still waits.
    QSaveFile nuovo(m_percorso);
    if (!nuovo.open(QIODevice::WriteOnly))
        return;
    QByteArray contenuto;
    for (const Comanda &comanda : std::as_const(m_perPalmare))
        contenuto += riga(comanda);
    // Left as it was when it cannot be written: it reads the same.
    if (nuovo.write(contenuto) != contenuto.size() || !nuovo.commit())
        nuovo.cancelWriting();
}
