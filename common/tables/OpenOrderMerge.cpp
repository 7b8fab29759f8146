/*
 * Moves quantities between open orders in the database and tidies the orders afterwards.
 * UnisciRigaComanda reads the source row, lets sommaARigaUguale look for an equal line in the
 * destination, calls aggiungiRiga when there is none, and last has togliDaSorgente reduce or
 * delete the source line. It can leave gaps in the numbering and does not touch the totals:
 * RinumeraRigheComanda and AggiornaTotaliComanda are separate calls, to be made once the lines are
 * in place. The working state lies in the tables, so each step sees what the one before it wrote.
 */
#include "OpenOrderMerge.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "RowWrite.h"
#include "SqlHelpers.h"
#include "SystemClock.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// OP, FRAZ and RIGA are the placeholder names of the statements below, so a key serves directly as
// their parameters.
QVariantMap chiave(int operazione, int frazionamento)
{
    return {{s("OP"), operazione}, {s("FRAZ"), frazionamento}};
}

QVariantMap chiave(int operazione, int frazionamento, int riga)
{
    QVariantMap k = chiave(operazione, frazionamento);
    k.insert(s("RIGA"), riga);
    return k;
}

// Copies the rows out before the caller writes: a line copied within its own order inserts into
// the very table being read.
std::vector<QSqlRecord> records(Database &db, const QString &sql, const QVariantMap &params)
{
    std::vector<QSqlRecord> rows;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        rows.push_back(q.record());
    return rows;
}

