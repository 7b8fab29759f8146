/*
 * Prepares the database that each engine-parameterized test works on. SetUp creates temporary
 * aliases for the engine under test, points the test session at them, opens TESTDB and then calls
 * SetUpDb, where a suite adds its own content. createFixture builds its tables through SqlDialect,
 * so one column list serves both engines, and fills them with a few fixed rows whose values tests
 * can assert. TearDown lets go of the connection before the aliases.
 */
#include "DbFixture.h"

#include "SqlDialect.h"
#include "TempAliases.h"

void DbFixture::SetUp()
{
    // Checked before anything is created, since every step below needs the engine.
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam());
    m_ini = m_aliases->iniFile();
    // The session must know the ini file, and the alias must be in it, before openDb looks TESTDB
    // up by name.
    m_aliases->useInSession(TestSupport::session());
    addAlias(QStringLiteral("TESTDB"));
    m_db = openDb();
    // Comes last because an override may use m_db, as SeededDbFixture does.
    SetUpDb();
}

void DbFixture::addAlias(const QString &alias)
{
    // TESTDB gets data-testdb, so a second alias in the same test has a place of its own.
    m_aliases->add(alias, QStringLiteral("data-") + alias.toLower());
}

std::unique_ptr<Database> DbFixture::openDb(const QString &alias)
{
    return TestSupport::TempAliases::open(TestSupport::session(), alias);
}

void DbFixture::TearDown()
{
    // The connection goes first, as it was opened through the aliases. After a set-up that stopped
    // early both pointers are null, and reset then does nothing.
    m_db.reset();
    m_aliases.reset();
}

void DbFixture::createFixture(Database &db)
{
    const DriverKind d = db.driver();
    // The third value is the length, given for Alpha columns only. DbConfigTest asserts the kinds
    // in exactly this order.
    const QList<ColumnInfo> arti {
        {QStringLiteral("CODICE"), FieldKind::Long, 0},
        {QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 30},
        {QStringLiteral("PREZZO"), FieldKind::Money, 0},
        {QStringLiteral("GRUPPO"), FieldKind::Short, 0},
        {QStringLiteral("DATAINS"), FieldKind::Date, 0},
        {QStringLiteral("ORA"), FieldKind::Time, 0},
        {QStringLiteral("ATTIVO"), FieldKind::Alpha, 1},
        {QStringLiteral("NOTE"), FieldKind::Memo, 0},
        {QStringLiteral("UTENTE"), FieldKind::Alpha, 20},
        {QStringLiteral("DATAMODIFICA"), FieldKind::Timestamp, 0},
        {QStringLiteral("STATORECORD"), FieldKind::Alpha, 1},
    };
    for (const QString &s : SqlDialect::createTableStatements(
             d, QStringLiteral("TAB_ARTI"), arti, {QStringLiteral("CODICE")}))
        db.exec(s);
    db.exec(SqlDialect::createIndexStatement(QStringLiteral("TAB_ARTI"),
        IndexInfo {
            QStringLiteral("TAB_ARTI_DESCR"), {QStringLiteral("DESCRIZIONE")}, false, false}));
    db.exec(SqlDialect::createIndexStatement(QStringLiteral("TAB_ARTI"),
        IndexInfo {QStringLiteral("TAB_ARTI_GRUPPO"),
            {QStringLiteral("GRUPPO"), QStringLiteral("CODICE")}, false, false}));
    struct A {
        int code;
        const char *descr;
        double price;
        int group;
        const char *date;
        const char *active;
    };
    // Article 2 starts in lower case: by character code it sorts last, without regard to case it
    // comes before "Pizza Margherita".
    const A rows[] = {
        {1, "Pizza Margherita", 6.5, 1, "2024-03-01", "S"},
        {2, "pizza diavola", 7.0, 1, "2024-03-02", "S"},
        {3, "Acqua naturale", 1.5, 2, "2024-03-03", "N"},
        {4, "Birra media", 4.0, 2, "2024-03-15", "S"},
        {5, "Tiramisu'", 5.0, 3, "2024-04-01", "S"},
    };
    for (const A &a : rows) {
        // NOTE, UTENTE, DATAMODIFICA and STATORECORD are left out and stay null. ORA follows the
        // code: 12:01 for article 1, 12:05 for article 5.
        db.exec(
            QStringLiteral(
                "INSERT INTO TAB_ARTI (CODICE, DESCRIZIONE, PREZZO, GRUPPO, DATAINS, ORA, ATTIVO) "
                "VALUES (:C, :D, :P, :G, :DT, :ORA, :A)"),
            {{QStringLiteral("C"), a.code}, {QStringLiteral("D"), QString::fromUtf8(a.descr)},
                {QStringLiteral("P"), a.price}, {QStringLiteral("G"), a.group},
                {QStringLiteral("DT"), QDate::fromString(QString::fromLatin1(a.date), Qt::ISODate)},
                {QStringLiteral("ORA"), QTime(12, a.code, 0)},
                {QStringLiteral("A"), QString::fromLatin1(a.active)}});
    }
    const QList<ColumnInfo> ordt {{QStringLiteral("PROGRESSIVO"), FieldKind::Long, 0},
        {QStringLiteral("FRAZIONAMENTO"), FieldKind::Short, 0},
        {QStringLiteral("TAVOLO"), FieldKind::Long, 0}};
    for (const QString &s : SqlDialect::createTableStatements(d, QStringLiteral("ORDT"), ordt,
             {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO")}))
        db.exec(s);
    const QList<ColumnInfo> ordd {{QStringLiteral("ID"), FieldKind::AutoInc, 0},
        {QStringLiteral("PROGRESSIVO"), FieldKind::Long, 0},
        {QStringLiteral("FRAZIONAMENTO"), FieldKind::Short, 0},
        {QStringLiteral("RIGA"), FieldKind::Long, 0},
        {QStringLiteral("ARTICOLO"), FieldKind::Long, 0},
        {QStringLiteral("QTA"), FieldKind::Number, 0}};
    for (const QString &s :
        SqlDialect::createTableStatements(d, QStringLiteral("ORDD"), ordd, {QStringLiteral("ID")}))
        db.exec(s);
    // The first flag makes the index unique: a RIGA occurs once within an order.
    db.exec(SqlDialect::createIndexStatement(QStringLiteral("ORDD"),
        IndexInfo {QStringLiteral("ORDD_ORD"),
            {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"),
                QStringLiteral("RIGA")},
            true, false}));
    // The values go in by position, so they depend on the column order of ordt above. Orders 1 to
    // 3 get tables 11 to 13.
    for (int p = 1; p <= 3; ++p)
        db.exec(QStringLiteral("INSERT INTO ORDT VALUES (:P, 0, :T)"),
            {{QStringLiteral("P"), p}, {QStringLiteral("T"), 10 + p}});
    // Order 1: three lines, order 2: one line, order 3: none.
    const int lines[][3] = {{1, 1, 1}, {1, 2, 3}, {1, 3, 4}, {2, 1, 5}};
    // Each entry is order, line and article, so order 1 holds articles 1, 3 and 4. ID is not
    // named, as the AutoInc column fills itself.
    for (const auto &l : lines)
        db.exec(QStringLiteral("INSERT INTO ORDD (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTA) "
                               "VALUES (:P, 0, :R, :A, 1)"),
            {{QStringLiteral("P"), l[0]}, {QStringLiteral("R"), l[1]},
                {QStringLiteral("A"), l[2]}});
}
