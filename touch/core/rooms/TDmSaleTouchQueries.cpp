// Queries of a table, its order and the rooms.
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"
#include "Table.h"
#include "TableErrors.h"
#include "TouchCodeTables.h"
#include "TouchTableName.h"

#include <QSet>

using namespace SaleTouchSql;

// Also reads single numeric columns, such as the waiter or the counter's customer, not just
// counts. No row and NULL both come back as 0, because an invalid or null QVariant converts to 0.
int TDmSaleTouch::countQuery(const QString &sql, const QVariantMap &params)
{
    // A failure travels: a room whose count cannot be read must not show 0 tables, nor
    // a merge take an order for one without lines.
    return scalar(m_cuvo, sql, params).toInt();
}

void TDmSaleTouch::GetDatiTavolo(int &frazionamento, int &operazione, int tavolo, TableState &stato,
    int &postiUnione, int &posti)
{
    // Everything is reset before the query, so a table without a row reads as free, with order 0/0
    // and no seats. NULL columns give the same zeros, and callers cannot tell the two cases apart.
    frazionamento = operazione = postiUnione = posti = 0;
    stato = TableState::Libero;
    QSqlQuery q = m_cuvo.exec(
        s("SELECT NR_OP_FRAZIONAMENTO, NR_OP_PROGRESSIVO, FL_STATO, NR_POSTI_UNIONE, NR_POSTI "
          "FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"), tavolo}});
    if (!q.next())
        return;
    frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
    operazione = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    stato = TableStateCode(q.value(QStringLiteral("FL_STATO")).toString());
    postiUnione = q.value(QStringLiteral("NR_POSTI_UNIONE")).toInt();
    posti = q.value(QStringLiteral("NR_POSTI")).toInt();
}

void TDmSaleTouch::GetOperazioneTavolo(int tavolo, int &operazione, int &frazionamento)
{
    // Here -1 means that the table has no row, while a table whose order columns are NULL gives 0.
    // GetDatiTavolo returns 0 in both cases.
    operazione = frazionamento = -1;
    QSqlQuery q = m_cuvo.exec(
        s("SELECT NR_OP_PROGRESSIVO, NR_OP_FRAZIONAMENTO FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"), tavolo}});
    if (!q.next())
        return;
    operazione = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
}

bool TDmSaleTouch::FiltraArticoliComanda(int operazione, int frazionamento)
{
    Table &t = *m_articoliComanda;
    // The same key at both ends narrows the table to one order. The range stays set on the shared
    // m_articoliComanda after the return, with the cursor sent to the first line, so later users
    // of that table see this order until another range is set.
    t.setRange({operazione, frazionamento}, {operazione, frazionamento});
    t.refresh();
    t.first();
    return !t.isEmpty();
}

// Gives an invalid QDateTime when the order has no header or its time is NULL.
QDateTime TDmSaleTouch::GetDataInserimentoComanda(int frazionamento, int operazione)
{
    return scalar(m_cuvo,
        s("SELECT DATAINSERIMENTO FROM TempVenditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
          ":FRAZ"),
        orderKey(operazione, frazionamento))
        .toDateTime();
}

// 0 stands for no waiter, whether the header is missing or OPERATORE is NULL;
// scriviTestataSpostata then leaves the column out of the new header.
int TDmSaleTouch::GetCameriereComanda(int operazione, int frazionamento)
{
    return countQuery(
        s("SELECT OPERATORE FROM TempVenditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        orderKey(operazione, frazionamento));
}

// One line whose article has FLAGLT 'S' is enough for "T"; otherwise the state is "C", even for an
// order without lines. The result never says that a table is free: aggiornaSorgenteSpostata checks
// for remaining lines before it asks for a state.
void TDmSaleTouch::GetStatoComanda(int operazione, int frazionamento, QString &stato, int tavolo)
{
    Q_UNUSED(frazionamento);
    Q_UNUSED(tavolo);
    // Any fraction of the operation counts, as the handhelds write them.
    const int fine = scalar(m_cuvo,
        s("SELECT COUNT(*) FROM TempVenditad D, Tab_arti A WHERE D.PROGRESSIVO = :OP AND A.ID = "
          "D.ARTICOLO "
          "AND A.FLAGLT = 'S'"),
        {{s("OP"),
            operazione}}).toInt();
    stato = fine > 0 ? s("T") : s("C");
}

// The table's own cover article wins when it is above 0; NULL, 0 or a missing row falls back to
// the parameter row. The result is 0 if that has none either.
int TDmSaleTouch::articoloCoperto(int tavolo)
{
    const int proprio = scalar(m_cuvo, s("SELECT CT_ARTICOLO_COPERTO FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"), tavolo}}).toInt();
    if (proprio > 0)
        return proprio;
    return scalar(m_cuvo, s("SELECT CODICECOPERTO FROM Cliente WHERE ID = 1"), {}).toInt();
}