// Quantities are doubles: 0.1 + 0.2 differs from 0.3 by about 6e-17, and an exact comparison would
// keep a line with next to nothing on it.
bool stessaQuantita(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

const char *const kTabelleComanda[] = {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"};

} // namespace

// What decides whether two lines are the same.
struct OpenOrderMerge::Confronto {
    struct Variante {
        int id = 0;
        bool comparabile = true; // neither price-changed nor a variant set at each sale
    };
    std::vector<Variante> varianti;
    QSet<int> messaggi;
    // Counted beside the set, which drops repeats: messages 4 and 4 give the same set as a single
    // 4, but a count of 2.
    int nMessaggi = 0;

    bool operator==(const Confronto &b) const
    {
        if (varianti.size() != b.varianti.size())
            return false;
        // The order of the variants does not matter, as each is looked up by ID in the other line.
        // One that is not comparable finds no match even against its own ID, so a line carrying it
        // is never merged.
        for (const Variante &va : varianti) {
            bool trovata = false;
            for (const Variante &vb : b.varianti) {
                if (vb.id == va.id && va.comparabile && vb.comparabile) {
                    trovata = true;
                    break;
                }
            }
            if (!trovata)
                return false;
        }
        // Messages are compared by their IDs.
        return nMessaggi == b.nMessaggi && messaggi == b.messaggi;
    }
};

OpenOrderMerge::OpenOrderMerge(Database &db, QString operatore)
    : m_db(db)
    , m_operatore(std::move(operatore))
{
}

QVariantMap OpenOrderMerge::stamp(QVariantMap values) const
{
    values.insert(AuditStamp::values(m_operatore));
    return values;
}

void OpenOrderMerge::copiaRigheFiglie(const QString &tabella, const QStringList &colonne,
    const QVariantMap &sorgente, const QVariantMap &destinazione)
{
    // Names cannot be bound as parameters, so they are put into the text; aggiungiRiga passes them
    // as literals. colonne must not be empty, as its first entry gives the order.
    const QString sql = s("SELECT %1 FROM %2 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ "
                          "AND RIGA = :RIGA ORDER BY %3")
                            .arg(colonne.join(s(", ")), tabella, colonne.first());
    for (const QSqlRecord &r : records(m_db, sql, sorgente)) {
        QVariantMap riga = {{s("PROGRESSIVO"), destinazione.value(s("OP"))},
            {s("FRAZIONAMENTO"), destinazione.value(s("FRAZ"))},
            {s("RIGA"), destinazione.value(s("RIGA"))}};
        for (const QString &c : colonne)
            riga.insert(c, r.value(c));
        RowWrite::insertRow(m_db, tabella, stamp(riga));
    }
}

OpenOrderMerge::Confronto OpenOrderMerge::leggi(int operazione, int frazionamento, int riga)
{
    Confronto r;
    const QVariantMap key = chiave(operazione, frazionamento, riga);
    // The left join keeps a variant that T_varianti does not hold: its FL_MODIFICABILE is null,
    // reads as an empty text and leaves it comparable. An inner join would drop it, and the line
    // would seem to have fewer variants.
    QSqlQuery v
        = m_db.exec(s("SELECT W.ID_VARIANTE, W.FL_PREZZOVARIATO, V.FL_MODIFICABILE FROM W_Varianti "
                      "W LEFT JOIN T_varianti V ON V.ID = W.ID_VARIANTE "
                      "WHERE W.PROGRESSIVO = :OP AND W.FRAZIONAMENTO = :FRAZ AND W.RIGA = :RIGA"),
            key);
    while (v.next())
        r.varianti.push_back({v.value(QStringLiteral("ID_VARIANTE")).toInt(),
            v.value(QStringLiteral("FL_PREZZOVARIATO")).toString() != QLatin1String("S")
                && v.value(QStringLiteral("FL_MODIFICABILE")).toString() != QLatin1String("S")});
    QSqlQuery m = m_db.exec(s("SELECT ID_MESSAGGIO FROM W_Messaggi "
                              "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA"),
        key);
    while (m.next()) {
        r.messaggi.insert(m.value(QStringLiteral("ID_MESSAGGIO")).toInt());
        ++r.nMessaggi;
    }
    return r;
}

// Adds the quantity to a line of the destination that is the same article as it was
// ordered (price, variants, messages alike); false when there is none.
bool OpenOrderMerge::sommaARigaUguale(int opDestinazione, int frazDestinazione, const Riga &l,
    double quantita, const QSqlRecord &sorg)
{
    QVariantMap destKey = chiave(opDestinazione, frazDestinazione);
    destKey.insert(s("ART"), l.articolo);
    const std::vector<QSqlRecord> candidate = records(m_db,
        s("SELECT RIGA, FL_PREZZOVARIATO FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
          "FRAZIONAMENTO = :FRAZ AND ARTICOLO = :ART ORDER BY RIGA"),
        destKey);
    const bool modificabile
        = SqlHelpers::primo(m_db, s("SELECT FL_MODIFICABILE FROM Tab_arti WHERE ID = :ID"),
              {{s("ID"), l.articolo}})
              .toString()
        == QLatin1String("S");
    const bool prezzoVariato = sorg.value(s("FL_PREZZOVARIATO")).toString() == QLatin1String("S");

    // Unit prices are not compared as numbers; the flags decide. A modifiable article or a source
    // price changed by hand rules the merge out before any variants or messages are read.
    if (!candidate.empty() && !modificabile && !prezzoVariato) {
        const Confronto rs = leggi(l.operazione, l.frazionamento, l.riga);
        for (const QSqlRecord &c : candidate) {
            if (c.value(QStringLiteral("FL_PREZZOVARIATO")).toString() == QLatin1String("S"))
                continue;
            const int riga = c.value(QStringLiteral("RIGA")).toInt();
            if (!(rs == leggi(opDestinazione, frazDestinazione, riga)))
                continue;
            QVariantMap p = chiave(opDestinazione, frazDestinazione, riga);
            p.insert({{s("QTA"), quantita}, {s("TRANS"), l.nrTransazione},
                {s("ESP"), l.flRecordEsportato}});
            m_db.exec(s("UPDATE TempVenditad SET QTAORDINATA = QTAORDINATA + :QTA, "
                        "NR_TRANSAZIONE = :TRANS, FL_RECORDESPORTATO = :ESP "
                        "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA"),
                p);
            return true;
        }
    }
    return false;
}

// A new line at the end of the destination, with what belongs to the source line and its
// variants and messages.
void OpenOrderMerge::aggiungiRiga(int opDestinazione, int frazDestinazione, const Riga &l,
    double quantita, const QSqlRecord &sorg)
{
    const QVariantMap sorgKey = chiave(l.operazione, l.frazionamento, l.riga);
    const int riga = SqlHelpers::primo(m_db,
                         s("SELECT MAX(RIGA) FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
                           "FRAZIONAMENTO = :FRAZ"),
                         chiave(opDestinazione, frazDestinazione))
                         .toInt()
        + 1;
    QVariantMap linea = {{s("PROGRESSIVO"), opDestinazione}, {s("FRAZIONAMENTO"), frazDestinazione},
        {s("RIGA"), riga}, {s("ARTICOLO"), l.articolo}, {s("DESCRIZIONE"), l.descrizione},
        {s("QTAORDINATA"), quantita}, {s("PREZZOUNITARIO"), l.prezzoUnitario},
        {s("NR_TRANSAZIONE"), l.nrTransazione}, {s("FL_RECORDESPORTATO"), l.flRecordEsportato}};
    // What belongs to the line itself travels with it (its VAT rate above all).
    for (const char *f : {"IVA", "NR_FATT_MOLT", "CT_CAMERIERE", "DT_ORDINAZIONE",
             "FL_PREZZOVARIATO", "FL_VARIANTIMESSAGGI"}) {
        if (!sorg.isEmpty())
            linea.insert(s(f), sorg.value(s(f)));
    }
    RowWrite::insertRow(m_db, s("TempVenditad"), linea);
    const QVariantMap destinazione = chiave(opDestinazione, frazDestinazione, riga);
    copiaRigheFiglie(s("W_Varianti"),
        {s("ID_VARIANTE"), s("DESCRIZIONE"), s("PREZZO"), s("FL_PREZZOVARIATO")}, sorgKey,
        destinazione);
    copiaRigheFiglie(s("W_Messaggi"), {s("ID_MESSAGGIO"), s("DESCRIZIONE")}, sorgKey, destinazione);
}

// The moved quantity leaves the source line; the whole line goes when all of it moved.
void OpenOrderMerge::togliDaSorgente(const QVariantMap &sorgKey, double quantita)
{
    // Read again: a line merged into its own order has just grown.
    const double qta = SqlHelpers::primo(m_db,
        s("SELECT QTAORDINATA FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ "
          "AND RIGA = :RIGA"),
        sorgKey)
                           .toDouble();
    // Within one order the line may have matched itself: moving 3 from a line of 3 first makes it
    // 6, and 6 - 3 leaves 3. Against the quantity read before the merge, the line would be
    // deleted. The difference is stored as it is, so quantita has to stay within what the line
    // holds.
    if (!stessaQuantita(qta, quantita)) {
        QVariantMap p = sorgKey;
        p.insert(s("QTA"), qta - quantita);
        m_db.exec(s("UPDATE TempVenditad SET QTAORDINATA = :QTA "
                    "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA"),
            p);
    } else {
        // Variants and messages go too; left behind, they would attach to the next line given this
        // RIGA.
        for (const char *t : {"W_Varianti", "W_Messaggi", "TempVenditad"})
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
                                     ":FRAZ AND RIGA = :RIGA")
                          .arg(QLatin1String(t)),
                sorgKey);
    }
}

