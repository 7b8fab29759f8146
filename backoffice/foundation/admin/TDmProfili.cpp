/*
 * Edits the menus, functions and rights of one profile. Carica fills two trees: what the profile
 * has, and the standard catalogue of what it can still be given. DaStandard, VersoStandard and
 * Sposta change the profile tree in memory, write added or removed rows at once, and let rinumera
 * store the positions. Since these writes are immediate, PrendiSnapshot has to run before the
 * first change if RipristinaSnapshot is to undo them. Rights are kept apart from functions, one
 * row for each form name, and work on the profile loaded last.
 */
#include "TDmProfili.h"

#include "Database.h"
#include "Table.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
// The rights flag INSERT is a reserved word of SQL: quoted, in the spelling both
// engines keep for an unquoted name in the catalogue (PostgreSQL folds to lower case).
const QString kInsert = QStringLiteral("\"insert\"");

// A menu (ID_MENU, DESCRIZIONE) or one of its functions (ID_MENU, ID_FUNZIONE, DESCRIZIONE,
// NOMEFORM) of the profile trees.
TProfiloNodo leggiMenu(const QSqlQuery &q)
{
    // Fields are read by column name, so a query passed here must select ID_MENU and DESCRIZIONE
    // under those names.
    TProfiloNodo m;
    m.idMenu = q.value(QStringLiteral("ID_MENU")).toInt();
    m.descrizione = q.value(QStringLiteral("DESCRIZIONE")).toString();
    return m;
}

TProfiloNodo leggiFunzione(const QSqlQuery &q)
{
    // The menu part is read first, so descrizione holds the function's own text and idMenu its
    // catalogue menu.
    TProfiloNodo f = leggiMenu(q);
    f.idFunzione = q.value(QStringLiteral("ID_FUNZIONE")).toInt();
    f.nomeForm = q.value(QStringLiteral("NOMEFORM")).toString();
    return f;
}

QVariantMap params(std::initializer_list<std::pair<const char *, QVariant>> list)
{
    // Names are given without the colon: "P" fills :P in the statement.
    QVariantMap m;
    for (const auto &p : list)
        m.insert(QLatin1String(p.first), p.second);
    return m;
}

// Snapshot lines: each field's text followed by "|".
QString line(const QSqlQuery &q, int fields)
{
    // The separator follows the last field too: 3, 7 and 2 give "3|7|2|", which splits into four
    // parts with an empty one at the end.
    QString out;
    for (int i = 0; i < fields; ++i)
        out += q.value(i).toString() + QLatin1Char('|');
    return out;
}

// The CONFFLAG columns in order; statements naming them go untranslated (the dialect
// would drop the quotes of the reserved word).
QString flagColumns()
{
    // Sixteen columns: two keys, then fourteen flags. insertFlagRow, Flag, SetFlag and the
    // snapshot all count on this order, and SetFlag also on the ", " between the names.
    QString out = QStringLiteral("ID_PROFILO, NOMEFORM, VARIAZIONE, ") + kInsert;
    for (int n = 1; n <= 12; ++n)
        out += QStringLiteral(", FLAG%1").arg(n);
    return out;
}

QVariant intOrNull(const QString &text)
{
    // A null number was saved as empty text, so it fails to parse and goes back as a null of type
    // int, while "0" stays 0.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? QVariant(n) : QVariant(QMetaType::fromType<int>());
}
} // namespace

