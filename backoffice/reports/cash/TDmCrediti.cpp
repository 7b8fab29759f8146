/*
 * Settles a customer's open badge bills against an available sum. The open bills are read oldest
 * first, ticked as far as the sum reaches, balanced into a discount or a remaining credit, and
 * finally closed together with the payment row and the customer's balance. Ticking and balancing
 * work only on the rows in memory; RegistraSaldo alone writes to the database. It does not work
 * out the balance again: it takes the kind and the amount of the remainder from the payment it is
 * given.
 */
#include "TDmCrediti.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DbRow.h"
#include "SystemClock.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <cmath>

namespace {
// Rounds to whole cents, so that sums of doubles can be compared without their binary tails: 0.1 +
// 0.2 and 0.3 become the same value.
double cents(double v)
{
    return std::round(v * 100) / 100;
}
} // namespace

TDmCrediti::TDmCrediti(Database &db)
    : m_db(db)
{
}

// An empty result means that the customer does not exist; a customer whose ACCONTO is NULL gives
// 0.
std::optional<double> TDmCrediti::CaricaCliente(int cliente) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ACCONTO FROM Tab_cli WHERE ID = :ID"),
        {{QStringLiteral("ID"), cliente}});
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("ACCONTO")).toDouble();
}

QList<CreditoRow> TDmCrediti::DocumentiAperti(int cliente) const
{
    // A bill is open as long as it has no closing date. The order matters: SpuntaDocumentiVecchi
    // ticks rows as they come, so the oldest must be first.
    QSqlQuery q = m_db.exec(
        QStringLiteral(
            "SELECT PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, TIPODOCUMENTO, IMPBADGE, "
            "CLIENTEBADGE, NUMEROBADGE FROM Venditat WHERE CLIENTEBADGE = :CLIENTE "
            "AND DATA_CHIUSURA IS NULL "
            "ORDER BY DATAINSERIMENTO, PROGRESSIVO, FRAZIONAMENTO"),
        {{QStringLiteral("CLIENTE"), cliente}});
    const DbRow c(q);
    QList<CreditoRow> rows;
    while (q.next()) {
        CreditoRow r;
        r.PROGRESSIVO = c.integer(QStringLiteral("PROGRESSIVO"));
        r.FRAZIONAMENTO = c.integer(QStringLiteral("FRAZIONAMENTO"));
        r.DATAINSERIMENTO = c.timestamp(QStringLiteral("DATAINSERIMENTO"));
        r.TIPODOCUMENTO = c.text(QStringLiteral("TIPODOCUMENTO"));
        r.IMPORTO = c.number(QStringLiteral("IMPBADGE"));
        r.CLIENTE = c.integer(QStringLiteral("CLIENTEBADGE"));
        r.BADGE = c.integer(QStringLiteral("NUMEROBADGE"));
        rows << r;
    }
    return rows;
}

// Ticks bills from the top until one no longer fits, and does not look for smaller ones after it.
// With 50 available and bills of 30, 15, 10 and 5, the first two are ticked; the third brings the
// sum to 55, stays unticked and ends the loop, so the 5 is not tried. Ticks already set are not
// cleared.
void TDmCrediti::SpuntaDocumentiVecchi(QList<CreditoRow> &rows, double disponibile)
{
    double somma = 0;
    for (int i = 0; i < rows.size() && somma < disponibile; ++i) {
        somma += rows[i].IMPORTO;
        // A cent's worth of float noise does not stop an exact payment.
        if (somma <= disponibile + 0.0001)
            rows[i].DA_CHIUDERE = true;
    }
}

TDmCrediti::Saldo TDmCrediti::CalcolaSaldo(const QList<CreditoRow> &rows, double disponibile)
{
    Saldo s;
    for (const CreditoRow &r : rows) {
        s.totale += r.IMPORTO;
        s.scalato += r.IMPSCALATO();
    }
    // When the settled bills reach the sum or exceed it, the difference is a discount. With 100
    // open, 60 settled and 50 available, the discount is 10 and 40 remain to be paid. An exact
    // match also comes here, with a remainder of 0.
    if (cents(s.scalato) >= cents(disponibile)) {
        s.tipo = Resto::Sconto;
        s.resto = cents(s.scalato - disponibile);
        s.daSaldare = cents(s.totale - disponibile - s.resto);
    } else {
        // Money left after the settled bills becomes credit. With 100 open, 60 settled and 70
        // available, the credit is 10 and 30 remain, since the credit counts against the open
        // bills.
        s.tipo = Resto::Acconto;
        s.resto = cents(disponibile - s.scalato);
        s.daSaldare = cents(s.totale - disponibile);
    }
    // A sum larger than all the open bills would give a negative debt; the surplus is already in
    // the remainder.
    if (s.daSaldare < 0)
        s.daSaldare = 0;
    return s;
}

// Each assignment is appended with a leading comma, so the SET text must already hold at least
// one. The placeholders carry the column names, which must not clash with those the caller binds.
void TDmCrediti::stamp(const QString &table, QString &set, QVariantMap &params) const
{
    QVariantMap stamp;
    AuditStamp::addTo(stamp, m_db, table);
    for (auto it = stamp.cbegin(); it != stamp.cend(); ++it) {
        set += QStringLiteral(", %1 = :%1").arg(it.key());
        params.insert(it.key(), it.value());
    }
}

