/*
 * Loads a closed sale for the export, identified by its PROGRESSIVO and FRAZIONAMENTO. The header
 * is checked first, then the lines are read in RIGA order, and the variants and messages are
 * attached to them through a map from RIGA to position. The result is returned whole: a failure in
 * any query throws, with the sale's number in the text, and discards what was read so far.
 */
#include "ComandaExportVendita.h"

#include "Database.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace ComandaExportVendita {

namespace {
QString errore(int progressivo, int frazionamento, const QString &testo)
{
    return QStringLiteral("TDmExportComanda.EsportaVendita: vendita nr. %1/%2 %3")
        .arg(progressivo)
        .arg(frazionamento)
        .arg(testo);
}
} // namespace

std::vector<RigaVenditaExport> Leggi(Database &cuvo, int progressivo, int frazionamento,
    const std::function<bool(int articolo)> &stampa)
{
    const QVariantMap chiave {{QStringLiteral("PROGRESSIVO"), progressivo},
        {QStringLiteral("FRAZIONAMENTO"), frazionamento}};
    std::vector<RigaVenditaExport> righe;
    // Tells the catch below whether the error already carries the sale's number and must pass
    // unchanged.
    bool mancante = false;
    try {
        QSqlQuery t = cuvo.exec(
            QStringLiteral("SELECT COUNT(*) FROM Venditat "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO"),
            chiave);
        mancante = !t.next() || t.value(0).toInt() == 0;
        if (mancante)
            throw std::runtime_error(
                errore(progressivo, frazionamento, QStringLiteral("non trovata")).toStdString());

        // Holds positions, not pointers, because push_back may move the lines while the vector
        // grows.
        QHash<int, size_t> indice; // RIGA -> line
        QSqlQuery d = cuvo.exec(
            QStringLiteral("SELECT RIGA, ARTICOLO, QTAORDINATA FROM Venditad "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA"),
            chiave);
        while (d.next()) {
            RigaVenditaExport r;
            r.articolo = d.value(1).toInt();
            r.quantita = d.value(2).toDouble();
            // Without a stampa function no line is marked as printing.
            r.stampa = stampa && stampa(r.articolo);
            // Taken before push_back, so size() is the position the line is about to get: the
            // first line read maps to 0, the second to 1.
            indice.insert(d.value(0).toInt(), righe.size());
            righe.push_back(r);
        }

        QSqlQuery v = cuvo.exec(
            QStringLiteral("SELECT RIGA, ID_VARIANTE, PREZZO FROM M_Varianti "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA, ID_VARIANTE"),
            chiave);
        while (v.next()) {
            const auto i = indice.constFind(v.value(0).toInt());
            // A variant whose RIGA has no line in the sale is dropped; the messages below follow
            // the same rule.
            if (i != indice.cend())
                righe[*i].varianti.append({v.value(1).toInt(), v.value(2).toDouble()});
        }

        QSqlQuery m = cuvo.exec(
            QStringLiteral("SELECT RIGA, ID_MESSAGGIO FROM W_Messaggi "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA, ID_MESSAGGIO"),
            chiave);
        while (m.next()) {
            const auto i = indice.constFind(m.value(0).toInt());
            if (i != indice.cend())
                righe[*i].messaggi.append(m.value(1).toInt());
        }
    } catch (const std::exception &e) {
        // Rethrown as it is, otherwise the not-found text would be wrapped in a second, misleading
        // one.
        if (mancante)
            throw;
        throw std::runtime_error(errore(progressivo, frazionamento,
            QStringLiteral("non leggibile\n\r%1").arg(QString::fromUtf8(e.what())))
                                     .toStdString());
    }
    return righe;
}

} // namespace ComandaExportVendita
