/*
 * Builds the bank receipts for a range of invoice numbers of one year. CaricaDati first reads
 * customers, ticket issuers, payment modes and banks into hashes keyed by code, then walks the
 * invoices once and resolves each against them, so no query runs per invoice. An invoice becomes a
 * receipt when its kind selects a party table, the party is found there and the party's payment
 * mode is flagged for bank receipts. Rows and bank totals are filled in the same loop and emptied
 * together on a DbError, so they stay in step.
 */
#include "TDmRpRiBa.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "InvoiceKeys.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// One row of Tab_cli or Tab_tick, which are read with the same column list. modo is stored trimmed
// because ribaModes trims its keys too; an untrimmed code would miss its mode.
struct Party {
    QString ragione, via, comune, provincia, piva;
    int cap = 0;
    QString modo; // Tab_mpag.ID: a one-letter code ("C" cash, "R" bank receipt, ...)
    int bancaAppoggio = 0;
    int banca = 0;
};

// A default Bank, with all its texts empty, stands for a code that Tab_Banca does not have.
struct Bank {
    QString descrizione, conto, abi, cab;
};

// The table name becomes part of the SQL text, since a name cannot be a bound value, so pass fixed
// names as CaricaDati does. Were an ID to occur twice, the later row would replace the earlier.
QHash<int, Party> parties(Database &db, const QString &table)
{
    QHash<int, Party> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, RAGIONESOCIALE, VIA, COMUNE, PROVINCIA, CAP, "
                                         "PIVA, MODOPAGAMENTO, CT_BANCAAPPOGGIO, CT_BANCA FROM %1")
                              .arg(table));
    const DbRow c(q);
    while (q.next()) {
        Party p;
        p.ragione = c.text(QStringLiteral("RAGIONESOCIALE"));
        p.via = c.text(QStringLiteral("VIA"));
        p.comune = c.text(QStringLiteral("COMUNE"));
        p.provincia = c.text(QStringLiteral("PROVINCIA"));
        p.cap = c.integer(QStringLiteral("CAP"));
        p.piva = c.text(QStringLiteral("PIVA"));
        p.modo = c.text(QStringLiteral("MODOPAGAMENTO")).trimmed();
        p.bancaAppoggio = c.integer(QStringLiteral("CT_BANCAAPPOGGIO"));
        p.banca = c.integer(QStringLiteral("CT_BANCA"));
        out.insert(c.integer(QStringLiteral("ID")), p);
    }
    return out;
}

// The payment modes by code: true where they are paid by bank receipt.
QHash<QString, bool> ribaModes(Database &db)
{
    // Exactly "S" gives true; a NULL, an empty or a lower-case flag gives false.
    QHash<QString, bool> riba;
    QSqlQuery m = db.exec(QStringLiteral("SELECT ID, FL_RIBA FROM Tab_mpag"));
    while (m.next())
        riba.insert(m.value(QStringLiteral("ID")).toString().trimmed(),
            m.value(QStringLiteral("FL_RIBA")).toString() == QLatin1String("S"));
    return riba;
}

QHash<int, Bank> readBanks(Database &db)
{
    QHash<int, Bank> banks;
    QSqlQuery b
        = db.exec(QStringLiteral("SELECT ID, DESCRIZIONE, CD_CONTO, ABI, CAB FROM Tab_Banca"));
    while (b.next())
        banks.insert(b.value(QStringLiteral("ID")).toInt(),
            {b.value(QStringLiteral("DESCRIZIONE")).toString(),
                b.value(QStringLiteral("CD_CONTO")).toString(),
                b.value(QStringLiteral("ABI")).toString(),
                b.value(QStringLiteral("CAB")).toString()});
    return banks;
}

