#pragma once

#include "Database.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class TfmStampaSettore;

// Readable failures for Qt texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A program folder with Cuvodesk.ini, a CUVOMATEURO database made from the
// catalogue, Italian number formats and a fixed clock. Sector n prints into
// the file "settore<n>.prn" of the folder.
class SectorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of the master tables. Flags: field name -> "S".
    void addSettore(
        int id, const QString &descrizione, bool stampaPrezzi = false, bool stampaSettore = true);
    void addArticolo(int id, const QString &descrizione, int settore, int settore2 = 0,
        int settore3 = 0, int raggruppamento = 0, const QStringList &flags = {});
    void addVariante(
        int id, const QString &descrizione, int settore, const QStringList &flags = {});
    void addMessaggio(int id, const QString &descrizione, const QString &tipologia = QString(),
        const QStringList &flags = {});
    void addTavolo(int id, const QString &idAlternativo, int sala, int settoreSala);
    void addSettoreSala(int sala, int settore, int settore2);

    // Cuvodesk.ini: [Settore<n>] Stampante=file:settore<n>.prn plus the extra keys
    // ("SendCut=1"), for each sector given.
    void writeIni(const QMap<int, QStringList> &sectors);
    void writeFile(const QString &name, const QByteArray &bytes);

    std::unique_ptr<TfmStampaSettore> makeForm();
    QByteArray ticket(int sector) const;
    QString printerFile(int sector) const;

    QTemporaryDir dir;
    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> db;
    // The INI files of the run, located in dir.
    ProgramIni settings;

private:
    QLocale savedLocale;
};

// Printer bytes in a readable form: ESC as "{ESC}", other bytes below 0x20 or
// above 0x7E as "{hh}", CR LF as a line end "\n", a lone CR as "{CR}".
QString visible(const QByteArray &bytes);

// The fixed order time of the fixture's clock, as the ticket prints it.
inline const char *const FixtureDateTime = "12/03/2024 20:15:30";
QDateTime fixtureClock();
