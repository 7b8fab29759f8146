/*
 * Compares the reversed lines of an order part with its sold lines and describes the first
 * mismatch. ControllaStorni reads the lines once, splits them by the sign of the quantity and
 * pairs each reversal with a sold line of the same article. avvisoStorno then compares variants,
 * messages and price, and the quantity last, fetching variants and messages from the caller's
 * tables as needed. The check only reads the database; Domanda turns its warning into the question
 * for the user.
 */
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

// Fifteen significant digits hide binary noise and drop trailing zeros: 2.0 reads "2", and 0.1 +
// 0.2 reads "0.3".
QString quantita(double x)
{
    return QString::number(x, 'g', 15);
}

QString virgolette(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The sale whose reversals are checked, in the caller's tables.
struct Vendita {
    // Both are references, so a Vendita must not outlive the call that was given the database and
    // the table names.
    Database &db;
    const Tabelle &t;
    int progressivo = 0;
    int frazionamento = 0;
};

// The rows come in no set order, so the result is to be compared by content and not by position.
QList<int> varianti(const Vendita &s, int riga)
{
    QList<int> ids;
    QSqlQuery q = s.db.exec(QStringLiteral("SELECT ID_VARIANTE FROM %1 WHERE PROGRESSIVO = :P "
                                           "AND FRAZIONAMENTO = :F AND RIGA = :R")
                                .arg(s.t.varianti),
        {{QStringLiteral("P"), s.progressivo}, {QStringLiteral("F"), s.frazionamento},
            {QStringLiteral("R"), riga}});
    const DbRow row(q);
    while (q.next())
        ids << row.integer(QStringLiteral("ID_VARIANTE"));
    return ids;
}

// The line's messages that count: those still in use in T_messaggi.
QSet<int> messaggi(const Vendita &s, int riga)
{
    QSet<int> ids;
    QSqlQuery q = s.db.exec(QStringLiteral("SELECT w.ID_MESSAGGIO AS ID FROM %1 w, T_messaggi m "
                                           "WHERE w.PROGRESSIVO = :P AND w.FRAZIONAMENTO = :F "
                                           "AND w.RIGA = :R AND m.ID = w.ID_MESSAGGIO AND "
                                           "m.FL_CANCELLA = 'N'")
                                .arg(s.t.messaggi),
        {{QStringLiteral("P"), s.progressivo}, {QStringLiteral("F"), s.frazionamento},
            {QStringLiteral("R"), riga}});
    const DbRow row(q);
    while (q.next())
        ids.insert(row.integer(QStringLiteral("ID")));
    return ids;
}

// The warning of a reversed line `s` against the sold line `v` of its article (none:
// not sold); empty when the reversal matches what was sold.
QString avvisoStorno(const Vendita &vendita, const Riga &s, const Riga *v)
{
    // This test must stay first, as everything below reads through v.
    if (!v)
        return QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
            + QStringLiteral(" è stato stornato ") + QStringLiteral("\r")
            + QStringLiteral("ma non è presente nella comanda");
    // Sold variants 3 and 7 against a reversal with 3 alone differ in size; against 3 and 9 the
    // sizes agree, but 7 is not found.
    const QList<int> varV = varianti(vendita, v->riga), varS = varianti(vendita, s.riga);
    bool variantiDiverse = varV.size() != varS.size();
    for (int id : varV)
        variantiDiverse = variantiDiverse || !varS.contains(id);
    // As sets, the messages compare equal whatever their order.
    const bool messaggiDiversi = messaggi(vendita, v->riga) != messaggi(vendita, s.riga);
    const bool prezzoDiverso = v->prezzo != s.prezzo;
    // The differences are gathered so that one warning names them together, such as "le varianti,
    // il prezzo". A line that differs here returns before its quantity is looked at.
    if (variantiDiverse || messaggiDiversi || prezzoDiverso) {
        QStringList aspetti;
        if (variantiDiverse)
            aspetti << QStringLiteral("le varianti");
        if (messaggiDiversi)
            aspetti << QStringLiteral("i messaggi");
        if (prezzoDiverso)
            aspetti << QStringLiteral("il prezzo");
        return QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
            + QStringLiteral(" è stato stornato") + QStringLiteral("\r")
            + QStringLiteral("ma differisce da quello venduto per ")
            + aspetti.join(QStringLiteral(", "));
    }
    // The reversed quantity is negative, so its sign is turned: 2 sold against -3 gives 2 < 3 and
    // a warning, while -2 passes.
    if (v->qta < -s.qta)
        return QStringLiteral("Attenzione!!! l'articolo ") + virgolette(s.descrizione)
            + QStringLiteral("\r") + QStringLiteral("è stato stornato per qta: ") + quantita(-s.qta)
            + QStringLiteral("\r") + QStringLiteral("ma è stato venduto per qta: ")
            + quantita(v->qta);
    return {};
}

} // namespace

Esito ControllaStorni(Database &db, const Tabelle &t, int progressivo, int frazionamento)
{
    const QVariantMap chiave
        = {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}};
    // The block below ends the query on the lines before the queries on variants and messages
    // begin.
    QList<Riga> vendute, stornate;
    {
        // The table names are the caller's own datasets', never outside input.
        QSqlQuery q = db.exec(QStringLiteral("SELECT RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, "
                                             "PREZZOUNITARIO FROM %1 WHERE PROGRESSIVO = :P AND "
                                             "FRAZIONAMENTO = :F ORDER BY RIGA")
                                  .arg(t.righe),
            chiave);
        const DbRow row(q);
        // A quantity of 0 goes with the sold lines; only one below 0 makes a reversal.
        while (q.next()) {
            Riga r;
            r.leggi(row);
            (r.qta < 0 ? stornate : vendute) << r;
        }
    }
    Esito esito;
    // Without reversals the result stays empty and no variants or messages are read.
    if (stornate.isEmpty())
        return esito;

    const Vendita vendita {db, t, progressivo, frazionamento};
    for (const Riga &s : stornate) {
        // The lines were read in RIGA order, so the sold line with the lowest RIGA is the one
        // compared. The pointer stays valid because vendute no longer changes.
        const Riga *v = nullptr;
        for (const Riga &c : vendute) {
            if (c.articolo == s.articolo) {
                v = &c;
                break;
            }
        }
        const QString avviso = avvisoStorno(vendita, s, v);
        // An empty warning means this reversal matches, and the loop goes on to the next.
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

// The warning is taken as it is, so the caller should test avviso first: an empty one would leave
// the bare question after two line breaks.
QString Domanda(const Esito &esito)
{
    return esito.avviso + QStringLiteral("\r\r")
        + QStringLiteral("Si desidera proseguire ugualmente?");
}

} // namespace ControlloStorni