TDmProfili::TDmProfili(Database *rrConfig, QObject *parent)
    : QObject(parent)
    , m_db(rrConfig)
    , m_utenti(std::make_unique<Table>(rrConfig, QStringLiteral("UTENTI")))
    , m_profili(std::make_unique<Table>(rrConfig, QStringLiteral("PROFILI")))
{
    // Logins are stored in one form, so " rossi " is posted as "ROSSI".
    m_utenti->events().beforePost = [](Dataset &d) {
        d.setValue(QStringLiteral("LOGIN"),
            d.value(QStringLiteral("LOGIN")).toString().trimmed().toUpper());
    };
    m_utenti->open();
    m_profili->events().onNewRecord
        = [this](Dataset &d) { d.setValue(QStringLiteral("ID"), NuovoIdProfilo()); };
    m_profili->events().beforeDelete = [this](Dataset &d) {
        // The profile's menus, functions and rights go with it, in the same transaction
        // as the profile row when the caller deletes through EliminaProfilo.
        const int id = d.value(QStringLiteral("ID")).toInt();
        for (const char *t : {"CONFMENU", "CONFFUNZ", "CONFFLAG"})
            m_db->exec(QStringLiteral("DELETE FROM %1 WHERE ID_PROFILO = :P").arg(QLatin1String(t)),
                params({{"P", id}}));
    };
    m_profili->open();
}

TDmProfili::~TDmProfili() = default;

QString TDmProfili::menuDescrizione(int idMenu) const
{
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT DESCRIZIONE FROM MENU WHERE ID_MENU = :M"), params({{"M", idMenu}}));
    // A menu missing from the catalogue gives an empty text.
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString();
}

void TDmProfili::Carica(int profilo)
{
    // Set before the queries, because leggiStandard at the end reads it to leave out what this
    // profile already has.
    m_profilo = profilo;
    m_profiloTree.clear();
    // Menus in their positions, each function under the menu whose position it carries,
    // so that the order the operator gave is what the tree shows again.
    QSqlQuery menus
        = m_db->exec(QStringLiteral("SELECT C.ID_MENU, C.POS_MENU, M.DESCRIZIONE FROM CONFMENU C "
                                    "JOIN MENU M ON M.ID_MENU = C.ID_MENU WHERE C.ID_PROFILO = :P "
                                    "ORDER BY C.POS_MENU, C.ID_MENU"),
            params({{"P", profilo}}));
    // Runs parallel to the tree: positions[i] is the stored position of m_profiloTree[i].
    QList<int> positions;
    while (menus.next()) {
        TProfiloMenu m;
        m.menu = leggiMenu(menus);
        positions << menus.value(QStringLiteral("POS_MENU")).toInt();
        m_profiloTree << m;
    }
    QSqlQuery funz = m_db->exec(
        QStringLiteral("SELECT C.ID_MENU, C.ID_FUNZIONE, C.POS_MENU, F.DESCRIZIONE, F.NOMEFORM "
                       "FROM CONFFUNZ C "
                       "JOIN FUNZIONI F ON F.ID_MENU = C.ID_MENU AND F.ID_FUNZIONE = C.ID_FUNZIONE "
                       "WHERE C.ID_PROFILO = :P ORDER BY C.POS_MENU, C.POS_FUNZIONE, C.ID_MENU, "
                       "C.ID_FUNZIONE"),
        params({{"P", profilo}}));
    while (funz.next()) {
        const TProfiloNodo f = leggiFunzione(funz);
        // A function hangs under the menu whose position it carries, which need not be its
        // catalogue menu: with ID_MENU 5 and POS_MENU 2 it goes under the menu at position 2.
        int parent = positions.indexOf(funz.value(QStringLiteral("POS_MENU")).toInt());
        // When no menu has that position, the function falls back to its own catalogue menu. If
        // the profile lacks that one as well, the function is not shown.
        if (parent < 0) {
            for (int i = 0; i < m_profiloTree.size() && parent < 0; ++i) {
                if (m_profiloTree.at(i).menu.idMenu == f.idMenu)
                    parent = i;
            }
        }
        if (parent >= 0)
            m_profiloTree[parent].funzioni << f;
    }
    leggiStandard();
}

