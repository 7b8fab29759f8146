/*
 * Turns the kind of a touch key's element, a number from 0 to 4, into its name, its master table
 * and its list of rows. The name table, the search statements and the table names are separate
 * arrays indexed by that same number, so their order has to stay in step. A kind outside the range
 * falls back to 0 for names, gives an empty description, and throws when a search is opened.
 */
#include "TDmTouchLookup.h"

#include "Database.h"
#include "OperationError.h"
#include "Query.h"
#include "Table.h"

#include <QSqlQuery>
#include <array>

namespace desk {

namespace {
constexpr std::array<const char16_t *, 5> kNomi {
    u"Nessuna", u"Articolo", u"Variante", u"Messaggio", u"Menù"};
} // namespace

int GetElementoTipoCodice(int kind)
{
    return kind >= 0 && kind < int(kNomi.size()) ? kind : 0;
}

int GetElementoTipoIndice(int code)
{
    return code >= 0 && code < int(kNomi.size()) ? code : 0;
}

QString GetElementoTipoNome(int kind)
{
    // The clamp keeps the index inside kNomi, so a kind of 7 reads entry 0, "Nessuna".
    return QString::fromUtf16(kNomi[size_t(GetElementoTipoCodice(kind))]);
}

TDmTouchLookup::TDmTouchLookup(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
    , m_clienti(new Table(cuvoro, QStringLiteral("Tab_cli"), this))
{
    m_clienti->setObjectName(QStringLiteral("TtClienti"));
    m_clienti->setIndexFieldNames(QStringLiteral("ID"));
    m_clienti->open();
}

TDmTouchLookup::~TDmTouchLookup() = default;

std::unique_ptr<Query> TDmTouchLookup::ApriRicerca(int kind) const
{
    static const std::array<const char *, 5> sql {nullptr,
        "SELECT A.ID, A.DESCRIZIONEBREVE, C.DESCRIZIONE AS GRUPPO, A.PREZZOSTANDARD "
        "FROM Tab_arti A LEFT JOIN TAB_CMER C ON C.ID = A.CLASSMERCEOLOGICA ORDER BY A.ID",
        "SELECT ID, DESCRIZIONE FROM T_varianti ORDER BY ID",
        "SELECT ID, DESCRIZIONEBREVE FROM T_messaggi ORDER BY ID",
        "SELECT ID, DESCRIZIONE FROM MenuT ORDER BY ID"};
    // Entry 0 of sql is null, so kind 0 has to be refused here along with numbers outside the
    // array.
    if (kind <= 0 || kind >= int(sql.size()))
        throwFailure(QStringLiteral("TDmTouchLookup"), QStringLiteral("ApriRicerca"),
            QStringLiteral("tipo di elemento %1 sconosciuto").arg(kind));
    auto q = std::make_unique<Query>(m_db);
    q->setSql(QString::fromLatin1(sql[size_t(kind)]));
    q->open();
    return q;
}

QString TDmTouchLookup::GetDescrizioneElemento(int kind, const QString &code) const
{
    static const std::array<const char *, 5> tables {
        nullptr, "Tab_arti", "T_varianti", "T_messaggi", "MenuT"};
    if (kind <= 0 || kind >= int(tables.size()))
        return QString();
    QVariant key = code.trimmed();
    // Articles, variants and messages have integer IDs; set menus have text IDs.
    if (kind != 4) {
        // A code that is not a whole number cannot match an integer ID, so "12a" gives "..."
        // without a query, while " 12 " is looked up as 12.
        bool ok = false;
        const int id = code.trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("...");
        key = id;
    }
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE ID = :ID")
                                 .arg(QLatin1String(tables[size_t(kind)])),
        {{QStringLiteral("ID"), key}});
    if (!q.next() || q.value(QStringLiteral("DESCRIZIONE")).isNull())
        return QStringLiteral("...");
    return q.value(QStringLiteral("DESCRIZIONE")).toString();
}

} // namespace desk
