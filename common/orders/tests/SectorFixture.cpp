/*
 * Builds the surroundings of a sector-printing test and reads back what was printed. SetUp points
 * the program folder, the default locale and the shared session at a temporary folder, then
 * creates a database through an alias. The add functions insert master rows into that database,
 * writeIni describes the sectors, and makeForm hands both to the form under test. Locale and
 * session outlive the fixture, so TearDown resets them for the next test.
 */
#include "SectorFixture.h"

#include "ProgramFolder.h"
#include "Session.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "TfmStampaSettore.h"

#include <QDir>

void SectorFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Read before setDefault: QLocale() copies the current default, which would already be Italian
    // one line later.
    savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ProgramFolder::setPath(dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));

    aliases = std::make_unique<TestSupport::TempAliases>(DriverKind::Sqlite, dir.path());
    aliases->add(QStringLiteral("CUVOMATEURO"), QStringLiteral("data"));
    aliases->useInSession(TestSupport::session());
    db = TestSupport::TempAliases::create(TestSupport::session(), QStringLiteral("CUVOMATEURO"));
}

void SectorFixture::TearDown()
{
    // The database goes first, while the alias it was created through still exists.
    db.reset();
    aliases.reset();
    TestSupport::session().setConfigFileName(QString());
    QLocale::setDefault(savedLocale);
}

void SectorFixture::addSettore(
    int id, const QString &descrizione, bool stampaPrezzi, bool stampaSettore)
{
    db->exec(QStringLiteral("INSERT INTO Tab_cdc (ID, DESCRIZIONE, STAMPASETTORE, FL_STAMPAPREZZI) "
                            "VALUES (:ID, :D, :S, :P)"),
        {{"ID", id}, {"D", descrizione}, {"S", stampaSettore ? "S" : "N"},
            {"P", stampaPrezzi ? "S" : "N"}});
}

namespace {
// The comma comes before the name, so an empty list yields an empty text and the INSERT stays
// valid; {"A", "B"} yields ", A, B". Names go into the SQL unbound and must be real columns.
QString flagColumns(const QStringList &flags)
{
    QString out;
    for (const QString &f : flags)
        out += QStringLiteral(", ") + f;
    return out;
}
// Yields one literal per flag, so the values stay equal in number to flagColumns' names.
QString flagValues(const QStringList &flags)
{
    QString out;
    for (int i = 0; i < flags.size(); ++i)
        out += QStringLiteral(", 'S'");
    return out;
}
} // namespace

void SectorFixture::addArticolo(int id, const QString &descrizione, int settore, int settore2,
    int settore3, int raggruppamento, const QStringList &flags)
{
    // :D is bound once and fills both the long and the short description.
    db->exec(
        QStringLiteral("INSERT INTO TAB_ARTI (ID, DESCRIZIONE, DESCRIZIONEBREVE, SETTORESTAMPA, "
                       "SETTORESTAMPA2, SETTORESTAMPA3, RAGGRUPPAMENTO%1) "
                       "VALUES (:ID, :D, :D, :S1, :S2, :S3, :R%2)")
            .arg(flagColumns(flags), flagValues(flags)),
        {{"ID", id}, {"D", descrizione}, {"S1", settore}, {"S2", settore2}, {"S3", settore3},
            {"R", raggruppamento}});
}

void SectorFixture::addVariante(
    int id, const QString &descrizione, int settore, const QStringList &flags)
{
    db->exec(QStringLiteral("INSERT INTO T_varianti (ID, DESCRIZIONE, SETTORESTAMPA%1) "
                            "VALUES (:ID, :D, :S%2)")
                 .arg(flagColumns(flags), flagValues(flags)),
        {{"ID", id}, {"D", descrizione}, {"S", settore}});
}