// The bank receipt of an invoice row (NUMEROFATTURA, DATAOPERAZIONE, LORDOIVA1, SCONTO)
// to its party, with the party's banks.
RicevutaBancaria ricevuta(const DbRow &c, const Party &party, const QHash<int, Bank> &banks)
{
    RicevutaBancaria r;
    const double lordo = c.number(QStringLiteral("LORDOIVA1"));
    const double sconto = c.number(QStringLiteral("SCONTO"));
    // The discount is rounded before it is subtracted: 33.33 at 10% gives 3.333, rounded to 3.33,
    // and an amount of 30.00. A zero or negative discount leaves the gross amount as read.
    r.IMPORTO = sconto <= 0 ? lordo : RoundToCents(lordo - RoundToCents(lordo * sconto * 0.01));
    r.RAGIONESOCIALE = party.ragione;
    r.VIA = party.via;
    r.COMUNE = party.comune;
    r.PROVINCIA = party.provincia;
    r.CAP = party.cap;
    r.PIVA = party.piva;
    r.NR_FATTURA = c.integer(QStringLiteral("NUMEROFATTURA"));
    r.DATA_FATTURA = c.date(QStringLiteral("DATAOPERAZIONE"));
    r.ID_BANCA = party.bancaAppoggio;
    // value() returns a default Bank for an unknown code, so the texts are then empty while
    // ID_BANCA still holds the party's code.
    const Bank presentation = banks.value(party.bancaAppoggio);
    r.BANCA = presentation.descrizione;
    r.CD_CONTO = presentation.conto;
    r.ABI = presentation.abi;
    r.CAB = presentation.cab;
    r.ID_BANCASOGGETTO = party.banca;
    const Bank own = banks.value(party.banca);
    r.BANCASOGGETTO = own.descrizione;
    r.ABISOGGETTO = own.abi;
    r.CABSOGGETTO = own.cab;
    return r;
}

} // namespace

TDmRpRiBa::TDmRpRiBa(Database &db)
    : m_db(db)
{
}

// Both ends of the range count: Da 10 and A 12 read invoices 10, 11 and 12, and a Da above A finds
// none. Each call replaces the result of the one before.
void TDmRpRiBa::CaricaDati(const TParametriRiBa &par)
{
    m_rows.clear();
    m_totals.clear();
    try {
        QSqlQuery venue
            = m_db.exec(QStringLiteral("SELECT RAGIONESOCIALE FROM Cliente ORDER BY ID"));
        m_ditta
            = venue.next() ? venue.value(QStringLiteral("RAGIONESOCIALE")).toString() : QString();
        // Two hashes, because the same number can be a customer in one table and an issuer in the
        // other; the invoice's kind tells which one is meant.
        const QHash<int, Party> customers = parties(m_db, QStringLiteral("Tab_cli"));
        const QHash<int, Party> issuers = parties(m_db, QStringLiteral("Tab_tick"));
        const QHash<QString, bool> riba = ribaModes(m_db);
        const QHash<int, Bank> banks = readBanks(m_db);

        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT NUMEROFATTURA, CLIENTE, DATAOPERAZIONE, LORDOIVA1, SCONTO, "
                           "FT_TIPOSTAMPA FROM M_FatturaT WHERE NUMEROFATTURA >= :DA AND "
                           "NUMEROFATTURA <= :A AND ANNO = :ANNO "
                           "ORDER BY ANNO, NUMEROFATTURA, CLIENTE"),
            {{QStringLiteral("DA"), par.Da}, {QStringLiteral("A"), par.A},
                {QStringLiteral("ANNO"), par.Anno}});
        const DbRow c(q);
        while (q.next()) {
            const QString kind = c.text(QStringLiteral("FT_TIPOSTAMPA"));
            const QHash<int, Party> *from = kind == QLatin1String("T") ? &issuers
                : kind == QLatin1String("B")                           ? &customers
                                                                       : nullptr;
            // Other kinds of invoice select no party table and give no receipt.
            if (!from)
                continue;
            const auto it = from->constFind(c.integer(QStringLiteral("CLIENTE")));
            // A mode code missing from Tab_mpag counts as not paid by bank receipt.
            if (it == from->cend() || it->modo.isEmpty() || !riba.value(it->modo, false))
                continue;
            const RicevutaBancaria r = ricevuta(c, *it, banks);
            m_rows << r;
            // A bank's total starts at 0 on its first receipt: 100.00 and 50.50 for bank 3 leave
            // 150.50 under key 3. Parties without a presentation bank add up under key 0.
            m_totals[r.ID_BANCA] += r.IMPORTO;
        }
        // By presentation bank, in invoice order within it.
        std::stable_sort(
            m_rows.begin(), m_rows.end(), [](const RicevutaBancaria &a, const RicevutaBancaria &b) {
                // TRpRiBa groups by this code, so equal codes must be adjacent. The stable sort
                // keeps the query's invoice order among them.
                return a.ID_BANCA < b.ID_BANCA;
            });
    } catch (const DbError &e) {
        // Receipts added before the failure are dropped as well, so that no partial list or total
        // remains.
        m_rows.clear();
        m_totals.clear();
        throwOperationError(QStringLiteral("TDmRpRiBa"), QStringLiteral("CaricaDati"),
            QStringLiteral("lettura delle ricevute bancarie non riuscita"), e);
    }
}
