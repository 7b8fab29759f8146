/*
 * Builds temporary databases for the report tests and writes their rows. The constructor registers
 * the aliases in the test session and creates the main database, to which all the row helpers
 * write through insert; the test-bill database is made when first asked for. The helpers supply
 * default values, and for sales and their lines the caller's fields replace them.
 */
#include "SalesFixture.h"

#include "Catalogue.h"
#include "Database.h"
#include "RowWrite.h"
#include "Session.h"
#include "TempAliases.h"

SalesFixture::SalesFixture(DriverKind driver)
    : m_aliases(driver)
{
    // The session must know the aliases before a database is created through it.
    m_aliases.useInSession(TestSupport::session());
    TestSupport::session().setPrivateDir(m_aliases.filePath(QStringLiteral("priv")));
    m_aliases.add(QLatin1String(Alias::Mat), QStringLiteral("mat"));
    m_db = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
}

SalesFixture::~SalesFixture() = default;

Database &SalesFixture::prova()
{
    // Later calls return the same database, so rows written to it stay for the rest of the test.
    if (!m_prova) {
        m_aliases.add(QLatin1String(Alias::Prova), QStringLiteral("prova"));
        m_prova
            = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Prova));
    }
    return *m_prova;
}

void SalesFixture::insert(const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*m_db, table, values);
}

void SalesFixture::article(
    int id, const QString &description, const QString &classe, double standardPrice)
{
    insert(QStringLiteral("TAB_ARTI"),
        {{"ID", id}, {"DESCRIZIONE", description}, {"CLASSMERCEOLOGICA", classe},
            {"PREZZOSTANDARD", standardPrice}});
}

void SalesFixture::merchClass(const QString &id, const QString &description, const QVariant &perc)
{
    QVariantMap v {{"ID", id}, {"DESCRIZIONE", description}};
    // Without a percentage the column is left out of the insert, which gives a class that accrues
    // nothing.
    if (!perc.isNull())
        v.insert(QStringLiteral("NR_PERCDAMATURARE"), perc);
    insert(QStringLiteral("TAB_CMER"), v);
}

void SalesFixture::table(int id, int room)
{
    insert(QStringLiteral("T_TAVOLO"), {{"ID", id}, {"ID_SALA", room}});
}

void SalesFixture::sale(int progressivo, const QDateTime &at, const QVariantMap &fields)
{
    // The issue and entry dates are both set to at; a test that needs them apart passes one of
    // them in fields.
    QVariantMap v {{"PROGRESSIVO", progressivo}, {"FRAZIONAMENTO", 1}, {"CASSA", 1},
        {"DATAEMISSIONEDOC", at}, {"DATAINSERIMENTO", at}, {"TIPODOCUMENTO", "SC"}, {"NTAVOLO", 0},
        {"IMPORTO", 0.0}, {"IMPORTONETTO", 0.0}};
    // Inserting an existing key replaces its value: NTAVOLO 11 in fields takes the place of the
    // default 0.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        v.insert(it.key(), it.value());
    insert(QStringLiteral("Venditat"), v);
}

void SalesFixture::line(
    int progressivo, int riga, int articolo, double qta, double prezzo, const QVariantMap &fields)
{
    // The line belongs to the sale with the same PROGRESSIVO and fraction 1. Its waiter is 1
    // unless fields says otherwise.
    QVariantMap v {{"PROGRESSIVO", progressivo}, {"FRAZIONAMENTO", 1}, {"RIGA", riga},
        {"ARTICOLO", articolo}, {"QTAORDINATA", qta}, {"PREZZOUNITARIO", prezzo},
        {"CT_CAMERIERE", 1}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        v.insert(it.key(), it.value());
    insert(QStringLiteral("Venditad"), v);
}

void SalesFixture::variant(int progressivo, int riga, int variante, double prezzo)
{
    // A variant is tied to its line by PROGRESSIVO, FRAZIONAMENTO and RIGA and has its own price,
    // apart from the line's unit price.
    insert(QStringLiteral("M_Varianti"),
        {{"PROGRESSIVO", progressivo}, {"FRAZIONAMENTO", 1}, {"RIGA", riga},
            {"ID_VARIANTE", variante}, {"PREZZO", prezzo}});
}