void TDmProfili::leggiStandard()
{
    m_standardTree.clear();
    QSqlQuery menus
        = m_db->exec(QStringLiteral("SELECT ID_MENU, DESCRIZIONE FROM MENU ORDER BY ID_MENU"));
    // Every catalogue menu is listed, even when the profile already has all its functions and it
    // stays empty.
    while (menus.next()) {
        TProfiloMenu m;
        m.menu = leggiMenu(menus);
        m_standardTree << m;
    }
    // Only functions the profile does not have are offered, so one function cannot be added twice
    // from this tree.
    QSqlQuery funz = m_db->exec(
        QStringLiteral("SELECT F.ID_MENU, F.ID_FUNZIONE, F.DESCRIZIONE, F.NOMEFORM FROM FUNZIONI F "
                       "WHERE NOT EXISTS (SELECT 1 FROM CONFFUNZ C WHERE C.ID_PROFILO = :P AND "
                       "C.ID_MENU = F.ID_MENU AND C.ID_FUNZIONE = F.ID_FUNZIONE) ORDER BY "
                       "F.ID_MENU, F.ID_FUNZIONE"),
        params({{"P", m_profilo}}));
    while (funz.next()) {
        const TProfiloNodo f = leggiFunzione(funz);
        for (TProfiloMenu &m : m_standardTree) {
            if (m.menu.idMenu == f.idMenu) {
                m.funzioni << f;
                break;
            }
        }
    }
}

// The drops run while the profile row is in edit (its record lock held on this
// connection), so their statements are written one by one; the snapshot taken when the
// edit started is what undoes them.
void TDmProfili::rinumera()
{
    // Positions in the tables start at 1, indexes in the tree at 0.
    for (int i = 0; i < m_profiloTree.size(); ++i) {
        const TProfiloMenu &m = m_profiloTree.at(i);
        m_db->exec(
            QStringLiteral(
                "UPDATE CONFMENU SET POS_MENU = :POS WHERE ID_PROFILO = :P AND ID_MENU = :M"),
            params({{"POS", i + 1}, {"P", m_profilo}, {"M", m.menu.idMenu}}));
        for (int k = 0; k < m.funzioni.size(); ++k) {
            const TProfiloNodo &f = m.funzioni.at(k);
            // The row is found by the function's own catalogue menu, while POS_MENU records where
            // it hangs. A function of menu 5 placed third under the second menu gets POS_MENU 2
            // and POS_FUNZIONE 3, and its ID_MENU stays 5.
            m_db->exec(
                QStringLiteral("UPDATE CONFFUNZ SET POS_MENU = :POS, POS_FUNZIONE = :PF WHERE "
                               "ID_PROFILO = :P AND ID_MENU = :M AND ID_FUNZIONE = :F"),
                params({{"POS", i + 1}, {"PF", k + 1}, {"P", m_profilo}, {"M", f.idMenu},
                    {"F", f.idFunzione}}));
        }
    }
}

void TDmProfili::aggiungiMenu(int idMenu)
{
    // The profile may already have this menu, and a second row for it must not be written.
    QSqlQuery q = m_db->exec(
        QStringLiteral(
            "SELECT COUNT(*) AS QUANTI FROM CONFMENU WHERE ID_PROFILO = :P AND ID_MENU = :M"),
        params({{"P", m_profilo}, {"M", idMenu}}));
    if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0)
        return;
    // Position 0 is provisional: the caller puts the menu in the tree and rinumera then writes the
    // real one.
    m_db->exec(
        QStringLiteral("INSERT INTO CONFMENU (ID_PROFILO, ID_MENU, POS_MENU) VALUES (:P, :M, 0)"),
        params({{"P", m_profilo}, {"M", idMenu}}));
}

