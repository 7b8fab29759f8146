/*
 * Gives each test its own copy of the demo venue, opened through two databases, with helpers that
 * seed open orders and read tables back. SetUp builds the venue copy, the session configuration,
 * the databases and the modules in that order, and TearDown starts from the modules. The SQL
 * helpers work on the main database, not on the one behind prova().
 */
#include "VenditaFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "LocalBus.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TempAliases.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

VenditaTest::VenditaTest() = default;
VenditaTest::~VenditaTest() = default;

void VenditaTest::SetUp()
{
    apriVenue();
    // A skip or a failed ASSERT only leaves apriVenue, so it has to be checked here before
    // SetUpVenue uses the databases.
    if (IsSkipped() || HasFatalFailure())
        return;
    SetUpVenue();
}

void VenditaTest::apriVenue()
{
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_bus.isValid());
    // A bus of the test's own: the tests that run beside it open windows that listen to
    // table changes too.
    LocalBus::setFolder(m_bus.path());
    m_venue = std::make_unique<TestSupport::DemoVenueCopy>(m_dir.path(), GetParam());
    // The session must name the copy's configuration before the databases are created from it and
    // opened.
    TestSupport::session().setConfigFileName(m_venue->engineConfigFile());
    m_db = std::make_unique<Database>(TestSupport::session());
    m_db->open(QStringLiteral("CUVOMATEURO"));
    m_prova = std::make_unique<Database>(TestSupport::session());
    m_prova->open(QStringLiteral("CUVOPROVAEURO"));
    m_dm = module(true);
    m_numeri = std::make_unique<TDmModificaTavolo>(m_db.get());
}

void VenditaTest::TearDown()
{
    // The modules were given raw pointers to m_db and go first; the databases go before the copy
    // they were opened on.
    m_numeri.reset();
    m_dm.reset();
    m_prova.reset();
    m_db.reset();
    m_venue.reset();
    LocalBus::setFolder(QString());
}

std::unique_ptr<TDmVendita> VenditaTest::module(bool utilizzoPrezzoSt) const
{
    TDmVendita::Settings s;
    s.utilizzoPrezzoSt = utilizzoPrezzoSt;
    return std::make_unique<TDmVendita>(m_db.get(), s);
}

QString VenditaTest::engineConfigFile() const
{
    return m_venue->engineConfigFile();
}

int VenditaTest::nuovoNumero()
{
    return m_numeri->GetNuovoProgressivoCassa(0, 1, true);
}

QStringList VenditaTest::righeOperazione(int progressivo) const
{
    QStringList out;
    for (const char *t : {"TempVenditat", "TempVenditad", "W_Varianti", "W_Messaggi"}) {
        // A table name cannot be a bound parameter, so it is put into the text.
        QSqlQuery q = db().exec(
            QStringLiteral("SELECT * FROM %1 WHERE PROGRESSIVO = :P").arg(QLatin1String(t)),
            {{QStringLiteral("P"), progressivo}});
        while (q.next()) {
            QStringList campi;
            const QSqlRecord rec = q.record();
            // A NULL and an empty text both give "FIELD=" here, so a comparison does not tell them
            // apart.
            for (int i = 0; i < rec.count(); ++i)
                campi << rec.fieldName(i).toUpper() + QLatin1Char('=') + rec.value(i).toString();
            campi.sort();
            out << QLatin1String(t) + QLatin1Char(':') + campi.join(QLatin1Char(','));
        }
    }
    out.sort();
    return out;
}

QVariant VenditaTest::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = m_db->exec(sql, params);
    // The query has to alias its result AS V, as the column is looked up by name.
    return q.next() ? q.value(QStringLiteral("V")) : QVariant();
}

void VenditaTest::exec(const QString &sql, const QVariantMap &params) const
{
    m_db->exec(sql, params);
}

void VenditaTest::ordine(int progressivo, int tavolo,
    const QList<std::tuple<int, double, double>> &righe, int frazionamento) const
{
    exec("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, TIPOCONTO) "
         "VALUES (:P, :F, :T, 'NO')",
        {{"P", progressivo}, {"F", frazionamento}, {"T", tavolo}});
    int riga = 0;
    // Lines are numbered from 1 in list order, so three entries become RIGA 1, 2 and 3, each
    // marked as not yet sent.
    for (const auto &[articolo, qta, prezzo] : righe)
        exec("INSERT INTO TempVenditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
             "PREZZOUNITARIO, FL_RECORDESPORTATO) VALUES (:P, :F, :R, :A, :Q, :U, 'N')",
            {{"P", progressivo}, {"F", frazionamento}, {"R", ++riga}, {"A", articolo}, {"Q", qta},
                {"U", prezzo}});
}
