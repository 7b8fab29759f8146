/*
 * Reads the articles for the printed article list, together with the descriptions of their types,
 * sectors and classes. BuildArticlesWhere turns the chosen filters into a condition and its
 * parameters, and OpenArticlesQuery joins that with a sort order, keeps the rows in memory and
 * then loads the three description maps. The condition text is made of fixed pieces only; the
 * filter values travel apart as bound parameters, so text and parameters must be passed on
 * together.
 */
#include "TDmRpAnagraficaArticoli.h"

#include "Database.h"
#include "DbError.h"
#include "TDatiStampaRiepilogoVenduto.h"

#include <QSqlQuery>

// Zero or an empty text means that a filter is not set, so a price limit of 0 cannot be asked for.
// PrezzoDa 2 and PrezzoA 5 give "where PREZZOSTANDARD>=:PREZZODA and PREZZOSTANDARD<=:PREZZOA"
// with two parameters.
ArticlesWhere BuildArticlesWhere(const TDatiStampaAnagraficaArticoli &s)
{
    ArticlesWhere w;
    QStringList parts;
    auto add = [&](const QString &condition, const QString &name, const QVariant &value) {
        parts << condition;
        if (!name.isEmpty())
            w.params.insert(name, value);
    };
    if (s.PrezzoDa != 0)
        add(QStringLiteral("PREZZOSTANDARD>=:PREZZODA"), QStringLiteral("PREZZODA"), s.PrezzoDa);
    if (s.PrezzoA != 0)
        add(QStringLiteral("PREZZOSTANDARD<=:PREZZOA"), QStringLiteral("PREZZOA"), s.PrezzoA);
    if (s.Settore != 0)
        add(QStringLiteral("SETTORESTAMPA=:SETTORE"), QStringLiteral("SETTORE"), s.Settore);
    if (!s.Classe.isEmpty()) {
        // A range and not an equality: from the chosen class itself up to ClassUpperBound of it,
        // both ends included.
        add(QStringLiteral("CLASSMERCEOLOGICA>=:CLASSEDA"), QStringLiteral("CLASSEDA"), s.Classe);
        add(QStringLiteral("CLASSMERCEOLOGICA<=:CLASSEA"), QStringLiteral("CLASSEA"),
            ClassUpperBound(s.Classe));
    }
    if (s.TipoProdotto > 0)
        add(QStringLiteral("TIPOPRODOTTO =:TIPO"), QStringLiteral("TIPO"), s.TipoProdotto);
    // Compares two columns, so there is no value to bind and the name stays empty. An article with
    // either quantity null is left out, as SQL does not count such a comparison as true.
    if (s.SoloSottoscorta)
        add(QStringLiteral("NR_GIACENZA < NR_GIACENZA_MINIMA"), {}, {});
    // Without any filter the text stays empty, and the SELECT runs over the whole table.
    if (!parts.isEmpty())
        w.text = QStringLiteral("where ") + parts.join(QStringLiteral(" and "));
    return w;
}

QString ArticleOrderField(int kind)
{
    // A number that matches none of the cases falls to the default and sorts by ID.
    switch (ArticleOrderKind(kind)) {
    case ArticleOrderKind::Descrizione:
        return QStringLiteral("DESCRIZIONE");
    case ArticleOrderKind::Settore:
        return QStringLiteral("SETTORESTAMPA,DESCRIZIONE");
    case ArticleOrderKind::Classe:
        return QStringLiteral("CLASSMERCEOLOGICA,DESCRIZIONE");
    default:
        return QStringLiteral("ID");
    }
}

TDmRpAnagraficaArticoli::TDmRpAnagraficaArticoli(Database &db)
    : m_db(db)
{
}

void TDmRpAnagraficaArticoli::OpenArticlesQuery(const ArticlesWhere &where, int orderKind)
{
    m_rows.clear();
    try {
        // Articles without a sector or class first on both engines; ID keeps ties steady.
        QString order = ArticleOrderField(orderKind);
        // Works on the column names as ArticleOrderField spells them, so a change there must be
        // made here too. A null sector then sorts together with sector 0.
        order.replace(
            QStringLiteral("SETTORESTAMPA"), QStringLiteral("COALESCE(SETTORESTAMPA, 0)"));
        order.replace(
            QStringLiteral("CLASSMERCEOLOGICA"), QStringLiteral("COALESCE(CLASSMERCEOLOGICA, '')"));
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT ID, DESCRIZIONEBREVE, DESCRIZIONE, PREZZOSTANDARD, IVA, "
                           "TIPOPRODOTTO, SETTORESTAMPA, CLASSMERCEOLOGICA, NR_GIACENZA, "
                           "NR_GIACENZA_MINIMA FROM Tab_arti ")
                + where.text + QStringLiteral(" order by ") + order + QStringLiteral(", ID"),
            where.params);
        while (q.next()) {
            AnagraficaArticoliRow r;
            r.ID = q.value(QStringLiteral("ID")).toInt();
            r.DESCRIZIONEBREVE = q.value(QStringLiteral("DESCRIZIONEBREVE")).toString();
            r.DESCRIZIONE = q.value(QStringLiteral("DESCRIZIONE")).toString();
            r.PREZZOSTANDARD = q.value(QStringLiteral("PREZZOSTANDARD")).toDouble();
            r.IVA = q.value(QStringLiteral("IVA")).toDouble();
            r.TIPOPRODOTTO = q.value(QStringLiteral("TIPOPRODOTTO")).toInt();
            r.SETTORESTAMPA = q.value(QStringLiteral("SETTORESTAMPA")).toInt();
            // Trimmed here and in the keys of m_classi alike; padding on one side only would make
            // the class lookup miss.
            r.CLASSMERCEOLOGICA = q.value(QStringLiteral("CLASSMERCEOLOGICA")).toString().trimmed();
            // Both quantities stay variants, so a null remains distinct from a stock of 0.
            r.NR_GIACENZA = q.value(QStringLiteral("NR_GIACENZA"));
            r.NR_GIACENZA_MINIMA = q.value(QStringLiteral("NR_GIACENZA_MINIMA"));
            m_rows << r;
        }
        // Takes the key conversion as an argument because types and sectors are keyed by number
        // and classes by text. Clearing first keeps entries of an earlier call from surviving.
        auto lookup = [&](const QString &table, auto &map, auto key) {
            map.clear();
            QSqlQuery l = m_db.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM %1").arg(table));
            while (l.next())
                map.insert(key(l.value(QStringLiteral("ID"))),
                    l.value(QStringLiteral("DESCRIZIONE")).toString());
        };
        lookup(QStringLiteral("TAB_TIPR"), m_tipi, [](const QVariant &v) { return v.toInt(); });
        lookup(QStringLiteral("Tab_cdc"), m_settori, [](const QVariant &v) { return v.toInt(); });
        lookup(QStringLiteral("TAB_CMER"), m_classi,
            [](const QVariant &v) { return v.toString().trimmed(); });
    } catch (const DbError &e) {
        // A failure while the descriptions load also ends here, so the articles already read are
        // dropped and no partial list remains.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmRpAnagraficaArticoli"),
            QStringLiteral("OpenArticlesQuery"),
            QStringLiteral("lettura degli articoli non riuscita"), e);
    }
}