void OpenOrderMerge::UnisciRigaComanda(
    int opDestinazione, int frazDestinazione, bool togli, const Riga &l, double quantita)
{
    const QVariantMap sorgKey = chiave(l.operazione, l.frazionamento, l.riga);
    const std::vector<QSqlRecord> sorgenti = records(m_db,
        s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = "
          ":RIGA"),
        sorgKey);
    // Without a source row the quantity is still added from the fields of l, and there is nothing
    // to take away.
    const QSqlRecord sorg = sorgenti.empty() ? QSqlRecord() : sorgenti.front();

    // Adding comes before taking away, because aggiungiRiga copies the variants and messages that
    // togliDaSorgente may delete.
    if (!sommaARigaUguale(opDestinazione, frazDestinazione, l, quantita, sorg))
        aggiungiRiga(opDestinazione, frazDestinazione, l, quantita, sorg);
    if (togli && !sorg.isEmpty())
        togliDaSorgente(sorgKey, quantita);
}

void OpenOrderMerge::RinumeraRigheComanda(int operazione, int frazionamento)
{
    const std::vector<QSqlRecord> righe = records(m_db,
        s("SELECT RIGA FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER "
          "BY RIGA"),
        chiave(operazione, frazionamento));
    int i = 0;
    for (const QSqlRecord &r : righe) {
        ++i;
        const int riga = r.value(QStringLiteral("RIGA")).toInt();
        if (riga == i)
            continue;
        // Lines come in rising order, so number i is always free by now.
        QVariantMap p = chiave(operazione, frazionamento, riga);
        p.insert(s("NUOVA"), i);
        for (const char *t : {"W_Varianti", "W_Messaggi", "TempVenditad"})
            m_db.exec(QStringLiteral("UPDATE %1 SET RIGA = :NUOVA "
                                     "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = "
                                     ":RIGA")
                          .arg(QLatin1String(t)),
                p);
    }
}

