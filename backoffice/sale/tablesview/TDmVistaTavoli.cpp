/*
 * Supplies the tables view with its data: it turns rooms and tables from the database into grid
 * cells and answers questions about single tables. A cell is one string of fields divided by Sep,
 * written with SetField and read back with GetField. CaricaTavoliSala() sets the current room, and
 * later filtering works on that room, so a load must come before a filter. Claims on tables go
 * through TDmModificaTavolo and changes of state through TDmVendita. Methods here that change
 * tables also announce it through TableChangeAnnouncer.
 */
#include "TDmVistaTavoli.h"

#include "Database.h"
#include "DbError.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TableChangeAnnouncer.h"
#include "Transaction.h"
#include "UtilsStr.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A null column becomes an empty string, and the padding of fixed-width columns is removed, so
// comparisons such as the one with "S" hold.
QString testo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Keys are put in upper case because engines differ in how they report column names; cellaTavolo()
// and riempi() look them up that way.
QVariantMap riga(const QSqlQuery &q)
{
    QVariantMap r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.insert(rec.fieldName(i).toUpper(), q.value(rec.fieldName(i)));
    return r;
}

// Writing and reading a cell must use this same separator, or the field positions no longer agree.
const QChar Sep = QLatin1Char('|');

} // namespace

// Sets the exact number of rows, with a minimum of one: asking for 0 leaves 1. Rows that remain
// keep their text, surplus rows are lost from the bottom, and new ones are filled with empty cells
// so that any column can be indexed.
void GrigliaTavoli::setRighe(int righe)
{
    righe = qMax(1, righe);
    while (m_celle.size() > righe)
        m_celle.removeLast();
    while (m_celle.size() < righe) {
        QStringList r;
        for (int c = 0; c < m_colonne; ++c)
            r << QString();
        m_celle << r;
    }
}

// Clears the texts but keeps the rows, so a caller that wants a small grid must also call
// setRighe().
void GrigliaTavoli::svuota()
{
    for (QStringList &r : m_celle)
        for (QString &c : r)
            c.clear();
}

// A position outside the grid reads as an empty cell instead of failing.
QString GrigliaTavoli::cella(int colonna, int riga) const
{
    if (riga < 0 || riga >= m_celle.size() || colonna < 0 || colonna >= m_colonne)
        return {};
    return m_celle[riga][colonna];
}

// The grid grows downwards but not sideways: writing to row 5 of a two-row grid gives six rows,
// while a column out of range is ignored.
void GrigliaTavoli::setCella(int colonna, int riga, const QString &testo)
{
    if (riga < 0 || colonna < 0 || colonna >= m_colonne)
        return;
    if (riga >= m_celle.size())
        setRighe(riga + 1);
    m_celle[riga][colonna] = testo;
}

