/*
 * Answers small questions about codes, articles, variants, messages and venue settings, each with
 * a fresh query on the main database, so nothing is cached between calls. The look-ups go through
 * scalar() and the venue settings through cliente(), both of which read a column named V and give
 * an invalid QVariant when there is no row. The methods rely on that: the invalid value turns into
 * false, "" or 0, and the existence tests check isValid() itself.
 */
#include "VenditaCodici.h"

#include "Database.h"

#include <QSqlQuery>

namespace {
// SQL cannot bind a column or table name, so both go in as text and must be literals of this
// module. The alias V is what scalar() reads: ("PREZZO", "T_varianti") gives SELECT PREZZO AS V
// FROM T_varianti WHERE ID = :ID.
QString lookupSql(const char *field, const char *table)
{
    return QStringLiteral("SELECT %1 AS V FROM %2 WHERE ID = :ID")
        .arg(QLatin1String(field), QLatin1String(table));
}
} // namespace

VenditaCodici::VenditaCodici(Database *db, Settings settings)
    : VenditaConnessioni(db, settings)
{
}

QString VenditaCodici::DecodificaCodice(const QString &tabella, const QString &codice)
{
    // The order matters: the position found here also decides below whether the key is bound as a
    // number or as text. The match is case-sensitive.
    static const QStringList tabelle = {QStringLiteral("MenuT"), QStringLiteral("LegameCM"),
        QStringLiteral("T_operatore"), QStringLiteral("Tab_cli")};
    const qsizetype i = tabelle.indexOf(tabella);
    const QString vuoto = QStringLiteral("....");
    if (i < 0 || codice.trimmed().isEmpty() || codice.trimmed() == QLatin1String("0"))
        return vuoto;
    // T_operatore and Tab_cli are keyed by number, the other two by text.
    const QVariant chiave
        = i >= 2 ? QVariant(codice.trimmed().toInt()) : QVariant(codice.trimmed());
    const QVariant d = scalar(QStringLiteral("SELECT DESCRIZIONE AS V FROM ") + tabelle.at(i)
            + QStringLiteral(" WHERE ID = :ID"),
        {{QStringLiteral("ID"), chiave}});
    return d.isValid() ? d.toString().toLower() : vuoto;
}

// The tests work on the number, the replacements on the text, so leading zeros survive: "010000"
// becomes "019999", "010200" becomes "010299" and "010203" stays as it is.
QString VenditaCodici::CodiceSuperiore(const QString &gruppo)
{
    QString c = gruppo;
    bool ok = false;
    const qlonglong n = c.toLongLong(&ok);
    // Text that is not a number, is shorter than six characters or is zero comes back unchanged,
    // since the digit pairs at positions 2 and 4 have no meaning there.
    if (!ok || c.size() < 6 || n == 0)
        return c;
    if (n % 100 == 0)
        c.replace(4, 2, QStringLiteral("99"));
    // n still holds the original number, so a multiple of 10000 passes both tests and gets both
    // pairs replaced.
    if (n % 10000 == 0)
        c.replace(2, 2, QStringLiteral("99"));
    return c;
}

QList<QPair<int, QString>> VenditaCodici::ArticoliCategoria(
    const QString &legame, QString &descrizione)
{
    QList<QPair<int, QString>> articoli;
    descrizione.clear();
    QSqlQuery l = m_db->exec(
        QStringLiteral("SELECT DESCRIZIONE, CLASSMERCEOLOGICA FROM LegameCM WHERE ID = :ID"),
        {{QStringLiteral("ID"), legame}});
    if (!l.next())
        return articoli;
    descrizione = l.value(QStringLiteral("DESCRIZIONE")).toString();
    const QString gruppo = l.value(QStringLiteral("CLASSMERCEOLOGICA")).toString();
    // The link's description is already set and stays valid for the caller. An empty group must
    // stop here, because the range below would start at the empty string.
    if (gruppo.isEmpty())
        return articoli;
    // The bounds are compared as text. Character 127 after the upper code lets in longer codes
    // that begin with it: for "010200" the range ends after "010299" and its extensions.
    QSqlQuery a = m_db->exec(
        QStringLiteral("SELECT ID, DESCRIZIONE FROM TAB_ARTI WHERE CLASSMERCEOLOGICA >= :DA AND "
                       "CLASSMERCEOLOGICA <= :A ORDER BY CLASSMERCEOLOGICA, ID"),
        {{QStringLiteral("DA"), gruppo},
            {QStringLiteral("A"), CodiceSuperiore(gruppo) + QChar(127)}});
    while (a.next())
        articoli.append({a.value(QStringLiteral("ID")).toInt(),
            a.value(QStringLiteral("DESCRIZIONE")).toString()});
    return articoli;
}

