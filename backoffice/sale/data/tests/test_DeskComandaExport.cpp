#include "DeskComandaExport.h"
#include "IniFile.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The demo venue's open order 301 of table 4 (waiter 3), and a back-office INI that points
// the order export at <folder>/Ordini.
class DeskComandaExportTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        ASSERT_TRUE(m_files.isValid());
        IniFile(file("Obri.ini")).writeString("Nuvex", "PathExport", "Ordini");
        ini = std::make_unique<IniFile>(file("Cuvodesk.ini"));
        ini->writeString("Tabelle da esportare", "MonitorFileIni", file("Obri.ini"));
        ini->writeString("Tabelle da esportare", "MonitorFileIniSection", "Nuvex");
        ini->writeString("Esporta Comanda", "ParamPathFileExport", "PathExport");
        ini->writeString("Esporta Comanda", "NomeFile", "COM");
        ini->writeString("Esporta Comanda", "EstensioneFile", "TXT");
        ini->writeString("Esporta Comanda", "IDEN_TAVOLO", "T");
        ini->writeString("Esporta Comanda", "IDEN_ARTICOLO", "A");
        ini->writeString("Esporta Comanda", "IDEN_VARIANTE", "V");
        ini->writeString("Esporta Comanda", "IDEN_MESSAGGIO", "X");

        // Articles 1 and 20 on sector 3, group 10; message 5 of kind "M"; no room routing.
        exec("UPDATE Tab_arti SET SETTORESTAMPA = 3, SETTORESTAMPA2 = 0, SETTORESTAMPA3 = 0, "
             "RAGGRUPPAMENTO = 10, FL_FORZA_SETT_BAR = 'N', FL_FORZA_SETT_PIZZA = 'N' "
             "WHERE ID IN (1, 20)");
        exec("DELETE FROM ArtMess WHERE ID_ARTICOLO IN (1, 20)");
        exec("DELETE FROM T_SettoreSala");
        exec("UPDATE T_messaggi SET TIPOLOGIA = 'M', FL_CANCELLA = 'N' WHERE ID = 5");
        exec("UPDATE T_tavolo SET ID_ALTERNATIVO = NULL WHERE ID = 4");

        // Line 1: two of article 20 at 11,00 (10,00 and variant 7 at 1,00) with message 5;
        // line 2 already sent; line 3 one of article 20.
        ordine(301, 4, {{20, 2, 11.0}, {1, 1, 2.0}, {20, 1, 10.0}});
        exec("UPDATE TempVenditat SET OPERATORE = 3 WHERE PROGRESSIVO = 301");
        exec("UPDATE TempVenditad SET FL_RECORDESPORTATO = 'S' WHERE PROGRESSIVO = 301 AND "
             "RIGA = 2");
        exec("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, PREZZO) "
             "VALUES (301, 0, 1, 7, 1.0)");
        exec("INSERT INTO W_Messaggi (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_MESSAGGIO) "
             "VALUES (301, 0, 1, 5)");
    }

    QString file(const char *name) const { return m_files.filePath(QString::fromLatin1(name)); }
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString flags() const
    {
        QString out;
        for (int riga = 1; riga <= 3; ++riga)
            out += scalar("SELECT FL_RECORDESPORTATO AS V FROM TempVenditad WHERE PROGRESSIVO = "
                          "301 AND RIGA = :R",
                {{"R", riga}})
                       .toString();
        return out;
    }

    std::unique_ptr<IniFile> ini;

private:
    QTemporaryDir m_files;
};

TEST_P(DeskComandaExportTest, UnsentLinesWithVariantsAndMessagesThenOneLine)
{
    DeskComandaExport esporta(db(), *ini, 1);

    const QString path = esporta.EsportaComanda(301, 0, false);
    EXPECT_TRUE(path.endsWith("/Ordini/COM1.TXT")) << path.toStdString();
    // The variant's price per piece beside it, the article's own price on its line.
    EXPECT_EQ(read(path),
        QByteArray("00000003\r\nT004\r\nA020+002;+000000010,00;03;0010\r\nV007+000000001,00\r\n"
                   "M005\r\nA020+001;+000000010,00;03;0010"));
    EXPECT_EQ(flags(), "SSS");
    EXPECT_EQ(ini->readInteger("Esporta Comanda", "Numeratore", 0), 1);

    // Nothing left to send: no file.
    EXPECT_TRUE(esporta.EsportaComanda(301, 0, false).isEmpty());

    const QString riga = esporta.EsportaRigaComanda(301, 0, 2);
    EXPECT_EQ(read(riga), QByteArray("00000003\r\nT004\r\nA001+001;+000000002,00;03;0010"));
    EXPECT_TRUE(esporta.EsportaRigaComanda(301, 0, 9).isEmpty()) << "a missing line";
    EXPECT_TRUE(esporta.EsportaComanda(999, 0, true).isEmpty()) << "a missing order";

    // The whole order again, every line.
    const QString tutto = esporta.EsportaComanda(301, 0, true);
    EXPECT_TRUE(read(tutto).contains("A001+001;+000000002,00;03;0010\r\nA020+001"));
}

TEST_P(DeskComandaExportTest, AFileThatCannotBeWrittenLeavesTheLinesUnsent)
{
    exec("UPDATE TempVenditad SET FL_RECORDESPORTATO = 'N' WHERE PROGRESSIVO = 301");
    // The export folder is a plain file.
    QFile blocco(file("Ordini"));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    DeskComandaExport esporta(db(), *ini, 1);
    EXPECT_ANY_THROW(esporta.EsportaComanda(301, 0, true));
    EXPECT_EQ(flags(), "NNN");

    // Without a file name nothing is written and nothing marked.
    ini->writeString("Esporta Comanda", "NomeFile", "");
    ASSERT_TRUE(QFile::remove(file("Ordini")));
    EXPECT_TRUE(esporta.EsportaComanda(301, 0, true).isEmpty());
    EXPECT_EQ(flags(), "NNN");
}

// An article forced to the bar prints on the till's bar sector; a half-portion variant
// (factor 0,5) makes its line and the next one a group of their own.
TEST_P(DeskComandaExportTest, ForcedBarSectorAndHalfPortions)
{
    ASSERT_GT(scalar("SELECT COUNT(*) AS V FROM TAB_CASS WHERE ID = 1").toInt(), 0);
    exec("UPDATE TAB_CASS SET SETTORE_STAMPA_BAR = 7 WHERE ID = 1");
    exec("UPDATE Tab_arti SET FL_FORZA_SETT_BAR = 'S' WHERE ID = 1");
    exec("UPDATE T_varianti SET NR_FATT_MOLT = 0.5 WHERE ID = 7");
    DeskComandaExport esporta(db(), *ini, 1);
    const QString path = esporta.EsportaComanda(301, 0, true);
    EXPECT_EQ(read(path),
        QByteArray("00000003\r\nT004\r\nA020+002;+000000010,00;03;0100\r\nV007+000000001,00\r\n"
                   "M005\r\nA001+001;+000000002,00;07;0100\r\nA020+001;+000000010,00;03;0010"));
}

POS_INSTANTIATE_ON_ENGINES(DeskComandaExportTest);

} // namespace