// Covers are ordinary order lines with the cover article, so their quantities are added up: lines
// of 2 and 3 give 5. SUM over no lines is NULL and becomes 0, and the cast drops any fraction of
// the total, so 2.5 gives 2.
int TDmSaleTouch::GetNrCopertiComanda(int operazione, int frazionamento, int tavolo)
{
    QVariantMap p = orderKey(operazione, frazionamento);
    p.insert(s("ART"), articoloCoperto(tavolo));
    return int(scalar(m_cuvo,
        s("SELECT SUM(QTAORDINATA) FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
          ":FRAZ "
          "AND ARTICOLO = :ART"),
        p)
                   .toDouble());
}

// A missing row, a NULL room and room 0 all read as 0 and throw EUnione, so a returned room is
// never 0. The prefix opens the message, directly followed by the table number.
int TDmSaleTouch::GetSalaTavolo(const QString &prefisso, int tavolo)
{
    const int sala = scalar(m_cuvo, s("SELECT ID_SALA FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"),
            tavolo}}).toInt();
    if (sala == 0)
        throw EUnione(
            prefisso + QString::number(tavolo) + s(" inesistente o non presente in sala!"));
    return sala;
}

// -1 means no such table; a table whose column is NULL gives 0.
int TDmSaleTouch::GetNrPostiUnione(int tavolo)
{
    QSqlQuery q = m_cuvo.exec(
        s("SELECT NR_POSTI_UNIONE FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    return q.next() ? q.value(QStringLiteral("NR_POSTI_UNIONE")).toInt() : -1;
}

QList<StatoTavolo> TDmSaleTouch::StatiTavoli()
{
    return LeggiStatiTavoli(m_cuvo);
}

int TDmSaleTouch::GetNrPosti(int tavolo)
{
    QSqlQuery q
        = m_cuvo.exec(s("SELECT NR_POSTI FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    return q.next() ? q.value(QStringLiteral("NR_POSTI")).toInt() : -1;
}

QString TDmSaleTouch::nomeTavolo(int tavolo)
{
    return TouchTableName(m_cuvo, tavolo);
}

void TDmSaleTouch::GetNomeTavolo(int tavolo, QString &nome)
{
    nome = nomeTavolo(tavolo);
}

// Follows ID_TAVOLO_UNIONE from table to table and returns the last one reached, or 0 if the table
// is not joined. With 5 joined to 3 and 3 joined to 1, both 5 and 3 give 1, while 1 gives 0.
int TDmSaleTouch::GetTavoloPrincipale(int tavolo)
{
    // The chain ends at a table that is not joined; a link to a table without a row
    // reads as not joined, and a cycle ends where it closes.
    int principale = 0;
    int corrente = tavolo;
    // The starting table counts as visited, so a table linked to itself returns 0 at once. In a
    // cycle 5 to 3 to 5, starting from 5 stops at 3; without this set the loop would never end.
    QSet<int> visti = {tavolo};
    for (;;) {
        const int prossimo = scalar(m_cuvo,
            s("SELECT ID_TAVOLO_UNIONE FROM T_tavolo WHERE ID = :ID"),
            {{s("ID"),
                corrente}}).toInt();
        if (prossimo <= 0 || visti.contains(prossimo))
            return principale;
        visti.insert(prossimo);
        principale = corrente = prossimo;
    }
}

bool TDmSaleTouch::HasTavoliUniti(int tavolo)
{
    return countQuery(
               s("SELECT COUNT(*) FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :ID"), {{s("ID"), tavolo}})
        > 0;
}

// Lists the table this one is joined to, then those joined directly to it, by ID; links further
// along the chain are not followed. If 3 is joined to 1 and 5 to 3, the list for 3 names 1 and 5.
// The text is empty when there are no links.
void TDmSaleTouch::GetDescrizioneTavoliUniti(int tavolo, QString &testo)
{
    QString lista;
    const int unione = scalar(m_cuvo, s("SELECT ID_TAVOLO_UNIONE FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"),
            tavolo}}).toInt();
    if (unione > 0)
        lista = nomeTavolo(unione);
    for (const QSqlRecord &r :
        records(m_cuvo, s("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :ID ORDER BY ID"),
            {{s("ID"), tavolo}})) {
        if (!lista.isEmpty())
            lista += s(", ");
        lista += nomeTavolo(r.value(QStringLiteral("ID")).toInt());
    }
    testo = lista.isEmpty()
        ? QString()
        : s("Tavoli uniti al nr. ") + nomeTavolo(tavolo) + s(": ") + s("\n\r") + lista;
}

// Throws unless the order's TIPOCONTO is exactly "NO", so NULL is refused too; an order without a
// header passes. pianificaSpostamento calls it on the destination before anything is written, so a
// refusal leaves both tables as they were.
void TDmSaleTouch::ControlTipoConteggio(int operazione, int frazionamento)
{
    QSqlQuery q = m_cuvo.exec(s("SELECT TIPOCONTO, NTAVOLO FROM TempVenditat WHERE PROGRESSIVO = "
                                ":OP AND FRAZIONAMENTO = :FRAZ"),
        orderKey(operazione, frazionamento));
    if (!q.next())
        return;
    if (q.value(QStringLiteral("TIPOCONTO")).toString() != QLatin1String("NO"))
        throw EUnione(s("Operazione non consentita. Il tavolo ")
            + q.value(QStringLiteral("NTAVOLO")).toString() + s("\n\r")
            + QString::fromUtf8("è già in fase di conteggio"));
}

// Matches the exact fraction, unlike GetStatoComanda. After a move, a false result makes
// aggiornaSorgenteSpostata delete the source header and free the table.
bool TDmSaleTouch::SubSetDettaglioComanda(int frazionamento, int operazione)
{
    return countQuery(s("SELECT COUNT(*) FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
                        "FRAZIONAMENTO = :FRAZ"),
               orderKey(operazione, frazionamento))
        > 0;
}

// Only 'S' counts as parked; 'N', NULL and a missing table all give false.
bool TDmSaleTouch::IsTavoloParcheggiato(int tavolo)
{
    return scalar(m_cuvo, s("SELECT FL_PARCHEGGIATO FROM T_tavolo WHERE ID = :ID"),
               {{s("ID"), tavolo}})
               .toString()
        == QLatin1String("S");
}

bool TDmSaleTouch::ExistComandeAperte()
{
    return countQuery(s("SELECT COUNT(*) FROM T_tavolo WHERE FL_STATO = 'C' OR FL_STATO = 'T'"), {})
        > 0;
}

// ---- rooms

int TDmSaleTouch::GetNrTavoliSala(int sala)
{
    // Tables numbered above 9999 are left out, here and in GetNrTavoliOccupatiSala, so the two
    // figures can be set against each other.
    return countQuery(s("SELECT COUNT(*) FROM T_tavolo WHERE ID_SALA = :SALA AND ID <= 9999"),
        {{s("SALA"), sala}});
}

int TDmSaleTouch::GetNrTavoliOccupatiSala(int sala)
{
    return countQuery(s("SELECT COUNT(*) FROM T_tavolo WHERE ID_SALA = :SALA AND ID <= 9999 "
                        "AND (FL_STATO = 'C' OR FL_STATO = 'T')"),
        {{s("SALA"), sala}});
}

// Has no limit on the table number: an occupied table 10001 counts here but not in
// GetNrTavoliOccupatiSala.
int TDmSaleTouch::GetNrTavoliSalaErrori(int sala)
{
    return countQuery(s("SELECT COUNT(*) FROM T_tavolo WHERE ID_SALA = :SALA AND (FL_STATO = 'C' "
                        "OR FL_STATO = 'T')"),
        {{s("SALA"), sala}});
}

// Any value in FL_TIPOCONTO counts, whatever it is; parking a table or clearing the rooms sets it
// back to NULL.
int TDmSaleTouch::GetNrTavoliContoSala(int sala)
{
    return countQuery(
        s("SELECT COUNT(*) FROM T_tavolo WHERE ID_SALA = :SALA AND NOT FL_TIPOCONTO IS NULL"),
        {{s("SALA"), sala}});
}

// Returns a stored value through countQuery, not a count. scriviTestataSpostata writes it as
// LISTINO in the header of a moved order.
int TDmSaleTouch::GetClienteVenditaBanco()
{
    return countQuery(s("SELECT CLIENTEVENDITABANCO FROM Cliente WHERE ID = 1"), {});
}

// ---- menu of the day

bool TDmSaleTouch::ExistMenuGiorno()
{
    m_menuTGG->refresh();
    return !m_menuTGG->isEmpty();
}

bool TDmSaleTouch::FindMenuGiorno(const QDate &data)
{
    m_menuTGG->refresh();
    return m_menuTGG->findKey({data});
}