void SectorFixture::addMessaggio(
    int id, const QString &descrizione, const QString &tipologia, const QStringList &flags)
{
    db->exec(QStringLiteral("INSERT INTO T_messaggi (ID, DESCRIZIONE, TIPOLOGIA%1) "
                            "VALUES (:ID, :D, :T%2)")
                 .arg(flagColumns(flags), flagValues(flags)),
        {{"ID", id}, {"D", descrizione}, {"T", tipologia}});
}

void SectorFixture::addTavolo(int id, const QString &idAlternativo, int sala, int settoreSala)
{
    db->exec(
        QStringLiteral("INSERT INTO T_tavolo (ID, ID_ALTERNATIVO, ID_SALA) VALUES (:ID, :A, :S)"),
        {{"ID", id}, {"A", idAlternativo}, {"S", sala}});
    // Tables may share a room, so its row is replaced: after calls for room 5 with sectors 2 and
    // then 3, room 5 has sector 3.
    db->exec(QStringLiteral("DELETE FROM T_SALA WHERE ID = :S"), {{"S", sala}});
    db->exec(QStringLiteral(
                 "INSERT INTO T_SALA (ID, DESCRIZIONE, SETTORESTAMPA) VALUES (:S, 'Sala', :SS)"),
        {{"S", sala}, {"SS", settoreSala}});
}

void SectorFixture::addSettoreSala(int sala, int settore, int settore2)
{
    db->exec(QStringLiteral("INSERT INTO T_SettoreSala (SALA, SETTORESTAMPA, SETTORESTAMPA2) "
                            "VALUES (:A, :S, :S2)"),
        {{"A", sala}, {"S", settore}, {"S2", settore2}});
}

void SectorFixture::writeIni(const QMap<int, QStringList> &sectors)
{
    // The extra lines must follow their own section header, since an INI key belongs to the
    // section above it.
    QByteArray text = "[Stampa Settori]\r\nUsaStampaSettori=1\r\n";
    for (auto it = sectors.cbegin(); it != sectors.cend(); ++it) {
        text += QStringLiteral("[Settore%1]\r\nStampante=file:settore%1.prn\r\n")
                    .arg(it.key())
                    .toUtf8();
        for (const QString &line : it.value())
            text += line.toUtf8() + "\r\n";
    }
    writeFile(QStringLiteral("Cuvodesk.ini"), text);
}

void SectorFixture::writeFile(const QString &name, const QByteArray &bytes)
{
    TestSupport::writeFile(dir.filePath(name), bytes);
}

std::unique_ptr<TfmStampaSettore> SectorFixture::makeForm()
{
    // Needs the database from SetUp; the fixed clock makes printed times comparable with
    // FixtureDateTime.
    auto form = std::make_unique<TfmStampaSettore>(*db, *settings.GetBackOfficeIni());
    form->setClock(fixtureClock);
    return form;
}

QString SectorFixture::printerFile(int sector) const
{
    return dir.filePath(QStringLiteral("settore%1.prn").arg(sector));
}

QByteArray SectorFixture::ticket(int sector) const
{
    return TestSupport::readFile(printerFile(sector));
}

// CR LF is taken as a pair, so a lone LF shows as "{0a}". Bytes 1B 40 E8 0D 0A become "{ESC}@{e8}"
// and a line end.
QString visible(const QByteArray &bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, or bytes from 0x80 up could turn negative and print as long hex numbers.
        const auto c = static_cast<unsigned char>(bytes.at(i));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            out += QLatin1Char('\n');
            ++i;
        } else if (c == '\r') {
            out += QStringLiteral("{CR}");
        } else if (c == 0x1B) {
            out += QStringLiteral("{ESC}");
        } else if (c < 0x20 || c > 0x7E) {
            out += QStringLiteral("{%1}").arg(c, 2, 16, QLatin1Char('0'));
        } else {
            out += QLatin1Char(char(c));
        }
    }
    return out;
}

// Must stay equal to FixtureDateTime in the header.
QDateTime fixtureClock()
{
    return QDateTime(QDate(2024, 3, 12), QTime(20, 15, 30));
}
