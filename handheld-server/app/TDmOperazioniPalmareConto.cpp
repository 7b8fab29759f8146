// The bill request of a handheld: document kind of the table, test-bill order
// file, hotel account close and fiscal receipt.
#include "DatasetHelpers.h"
#include "HotelFile.h"
#include "MemTable.h"
#include "OperationError.h"
#include "OperazioniSql.h"
#include "ServerLog.h"
#include "SystemClock.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "TDmOperazioniPalmare.h"
#include "TScontrino.h"
#include "Table.h"
#include "TfrmScontrino.h"
#include "UIniParams.h"
#include "UtilsCurrency.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>
#include <stdexcept>

using namespace OperazioniSql;

namespace {

// Handles a handheld's request for the bill of a table. SetRichiestaConto reads the payload and
// picks one of four ways: the fiscal receipt, a test bill exported as order text, the hotel
// account, or just a document kind noted on the table. Closing a bill moves the order's rows from
// the working tables to the closed-sale tables and frees the table in one transaction; flushing,
// notifying and printing come after the commit. The helpers that copy, close and free open no
// transaction themselves and depend on the one of the request.
constexpr double Zero = 0.000001;
constexpr TDmModificaTavolo::Lato LatoPalmari = TDmModificaTavolo::Lato::Palmari;

QString dataOra()
{
    const QDateTime adesso = SystemClock::now();
    return ServerLog::dateText(adesso) + QLatin1Char(' ') + ServerLog::timeText(adesso);
}

} // namespace

// Copies rows between two tables whose columns need not be the same: only the names found in both
// are copied, compared without regard to case. With target columns A, B, C and source columns b,
// c, d, the statement inserts B and C; A keeps its default and d is dropped without notice. The
// source rows stay, so the caller deletes them. Table names and condition go into the SQL text as
// they are and must come from the code; values belong in `parametri`.
void TDmOperazioniPalmare::copiaRighe(const QString &destinazione, const QString &sorgente,
    const QString &dove, const QVariantMap &parametri)
{
    QSet<QString> presenti;
    for (const ColumnInfo &c : db().columns(sorgente))
        presenti.insert(c.name.toUpper());
    QStringList campi;
    for (const ColumnInfo &c : db().columns(destinazione)) {
        if (presenti.contains(c.name.toUpper()))
            campi << c.name;
    }
    const QString lista = campi.join(QStringLiteral(", "));
    // All four texts go in with one arg() call, which replaces them in a single pass, so a "%"
    // inside one of them cannot be taken for a placeholder.
    db().exec(QStringLiteral("insert into %1 (%2) select %2 from %3 where %4")
                  .arg(destinazione, lista, sorgente, dove),
        parametri);
}

// Resets the table's row after its bill is closed, with the booking fields and the five handheld
// flags. It does not touch the order's rows, which must be moved or deleted separately, and it
// needs the caller's transaction. A table without a row is passed over.
void TDmOperazioniPalmare::LiberaTavolo(int tavolo)
{
    modificaTavolo(tavolo, [](Table &t) {
        for (const char *campo : {"NR_OP_PROGRESSIVO", "NR_OP_FRAZIONAMENTO", "NR_COPERTI",
                 "FL_TIPOCONTO", "DD_NOME_PRENOTAZIONE", "NR_PRENOTAZIONE"})
            t.setValue(QLatin1String(campo), QVariant());
        t.setValue(QStringLiteral("FL_STATO"), QStringLiteral("L"));
        t.setValue(QStringLiteral("FL_PARCHEGGIATO"), QStringLiteral("N"));
        for (int n = 1; n <= 5; ++n)
            t.setValue(QStringLiteral("FL_P%1").arg(n), QStringLiteral("S"));
    });
}