void TDmProfili::aggiungiFunzione(const TProfiloNodo &f)
{
    // Both positions are provisional until rinumera runs.
    m_db->exec(
        QStringLiteral(
            "INSERT INTO CONFFUNZ (ID_PROFILO, ID_MENU, ID_FUNZIONE, POS_MENU, POS_FUNZIONE) "
            "VALUES (:P, :M, :F, 0, 0)"),
        params({{"P", m_profilo}, {"M", f.idMenu}, {"F", f.idFunzione}}));
    // Rights go by form name, so a function whose form already has a row shares it and the rights
    // set there are kept.
    QSqlQuery q = m_db->exec(
        QStringLiteral(
            "SELECT COUNT(*) AS QUANTI FROM CONFFLAG WHERE ID_PROFILO = :P AND NOMEFORM = :N"),
        params({{"P", m_profilo}, {"N", f.nomeForm}}));
    if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0)
        return;
    QVariantList values {m_profilo, f.nomeForm};
    // VARIAZIONE, insert and the twelve numbered flags all start at "N", so a newly added form has
    // no rights until SetFlag grants them.
    for (int n = 0; n < 14; ++n)
        values << QStringLiteral("N");
    insertFlagRow(values);
}

void TDmProfili::insertFlagRow(const QVariantList &values)
{
    // One mark for each value, so the caller must pass all sixteen in the order of flagColumns.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    m_db->execPositional(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(m_db->tableName(QStringLiteral("CONFFLAG")), flagColumns(),
                                 marks.join(QStringLiteral(", "))),
        values);
}

void TDmProfili::eliminaFunzione(const TProfiloNodo &f)
{
    m_db->exec(
        QStringLiteral(
            "DELETE FROM CONFFUNZ WHERE ID_PROFILO = :P AND ID_MENU = :M AND ID_FUNZIONE = :F"),
        params({{"P", m_profilo}, {"M", f.idMenu}, {"F", f.idFunzione}}));
    // The rights leave with the function, so adding it again later starts from "N" throughout.
    m_db->exec(QStringLiteral("DELETE FROM CONFFLAG WHERE ID_PROFILO = :P AND NOMEFORM = :N"),
        params({{"P", m_profilo}, {"N", f.nomeForm}}));
}

void TDmProfili::eliminaMenu(int idMenu)
{
    // Removes only the menu's own row. VersoStandard deletes the functions shown under it
    // beforehand.
    m_db->exec(QStringLiteral("DELETE FROM CONFMENU WHERE ID_PROFILO = :P AND ID_MENU = :M"),
        params({{"P", m_profilo}, {"M", idMenu}}));
}

void TDmProfili::DaStandard(const TProfiloPosto &sorgente, const TProfiloPosto &destinazione)
{
    // Without a loaded profile, or with no valid source menu, nothing is written.
    if (m_profilo <= 0 || sorgente.menu < 0 || sorgente.menu >= m_standardTree.size())
        return;
    const TProfiloMenu standard = m_standardTree.at(sorgente.menu);
    {
        // A negative funzione means that the menu itself was dragged, so all its remaining
        // functions come along.
        if (sorgente.funzione < 0) {
            int target = -1;
            for (int i = 0; i < m_profiloTree.size(); ++i) {
                // A menu with the same description counts as already present, and the functions
                // are added at its end.
                if (m_profiloTree.at(i).menu.descrizione == standard.menu.descrizione)
                    target = i;
            }
            if (target < 0) {
                aggiungiMenu(standard.menu.idMenu);
                TProfiloMenu nuovo;
                nuovo.menu = standard.menu;
                // After the menu it is dropped on; at the end on a function or on no node.
                target = destinazione.menu >= 0 && destinazione.funzione < 0
                        && destinazione.menu < m_profiloTree.size()
                    ? destinazione.menu + 1
                    : int(m_profiloTree.size());
                m_profiloTree.insert(target, nuovo);
            }
            for (const TProfiloNodo &f : standard.funzioni) {
                aggiungiFunzione(f);
                m_profiloTree[target].funzioni << f;
            }
        } else {
            if (sorgente.funzione >= standard.funzioni.size())
                return;
            const TProfiloNodo f = standard.funzioni.at(sorgente.funzione);
            int menu = destinazione.menu;
            // Dropped on a menu, the function becomes its first; dropped on a function, it takes
            // that place and pushes the other down.
            int pos = destinazione.funzione < 0 ? 0 : destinazione.funzione;
            // A function needs a menu to hang under, so in an empty profile its own catalogue menu
            // is created first.
            if (m_profiloTree.isEmpty()) {
                aggiungiMenu(standard.menu.idMenu);
                TProfiloMenu nuovo;
                nuovo.menu = standard.menu;
                m_profiloTree << nuovo;
                menu = 0;
                pos = 0;
            } else if (menu < 0 || menu >= m_profiloTree.size()) {
                menu = 0;
                pos = 0;
            }
            aggiungiFunzione(f);
            // The node keeps its own idMenu whatever menu it lands in, which is how rinumera finds
            // its row again.
            m_profiloTree[menu].funzioni.insert(
                qBound(0, pos, int(m_profiloTree[menu].funzioni.size())), f);
        }
    }
    // Positions are stored once the tree is final. The catalogue is then read again so that what
    // was just added disappears from it.
    rinumera();
    leggiStandard();
}

