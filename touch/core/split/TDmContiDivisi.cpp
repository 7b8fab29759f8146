/*
 * Loads a table's open order from the database as rows that can be split, and writes back what is
 * still unpaid once a part has been billed. CaricaComanda turns order lines and their variants
 * into one flat list. After a part is closed, ScriviRestante rewrites the rows and then lowers the
 * header amount in one transaction; once all is billed, LiberaTavolo frees the table or hands it
 * to the handheld lines that arrived meanwhile. Separately, SetDestinazione records which rows are
 * being billed, and the getters and GetTotaleDestinazione answer from that shared state until it
 * is set again.
 */
#include "TDmContiDivisi.h"

#include "AuditStamp.h"
#include "Database.h"
#include "OperationError.h"
#include "RowWrite.h"
#include "TDmOpenOrder.h"
#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "TableChangeAnnouncer.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The audit stamp the touch program writes on the rows it creates.
QVariantMap timbro()
{
    return AuditStamp::values(QString());
}

} // namespace

TDmContiDivisi::TDmContiDivisi(
    Database &cuvo, TDmTouchTables &dm, TDmSaleTouch &rooms, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_dm(dm)
    , m_rooms(rooms)
{
}

// Runs the work in a transaction that joins one the caller already has open, so methods that use
// it can be nested and still succeed or fail together. An exception from the work skips the commit
// and goes on to the caller.
void TDmContiDivisi::transazione(const std::function<void()> &lavoro)
{
    Transaction tx(m_cuvo, Transaction::joinCaller);
    lavoro();
    tx.commit();
}

// Both outputs are zeroed first, so a missing table leaves 0 and 0. A table row whose operation is
// 0 or NULL also gives false. The table comes first here but last in the m_dm method of the same
// name; all the arguments are ints, so the compiler may not catch a swap.
bool TDmContiDivisi::GetOperazioneTavolo(int tavolo, int &operazione, int &frazionamento)
{
    operazione = frazionamento = 0;
    QSqlQuery q = m_cuvo.exec(
        s("SELECT NR_OP_PROGRESSIVO, NR_OP_FRAZIONAMENTO FROM T_tavolo WHERE ID = :ID"),
        {{s("ID"), tavolo}});
    if (!q.next())
        return false;
    operazione = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
    frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
    return operazione > 0;
}

// Counts only IDs from 0 to 999999, so a line whose variants all fall outside that range counts as
// having none.
bool TDmContiDivisi::EsistonoVarianti(int operazione, int riga)
{
    QSqlQuery q = m_cuvo.exec(
        s("SELECT COUNT(*) AS QUANTI FROM W_Varianti WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 "
          "AND RIGA = :RIGA AND ID_VARIANTE BETWEEN 0 AND 999999"),
        {{s("OP"), operazione}, {s("RIGA"), riga}});
    return q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0;
}

RigheDivise TDmContiDivisi::CaricaComanda(int operazione, int frazionamento)
{
    RigheDivise righe;
    try {
        QSqlQuery q = m_cuvo.exec(
            s("SELECT RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, NR_FATT_MOLT, PREZZOUNITARIO, "
              "IVA, CT_CAMERIERE, FL_RECORDESPORTATO, FL_VARIANTIMESSAGGI, DT_ORDINAZIONE "
              "FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER BY RIGA"),
            {{s("OP"), operazione}, {s("FRAZ"), frazionamento}});
        // The lines are copied out before the loop below, which runs further queries for each of
        // them.
        std::vector<QSqlRecord> linee;
        while (q.next())
            linee.push_back(q.record());
        // One counter serves articles and variants: an article with two variants followed by
        // another article gives IDs 0, 1, 2 and 3. The order matters, since the moves between
        // lists insert by ID and expect variants right after their article.
        int id = 0;
        for (const QSqlRecord &l : linee) {
            RigaDivisa a;
            a.id = id++;
            a.elemento = l.value(s("ARTICOLO")).toString();
            a.descrizione = l.value(s("DESCRIZIONE")).toString();
            a.qta = l.value(s("QTAORDINATA")).toDouble();
            a.fattMolt = l.value(s("NR_FATT_MOLT")).toDouble();
            a.prezzo = l.value(s("PREZZOUNITARIO")).toDouble();
            a.categoria = RigaDivisa::Articolo;
            a.raggruppamento = m_dm.GetRaggruppamentoArticolo(l.value(s("ARTICOLO")).toInt());
            // An article is its own parent; Blocco finds its variants by comparing their idPadre
            // with this ID.
            a.idPadre = a.id;
            a.iva = l.value(s("IVA")).toDouble();
            a.cameriere = l.value(s("CT_CAMERIERE")).toInt();
            a.esportato = l.value(s("FL_RECORDESPORTATO")).toString();
            a.variantiMessaggi = l.value(s("FL_VARIANTIMESSAGGI")).toString();
            // Keeps the stored line number apart from the form's ID; NuoveRighe later uses it to
            // carry the messages over to the new numbering.
            a.rigaOrigine = l.value(s("RIGA")).toInt();
            a.ordinazione = l.value(s("DT_ORDINAZIONE")).toDateTime();
            righe.push_back(a);
            // The variants are read only when the line is flagged "S" and at least one is found,
            // which spares the second query for plain lines.
            if (a.variantiMessaggi != QLatin1String("S")
                || !EsistonoVarianti(operazione, a.rigaOrigine))
                continue;
            QSqlQuery v
                = m_cuvo.exec(s("SELECT ID_VARIANTE, DESCRIZIONE, PREZZO FROM W_Varianti "
                                "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 AND RIGA = :RIGA "
                                "ORDER BY ID_VARIANTE"),
                    {{s("OP"), operazione}, {s("RIGA"), a.rigaOrigine}});
            while (v.next()) {
                RigaDivisa r;
                r.id = id++;
                r.elemento = v.value(QStringLiteral("ID_VARIANTE")).toString();
                r.descrizione = v.value(QStringLiteral("DESCRIZIONE")).toString();
                // A variant takes the article's quantity, so its price is charged once per unit: 3
                // dishes with a 0,50 variant add 1,50 to the total.
                r.qta = a.qta;
                r.prezzo = v.value(QStringLiteral("PREZZO")).toDouble();
                r.categoria = RigaDivisa::Variante;
                r.raggruppamento = a.raggruppamento;
                r.idPadre = a.id;
                r.fattMolt = 1;
                righe.push_back(r);
            }
        }
    } catch (const std::exception &e) {
        throw OperationError(QStringLiteral("Errore in TDmContiDivisi.CaricaComanda\n\r%1")
                                 .arg(QString::fromUtf8(e.what())));
    }
    return righe;
}

std::vector<MessaggioRiga> TDmContiDivisi::MessaggiComanda(int operazione, int frazionamento)
{
    std::vector<MessaggioRiga> messaggi;
    QSqlQuery q = m_cuvo.exec(
        s("SELECT RIGA, ID_MESSAGGIO, DESCRIZIONE FROM W_Messaggi "
          "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER BY RIGA, ID_MESSAGGIO"),
        {{s("OP"), operazione}, {s("FRAZ"), frazionamento}});
    while (q.next())
        messaggi.push_back({q.value(QStringLiteral("RIGA")).toInt(),
            q.value(QStringLiteral("ID_MESSAGGIO")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()});
    return messaggi;
}

void TDmContiDivisi::AggiornaComandaRestante(const RigheDivise &restante, int tavolo)
{
    int operazione = 0;
    int frazionamento = 0;
    m_dm.GetOperazioneTavolo(operazione, frazionamento, tavolo);
    if (operazione <= 0)
        throw OperationError(QStringLiteral(
            "TDmContiDivisi.AggiornaComandaRestante: il tavolo %1 non ha una comanda aperta")
                                 .arg(tavolo));
    try {
        transazione([&] {
            // The messages must be read before the deletion below, which removes them from the
            // table too.
            const std::vector<MessaggioRiga> messaggi = ContiDivisiRighe::RinumeraMessaggi(
                MessaggiComanda(operazione, frazionamento), ContiDivisiRighe::NuoveRighe(restante));
            const QVariantMap chiave {{s("OP"), operazione}, {s("FRAZ"), frazionamento}};
            for (const char *tabella : {"TempVenditad", "W_Varianti", "W_Messaggi"})
                m_cuvo.exec(QStringLiteral(
                                "DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ")
                                .arg(QLatin1String(tabella)),
                    chiave);
            // Counts articles only, in list order, exactly as NuoveRighe does. The two must stay
            // in step, or messages would end up on the wrong lines.
            int riga = 0;
            for (const RigaDivisa &r : restante) {
                if (r.articolo()) {
                    ++riga;
                    QVariantMap v = timbro();
                    v.insert({{s("PROGRESSIVO"), operazione}, {s("FRAZIONAMENTO"), frazionamento},
                        {s("RIGA"), riga}, {s("ARTICOLO"), r.elemento.toInt()},
                        {s("QTAORDINATA"), r.qta}, {s("PREZZOUNITARIO"), r.prezzo},
                        {s("DESCRIZIONE"), r.descrizione}, {s("IVA"), r.iva},
                        {s("NR_FATT_MOLT"), r.fattMolt}, {s("CT_CAMERIERE"), r.cameriere},
                        {s("FL_RECORDESPORTATO"), r.esportato},
                        {s("FL_VARIANTIMESSAGGI"), r.variantiMessaggi}});
                    // Without a valid time the column is left out of the values rather than
                    // written as an empty date.
                    if (r.ordinazione.isValid())
                        v.insert(s("DT_ORDINAZIONE"), r.ordinazione);
                    RowWrite::insertRow(m_cuvo, s("TempVenditad"), v);
                } else if (riga > 0) {
                    // A variant is stored under the number of the article last written, so it
                    // depends on the row order; one that comes before any article is not written.
                    // Its quantity is not stored, as loading takes it from the article again.
                    QVariantMap v = timbro();
                    v.insert({{s("PROGRESSIVO"), operazione}, {s("FRAZIONAMENTO"), frazionamento},
                        {s("RIGA"), riga}, {s("ID_VARIANTE"), r.elemento.toInt()},
                        {s("PREZZO"), r.prezzo}, {s("DESCRIZIONE"), r.descrizione}});
                    RowWrite::insertRow(m_cuvo, s("W_Varianti"), v);
                }
            }
            for (const MessaggioRiga &m : messaggi) {
                QVariantMap v = timbro();
                v.insert({{s("PROGRESSIVO"), operazione}, {s("FRAZIONAMENTO"), frazionamento},
                    {s("RIGA"), m.riga}, {s("ID_MESSAGGIO"), m.idMessaggio},
                    {s("DESCRIZIONE"), m.descrizione}});
                RowWrite::insertRow(m_cuvo, s("W_Messaggi"), v);
            }
        });
    } catch (const std::exception &e) {
        throw OperationError(
            QStringLiteral("Errore in TDmContiDivisi.AggiornaComandaRestante\n\r%1")
                .arg(QString::fromUtf8(e.what())));
    }
}

void TDmContiDivisi::AggiornaTestataRestante(
    long double importoFatturato, int tavolo, bool copertiDalleRighe)
{
    // An amount of practically zero changes nothing, neither the header nor the covers on the
    // table.
    if (std::abs(double(importoFatturato)) < 1e-6)
        return;
    int operazione = 0;
    int frazionamento = 0;
    m_dm.GetOperazioneTavolo(operazione, frazionamento, tavolo);
    try {
        transazione([&] {
            const int coperti = m_dm.GetNrCopertiComanda(operazione, frazionamento, tavolo);
            // Subtracts from the stored amount instead of recomputing it: 50,00 less a part of
            // 20,00 leaves 30,00. A NULL amount counts as 0, and a negative part raises the
            // amount. Calling this twice for the same part would take it off twice.
            m_cuvo.exec(s("UPDATE TempVenditat SET IMPORTO = COALESCE(IMPORTO, 0) - :IMP "
                          "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
                {{s("IMP"), double(importoFatturato)}, {s("OP"), operazione},
                    {s("FRAZ"), frazionamento}});
            if (copertiDalleRighe)
                aggiornaCopertiTavolo(tavolo, coperti);
        });
    } catch (const std::exception &e) {
        throw OperationError(
            QStringLiteral("Errore in TDmContiDivisi.AggiornaTestataRestante\n\r%1")
                .arg(QString::fromUtf8(e.what())));
    }
}

// Writes the covers on the table row, then announces the change of that table.
void TDmContiDivisi::aggiornaCopertiTavolo(int tavolo, int coperti)
{
    QVariantMap v = timbro();
    v.insert(s("NR_COPERTI"), coperti);
    (void)RowWrite::updateRow(m_cuvo, s("T_tavolo"), v, {{s("ID"), tavolo}});
    TableChangeAnnouncer::of(m_cuvo).Annuncia(tavolo);
}

void TDmContiDivisi::ScriviRestante(
    const RigheDivise &restante, long double importoFatturato, int tavolo, bool copertiDalleRighe)
{
    // The outer transaction is joined by those of the two calls, so the lines and the amount
    // change together or not at all. The rows go first, so the covers are read once the remaining
    // lines are in place.
    transazione([&] {
        AggiornaComandaRestante(restante, tavolo);
        AggiornaTestataRestante(importoFatturato, tavolo, copertiDalleRighe);
    });
}

// The split holds the table, so a handheld order sent meanwhile was parked; freed now, the
// table would get it as the next guests' order. The count is read under the lock row in
// the transaction that frees the table, so none can be parked in between.
int TDmContiDivisi::LiberaTavolo(int tavolo, TDmOpenOrder &openOrder)
{
    int operazione = 0;
    int frazionamento = 0;
    m_dm.GetOperazioneTavolo(operazione, frazionamento, tavolo);
    int arrivate = 0;
    transazione([&] {
        arrivate = openOrder.RighePalmariInAttesa(tavolo);
        // A negative count means the archives are busy; throwing here leaves the transaction
        // before the table is freed or any line is deleted.
        if (arrivate < 0)
            throw OperationError(
                QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                               "dall'acquisizione automatica degli ordini."));
        if (arrivate == 0) {
            m_rooms.LiberaTavoloComanda(operazione, frazionamento, tavolo);
            // Leaves only the lambda, so the transaction still commits; the count kept outside it
            // decides what follows.
            return;
        }
        // Everything of the order was billed: it keeps its header (and number) for the
        // lines that arrived, and nothing else.
        for (const char *tabella : {"TempVenditad", "W_Varianti", "W_Messaggi"})
            m_cuvo.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP AND "
                                       "FRAZIONAMENTO = :FRAZ")
                            .arg(QLatin1String(tabella)),
                {{s("OP"), operazione}, {s("FRAZ"), frazionamento}});
    });
    if (arrivate == 0)
        return 0;
    // The table stays occupied: its order is now the lines that arrived.
    (void)openOrder.PrendiRighePalmari(tavolo);
    // This call and AggiornaTotaliComanda take the split number before the operation, the other
    // way round from LiberaTavoloComanda and GetStatoComanda.
    if (!m_rooms.SubSetDettaglioComanda(frazionamento, operazione)) {
        // Nothing of them was a dish (codes the takeover drops): the table is free.
        m_rooms.LiberaTavoloComanda(operazione, frazionamento, tavolo);
        return 0;
    }
    // The order now holds only the lines taken over, so its totals are updated before the table's
    // state and covers are read and stored.
    transazione([&] {
        m_rooms.AggiornaTotaliComanda(frazionamento, operazione);
        QString stato;
        m_rooms.GetStatoComanda(operazione, frazionamento, stato, tavolo);
        QVariantMap v = timbro();
        v.insert({{s("FL_STATO"), stato},
            {s("NR_COPERTI"), m_dm.GetNrCopertiComanda(operazione, frazionamento, tavolo)}});
        (void)RowWrite::updateRow(m_cuvo, s("T_tavolo"), v, {{s("ID"), tavolo}});
    });
    TableChangeAnnouncer::of(m_cuvo).Annuncia(tavolo);
    // The number of lines found waiting, not of those kept by the takeover; above 0 tells the
    // caller that the table is still occupied.
    return arrivate;
}