// Moves the lines of one order to the closed-sale tables and adds a hotel record for each article
// line. `collegato` is 0 for the table that asked for the bill, else the number of the joined
// table. The order's header stays in TempVenditat: ChiudiContoHotel closes it afterwards.
void TDmOperazioniPalmare::scriviRigheHotel(
    int progressivo, int collegato, QList<HotelRecord> &righe, QList<int> *collegati)
{
    const QVariantMap chiave {{QStringLiteral("P"), progressivo}};
    // Read once, so the records of one call carry the same date even around midnight.
    const QDate oggi = SystemClock::today();
    QSqlQuery linee = db().exec(
        QStringLiteral("select RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, PREZZOUNITARIO "
                       "from TempVenditad where PROGRESSIVO = :P and FRAZIONAMENTO = 0 "
                       "order by RIGA"),
        chiave);
    QList<int> numeri;
    while (linee.next()) {
        numeri << linee.value(QStringLiteral("RIGA")).toInt();
        const int articolo = intero(linee.value(QStringLiteral("ARTICOLO")));
        // A line with a number above 1000 points to a joined table: 1012 means table 12. It gives
        // no hotel record, but it is copied with the others below, since the copy takes the whole
        // sale. For a joined table `collegati` is null, so its own links are not followed.
        if (articolo > 1000) {
            if (collegati)
                collegati->append(articolo - 1000);
            continue;
        }
        HotelRecord r;
        r.saleNumber = progressivo;
        r.date = oggi;
        r.customer = HotelFile::Cliente(m_dm.Settings(), collegato);
        r.joinedTable = collegato;
        r.article = articolo;
        r.description = linee.value(QStringLiteral("DESCRIZIONE")).toString();
        r.quantity = linee.value(QStringLiteral("QTAORDINATA")).toDouble();
        QVariantMap chiaveRiga = chiave;
        chiaveRiga.insert(QStringLiteral("R"), linee.value(QStringLiteral("RIGA")));
        // The record's unit price includes the variants of the line: 8.00 with variants of 0.50
        // and 1.00 gives 9.50. Without variants the sum is null and counts as 0. The quantity is
        // kept apart and not multiplied in.
        r.unitPrice = linee.value(QStringLiteral("PREZZOUNITARIO")).toDouble()
            + primo(db(),
                QStringLiteral("select sum(PREZZO) from W_Varianti where PROGRESSIVO = :P "
                               "and FRAZIONAMENTO = 0 and RIGA = :R"),
                chiaveRiga)
                  .toDouble();
        righe << r;
    }
    const QString dove = QStringLiteral("PROGRESSIVO = :P and FRAZIONAMENTO = 0");
    // The copies come first, as the deletes below remove their source. W_Messaggi is deleted
    // without being copied, so the messages do not survive the close.
    copiaRighe(QStringLiteral("Venditad"), QStringLiteral("TempVenditad"), dove, chiave);
    copiaRighe(QStringLiteral("M_Varianti"), QStringLiteral("W_Varianti"), dove, chiave);
    for (const char *tabella : {"W_Varianti", "W_Messaggi", "TempVenditad"})
        db().exec(
            QStringLiteral("delete from %1 where %2").arg(QLatin1String(tabella), dove), chiave);
}

// Closes the table's order and those of the tables linked from its lines, all into one hotel file
// named after the main order. It notifies no one: the changed tables are only listed, and
// SetRichiestaConto announces them once its commit has gone through.
void TDmOperazioniPalmare::ChiudiContoHotel(int tavolo)
{
    const QString operazione = QStringLiteral("ChiudiContoHotel");
    const int progressivo = GetOperazioneTavolo(tavolo);
    if (progressivo <= 0 || !esisteTestata(progressivo))
        throwFailure(QStringLiteral("TDmImportComande"), operazione,
            QStringLiteral("il tavolo %1 non ha un conto aperto").arg(tavolo));
    const QString file = HotelFile::FilePath(m_dm.Settings(), progressivo);
    QList<HotelRecord> righe;
    QList<int> collegati;
    // This must come before the loop over the joined tables, because it is what fills `collegati`.
    // It also puts the main table's records first in the file.
    scriviRigheHotel(progressivo, 0, righe, &collegati);

    const QString dove = QStringLiteral("PROGRESSIVO = :P and FRAZIONAMENTO = 0");
    // Closes one order header: copy, date of issue, delete. The date is set on the copy, after the
    // copying, so it replaces whatever came over from TempVenditat.
    auto chiudiTestata = [&](int numero) {
        const QVariantMap chiave {{QStringLiteral("P"), numero}};
        copiaRighe(QStringLiteral("Venditat"), QStringLiteral("TempVenditat"), dove, chiave);
        QVariantMap p = chiave;
        p.insert(QStringLiteral("D"), SystemClock::now());
        db().exec(QStringLiteral("update Venditat set DATAEMISSIONEDOC = :D where ") + dove, p);
        db().exec(QStringLiteral("delete from TempVenditat where ") + dove, chiave);
    };
    for (int collegato : collegati) {
        // A joined table without an open order is left as it is. This also covers a table linked
        // twice: by the second time LiberaTavolo has emptied its order number, so nothing is
        // closed again.
        const int suo = GetOperazioneTavolo(collegato);
        if (suo <= 0 || !esisteTestata(suo))
            continue;
        // A header without lines gives no records but is still closed, and its table is freed.
        if (haRighe(suo))
            scriviRigheHotel(suo, collegato, righe, nullptr);
        chiudiTestata(suo);
        LiberaTavolo(collegato);
        m_dm.AggiungiTavoloInserito(collegato);
    }
    chiudiTestata(progressivo);
    LiberaTavolo(tavolo);
    m_dm.AggiungiTavoloInserito(tavolo);
    // Last: a file that cannot be written takes back the whole close.
    HotelFile::AppendRecords(file, righe);
}