void TDmProfili::VersoStandard(const TProfiloPosto &sorgente)
{
    if (sorgente.menu < 0 || sorgente.menu >= m_profiloTree.size())
        return;
    {
        TProfiloMenu &m = m_profiloTree[sorgente.menu];
        if (sorgente.funzione >= 0) {
            if (sorgente.funzione >= m.funzioni.size())
                return;
            // The rows go before the node, because the node supplies their keys.
            eliminaFunzione(m.funzioni.at(sorgente.funzione));
            m.funzioni.removeAt(sorgente.funzione);
        } else {
            // These are the functions shown under the menu, including those dragged here from
            // other menus. On the next read each returns to its own catalogue menu.
            for (const TProfiloNodo &f : std::as_const(m.funzioni))
                eliminaFunzione(f);
            eliminaMenu(m.menu.idMenu);
            // m refers to this element and must not be used after the removal.
            m_profiloTree.removeAt(sorgente.menu);
        }
    }
    rinumera();
    leggiStandard();
}

void TDmProfili::Sposta(const TProfiloPosto &sorgente, const TProfiloPosto &destinazione)
{
    // A negative funzione is valid and stands for the menu node; any other index must exist in
    // that menu.
    const auto valid = [this](const TProfiloPosto &p) {
        return p.menu >= 0 && p.menu < m_profiloTree.size()
            && (p.funzione < 0 || p.funzione < m_profiloTree.at(p.menu).funzioni.size());
    };
    if (!valid(sorgente) || !valid(destinazione))
        return;
    if (sorgente.menu == destinazione.menu && sorgente.funzione == destinazione.funzione)
        return;
    if (sorgente.funzione < 0) {
        // Menus and functions stay on their own levels, so a menu cannot land inside another.
        if (destinazione.funzione >= 0)
            return; // a menu dropped on a function
        // Upwards before the target, downwards after it (with its functions).
        m_profiloTree.move(sorgente.menu, destinazione.menu);
    } else if (destinazione.funzione < 0) {
        // Dropped on a menu, the function becomes its last, also when it is the menu it came from.
        const TProfiloNodo f = m_profiloTree[sorgente.menu].funzioni.takeAt(sorgente.funzione);
        m_profiloTree[destinazione.menu].funzioni << f;
    } else {
        // Must be worked out from the indexes as they were before the node is taken out.
        const bool downwards = sorgente.menu < destinazione.menu
            || (sorgente.menu == destinazione.menu && sorgente.funzione < destinazione.funzione);
        const TProfiloNodo f = m_profiloTree[sorgente.menu].funzioni.takeAt(sorgente.funzione);
        int pos = destinazione.funzione;
        if (sorgente.menu == destinazione.menu && sorgente.funzione < destinazione.funzione)
            --pos; // the target moved up by one when the node left
        // Downwards the function lands after its target, upwards before it. In A, B, C, D,
        // dragging A onto C takes pos from 2 to 1 and back to 2, giving B, C, A, D; dragging D
        // onto B keeps pos 1 and gives A, D, B, C.
        if (downwards)
            ++pos;
        m_profiloTree[destinazione.menu].funzioni.insert(
            qBound(0, pos, int(m_profiloTree[destinazione.menu].funzioni.size())), f);
    }
    // The catalogue needs no new read, since a move does not change which functions the profile
    // has.
    rinumera();
}