// The column says "hide", so "N" means show; a missing row or another value gives false.
bool VenditaCodici::MostraVariantiMessaggi()
{
    return cliente(QStringLiteral("FL_NASCONDIVARMESS")).toString() == QLatin1String("N");
}

bool VenditaCodici::EsportaComandaAbilitata()
{
    return cliente(QStringLiteral("FL_ESPORTACOMANDA")).toString() == QLatin1String("S");
}

int VenditaCodici::GetCodiceCoperto()
{
    return cliente(QStringLiteral("CODICECOPERTO")).toInt();
}

int VenditaCodici::GetClienteVenditaBanco()
{
    return cliente(QStringLiteral("CLIENTEVENDITABANCO")).toInt();
}

double VenditaCodici::GetMaggiorazioneServizio()
{
    return cliente(QStringLiteral("PC_MAGG_SERVIZIO")).toDouble();
}

bool VenditaCodici::EsisteArticolo(int id)
{
    return scalar(lookupSql("ID", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).isValid();
}

bool VenditaCodici::EsisteVariante(int id)
{
    return scalar(lookupSql("ID", "T_varianti"), {{QStringLiteral("ID"), id}}).isValid();
}

bool VenditaCodici::EsisteMessaggio(int id)
{
    return scalar(lookupSql("ID", "T_messaggi"), {{QStringLiteral("ID"), id}}).isValid();
}

QString VenditaCodici::GetDescrizioneArticolo(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).toString();
}

QString VenditaCodici::GetDescrizioneVariante(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "T_varianti"), {{QStringLiteral("ID"), id}}).toString();
}

QString VenditaCodici::GetDescrizioneMessaggio(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "T_messaggi"), {{QStringLiteral("ID"), id}}).toString();
}

double VenditaCodici::GetPrezzoVariante(int id)
{
    return scalar(lookupSql("PREZZO", "T_varianti"), {{QStringLiteral("ID"), id}}).toDouble();
}

// A name other than T_messaggi, in any case, is taken as T_varianti, so the caller's text never
// reaches the statement.
bool VenditaCodici::IsModificabile(const QString &tabella, int id)
{
    const char *table = tabella.compare(QLatin1String("T_messaggi"), Qt::CaseInsensitive) == 0
        ? "T_messaggi"
        : "T_varianti";
    return scalar(lookupSql("FL_MODIFICABILE", table), {{QStringLiteral("ID"), id}}).toString()
        == QLatin1String("S");
}

bool VenditaCodici::ArticoloModificabile(int id)
{
    return scalar(lookupSql("FL_MODIFICABILE", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).toString()
        == QLatin1String("S");
}

double VenditaCodici::GetPrezzoArticoloCliente(int listino, int articolo)
{
    // With this setting the price comes from the article itself and listino has no effect.
    if (m_settings.utilizzoPrezzoSt)
        return scalar(lookupSql("PREZZOSTANDARD", "TAB_ARTI"), {{QStringLiteral("ID"), articolo}})
            .toDouble();
    return scalar(QStringLiteral("SELECT PREZZO AS V FROM ArtCli WHERE IDART = :A AND IDCLI = :L"),
        {{QStringLiteral("A"), articolo}, {QStringLiteral("L"), listino}})
        .toDouble();
}