// Copies the open order to the closed-sale tables if it is not there yet, then marks the receipt
// as printed. The mark comes before the printing on purpose: it belongs to the same transaction as
// the close, and SegnaScontrinoNonStampato takes it back if the printer fails. The working rows
// stay in place; liberaInTransazione deletes them afterwards.
bool TDmOperazioniPalmare::ChiudiVenditaScontrino(int s)
{
    const QVariantMap chiave {{QStringLiteral("P"), s}};
    const QString dove = QStringLiteral("PROGRESSIVO = :P and FRAZIONAMENTO = 0");
    bool chiusa
        = esiste(db(), QStringLiteral("select 1 from Venditat where PROGRESSIVO = :P"), chiave);
    if (!chiusa && m_dm.DBCUVOPROVAEURO())
        chiusa = esiste(*m_dm.DBCUVOPROVAEURO(),
            QStringLiteral("select 1 from Venditat where ") + dove, chiave);
    if (!chiusa && esisteTestata(s)) {
        // The amounts stay as the pricing left them: net, discount, surcharge, payments.
        copiaRighe(QStringLiteral("Venditat"), QStringLiteral("TempVenditat"), dove, chiave);
        // Lines left in the closed tables under this number, without a header, are removed first,
        // or the copy below would double them on the receipt.
        db().exec(QStringLiteral("delete from Venditad where ") + dove, chiave);
        db().exec(QStringLiteral("delete from M_Varianti where ") + dove, chiave);
        copiaRighe(QStringLiteral("Venditad"), QStringLiteral("TempVenditad"), dove, chiave);
        copiaRighe(QStringLiteral("M_Varianti"), QStringLiteral("W_Varianti"), dove, chiave);
    }
    // Read again after the copy, so a sale closed just now and one closed earlier take the same
    // path from here on.
    QSqlQuery testata = db().exec(
        QStringLiteral("select TIPODOCUMENTO, DOCUMENTOSTAMPATO from Venditat where ") + dove,
        chiave);
    if (!testata.next())
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("StampaScontrinoTavolo"),
            QStringLiteral("la vendita %1 non ha un conto da stampare").arg(s));
    // A receipt already printed is never printed again.
    if (testata.value(QStringLiteral("TIPODOCUMENTO")).toString() == QLatin1String("SC")
        && testata.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString() == QLatin1String("S"))
        return false;
    // Reached by a sale never printed as a receipt and by one marked "N" after a failed print. The
    // date of issue becomes the present moment in both cases.
    QVariantMap p = chiave;
    p.insert(QStringLiteral("D"), SystemClock::now());
    db().exec(QStringLiteral("update Venditat set TIPODOCUMENTO = 'SC', DATAEMISSIONEDOC = :D, "
                             "DOCUMENTOSTAMPATO = 'S' where ")
            + dove,
        p);
    return true;
}