// The three pointers are kept as given, so the objects behind them must stay alive while this one
// is in use.
TDmVistaTavoli::TDmVistaTavoli(
    Database *db, TDmVendita *vendita, TDmModificaTavolo *lock, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_vendita(vendita)
    , m_lock(lock)
{
}

void TDmVistaTavoli::CaricaSale(GrigliaTavoli &sale)
{
    struct Sala {
        int id;
        QString descrizione, errori;
    };
    // The rooms are read to the end first, because filling a cell runs further queries on the same
    // database.
    QList<Sala> elenco;
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT ID, DESCRIZIONE, FL_SALAERRORI FROM T_SALA ORDER BY ID"));
    while (q.next())
        elenco.append(
            {q.value(QStringLiteral("ID")).toInt(), testo(q.value(QStringLiteral("DESCRIZIONE"))),
                testo(q.value(QStringLiteral("FL_SALAERRORI")))});
    sale.svuota();
    sale.setRighe(1);
    for (int r = 0; r < elenco.size(); ++r) {
        const Sala &s = elenco[r];
        QString cella;
        // Fields 0 to 4 hold number, description, percentage taken, error flag and count of
        // tables. Room 1, "Sala A", with 5 of its 20 tables taken, gives 1, Sala A, 25, an empty
        // field and 20.
        cella = SetField(cella, QString::number(s.id), 0, Sep);
        cella = SetField(cella, s.descrizione, 1, Sep);
        cella = SetField(cella, GetOccupazioneSala(s.id), 2, Sep);
        cella = SetField(cella, s.errori, 3, Sep);
        cella = SetField(cella, GetNrTavoliSala(s.id), 4, Sep);
        sale.setCella(0, r, cella);
    }
}

// Moves one cell to the right, or to the start of the next row after the last column: with four
// columns, row 0 column 3 is followed by row 1 column 0. On a new row setRighe() fixes the row
// count at riga + 1, so any rows below that are cut off.
void TDmVistaTavoli::avanza(GrigliaTavoli &tavoli, int &riga, int &colonna) const
{
    if (colonna + 1 == tavoli.colonne()) {
        colonna = 0;
        ++riga;
        tavoli.setRighe(riga + 1);
    } else {
        ++colonna;
    }
}

// Works out where each table would stand if its room were shown without a filter. The positions
// start again at 0, 0 for each room, which relies on the query keeping the tables of a room
// together. No cell text is written, but avanza() can change the number of rows of the grid passed
// in.
void TDmVistaTavoli::CaricaPosizioniTavoli(GrigliaTavoli &tavoli)
{
    m_posizioni.clear();
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT ID, ID_SALA, NR_POSTI FROM T_tavolo ORDER BY ID_SALA, ID"));
    int riga = 0, colonna = 0;
    // Needed beside salaPrima because a null room also reads as 0 and would otherwise look like a
    // continuation of the previous one.
    bool primo = true;
    int salaPrima = 0;
    while (q.next()) {
        const int sala = q.value(QStringLiteral("ID_SALA")).toInt();
        if (primo || sala != salaPrima) {
            riga = 0;
            colonna = 0;
        } else {
            avanza(tavoli, riga, colonna);
        }
        primo = false;
        salaPrima = sala;
        m_posizioni.append({q.value(QStringLiteral("ID")).toInt(), sala,
            q.value(QStringLiteral("NR_POSTI")).toInt(), riga, colonna});
    }
}

// The number must stay in field 0, where SelezionaCellaTavolo() looks for it. Null columns give
// empty fields, so the later ones keep their places.
QString TDmVistaTavoli::cellaTavolo(const QVariantMap &r)
{
    QString cella;
    cella = SetField(cella, testo(r.value(QStringLiteral("ID"))), 0, Sep);
    cella = SetField(cella, testo(r.value(QStringLiteral("NR_POSTI"))), 1, Sep);
    cella = SetField(cella, testo(r.value(QStringLiteral("NR_POSTI_UNIONE"))), 2, Sep);
    cella = SetField(cella, testo(r.value(QStringLiteral("NR_COPERTI"))), 3, Sep);
    cella = SetField(cella, testo(r.value(QStringLiteral("FL_STATO"))), 4, Sep);
    return cella;
}

// An empty filter lets all tables through, "CT" accepts either state C or state T, and anything
// else must equal the state exactly.
bool TDmVistaTavoli::passa(const QString &stato, const QString &filtro) const
{
    if (filtro.isEmpty())
        return true;
    if (filtro == QLatin1String("CT"))
        return stato == QLatin1String("C") || stato == QLatin1String("T");
    return stato == filtro;
}

// With compatto the rejected tables are left out and the rest close up; without it they leave an
// empty cell, so the others stay in place. For tables 1, 2 and 3 in states C, another and T, the
// filter "CT" gives 1, 3 when compact and 1, empty, 3 otherwise.
void TDmVistaTavoli::riempi(GrigliaTavoli &tavoli, const QString &filtro, bool compatto)
{
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID, NR_POSTI, NR_POSTI_UNIONE, NR_COPERTI, "
                                            "FL_STATO FROM T_tavolo WHERE ID_SALA = :S AND ID "
                                            "<= :U ORDER BY ID"),
        {{QStringLiteral("S"), m_salaCorrente}, {QStringLiteral("U"), UltimoTavoloSala}});
    QList<QVariantMap> righe;
    while (q.next())
        righe << riga(q);
    tavoli.svuota();
    tavoli.setRighe(1);
    int r = 0, c = 0;
    bool primo = true;
    for (const QVariantMap &t : righe) {
        const bool ok = passa(testo(t.value(QStringLiteral("FL_STATO"))), filtro);
        // Skipped before the position moves on, which is what prevents gaps in the compact layout.
        if (compatto && !ok)
            continue;
        // The step is taken before a table and not after it, so a full last row is not followed by
        // an empty one.
        if (!primo)
            avanza(tavoli, r, c);
        primo = false;
        tavoli.setCella(c, r, ok ? cellaTavolo(t) : QString());
    }
}