void TDmProfili::PrendiSnapshot()
{
    m_snapMenu.clear();
    m_snapFunz.clear();
    m_snapFlag.clear();
    // Remembered apart from m_profilo, so that a restore writes to the profile the lines came from
    // even if another is loaded by then.
    m_snapProfilo = m_profilo;
    const QVariantMap p = params({{"P", m_profilo}});
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID_PROFILO, ID_MENU, POS_MENU FROM CONFMENU "
                                            "WHERE ID_PROFILO = :P ORDER BY ID_MENU"),
        p);
    while (q.next())
        m_snapMenu << line(q, 3);
    q = m_db->exec(
        QStringLiteral(
            "SELECT ID_PROFILO, ID_MENU, ID_FUNZIONE, POS_MENU, POS_FUNZIONE FROM CONFFUNZ "
            "WHERE ID_PROFILO = :P ORDER BY ID_MENU, ID_FUNZIONE"),
        p);
    while (q.next())
        m_snapFunz << line(q, 5);
    q = m_db->execPositional(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID_PROFILO = ? ORDER BY NOMEFORM")
            .arg(flagColumns(), m_db->tableName(QStringLiteral("CONFFLAG"))),
        {m_profilo});
    // The count must match flagColumns: two keys and fourteen flags.
    while (q.next())
        m_snapFlag << line(q, 16);
    // The flag, not the lists, says that a snapshot exists: a profile without any rows gives three
    // empty lists and can still be restored.
    m_snapshot = true;
}

void TDmProfili::RipristinaSnapshot()
{
    if (!m_snapshot)
        return;
    {
        // Clearing the three tables and writing the saved rows back are committed together.
        Transaction tx(*m_db);
        const QVariantMap p = params({{"P", m_snapProfilo}});
        for (const char *t : {"CONFMENU", "CONFFUNZ", "CONFFLAG"})
            m_db->exec(
                QStringLiteral("DELETE FROM %1 WHERE ID_PROFILO = :P").arg(QLatin1String(t)), p);
        for (const QString &l : std::as_const(m_snapMenu)) {
            const QStringList v = l.split(QLatin1Char('|'));
            m_db->exec(
                QStringLiteral(
                    "INSERT INTO CONFMENU (ID_PROFILO, ID_MENU, POS_MENU) VALUES (:A, :B, :C)"),
                params({{"A", intOrNull(v.value(0))}, {"B", intOrNull(v.value(1))},
                    {"C", intOrNull(v.value(2))}}));
        }
        for (const QString &l : std::as_const(m_snapFunz)) {
            const QStringList v = l.split(QLatin1Char('|'));
            m_db->exec(QStringLiteral("INSERT INTO CONFFUNZ (ID_PROFILO, ID_MENU, ID_FUNZIONE, "
                                      "POS_MENU, POS_FUNZIONE) "
                                      "VALUES (:A, :B, :C, :D, :E)"),
                params({{"A", intOrNull(v.value(0))}, {"B", intOrNull(v.value(1))},
                    {"C", intOrNull(v.value(2))}, {"D", intOrNull(v.value(3))},
                    {"E", intOrNull(v.value(4))}}));
        }
        for (const QString &l : std::as_const(m_snapFlag)) {
            const QStringList v = l.split(QLatin1Char('|'));
            // Only the first value is a number; the form name and the flags go back as the text
            // they were saved as.
            QVariantList values {intOrNull(v.value(0)), v.value(1)};
            for (int n = 2; n < 16; ++n)
                values << v.value(n);
            insertFlagRow(values);
        }
        tx.commit();
    }
    // The snapshot is dropped only after the commit. Carica then rebuilds both trees, which still
    // show the changes just undone.
    ScartaSnapshot();
    Carica(m_profilo);
}

