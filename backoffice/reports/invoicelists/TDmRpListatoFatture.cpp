/*
 * Loads the invoices of a period for the listing and works out their totals. The kind of invoice
 * picks the header table and the recipient table, the remaining choices add conditions to a single
 * query, and every row read goes through CalcolaTotali before it is kept. A failed read leaves no
 * rows behind. The last function translates an invoicing run's request into the same selection, so
 * both ways in share one loader.
 */
#include "TDmRpListatoFatture.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "InvoiceKeys.h"
#include "InvoiceRunControl.h"
#include "InvoiceTotals.h"

#include <QHash>
#include <QSqlQuery>

TDmRpListatoFatture::TDmRpListatoFatture(Database &db)
    : m_db(db)
{
}

// Reads LORDOIVA1, SCONTO and ALIQUOTA from the row, so these must be set before the call; the
// other three amounts are overwritten.
void TDmRpListatoFatture::CalcolaTotali(ListatoFattureRow &r)
{
    const InvoiceTotals totals = InvoiceTotals::of(r.LORDOIVA1, r.SCONTO, r.ALIQUOTA);
    r.TOTALESCONTATO = totals.discounted;
    r.IMPONIBILE = totals.taxable;
    r.IVA = totals.vat;
}

void TDmRpListatoFatture::ApriListato(const TDatiStampaListatoFatture &dati)
{
    // Emptied first, so a second call replaces the earlier listing instead of adding to it.
    m_rows.clear();
    const QString &tipo = dati.TipoFattura;
    // Only "C" has its own header table; "B" and "O" share M_FatturaT with the meal tickets and
    // differ from them in the recipient table.
    const QString header = tipo == QLatin1String("C") ? QStringLiteral("M_FatturaTVersa")
                                                      : QStringLiteral("M_FatturaT");
    const bool customers
        = tipo == QLatin1String("C") || tipo == QLatin1String("B") || tipo == QLatin1String("O");
    const QString party = customers ? QStringLiteral("Tab_cli") : QStringLiteral("Tab_tick");
    QString sql = QStringLiteral(
        "SELECT A.ANNO, A.NUMEROFATTURA, A.CLIENTE, A.DATAOPERAZIONE, A.LORDOIVA1, A.IVA1, "
        "A.SCONTO, A.FTTIPOELABORAZIONE, B.RAGIONESOCIALE FROM %1 A, %2 B "
        "WHERE A.CLIENTE = B.ID AND A.DATAOPERAZIONE >= :DAL AND A.DATAOPERAZIONE <= :AL "
        "AND A.FT_TIPOSTAMPA %3")
                      .arg(header, party,
                          // The "Convenzioni" listing of the "ZARP" edition, the only one for
                          // customer invoices there, takes the voucher and badge invoices of
                          // the invoicing run too.
                          tipo == QLatin1String("O") ? QStringLiteral("IN (:TIPO, 'B')")
                                                     : QStringLiteral("= :TIPO"));
    // Both ends of the period are included, so equal dates list a single day.
    QVariantMap p {{QStringLiteral("DAL"), dati.DataInizio}, {QStringLiteral("AL"), dati.DataFine},
        {QStringLiteral("TIPO"), tipo}};
    // "T" adds no condition, which lists definitive and provisional invoices together.
    if (dati.TipoElaborazione != QLatin1String("T")) {
        sql += QStringLiteral(" AND A.FTTIPOELABORAZIONE = :STATO");
        p.insert(QStringLiteral("STATO"), dati.TipoElaborazione);
    }
    if (dati.Cliente != 0) {
        sql += QStringLiteral(" AND A.CLIENTE = :CLIENTE");
        p.insert(QStringLiteral("CLIENTE"), dati.Cliente);
    }
    // The number comes before the year: 5 of 2025, 5 of 2026, then 6 of 2025. Any value other than
    // 1 gives this order.
    sql += dati.Ordinamento == 1
        ? QStringLiteral(" ORDER BY B.RAGIONESOCIALE, A.ANNO, A.NUMEROFATTURA")
        : QStringLiteral(" ORDER BY A.NUMEROFATTURA, A.ANNO");
    try {
        // The VAT rates are a small table: read once per listing.
        QHash<int, double> rates;
        QSqlQuery iva = m_db.exec(QStringLiteral("SELECT ID, IVA FROM T_iva"));
        while (iva.next())
            rates.insert(iva.value(QStringLiteral("ID")).toInt(),
                iva.value(QStringLiteral("IVA")).toDouble());
        QSqlQuery q = m_db.exec(sql, p);
        // Bound to the query once; the reads in the loop follow the row that q has reached.
        const DbRow c(q);
        while (q.next()) {
            ListatoFattureRow r;
            r.ANNO = c.integer(QStringLiteral("ANNO"));
            r.NUMEROFATTURA = c.integer(QStringLiteral("NUMEROFATTURA"));
            r.CLIENTE = c.integer(QStringLiteral("CLIENTE"));
            r.DATAOPERAZIONE = c.date(QStringLiteral("DATAOPERAZIONE"));
            r.LORDOIVA1 = c.number(QStringLiteral("LORDOIVA1"));
            r.SCONTO = c.number(QStringLiteral("SCONTO"));
            // An IVA1 code that is not in T_iva counts as a rate of 0, so the invoice is still
            // listed.
            r.ALIQUOTA = rates.value(c.integer(QStringLiteral("IVA1")), 0);
            r.FTTIPOELABORAZIONE = c.text(QStringLiteral("FTTIPOELABORAZIONE"));
            if (customers || tipo == QLatin1String("T"))
                r.RAGIONESOCIALE = c.text(QStringLiteral("RAGIONESOCIALE"));
            CalcolaTotali(r);
            m_rows << r;
        }
    } catch (const DbError &e) {
        // The failure may come midway through the rows, and a partial listing must not look like a
        // complete one.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmRpListatoFatture"), QStringLiteral("ApriListato"),
            QStringLiteral("lettura delle fatture non riuscita"), e);
    }
}

TDatiStampaListatoFatture ListatoDellaElaborazione(const ProvisionalListingRequest &request)
{
    TDatiStampaListatoFatture d;
    d.DataInizio = request.dateFrom;
    d.DataFine = request.dateTo;
    // A run's listing is not limited to one recipient.
    d.Cliente = 0;
    d.TipoFattura = request.kind;
    d.TipoElaborazione = request.state;
    d.Ordinamento = request.orderByCompanyName ? 1 : 0;
    return d;
}
