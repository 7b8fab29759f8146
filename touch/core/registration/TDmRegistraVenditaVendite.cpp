// Counters of the till, the sales' small operations and the recall of a closed sale.
#include "Database.h"
#include "DbError.h"
#include "EditScope.h"
#include "InvoiceCounter.h"
#include "SaleRowSql.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmRegistraVendita.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TouchOrderUi.h"
#include "TouchRegistrationSettings.h"
#include "Transaction.h"
#include "UtilsCurrency.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace SaleRowSql;

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Kind value of an article line. The SQL in eliminaRigaBuono writes the same value out as
// FT_CATEGORIA = 1, so the two must change together.
const int kArticolo = 1;

// The sale tables whose rows EliminaRigheOperazione may delete.
const char *const kSaleTables[] = {"Venditat", "Venditad", "M_Varianti", "W_Messaggi",
    "TempVenditat", "TempVenditad", "W_Varianti"};

// Looks the name up without regard to case and returns the spelling of the list, so "venditat"
// gives "Venditat". A name outside the list gives an empty string, which the caller must test
// before it builds a statement, because a table name cannot be bound as a parameter.
QString saleTable(const QString &name)
{
    for (const char *t : kSaleTables) {
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QLatin1String(t);
    }
    return {};
}

} // namespace

// ---- counters

int TDmRegistraVendita::GetNuovoProgressivo()
{
    // The flag true asks for the next sale number. IncOpNonStampate makes the same call with false
    // for the till's other counter.
    return m_open.GetNuovoProgressivoCassa(m_cassa, true);
}

int TDmRegistraVendita::GetUltimoProgressivo()
{
    // Only reads the counter and does not advance it. Without a row for the till the value is
    // invalid and toLongLong turns it into 0.
    const QVariant contatore = scalar(
        m_cuvo, s("SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = :C"), {{s("C"), m_cassa}});
    // The stored counter is not yet a sale number: till and counter are combined here, for example
    // till 1 with counter 3 is sale 13.
    return TDmModificaTavolo::NumeroVendita(m_cassa, contatore.toLongLong());
}

int TDmRegistraVendita::IncOpNonStampate()
{
    return m_open.GetNuovoProgressivoCassa(m_cassa, false);
}

// Takes the next number of a receipt ("RI") or an invoice ("FA"). Other types return 0 before a
// transaction is opened, so 0 means that no number was taken.
int TDmRegistraVendita::GetNuovoNumeroDocumento(const QString &tipoDocumento)
{
    QString tabella;
    if (tipoDocumento == QLatin1String("RI"))
        tabella = s("Tab_numr");
    else if (tipoDocumento == QLatin1String("FA"))
        tabella = s("Tab_numf");
    else
        return 0;
    Transaction tx(m_cuvo, Transaction::joinCaller);
    // The last row holds the last number. Another station may take the same row at the
    // same moment (PostgreSQL): the loser's update finds no row, or its first row is
    // refused, and it tries again with the new last number.
    QElapsedTimer clock;
    // Started once before the loop, so the time-out covers all the tries together. It is looked at
    // only after a failed try, which means that at least one try is made.
    clock.start();
    for (;;) {
        // Handlers are tried in order: the two that rethrow stand ahead of the DbError one, and
        // only that last one leads to another round.
        try {
            // A sale invoice comes after every number customer invoices hold.
            if (tipoDocumento == QLatin1String("FA")) {
                // DatabaseFatture is a callable that may be unset. A null pointer is then passed
                // instead of the invoice database.
                const int numero = InvoiceCounter::TakeSaleInvoiceNumber(
                    m_cuvo, DatabaseFatture ? DatabaseFatture() : nullptr);
                tx.commit();
                return numero;
            }
            const QVariant ultimo
                = scalar(m_cuvo, QStringLiteral("SELECT MAX(PROGRESSIVO) FROM %1").arg(tabella));
            int numero = 1;
            // MAX over an empty table still returns a row, holding NULL. The first document
            // therefore gets number 1 through an insert, as there is no row to update.
            if (ultimo.isNull()) {
                insertRow(m_cuvo, tabella, {{s("PROGRESSIVO"), numero}});
            } else {
                numero = ultimo.toInt() + 1;
                // The old number is part of the condition, which makes this a compare-and-set. If
                // two stations both read 41, the first writes 42; the second then looks for 41,
                // changes no row and throws, which sends it round the loop to read 42 and try 43.
                if (!updateRow(m_cuvo, tabella, {{s("PROGRESSIVO"), numero}},
                        {{s("PROGRESSIVO"), ultimo}}))
                    throw RecordLockedError(s("numero occupato"));
            }
            tx.commit();
            m_cuvo.flushTable(tabella);
            return numero;
        } catch (const ConnectionLostError &) {
            // The link is gone: waiting here changes nothing, the connection tells it.
            throw;
        } catch (const ArchiveFileError &) {
            // A read-only or damaged file stays so.
            throw;
        } catch (const DbError &e) {
            // The number was taken by another station: again with the new last one, until
            // the time-out.
            if (clock.elapsed() > TDmModificaTavolo::TimeOutMs)
                throw OperationError(
                    QStringLiteral("TDmRegistraVendita.GetNuovoNumeroDocumento: %1: %2")
                        .arg(tabella, e.message()));
        }
    }
}