void OpenOrderMerge::AggiornaTotaliComanda(int operazione, int frazionamento)
{
    const QVariantMap key = chiave(operazione, frazionamento);
    // Lines of 2 at 7.00 and 1 at 5.00 give 19.00. Prices in W_Varianti take no part, and the null
    // sum of an order without lines reads as 0.
    const double totale = SqlHelpers::primo(m_db,
        s("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
          "FRAZIONAMENTO = :FRAZ"),
        key)
                              .toDouble();
    QVariantMap p = key;
    p.insert(s("TOT"), totale);
    m_db.exec(s("UPDATE TempVenditat SET IMPORTO = :TOT, IMPORTONETTO = :TOT, IMPCONTANTI = :TOT, "
                "SUBTOTALE = :TOT WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        p);
}

void OpenOrderMerge::DeleteRigheComanda(const QString &tabella, int operazione, int frazionamento)
{
    QString nome;
    // The name in the statement comes from the fixed list, not from the caller: "w_varianti" finds
    // W_Varianti, and an unknown name throws before a row is deleted.
    for (const char *t : kTabelleComanda)
        if (tabella.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            nome = QLatin1String(t);
    if (nome.isEmpty())
        throw DbError(QStringLiteral("Tabella della comanda non valida: %1").arg(tabella));
    m_db.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ")
                  .arg(nome),
        chiave(operazione, frazionamento));
}

void OpenOrderMerge::DeleteComanda(int operazione, int frazionamento)
{
    for (const char *t : kTabelleComanda)
        DeleteRigheComanda(QLatin1String(t), operazione, frazionamento);
}

QString OpenOrderMerge::ContoInConteggio(int operazione, int frazionamento)
{
    QSqlQuery q = m_db.exec(s("SELECT TIPOCONTO, NTAVOLO FROM TempVenditat WHERE PROGRESSIVO = :OP "
                              "AND FRAZIONAMENTO = :FRAZ"),
        chiave(operazione, frazionamento));
    // Anything but "NO" refuses, an empty or null TIPOCONTO included; blanks around it are
    // ignored, letter case is not.
    if (!q.next()
        || q.value(QStringLiteral("TIPOCONTO")).toString().trimmed() == QLatin1String("NO"))
        return {};
    // s() reads Latin-1, where the two UTF-8 bytes of è would become two wrong letters, so the
    // last part goes through fromUtf8.
    return s("Operazione non consentita. Il tavolo ")
        + q.value(QStringLiteral("NTAVOLO")).toString() + s("\n\r")
        + QString::fromUtf8("è già in fase di conteggio");
}

bool OpenOrderMerge::HaRighe(int operazione, int frazionamento)
{
    // COUNT gives 0 for an order without lines, so that case needs no test of its own.
    return SqlHelpers::primo(m_db,
               s("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
                 ":FRAZ"),
               chiave(operazione, frazionamento))
               .toInt()
        > 0;
}
