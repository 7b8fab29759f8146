/*
 * Reads one closed sale into a vector of lines through four queries that share the same two-column
 * key. A count on the header table comes first and ends the read when the sale does not exist. The
 * article lines follow in RIGA order and fill a map from RIGA to vector position, which the
 * variant and message queries then use to attach their rows. A failure on the way leaves as an
 * OperationError that names the sale.
 */
#include "ComandaExportVendita.h"

#include "Database.h"
#include "OperationError.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace ComandaExportVendita {

namespace {
QString errore(int progressivo, int frazionamento, const QString &testo)
{
    // The free text is filled in last, so a percent sign and digit inside a driver's message
    // cannot be taken for the place of one of the two numbers.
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
    // Tells the catch block whether the exception is the missing-sale one, already worded, or a
    // read failure still to be wrapped.
    bool mancante = false;
    try {
        QSqlQuery t = cuvo.exec(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM Venditat "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO"),
            chiave);
        // COUNT(*) returns a row even when nothing matches, so the zero is what marks a missing
        // sale.
        mancante = !t.next() || t.value(QStringLiteral("QUANTI")).toInt() == 0;
        if (mancante)
            throw OperationError(errore(progressivo, frazionamento, QStringLiteral("non trovata")));

        // Holds positions and not pointers, because righe may move its elements as it grows.
        QHash<int, size_t> indice; // RIGA -> line
        QSqlQuery d = cuvo.exec(
            QStringLiteral("SELECT RIGA, ARTICOLO, QTAORDINATA FROM Venditad "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA"),
            chiave);
        while (d.next()) {
            RigaVenditaExport r;
            r.articolo = d.value(QStringLiteral("ARTICOLO")).toInt();
            r.quantita = d.value(QStringLiteral("QTAORDINATA")).toDouble();
            // An empty stampa counts as "does not print"; calling it would throw.
            r.stampa = stampa && stampa(r.articolo);
            // Taken before the push_back, so the size is the position the line is about to get: 0
            // for the first one.
            indice.insert(d.value(QStringLiteral("RIGA")).toInt(), righe.size());
            righe.push_back(r);
        }

        // Variants and messages go with the line of their RIGA; those of no line are left out.
        const auto perRiga
            = [&](const QString &sql,
                  const std::function<void(RigaVenditaExport &, const QSqlQuery &)> &add) {
                  QSqlQuery q = cuvo.exec(sql, chiave);
                  while (q.next()) {
                      const auto i = indice.constFind(q.value(QStringLiteral("RIGA")).toInt());
                      if (i != indice.cend())
                          add(righe[*i], q);
                  }
              };
        perRiga(
            QStringLiteral("SELECT RIGA, ID_VARIANTE, PREZZO FROM M_Varianti "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA, ID_VARIANTE"),
            [](RigaVenditaExport &r, const QSqlQuery &q) {
                r.varianti.append({q.value(QStringLiteral("ID_VARIANTE")).toInt(),
                    q.value(QStringLiteral("PREZZO")).toDouble()});
            });
        perRiga(
            QStringLiteral("SELECT RIGA, ID_MESSAGGIO FROM W_Messaggi "
                           "WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO "
                           "ORDER BY RIGA, ID_MESSAGGIO"),
            [](RigaVenditaExport &r, const QSqlQuery &q) {
                r.messaggi.append(q.value(QStringLiteral("ID_MESSAGGIO")).toInt());
            });
    } catch (const std::exception &e) {
        if (mancante)
            throw;
        throw OperationError(errore(progressivo, frazionamento,
            QStringLiteral("non leggibile\n\r%1").arg(QString::fromUtf8(e.what()))));
    }
    return righe;
}

} // namespace ComandaExportVendita
