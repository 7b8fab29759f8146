/*
 * Creates a temporary CUVO database and fills it with the rows the search tests expect. The alias
 * is registered in the test session before the database is created under it, and the rows then go
 * through insert(), which tests also call to add their own.
 */
#include "SearchTestDb.h"

#include "Catalogue.h"
#include "RowWrite.h"
#include "TSearchSource.h"
#include "TempAliases.h"

bool SearchTestDb::available(DriverKind driver)
{
    return TestSupport::engineAvailable(driver);
}

SearchTestDb::SearchTestDb(DriverKind driver)
    : m_aliases(driver)
{
    m_aliases.useInSession(TestSupport::session());
    m_aliases.add(QLatin1String(Alias::Mat));
    m_cuvo = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));

    // Article 7 has a null description, which separates lists that need a description from those
    // that don't.
    const QList<QPair<int, QVariant>> articles
        = {{1, "Pizza margherita"}, {2, "Panino"}, {3, "Spaghetti"}, {4, "Pasta al pomodoro"},
            {5, "Acqua"}, {6, "Patatine"}, {7, QVariant()}, {8, "Sconto 50%"}};
    for (const auto &[id, descr] : articles)
        insert(QStringLiteral("Tab_arti"), {{"ID", id}, {"DESCRIZIONE", descr}});
    const QList<QPair<int, QString>> variants = {
        {5, "Senza sale"}, {50, "Doppia"}, {150, "Olio"}, {501, "Generica A"}, {600, "Generica B"}};
    for (const auto &[id, descr] : variants)
        insert(QStringLiteral("T_varianti"),
            {{"ID", id}, {"DESCRIZIONE", descr}, {"DESCRIZIONEBREVE", descr.left(15)}});
    const QList<QPair<int, QString>> operators
        = {{100, "Più"}, {200, "Meno"}, {300, "Poco"}, {400, "Tanto"}};
    for (const auto &[id, descr] : operators)
        insert(QStringLiteral("T_Opera_var"), {{"ID", id}, {"DESCRIZIONE", descr}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 1}, {"RAGIONESOCIALE", "Rossi"}, {"DESCRIZIONE", "Rossi srl"},
            {"FLAGCLIENTEBUONO", "S"}});
    // The one customer with flag 'N', so a filter on the flag leaves 1 and 3.
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 2}, {"RAGIONESOCIALE", "Bianchi"}, {"DESCRIZIONE", "Bianchi spa"},
            {"FLAGCLIENTEBUONO", "N"}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 3}, {"RAGIONESOCIALE", "Verdi"}, {"DESCRIZIONE", "Verdi snc"},
            {"FLAGCLIENTEBUONO", "S"}});
    insert(QStringLiteral("Badge"), {{"BADGE", 10}, {"CLIENTE", 1}, {"NOME", "Mario"}});
}

SearchTestDb::~SearchTestDb()
{
    // Runs before the members are destroyed; m_cuvo then goes before m_aliases, which is declared
    // first.
    m_cuvo->close();
}

void SearchTestDb::insert(const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*m_cuvo, table, values);
}