// When the compact layout is on, the filter passed in is ignored and the one stored by
// FiltraTavoliSala() applies. Both loads take the room from m_salaCorrente, so it is set before
// riempi() runs.
void TDmVistaTavoli::CaricaTavoliSala(GrigliaTavoli &tavoli, int sala, const QString &filtro)
{
    tavoli.svuota();
    m_salaCorrente = sala;
    if (IsCompattaTavoli())
        riempi(tavoli, m_filtroCompatto, true);
    else
        riempi(tavoli, filtro, false);
}

void TDmVistaTavoli::FiltraTavoliSala(GrigliaTavoli &tavoli, int sala, const QString &filtro)
{
    Q_UNUSED(sala); // the room of the last load stays in force
    tavoli.svuota();
    // The filter is remembered only in the compact layout; otherwise it is cleared, so an old one
    // does not come back when the layout is switched on again.
    if (IsCompattaTavoli()) {
        m_filtroCompatto = filtro;
        riempi(tavoli, filtro, true);
    } else {
        m_filtroCompatto.clear();
        riempi(tavoli, filtro, false);
    }
}

// If the table is not in the grid, the first cell becomes current. An empty cell reads as number
// 0, which is why table 0 is refused as a match.
void TDmVistaTavoli::SelezionaCellaTavolo(GrigliaTavoli &tavoli, int tavolo)
{
    int colonna = 0, rigaTrovata = 0;
    for (int r = 0; r < tavoli.righe(); ++r)
        for (int c = 0; c < tavoli.colonne(); ++c)
            if (GetField(tavoli.cella(c, r), 0, Sep).toInt() == tavolo && tavolo != 0) {
                colonna = c;
                rigaTrovata = r;
            }
    tavoli.colonnaCorrente = colonna;
    tavoli.rigaCorrente = rigaTrovata;
}

// Uses the same upper limit as riempi(), so the count agrees with the tables an unfiltered view
// shows.
QString TDmVistaTavoli::GetNrTavoliSala(int sala)
{
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT COUNT(*) AS N FROM T_tavolo WHERE ID_SALA = :S AND ID <= :U"),
        {{QStringLiteral("S"), sala}, {QStringLiteral("U"), UltimoTavoloSala}});
    return QString::number(q.next() ? q.value(QStringLiteral("N")).toInt() : 0);
}

// A whole percentage of tables in state C or T, rounded down: 1 of 3 gives "33". A room without
// tables gives an empty string, which also avoids dividing by zero.
QString TDmVistaTavoli::GetOccupazioneSala(int sala)
{
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT COUNT(*) AS N, SUM(CASE WHEN FL_STATO IN "
                                            "('C', 'T') THEN 1 ELSE 0 END) AS OCCUPATI FROM "
                                            "T_tavolo WHERE ID_SALA = :S AND ID <= :U"),
        {{QStringLiteral("S"), sala}, {QStringLiteral("U"), UltimoTavoloSala}});
    if (!q.next())
        return {};
    const int n = q.value(QStringLiteral("N")).toInt();
    if (n == 0)
        return {};
    return QString::number(q.value(QStringLiteral("OCCUPATI")).toInt() * 100 / n);
}

// A column name cannot be bound as a parameter, so it is placed in the statement text. trovato
// tells a missing table from a column that is null, which the returned value alone cannot do.
QVariant TDmVistaTavoli::valore(int tavolo, const QString &colonna, bool *trovato)
{
    // colonna is one of this module's own constants.
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT %1 AS V FROM T_tavolo WHERE ID = :T").arg(colonna),
            {{QStringLiteral("T"), tavolo}});
    *trovato = q.next();
    return *trovato ? q.value(QStringLiteral("V")) : QVariant();
}

// A missing table gives -1 and a null column gives 0, so callers can tell the two apart.
int TDmVistaTavoli::intero(int tavolo, const QString &colonna)
{
    bool t = false;
    const QVariant v = valore(tavolo, colonna, &t);
    return t ? v.toInt() : -1;
}

int TDmVistaTavoli::GetSalaTavolo(int tavolo)
{
    return intero(tavolo, QStringLiteral("ID_SALA"));
}

