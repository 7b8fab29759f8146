/*
 * Reads invoices from the databases and turns them into ready-to-print values. RiapriTabelle loads
 * the look-up tables and the venue, ApriTestate then reads the headers and computes their totals
 * and printed numbers, and ApriRighe reads the lines of those headers, which Righe hands out by
 * year and number. The order matters, because each step copies values from the one before and is
 * not refreshed when that one is repeated. The free functions at the top hold the arithmetic and
 * the texts and touch no database.
 */
#include "TDmRpFatture.h"

#include "Database.h"
#include "DbError.h"
#include "InvoiceKeys.h"
#include "InvoiceTotals.h"
#include "Query.h"

#include <QLocale>
#include <QtGlobal>

namespace {
QString text(Dataset &q, const char *field)
{
    return q.value(QString::fromLatin1(field)).toString();
}

int toInt(const QVariant &v)
{
    // Going through double accepts decimal columns and numeric text; the fraction is cut, so 12.9
    // gives 12. Null and non-numeric text give 0, which callers treat as "no number".
    return v.isNull() ? 0 : int(v.toDouble());
}

QString shortDate(const QVariant &v)
{
    // A date column may arrive as a date or as a date with time; both are reduced to the day. Null
    // or invalid dates print as empty text.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A lookup that fails leaves its data empty: the invoice prints the field blank.
template<typename F> void readQuietly(const char *what, F &&read)
{
    // Only DbError is absorbed. Any other exception still reaches the caller, and whatever read()
    // stored before the failure stays.
    try {
        read();
    } catch (const DbError &e) {
        qWarning("Stampa fatture: %s non letto: %s", what, e.what());
    }
}

// Every row of a whole look-up table handed to `row`, read as readQuietly does.
template<typename F> void readTableQuietly(const char *what, Database *db, const char *sql, F &&row)
{
    readQuietly(what, [&] {
        Query q(db);
        q.setSql(QLatin1String(sql));
        q.open();
        for (q.first(); !q.eof(); q.next())
            row(q);
    });
}

// Receipt number that marks a line standing for a whole badge; DescrizioneRiga tests for it and
// never prints it. It still fits a 32-bit int.
constexpr int BadgeGroupReceipt = 2000000000;
} // namespace

double RoundToThousandths(double value)
{
    // Rounds through text: 1.23456 becomes "1.235" and then 1.235. Both conversions use the C
    // locale, so a regional decimal comma cannot disturb them.
    return QString::number(value, 'f', 3).toDouble();
}

void CalcolaTotaliFattura(FatturaTestata &t)
{
    // t.aliquota must already hold the rate, not the VAT code; readHeader sets it just before
    // calling this.
    const InvoiceTotals totals = InvoiceTotals::of(t.lordo, t.sconto, t.aliquota);
    t.totaleScontato = totals.discounted;
    t.imponibile = totals.taxable;
    t.iva = totals.vat;
}

QString NumeroFatturaStampato(
    int numero, int anno, const QString &tipoStampa, const QString &lettera, bool stampaAnno)
{
    const QString year = stampaAnno ? QStringLiteral(" /") + QString::number(anno) : QString();
    const QString letter = lettera.trimmed();
    if (!letter.isEmpty() && tipoStampa != QLatin1String("C")) {
        if (letter.startsWith(QLatin1Char('/')) || letter.startsWith(QLatin1Char('\\')))
            return QString::number(numero) + QLatin1Char(' ') + letter + year;
        return letter + QStringLiteral(" \\ ") + QString::number(numero) + year;
    }
    return QString::number(numero) + year;
}

QString RigaIndirizzo(const QVariant &cap, const QString &comune, const QString &provincia)
{
    QString out;
    const QString c = cap.toString().trimmed();
    // A postcode stored as a number has lost its leading zeros, so it is padded back to five
    // digits: 187 prints as "00187". A null or blank postcode is left out together with its
    // separating blank.
    if (!cap.isNull() && !c.isEmpty())
        out = QStringLiteral("%1 ").arg(int(c.toDouble()), 5, 10, QLatin1Char('0'));
    out += comune.trimmed();
    if (!provincia.trimmed().isEmpty())
        out += QStringLiteral(" (") + provincia.trimmed() + QLatin1Char(')');
    return out;
}

QString RigaPivaCf(const QString &pivaIn, const QString &cfIn)
{
    const QString piva = pivaIn.trimmed();
    const QString cf = cfIn.trimmed();
    if (!piva.isEmpty()) {
        // Two different codes are both printed; when they are equal, or the tax code is missing,
        // the VAT number stands once under the joint label.
        if (!cf.isEmpty() && cf != piva)
            return QStringLiteral("P.IVA / C.F. ") + piva + QStringLiteral(" / ") + cf;
        return QStringLiteral("P.IVA e C.F. ") + piva;
    }
    if (!cf.isEmpty())
        return QStringLiteral("Cod.Fisc. ") + cf;
    // With neither code the bare label is still returned, so the line is never empty.
    return QStringLiteral("P.IVA / C.F. ");
}

QString DescrizioneRiga(const QString &tipo, const FatturaRiga &r,
    const std::function<QString(int)> &servizio, bool fiscalReceiptAlways)
{
    // Calling an empty std::function would throw, so a missing callback yields an empty
    // description instead.
    const auto service = [&](int code) { return servizio ? servizio(code) : QString(); };
    if (tipo == QLatin1String("T"))
        return QStringLiteral("TicketRestaurant");
    if (tipo == QLatin1String("C"))
        return r.servizio < 1 ? QStringLiteral("Pagamento anticipato per somministrazione di beni")
                              : service(r.servizio);
    if (tipo == QLatin1String("O"))
        return QStringLiteral("Buono d'ordine nr. ") + QString::number(toInt(r.nrRicevuta));
    if (tipo != QLatin1String("B"))
        return {};
    // The operator's note replaces every generated text of a "B" line. The test is for null alone,
    // which is why ApriRighe turns an empty note into null before calling here.
    if (!r.nota.isNull())
        return r.nota.toString();
    // Null columns become 0 here, so from this point "missing" and 0 are the same case.
    const int ricevuta = toInt(r.nrRicevuta);
    const int badge = toInt(r.codiceBadge);
    const int operazione = toInt(r.numeroOperazione);
    const QString data = shortDate(r.dataRicevuta);
    if (ricevuta != 0) {
        QString s = QStringLiteral("Ricevuta nr. ") + QString::number(ricevuta)
            + QStringLiteral(" del ") + data;
        if (badge != 0 && operazione != 0)
            s += QStringLiteral(" - badge nr. ") + QString::number(badge);
        // A line summing up a badge has no single receipt or date to show, so the text is
        // replaced, not extended: receipt 2000000000, badge 57 and no operation give "Ricevuta -
        // badge nr. 57".
        if (operazione == 0 && badge != 0 && ricevuta == BadgeGroupReceipt)
            s = QStringLiteral("Ricevuta - badge nr. ") + QString::number(badge);
        return s;
    }
    // No receipt number: a line without a service kind takes the fiscal-receipt text, and
    // fiscalReceiptAlways forces that text even when a service kind is present.
    if (r.servizio < 1 || fiscalReceiptAlways) {
        QString s = badge != 0 ? QStringLiteral("Scontrino - badge nr. ") + QString::number(badge)
                + QStringLiteral("  - data emissione ") + data + QStringLiteral("  - nr. op. ")
                + QString::number(operazione)
                               : QStringLiteral("Scontrino - data emissione ") + data
                + QStringLiteral("  - nr. op. ") + QString::number(operazione);
        // Without an operation number the date and number are dropped as well, leaving for example
        // "Scontrino - badge nr. 57".
        if (badge != 0 && operazione == 0)
            s = QStringLiteral("Scontrino - badge nr. ") + QString::number(badge);
        return s;
    }
    return service(r.servizio);
}

SqlFragment GroupingLineCondition(int gruppi)
{
    // An empty fragment adds no restriction, so the query then returns every line.
    SqlFragment condition;
    if (gruppi != 1 && gruppi != 2)
        return condition;
    // The grouping lines of the run (dated 31 December 3000) and the lines that were not
    // grouped; not the single receipts a grouping line sums up.
    condition << " AND (DATARICEVUTA = ";
    condition.param(QStringLiteral("GRUPPO"), QDate(3000, 12, 31));
    condition << " OR NUMEROPERAZIONE IS NULL OR (CODICEBADGE = 0 AND NR_RICEVUTA = 0)";
    // Value 2 also keeps receipts without a badge that carry an operation number; value 1 needs
    // that number to be null. Both branches close the parenthesis opened after AND; without it the
    // OR terms would escape the year and number limits of the query.
    if (gruppi == 1)
        condition << " OR (CODICEBADGE = 0 AND NR_RICEVUTA <> 0 AND NUMEROPERAZIONE IS NULL))";
    else
        condition << " OR (CODICEBADGE = 0 AND NR_RICEVUTA <> 0))";
    return condition;
}

TotaliConvenzione CalcolaTotaliConvenzione(
    double convenzione, double lordo, double sconto, double aliquota)
{
    TotaliConvenzione t;
    // Without a convention amount every total stays 0, including lordo.
    if (convenzione <= 0)
        return t;
    t.lordo = lordo;
    // The convention amount includes VAT, so the taxable part is extracted from it. With 110, a
    // discount of 10 percent and a rate of 10: discount 11, net 99, taxable 99 * 100 / 110 = 90,
    // VAT 9. Taking VAT as the difference keeps taxable plus VAT equal to the net.
    t.sconto = sconto * convenzione * 0.01;
    t.netto = convenzione - t.sconto;
    t.imponibile = RoundToCents(t.netto * 100 / (aliquota + 100));
    t.iva = t.netto - t.imponibile;
    return t;
}

TotaliDoppioSconto CalcolaDoppioSconto(double totaleScontato, double aliquota)
{
    TotaliDoppioSconto t;
    // Each step works on the rounded result of the previous one, so the printed figures add up. A
    // total of 100 at rate 10 gives a discount of 9.10, taxable 90.90, VAT 9.09 and total 99.99.
    t.sconto2 = RoundToCents(totaleScontato * 0.091);
    t.imponibile = RoundToCents(totaleScontato - t.sconto2);
    t.iva = RoundToCents(aliquota * t.imponibile * 0.01);
    t.totale = t.imponibile + t.iva;
    return t;
}

TDmRpFatture::TDmRpFatture(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
    , m_invoiceDb(cuvoro)
{
    setObjectName(QStringLiteral("DmRpFatture"));
}

// Reads one party from its table and formats its printed lines. The payment, bank and message
// texts come from the maps, which must be loaded first. Any table name other than the exact
// "Cliente" or "Tab_tick" reads Tab_cli.
FatturaSoggetto TDmRpFatture::readParty(const QString &table, int id) const
{
    FatturaSoggetto s;
    s.id = id;
    const bool venue = table == QLatin1String("Cliente");
    readQuietly("anagrafica", [&] {
        Query q(&invoiceDb());
        if (venue) {
            // The venue is the row with the lowest ID; the id argument is not used to find it.
            q.setSql(QStringLiteral("SELECT * FROM Cliente ORDER BY ID"));
        } else {
            q.setSql(table == QLatin1String("Tab_tick")
                    ? QStringLiteral("SELECT * FROM Tab_tick WHERE ID = :ID")
                    : QStringLiteral("SELECT * FROM Tab_cli WHERE ID = :ID"));
            q.setParam(QStringLiteral("ID"), id);
        }
        q.open();
        // No row leaves found false and the texts empty, the same result as a failed open.
        if (q.isEmpty())
            return;
        q.first();
        s.found = true;
        s.ragioneSociale = text(q, "RAGIONESOCIALE").trimmed();
        s.via = text(q, "VIA").trimmed();
        s.telefono = text(q, "TELEFONO").trimmed();
        s.indirizzo = RigaIndirizzo(
            q.value(QStringLiteral("CAP")), text(q, "COMUNE"), text(q, "PROVINCIA"));
        s.pivaCf = RigaPivaCf(text(q, "PIVA"), text(q, "CD_CODICE_FISCALE"));
        if (venue) {
            s.rigaAggiuntiva = text(q, "DD_RIGA_AGGIUNTIVA").trimmed();
            s.letteraFattura = text(q, "DD_LETTERA_FATT");
            s.stampaAnno = text(q, "FL_STAMPA_ANNO_FATTURA") == QLatin1String("S");
            const QVariant msg = q.value(QStringLiteral("CT_MESSAGGI_FATTURA"));
            if (!msg.isNull())
                s.messaggio = GetMessaggioFattura(toInt(msg));
            return;
        }
        // The key is trimmed here and when the map is filled, so blank padding in either column
        // cannot break the match. An unknown key gives empty text.
        s.pagamento = m_pagamenti.value(text(q, "MODOPAGAMENTO").trimmed());
        const Banca b = m_banche.value(toInt(q.value(QStringLiteral("CT_BANCAAPPOGGIO"))));
        s.banca = b.descrizione;
        s.iban = b.iban;
        if (table == QLatin1String("Tab_tick")) {
            s.note = text(q, "DD_NOTE_DITTA");
            s.dichiarazione136 = text(q, "FL_PRINT_DL_136_10") == QLatin1String("S");
        } else {
            s.note = text(q, "DD_NOTE_CLIENTE");
            s.stampaNote = text(q, "FL_STAMPA_NOTE") == QLatin1String("S");
            s.convenzione = q.value(QStringLiteral("IM_CONVFATTURA")).toDouble();
        }
    });
    return s;
}

void TDmRpFatture::RiapriTabelle()
{
    // Everything is emptied before reading, so a table that fails leaves blanks rather than old
    // values. The cached customers and ticket issuers go too, since they hold copies of payment
    // and bank texts. Headers already open are not recalculated.
    m_messaggi.clear();
    m_aliquote.clear();
    m_servizi.clear();
    m_pagamenti.clear();
    m_banche.clear();
    m_clienti.clear();
    m_ticket.clear();
    // The look-up tables are small: each is read whole.
    readTableQuietly("T_MESSAGGI_FATTURA", m_db, "SELECT ID, DESCRIZIONE FROM T_MESSAGGI_FATTURA",
        [&](Query &q) {
            m_messaggi.insert(toInt(q.value(QStringLiteral("ID"))), text(q, "DESCRIZIONE"));
        });
    readTableQuietly(
        "Tab_mpag", &invoiceDb(), "SELECT ID, DESCRIZIONE FROM Tab_mpag", [&](Query &q) {
            m_pagamenti.insert(text(q, "ID").trimmed(), text(q, "DESCRIZIONE").trimmed());
        });
    readTableQuietly("T_iva", &invoiceDb(), "SELECT ID, IVA FROM T_iva", [&](Query &q) {
        m_aliquote.insert(
            toInt(q.value(QStringLiteral("ID"))), q.value(QStringLiteral("IVA")).toDouble());
    });
    readTableQuietly(
        "Tab_Banca", &invoiceDb(), "SELECT ID, DESCRIZIONE, CD_IBAN FROM Tab_Banca", [&](Query &q) {
            m_banche.insert(toInt(q.value(QStringLiteral("ID"))),
                Banca {text(q, "DESCRIZIONE").trimmed(), text(q, "CD_IBAN").trimmed()});
        });
    readTableQuietly(
        "T_TipoServizio", m_db, "SELECT ID, DD_DESCRIZIONE FROM T_TipoServizio", [&](Query &q) {
            m_servizi.insert(toInt(q.value(QStringLiteral("ID"))), text(q, "DD_DESCRIZIONE"));
        });
    // Comes last because readParty looks up the venue's footnote in m_messaggi, which has to be
    // filled by then.
    m_ditta = readParty(QStringLiteral("Cliente"), 0);
}

FatturaSoggetto TDmRpFatture::Cliente(int id) const
{
    // Each customer is read once and kept until the next RiapriTabelle. A missing row or failed
    // read is cached as well, with found false, so it is not retried before then.
    auto it = m_clienti.find(id);
    if (it == m_clienti.end())
        it = m_clienti.insert(id, readParty(QStringLiteral("Tab_cli"), id));
    return *it;
}

FatturaSoggetto TDmRpFatture::Ticket(int id) const
{
    auto it = m_ticket.find(id);
    if (it == m_ticket.end())
        it = m_ticket.insert(id, readParty(QStringLiteral("Tab_tick"), id));
    return *it;
}

double TDmRpFatture::GetAliquotaIva(double codice) const
{
    // The code is cut to an int to match the map's keys; an unknown code counts as a rate of 0.
    return m_aliquote.value(int(codice), 0.0);
}

QString TDmRpFatture::GetDescrizioneServizio(int codice) const
{
    return m_servizi.value(codice);
}

QString TDmRpFatture::GetMessaggioFattura(int codice) const
{
    return m_messaggi.value(codice);
}

double TDmRpFatture::GetImportoConvenzione(const FatturaRiga &riga, const FatturaSoggetto &cliente)
{
    if (cliente.convenzione > 0) {
        // A quantity of 3 at 5.50 gives 16.50. A zero or negative quantity gives 0, so such a line
        // never lowers the convention total.
        const double v = riga.quantita * cliente.convenzione;
        if (v > 0)
            return v;
    }
    return 0;
}

FatturaTestata TDmRpFatture::readHeader(Dataset &q) const
{
    FatturaTestata t;
    t.anno = toInt(q.value(QStringLiteral("ANNO")));
    t.numero = toInt(q.value(QStringLiteral("NUMEROFATTURA")));
    t.cliente = toInt(q.value(QStringLiteral("CLIENTE")));
    const QVariant d = q.value(QStringLiteral("DATAOPERAZIONE"));
    t.data = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    t.lordo = q.value(QStringLiteral("LORDOIVA1")).toDouble();
    t.codiceIva = q.value(QStringLiteral("IVA1")).toDouble();
    t.sconto = q.value(QStringLiteral("SCONTO")).toDouble();
    t.tipoStampa = text(q, "FT_TIPOSTAMPA").trimmed();
    t.tipoElaborazione = text(q, "FTTIPOELABORAZIONE").trimmed();
    t.stampata = text(q, "FT_STAMPA").trimmed();
    // The rate must be looked up before the totals are calculated from it, and the printed number
    // needs the venue's letter and year setting, so RiapriTabelle has to run before headers are
    // read.
    t.aliquota = GetAliquotaIva(t.codiceIva);
    CalcolaTotaliFattura(t);
    t.numeroStampato = NumeroFatturaStampato(
        t.numero, t.anno, t.tipoStampa, m_ditta.letteraFattura, m_ditta.stampaAnno);
    return t;
}

void TDmRpFatture::ApriTestate(const QStringList &select)
{
    // The lines belong to the previous headers, so they are dropped too; ApriRighe must be called
    // again after this. The SQL text is kept even when the read fails.
    m_testate.clear();
    m_righe.clear();
    m_sqlTestate = select.join(QLatin1Char(' '));
    readQuietly("testate fatture", [&] {
        Query q(&invoiceDb());
        q.setSql(m_sqlTestate);
        q.open();
        for (q.first(); !q.eof(); q.next())
            m_testate << readHeader(q);
    });
}

void TDmRpFatture::ApriRighe(bool versamenti, int gruppi, Ordine ordine)
{
    m_righe.clear();
    if (m_testate.isEmpty())
        return;
    // One read for the whole selection: the lines of the year between the first and the
    // last invoice selected, kept for the invoices selected.
    int low = m_testate.first().numero, high = low;
    for (const FatturaTestata &t : std::as_const(m_testate)) {
        low = qMin(low, t.numero);
        high = qMax(high, t.numero);
    }
    // The map points into m_testate, which must not change until the lines are read; as_const also
    // keeps the loop from detaching the list and moving its elements.
    QHash<QPair<int, int>, const FatturaTestata *> selected;
    for (const FatturaTestata &t : std::as_const(m_testate))
        selected.insert({t.anno, t.numero}, &t);

    const SqlFragment condition = versamenti ? SqlFragment() : GroupingLineCondition(gruppi);
    SqlFragment order(" ORDER BY NUMEROFATTURA");
    // Deposits sort by line number whatever order is asked for. NR_RIGA closes each ordering, so
    // lines equal in the other columns still come out in a fixed sequence.
    if (versamenti || ordine == Ordine::KeyOrder)
        order << ", NR_RIGA";
    else if (ordine == Ordine::TicketValue)
        order << ", NR_RICEVUTAEURO DESC, CODICEBADGE, DATARICEVUTA, NR_RIGA";
    else
        order << ", NR_RICEVUTA, CODICEBADGE, DATARICEVUTA, NR_RIGA";

    readQuietly("righe fatture", [&] {
        Query q(versamenti ? m_db : &invoiceDb());
        q.setSql(versamenti ? QStringLiteral("SELECT * FROM M_FatturaDVersa WHERE ANNO = :ANNO "
                                             "AND NUMEROFATTURA >= :DA AND NUMEROFATTURA <= :A "
                                             "%CONDIZIONE %ORDINE")
                            : QStringLiteral("SELECT * FROM M_FatturaD WHERE ANNO = :ANNO "
                                             "AND NUMEROFATTURA >= :DA AND NUMEROFATTURA <= :A "
                                             "%CONDIZIONE %ORDINE"));
        // Only the first header's year is queried, so the selected headers must all belong to one
        // year.
        q.setParam(QStringLiteral("ANNO"), m_testate.first().anno);
        q.setParam(QStringLiteral("DA"), low);
        q.setParam(QStringLiteral("A"), high);
        q.setMacro(QStringLiteral("CONDIZIONE"), condition);
        q.setMacro(QStringLiteral("ORDINE"), order);
        q.open();
        const auto service = [this](int code) { return GetDescrizioneServizio(code); };
        for (q.first(); !q.eof(); q.next()) {
            FatturaRiga r;
            r.anno = toInt(q.value(QStringLiteral("ANNO")));
            r.numero = toInt(q.value(QStringLiteral("NUMEROFATTURA")));
            // The number range can include invoices that were not selected: with 5 and 9 chosen,
            // the lines of 7 are read too and skipped here.
            const FatturaTestata *t = selected.value({r.anno, r.numero});
            if (!t)
                continue;
            r.nrRiga = toInt(q.value(QStringLiteral("NR_RIGA")));
            r.quantita = toInt(q.value(QStringLiteral("QUANTITA")));
            r.importo = q.value(QStringLiteral("IMPORTO")).toDouble();
            r.nrRicevuta = q.value(QStringLiteral("NR_RICEVUTA"));
            r.dataRicevuta = q.value(QStringLiteral("DATARICEVUTA"));
            // One column serves two meanings: a stored 5.29 gives service 5 and face value 5.29.
            // Which one applies depends on the invoice type.
            r.servizio = toInt(q.value(QStringLiteral("NR_RICEVUTAEURO")));
            r.valoreFacciale = q.value(QStringLiteral("NR_RICEVUTAEURO")).toDouble();
            if (!versamenti) {
                r.codiceBadge = q.value(QStringLiteral("CODICEBADGE"));
                r.numeroOperazione = q.value(QStringLiteral("NUMEROPERAZIONE"));
                r.nota = q.value(QStringLiteral("BL_NOTA"));
                if (!r.nota.isNull() && r.nota.toString().isEmpty())
                    r.nota = QVariant();
            }
            // Has to follow the note and the receipt, badge and operation fields, since the text
            // is built from them.
            r.descrizione = DescrizioneRiga(t->tipoStampa, r, service);
            if (t->tipoStampa == QLatin1String("O"))
                r.importoTotale = RoundToThousandths(r.quantita * r.importo);
            // Lines are appended as the query delivers them, so Righe returns them in the order
            // requested above.
            m_righe[{r.anno, r.numero}] << r;
        }
    });
}

QList<FatturaRiga> TDmRpFatture::Righe(int anno, int numero) const
{
    return m_righe.value({anno, numero});
}

int TDmRpFatture::SegnaStampate(const QStringList &update)
{
    // Unlike the reads, this is not wrapped in readQuietly, so a failed update reaches the caller.
    // Qt reports -1 when the driver cannot tell the number of rows.
    QSqlQuery q = invoiceDb().exec(update.join(QLatin1Char(' ')));
    return q.numRowsAffected();
}
