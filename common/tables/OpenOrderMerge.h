#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QSqlRecord;

class Database;

// The open-order work the table commands of both sale programs share (joining tables,
// moving an order or part of it to another table): one line's quantity moved into
// another order, where it is added to an equal line or appended as the order's new
// last line with its variants and messages; the lines of an order renumbered 1..n with
// their variants and messages; an order's total; an order deleted; the check that an
// order's bill is being counted.
//
// Two lines are equal when they have the same article, the article and neither line's
// price was changed by hand, and they have the same variants (none of them modifiable
// or changed by hand) and the same messages.
//
// Runs inside the caller's transaction (the caller holds the table lock). Failures
// throw DbError; nothing is swallowed.
class OpenOrderMerge {
public:
    // db: the sale database (TempVenditat, TempVenditad, W_Varianti, W_Messaggi);
    // operatore: the UTENTE of the audit stamp of the rows written (empty for none).
    explicit OpenOrderMerge(Database &db, QString operatore = {});

    // The source line as the caller read it.
    struct Riga {
        int operazione = 0;
        int frazionamento = 0;
        int riga = 0;
        int articolo = 0;
        QString descrizione;
        double prezzoUnitario = 0;
        double nrTransazione = 0;
        QString flRecordEsportato;
    };

    // Moves quantita of the source line into the destination order; with togli the
    // source line loses that quantity (and goes, with its variants and messages, when
    // all of it moved).
    void UnisciRigaComanda(int opDestinazione, int frazDestinazione, bool togli,
        const Riga &sorgente, double quantita);
    // RIGA 1..n in RIGA order; variants and messages follow their line.
    void RinumeraRigheComanda(int operazione, int frazionamento);
    // IMPORTO, IMPORTONETTO, IMPCONTANTI and SUBTOTALE = the sum of QTAORDINATA x
    // PREZZOUNITARIO of the lines (0 without lines); nothing without a header.
    void AggiornaTotaliComanda(int operazione, int frazionamento);
    // The header, lines, variants and messages of the order.
    void DeleteComanda(int operazione, int frazionamento);
    // One of the order's tables (TEMPVENDITAT, TEMPVENDITAD, W_VARIANTI, W_MESSAGGI, any
    // letter case); DbError for any other name.
    void DeleteRigheComanda(const QString &tabella, int operazione, int frazionamento);
    // The refusal of a bill being counted ("Operazione non consentita. Il tavolo " ...):
    // empty when the order has no header or its TIPOCONTO is "NO".
    QString ContoInConteggio(int operazione, int frazionamento);
    // The order has lines.
    bool HaRighe(int operazione, int frazionamento);

private:
    struct Confronto;
    Confronto leggi(int operazione, int frazionamento, int riga);
    bool sommaARigaUguale(int opDestinazione, int frazDestinazione, const Riga &l, double quantita,
        const QSqlRecord &sorg);
    void aggiungiRiga(int opDestinazione, int frazDestinazione, const Riga &l, double quantita,
        const QSqlRecord &sorg);
    void togliDaSorgente(const QVariantMap &sorgKey, double quantita);
    QVariantMap stamp(QVariantMap values) const;
    // The rows of a line's table of variants or messages, by the given columns (the first
    // orders them), copied from the source line's key onto the destination line's key.
    void copiaRigheFiglie(const QString &tabella, const QStringList &colonne,
        const QVariantMap &sorgente, const QVariantMap &destinazione);

    Database &m_db;
    QString m_operatore;
};
