/*
 * Feeds a table dialog from three sources: the table row and an order's bookings come straight
 * from SQL, the takeaway flag from the INI, and a booking is saved through TDmPrenotazioni. It
 * holds references only, so the three objects must outlive it. Reads change nothing; the save is
 * the one path that writes, and it also runs the booking timer's step.
 */
#include "PrenotazioniDatiTavolo.h"

#include "Database.h"
#include "DbRow.h"
#include "SqlDialect.h"
#include "TDmPrenotazioni.h"
#include "TouchIni.h"

#include <QSqlQuery>

namespace {
// NULL and blank columns both end up as an empty string, so callers can't tell them apart.
QString testo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

PrenotazioniDatiTavolo::PrenotazioniDatiTavolo(
    ProgramIni &ini, Database &cuvo, TDmPrenotazioni &prenotazioni)
    : m_ini(ini)
    , m_db(cuvo)
    , m_prenotazioni(prenotazioni)
{
}

std::optional<DatiTavolo> PrenotazioniDatiTavolo::Tavolo(int id)
{
    QSqlQuery q = m_db.exec(
        QStringLiteral(
            "SELECT ID, ID_ALTERNATIVO, NR_POSTI, NR_COPERTI, NR_POSTI_UNIONE, "
            "NR_OP_PROGRESSIVO, NR_PRENOTAZIONE, DESCRIZIONE FROM T_tavolo WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
    // A missing table gives nullopt, while a table with blank columns still gives a filled-in id.
    if (!q.next())
        return std::nullopt;
    DatiTavolo t;
    t.id = q.value(QStringLiteral("ID")).toInt();
    t.idAlternativo = testo(q.value(QStringLiteral("ID_ALTERNATIVO")));
    t.nrPosti = testo(q.value(QStringLiteral("NR_POSTI")));
    t.nrCoperti = testo(q.value(QStringLiteral("NR_COPERTI")));
    t.nrPostiUnione = testo(q.value(QStringLiteral("NR_POSTI_UNIONE")));
    t.nrOpProgressivo = testo(q.value(QStringLiteral("NR_OP_PROGRESSIVO")));
    t.nrPrenotazione = testo(q.value(QStringLiteral("NR_PRENOTAZIONE")));
    t.descrizione = testo(q.value(QStringLiteral("DESCRIZIONE")));
    return t;
}

QList<PrenotazioneTavolo> PrenotazioniDatiTavolo::PrenotazioniOperazione(int nrOperazione)
{
    QList<PrenotazioneTavolo> out;
    // The LEFT JOIN keeps a booking whose service has no MenuT row.
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT P.DD_NOME, P.DT_PRENOTAZIONE, M.DESCRIZIONE FROM M_Prenotazioni_T P "
                       "LEFT JOIN MenuT M ON M.ID = P.CT_SERVIZIO WHERE P.NR_OPERAZIONE = :OP "
                       "ORDER BY P.ID"),
        {{QStringLiteral("OP"), nrOperazione}});
    const DbRow row(q);
    while (q.next())
        out << PrenotazioneTavolo {row.text(QStringLiteral("DD_NOME")),
            row.timestamp(QStringLiteral("DT_PRENOTAZIONE")),
            row.text(QStringLiteral("DESCRIZIONE"))};
    return out;
}

void PrenotazioniDatiTavolo::SalvaPrenotazioneTavolo(
    int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra)
{
    // The save must come first: it puts a new booking into the timer, where the next call looks
    // for it.
    m_prenotazioni.SalvaPrenotazioneTavolo(bookingId, nome, tavolo, dataOra);
    // The booking saved for now is taken up at once.
    m_prenotazioni.PtConteggiaTimer();
}

bool PrenotazioniDatiTavolo::GestioneAsporto()
{
    return TouchIni::GetGestioneAsporto(m_ini);
}
