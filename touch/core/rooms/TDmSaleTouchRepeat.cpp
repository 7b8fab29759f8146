// Repeating a table's last bill, parking a table and clearing the rooms.
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"
#include "TableChangeAnnouncer.h"
#include "TableErrors.h"

using namespace SaleTouchSql;

// Both outputs stay 0 when the table has no bill of the three accepted types. With bills 98/0,
// 120/0 and 120/1 the descending sort puts 120/1 first, and only that row is used.
void TDmSaleTouch::GetUltimaComandaTavolo(int &operazione, int &frazionamento, int tavolo)
{
    operazione = frazionamento = 0;
    // The latest bill is the highest sale number and part, whatever order the rows were
    // written in. A failure travels: the waiter must not read "Ultimo conto inesistente".
    const std::vector<QSqlRecord> ultimi = records(m_cuvo,
        s("SELECT PROGRESSIVO, FRAZIONAMENTO FROM Venditat WHERE NTAVOLO = :T "
          "AND (TIPOCONTO = 'NO' OR TIPOCONTO = 'PE' OR TIPOCONTO = 'UN') "
          "ORDER BY PROGRESSIVO DESC, FRAZIONAMENTO DESC"),
        {{s("T"), tavolo}});
    if (!ultimi.empty()) {
        operazione = ultimi.front().value(s("PROGRESSIVO")).toInt();
        frazionamento = ultimi.front().value(s("FRAZIONAMENTO")).toInt();
    }
}