// Keeps the pointer, not a copy: the rows must outlive their use here, and null means that no part
// is being billed. Parts of 0 or less mean the rows are billed whole; otherwise `parte` counts
// from 1.
void TDmContiDivisi::SetDestinazione(const RigheDivise *destinazione, int parti, int parte)
{
    m_destinazione = destinazione;
    m_parti = parti;
    m_parte = parte;
}

const RigheDivise &TDmContiDivisi::GetMemSorgente() const
{
    if (!m_sorgente)
        throw OperationError(
            QStringLiteral("MemSorgente non assegnato in TDmContiDivisi.GetMemSorgente"));
    return *m_sorgente;
}

const RigheDivise &TDmContiDivisi::GetMemDest() const
{
    if (!m_destinazione)
        throw OperationError(QStringLiteral("MemDest non assegnato in TDmContiDivisi.GetMemDest"));
    return *m_destinazione;
}

long double TDmContiDivisi::GetTotaleDestinazione() const
{
    // No part being billed: nothing to pay yet.
    if (!m_destinazione)
        return 0;
    // In an equal split the rows are totalled whole and the share is picked from that total, so
    // the last part absorbs the rounding: 100,00 in 3 gives 33,33 for parts 1 and 2 and 33,34 for
    // part 3.
    const long double totale = ContiDivisiRighe::Totale(*m_destinazione);
    if (m_parti <= 0)
        return totale;
    const std::vector<long double> quote = ContiDivisiRighe::QuoteUguali(totale, m_parti);
    // A part number outside 1 to m_parti gives 0 instead of reading past the shares.
    return m_parte >= 1 && m_parte <= m_parti ? quote[m_parte - 1] : 0;
}