void TDmProfili::ScartaSnapshot()
{
    // m_snapProfilo can keep its old value, as it is not read while this is false.
    m_snapshot = false;
    m_snapMenu.clear();
    m_snapFunz.clear();
    m_snapFlag.clear();
}

int TDmProfili::NuovoIdProfilo() const
{
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM PROFILI"));
    // MAX over an empty table still returns one row, holding null, so the first profile gets 1;
    // with 7 as the highest ID the next is 8.
    return q.next() && !q.value(QStringLiteral("ULTIMO")).isNull()
        ? q.value(QStringLiteral("ULTIMO")).toInt() + 1
        : 1;
}

void TDmProfili::EliminaProfilo(int profilo)
{
    // An unknown ID ends here, before a transaction is opened or the current row could be deleted
    // by mistake.
    if (!m_profili->locate(QStringLiteral("ID"), {profilo}))
        return;
    Transaction tx(*m_db);
    // Fires beforeDelete, which removes the profile's menus, functions and rights inside this
    // transaction.
    m_profili->deleteRecord();
    tx.commit();
}

QStringList TDmProfili::CaptionFlag(const QString &nomeForm) const
{
    QStringList out;
    // The list always has twelve places, empty where a flag has no caption, so callers can index
    // it without checking its size.
    for (int n = 1; n <= 12; ++n)
        out << QString();
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT ID_FLAG, DESCRIZIONE FROM FLAG WHERE NOMEFORM = :N"),
            params({{"N", nomeForm}}));
    while (q.next()) {
        const int id = q.value(QStringLiteral("ID_FLAG")).toInt();
        // ID_FLAG 1 goes to index 0 and 12 to index 11; other numbers are ignored.
        if (id >= 1 && id <= 12)
            out[id - 1] = q.value(QStringLiteral("DESCRIZIONE")).toString();
    }
    return out;
}

QStringList TDmProfili::Flag(const QString &nomeForm) const
{
    QSqlQuery q = m_db->execPositional(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID_PROFILO = ? AND NOMEFORM = ?")
            .arg(flagColumns(), m_db->tableName(QStringLiteral("CONFFLAG"))),
        {m_profilo, nomeForm});
    QStringList out;
    if (q.next()) {
        // Skips the two keys. Index 0 is VARIAZIONE, 1 is insert and n + 1 is FLAGn, so FLAG1 is
        // at 2 while its caption is at 0 in CaptionFlag. A form without a rights row gives an
        // empty list, not fourteen "N".
        for (int i = 2; i < 16; ++i)
            out << q.value(i).toString();
    }
    return out;
}

void TDmProfili::SetFlag(const QString &nomeForm, int i, bool on)
{
    const QStringList columns = flagColumns().split(QStringLiteral(", "));
    // i counts as in the list from Flag: 0 reaches VARIAZIONE and 13 reaches FLAG12, while 14
    // would be column 16 and is refused.
    if (i < 0 || i + 2 >= columns.size())
        return;
    // The column name comes from the fixed list and is already quoted where needed; the values are
    // bound. Without a rights row for the form, the update changes nothing.
    m_db->execPositional(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID_PROFILO = ? AND NOMEFORM = ?")
            .arg(m_db->tableName(QStringLiteral("CONFFLAG")), columns.at(i + 2)),
        {on ? QStringLiteral("S") : QStringLiteral("N"), m_profilo, nomeForm});
}
