/*
 * Reads the cash movements of a period into memory for the "Spese" print and turns cause codes
 * into their printed wording. The selection arrives as one structure: the two dates always bind,
 * while till, cause and operator narrow the query only when set. A read replaces the rows of the
 * one before, so the report must be built after it.
 */
#include "TDmRpUscite.h"

#include "Database.h"
#include "DbError.h"
#include "DbRow.h"

#include <QSqlQuery>

TDmRpUscite::TDmRpUscite(Database &db)
    : m_db(db)
{
}

QString TDmRpUscite::TestoCausale(const QString &causale)
{
    if (causale == QLatin1String("U"))
        return QStringLiteral("Uscita di Cassa");
    if (causale == QLatin1String("D"))
        return QStringLiteral("Differenza di Cassa");
    return {};
}

void TDmRpUscite::ApriUscite(const TDatiStampaUscite &dati)
{
    m_rows.clear();
    // The outer joins keep a movement whose till or operator has no row in its table; inner joins
    // would drop its amount from the total. Both ends of the period are included.
    QString sql = QStringLiteral(
        "SELECT U.ID_CODICE, U.DT_MOV, U.CD_CAUSALE, U.IM_EURO, C.DESCRIZIONE AS CASSA, "
        "O.DESCRIZIONE AS OPERATORE FROM M_USCITE U "
        "LEFT JOIN TAB_CASS C ON C.ID = U.CT_CASSA "
        "LEFT JOIN T_operatore O ON O.ID = U.CT_OPERATORE "
        "WHERE U.DT_MOV >= :DATAINIZIO AND U.DT_MOV <= :DATAFINE");
    QVariantMap p {{QStringLiteral("DATAINIZIO"), dati.DataInizio},
        {QStringLiteral("DATAFINE"), dati.DataFine}};
    // Till 0 means every till, so the condition and its parameter are added together or not at
    // all.
    if (dati.Cassa > 0) {
        sql += QStringLiteral(" AND U.CT_CASSA = :CASSA");
        p.insert(QStringLiteral("CASSA"), dati.Cassa);
    }
    if (!dati.Causale.isEmpty()) {
        sql += QStringLiteral(" AND U.CD_CAUSALE = :CAUSALE");
        p.insert(QStringLiteral("CAUSALE"), dati.Causale);
    }
    if (dati.Operatore > 0) {
        sql += QStringLiteral(" AND U.CT_OPERATORE = :OPERATORE");
        p.insert(QStringLiteral("OPERATORE"), dati.Operatore);
    }
    // The code breaks ties between movements with the same time, so repeated prints keep one
    // order.
    sql += QStringLiteral(" ORDER BY U.DT_MOV, U.ID_CODICE");
    try {
        QSqlQuery q = m_db.exec(sql, p);
        const DbRow c(q);
        while (q.next()) {
            UsciteRow r;
            r.ID_CODICE = c.integer(QStringLiteral("ID_CODICE"));
            r.DT_MOV = c.timestamp(QStringLiteral("DT_MOV"));
            r.CD_CAUSALE = c.text(QStringLiteral("CD_CAUSALE"));
            r.CASSA = c.text(QStringLiteral("CASSA"));
            r.OPERATORE = c.text(QStringLiteral("OPERATORE"));
            r.IM_EURO = c.number(QStringLiteral("IM_EURO"));
            m_rows << r;
        }
    } catch (const DbError &e) {
        // Rows read before the failure are dropped, so a caller that catches the error cannot
        // print a partial list.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmRpUscite"), QStringLiteral("ApriUscite"),
            QStringLiteral("lettura delle uscite di cassa non riuscita"), e);
    }
}
