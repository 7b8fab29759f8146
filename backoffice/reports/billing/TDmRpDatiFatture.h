#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class Database;

// What a billing-data print or export is asked for.
struct TDatiStampaFattBadgeBuoni {
    QDate from;
    QDate to;
    int customer = 0; // 0: every customer of the kind
    QString fileName; // export only
};

// One sale paid by badge or vouchers of a customer.
struct DatiFattureRow {
    int customer = 0; // CLIENTEBADGE or CLIENTEBUONO
    QString customerName; // RAGIONESOCIALE
    QString customerDescription; // DESCRIZIONE
    int badge = 0; // NUMEROBADGE
    QString holder; // Badge.NOME
    QDateTime insertedAt; // DATAINSERIMENTO
    double amount = 0; // IMPBADGE or IMPBUONO
    int receipt = 0; // NUMERORICEVUTA
    int progressivo = 0;
    int frazionamento = 0;
    // The covers of the sale's cover lines; the parts of a divided bill add up to its covers.
    int covers = 0;
};

// The billing data per badge or voucher customer: the sales of a period paid with a
// customer's badges or vouchers, customer by customer (and badge by badge), for the two
// reports and the text export. Reads only.
class TDmRpDatiFatture {
public:
    static const QString EsportazioneTerminata;

    explicit TDmRpDatiFatture(Database *db);

    // The sales of the period (the whole last day included) of one customer or all,
    // by customer, badge and time (badges) or by customer and time (vouchers). A query
    // that fails throws, with the database's text.
    void Prepare(const TDatiStampaFattBadgeBuoni &params, bool badge);
    const QList<DatiFattureRow> &rows() const { return m_rows; }

    // The rows of the kind into params.fileName (".csv" added when it has no extension),
    // fields separated by ";" and lines by CR LF, a title line first. Throws
    // std::runtime_error when the file cannot be written or the query fails.
    // Returns the file name written.
    QString Export(const TDatiStampaFattBadgeBuoni &params, bool badge);

    // The text lines of the export, title line first.
    QStringList ExportLines(bool badge) const;

private:
    // The covers of the rows read: condition selects their sales, bySale is the row of each
    // sale (by saleKey). Throws DbError.
    void readCovers(const TDatiStampaFattBadgeBuoni &params, const QString &condition,
        const QHash<quint64, int> &bySale);

    Database *m_db;
    QList<DatiFattureRow> m_rows;
};

// One field of a semicolon-separated line: quoted, with its quotes doubled, when it
// holds the separator, a quote or a line break.
QString CsvField(const QString &value);
