/*
 * Keeps bookings in M_Prenotazioni_T and turns today's into reserved tables. A booking is
 * numbered, given a table if it needs one, written, and entered in the timer; when its entry comes
 * up, PtConteggiaTimer creates an order header and links booking, table and order by one number.
 * Changing or cancelling a loaded booking follows that link back to free the table. The day shown
 * and the current room are shared state: the first decides whether a save touches the timer, the
 * second where a table is looked for. Windows are told to read again by tavoliCambiati.
 */
#include "TDmPrenotazioni.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "SqlDialect.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TableChangeAnnouncer.h"
#include "TableLookup.h"
#include "TouchTableName.h"
#include "Transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtGlobal>
#include <stdexcept>

namespace {

// Decodes as UTF-8 because some messages hold accented letters; the SQL texts are plain ASCII and
// pass through unchanged.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Shared by the queries whose rows go to leggi, which reads by column name: a field added there
// must be listed here too.
const QString kCampi = QStringLiteral(
    "ID, CT_STATO, DD_NOME, NR_TELEFONO, NR_COPERTI, DT_PRENOTAZIONE, NR_TAVOLO, NR_TICKET, "
    "FL_CARICATO, NR_OPERAZIONE, FL_CONTEGGIATA");

// The query must already stand on a row. State and flags are trimmed because they are later
// compared exactly with one-letter values such as "A" and "S", which padding would defeat.
Prenotazione leggi(const QSqlQuery &q)
{
    const DbRow row(q);
    Prenotazione p;
    p.ID = row.integer(s("ID"));
    p.CT_STATO = row.text(s("CT_STATO")).trimmed();
    p.DD_NOME = row.text(s("DD_NOME"));
    p.NR_TELEFONO = row.text(s("NR_TELEFONO"));
    p.NR_COPERTI = row.integer(s("NR_COPERTI"));
    p.DT_PRENOTAZIONE = row.timestamp(s("DT_PRENOTAZIONE"));
    p.NR_TAVOLO = row.integer(s("NR_TAVOLO"));
    p.NR_TICKET = row.text(s("NR_TICKET"));
    p.FL_CARICATO = row.text(s("FL_CARICATO")).trimmed();
    p.NR_OPERAZIONE = row.integer(s("NR_OPERAZIONE"));
    p.FL_CONTEGGIATA = row.text(s("FL_CONTEGGIATA")).trimmed();
    return p;
}

// The failure of an operation, naming it and keeping the cause.
} // namespace