int TDmVistaTavoli::GetTavoloUnione(int tavolo)
{
    return intero(tavolo, QStringLiteral("ID_TAVOLO_UNIONE"));
}

int TDmVistaTavoli::GetNrPostiUnione(int tavolo)
{
    return intero(tavolo, QStringLiteral("NR_POSTI_UNIONE"));
}

int TDmVistaTavoli::GetNrPosti(int tavolo)
{
    return intero(tavolo, QStringLiteral("NR_POSTI"));
}

// A missing table and a null state both give an empty string here.
QString TDmVistaTavoli::GetStatoTavolo(int tavolo)
{
    bool t = false;
    return testo(valore(tavolo, QStringLiteral("FL_STATO"), &t));
}

void TDmVistaTavoli::GetDatiTavolo(int tavolo, int &progressivo, int &frazionamento, int &posti,
    int &postiUnione, TableState &stato)
{
    // Reset before the query, so an unknown table leaves zeros and TableState::Tutti instead of
    // the caller's earlier values.
    progressivo = frazionamento = posti = postiUnione = 0;
    stato = TableState::Tutti;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT NR_OP_PROGRESSIVO, NR_OP_FRAZIONAMENTO, "
                                            "NR_POSTI, NR_POSTI_UNIONE, FL_STATO FROM T_tavolo "
                                            "WHERE ID = :T"),
        {{QStringLiteral("T"), tavolo}});
    if (!q.next())
        return;
    progressivo = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
    posti = q.value(QStringLiteral("NR_POSTI")).toInt();
    postiUnione = q.value(QStringLiteral("NR_POSTI_UNIONE")).toInt();
    stato = TableStateCode(testo(q.value(QStringLiteral("FL_STATO"))));
}

// Tries the text as a table number first and then as an alternative code, ignoring case. "12"
// finds table 12, or else the table whose code is "12"; "b4" is looked up as "B4". If several
// tables share a code, the lowest number is taken. A failed search throws, so a returned number
// belongs to a table that was found.
int TDmVistaTavoli::FindTavolo(const QString &prefisso, const QString &testoTavolo)
{
    bool numero = false;
    const int id = testoTavolo.trimmed().toInt(&numero);
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID FROM T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"), numero ? id : 0}});
    if (q.next())
        return q.value(QStringLiteral("ID")).toInt();
    QSqlQuery a = m_db->exec(QStringLiteral("SELECT ID FROM T_tavolo WHERE "
                                            "UPPER(ID_ALTERNATIVO) = :A ORDER BY ID"),
        {{QStringLiteral("A"), testoTavolo.trimmed().toUpper()}});
    if (a.next())
        return a.value(QStringLiteral("ID")).toInt();
    throw EUnione(prefisso + testoTavolo + QStringLiteral(" inesistente!"));
}

// The result is true or an exception. Testing for more than 0 covers both a table that does not
// exist (-1) and one without a room (0).
bool TDmVistaTavoli::ControllaTavoloSala(const QString &prefisso, int tavolo)
{
    if (GetSalaTavolo(tavolo) > 0)
        return true;
    throw EUnione(prefisso + QString::number(tavolo)
        + QStringLiteral(" inesistente o non presente in sala!"));
}

void TDmVistaTavoli::UpdateTavolo(const QVariantMap &valori, int tavolo)
{
    // Column names become part of the statement text, so they must be plain identifiers. The check
    // stops the update before anything is sent.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (valori.isEmpty())
        return;
    QStringList set;
    QVariantMap params {{QStringLiteral("IDTAVOLO"), tavolo}};
    int n = 0;
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        if (!nome.match(it.key()).hasMatch())
            throw DbError(QStringLiteral("Colonna non valida: %1").arg(it.key()));
        // Values are bound under generated names: FL_STATO and NR_COPERTI become "FL_STATO = :V0,
        // NR_COPERTI = :V1". IDTAVOLO cannot clash with these.
        const QString p = QStringLiteral("V%1").arg(n++);
        set << QStringLiteral("%1 = :%2").arg(it.key(), p);
        params.insert(p, it.value());
    }
    QSqlQuery q = m_db->exec(
        QStringLiteral("UPDATE T_tavolo SET %1 WHERE ID = :IDTAVOLO").arg(set.join(", ")), params);
    // No row touched means no such table. It is reported before the announcement, so other views
    // are not told of a change that did not happen.
    if (q.numRowsAffected() == 0)
        throwRefused(QStringLiteral("Tavolo nr. %1 inesistente!").arg(tavolo));
    TableChangeAnnouncer::of(*m_db).Annuncia(tavolo);
}

