/*
 * Looks up what the order needs to know about an element, such as description, price, VAT, factor
 * and points, from its kind and code. Codes arrive as text and mostly pass through toId before a
 * query is made. The single getters fetch one value each, while GetDatiElemento collects the same
 * values for an article or a variant from one main row and shares prezzoArticolo and punti with
 * them. A rule changed in a getter may therefore need the same change in GetDatiElemento. Article
 * prices also depend on m_listino and m_dataMenu as they stand at the call.
 */
#include "TDmTouchLookup.h"

#include "Database.h"
#include "SqlHelpers.h"
#include "TouchOrderSettings.h"

#include <QSqlQuery>

namespace {

// Element codes are texts holding integer IDs; anything else matches no row.
bool toId(const QString &code, int *id)
{
    // " 12 " gives 12, while "12A" and an empty text fail and leave 0 in *id, so callers must test
    // the result before using the ID.
    bool ok = false;
    *id = code.trimmed().toInt(&ok);
    return ok;
}

double toDouble(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

TDmTouchLookup::TDmTouchLookup(
    Database *cuvoro, const TouchOrderSettings &settings, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
    , m_settings(settings)
{
}

QVariant TDmTouchLookup::scalar(const QString &sql, const QVariantMap &params) const
{
    return SqlHelpers::primo(*m_db, sql, params);
}

QString TDmTouchLookup::GetDescrizioneElemento(int kind, const QString &code) const
{
    // Stays null when the code is not an integer, so a bad code ends as "..." just like a NULL
    // description. An unknown kind gives an empty text instead.
    QVariant v;
    int id = 0;
    switch (kind) {
    case 1:
        v = toId(code, &id) ? LookupDescrizioneArticolo(id) : QVariant();
        break;
    case 2:
        v = toId(code, &id) ? LookupDescrizioneVariante(id) : QVariant();
        break;
    case 3:
        if (toId(code, &id))
            v = scalar(QStringLiteral("SELECT DESCRIZIONE FROM T_messaggi WHERE ID = :ID"),
                {{QStringLiteral("ID"), id}});
        break;
    case 4:
        // A menu code is bound as the text it is, without toId, so it need not be an integer.
        v = scalar(QStringLiteral("SELECT DESCRIZIONE FROM MenuT WHERE ID = :ID"),
            {{QStringLiteral("ID"), code}});
        break;
    default:
        return QString();
    }
    return v.isNull() ? QStringLiteral("...") : v.toString();
}

double TDmTouchLookup::GetPrezzoElemento(
    int kind, const QString &code, int orderType, bool menuDelGiorno, bool venditaBanco) const
{
    int id = 0;
    // A code that is not an integer costs 0, as do messages and set menus further down.
    if (!toId(code, &id))
        return 0;
    if (kind == 1)
        return prezzoArticolo(id, orderType, menuDelGiorno, venditaBanco);
    if (kind == 2)
        return toDouble(scalar(QStringLiteral("SELECT PREZZO FROM T_varianti WHERE ID = :ID"),
            {{QStringLiteral("ID"), id}}));
    return 0;
}

// For order types 0 and 1 the first condition that holds decides: a price list, then counter sale,
// then the menu of the day, then the standard price. When letti is given, the two prices of
// Tab_arti come from it instead of from further queries.
double TDmTouchLookup::prezzoArticolo(int article, int orderType, bool menuDelGiorno,
    bool venditaBanco, const PrezziArticolo *letti) const
{
    // Returns the raw value so that the caller can tell a missing price from a price of 0.
    const auto artCli = [&](const QVariant &customer) {
        return scalar(
            QStringLiteral("SELECT PREZZO FROM ArtCli WHERE IDART = :ART AND IDCLI = :CLI"),
            {{QStringLiteral("ART"), article}, {QStringLiteral("CLI"), customer}});
    };
    const auto standard = [&] {
        return toDouble(letti
                ? letti->standard
                : scalar(QStringLiteral("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = :ID"),
                    {{QStringLiteral("ID"), article}}));
    };
    if (orderType == 0 || orderType == 1) {
        if (m_listino >= 1) {
            // The list number is used as the customer ID in ArtCli. A price of 0 found there
            // stands; only a null one falls back to the standard price.
            const QVariant p = artCli(m_listino);
            return p.isNull() ? standard() : p.toDouble();
        }
        if (venditaBanco) {
            const QVariant uc = letti
                ? letti->unitarioUc
                : scalar(QStringLiteral("SELECT PREZZOUNITARIOUC FROM Tab_arti WHERE ID = :ID"),
                    {{QStringLiteral("ID"), article}});
            // Here 0 counts as no price, unlike in the list and menu branches: with
            // PREZZOUNITARIOUC 0 and PREZZOSTANDARD 5 the result is 5.
            return uc.isNull() || uc.toDouble() == 0 ? standard() : uc.toDouble();
        }
        if (menuDelGiorno) {
            const QVariant p = scalar(
                QStringLiteral("SELECT IM_ARTICOLO FROM A_MenuD_GG WHERE DT_VALIDITA = :DT "
                               "AND CT_ARTICOLO_LEGATO = :ART"),
                {{QStringLiteral("DT"), m_dataMenu}, {QStringLiteral("ART"), article}});
            return p.isNull() ? standard() : p.toDouble();
        }
        return standard();
    }
    if (orderType == 2) {
        const QVariant banco
            = scalar(QStringLiteral("SELECT CLIENTEVENDITABANCO FROM Cliente WHERE ID = 1"), {});
        // This order type ignores m_listino and has no fallback to the standard price: without an
        // ArtCli price for that customer the result is 0.
        return toDouble(artCli(banco.isNull() ? QVariant(0) : banco));
    }
    return 0;
}

double TDmTouchLookup::GetIvaElemento(int kind, const QString &code) const
{
    int id = 0;
    if (kind != 1 || !toId(code, &id))
        return 0;
    // Tab_arti.IVA holds the ID of a rate, not the rate itself. An article whose ID matches no row
    // of T_iva gives 0.
    return toDouble(
        scalar(QStringLiteral("SELECT T_iva.IVA FROM Tab_arti, T_iva WHERE Tab_arti.ID = :ID "
                              "AND T_iva.ID = Tab_arti.IVA"),
            {{QStringLiteral("ID"), id}}));
}

double TDmTouchLookup::GetFattoreMoltVariante(int kind, const QString &id) const
{
    int n = 0;
    if (kind != 2 || !toId(id, &n))
        return 1;
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT PREZZO, NR_FATT_MOLT FROM T_varianti WHERE ID = :ID"),
            {{QStringLiteral("ID"), n}});
    // The factor counts only for a variant without a price of its own: PREZZO 0 and NR_FATT_MOLT 2
    // give 2, but PREZZO 1.5 gives 1. A NULL factor on an unpriced variant gives 0, not 1.
    if (!q.next() || toDouble(q.value(QStringLiteral("PREZZO"))) != 0)
        return 1;
    return toDouble(q.value(QStringLiteral("NR_FATT_MOLT")));
}

bool TDmTouchLookup::gestionePunti() const
{
    // Read on first use and then kept, so a later change of the setting is not seen by this
    // object.
    if (!m_gestionePunti)
        m_gestionePunti = m_settings.GestionePunti();
    return *m_gestionePunti;
}

int TDmTouchLookup::punti(const QVariant &v)
{
    if (v.isNull())
        return 0;
    const double d = v.toDouble();
    // Points with a fraction count as none instead of being rounded: 10.0 gives 10, 2.5 gives 0.
    return d == double(qint64(d)) ? int(d) : 0;
}

int TDmTouchLookup::GetPuntiArticolo(const QString &code) const
{
    int id = 0;
    if (!gestionePunti() || !toId(code, &id))
        return 0;
    return punti(scalar(
        QStringLiteral("SELECT PUNTI FROM Tab_arti WHERE ID = :ID"), {{QStringLiteral("ID"), id}}));
}

TDmTouchLookup::DatiElemento TDmTouchLookup::GetDatiElemento(
    int kind, const QString &code, int orderType, bool menuDelGiorno, bool venditaBanco) const
{
    DatiElemento d;
    int id = 0;
    // Other kinds and codes that are not integers go through the single getters, which supply the
    // fallback values.
    if ((kind != 1 && kind != 2) || !toId(code, &id)) {
        d.descrizione = GetDescrizioneElemento(kind, code);
        d.prezzo = GetPrezzoElemento(kind, code, orderType, menuDelGiorno, venditaBanco);
        d.iva = GetIvaElemento(kind, code);
        d.fattore = GetFattoreMoltVariante(kind, code);
        d.punti = kind == 1 ? GetPuntiArticolo(code) : 0;
        return d;
    }
    const QString notFound = QStringLiteral("...");
    if (kind == 2) {
        Database::Statement q = m_db->execCached(
            QStringLiteral(
                "SELECT DESCRIZIONE, PREZZO, NR_FATT_MOLT FROM T_varianti WHERE ID = :ID"),
            {{QStringLiteral("ID"), id}});
        // Without a row, the remaining fields keep the defaults of DatiElemento.
        if (!q->next()) {
            d.descrizione = notFound;
            return d;
        }
        d.descrizione = q->value(QStringLiteral("DESCRIZIONE")).isNull()
            ? notFound
            : q->value(QStringLiteral("DESCRIZIONE")).toString();
        d.prezzo = toDouble(q->value(QStringLiteral("PREZZO")));
        // Same rule as GetFattoreMoltVariante, taken from the row already read.
        d.fattore = d.prezzo != 0 ? 1 : toDouble(q->value(QStringLiteral("NR_FATT_MOLT")));
        return d;
    }
    PrezziArticolo prezzi;
    QVariant puntiArticolo;
    {
        // Its VAT rate through the rate's table, as GetIvaElemento: none without a rate.
        Database::Statement q = m_db->execCached(
            QStringLiteral("SELECT Tab_arti.DESCRIZIONE, Tab_arti.PREZZOSTANDARD, "
                           "Tab_arti.PREZZOUNITARIOUC, Tab_arti.PUNTI, T_iva.IVA FROM Tab_arti "
                           "LEFT JOIN T_iva ON T_iva.ID = Tab_arti.IVA WHERE Tab_arti.ID = :ID"),
            {{QStringLiteral("ID"), id}});
        if (q->next()) {
            d.descrizione = q->value(QStringLiteral("DESCRIZIONE")).isNull()
                ? notFound
                : q->value(QStringLiteral("DESCRIZIONE")).toString();
            prezzi = {q->value(QStringLiteral("PREZZOSTANDARD")),
                q->value(QStringLiteral("PREZZOUNITARIOUC"))};
            puntiArticolo = q->value(QStringLiteral("PUNTI"));
            d.iva = toDouble(q->value(QStringLiteral("IVA")));
        } else {
            d.descrizione = notFound;
        }
    }
    // Runs after the block above has ended, so its statement is gone before prezzoArticolo makes
    // queries of its own. For an article that was not found, prezzi holds nulls and the standard
    // price is 0, though a list or menu price can still apply.
    d.prezzo = prezzoArticolo(id, orderType, menuDelGiorno, venditaBanco, &prezzi);
    d.punti = gestionePunti() ? punti(puntiArticolo) : 0;
    return d;
}

QString TDmTouchLookup::GetClasseMerceologica(const QString &code) const
{
    // An article that is not found gives an empty class.
    int id = 0;
    if (!toId(code, &id))
        return QString();
    return scalar(QStringLiteral("SELECT CLASSMERCEOLOGICA FROM Tab_arti WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}})
        .toString();
}

QVariant TDmTouchLookup::LookupDescrizioneArticolo(int id) const
{
    // The value is returned as read, so null stays distinct from an empty description;
    // GetDescrizioneElemento relies on this to show "...".
    return scalar(QStringLiteral("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
}

QVariant TDmTouchLookup::LookupDescrizioneVariante(int id) const
{
    return scalar(QStringLiteral("SELECT DESCRIZIONE FROM T_varianti WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
}

bool TDmTouchLookup::IsMessaggioCancella(int id) const
{
    // Only an exact capital "S" counts; NULL or a message that is not found gives false.
    return scalar(QStringLiteral("SELECT FL_CANCELLA FROM T_messaggi WHERE ID = :ID"),
               {{QStringLiteral("ID"), id}})
               .toString()
        == QLatin1String("S");
}

QVariant TDmTouchLookup::LookupRagioneSocialeCliente(int id) const
{
    // A null result is passed on, leaving the caller to choose what to show.
    return scalar(QStringLiteral("SELECT RAGIONESOCIALE FROM Tab_cli WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
}
