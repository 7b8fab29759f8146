/*
 * Reads the sales that customers paid by badge or voucher in a period, adds their covers and
 * writes them out as separated text. Prepare fills m_rows from one query and hands the same
 * condition to readCovers, so that both queries pick the same sales. ExportLines formats whatever
 * the last Prepare left, while Export calls Prepare itself. The rows do not record their kind, so
 * the badge flag given to ExportLines must be the one given to Prepare.
 */
#include "TDmRpDatiFatture.h"

#include "CopertiVendite.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <stdexcept>

const QString TDmRpDatiFatture::EsportazioneTerminata = QStringLiteral("Esportazione terminata");

namespace {

QString number(double v)
{
    // QString::number ignores the locale: 1234.5 becomes "1234.50", with a point and no thousands
    // separator.
    return QString::number(v, 'f', 2);
}

QString dateTime(const QDateTime &v)
{
    return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// Packs the two numbers that identify a sale into one hash key, progressivo in the high 32 bits
// and frazionamento in the low ones: (5, 2) gives 5 * 2^32 + 2 = 21474836482. The cast to quint32
// keeps a negative frazionamento from spreading its sign over the high half.
quint64 saleKey(int progressivo, int frazionamento)
{
    return (quint64(quint32(progressivo)) << 32) | quint32(frazionamento);
}

// The customer asked (none: all of them) and the period of the selection.
void bindSelection(Query &q, const TDatiStampaFattBadgeBuoni &params)
{
    // The parameter is bound only when the SQL contains it, so this test must stay the same as the
    // one that builds the condition in Prepare.
    if (params.customer != 0)
        q.setParam(QStringLiteral("CLIENTE"), params.customer);
    q.setParam(QStringLiteral("DATAINIZIO"), QDateTime(params.from, QTime(0, 0)));
    // The upper limit is midnight after the last day and is compared with "<": a period ending on
    // 31/01 takes a sale of 31/01 at 23:59:59 but not one of 01/02 at 00:00.
    q.setParam(QStringLiteral("DATAFINE"), QDateTime(params.to.addDays(1), QTime(0, 0)));
}

// CODCLIENTE and IMPORTO are aliases that Prepare sets for either kind, so one reader serves both.
// The covers stay 0 until readCovers fills them.
DatiFattureRow saleRow(Query &q)
{
    DatiFattureRow r;
    r.customer = q.value(QStringLiteral("CODCLIENTE")).toInt();
    r.customerName = q.value(QStringLiteral("RAGIONESOCIALE")).toString();
    r.customerDescription = q.value(QStringLiteral("DESCRIZIONE")).toString();
    r.badge = q.value(QStringLiteral("NUMEROBADGE")).toInt();
    r.holder = q.value(QStringLiteral("NOME")).toString();
    r.insertedAt = q.value(QStringLiteral("DATAINSERIMENTO")).toDateTime();
    r.amount = q.value(QStringLiteral("IMPORTO")).toDouble();
    r.receipt = q.value(QStringLiteral("NUMERORICEVUTA")).toInt();
    r.progressivo = q.value(QStringLiteral("PROGRESSIVO")).toInt();
    r.frazionamento = q.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    return r;
}

} // namespace

QString CsvField(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // The inner quotes are doubled before the outer ones are added, otherwise those would be
    // doubled too: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

TDmRpDatiFatture::TDmRpDatiFatture(Database *db)
    : m_db(db)
{
}

void TDmRpDatiFatture::Prepare(const TDatiStampaFattBadgeBuoni &params, bool badge)
{
    // Emptied first, so that a run that finds nothing does not leave the rows of the previous one.
    m_rows.clear();
    const QString customerColumn
        = badge ? QStringLiteral("T.CLIENTEBADGE") : QStringLiteral("T.CLIENTEBUONO");
    // Without a customer, sales whose customer column is 0 or null are left out. The text names
    // the sales table only by its alias T, which lets readCovers reuse it in its own query.
    const QString where = params.customer != 0 ? customerColumn + QStringLiteral(" = :CLIENTE")
                                               : customerColumn + QStringLiteral(" <> 0 AND ")
            + customerColumn + QStringLiteral(" IS NOT NULL");
    const QString period
        = QStringLiteral(" AND T.DATAINSERIMENTO >= :DATAINIZIO AND T.DATAINSERIMENTO < :DATAFINE");
    // The order starts with the keys the reports group by, so the rows of one customer, and of one
    // badge, stand together.
    const QString order = badge ? QStringLiteral("T.CLIENTEBADGE, T.NUMEROBADGE, T.DATAINSERIMENTO")
                                : QStringLiteral("T.CLIENTEBUONO, T.DATAINSERIMENTO");
    try {
        Query q(m_db);
        // The left joins keep a sale whose customer or badge record does not exist; its names are
        // then empty.
        q.setSql(QStringLiteral("SELECT T.PROGRESSIVO, T.FRAZIONAMENTO, T.DATAINSERIMENTO, "
                                "T.NUMERORICEVUTA, T.NUMEROBADGE, ")
            + customerColumn + QStringLiteral(" AS CODCLIENTE, ")
            + (badge ? QStringLiteral("T.IMPBADGE") : QStringLiteral("T.IMPBUONO"))
            + QStringLiteral(" AS IMPORTO, C.RAGIONESOCIALE, C.DESCRIZIONE, B.NOME "
                             "FROM Venditat T LEFT JOIN Tab_cli C ON C.ID = ")
            + customerColumn
            + QStringLiteral(" LEFT JOIN Badge B ON B.BADGE = T.NUMEROBADGE WHERE ") + where
            + period + QStringLiteral(" ORDER BY ") + order);
        bindSelection(q, params);
        q.open();
        QHash<quint64, int> bySale;
        for (q.first(); !q.eof(); q.next()) {
            const DatiFattureRow r = saleRow(q);
            // The size before the append is the index the row is about to get.
            bySale.insert(saleKey(r.progressivo, r.frazionamento), int(m_rows.size()));
            m_rows.append(r);
        }
        if (m_rows.isEmpty())
            return;
        readCovers(params, where + period, bySale);
    } catch (const DbError &e) {
        // An error in either query empties the list, so rows whose covers were not read are never
        // left behind.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmRpDatiFatture"), QStringLiteral("Prepare"),
            QStringLiteral("lettura delle vendite dei clienti non riuscita"), e);
    }
}

void TDmRpDatiFatture::readCovers(const TDatiStampaFattBadgeBuoni &params, const QString &condition,
    const QHash<quint64, int> &bySale)
{
    // The covers: the cover-charge lines of the same sales, in one pass, counted as
    // the takings summary counts them (a bill divided in equal parts once).
    Query lines(m_db);
    // The join to Venditat supplies both the bill type and the alias T that the condition needs.
    // The article that counts as a cover comes from the settings row with ID 1; if it is null, no
    // line matches.
    lines.setSql(
        QStringLiteral("SELECT D.PROGRESSIVO, D.FRAZIONAMENTO, D.QTAORDINATA, "
                       "D.QTACONTEGGIATA, T.TIPOCONTO "
                       "FROM Venditad D JOIN Venditat T ON T.PROGRESSIVO = "
                       "D.PROGRESSIVO AND T.FRAZIONAMENTO = D.FRAZIONAMENTO "
                       "WHERE D.ARTICOLO = (SELECT CODICECOPERTO FROM Cliente WHERE ID = 1) "
                       "AND ")
        + condition);
    bindSelection(lines, params);
    lines.open();
    // One entry per row, at the same index as in m_rows.
    QList<CopertiVendite::Riga> covers(m_rows.size());
    for (lines.first(); !lines.eof(); lines.next()) {
        const auto it = bySale.constFind(saleKey(lines.value(QStringLiteral("PROGRESSIVO")).toInt(),
            lines.value(QStringLiteral("FRAZIONAMENTO")).toInt()));
        // A line whose sale is not among the rows read has nowhere to go, for instance if the sale
        // was stored between the two queries.
        if (it == bySale.constEnd())
            continue;
        const CopertiVendite::Riga riga
            = CopertiVendite::DaRiga(lines.value(QStringLiteral("TIPOCONTO")).toString(),
                lines.value(QStringLiteral("QTAORDINATA")),
                lines.value(QStringLiteral("QTACONTEGGIATA")));
        // Added rather than assigned, because a sale can have several cover lines.
        covers[*it].interi += riga.interi;
        covers[*it].quota += riga.quota;
    }
    // In the listing's order, so that the rows add up to the covers of their bills.
    CopertiVendite::Riparto riparto;
    // One riparto serves the whole loop, so a row's figure can depend on the rows before it; a new
    // one per row would break the sharing out of divided bills.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i].covers = riparto.Coperti(covers.at(i));
}

// Titles and fields are built separately and must keep the same order and number: nine columns for
// badges, eight for vouchers.
QStringList TDmRpDatiFatture::ExportLines(bool badge) const
{
    QStringList titles = badge
        ? QStringList {QStringLiteral("Cod. Cliente"), QStringLiteral("Cliente"),
            QStringLiteral("Nr. Badge"), QStringLiteral("Nome Badge"), QStringLiteral("Data - Ora"),
            QStringLiteral("Pasti"), QStringLiteral("Importo"), QStringLiteral("Nr.Ric"),
            QStringLiteral("Nr.Operazione")}
        : QStringList {QStringLiteral("Cod. Cliente"), QStringLiteral("Cliente"),
            QStringLiteral("Data - Ora"), QStringLiteral("Pasti"), QStringLiteral("Importo"),
            QStringLiteral("Nr.Ric"), QStringLiteral("Nr.Operazione"),
            QStringLiteral("Nr.Coperti")};
    QStringList out {titles.join(QLatin1Char(';'))};
    for (const DatiFattureRow &r : m_rows) {
        QStringList f;
        f << QString::number(r.customer) << r.customerName;
        if (badge)
            f << QString::number(r.badge) << r.holder;
        // The fixed "1" counts each sale as one meal, as the printed report does.
        f << dateTime(r.insertedAt) << QStringLiteral("1") << number(r.amount)
          << QString::number(r.receipt) << QString::number(r.progressivo);
        if (!badge)
            f << QString::number(r.covers);
        QStringList quoted;
        for (const QString &v : f)
            quoted << CsvField(v);
        // The fields are quoted one by one before joining, so a ";" inside a customer's name does
        // not shift the columns after it.
        out << quoted.join(QLatin1Char(';'));
    }
    return out;
}

QString TDmRpDatiFatture::Export(const TDatiStampaFattBadgeBuoni &params, bool badge)
{
    QString name = params.fileName;
    // "gennaio" becomes "gennaio.csv", while "gennaio.txt" is kept. Anything after the last point
    // counts as an extension, so "vendite.2026" is kept too.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    // Runs before the file is opened: opening truncates it, and a failed query would otherwise
    // destroy an earlier export.
    Prepare(params, badge);
    QFile file(name);
    // Opened without QIODevice::Text, which on Windows would turn the "\r\n" written below into
    // "\r\r\n".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OperationError(
            QStringLiteral("Impossibile scrivere il file %1: %2").arg(name, file.errorString()));
    for (const QString &line : ExportLines(badge)) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        // Catches both the -1 of an error and a write that stored only part of the line.
        if (file.write(bytes) != bytes.size())
            throw OperationError(QStringLiteral("Errore di scrittura del file %1: %2")
                                     .arg(name, file.errorString()));
    }
    // write() may only have filled QFile's buffer; the flush brings out an error such as a full
    // disk while it can still be reported.
    if (!file.flush())
        throw OperationError(QStringLiteral("Errore di scrittura del file %1").arg(name));
    return name;
}