double TDmRegistraVendita::GetIvaCassa()
{
    // A till without a row, or with a NULL rate, gives 0.
    return scalar(m_cuvo, s("SELECT IVA FROM TAB_CASS WHERE ID = :C"), {{s("C"), m_cassa}})
        .toDouble();
}

// ---- sales

int TDmRegistraVendita::GetNumeroDocumento(int numero, QString &tipoDocumento)
{
    // Only part 1 of the sale is read. An unknown sale returns 0 with an empty type, while a sale
    // of a type without its own number returns 0 with the type filled in.
    QSqlQuery q = m_cuvo.exec(
        s("SELECT TIPODOCUMENTO, NUMEROFATTURA, NUMERORICEVUTA, NR_OPNONSTAMPATE FROM "
          "Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
        {{s("P"), numero}});
    if (!q.next()) {
        tipoDocumento.clear();
        return 0;
    }
    tipoDocumento = q.value(QStringLiteral("TIPODOCUMENTO")).toString();
    if (tipoDocumento == QLatin1String("FA"))
        return q.value(QStringLiteral("NUMEROFATTURA")).toInt();
    // A receipt counted among the unprinted operations has NR_OPNONSTAMPATE other than 0 and
    // reports no number, whatever NUMERORICEVUTA holds. A NULL there reads as 0, so the receipt
    // number is returned.
    if (tipoDocumento == QLatin1String("RI"))
        return q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt() == 0
            ? q.value(QStringLiteral("NUMERORICEVUTA")).toInt()
            : 0;
    return 0;
}

bool TDmRegistraVendita::ConvertiCPInRicevuta(int numero, int clienteBadge, int &nonStampate,
    long double buono, long double ticket, int badge)
{
    // An amount paid by voucher or ticket is enough to convert. Only without one does the badge
    // holder's relation decide.
    bool applica = ticket != 0 || buono != 0;
    if (!applica && badge != 0) {
        // The customer qualifies when his RAPPORTO equals RAPPCONVENZIONATO of Cliente row 1.
        // COALESCE turns NULL into an empty string on both sides, because in SQL NULL = NULL is
        // not true and two unset values would not match.
        applica = scalar(m_cuvo,
            s("SELECT 1 FROM Tab_cli WHERE ID = :C AND COALESCE(RAPPORTO, '') = COALESCE((SELECT "
              "RAPPCONVENZIONATO FROM Cliente WHERE ID = 1), '')"),
            {{s("C"), clienteBadge}})
                      .isValid();
    }
    if (!applica)
        return false;
    const QVariantMap key = saleKey(numero, 1);
    // The sale must exist before the counter is touched, otherwise an unknown number would use up
    // an operation for nothing.
    if (!scalar(m_cuvo,
            s("SELECT 1 FROM Venditat WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = "
              ":FRAZIONAMENTO"),
            key)
             .isValid())
        return false;
    const int n = IncOpNonStampate();
    QVariantMap v = auditStamp();
    v.insert(s("TIPODOCUMENTO"), s("RI"));
    // With -1 there is no operation number: the column and the caller's nonStampate keep their
    // values, but the sale still becomes a receipt. With a number such as 7 stored,
    // GetNumeroDocumento returns 0 for this sale.
    if (n != -1) {
        v.insert(s("NR_OPNONSTAMPATE"), n);
        nonStampate = n;
    }
    updateRow(m_cuvo, s("Venditat"), v, key);
    m_cuvo.flushTable(s("Venditat"));
    return true;
}

// Brings the copy in target in line with the sale: the header is updated or inserted, the lines
// and variants are replaced. A sale that m_cuvo does not have leaves target untouched. No
// transaction is opened here, so a caller who wants the writes to stand together must hold one on
// target.
void TDmRegistraVendita::CopiaInArchivioProva(int numero, Database &target)
{
    const QVariantMap key = saleKey(numero, 1);
    const QString where = s(" WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO");
    QSqlQuery h = m_cuvo.exec(s("SELECT * FROM Venditat") + where, key);
    if (!h.next())
        return;
    // The columns both databases have, copied as they stand.
    const auto copia = [&target](const QString &tabella, const QSqlRecord &r) {
        // Names are compared and stored in upper case. The map's keys are case-sensitive, and the
        // lookups and removals below use upper-case names.
        QSet<QString> colonne;
        for (const ColumnInfo &c : target.columns(tabella))
            colonne.insert(c.name.toUpper());
        QVariantMap v;
        for (int i = 0; i < r.count(); ++i) {
            if (colonne.contains(r.fieldName(i).toUpper()))
                v.insert(r.fieldName(i).toUpper(), r.value(i));
        }
        return v;
    };
    QVariantMap testata = copia(s("Venditat"), h.record());
    QSqlQuery esistente
        = target.exec(s("SELECT DOCUMENTOSTAMPATO, DATAEMISSIONEDOC FROM Venditat") + where, key);
    if (esistente.next()) {
        // A copy already marked as printed stays printed: if it holds "S" and the incoming header
        // does not, the mark and its issue date are carried over before the update overwrites
        // them.
        if (esistente.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString() == QLatin1String("S")
            && testata.value(s("DOCUMENTOSTAMPATO")).toString() != QLatin1String("S")) {
            testata.insert(s("DOCUMENTOSTAMPATO"), s("S"));
            testata.insert(
                s("DATAEMISSIONEDOC"), esistente.value(QStringLiteral("DATAEMISSIONEDOC")));
        }
        // The two key columns select the row to update, so they are taken out of the values to
        // set. The insert branch still needs them.
        testata.remove(s("PROGRESSIVO"));
        testata.remove(s("FRAZIONAMENTO"));
        updateRow(target, s("Venditat"), testata, key);
    } else {
        insertRow(target, s("Venditat"), testata);
    }
    for (const char *t : {"Venditad", "M_Varianti"}) {
        const QString tabella = QLatin1String(t);
        // Old lines go first. If the copy had five lines and the sale now has three, an update by
        // line would leave two behind.
        target.exec(QStringLiteral("DELETE FROM %1").arg(tabella) + where, key);
        QSqlQuery righe = m_cuvo.exec(QStringLiteral("SELECT * FROM %1").arg(tabella) + where, key);
        // The source is read to its end before the first insert into target, so no read is still
        // open while the rows are written.
        std::vector<QVariantMap> rows;
        while (righe.next())
            rows.push_back(copia(tabella, righe.record()));
        for (const QVariantMap &r : rows)
            insertRow(target, tabella, r);
    }
}

void TDmRegistraVendita::EliminaRigheOperazione(const QString &tabella, int numero, Database &db)
{
    // A table outside kSaleTables is ignored silently: nothing is deleted and no error is raised.
    const QString nome = saleTable(tabella);
    if (nome.isEmpty())
        return;
    try {
        deleteSaleRows(db, nome, numero);
    } catch (const std::exception &e) {
        // The error is passed on with the sale number and the table in its text, since the caller
        // may be deleting from several tables in a row.
        throwOperationError(s("TDmRegistraVendita"), s("EliminaRigheOperazione"),
            QStringLiteral("Righe della vendita nr. %1 non eliminate da %2").arg(numero).arg(nome),
            e);
    }
    db.flushTable(nome);
}

void TDmRegistraVendita::EliminaVendita(int numero)
{
    // All three tables or none: a sale never loses its lines and keeps its header.
    Transaction tx(m_cuvo, Transaction::joinCaller);
    // An exception from one of the three calls leaves the function before the commit, so the
    // deletions already made are not committed here.
    for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
        EliminaRigheOperazione(QLatin1String(t), numero, m_cuvo);
    tx.commit();
}

// Works out what badge and tickets pay beyond the net amount and puts it in the order as a voucher
// row. With a badge of 5, tickets of 8 and a net amount of 10 the row is worth 3. The net amount
// counts by its size, so -10 gives the same result. importo returns the value of the row, or 0
// when none is written.
void TDmRegistraVendita::SetRigaBuono(
    long double &importo, long double impBadge, long double impTicket, long double importoNetto)
{
    importo = 0;
    // Article 0 means that no voucher article is set. The order is then left alone, without
    // looking for an old voucher row.
    const int articolo = m_settings.ArticoloBuono();
    if (articolo == 0)
        return;
    // Rounded to cents: binary noise on a badge and tickets that just cover the net amount
    // must not make a voucher row.
    const long double resto
        = UtilsCurrency::RoundCurrency(impBadge + impTicket - std::fabs(importoNetto));
    // Nothing is left over, so a voucher row from an earlier calculation must not stay in the
    // order.
    if (resto <= 0) {
        eliminaRigaBuono(articolo);
        return;
    }
    const QString code = QString::number(articolo);
    Table &t = m_dm.TtMComandaTouch();
    t.disableControls();
    try {
        // The scope lives inside the try block, so it ends before the controls are enabled again,
        // on success and on failure alike.
        EditScope scope(t);
        t.append();
        // The number is read after the append, from the new row itself. It is also written to
        // NR_PROGR_PADRE below, which makes the voucher its own parent and not a child of another
        // line.
        const int numero = t.value(s("NR_PROGRESSIVO")).toInt();
        t.setValue(s("ID_ELEMENTO"), code);
        t.setValue(s("DD_DESCRIZIONE_ELEMENTO"), m_dm.GetDescrizioneElemento(code, kArticolo));
        t.setValue(s("QTA_ORDINATA"), 1);
        t.setValue(s("IM_PREZZO_UNITARIO"), double(resto));
        t.setValue(s("FT_CATEGORIA"), kArticolo);
        t.setValue(s("NR_PROGR_PADRE"), numero);
        t.setValue(s("FL_FIGLIO"), s("N"));
        t.setValue(s("FL_RECORDESPORTATO"), s("N"));
        t.setValue(s("PC_IVA"), m_lookup.GetIvaElemento(kArticolo, code));
        t.post();
    } catch (...) {
        // The controls were disabled before the try block, so this path has to enable them too
        // before the error travels on.
        t.enableControls();
        throw;
    }
    t.enableControls();
    // Set only after the row is posted: if something throws before, the caller sees 0.
    importo = resto;
}

void TDmRegistraVendita::EliminaRigaBuono()
{
    const int articolo = m_settings.ArticoloBuono();
    if (articolo != 0)
        eliminaRigaBuono(articolo);
}

// The first voucher row of the order (the lowest line number).
void TDmRegistraVendita::eliminaRigaBuono(int articolo)
{
    // With no voucher row MIN yields NULL, the comparison matches nothing and nothing is deleted.
    // With several rows one call removes one of them.
    m_temp.exec(
        s("DELETE FROM M_COMANDA_TOUCH WHERE NR_PROGRESSIVO = (SELECT MIN(NR_PROGRESSIVO) FROM "
          "M_COMANDA_TOUCH WHERE ID_ELEMENTO = :A AND FT_CATEGORIA = 1)"),
        {{s("A"), QString::number(articolo)}});
    // The deletion goes through SQL, past the table object, which would otherwise still show the
    // row.
    m_dm.TtMComandaTouch().refresh();
}

// ---- recall

bool TDmRegistraVendita::RichiamaOperazione(
    TFieldsVenditat &bill, int numero, int &portata, bool cercaProva)
{
    // The sale database comes first and the test-bill database is asked only on request. The
    // message appears when no header was found; a failure while loading arrives as an exception
    // instead.
    if (caricaVendita(m_cuvo, bill, numero, portata))
        return true;
    if (cercaProva && caricaVendita(*m_dm.databases().prova, bill, numero, portata))
        return true;
    m_ui.Beep();
    m_ui.ShowMessage(TouchMessageKind::Errore,
        QStringLiteral("ATTENZIONE!!!\n\rComanda nr. ") + QString::number(numero)
            + QStringLiteral(" inesistente"));
    return false;
}

// The header into the bill, the lines into the work table; the badge payment, the
// points and (with the stock button) the stock are given back in one transaction of
// CUVORO, so a failure gives back nothing and leaves the order empty.
bool TDmRegistraVendita::caricaVendita(
    Database &db, TFieldsVenditat &bill, int numero, int &portata)
{
    const QVariantMap key = saleKey(numero, 1);
    const QString where = s(" WHERE PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO");
    QSqlQuery h = db.exec(s("SELECT * FROM Venditat") + where, key);
    if (!h.next())
        return false;
    const QSqlRecord r = h.record();
    // Everything is filled into a copy. The caller's bill is assigned only after the commit, so a
    // failed recall leaves it as it was.
    TFieldsVenditat b = bill;
    b.PROGRESSIVO = numero;
    LeggiFieldsVenditat(r, b);
    // A missing expiry date does not overwrite the one already in the bill.
    const QDateTime scadenza = r.value(s("DATASCADENZABADGE")).toDateTime();
    if (scadenza.isValid())
        b.DATASCADENZABADGE = scadenza;

    struct Riga {
        QSqlRecord riga;
        std::vector<QSqlRecord> varianti;
    };
    // Lines and variants are read completely before the first one is added to the order. A read
    // that fails here therefore leaves the current order untouched, as the clearing handler covers
    // only the steps after it.
    std::vector<Riga> righe;
    {
        QSqlQuery q = db.exec(s("SELECT * FROM Venditad") + where + s(" ORDER BY RIGA"), key);
        while (q.next())
            righe.push_back({q.record(), {}});
        for (Riga &rg : righe) {
            QVariantMap k = key;
            k.insert(s("RIGA"), rg.riga.value(s("RIGA")));
            QSqlQuery v = db.exec(
                s("SELECT * FROM M_Varianti") + where + s(" AND RIGA = :RIGA ORDER BY ID_VARIANTE"),
                k);
            while (v.next())
                rg.varianti.push_back(v.record());
        }
    }
    try {
        // Each article is followed at once by its own variants. These take the exported flag of
        // the article line, read once above them.
        for (const Riga &rg : righe) {
            const QSqlRecord &a = rg.riga;
            const QString esportato = a.value(s("FL_RECORDESPORTATO")).toString();
            m_dm.AggiungiElemento(ArticoloRigaSalvata(a,
                                      m_lookup.GetPuntiArticolo(a.value(s("ARTICOLO")).toString())),
                portata);
            for (const QSqlRecord &v : rg.varianti)
                m_dm.AggiungiElemento(FiglioRigaSalvata(2, v.value(s("ID_VARIANTE")).toString(),
                                          v.value(s("DESCRIZIONE")).toString(), esportato,
                                          v.value(s("PREZZO")).toDouble()),
                    portata);
        }
        Transaction tx(m_cuvo, Transaction::joinCaller);
        // The points are worked out before aggiornaCliente, which receives them in b. Without a
        // badge customer, or with points switched off, b keeps the values it was loaded with.
        if (m_settings.GestionePunti() && b.CLIENTEBADGE != 0) {
            int guadagnati = 0;
            int spesi = 0;
            m_dm.CalcolaPunti(b.CLIENTEBADGE, guadagnati, spesi, double(b.IMPORTONETTO));
            b.PUNTI_GUADAGNATI = guadagnati;
            b.PUNTI_SPESI = spesi;
        }
        aggiornaCliente(b, true);
        if (m_settings.VisualizzaBtnGiacenza()) {
            for (const Riga &rg : righe) {
                // Stock is given back in whole pieces. In the default rounding mode halves go to
                // the even number, so 1.5 and 2.5 both return 2. An unset stock counts as 0, and
                // only articles whose product type has GIACENZA 'S' are changed.
                const double quantita = std::nearbyint(rg.riga.value(s("QTAORDINATA")).toDouble());
                m_cuvo.exec(s("UPDATE Tab_arti SET NR_GIACENZA = COALESCE(NR_GIACENZA, 0) + :Q "
                              "WHERE ID = :ID AND "
                              "TIPOPRODOTTO IN (SELECT ID FROM TAB_TIPR WHERE GIACENZA = 'S')"),
                    {{s("Q"), qint64(quantita)}, {s("ID"), rg.riga.value(s("ARTICOLO")).toInt()}});
            }
        }
        tx.commit();
    } catch (...) {
        // The lines were already added to the order outside the transaction, so a rollback does
        // not remove them and they have to be cleared here.
        m_dm.SvuotaComanda();
        throw;
    }
    bill = b;
    // The saved lines can include the voucher article. SetRigaBuono appends its row without
    // looking for an existing one, so the recalled row has to go first.
    EliminaRigaBuono();
    for (const char *t : {"Tab_cli", "Badge", "Tab_arti"})
        m_cuvo.flushTable(QLatin1String(t));
    return true;
}
