/*
 * Builds the temporary database of the document tests and fills it row by row. The constructor
 * points the shared test session at a temporary folder and creates the database there. The helpers
 * for sales, lines and variants all go through insert, and the rows of one sale are tied together
 * by PROGRESSIVO and FRAZIONAMENTO 1.
 */
#include "SaleDocsTestDb.h"

#include "Catalogue.h"
#include "RowWrite.h"
#include "Session.h"
#include "TempAliases.h"

SaleDocsTestDb::SaleDocsTestDb()
{
    m_aliases.useInSession(TestSupport::session());
    TestSupport::session().setPrivateDir(m_aliases.filePath(QStringLiteral("priv")));
    // The alias is added before create, which gets only the session and the alias name.
    m_aliases.add(QLatin1String(Alias::Mat), QStringLiteral("mat"));
    m_db = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
}

SaleDocsTestDb::~SaleDocsTestDb() = default;

void SaleDocsTestDb::insert(const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*m_db, table, values);
}

void SaleDocsTestDb::insertSale(int sale, const QVariantMap &fields)
{
    QVariantMap row {{"PROGRESSIVO", sale}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", 0}, {"OPERATORE", 0},
        {"IMPORTO", 0.0}, {"IMPORTONETTO", 0.0}, {"TIPODOCUMENTO", "RI"}};
    // Inserting an existing key replaces its value, so a caller's field wins over the default,
    // PROGRESSIVO and FRAZIONAMENTO included.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        row.insert(it.key(), it.value());
    insert(QStringLiteral("Venditat"), row);
}

void SaleDocsTestDb::insertLine(int sale, int line, int article, double qty, double price,
    const QString &description, double vat)
{
    insert(QStringLiteral("Venditad"),
        {{"PROGRESSIVO", sale}, {"FRAZIONAMENTO", 1}, {"RIGA", line}, {"ARTICOLO", article},
            {"QTAORDINATA", qty}, {"PREZZOUNITARIO", price}, {"IVA", vat},
            {"DESCRIZIONE", description}});
}

void SaleDocsTestDb::insertVariant(
    int sale, int line, int variant, const QString &description, double price, const QString &table)
{
    insert(table,
        {{"PROGRESSIVO", sale}, {"FRAZIONAMENTO", 1}, {"RIGA", line}, {"ID_VARIANTE", variant},
            {"DESCRIZIONE", description}, {"PREZZO", price}});
}