double TDmCrediti::RegistraSaldo(const Versamento &v, const QList<CreditoRow> &rows)
{
    const bool sconto = v.tipo == Resto::Sconto;
    // Midnight stands for the whole day, so the lookup below can find the day's payment row by
    // plain equality.
    const QDateTime giorno(v.data, QTime(0, 0));
    // Closed bills, payment row and customer balance belong together, so they share one
    // transaction up to the commit at the end.
    Transaction tx(m_db);
    double chiuso = 0;
    QString set = QStringLiteral("DATA_CHIUSURA = :DATA");
    QVariantMap p;
    // Stamped once before the loop: all the bills closed here share the same statement and the
    // same audit values.
    stamp(QStringLiteral("Venditat"), set, p);
    const QString close = QStringLiteral("UPDATE Venditat SET %1 WHERE PROGRESSIVO = :PROGRESSIVO "
                                         "AND FRAZIONAMENTO = :FRAZIONAMENTO")
                              .arg(set);
    for (const CreditoRow &r : rows) {
        if (!r.DA_CHIUDERE)
            continue;
        QVariantMap params = p;
        params.insert(QStringLiteral("DATA"), giorno);
        params.insert(QStringLiteral("PROGRESSIVO"), r.PROGRESSIVO);
        params.insert(QStringLiteral("FRAZIONAMENTO"), r.FRAZIONAMENTO);
        // Only a bill whose row was really updated counts, so one that has disappeared in the
        // meantime does not raise the closed total.
        if (m_db.exec(close, params).numRowsAffected() > 0)
            chiuso += r.IMPORTO;
    }

    // Every settlement of a customer on one day adds into one payment row.
    const QVariantMap key {
        {QStringLiteral("IDCLIENTE"), v.cliente}, {QStringLiteral("GIORNO"), giorno}};
    QSqlQuery found = m_db.exec(QStringLiteral("SELECT CONTANTI, SCONTO FROM Versamenti "
                                               "WHERE IDCLIENTE = :IDCLIENTE AND "
                                               "DATAORAINSERIMENTO = :GIORNO"),
        key);
    if (found.next()) {
        // Cash and discount add to what the row already holds: 50 from the morning and 30 now make
        // 80. The card is replaced by the latest one.
        const double contanti = found.value(QStringLiteral("CONTANTI")).toDouble() + v.importo;
        const double scontoRiga
            = found.value(QStringLiteral("SCONTO")).toDouble() + (sconto ? v.resto : 0);
        QString s
            = QStringLiteral("CONTANTI = :CONTANTI, CT_CARTACREDITO = :CARTA, SCONTO = :SCONTO");
        QVariantMap params = key;
        params.insert(QStringLiteral("CONTANTI"), contanti);
        params.insert(QStringLiteral("CARTA"), v.carta);
        params.insert(QStringLiteral("SCONTO"), scontoRiga);
        stamp(QStringLiteral("Versamenti"), s, params);
        m_db.exec(QStringLiteral("UPDATE Versamenti SET %1 WHERE IDCLIENTE = :IDCLIENTE AND "
                                 "DATAORAINSERIMENTO = :GIORNO")
                      .arg(s),
            params);
    } else {
        // First settlement of the day. SCONTO stays NULL unless the remainder is a discount; the
        // addition above reads such a NULL as 0.
        QVariantMap riga = AuditStamp::values(AuditStamp::operatorName(&m_db));
        riga.insert({{QStringLiteral("IDCLIENTE"), v.cliente}, {QStringLiteral("GIORNO"), giorno},
            {QStringLiteral("CONTANTI"), v.importo}, {QStringLiteral("CARTA"), v.carta},
            {QStringLiteral("SCONTO"), sconto ? QVariant(v.resto) : QVariant()}});
        m_db.exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, CONTANTI, "
                                 "CT_CARTACREDITO, SCONTO, UTENTE, DATAMODIFICA, STATORECORD) "
                                 "VALUES (:IDCLIENTE, :GIORNO, :CONTANTI, :CARTA, :SCONTO, "
                                 ":UTENTE, :DATAMODIFICA, :STATORECORD)"),
            riga);
    }

    // ACCONTO is replaced, not added to: it becomes the new remainder, or 0 when the remainder was
    // a discount. LIQUIDITA grows by the closed total, and COALESCE is needed because NULL plus a
    // number stays NULL in SQL.
    QString c = QStringLiteral("ACCONTO = :ACCONTO, LIQUIDITA = COALESCE(LIQUIDITA, 0) + :CHIUSO");
    QVariantMap params {{QStringLiteral("ID"), v.cliente},
        {QStringLiteral("ACCONTO"), sconto ? 0.0 : v.resto}, {QStringLiteral("CHIUSO"), chiuso}};
    stamp(QStringLiteral("Tab_cli"), c, params);
    m_db.exec(QStringLiteral("UPDATE Tab_cli SET %1 WHERE ID = :ID").arg(c), params);
    tx.commit();
    return chiuso;
}
