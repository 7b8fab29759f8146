#include "ContoLetture.h"

#include "Database.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QtGlobal>

QList<CartaCredito> LeggiCarteCredito(Database &cuvo)
{
    QSqlQuery q
        = cuvo.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM T_CarteCredito ORDER BY ID"));
    QList<CartaCredito> carte;
    while (q.next())
        carte << CartaCredito {q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()};
    return carte;
}

namespace {

struct Ultima {
    int numero = 0;
    QDateTime data;
};

// Only the latest row is read, not the till's whole history.
Ultima ultima(Database &db, int cassa)
{
    QSqlQuery q
        = db.exec(QStringLiteral("SELECT PROGRESSIVO, DATAEMISSIONEDOC FROM Venditat "
                                 "WHERE DOCUMENTOSTAMPATO = 'S' AND CASSA = :CASSA "
                                 "ORDER BY DATAEMISSIONEDOC DESC, PROGRESSIVO DESC LIMIT 1"),
            {{QStringLiteral("CASSA"), cassa}});
    Ultima u;
    if (q.next()) {
        u.numero = q.value(QStringLiteral("PROGRESSIVO")).toInt();
        u.data = q.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime();
    }
    return u;
}

} // namespace

int UltimaComandaStampata(Database &cuvo, Database *prova, int cassa)
{
    // A failure of the sale database travels: the cashier asked for the last document
    // and must not be handed number 0.
    Ultima u = ultima(cuvo, cassa);
    if (prova) {
        try {
            const Ultima p = ultima(*prova, cassa);
            if (p.numero != 0 && (!u.data.isValid() || p.data > u.data))
                u.numero = p.numero;
        } catch (const std::exception &e) {
            // The test bills are only looked at when they can be read: the sale
            // database's last document stands, the cause goes to the log.
            qWarning("UltimaComandaStampata: conti prova non letti: %s", e.what());
        }
    }
    return u.numero;
}
