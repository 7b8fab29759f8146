/*
 * Links the venue's tables in T_tavolo to the open orders in TempVenditat and TempVenditad,
 * working on the main database throughout. OccupaTavolo finds a table's latest order, loads its
 * articles into m_articoliComanda through ComandaConRighe, and lets ArticoliFineInComanda choose
 * the state from that list, so those two must run in this order. LiberaTavolo detaches one table,
 * while RipristinaSale resets all tables and empties the open-order tables together. The remaining
 * methods are counts and look-ups on open orders, closed sales, articles and badges.
 */
#include "VenditaTavoli.h"

#include "Database.h"
#include "Table.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
// Serves both as the list of names the deletes accept, hence the upper case, and as the list
// RipristinaSale empties.
const QStringList kTabelleAperte = {QStringLiteral("TEMPVENDITAT"), QStringLiteral("TEMPVENDITAD"),
    QStringLiteral("W_MESSAGGI"), QStringLiteral("W_VARIANTI")};
} // namespace

VenditaTavoli::VenditaTavoli(Database *db, Settings settings)
    : VenditaRighe(db, settings)
{
}

bool VenditaTavoli::TavoloInComanda(int tavolo)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditat WHERE NTAVOLO = :T"),
               {{QStringLiteral("T"), tavolo}})
               .toInt()
        > 0;
}

// Takes the highest progressivo and, within it, the highest part: from 41/0, 42/0 and 42/1 it
// returns 42/1. Both stay 0 when the table has no open order.
void VenditaTavoli::GetIdOpTavolo(int tavolo, int &progressivo, int &frazionamento)
{
    progressivo = 0;
    frazionamento = 0;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO FROM TempVenditat "
                                            "WHERE NTAVOLO = :T ORDER BY PROGRESSIVO DESC, "
                                            "FRAZIONAMENTO DESC"),
        {{QStringLiteral("T"), tavolo}});
    if (q.next()) {
        progressivo = q.value(QStringLiteral("PROGRESSIVO")).toInt();
        frazionamento = q.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    }
}

// Reads the operation stored on the table itself, not the open orders. -1 means there is no such
// table, while a freed table, whose columns are NULL, gives 0.
void VenditaTavoli::GetOpTavolo(int tavolo, int &progressivo, int &frazionamento)
{
    progressivo = -1;
    frazionamento = -1;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT NR_OP_PROGRESSIVO, NR_OP_FRAZIONAMENTO FROM "
                                            "T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"), tavolo}});
    if (q.next()) {
        progressivo = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
        frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
    }
}

TableState VenditaTavoli::OccupaTavolo(int tavolo, int &coperti)
{
    coperti = 0;
    int progressivo = 0, frazionamento = 0;
    GetIdOpTavolo(tavolo, progressivo, frazionamento);
    // Must come before ArticoliFineInComanda, which reads the article list this call fills.
    // Without lines the method returns Tutti with coperti 0 and leaves T_tavolo as it was.
    if (!ComandaConRighe(progressivo))
        return TableState::Tutti;
    const TableState stato = ArticoliFineInComanda() ? TableState::Fine : TableState::Comanda;
    // Covers are counted on part 0, even when the part found above, which is stored on the table,
    // is a higher one.
    coperti = GetNrCopertiComanda(progressivo, 0);
    m_db->exec(QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = "
                              ":F, FL_STATO = :S, NR_COPERTI = :C WHERE ID = :T"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("S"), TableStateText(stato)}, {QStringLiteral("C"), coperti},
            {QStringLiteral("T"), tavolo}});
    return stato;
}

TableState VenditaTavoli::LiberaTavolo(int tavolo, int &coperti)
{
    coperti = 0;
    // The state is read before the update overwrites it: a joined table must stay joined after its
    // order is gone.
    const TableState stato = TavoloUnito(tavolo) ? TableState::Unito : TableState::Libero;
    m_db->exec(QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = NULL, NR_OP_FRAZIONAMENTO "
                              "= NULL, NR_COPERTI = NULL, FL_STATO = :S WHERE ID = :T"),
        {{QStringLiteral("S"), TableStateText(stato)}, {QStringLiteral("T"), tavolo}});
    return stato;
}

bool VenditaTavoli::TavoloUnito(int tavolo)
{
    return scalar(QStringLiteral("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = :T"),
               {{QStringLiteral("T"), tavolo}})
               .toString()
        == QLatin1String("U");
}

// Loads the articles of all parts of the order, one entry per line, so an article on two lines
// appears twice. The list is cleared first, so nothing of the previous order remains.
bool VenditaTavoli::ComandaConRighe(int progressivo)
{
    m_articoliComanda.clear();
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE PROGRESSIVO = :P"),
            {{QStringLiteral("P"), progressivo}});
    while (q.next())
        m_articoliComanda << q.value(QStringLiteral("ARTICOLO")).toInt();
    return !m_articoliComanda.isEmpty();
}

// Works on the list left by the last ComandaConRighe call and takes no order number of its own.
bool VenditaTavoli::ArticoliFineInComanda()
{
    // An empty list would produce "IN ()", which is not valid standard SQL.
    if (m_articoliComanda.isEmpty())
        return false;
    // One look-up of the flagged articles among the order's own.
    QStringList marks;
    QVariantMap params;
    // Each article gets its own parameter: 7 and 9 give "IN (:A0,:A1)" with A0 = 7 and A1 = 9.
    // Repeated articles do no harm, since only a count above 0 matters.
    for (int i = 0; i < m_articoliComanda.size(); ++i) {
        const QString name = QStringLiteral("A%1").arg(i);
        marks << QLatin1Char(':') + name;
        params.insert(name, m_articoliComanda.at(i));
    }
    return scalar(
               QStringLiteral("SELECT COUNT(*) AS V FROM TAB_ARTI WHERE FLAGLT = 'S' AND ID IN (")
                   + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               params)
               .toInt()
        > 0;
}

