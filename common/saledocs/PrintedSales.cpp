#include "PrintedSales.h"

#include "Database.h"
#include "DbRow.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

QList<RistampaRiga> CercaDocumentiStampati(Database &db, int numero, int tavolo,
    const QDate &dataAl, const QDate &dataDal, int ultime, int cameriere)
{
    QStringList sql {
        QStringLiteral("SELECT V.PROGRESSIVO, V.FRAZIONAMENTO, V.NTAVOLO, "
                       "V.IMPORTONETTO, V.DATAINSERIMENTO, O.DESCRIZIONE AS CAMERIERE"),
        QStringLiteral("FROM VENDITAT V LEFT JOIN T_operatore O ON O.ID = V.OPERATORE"),
        QStringLiteral("WHERE V.DOCUMENTOSTAMPATO = 'S'")};
    QVariantMap p;
    if (numero != 0) {
        sql << QStringLiteral("AND V.PROGRESSIVO = :NUMERO");
        p.insert(QStringLiteral("NUMERO"), numero);
    }
    if (tavolo != 0) {
        sql << QStringLiteral("AND V.NTAVOLO = :TAVOLO");
        p.insert(QStringLiteral("TAVOLO"), tavolo);
    }
    if (cameriere != 0) {
        sql << QStringLiteral("AND V.OPERATORE = :CAMERIERE");
        p.insert(QStringLiteral("CAMERIERE"), cameriere);
    }
    if (dataDal.isValid()) {
        sql << QStringLiteral("AND V.DATAINSERIMENTO >= :DAL");
        p.insert(QStringLiteral("DAL"), QDateTime(dataDal, QTime(0, 0)));
    }
    // The whole last day: up to the next midnight, excluded.
    if (dataAl.isValid()) {
        sql << QStringLiteral("AND V.DATAINSERIMENTO < :AL");
        p.insert(QStringLiteral("AL"), QDateTime(dataAl.addDays(1), QTime(0, 0)));
    }
    sql << QStringLiteral("ORDER BY V.DATAINSERIMENTO DESC, V.PROGRESSIVO DESC, V.FRAZIONAMENTO");
    if (ultime > 0)
        sql << QStringLiteral("LIMIT %1").arg(ultime);

    QList<RistampaRiga> righe;
    QSqlQuery q = db.exec(sql.join(QLatin1Char(' ')), p);
    const DbRow row(q);
    while (q.next()) {
        RistampaRiga r;
        r.PROGRESSIVO = row.value(QStringLiteral("PROGRESSIVO")).toInt();
        r.FRAZIONAMENTO = row.value(QStringLiteral("FRAZIONAMENTO")).toInt();
        r.TAVOLO = row.value(QStringLiteral("NTAVOLO")).toInt();
        r.IMPORTONETTO = row.value(QStringLiteral("IMPORTONETTO")).toDouble();
        r.DATAINSERIMENTO = row.timestamp(QStringLiteral("DATAINSERIMENTO"));
        r.DESCRI_CAMERIERE = row.value(QStringLiteral("CAMERIERE")).toString();
        righe << r;
    }
    return righe;
}