bool TDmVistaTavoli::HasTavoliUniti(int tavolo)
{
    try {
        QSqlQuery q
            = m_db->exec(QStringLiteral("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :U"),
                {{QStringLiteral("U"), tavolo}});
        return q.next();
    } catch (const DbError &) {
        return false; // the view then offers no split; the next refresh reads again
    }
}

// For tables 4 and 5 joined to 3, the heading names 3 and the next line reads "4, 5". Without
// joined tables the text is empty.
QString TDmVistaTavoli::GetDescrizioneTavoliUniti(int tavolo)
{
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :U ORDER BY ID"),
        {{QStringLiteral("U"), tavolo}});
    QStringList uniti;
    while (q.next())
        uniti << QString::number(q.value(QStringLiteral("ID")).toInt());
    if (uniti.isEmpty())
        return {};
    return QStringLiteral("Tavoli uniti al nr. ") + QString::number(tavolo) + QStringLiteral(": ")
        + QStringLiteral("\n\r") + uniti.join(QStringLiteral(", "));
}

// Asked again at each load or filter, so a change of the setting shows at the next one. A missing
// row or any value but "S" means the full layout.
bool TDmVistaTavoli::IsCompattaTavoli()
{
    try {
        QSqlQuery q
            = m_db->exec(QStringLiteral("SELECT FL_COMPATTATAVOLI FROM Cliente WHERE ID = 1"));
        return q.next()
            && testo(q.value(QStringLiteral("FL_COMPATTATAVOLI"))) == QLatin1String("S");
    } catch (const DbError &e) {
        // Only the view's layout: the tables are shown in full.
        qWarning("TDmVistaTavoli.IsCompattaTavoli: %s", e.what());
        return false;
    }
}

// This and the next two methods claim and release on the Cassa side. Releasing takes no table
// number, so m_lock has to know what is held.
bool TDmVistaTavoli::BloccaTavolo(int tavolo, int secondo)
{
    return m_lock->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, tavolo, secondo);
}

TDmModificaTavolo::Esito TDmVistaTavoli::PrendiTavolo(int tavolo, int secondo)
{
    return m_lock->PrendiTavolo(TDmModificaTavolo::Lato::Cassa, tavolo, secondo);
}

bool TDmVistaTavoli::SbloccaTavolo()
{
    return m_lock->SbloccaTavolo(TDmModificaTavolo::Lato::Cassa);
}

// Occupying is tried first; Tutti as the answer means that did not settle the state, and the table
// is then tried as free. The announcement goes out in either case. The cover count is required by
// both calls but is not passed on.
TableState TDmVistaTavoli::AggiornaStatoTavolo(int tavolo)
{
    int coperti = 0;
    TableState stato = m_vendita->OccupaTavolo(tavolo, coperti);
    if (stato == TableState::Tutti)
        stato = m_vendita->LiberaTavolo(tavolo, coperti);
    TableChangeAnnouncer::of(*m_db).Annuncia(tavolo);
    return stato;
}

bool TDmVistaTavoli::NessunTavoloBloccato()
{
    return m_lock->TavoliBloccati().isEmpty();
}

// Resets the rooms only while no table is claimed, and returns false without a reset otherwise.
// The transaction opens before the first check, so the reset, the second check and the
// announcement belong to one unit that can be undone as a whole.
bool TDmVistaTavoli::RipristinaSale()
{
    Transaction tx(*m_db);
    if (!NessunTavoloBloccato())
        return false;
    m_vendita->RipristinaSale();
    // A station that claimed a table meanwhile keeps its order: nothing is reset.
    if (!NessunTavoloBloccato()) {
        tx.rollback();
        return false;
    }
    // The reset concerns all rooms, so all tables are announced, without the UltimoTavoloSala
    // limit used for the view.
    QList<int> tavoli;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID FROM T_tavolo ORDER BY ID"));
    while (q.next())
        tavoli << q.value(QStringLiteral("ID")).toInt();
    TableChangeAnnouncer::of(*m_db).Annuncia(tavoli);
    tx.commit();
    return true;
}
