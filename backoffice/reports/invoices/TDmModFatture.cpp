/*
 * Reads the invoices of kind B for editing and writes back the notes on their lines. Cerca finds
 * the headings, Righe loads the lines of one of them, and SalvaNota stores a note under the year,
 * number and line that Righe put into the row. Each call runs its own query on the same database
 * and keeps no result here, so a caller sees a saved note in its data after reading the lines
 * again.
 */
#include "TDmModFatture.h"

#include "Database.h"
#include "Query.h"
#include "SqlFragment.h"

TDmModFatture::TDmModFatture(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
{
    setObjectName(QStringLiteral("fmModFattureData"));
}

// Values of 0 or below mean "not given"; with none given, all invoices of kind B are listed. The
// result is ordered by year and number.
QList<TDmModFatture::Testata> TDmModFatture::Cerca(int anno, int numero, int cliente) const
{
    SqlFragment where(" WHERE T.FT_TIPOSTAMPA = 'B'");
    // Year and number together take precedence and the customer is then ignored: 2026, 9, 7 looks
    // for invoice 9 of 2026 whoever it belongs to, while 2026, 0, 7 looks for that year's invoices
    // of customer 7.
    if (anno > 0 && numero > 0) {
        where << " AND T.ANNO = ";
        where.param(QStringLiteral("ANNO"), anno) << " AND T.NUMEROFATTURA = ";
        where.param(QStringLiteral("NUMERO"), numero);
    } else {
        if (anno > 0) {
            where << " AND T.ANNO = ";
            where.param(QStringLiteral("ANNO"), anno);
        }
        if (numero > 0) {
            where << " AND T.NUMEROFATTURA = ";
            where.param(QStringLiteral("NUMERO"), numero);
        }
        if (cliente > 0) {
            where << " AND T.CLIENTE = ";
            where.param(QStringLiteral("CLIENTE"), cliente);
        }
    }
    Query q(m_db);
    // The LEFT JOIN keeps invoices whose customer no longer exists; their name comes out empty.
    q.setSql(QStringLiteral("SELECT T.ANNO, T.NUMEROFATTURA, T.DATAOPERAZIONE, T.CLIENTE, "
                            "C.RAGIONESOCIALE FROM M_FatturaT T LEFT JOIN Tab_cli C ON C.ID = "
                            "T.CLIENTE %FILTRO ORDER BY T.ANNO, T.NUMEROFATTURA"));
    // The fragment brings its parameters along with the text, so none are set on the query itself.
    q.setMacro(QStringLiteral("FILTRO"), where);
    q.open();
    QList<Testata> out;
    for (q.first(); !q.eof(); q.next()) {
        Testata t;
        t.anno = int(q.value(QStringLiteral("ANNO")).toDouble());
        t.numero = q.value(QStringLiteral("NUMEROFATTURA")).toInt();
        const QVariant d = q.value(QStringLiteral("DATAOPERAZIONE"));
        // The column may arrive as a date-time or as a plain date; just the day is kept.
        t.data = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
        t.cliente = q.value(QStringLiteral("CLIENTE")).toInt();
        t.ragioneSociale = q.value(QStringLiteral("RAGIONESOCIALE")).toString().trimmed();
        out << t;
    }
    return out;
}

// Returns the lines in line order; gruppi chooses which of them belong to the listing through the
// grouping condition.
QList<FatturaRiga> TDmModFatture::Righe(int anno, int numero, int gruppi) const
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM M_FatturaD WHERE ANNO = :ANNO AND NUMEROFATTURA = "
                            ":NUMERO %CONDIZIONE ORDER BY NR_RIGA"));
    q.setParam(QStringLiteral("ANNO"), anno);
    q.setParam(QStringLiteral("NUMERO"), numero);
    // Any setting other than 2 keeps the rule of 1.
    q.setMacro(QStringLiteral("CONDIZIONE"), GroupingLineCondition(gruppi == 2 ? 2 : 1));
    q.open();
    QList<FatturaRiga> out;
    for (q.first(); !q.eof(); q.next()) {
        FatturaRiga r;
        // Year and number come from the arguments, as the query is pinned to them; together with
        // nrRiga they are the key SalvaNota updates by.
        r.anno = anno;
        r.numero = numero;
        r.nrRiga = q.value(QStringLiteral("NR_RIGA")).toInt();
        r.quantita = q.value(QStringLiteral("QUANTITA")).toInt();
        r.importo = q.value(QStringLiteral("IMPORTO")).toDouble();
        r.nrRicevuta = q.value(QStringLiteral("NR_RICEVUTA"));
        r.dataRicevuta = q.value(QStringLiteral("DATARICEVUTA"));
        r.codiceBadge = q.value(QStringLiteral("CODICEBADGE"));
        r.numeroOperazione = q.value(QStringLiteral("NUMEROPERAZIONE"));
        r.servizio = int(q.value(QStringLiteral("NR_RICEVUTAEURO")).toDouble());
        r.nota = q.value(QStringLiteral("BL_NOTA"));
        // An empty note and a missing one become the same null value, so callers have one case to
        // test.
        if (!r.nota.isNull() && r.nota.toString().isEmpty())
            r.nota = QVariant();
        // Has to come after the fields above are filled, since the description is made from the
        // row.
        r.descrizione = DescrizioneRiga(QStringLiteral("B"), r, {}, true);
        out << r;
    }
    return out;
}

// Updates the one column of the line that riga identifies and leaves riga itself unchanged, with
// its old note.
void TDmModFatture::SalvaNota(const FatturaRiga &riga, const QVariant &nota)
{
    m_db->exec(QStringLiteral("UPDATE M_FatturaD SET BL_NOTA = :NOTA WHERE ANNO = :ANNO AND "
                              "NUMEROFATTURA = :NUMERO AND NR_RIGA = :RIGA"),
        {{QStringLiteral("NOTA"), nota.isNull() ? QVariant(QMetaType(QMetaType::QString)) : nota},
            {QStringLiteral("ANNO"), riga.anno}, {QStringLiteral("NUMERO"), riga.numero},
            {QStringLiteral("RIGA"), riga.nrRiga}});
}

// An unknown customer and one without a name both give empty text.
QString TDmModFatture::RagioneSociale(int cliente) const
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT RAGIONESOCIALE FROM Tab_cli WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), cliente);
    q.open();
    return q.isEmpty() ? QString() : q.value(QStringLiteral("RAGIONESOCIALE")).toString().trimmed();
}