// Opens its own transaction because it runs after the sale was committed, when the print has
// failed. Only the printed mark changes: the sale stays closed and its document kind stays "SC".
void TDmOperazioniPalmare::SegnaScontrinoNonStampato(int s)
{
    Transaction tx(db());
    db().exec(QStringLiteral("update Venditat set DOCUMENTOSTAMPATO = 'N' where PROGRESSIVO = :P "
                             "and FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), s}});
    tx.commit();
    db().flushTable(QStringLiteral("Venditat"));
}

// The table name is written into the SQL text, so it has to be a fixed name from the code, as
// "Tab_arti" and "T_varianti" are here; the ID is bound as a value.
qint16 TDmOperazioniPalmare::RepartoScontrino(const char *tabella, const QVariant &id)
{
    return qint16(intero(primo(db(),
        QStringLiteral("select CT_REPARTO from %1 where ID = :ID").arg(QLatin1String(tabella)),
        {{QStringLiteral("ID"), id}})));
}

// The lines of the closed sale s on the receipt, each with its priced variants;
// true when a line with a price (or an element printed without one) is on it.
bool TDmOperazioniPalmare::RigheScontrinoTavolo(TScontrino &scontrino, int s, bool senzaPrezzo)
{
    const QVariantMap chiave {{QStringLiteral("P"), s}};
    struct Variante {
        QString descrizione;
        QVariant id;
        double prezzo = 0;
    };
    // The priced variants of every line in one read.
    QHash<int, QList<Variante>> variantiRiga;
    {
        // This read and the next one each sit in a block of their own, so their statements are
        // released before the print loop, where RepartoScontrino runs further queries.
        Database::Statement v = db().execCached(
            QStringLiteral("select RIGA, DESCRIZIONE, ID_VARIANTE, PREZZO from M_Varianti "
                           "where PROGRESSIVO = :P and FRAZIONAMENTO = 0 and PREZZO <> 0 "
                           "order by RIGA, ID_VARIANTE"),
            chiave);
        while (v->next())
            variantiRiga[intero(v->value(QStringLiteral("RIGA")))].append(
                {v->value(QStringLiteral("DESCRIZIONE")).toString(),
                    v->value(QStringLiteral("ID_VARIANTE")),
                    v->value(QStringLiteral("PREZZO")).toDouble()});
    }
    struct Linea {
        int riga = 0;
        QVariant articolo;
        QString descrizione;
        double quantita = 0;
        double prezzo = 0;
    };
    QList<Linea> linee;
    {
        Database::Statement l = db().execCached(
            QStringLiteral("select RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA, PREZZOUNITARIO "
                           "from Venditad where PROGRESSIVO = :P and FRAZIONAMENTO = 0 "
                           "order by RIGA"),
            chiave);
        while (l->next())
            linee.append(
                {intero(l->value(QStringLiteral("RIGA"))), l->value(QStringLiteral("ARTICOLO")),
                    l->value(QStringLiteral("DESCRIZIONE")).toString(),
                    l->value(QStringLiteral("QTAORDINATA")).toDouble(),
                    l->value(QStringLiteral("PREZZOUNITARIO")).toDouble()});
    }

    bool stampato = false;
    for (const Linea &linea : std::as_const(linee)) {
        const double q = linea.quantita;
        const double prezzo = linea.prezzo;
        const double f = prezzo * q;
        const qint16 repartoArticolo = RepartoScontrino("Tab_arti", linea.articolo);
        // value() returns an empty list for a line without priced variants and adds nothing to the
        // hash.
        const QList<Variante> varianti = variantiRiga.value(linea.riga);
        // The amount is compared with a small tolerance, not with zero, because it is a product of
        // doubles. A line worth nothing comes in here only if the customer settings ask for
        // elements without a price.
        if (f > Zero || (std::fabs(f) <= Zero && senzaPrezzo)) {
            scontrino.SetArticolo(linea.descrizione, repartoArticolo, prezzo, q, 0);
            // Each variant becomes a line of its own with quantity 1 and the amount for the whole
            // line: a variant of 0.50 on 2 pieces is entered as 1.00.
            for (const Variante &v : varianti)
                scontrino.SetArticolo(
                    v.descrizione, RepartoScontrino("T_varianti", v.id), v.prezzo * q, 1, 0);
            stampato = true;
        } else if (q > 0) {
            // The article has no price of its own, but its variants may. Their sum then becomes
            // its unit price: variants of 0.50 and 1.00 on 2 pieces give one line of 2 at 1.50,
            // with no separate variant lines. If the sum is 0 as well, the line is left out,
            // unless elements without a price are wanted.
            double a = 0;
            for (const Variante &v : varianti)
                a += v.prezzo;
            if (a > 0 || senzaPrezzo) {
                scontrino.SetArticolo(linea.descrizione, repartoArticolo, a, q, 0);
                stampato = true;
            }
        } else if (q < 0) {
            // A cancelled line: a return of its unit price.
            scontrino.SetArticolo(linea.descrizione, repartoArticolo, -prezzo, -q, 0);
        }
    }
    // Returns alone do not count: a sale with nothing but cancelled lines gives false, which
    // SetPagamenti receives as its last argument.
    return stampato;
}

// Builds the whole receipt in memory from the closed sale and hands it to the printer form at the
// end. It changes no data, so it can run with no transaction open. The steps follow the order of
// the receipt: opening, table, articles, discount, surcharge, payments, closing.
void TDmOperazioniPalmare::StampaScontrinoTavolo(int s)
{
    const QString operazione = QStringLiteral("StampaScontrinoTavolo");
    const QVariantMap chiave {{QStringLiteral("P"), s}};
    const QString dove = QStringLiteral("PROGRESSIVO = :P and FRAZIONAMENTO = 0");
    QSqlQuery testata
        = db().exec(QStringLiteral("select NTAVOLO, PROGRESSIVO, IMPORTONETTO, IMPORTOSCONTATO, "
                                   "MAGGIORAZIONEIMP, IMPTICKET, IMPBUONO, IMPBADGE, IMPCONTANTI, "
                                   "IMPCARTACREDITO from Venditat where ")
                + dove,
            chiave);
    if (!testata.next())
        throwFailure(QStringLiteral("TDmImportComande"), operazione,
            QStringLiteral("la vendita %1 non ha un conto da stampare").arg(s));
    // Reads an amount by its position in the select above, counted from 0: 2 net, 3 discount, 4
    // surcharge, 5 ticket, 6 voucher, 7 badge, 8 cash, 9 credit card. A column added or moved
    // there changes what the calls below read.
    auto importo = [&](int i) { return testata.value(i).toDouble(); };

    QString testoTavolo;
    const int nTavolo = intero(testata.value(QStringLiteral("NTAVOLO")));
    if (GetStampaNrTavolo(m_dm.Settings()) && nTavolo > 0) {
        // The table's alternative name is preferred, and its number is used when that name is
        // blank. With the setting off, or for a sale without a table, the text stays empty.
        testoTavolo
            = primo(db(), QStringLiteral("select ID_ALTERNATIVO from T_tavolo where ID = :T"),
                {{QStringLiteral("T"), nTavolo}})
                  .toString()
                  .trimmed();
        if (testoTavolo.isEmpty())
            testoTavolo = QString::number(nTavolo);
    }
    const int numeroVendita = GetScontrinoStampaProgressivo(m_dm.Settings())
        ? intero(testata.value(QStringLiteral("PROGRESSIVO")))
        : 0;
    const bool senzaPrezzo
        = primo(db(), QStringLiteral("select FL_STAMPA_ELEM_NO_PREZ from Cliente where ID = 1"))
              .toString()
        == QLatin1String("S");

    TScontrino scontrino(stFiscale);
    scontrino.SetApertura();
    scontrino.SetTavolo(testoTavolo, numeroVendita);

    const int buono = GetArticoloBuono(m_dm.Settings());
    // What tickets and badge pay beyond the net amount: 12.00 in tickets on a net of 10.00 leaves
    // 2.00. This is entered as one piece of the article set for it, and with no such article (0)
    // no line is added.
    const double eccedenza = importo(5) + importo(7) - std::fabs(importo(2));
    if (buono != 0 && eccedenza > Zero) {
        const QString descrizione = primo(db(),
            QStringLiteral("select DESCRIZIONE from Tab_arti where ID = :ID"),
            {{QStringLiteral("ID"),
                buono}}).toString();
        // The department is raised to at least 1, since an article without one would otherwise
        // give 0.
        scontrino.SetArticolo(descrizione,
            qint16(qMax(1, int(RepartoScontrino("Tab_arti", buono)))), eccedenza, 1, 0);
    }

    const bool stampato = RigheScontrinoTavolo(scontrino, s, senzaPrezzo);

    // A discount is passed on whatever its sign, a surcharge only when it is above 0.
    if (importo(3) != 0)
        scontrino.SetSconto(QString(), importo(3));
    if (importo(4) > 0)
        scontrino.SetMaggiorazione(QString(), importo(4));

    using UtilsCurrency::RoundCurrency;
    // Cash and credit card go in as one amount and are rounded after the sum, not one by one:
    // 10.00 and 5.50 give 15.50. The arguments follow SetPagamenti and not the select: ticket,
    // badge, voucher, net, then cash with card.
    scontrino.SetPagamenti(RoundCurrency(importo(5)), RoundCurrency(importo(7)),
        RoundCurrency(importo(6)), RoundCurrency(importo(2)),
        RoundCurrency(importo(8) + importo(9)), stampato);
    scontrino.SetChiusura();
    // The form is not created here. RichiestaContoScontrino does that before it closes the sale,
    // so another caller has to make sure of it first.
    if (!m_frmScontrino)
        throwFailure(QStringLiteral("TDmImportComande"), operazione,
            QStringLiteral("stampante fiscale non disponibile"));
    m_frmScontrino->StampaScontrinoElami(scontrino);
}

// Clears the list of changed tables, logs the request and reads the payload: "12-3x>45" gives
// table 12, kind 3 and number 45. Without a "-" the whole payload is read as the table and the
// kind is 0; without a ">" the number is 0. True means that the change is committed, and for a
// fiscal receipt also that no print has failed.
bool TDmOperazioniPalmare::SetRichiestaConto(const QString &payload, const QString &palmare)
{
    m_dm.SvuotaTavoliInseriti();
    listaFile(palmare + QStringLiteral(">>") + payload);
    const QDateTime adesso = SystemClock::now();
    m_dm.ScriviLog(palmare + QLatin1Char(' ') + ServerLog::dateText(adesso) + QLatin1Char(' ')
            + ServerLog::timeText(adesso) + QStringLiteral(" >>>") + payload,
        QStringLiteral("Stringhe.log"));

    const qsizetype trattino = payload.indexOf(QLatin1Char('-'));
    const int tavolo = interoTesto(trattino < 0 ? payload : payload.left(trattino));
    // Only the one character after the dash is read, so a kind is always a single digit.
    const int tipo = trattino < 0 ? 0 : interoTesto(payload.mid(trattino + 1, 1));
    const qsizetype maggiore = payload.indexOf(QLatin1Char('>'));
    const int numero = maggiore < 0 ? 0 : interoTesto(payload.mid(maggiore + 1));
    const int numeroPalmare = TDmImportComande::GetNumeroPalmare(palmare);

    // Leaves before the transaction below opens, because the receipt waits for the table lock and
    // brings its own transaction. With the setting off, kind 1 goes on and is only noted on the
    // table, like the kinds without a branch of their own.
    if (tipo == 1 && GetStampaScontrino(m_dm.Settings()))
        return RichiestaContoScontrino(tavolo, numeroPalmare);

    bool riuscito = false;
    try {
        Transaction tx(db());
        if (tipo == 4 && GetStampaContoProva(m_dm.Settings())) {
            QString testoNumeratore;
            GetNextNumeratore(m_dm.Settings(), testoNumeratore);
            // Exports the table's order as a text such as "C", the counter, "|", "00000045|" and
            // then the order tokens. The served quantities are left out, and a table without an
            // open order exports "TCHIUDERE" in their place.
            m_dm.EsportaComanda(QStringLiteral("C") + testoNumeratore + QLatin1Char('|')
                    + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')) + QLatin1Char('|')
                    + GetComandaTavolo(tavolo, false),
                true);
            riuscito = true;
        } else if (tipo == 5) {
            ChiudiContoHotel(tavolo);
            riuscito = true;
        } else {
            // The remaining kinds close nothing: the kind is stored in FL_TIPOCONTO, and the order
            // stays open. A table without a row gives false, and the request ends without a
            // commit.
            riuscito = modificaTavolo(
                tavolo, [&](Table &t) { t.setValue(QStringLiteral("FL_TIPOCONTO"), tipo); });
        }
        if (!riuscito)
            return false;
        m_dm.AggiungiTavoloInserito(tavolo);
        tx.commit();
    } catch (const std::exception &e) {
        // ChiudiContoHotel may have listed tables before it failed. Their changes are undone, so
        // they must not stay listed as changed.
        m_dm.SvuotaTavoliInseriti();
        errore(numeroPalmare, QStringLiteral("SetRichiestaConto"), e);
        return false;
    }
    flushVendite();
    notificaTavoliInseriti();
    return true;
}

// Covers every table that one of the bill requests can write, whichever kind it was, and is called
// only after a commit.
void TDmOperazioniPalmare::flushVendite()
{
    for (const char *tabella : {"W_Varianti", "W_Messaggi", "TempVenditad", "TempVenditat",
             "Venditat", "Venditad", "M_Varianti", "T_tavolo"})
        db().flushTable(QLatin1String(tabella));
}

bool TDmOperazioniPalmare::RichiestaContoScontrino(int tavolo, int numeroPalmare)
{
    // The sale is closed, marked printed and its table freed in one short
    // transaction under the handheld side of the table lock; the receipt prints
    // after the commit, with neither a transaction nor the lock held while the
    // printer is waited for. A repeated request finds the table free and prints
    // nothing; a receipt that did not print is marked so again for the till.
    const QString testo = QString::number(tavolo);
    const QString operazione = QStringLiteral("SetRichiestaConto");
    listaFile(QStringLiteral("L ") + testo);
    listaMonitor(QString());
    listaMonitor(QStringLiteral("L ") + testo);
    listaMonitor(dataOra());
    TDmModificaTavolo &blocco = m_dm.ModificaTavolo();
    // Declared out here because the printing below needs both values after the transaction and the
    // lock are gone.
    int vendita = 0;
    bool daStampare = false;
    try {
        // The printer is set up (and asked whether it answers) before anything changes.
        if (!m_frmScontrino && m_factory)
            m_frmScontrino = m_factory();
        if (!m_frmScontrino)
            throwFailure(QStringLiteral("TDmImportComande"),
                QStringLiteral("StampaScontrinoTavolo"),
                QStringLiteral("stampante fiscale non disponibile"));
        // The lock is waited for before the transaction opens, so no transaction stays open during
        // the wait.
        if (!blocco.BloccaTavolo(LatoPalmari, tavolo, TDmModificaTavolo::NessunTavolo)) {
            blocco.SbloccaTavolo(LatoPalmari);
            return false;
        }
        bool liberato = false;
        // The inner try only makes sure that the lock is released: the transaction is already
        // undone when the handler runs, and the exception goes on to the outer handler, which logs
        // it.
        try {
            Transaction tx(db());
            vendita = GetOperazioneTavolo(tavolo);
            if (vendita <= 0)
                throwFailure(QStringLiteral("TDmImportComande"),
                    QStringLiteral("StampaScontrinoTavolo"),
                    QStringLiteral("il tavolo %1 non ha un conto aperto").arg(tavolo));
            // Must come before liberaInTransazione, which deletes the working rows that are copied
            // here and empties the order number of the table.
            daStampare = ChiudiVenditaScontrino(vendita);
            // If this refuses, there is no commit, and the close made on the line before is undone
            // with it.
            liberato = liberaInTransazione(tavolo, testo);
            if (liberato)
                tx.commit();
        } catch (...) {
            blocco.SbloccaTavolo(LatoPalmari);
            throw;
        }
        blocco.SbloccaTavolo(LatoPalmari);
        if (!liberato) {
            m_dm.SvuotaTavoliInseriti();
            return false;
        }
    } catch (const std::exception &e) {
        m_dm.SvuotaTavoliInseriti();
        errore(numeroPalmare, operazione, e);
        return false;
    }
    flushVendite();
    notificaTavoliInseriti();
    listaMonitor(QStringLiteral("OK"));
    // The sale was already marked printed, for instance at the till. Its table has been freed all
    // the same, so the request counts as done and no second receipt comes out.
    if (!daStampare) {
        listaMonitor(QStringLiteral("Scontrino della vendita %1 già stampato").arg(vendita));
        return true;
    }
    // A try of its own, because from here on the sale is committed: a printer error can no longer
    // undo it and only leads to the mark being reset.
    try {
        StampaScontrinoTavolo(vendita);
        return true;
    } catch (const std::exception &e) {
        listaMonitor(QStringLiteral("Scontrino del tavolo %1 non stampato").arg(tavolo));
        errore(numeroPalmare, operazione, e);
        // Resetting the mark can fail as well. That error is logged next to the printer's and does
        // not leave this method, so the handheld still gets its false.
        try {
            SegnaScontrinoNonStampato(vendita);
        } catch (const std::exception &mark) {
            errore(numeroPalmare, operazione, mark);
        }
        return false;
    }
}