QString VenditaTavoli::GetFlagLTArticolo(int articolo)
{
    return scalar(QStringLiteral("SELECT FLAGLT AS V FROM TAB_ARTI WHERE ID = :A"),
        {{QStringLiteral("A"), articolo}})
        .toString();
}

// Judges by the state stored on the tables, not by the rows of the open-order tables.
bool VenditaTavoli::EsistonoComandeAperte()
{
    return scalar(QStringLiteral(
                      "SELECT COUNT(*) AS V FROM T_tavolo WHERE FL_STATO = 'C' OR FL_STATO = 'T'"),
               {})
               .toInt()
        > 0;
}

void VenditaTavoli::RipristinaSale()
{
    // One transaction keeps the tables' states and the open orders in step: a failure partway must
    // not leave free tables with orders still present.
    Transaction tx(*m_db, Transaction::joinCaller);
    DefaultTavoli();
    for (const QString &t : kTabelleAperte)
        DeleteComandeAperte(t);
    tx.commit();
}

// Has no WHERE, so it covers the whole of T_tavolo and, unlike LiberaTavolo, also dissolves joined
// tables.
void VenditaTavoli::DefaultTavoli()
{
    m_db->exec(QStringLiteral(
        "UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL, NR_OP_FRAZIONAMENTO = NULL, "
        "NR_POSTI_UNIONE = NULL, ID_TAVOLO_UNIONE = NULL, NR_COPERTI = NULL, DT_STATO = NULL, "
        "DT_OCCUPATO = NULL, ID_OPERATORE = NULL"));
}

void VenditaTavoli::DeleteComandeAperte(const QString &tabella)
{
    // The empty condition makes this a delete of all rows, for whatever order.
    deleteFrom(*m_db, tabella, kTabelleAperte, {}, {});
}

// Removes all parts of one order, but from one table per call.
void VenditaTavoli::DeleteTemp(const QString &tabella, int progressivo)
{
    deleteFrom(*m_db, tabella, kTabelleAperte, QStringLiteral("PROGRESSIVO = :P"),
        {{QStringLiteral("P"), progressivo}});
}

// Counts printed parts above 0, leaving out type CP. The IS NULL test is needed because in SQL a
// NULL type compared with <> is not true, and such parts would drop out of the count.
int VenditaTavoli::GetDocumentiStampati(int progressivo)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P "
                                 "AND FRAZIONAMENTO > 0 AND DOCUMENTOSTAMPATO = 'S' AND "
                                 "(TIPODOCUMENTO IS NULL OR TIPODOCUMENTO <> 'CP')"),
        {{QStringLiteral("P"), progressivo}})
        .toInt();
}

int VenditaTavoli::GetNrRecordDaEsportare(int progressivo, int frazionamento)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P "
                                 "AND FRAZIONAMENTO = :F AND FL_RECORDESPORTATO = 'N'"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}})
        .toInt();
}

// Adds up the ordered quantity on lines whose article is the venue's cover code. Each quantity is
// cut to a whole number before it is added, so 2 and 3.5 give 5.
int VenditaTavoli::GetNrCopertiComanda(int progressivo, int frazionamento)
{
    const int coperto = GetCodiceCoperto();
    int n = 0;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ARTICOLO, QTAORDINATA FROM TempVenditad WHERE "
                                            "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    while (q.next()) {
        if (q.value(QStringLiteral("ARTICOLO")).toInt() == coperto)
            n += int(q.value(QStringLiteral("QTAORDINATA")).toDouble());
    }
    return n;
}

// Gives the same sum as GetNrCopertiComanda, but walks a local Table filtered on the part before
// it is opened.
int VenditaTavoli::GetNrCopertiConto(int progressivo, int frazionamento)
{
    const int coperto = GetCodiceCoperto();
    Table t(m_db, QStringLiteral("TempVenditad"));
    t.setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    FiltraChiave(t, {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO")},
        {progressivo, frazionamento});
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        if (t.value(QStringLiteral("ARTICOLO")).toInt() == coperto)
            n += int(t.value(QStringLiteral("QTAORDINATA")).toDouble());
    }
    return n;
}

QString VenditaTavoli::GetMenuBadge(int badge)
{
    return scalar(QStringLiteral("SELECT ID_MENU AS V FROM Badge WHERE BADGE = :B"),
        {{QStringLiteral("B"), badge}})
        .toString();
}

// Table 12 with the alternative ID "A" gives "12/A"; without one it gives "12".
QString VenditaTavoli::GetIdTavoloCompleto(int tavolo)
{
    const QString alternativo = scalar(
        QStringLiteral("SELECT ID_ALTERNATIVO AS V FROM T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"),
            tavolo}}).toString();
    return alternativo.isEmpty() ? QString::number(tavolo)
                                 : QString::number(tavolo) + QLatin1Char('/') + alternativo;
}

// Looks in Venditat, the closed sales, not in TempVenditat.
bool VenditaTavoli::EsisteVenditaChiusa(int progressivo, int frazionamento)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P AND "
                                 "FRAZIONAMENTO = :F"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}})
               .toInt()
        > 0;
}

// MAX over no rows gives NULL, so a till without a printed sale returns 0.
int VenditaTavoli::UltimaOpStampataCassa(int cassa)
{
    return scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM Venditat WHERE "
                                 "DOCUMENTOSTAMPATO = 'S' AND CASSA = :C"),
        {{QStringLiteral("C"), cassa}})
        .toInt();
}
