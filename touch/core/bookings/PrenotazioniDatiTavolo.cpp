#include "PrenotazioniDatiTavolo.h"

#include "Database.h"
#include "SqlDialect.h"
#include "TDmPrenotazioni.h"

#include <QSqlQuery>

namespace {
QString testo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

PrenotazioniDatiTavolo::PrenotazioniDatiTavolo(Database &cuvo, TDmPrenotazioni &prenotazioni)
    : m_db(cuvo)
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
    if (!q.next())
        return std::nullopt;
    DatiTavolo t;
    t.id = q.value(0).toInt();
    t.idAlternativo = testo(q.value(1));
    t.nrPosti = testo(q.value(2));
    t.nrCoperti = testo(q.value(3));
    t.nrPostiUnione = testo(q.value(4));
    t.nrOpProgressivo = testo(q.value(5));
    t.nrPrenotazione = testo(q.value(6));
    t.descrizione = testo(q.value(7));
    return t;
}

QList<PrenotazioneTavolo> PrenotazioniDatiTavolo::PrenotazioniOperazione(int nrOperazione)
{
    QList<PrenotazioneTavolo> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT P.DD_NOME, P.DT_PRENOTAZIONE, M.DESCRIZIONE FROM M_Prenotazioni_T P "
                       "LEFT JOIN MenuT M ON M.ID = P.CT_SERVIZIO WHERE P.NR_OPERAZIONE = :OP "
                       "ORDER BY P.ID"),
        {{QStringLiteral("OP"), nrOperazione}});
    while (q.next())
        out << PrenotazioneTavolo {q.value(0).toString(),
            SqlDialect::fromDb(q.value(1), FieldKind::Timestamp).toDateTime(),
            q.value(2).toString()};
    return out;
}

void PrenotazioniDatiTavolo::SalvaPrenotazioneTavolo(
    int bookingId, const QString &nome, int tavolo, const QDateTime &dataOra)
{
    m_prenotazioni.SalvaPrenotazioneTavolo(bookingId, nome, tavolo, dataOra);
    // The booking saved for now is taken up at once.
    m_prenotazioni.PtConteggiaTimer();
}
