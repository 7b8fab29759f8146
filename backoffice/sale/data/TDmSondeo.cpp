/*
 * Looks up, reads and deletes the copies of test bills in the database given to the constructor. A
 * bill is found by its number and part, and its lines come back with their variants attached,
 * keyed by field name. When the saving of test bills is off, the look-up answers false and the
 * reading gives an empty list. Deletion works on one table at a time, so a caller repeats it for
 * header, lines and variants.
 */
#include "TDmSondeo.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlQuery>

namespace desk {

TDmSondeo::TDmSondeo(Database *prova, bool salvaSondeo, QObject *parent)
    : QObject(parent)
    , m_prova(prova)
    , m_attivo(salvaSondeo)
{
}

// Takes ownership of the database, unlike the constructor above; m_prova is read from m_owned, so
// m_owned has to be declared first in the class.
TDmSondeo::TDmSondeo(std::unique_ptr<Database> prova, bool salvaSondeo, QObject *parent)
    : QObject(parent)
    , m_owned(std::move(prova))
    , m_prova(m_owned.get())
    , m_attivo(salvaSondeo)
{
}

TDmSondeo::~TDmSondeo() = default;

bool TDmSondeo::EsisteContoProva(int progressivo, int frazionamento)
{
    if (!SaveTestBillsEnabled())
        return false;
    QSqlQuery q = m_prova->exec(QStringLiteral("SELECT COUNT(*) AS N FROM Venditat WHERE "
                                               "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    return q.next() && q.value(QStringLiteral("N")).toInt() > 0;
}

void TDmSondeo::DeleteContoProva(const QString &tabella, int progressivo, int frazionamento)
{
    static const QStringList tabelle
        = {QStringLiteral("Venditat"), QStringLiteral("Venditad"), QStringLiteral("M_Varianti")};
    // Only the three listed names, matched with their case, get into the SQL, because a table name
    // cannot be bound as a parameter; "venditat" is refused with a DbError.
    const qsizetype i = tabelle.indexOf(tabella, 0);
    if (i < 0 || !m_prova)
        throw DbError(
            QStringLiteral("TDmSondeo.DeleteContoProva: tabella \"%1\" non ammessa").arg(tabella));
    m_prova->exec(QStringLiteral("DELETE FROM ") + tabelle.at(i)
            + QStringLiteral(" WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
}

QList<TDmSondeo::Riga> TDmSondeo::RigheContoProva(int progressivo, int frazionamento)
{
    QList<Riga> righe;
    if (!SaveTestBillsEnabled())
        return righe;
    const QVariantMap key
        = {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}};
    QList<int> numeri;
    QSqlQuery q = m_prova->exec(
        QStringLiteral("SELECT RIGA, ARTICOLO, PREZZOUNITARIO, QTAORDINATA, DESCRIZIONE, "
                       "FL_VARIANTIMESSAGGI FROM Venditad WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F ORDER BY RIGA"),
        key);
    static const QStringList campi = {QStringLiteral("ARTICOLO"), QStringLiteral("PREZZOUNITARIO"),
        QStringLiteral("QTAORDINATA"), QStringLiteral("DESCRIZIONE"),
        QStringLiteral("FL_VARIANTIMESSAGGI")};
    while (q.next()) {
        Riga r;
        for (const QString &c : campi)
            r.campi.insert(c, q.value(c));
        numeri << q.value(QStringLiteral("RIGA")).toInt();
        righe << r;
    }
    QSqlQuery v = m_prova->exec(
        QStringLiteral("SELECT RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO, FL_PREZZOVARIATO FROM "
                       "M_Varianti WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F "
                       "ORDER BY RIGA, ID_VARIANTE"),
        key);
    static const QStringList campiVar
        = {QStringLiteral("ID_VARIANTE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("PREZZO"),
            QStringLiteral("FL_PREZZOVARIATO")};
    while (v.next()) {
        const qsizetype at = numeri.indexOf(v.value(QStringLiteral("RIGA")).toInt());
        if (at < 0)
            continue;
        Variante var;
        for (const QString &c : campiVar)
            var.campi.insert(c, v.value(c));
        righe[at].varianti << var;
    }
    return righe;
}

} // namespace desk