// Copies a bill from Venditat, Venditad and M_Varianti into a new open order. On entry operazione
// is the bill's number, on success the new order's. Returns false, with nothing written and no
// number drawn, if the bill does not exist. T_tavolo is not touched here, so linking the table to
// the new order is left to the caller.
bool TDmSaleTouch::RipetiComanda(int &operazione, int frazionamento)
{
    const std::vector<QSqlRecord> testate = records(m_cuvo,
        s("SELECT * FROM Venditat WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        orderKey(operazione, frazionamento));
    if (testate.empty())
        return false;
    const QSqlRecord t = testate.front();

    // Drawn before the transaction starts, so a failure to get a number throws before any row of
    // the copy is written.
    const int numero = m_numeri.GetNuovoProgressivoCassa(0, m_cassa, true);
    if (numero == -1)
        throw EProgComanda(
            s("ATTENZIONE!!! USCIRE DALLA COMANDA.\n\rL'acquisizione dati dalle penne ottiche ha "
              "interferito con il programma nell'assegnazione del numero progressivo della comanda."
              "\n\rRipetere la presente operazione che verra' annullata\n\rSe il problema sussiste "
              "contattare l'assistenza"));

    Transazione([&] {
        // The copy starts at fraction 0 whatever part the bill was, with the current time and
        // TIPOCONTO "NO", the value ControlTipoConteggio requires of an open order.
        QVariantMap testata = withStamp({{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0},
            {s("DATAINSERIMENTO"), SystemClock::now()}, {s("TIPOCONTO"), s("NO")}});
        for (const char *f : {"NTAVOLO", "CASSA", "IMPORTO", "IMPORTOSCONTATO", "MAGGIORAZIONEIMP",
                 "IMPORTONETTO", "IMPCONTANTI", "IMPEURO", "SUBTOTALE"})
            testata.insert(s(f), t.value(s(f)));
        // Left empty when the bill has none.
        for (const char *f : {"LISTINO", "OPERATORE", "SCONTO", "MAGGIORAZIONEPERC"}) {
            if (t.value(s(f)).toDouble() != 0)
                testata.insert(s(f), t.value(s(f)));
        }
        insertRow(m_cuvo, s("TempVenditat"), testata);

        // operazione must still hold the bill's number here, since it selects the lines to copy;
        // that is why the new number stays in numero until the end.
        for (const QSqlRecord &r : records(m_cuvo,
                 s("SELECT * FROM Venditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER "
                   "BY RIGA"),
                 orderKey(operazione, frazionamento))) {
            const int riga = r.value(s("RIGA")).toInt();
            QVariantMap key = orderKey(operazione, frazionamento);
            key.insert(s("RIGA"), riga);
            const std::vector<QSqlRecord> varianti = records(m_cuvo,
                s("SELECT ID_VARIANTE, DESCRIZIONE, PREZZO FROM M_Varianti "
                  "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA ORDER BY "
                  "ID_VARIANTE"),
                key);
            QVariantMap linea = withStamp(
                {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga}});
            // The VAT rate and the portion factor belong to the line as much as its price.
            for (const char *f :
                {"ARTICOLO", "QTAORDINATA", "PREZZOUNITARIO", "DESCRIZIONE", "IVA", "NR_FATT_MOLT"})
                linea.insert(s(f), r.value(s(f)));
            // Set only when variants were found, and otherwise left out of the insert. Variants
            // are the only children copied; W_Messaggi gets no rows.
            if (!varianti.empty())
                linea.insert(s("FL_VARIANTIMESSAGGI"), s("S"));
            insertRow(m_cuvo, s("TempVenditad"), linea);
            for (const QSqlRecord &v : varianti)
                insertRow(m_cuvo, s("W_Varianti"),
                    {{s("PROGRESSIVO"), numero}, {s("FRAZIONAMENTO"), 0}, {s("RIGA"), riga},
                        {s("ID_VARIANTE"), v.value(QStringLiteral("ID_VARIANTE"))},
                        {s("DESCRIZIONE"), v.value(QStringLiteral("DESCRIZIONE"))},
                        {s("PREZZO"), v.value(QStringLiteral("PREZZO"))}});
        }
    });
    // Assigned after the transaction, so if the copy throws, the caller's variable still holds the
    // bill's number.
    operazione = numero;
    return true;
}

// Parking also clears FL_TIPOCONTO; ending it leaves that column alone. The stamp's keys double as
// the placeholders UTENTE, DATAMODIFICA and STATORECORD, so a renamed key must change in both
// statements too.
void TDmSaleTouch::SetTavoloParcheggiato(bool parcheggiato, int tavolo)
{
    QVariantMap p = withStamp({{s("ID"), tavolo}});
    if (parcheggiato)
        m_cuvo.exec(
            s("UPDATE T_tavolo SET FL_PARCHEGGIATO = 'S', FL_TIPOCONTO = NULL, UTENTE = :UTENTE, "
              "DATAMODIFICA = :DATAMODIFICA, STATORECORD = :STATORECORD WHERE ID = :ID"),
            p);
    else
        m_cuvo.exec(s("UPDATE T_tavolo SET FL_PARCHEGGIATO = 'N', UTENTE = :UTENTE, DATAMODIFICA = "
                      ":DATAMODIFICA, "
                      "STATORECORD = :STATORECORD WHERE ID = :ID"),
            p);
    // Both directions are announced, and only after the update has gone through without throwing.
    TableChangeAnnouncer::of(m_cuvo).Annuncia(tavolo);
}

// Frees all the tables and deletes all open orders in one transaction, so tables and orders cannot
// end up half reset. Closed bills in Venditat and Venditad are not touched, so RipetiComanda can
// still copy them afterwards.
void TDmSaleTouch::PulisciSale()
{
    Transazione([&] {
        // Every table's state changes: every rooms map of the venue hears of it once
        // the reset is committed.
        QList<int> tavoli;
        for (const QSqlRecord &r :
            records(m_cuvo, s("SELECT ID FROM T_tavolo ORDER BY ID"), QVariantMap()))
            tavoli << r.value(QStringLiteral("ID")).toInt();
        TableChangeAnnouncer::of(m_cuvo).Annuncia(tavoli);
        // Without a WHERE clause this resets every row, joins and parking included. Room, seats
        // and the table's own cover article are not in the list, so the layout survives.
        m_cuvo.exec(
            s("UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL, NR_OP_FRAZIONAMENTO = "
              "NULL, "
              "NR_POSTI_UNIONE = NULL, ID_TAVOLO_UNIONE = NULL, NR_COPERTI = NULL, "
              "DT_STATO = NULL, DT_OCCUPATO = NULL, ID_OPERATORE = NULL, FL_PARCHEGGIATO = 'N', "
              "FL_P1 = 'S', FL_P2 = 'S', FL_P3 = 'S', FL_P4 = 'S', FL_P5 = 'S', "
              "DD_NOME_PRENOTAZIONE = '', NR_PRENOTAZIONE = '', FL_TIPOCONTO = NULL"));
        // Table names cannot be bound as SQL parameters, so they are put into the text; they come
        // only from this fixed list. Variants and messages must go with their lines, or they would
        // match a later order that reused the same number and RIGA.
        for (const char *t :
            {"TempVenditat", "TempVenditad", "W_Messaggi", "W_Varianti", "T_Errors"})
            m_cuvo.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    });
}
