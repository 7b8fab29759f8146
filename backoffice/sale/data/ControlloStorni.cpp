#include "ControlloStorni.h"

#include "Database.h"
#include "DbRow.h"
#include "RigaVenduta.h"

#include <QList>
#include <QSet>
#include <QSqlQuery>

namespace ControlloStorni {

namespace {

using Riga = RigaVenduta;

QString quantita(double x)
{
    return QString::number(x, 'g', 15);
}

QString virgolette(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

Esito ControllaStorni(Database &db, const Tabelle &t, int progressivo, int frazionamento)
{
    const QVariantMap chiave
        = {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}};
    QList<Riga> vendute, stornate;
    {
        // The table names are the caller's own datasets', never outside input.
        QSqlQuery q = db.exec(QStringLiteral("SELECT RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, "
                                             "PREZZOUNITARIO FROM %1 WHERE PROGRESSIVO = :P AND "
                                             "FRAZIONAMENTO = :F ORDER BY RIGA")
                                  .arg(t.righe),
            chiave);
        const DbRow row(q);
        while (q.next()) {
            Riga r;
            r.leggi(row);
            (r.qta < 0 ? stornate : vendute) << r;
        }
    }
    Esito esito;
    if (stornate.isEmpty())
        return esito;

    auto varianti = [&](int riga) {
        QList<int> ids;
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID_VARIANTE FROM %1 WHERE PROGRESSIVO = :P "
                                             "AND FRAZIONAMENTO = :F AND RIGA = :R")
                                  .arg(t.varianti),
            {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                {QStringLiteral("R"), riga}});
        const DbRow row(q);
        while (q.next())
            ids << row.integer(QStringLiteral("ID_VARIANTE"));
        return ids;
    };
    // The line's messages that count: those still in use in T_messaggi.
    auto messaggi = [&](int riga) {
        QSet<int> ids;
        QSqlQuery q = db.exec(QStringLiteral("SELECT w.ID_MESSAGGIO AS ID FROM %1 w, T_messaggi m "
                                             "WHERE w.PROGRESSIVO = :P AND w.FRAZIONAMENTO = :F "
                                             "AND w.RIGA = :R AND m.ID = w.ID_MESSAGGIO AND "
                                             "m.FL_CANCELLA = 'N'")
                                  .arg(t.messaggi),
            {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                {QStringLiteral("R"), riga}});
        const DbRow row(q);
        while (q.next())
            ids.insert(row.integer(QStringLiteral("ID")));
        return ids;
    };

    for (const Riga &s : stornate) {
        const Riga *v = nullptr;
        for (const Riga &c : vendute) {
            if (c.articolo == s.articolo) {
                v = &c;
                break;
            }
        }
        QString avviso;
        if (!v) {
            avviso = QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
                + QStringLiteral(" è stato stornato ") + QStringLiteral("\r")
                + QStringLiteral("ma non è presente nella comanda");
        } else {
            const QList<int> varV = varianti(v->riga), varS = varianti(s.riga);
            bool variantiDiverse = varV.size() != varS.size();
            for (int id : varV)
                variantiDiverse = variantiDiverse || !varS.contains(id);
            const bool messaggiDiversi = messaggi(v->riga) != messaggi(s.riga);
            const bool prezzoDiverso = v->prezzo != s.prezzo;
            if (variantiDiverse || messaggiDiversi || prezzoDiverso) {
                QStringList aspetti;
                if (variantiDiverse)
                    aspetti << QStringLiteral("le varianti");
                if (messaggiDiversi)
                    aspetti << QStringLiteral("i messaggi");
                if (prezzoDiverso)
                    aspetti << QStringLiteral("il prezzo");
                avviso = QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
                    + QStringLiteral(" è stato stornato") + QStringLiteral("\r")
                    + QStringLiteral("ma differisce da quello venduto per ")
                    + aspetti.join(QStringLiteral(", "));
            } else if (v->qta < -s.qta) {
                avviso = QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
                    + QStringLiteral("\r") + QStringLiteral("è stato stornato per qta: ")
                    + quantita(-s.qta) + QStringLiteral("\r")
                    + QStringLiteral("ma è stato venduto per qta: ") + quantita(v->qta);
            }
        }
        if (!avviso.isEmpty()) {
            esito.avviso = avviso;
            esito.riga = s.riga;
            esito.articolo = s.articolo;
            esito.qta = s.qta;
            return esito;
        }
    }
    return esito;
}

QString Domanda(const Esito &esito)
{
    return esito.avviso + QStringLiteral("\r\r")
        + QStringLiteral("Si desidera proseguire ugualmente?");
}

} // namespace ControlloStorni