TDmPrenotazioni::TDmPrenotazioni(Database &cuvo, int cassa, const PrenotazioniSettings &settings,
    PrenotazioniUi &ui, std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_db(cuvo)
    , m_cassa(cassa)
    , m_settings(settings)
    , m_ui(ui)
    , m_clock(std::move(clock))
    , m_timer(new TPrenotaTimer(this))
{
    // Adesso uses m_clock, which the initializer list has already set.
    m_giorno = Adesso().date();
    // The timer reads the same clock as this object, so a test clock drives both.
    m_timer->Clock = [this] { return Adesso(); };
    m_timer->DefaultInterval = settings.defaultIntervall;
    m_timer->MinAnticipo = settings.minAnticipo;
    m_timer->MinRipeti = settings.minRipeti;
    m_timer->OnTimer = [this] { PtConteggiaTimer(); };
    // Until a window picks a room, the automatic choice looks in the one with the lowest ID; with
    // no rooms it stays 0.
    const QList<SalaPrenotazioni> sale = Sale();
    if (!sale.isEmpty())
        m_sala = sale.first().ID;
    // Comes last, once the timer has its clock, intervals and handler.
    AvviaConteggio();
}

TDmPrenotazioni::~TDmPrenotazioni() = default;

QDateTime TDmPrenotazioni::Adesso() const
{
    // An empty std::function throws when called, hence the test.
    return m_clock ? m_clock() : SystemClock::now();
}

bool TDmPrenotazioni::timerAttivo() const
{
    // Both settings must be on. They are read from the copy taken at construction.
    return m_settings.gestionePrenotazioni && m_settings.conteggioAutomatico;
}

// ---- numbers

int TDmPrenotazioni::NuovoNumeroPrenotazione()
{
    try {
        // Reading and storing the counter share one transaction. A stored 41 gives 42, saved and
        // returned; an empty table starts at 1. The UPDATE has no WHERE, as Tab_nump is treated as
        // a single row.
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(s("SELECT PROGRESSIVO FROM Tab_nump"));
        int numero = 0;
        if (q.next()) {
            numero = q.value(QStringLiteral("PROGRESSIVO")).toInt() + 1;
            m_db.exec(s("UPDATE Tab_nump SET PROGRESSIVO = :P"), {{s("P"), numero}});
        } else {
            numero = 1;
            m_db.exec(s("INSERT INTO Tab_nump (PROGRESSIVO) VALUES (:P)"), {{s("P"), numero}});
        }
        tx.commit();
        return numero;
    } catch (const std::exception &e) {
        throwFailure(
            s("TDmPrenotazioni"), s("NuovoNumeroPrenotazione"), QString::fromUtf8(e.what()));
    }
}

int TDmPrenotazioni::NuovoProgressivoVendita()
{
    // Opens no transaction of its own: in the timer's step it runs inside the caller's, so the
    // counter moves together with the order it numbers.
    QSqlQuery q = m_db.exec(
        s("SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = :C"), {{s("C"), m_cassa}});
    if (q.next()) {
        // A NULL counter reads as 0, so the first number after the row was started uses 1.
        const qint64 contatore = q.value(QStringLiteral("PROGRESSIVOVENDITA")).toLongLong() + 1;
        m_db.exec(s("UPDATE TAB_NUMV SET PROGRESSIVOVENDITA = :P WHERE CASSA = :C"),
            {{s("P"), contatore}, {s("C"), m_cassa}});
        return TDmModificaTavolo::NumeroVendita(m_cassa, contatore);
    }
    // A till without its row starts it, the counter left empty: the till's digits alone.
    m_db.exec(s("INSERT INTO TAB_NUMV (CASSA) VALUES (:C)"), {{s("C"), m_cassa}});
    return m_cassa > 0 ? m_cassa : 0;
}

// ---- reading

std::optional<Prenotazione> TDmPrenotazioni::LeggiPrenotazione(int id)
{
    // Doesn't filter on state, so a cancelled booking is returned as well, unlike in
    // PrenotazioniGiorno.
    QSqlQuery q = m_db.exec(
        s("SELECT %1 FROM M_Prenotazioni_T WHERE ID = :ID").arg(kCampi), {{s("ID"), id}});
    if (!q.next())
        return std::nullopt;
    return leggi(q);
}

QList<Prenotazione> TDmPrenotazioni::PrenotazioniGiorno(
    const QDate &giorno, bool nonCaricate, int tavolo)
{
    QList<Prenotazione> out;
    // The day is a half-open range: 23:59:59 is in, 00:00 of the next day is not. The chosen flag
    // must be exactly 'N', so a NULL flag would leave the booking out.
    QString sql = s("SELECT %1 FROM M_Prenotazioni_T WHERE %2 = 'N' AND CT_STATO = 'I' "
                    "AND DT_PRENOTAZIONE >= :DA AND DT_PRENOTAZIONE < :A")
                      .arg(kCampi, nonCaricate ? s("FL_CARICATO") : s("FL_CONTEGGIATA"));
    QVariantMap p {{s("DA"), QDateTime(giorno, QTime(0, 0))},
        {s("A"), QDateTime(giorno.addDays(1), QTime(0, 0))}};
    if (tavolo != 0) {
        sql += s(" AND NR_TAVOLO = :T");
        p.insert(s("T"), tavolo);
    }
    sql += s(" ORDER BY DT_PRENOTAZIONE, ID");
    QSqlQuery q = m_db.exec(sql, p);
    while (q.next())
        out << leggi(q);
    return out;
}

QList<SalaPrenotazioni> TDmPrenotazioni::Sale()
{
    QList<SalaPrenotazioni> out;
    // The order matters: the constructor takes the first room as its default.
    QSqlQuery q = m_db.exec(s("SELECT ID, DESCRIZIONE FROM T_sala ORDER BY ID"));
    while (q.next())
        out << SalaPrenotazioni {q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()};
    return out;
}

QList<TavoloPrenotazioni> TDmPrenotazioni::TavoliSala(int sala)
{
    QList<TavoloPrenotazioni> out;
    const bool oggi = GiornoOggi();
    QSqlQuery q = m_db.exec(s("SELECT ID, ID_ALTERNATIVO, NR_POSTI, FL_STATO FROM T_tavolo "
                              "WHERE ID_SALA = :S ORDER BY ID"),
        {{s("S"), sala}});
    while (q.next()) {
        TavoloPrenotazioni t;
        t.ID = q.value(QStringLiteral("ID")).toInt();
        const QString nome = q.value(QStringLiteral("ID_ALTERNATIVO")).toString().trimmed();
        // A table without a name is shown by its number, so table 7 with a blank ID_ALTERNATIVO
        // becomes "7".
        t.ID_TAVOLO = nome.isEmpty() ? QString::number(t.ID) : nome;
        t.NR_POSTI = q.value(QStringLiteral("NR_POSTI")).toInt();
        const QString stato = q.value(QStringLiteral("FL_STATO")).toString().trimmed();
        // The stored state describes the present, so on another day each table shows as free; a
        // blank state also counts as free.
        t.CLK_STATOATTUALE = oggi && !stato.isEmpty() ? stato : s("L");
        out << t;
    }
    // The bookings of the day shown that are not counted, per table.
    QSqlQuery c
        = m_db.exec(s("SELECT NR_TAVOLO, COUNT(*) AS PRENOTAZIONI FROM M_Prenotazioni_T WHERE "
                      "FL_CONTEGGIATA = 'N' "
                      "AND CT_STATO = 'I' AND DT_PRENOTAZIONE >= :DA AND DT_PRENOTAZIONE < :A "
                      "GROUP BY NR_TAVOLO"),
            {{s("DA"), QDateTime(m_giorno, QTime(0, 0))},
                {s("A"), QDateTime(m_giorno.addDays(1), QTime(0, 0))}});
    QHash<int, int> conti;
    // One grouped query covers all rooms, and the lookup below picks this room's tables. A table
    // with no bookings is not in the hash and gets 0.
    while (c.next())
        conti.insert(c.value(QStringLiteral("NR_TAVOLO")).toInt(),
            c.value(QStringLiteral("PRENOTAZIONI")).toInt());
    for (TavoloPrenotazioni &t : out)
        t.CLK_PREN = conti.value(t.ID);
    return out;
}

int TDmPrenotazioni::SalaTavolo(int tavolo)
{
    QSqlQuery q = m_db.exec(s("SELECT ID_SALA FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    // An unknown table and a table with a NULL room both give 0.
    return q.next() ? q.value(QStringLiteral("ID_SALA")).toInt() : 0;
}

bool TDmPrenotazioni::ExistTavolo(int tavolo)
{
    return m_db.exec(s("SELECT ID FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}}).next();
}

QString TDmPrenotazioni::StatoTavolo(int tavolo)
{
    QSqlQuery q = m_db.exec(s("SELECT FL_STATO FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    // The state is returned as stored: a blank one stays blank here, whereas TavoliSala turns it
    // into "L".
    return q.next() ? q.value(QStringLiteral("FL_STATO")).toString().trimmed() : QString();
}

QString TDmPrenotazioni::NomeTavolo(int tavolo)
{
    return TouchTableName(m_db, tavolo);
}

bool TDmPrenotazioni::NomiTavoli(bool *senzaNome)
{
    // With 10 tables of which 4 are named, the result is true and senzaNome is true, since 4 < 10.
    // With no tables SUM is NULL, read as 0, and both are false.
    QSqlQuery q
        = m_db.exec(s("SELECT COUNT(*) AS TUTTI, SUM(CASE WHEN ID_ALTERNATIVO IS NULL OR "
                      "TRIM(ID_ALTERNATIVO) = '' THEN 0 ELSE 1 END) AS CON_NOME FROM T_tavolo"));
    int tutti = 0, conNome = 0;
    if (q.next()) {
        tutti = q.value(QStringLiteral("TUTTI")).toInt();
        conNome = q.value(QStringLiteral("CON_NOME")).toInt();
    }
    if (senzaNome)
        *senzaNome = conNome < tutti;
    return conNome > 0;
}

int TDmPrenotazioni::CercaTavolo(const QString &testo)
{
    const QString t = testo.trimmed();
    // Blank text ends here as "no table", without a lookup.
    if (t.isEmpty())
        return 0;
    return FindTableByText(m_db, t).value_or(0);
}

std::optional<QList<BookingListRow>> TDmPrenotazioni::BookingsOfDay(
    const QDate &day, const QString &namePrefix)
{
    try {
        QList<BookingListRow> out;
        // A typed "ro%s" becomes the pattern "ROS%": typed percent signs are dropped and one is
        // added at the end. An empty prefix gives "%", which matches everyone, and COALESCE lets
        // bookings without a name match too. The LEFT JOIN keeps bookings whose table is unset or
        // gone.
        QSqlQuery q = m_db.exec(
            s("SELECT P.ID, P.DD_NOME, P.NR_TELEFONO, P.NR_COPERTI, P.NR_TAVOLO, "
              "T.ID_ALTERNATIVO, P.DT_PRENOTAZIONE FROM M_Prenotazioni_T P "
              "LEFT JOIN T_tavolo T ON T.ID = P.NR_TAVOLO "
              "WHERE P.CT_STATO = 'I' AND P.FL_CONTEGGIATA = 'N' "
              "AND P.DT_PRENOTAZIONE >= :DA AND P.DT_PRENOTAZIONE < :A "
              "AND UPPER(COALESCE(P.DD_NOME, '')) LIKE :N ORDER BY P.DD_NOME, P.ID"),
            {{s("DA"), QDateTime(day, QTime(0, 0))},
                {s("A"), QDateTime(day.addDays(1), QTime(0, 0))},
                {s("N"),
                    namePrefix.toUpper().replace(QLatin1Char('%'), QString()) + QLatin1Char('%')}});
        while (q.next()) {
            BookingListRow r;
            r.id = q.value(QStringLiteral("ID")).toInt();
            r.nome = q.value(QStringLiteral("DD_NOME")).toString();
            r.telefono = q.value(QStringLiteral("NR_TELEFONO")).toString();
            r.coperti = q.value(QStringLiteral("NR_COPERTI")).toInt();
            r.tavolo = q.value(QStringLiteral("NR_TAVOLO")).toInt();
            r.idAlternativo = q.value(QStringLiteral("ID_ALTERNATIVO")).toString().trimmed();
            r.dataPrenotazione = DbRow(q).timestamp(QStringLiteral("DT_PRENOTAZIONE"));
            out << r;
        }
        return out;
    } catch (const DbError &e) {
        // The list stays closed, and the operator knows it is no day without bookings.
        qWarning("TDmPrenotazioni.BookingsOfDay: %s", e.what());
        m_ui.ShowMessage(TouchMessageKind::Errore,
            s("L'elenco delle prenotazioni non si è potuto leggere.\n\rDettaglio: ")
                + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// ---- writing

Prenotazione TDmPrenotazioni::NuovaPrenotazione(int tavolo)
{
    Prenotazione p;
    // The number is committed right away, though the booking itself is not yet in the table. If it
    // is never saved, its number is simply skipped. The caller must save it with nuova true.
    p.ID = NuovoNumeroPrenotazione();
    p.NR_TICKET = QString::number(p.ID);
    p.DT_PRENOTAZIONE = QDateTime(m_giorno, QTime(0, 0));
    p.NR_TAVOLO = tavolo;
    return p;
}

int TDmPrenotazioni::AssegnaTavolo(int coperti, const QDateTime &dataOra, int sala)
{
    const int ore = m_settings.rangeOraPrenotazione;
    // With a range of 3 and a booking at 20:00, the window runs from 17:00 to 23:00. Both ends are
    // excluded in the query, so a booking at 17:00 doesn't block a table but one at 17:01 does.
    const QDateTime da = dataOra.addSecs(-qint64(ore) * 3600);
    const QDateTime a = dataOra.addSecs(qint64(ore) * 3600);
    QSqlQuery occupati = m_db.exec(
        s("SELECT DISTINCT NR_TAVOLO FROM M_Prenotazioni_T WHERE CT_STATO = 'I' "
          "AND FL_CONTEGGIATA = 'N' AND DT_PRENOTAZIONE > :DA AND DT_PRENOTAZIONE < :A"),
        {{s("DA"), da}, {s("A"), a}});
    QSet<int> prenotati;
    while (occupati.next())
        prenotati.insert(occupati.value(QStringLiteral("NR_TAVOLO")).toInt());

    // Tells the two failures apart: no table in the room is large enough, or the large enough ones
    // are all booked around that time.
    bool abbastanza = false;
    QSqlQuery t = m_db.exec(
        s("SELECT ID, NR_POSTI FROM T_tavolo WHERE ID_SALA = :S ORDER BY ID"), {{s("S"), sala}});
    // The first match by ID wins, not the closest in size: two guests get table 1 with eight seats
    // before table 2 with two.
    while (t.next()) {
        if (t.value(QStringLiteral("NR_POSTI")).toInt() < coperti)
            continue;
        abbastanza = true;
        if (!prenotati.contains(t.value(QStringLiteral("ID")).toInt()))
            return t.value(QStringLiteral("ID")).toInt();
    }
    if (!abbastanza)
        m_ui.ShowMessage(
            TouchMessageKind::Errore, s("Non ci sono tavoli con almeno %1 coperti").arg(coperti));
    else
        m_ui.ShowMessage(TouchMessageKind::Errore,
            s("Per le %1 la sala è al completo").arg(dataOra.toString(s("hh.mm"))));
    return 0;
}

void TDmPrenotazioni::scriviPrenotazione(const Prenotazione &p, bool nuova)
{
    // One map serves both statements, which each bind all eleven names. Empty flags are written as
    // 'N' because the day's lists select on exactly that value, and order 0 is written as NULL,
    // meaning no order.
    const QVariantMap v {{s("ID"), p.ID}, {s("CT_STATO"), p.CT_STATO}, {s("DD_NOME"), p.DD_NOME},
        {s("NR_TELEFONO"), p.NR_TELEFONO}, {s("NR_COPERTI"), p.NR_COPERTI},
        {s("DT_PRENOTAZIONE"), p.DT_PRENOTAZIONE}, {s("NR_TAVOLO"), p.NR_TAVOLO},
        {s("NR_TICKET"), p.NR_TICKET},
        {s("FL_CARICATO"), p.FL_CARICATO.isEmpty() ? s("N") : p.FL_CARICATO},
        {s("NR_OPERAZIONE"), p.NR_OPERAZIONE == 0 ? QVariant() : QVariant(p.NR_OPERAZIONE)},
        {s("FL_CONTEGGIATA"), p.FL_CONTEGGIATA.isEmpty() ? s("N") : p.FL_CONTEGGIATA}};
    if (nuova) {
        m_db.exec(
            s("INSERT INTO M_Prenotazioni_T (ID, CT_STATO, DD_NOME, NR_TELEFONO, NR_COPERTI, "
              "DT_PRENOTAZIONE, NR_TAVOLO, NR_TICKET, FL_CARICATO, NR_OPERAZIONE, FL_CONTEGGIATA) "
              "VALUES (:ID, :CT_STATO, :DD_NOME, :NR_TELEFONO, :NR_COPERTI, :DT_PRENOTAZIONE, "
              ":NR_TAVOLO, :NR_TICKET, :FL_CARICATO, :NR_OPERAZIONE, :FL_CONTEGGIATA)"),
            v);
        return;
    }
    m_db.exec(s("UPDATE M_Prenotazioni_T SET CT_STATO = :CT_STATO, DD_NOME = :DD_NOME, "
                "NR_TELEFONO = :NR_TELEFONO, NR_COPERTI = :NR_COPERTI, DT_PRENOTAZIONE = "
                ":DT_PRENOTAZIONE, "
                "NR_TAVOLO = :NR_TAVOLO, NR_TICKET = :NR_TICKET, FL_CARICATO = :FL_CARICATO, "
                "NR_OPERAZIONE = :NR_OPERAZIONE, FL_CONTEGGIATA = :FL_CONTEGGIATA WHERE ID = :ID"),
        v);
}

bool TDmPrenotazioni::liberaTavolo(int tavolo, int operazione, int coperti)
{
    // A table holding another open order keeps it: only a table without an order, or
    // holding the booking's own, is set free.
    QSqlQuery q = m_db.exec(
        s("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    if (!q.next())
        return false;
    // NULL reads as 0, no order. If the table holds order 71, it is freed for a booking with order
    // 71 but kept for one with order 70 or 0.
    const int op = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    if (op != 0 && op != operazione)
        return false;
    m_db.exec(s("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL, NR_COPERTI = 0, "
                "NR_PRENOTAZIONE = '', DD_NOME_PRENOTAZIONE = '' WHERE ID = :ID"),
        {{s("ID"), tavolo}});
    TableChangeAnnouncer::of(m_db).Annuncia(tavolo);
    Q_UNUSED(coperti);
    return true;
}

int TDmPrenotazioni::eliminaComandaPrenotazione(int operazione)
{
    // The table is found through the order, not the booking, whose table may have been edited
    // since. Only state 'R' lets the order go: if order 71 sits on table 5 in 'R', its header is
    // deleted and 5 is returned; in another state nothing changes and 0 is returned.
    QSqlQuery q = m_db.exec(
        s("SELECT T.ID, T.FL_STATO FROM TempVenditat V JOIN T_tavolo T ON T.ID = V.NTAVOLO "
          "WHERE V.PROGRESSIVO = :OP AND V.FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    if (!q.next() || q.value(QStringLiteral("FL_STATO")).toString().trimmed() != QLatin1String("R"))
        return 0;
    const int tavolo = q.value(QStringLiteral("ID")).toInt();
    m_db.exec(s("DELETE FROM TempVenditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0"),
        {{s("OP"), operazione}});
    return liberaTavolo(tavolo, operazione, 0) ? tavolo : 0;
}

void TDmPrenotazioni::scaricaPrenotazione(Prenotazione &p)
{
    // Changes the booking in memory only; scriviPrenotazione must follow to store it.
    p.FL_CARICATO = s("N");
    if (p.NR_OPERAZIONE != 0) {
        if (const int tavolo = eliminaComandaPrenotazione(p.NR_OPERAZIONE))
            m_ui.AggiornaTavolo(tavolo, 0, s("L"));
    }
    // Covers a booking moved to another table: loaded on 4 and now set to 6, table 4 is freed
    // through the order above and 6 here, unless 6 holds someone else's order.
    if (p.NR_TAVOLO != 0 && liberaTavolo(p.NR_TAVOLO, p.NR_OPERAZIONE, p.NR_COPERTI))
        m_ui.AggiornaTavolo(p.NR_TAVOLO, p.NR_COPERTI, s("L"));
    // Cleared last, because both releases above need the old order number to recognize their own
    // table.
    p.NR_OPERAZIONE = 0;
}

void TDmPrenotazioni::aggiornaTimer(Prenotazione &p, bool nuova, OrigineSalvataggio origine)
{
    // The timer holds today's bookings only, so edits made while another day is shown don't reach
    // it.
    if (!(GiornoOggi() && timerAttivo()))
        return;
    if (nuova) {
        // From the table-data dialog the booking is taken up at the next tick.
        const QDateTime quando
            = origine == OrigineSalvataggio::DatiTavolo ? Adesso() : p.DT_PRENOTAZIONE;
        m_timer->AggiungiPrenotazione(p.ID, p.NR_TAVOLO, quando);
    } else if (p.CT_STATO == QLatin1String("A")) {
        // A cancelled booking leaves the timer, whatever its origin or loaded flag; this test
        // therefore comes before the next one.
        m_timer->RimuoviPrenotazione(p.ID);
    } else if (origine == OrigineSalvataggio::Tavolo && p.FL_CARICATO == QLatin1String("S")) {
        // A loaded booking changed from the table's list is entered anew rather than updated,
        // since it will be unloaded and has to be loaded again.
        m_timer->AggiungiPrenotazione(p.ID, p.NR_TAVOLO, p.DT_PRENOTAZIONE);
    } else {
        m_timer->AggiornaPrenotazione(p.ID, p.NR_TAVOLO, p.DT_PRENOTAZIONE);
    }
}

bool TDmPrenotazioni::SalvaPrenotazione(Prenotazione &p, bool nuova, OrigineSalvataggio origine)
{
    // From the table's list a booking may be saved without a table. Elsewhere one is chosen and
    // put into the caller's p, or the save ends before anything is written.
    if (p.NR_TAVOLO == 0 && origine != OrigineSalvataggio::Tavolo) {
        const int tavolo = AssegnaTavolo(p.NR_COPERTI, p.DT_PRENOTAZIONE, m_sala);
        if (tavolo == 0)
            return false;
        p.NR_TAVOLO = tavolo;
    }
    if (nuova) {
        p.FL_CARICATO = s("N");
        p.FL_CONTEGGIATA = s("N");
    }
    try {
        // A loaded booking that is changed goes back to entered, and into the timer.
        const bool scarica = GiornoOggi() && timerAttivo() && !nuova
            && origine == OrigineSalvataggio::Tavolo && p.FL_CARICATO == QLatin1String("S")
            && p.CT_STATO != QLatin1String("A");
        // Must precede scaricaPrenotazione: it tests FL_CARICATO for "S", which unloading resets
        // to "N".
        aggiornaTimer(p, nuova, origine);
        Transaction tx(m_db);
        if (scarica)
            scaricaPrenotazione(p);
        // Written after unloading, so the row stores the cleared flag and order number.
        scriviPrenotazione(p, nuova);
        tx.commit();
    } catch (const std::exception &e) {
        throwFailure(s("TDmPrenotazioni"), s("SalvaPrenotazione"), QString::fromUtf8(e.what()));
    }
    // Sent after the commit, so listeners that read again find the saved booking.
    emit tavoliCambiati();
    return true;
}

void TDmPrenotazioni::AnnullaPrenotazione(int id)
{
    try {
        // An unknown ID ends quietly, with no write and no signal.
        std::optional<Prenotazione> p = LeggiPrenotazione(id);
        if (!p)
            return;
        int tavoloLiberato = 0;
        {
            Transaction tx(m_db);
            // The row is kept and only marked 'A'; the lists and the table choice select state
            // 'I', so it drops out of them.
            m_db.exec(
                s("UPDATE M_Prenotazioni_T SET CT_STATO = 'A' WHERE ID = :ID"), {{s("ID"), id}});
            if (p->NR_OPERAZIONE != 0)
                tavoloLiberato = eliminaComandaPrenotazione(p->NR_OPERAZIONE);
            tx.commit();
        }
        // The timer and the screen are touched only once the transaction has been committed, so a
        // failed cancel leaves both as they were.
        m_timer->RimuoviPrenotazione(id);
        if (tavoloLiberato != 0)
            m_ui.AggiornaTavolo(tavoloLiberato, 0, s("L"));
    } catch (const std::exception &e) {
        throwFailure(s("TDmPrenotazioni"), s("AnnullaPrenotazione"), QString::fromUtf8(e.what()));
    }
    emit tavoliCambiati();
}

void TDmPrenotazioni::SalvaPrenotazioneTavolo(
    int id, const QString &nome, int tavolo, const QDateTime &dataOra)
{
    std::optional<Prenotazione> esistente = id > 0 ? LeggiPrenotazione(id) : std::nullopt;
    // An ID that isn't found is treated like -1: the booking gets a fresh number, not the ID
    // passed in. An existing booking keeps its phone, covers and ticket, as only table, name and
    // time are replaced.
    Prenotazione p = esistente ? *esistente : NuovaPrenotazione(tavolo);
    p.NR_TAVOLO = tavolo;
    p.DD_NOME = nome;
    p.DT_PRENOTAZIONE = dataOra;
    // A booking left without a table was told there, and nothing was written.
    (void)SalvaPrenotazione(p, !esistente, OrigineSalvataggio::DatiTavolo);
}

// ---- the timer

void TDmPrenotazioni::AvviaConteggio()
{
    if (!timerAttivo())
        return;
    // Goes by the clock's date, not the day shown, which the window may have moved. Bookings
    // already loaded are left out, so a restart doesn't load them twice.
    for (const Prenotazione &p : PrenotazioniGiorno(Adesso().date(), true))
        m_timer->AggiungiPrenotazione(p.ID, p.NR_TAVOLO, p.DT_PRENOTAZIONE);
    m_timer->SetActive(true);
}

int TDmPrenotazioni::CreaComandaPrenotazione(int tavolo, const QDateTime &dataOra)
{
    // FRAZIONAMENTO is 0 because eliminaComandaPrenotazione looks for the header under that value.
    // The row is dated with the booking's time, not the moment of loading.
    const int numero = NuovoProgressivoVendita();
    m_db.exec(
        s("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, DATAINSERIMENTO) "
          "VALUES (:P, 0, :T, :C, :D)"),
        {{s("P"), numero}, {s("T"), tavolo}, {s("C"), m_cassa}, {s("D"), dataOra}});
    return numero;
}

void TDmPrenotazioni::PtConteggiaTimer()
{
    // Off while the step runs. The guard below turns it on again on every way out, including the
    // early returns and an exception.
    m_timer->SetEnabled(false);
    struct Riattiva {
        TPrenotaTimer *t;
        ~Riattiva() { t->SetEnabled(true); }
    } riattiva {m_timer};
    const TPrenotaTimer::Voce voce = m_timer->Corrente();
    // ID 0 means that no entry is current.
    if (voce.id == 0)
        return;
    QSqlQuery t
        = m_db.exec(s("SELECT FL_STATO FROM T_tavolo WHERE ID = :ID"), {{s("ID"), voce.tavolo}});
    if (!t.next())
        return;
    // Only today's entered booking that is not loaded yet.
    std::optional<Prenotazione> p;
    // The entry may be out of date, so the booking is read again: one cancelled, already loaded or
    // moved to another day since is not found, and nothing is reserved.
    for (const Prenotazione &x : PrenotazioniGiorno(Adesso().date(), true))
        if (x.ID == voce.id)
            p = x;
    if (!p)
        return;
    const QString stato = t.value(QStringLiteral("FL_STATO")).toString().trimmed();
    if (!stato.isEmpty() && stato != QLatin1String("L")) {
        // A busy table is tried again MinRipeti minutes later; the day's list ends at
        // midnight, so a retry past it is dropped.
        const QTime ora = QTime::fromString(voce.ora, s("hh.mm.ss"));
        // With MinRipeti 15, an entry at 23:40 is retried at 23:55, while one at 23:50 would reach
        // 24:05 and is dropped. An unreadable time counts as 0 ms, so without the isValid test it
        // would be retried at 00:15.
        const int ms = ora.msecsSinceStartOfDay() + m_timer->MinRipeti * 60 * 1000;
        if (ora.isValid() && ms < 24 * 3600 * 1000)
            m_timer->AggiungiVoce(
                voce.id, voce.tavolo, TPrenotaTimer::TestoOra(QTime::fromMSecsSinceStartOfDay(ms)));
        return;
    }
    try {
        Transaction tx(m_db);
        // The table is reserved only while it is still free: another station may have
        // opened it meanwhile.
        QSqlQuery libero = m_db.exec(
            s("SELECT ID FROM T_tavolo WHERE ID = :ID AND (FL_STATO = 'L' OR FL_STATO IS "
              "NULL OR TRIM(FL_STATO) = '')"),
            {{s("ID"), voce.tavolo}});
        if (!libero.next())
            return;
        // This number goes to the order header, the table and the booking. Freeing the table later
        // depends on all three being equal, so they are written in one transaction.
        const int numero = CreaComandaPrenotazione(voce.tavolo, p->DT_PRENOTAZIONE);
        m_db.exec(s("UPDATE T_tavolo SET FL_STATO = 'R', NR_PRENOTAZIONE = :PREN, "
                    "DD_NOME_PRENOTAZIONE = :NOME, "
                    "NR_COPERTI = :COP, NR_OP_PROGRESSIVO = :OP WHERE ID = :ID"),
            {{s("PREN"), QString::number(p->ID)}, {s("NOME"), p->DD_NOME},
                {s("COP"), p->NR_COPERTI}, {s("OP"), numero}, {s("ID"), voce.tavolo}});
        TableChangeAnnouncer::of(m_db).Annuncia(voce.tavolo);
        // The loaded flag keeps the next step from taking the booking again. FL_CONTEGGIATA is
        // left alone, so the booking still shows in the day's list and counts.
        m_db.exec(
            s("UPDATE M_Prenotazioni_T SET FL_CARICATO = 'S', NR_OPERAZIONE = :OP WHERE ID = :ID"),
            {{s("OP"), numero}, {s("ID"), p->ID}});
        tx.commit();
    } catch (const std::exception &e) {
        throwFailure(s("TDmPrenotazioni"), s("PtConteggiaTimer"), QString::fromUtf8(e.what()));
    }
    // The table is repainted as reserved only after the commit.
    m_ui.AggiornaTavolo(voce.tavolo, p->NR_COPERTI, s("R"));
    emit tavoliCambiati();
}

void TDmPrenotazioni::AggiornaTavoliPrenotazioni()
{
    // Reads nothing itself; whoever is connected to the signal does.
    emit tavoliCambiati();
}
