#include "TDmRpRiepilogoVenduto.h"

#include "Database.h"
#include "DbError.h"
#include "ReadAside.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <algorithm>
#include <future>
#include <vector>

namespace {

// Codes bound as a list, a statement per slice, so no list meets an engine's limit.
constexpr int kSlice = 500;

// ":P0, :P1, ..." for the codes, their values added to params.
QString inList(const QString &prefix, const QList<int> &ids, QVariantMap &params)
{
    QStringList names;
    names.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        params.insert(name, ids[i]);
    }
    return names.join(QStringLiteral(", "));
}

QString dbKey(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

TDmRpRiepilogoVenduto::TDmRpRiepilogoVenduto(Database &sales, Database &master, SoldFlavour flavour)
    : m_sales(sales)
    , m_master(master)
    , m_flavour(flavour)
{
}

void TDmRpRiepilogoVenduto::OpenSoldQuery(const TDatiStampaRiepilogoVenduto &dati)
{
    m_open = false;
    m_raw.clear();
    m_items.clear();
    m_classes.clear();
    m_grandTotal = 0;
    try {
        run(dati);
        loadMaster();
        m_open = true;
    } catch (const DbError &e) {
        m_raw.clear();
        throwOperationError(QStringLiteral("TDmRpRiepilogoVenduto"),
            QStringLiteral("OpenSoldQuery"), QStringLiteral("lettura del venduto non riuscita"), e);
    }
}

QList<int> TDmRpRiepilogoVenduto::masterIds(const QString &sql, const QVariantMap &params)
{
    QList<int> ids;
    QSqlQuery q = m_master.exec(sql, params);
    while (q.next())
        ids << q.value(QStringLiteral("ID")).toInt();
    return ids;
}

// The statements of a summary: the lines' own amounts and their variants', each with the
// period's and the choice's conditions and the grouping.
struct TDmRpRiepilogoVenduto::SoldQuery {
    bool testBills = false;
    bool tempo = false; // the lines' weighted waiting time is summed too
    QString dateField;
    QString where;
    QVariantMap params;
    // The articles of the chosen classes; none: every article.
    std::optional<QList<int>> articoli;
    QString lines;
    QString variants;
    QString group;
};

namespace {

// Rows of one article and price from different passes, parts and slices (or a null price
// and 0) meet in one row. The test bills give one row per article whatever its prices.
template<typename Raw>
QList<Raw> readSold(Database &db, const QString &sql, const QVariantMap &p, bool ofLines,
    bool testBills, bool tempo)
{
    QList<Raw> rows;
    QSqlQuery q = db.exec(sql, p);
    while (q.next()) {
        Raw r;
        r.articolo = q.value(QStringLiteral("ARTICOLO")).toInt();
        r.prezzo = testBills ? 0.0 : q.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
        if (!ofLines) {
            r.importoVar = q.value(QStringLiteral("IMPORTOVAR")).toDouble();
        } else {
            r.qta = q.value(QStringLiteral("QTA")).toDouble();
            r.importo = q.value(QStringLiteral("IMPORTO")).toDouble();
            if (tempo)
                r.tempoPesato = q.value(QStringLiteral("TEMPOPESATO")).toDouble();
        }
        rows << r;
    }
    return rows;
}

} // namespace

// The period, the waiter, the article and the room; false when the classes or the room
// select nothing.
bool TDmRpRiepilogoVenduto::soldFilter(const TDatiStampaRiepilogoVenduto &dati, SoldQuery &s)
{
    const bool testBills = s.testBills;
    const QString &dateField = s.dateField;
    QString &where = s.where;
    QVariantMap &params = s.params;
    where = QStringLiteral(" WHERE 1 = 1");
    if (dati.DataInizio.isValid()) {
        where += QStringLiteral(" AND %1 >= :INIZIO").arg(dateField);
        params.insert(QStringLiteral("INIZIO"), dati.DataInizio);
    }
    if (dati.DataFine.isValid()) {
        where += testBills ? QStringLiteral(" AND %1 < :FINE").arg(dateField)
                           : QStringLiteral(" AND %1 <= :FINE").arg(dateField);
        params.insert(QStringLiteral("FINE"), dati.DataFine);
    }
    if (dati.Cameriere != 0) {
        where += QStringLiteral(" AND D.CT_CAMERIERE = :CAMERIERE");
        params.insert(QStringLiteral("CAMERIERE"), dati.Cameriere);
    }
    if (dati.Articolo != 0) {
        where += QStringLiteral(" AND D.ARTICOLO = :ARTICOLO");
        params.insert(QStringLiteral("ARTICOLO"), dati.Articolo);
    }
    if (dati.MediaTempoEvasione && !testBills)
        where += QStringLiteral(" AND NOT D.DT_EVASIONE IS NULL");

    // The class bounds select articles, the room the tables that lie in it.
    std::optional<QList<int>> &articoli = s.articoli;
    if (!dati.ClasseDa.isEmpty() || !dati.ClasseA.isEmpty()) {
        QString sql = QStringLiteral("SELECT ID FROM TAB_ARTI WHERE 1 = 1");
        QVariantMap p;
        if (!dati.ClasseDa.isEmpty()) {
            sql += QStringLiteral(" AND CLASSMERCEOLOGICA >= :DA");
            p.insert(QStringLiteral("DA"), dati.ClasseDa);
        }
        if (!dati.ClasseA.isEmpty()) {
            sql += QStringLiteral(" AND CLASSMERCEOLOGICA <= :A");
            p.insert(QStringLiteral("A"), dati.ClasseA);
        }
        articoli = masterIds(sql, p);
    }
    std::optional<QList<int>> tavoli;
    if (dati.Sala != 0)
        tavoli = masterIds(QStringLiteral("SELECT ID FROM T_TAVOLO WHERE ID_SALA = :SALA"),
            {{QStringLiteral("SALA"), dati.Sala}});
    if ((articoli && articoli->isEmpty()) || (tavoli && tavoli->isEmpty()))
        return false;
    if (tavoli)
        where += QStringLiteral(" AND T.NTAVOLO IN (%1)")
                     .arg(inList(QStringLiteral("T"), *tavoli, params));
    return true;
}

void TDmRpRiepilogoVenduto::soldStatements(SoldQuery &s) const
{
    const bool testBills = s.testBills;
    const bool tempo = s.tempo;
    const QString from = QStringLiteral(" FROM Venditat T JOIN Venditad D ON D.PROGRESSIVO = "
                                        "T.PROGRESSIVO AND D.FRAZIONAMENTO = T.FRAZIONAMENTO");
    // Two passes over the same lines: their own amounts, then their variants joined by
    // the line's key (each variant adds quantity x its price), cheaper than a lookup of
    // the variants per line.
    // The test bills give one row per article whatever its prices: grouped by the article
    // alone, the engine sorts the lines on a key half as long.
    // A divided bill's part bills each line of the order once per part, quantity 1 at the
    // line's share: its QTACONTEGGIATA is the part of the line's quantity it stands for and
    // PREZZOUNITARIOTOTRIC the line's unit price, so that each article sold counts once at
    // its own price, whatever bill it was paid with.
    const QString diviso
        = QStringLiteral("(T.TIPOCONTO = 'DI' AND COALESCE(D.QTACONTEGGIATA, 0) <> 0)");
    const QString qta
        = QStringLiteral("CASE WHEN %1 THEN D.QTACONTEGGIATA ELSE D.QTAORDINATA END").arg(diviso);
    const QString prezzo
        = QStringLiteral("CASE WHEN %1 THEN D.PREZZOUNITARIOTOTRIC ELSE D.PREZZOUNITARIO END")
              .arg(diviso);
    const QString key = testBills ? QStringLiteral("D.ARTICOLO")
                                  : QStringLiteral("D.ARTICOLO, %1 AS PREZZOUNITARIO").arg(prezzo);
    const QString groupKey
        = testBills ? QStringLiteral("D.ARTICOLO") : QStringLiteral("D.ARTICOLO, %1").arg(prezzo);
    QString lines = QStringLiteral("SELECT %1, SUM(%2) AS QTA, "
                                   "SUM(D.QTAORDINATA * D.PREZZOUNITARIO) AS IMPORTO")
                        .arg(key, qta);
    if (tempo)
        lines += QStringLiteral(", SUM(%1 * COALESCE(%2, 0)) AS TEMPOPESATO")
                     .arg(qta,
                         SqlDialect::secondsBetween(QStringLiteral("D.DT_EVASIONE"),
                             QStringLiteral("D.DT_ORDINAZIONE"), m_sales.driver()));
    lines += from;
    s.lines = lines;
    s.variants = QStringLiteral("SELECT %1, SUM(D.QTAORDINATA * V.PREZZO) AS IMPORTOVAR").arg(key)
        + from
        + QStringLiteral(" JOIN M_Varianti V ON V.PROGRESSIVO = D.PROGRESSIVO AND "
                         "V.FRAZIONAMENTO = D.FRAZIONAMENTO AND V.RIGA = D.RIGA "
                         "AND V.ID_VARIANTE BETWEEN 0 AND 99999");
    s.group = QStringLiteral(" GROUP BY ") + groupKey;
}

// The two passes over each part of the period, read side by side on connections of their
// own, added into merged.
void TDmRpRiepilogoVenduto::readSoldParts(const SoldQuery &s, const QList<ReadAsidePart> &parts,
    const QString &extra, const QVariantMap &p, QMap<QPair<int, double>, Raw> &merged)
{
    const bool testBills = s.testBills;
    const bool tempo = s.tempo;
    const bool aside = parts.size() > 1;
    std::vector<std::pair<std::future<QList<Raw>>, bool>> reads;
    for (const auto &[from, before] : parts) {
        QString part = extra;
        QVariantMap pp = p;
        if (aside) {
            part += QStringLiteral(" AND %1 >= :PARTEDA").arg(s.dateField);
            pp.insert(QStringLiteral("PARTEDA"), from);
        }
        if (before.isValid()) {
            part += QStringLiteral(" AND %1 < :PARTEA").arg(s.dateField);
            pp.insert(QStringLiteral("PARTEA"), before);
        }
        for (const bool ofLines : {true, false}) {
            const QString sql = (ofLines ? s.lines : s.variants) + s.where + part + s.group;
            reads.emplace_back(ReadAside(m_sales, aside,
                                   [sql, pp, ofLines, testBills, tempo](Database &db) {
                                       return readSold<Raw>(db, sql, pp, ofLines, testBills, tempo);
                                   }),
                ofLines);
        }
    }
    for (auto &[future, ofLines] : reads) {
        for (const Raw &r0 : future.get()) {
            Raw &r = merged[qMakePair(r0.articolo, r0.prezzo)];
            r.articolo = r0.articolo;
            r.prezzo = r0.prezzo;
            if (!ofLines) {
                r.importoVar += r0.importoVar;
                continue;
            }
            r.qta += r0.qta;
            r.importo += r0.importo;
            if (tempo) {
                r.tempoPesato += r0.tempoPesato;
                r.conTempo = true;
            }
        }
    }
}

void TDmRpRiepilogoVenduto::run(const TDatiStampaRiepilogoVenduto &dati)
{
    SoldQuery s;
    s.testBills = m_flavour == SoldFlavour::TestBills;
    s.dateField
        = s.testBills ? QStringLiteral("T.DATAINSERIMENTO") : QStringLiteral("T.DATAEMISSIONEDOC");
    if (!soldFilter(dati, s))
        return;
    s.tempo = dati.MediaTempoEvasione && !s.testBills;
    soldStatements(s);

    QMap<QPair<int, double>, Raw> merged;
    const QList<ReadAsidePart> parts = ReadAsideParts(dati.DataInizio, dati.DataFine);
    if (!s.articoli) {
        readSoldParts(s, parts, {}, s.params, merged);
    } else {
        for (int first = 0; first < s.articoli->size(); first += kSlice) {
            QVariantMap p = s.params;
            const QString list = inList(QStringLiteral("A"), s.articoli->mid(first, kSlice), p);
            readSoldParts(s, parts, QStringLiteral(" AND D.ARTICOLO IN (%1)").arg(list), p, merged);
        }
    }
    m_raw = merged.values();
}

void TDmRpRiepilogoVenduto::loadMaster()
{
    m_articles.clear();
    m_classMaster.clear();
    QList<int> ids;
    for (const Raw &r : m_raw)
        if (ids.isEmpty() || ids.last() != r.articolo)
            ids << r.articolo;
    for (int from = 0; from < ids.size(); from += kSlice) {
        QVariantMap p;
        const QString list = inList(QStringLiteral("A"), ids.mid(from, kSlice), p);
        QSqlQuery q = m_master.exec(
            QStringLiteral(
                "SELECT ID, DESCRIZIONE, CLASSMERCEOLOGICA, PREZZOSTANDARD FROM TAB_ARTI "
                "WHERE ID IN (%1)")
                .arg(list),
            p);
        while (q.next())
            m_articles.insert(q.value(QStringLiteral("ID")).toInt(),
                {q.value(QStringLiteral("DESCRIZIONE")).toString(),
                    dbKey(q.value(QStringLiteral("CLASSMERCEOLOGICA"))),
                    q.value(QStringLiteral("PREZZOSTANDARD")).toDouble()});
    }
    QSqlQuery q
        = m_master.exec(QStringLiteral("SELECT ID, DESCRIZIONE, NR_PERCDAMATURARE FROM TAB_CMER"));
    while (q.next()) {
        SoldClass c;
        c.CLASSMERCEOLOGICA = dbKey(q.value(QStringLiteral("ID")));
        c.DD_CLASSMERCEOLOGICA = q.value(QStringLiteral("DESCRIZIONE")).toString();
        c.NR_PERCDAMATURARE = q.value(QStringLiteral("NR_PERCDAMATURARE"));
        m_classMaster.insert(c.CLASSMERCEOLOGICA, c);
    }
}

double TDmRpRiepilogoVenduto::LoadSoldItems()
{
    m_items.clear();
    m_grandTotal = 0;
    if (!m_open)
        return 0;
    for (const Raw &r : m_raw) {
        // Lines of an article missing from the master data are left out, as the join on
        // the articles always did.
        const auto a = m_articles.constFind(r.articolo);
        if (a == m_articles.cend())
            continue;
        SoldItem item;
        item.ARTICOLO = r.articolo;
        item.DESCRIZIONE = a->descrizione;
        item.CLASSMERCEOLOGICA = a->classe;
        item.PREZZOUNITARIO = r.prezzo;
        item.QTAORDINATA = r.qta;
        item.IMPORTORIGHE = r.importo;
        item.IMPORTOVARIANTI = r.importoVar;
        item.OMAGGIO = r.prezzo == 0 && a->prezzoStandard > 0;
        if (r.conTempo && r.qta != 0)
            item.MEDIA = r.tempoPesato / r.qta;
        m_items << item;
        m_grandTotal += item.PREZZOTOTALE();
    }
    std::stable_sort(m_items.begin(), m_items.end(), [](const SoldItem &x, const SoldItem &y) {
        if (x.CLASSMERCEOLOGICA != y.CLASSMERCEOLOGICA)
            return x.CLASSMERCEOLOGICA < y.CLASSMERCEOLOGICA;
        if (x.ARTICOLO != y.ARTICOLO)
            return x.ARTICOLO < y.ARTICOLO;
        return x.PREZZOUNITARIO < y.PREZZOUNITARIO;
    });
    return m_grandTotal;
}

void TDmRpRiepilogoVenduto::LoadSoldByClass()
{
    LoadSoldItems();
    QMap<QString, SoldClass> byClass;
    for (const SoldItem &item : std::as_const(m_items)) {
        auto it = byClass.find(item.CLASSMERCEOLOGICA);
        if (it == byClass.end()) {
            SoldClass c = m_classMaster.value(item.CLASSMERCEOLOGICA);
            c.CLASSMERCEOLOGICA = item.CLASSMERCEOLOGICA;
            c.IMPORTO = 0;
            c.IMPORTORIGHE = 0;
            it = byClass.insert(item.CLASSMERCEOLOGICA, c);
        }
        it->IMPORTO += item.PREZZOTOTALE();
        it->IMPORTORIGHE += item.IMPORTORIGHE;
    }
    m_classes = byClass.values();
}

SoldClass TDmRpRiepilogoVenduto::classOf(const QString &code) const
{
    SoldClass c = m_classMaster.value(code);
    c.CLASSMERCEOLOGICA = code;
    return c;
}
