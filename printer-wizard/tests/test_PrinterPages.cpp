/*
 * Drives the data modules behind the printer pages on a fresh copy of the demo venue. The tests
 * load a module, edit its records as the pages would and post them, then read the INI files and
 * tables again to see what was stored. The fiscal and document modules share the port list com,
 * whose flags show which kind of printer holds which port; the document and sector modules also
 * write to the database through db. Messages gather in prompter until a test clears them, so an
 * empty list is a result too.
 */
#include "Database.h"
#include "DbError.h"
#include "GoldenFile.h"
#include "IniFile.h"
#include "MemTable.h"
#include "Query.h"
#include "SectionDataset.h"
#include "TComList.h"
#include "TDmFatturaCP.h"
#include "TDmFileIni.h"
#include "TDmFiscale.h"
#include "TDmSettore.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WizardFixture.h"

#include <QDir>
#include <QFile>

namespace {

class PrinterPagesTest : public WizardFixture {
protected:
    void SetUp() override
    {
        // The venue copy and the session's dbengine.ini must be in place before the database is
        // opened by name.
        WizardFixture::SetUp();
        db.open(QStringLiteral("CUVOMATEURO"));
        com.setPrompter(&prompter);
    }
    QString ini(const QString &file, const QString &section, const QString &key)
    {
        // A new IniFile per call reads what has reached the disk rather than a module's record,
        // and the default text tells a missing key from an empty one.
        return IniFile(path(file)).readString(section, key, QStringLiteral("<manca>"));
    }
    QStringList sectionOf(const QString &file, const QString &section)
    {
        return IniFile(path(file)).sectionValues(section);
    }

    Database db {TestSupport::session()};
    TComList com {{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")}};
};

TEST_F(PrinterPagesTest, FiscalPrinterPagesWriteTheSaleIni)
{
    write(QStringLiteral("Tessarino.ini"),
        "; vendita\r\n[Generale]\r\nVisualizzaScontrino=1\r\nAltraChiave=x\r\n");
    TDmFileIni fileIni(venue);
    TDmFiscale fiscale(fileIni, com, prompter);
    fiscale.LoadFiscale();
    // No [Scontrino]: a new record takes driver 5 on COM1, and the port is marked.
    SectionDataset &s = fiscale.cdsTessaroScontrino();
    EXPECT_EQ(s.value(QStringLiteral("DriverCassa")).toInt(), 5);
    EXPECT_EQ(s.value(QStringLiteral("Com")).toInt(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
    ASSERT_TRUE(com.LocateCom(1));
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_crf")).toBool());
    EXPECT_EQ(read(QStringLiteral("Tessarino.ini")).count("[Scontrino]"), 0)
        << "loading writes nothing";

    // Page 1.1: driver 8 on COM2, page 1.2: the drawer on the fiscal printer.
    s.edit();
    s.setValue(QStringLiteral("DriverCassa"), 8);
    fiscale.SetCom(2);
    fiscale.cdsTessaroGenerale().edit();
    fiscale.cdsTessaroGenerale().setValue(
        QStringLiteral("btnAperturaCassetto"), QStringLiteral("2"));
    fiscale.PostAll();
    // The comparison covers the whole file, so the comment line and the unrelated AltraChiave are
    // checked along with the new [Scontrino] section.
    ExpectGolden(
        golden(QStringLiteral("fiscale_tessarino.ini")), read(QStringLiteral("Tessarino.ini")));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
    // Moving the printer must also release its old port, or COM1 would still count as taken when a
    // document printer asks for it.
    ASSERT_TRUE(com.LocateCom(2));
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_crf")).toBool());
    ASSERT_TRUE(com.LocateCom(1));
    EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_crf")).toBool());

    // Driver 6 is warned of after each post; "No" on page 1 frees the port.
    s.edit();
    s.setValue(QStringLiteral("DriverCassa"), 6);
    s.post();
    EXPECT_EQ(prompter.messages,
        QStringList {"w: Attenzione. Contattare assistenza tecnica. [Scontrino] Driver cassa = 6"});
    prompter.messages.clear();
    fiscale.cdsTessaroGenerale().edit();
    fiscale.cdsTessaroGenerale().setValue(QStringLiteral("VisualizzaScontrino"), 0);
    // The record still says driver 6 here; VisualizzaScontrino 0 is what silences the warning and
    // releases COM2.
    fiscale.PostAll();
    EXPECT_TRUE(prompter.messages.isEmpty()) << "no fiscal printer, no driver warning";
    EXPECT_EQ(ini(QStringLiteral("Tessarino.ini"), "Generale", "VisualizzaScontrino"), "0");
    ASSERT_TRUE(com.LocateCom(2));
    EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_crf")).toBool());
}

TEST_F(PrinterPagesTest, TheBridgeProgramFolderAndItsSerialSection)
{
    // PathFile names the SCONTRINI folder inside the bridge's program folder: GetPlurexFolder
    // drops that last part and turns the backslashes round, which leaves the Bridge folder of the
    // venue.
    write(QStringLiteral("Tessarino.ini"),
        QStringLiteral("[Generale]\r\nVisualizzaScontrino=1\r\n[Scontrino]\r\nDriverCassa=5\r\n"
                       "Com=3\r\nPathFile=%1\\Bridge\\SCONTRINI\\\r\n")
            .arg(venue)
            .toUtf8());
    TDmFileIni fileIni(venue);
    TDmFiscale fiscale(fileIni, com, prompter);
    fiscale.LoadFiscale();
    EXPECT_EQ(fiscale.GetPlurexFolder().folder, venue + "/Bridge/");
    // The folder is worked out from the path alone, even before it exists on disk; found is false
    // because there is no Plurex.exe yet.
    EXPECT_FALSE(fiscale.GetPlurexFolder().found);
    fiscale.LeavePage12();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(
        prompter.messages.first().startsWith("w: Attenzione. Programma Plurex.exe non trovato"));

    write(QStringLiteral("Bridge/Plurex.exe"), "");
    write(QStringLiteral("Bridge/config/Davolo.ini"), "[PORTASERIALE]\r\nCOMM=1\r\nAltro=9\r\n");
    prompter.messages.clear();
    fiscale.EnterPagePlurex();
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(fiscale.cdsPlurexPortaSeriale().value(QStringLiteral("COMM")).toInt(), 1);
    fiscale.SetPlurexDefaults();
    // COMM goes from 1 to 3, the Com of [Scontrino], and Ritardo is added, while the unrelated
    // Altro keeps its value and place. The defaults reach the file without a PostAll.
    EXPECT_EQ(sectionOf(QStringLiteral("Bridge/config/Davolo.ini"), "PORTASERIALE"),
        (QStringList {"COMM=3", "Altro=9", "Ritardo=100"}));
    EXPECT_TRUE(fileIni.backedUp(TDmFileIni::FileKind::Plurex));

    // A PathFile shorter than the folder name leaves no folder.
    SectionDataset &s = fiscale.cdsTessaroScontrino();
    s.edit();
    // GetPlurexFolder sees the value while it is still in edit. This path has 5 characters against
    // the 10 of SCONTRINI and its backslash, so there is nothing left to return.
    s.setValue(QStringLiteral("PathFile"), QStringLiteral("C:\\X\\"));
    EXPECT_EQ(fiscale.GetPlurexFolder().folder, "");
    EXPECT_FALSE(fiscale.GetPlurexFolder().found);
    s.cancel();
}

TEST_F(PrinterPagesTest, DocumentPrinterPagesWriteBothSectionsAndTheModelCodes)
{
    // The settings and the model row are stored before the modules are built, so that
    // LoadFatturaCP finds both ports and the model number.
    IniFile back(path(QStringLiteral("Cuvodesk.ini")));
    back.writeString(QStringLiteral("Stampe documenti vendita"), QStringLiteral("PortaStampante"),
        QStringLiteral("COM1"));
    back.writeString(QStringLiteral("Stampe vendita CP"), QStringLiteral("PortaStampante"),
        QStringLiteral("COM2"));
    back.writeString(
        QStringLiteral("Stampe vendita CP"), QStringLiteral("CodStampante"), QStringLiteral("2"));
    // STAGLIO holds feed 5 and cut 5, PRIMARIGA feed 3, roll 2 and a rest, SESPANSO print mode 49;
    // NCOMPRESSO is not given a value here.
    db.exec(QStringLiteral("INSERT INTO Stampanti (ID, DESCRIZIONE, FL_TIPO, STAGLIO, PRIMARIGA, "
                           "SESPANSO) VALUES (2, 'Foglio singolo', 'S', '027100005027105', "
                           "'027100003027061002027064', '027033049')"));
    TDmFileIni fileIni(venue);
    TDmFatturaCP fatt(db, fileIni, com, prompter);
    fatt.LoadFatturaCP();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('|').toStdString();
    // StampaPreintesta is settled at load and written at once.
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Stampe vendita CP", "StampaPreintesta"), "1");
    ExpectGolden(golden(QStringLiteral("fatturacp_sections.ini")),
        (sectionOf(QStringLiteral("Cuvodesk.ini"), "Stampe documenti vendita").join("\n") + "\n--\n"
            + sectionOf(QStringLiteral("Cuvodesk.ini"), "Stampe vendita CP").join("\n"))
            .toUtf8());
    ASSERT_TRUE(com.LocateCom(2));
    EXPECT_TRUE(com.cdsCOM().value(QStringLiteral("fl_cp")).toBool());

    // The CP model: decoded, changed on the pages, encoded back into its row.
    fatt.EnterSheet(1);
    EXPECT_EQ(fatt.TipoStampanteText(), "S - singolo inserimento");
    MemTable &c = fatt.cdsStampanteCorrente();
    EXPECT_EQ(c.value(QStringLiteral("NR_TAGLIO_AVANZA")).toInt(), 5);
    EXPECT_EQ(c.value(QStringLiteral("NR_TAGLIO_TIPO")).toInt(), 5);
    EXPECT_EQ(c.value(QStringLiteral("NR_PRIMA_RIGA")).toInt(), 3);
    EXPECT_EQ(c.value(QStringLiteral("NR_PRIMA_RIGA_ROTOLO")).toInt(), 2);
    // What remains of PRIMARIGA after 027100003 and 027061002 is kept as text, so that codes
    // without a field of their own survive the round trip.
    EXPECT_EQ(c.value(QStringLiteral("DD_PRIMA_RIGA")).toString(), "027064");
    MemTable &f = fatt.cdsStampanteFont();
    ASSERT_EQ(f.recordCount(), 4);
    f.first();
    EXPECT_EQ(f.value(QStringLiteral("DD_TIPO")).toString(), "Espanso Attiva");
    // From 027033049: 49 is 1 + 16 + 32, which splits into type 1, style 16 and size 2.
    EXPECT_EQ(f.value(QStringLiteral("NR_TIPO")).toInt(), 1);
    EXPECT_EQ(f.value(QStringLiteral("NR_DIMENSIONE")).toInt(), 2);
    EXPECT_EQ(f.value(QStringLiteral("NR_STILE")).toInt(), 16);
    EXPECT_THROW(f.append(), AbortError) << "the font rows are fixed";

    c.edit();
    // NR_TAGLIO_AVANZA still holds 5: cut kind 0 alone makes STAGLIO empty on writing.
    c.setValue(QStringLiteral("NR_TAGLIO_TIPO"), 0);
    c.setValue(QStringLiteral("NR_PRIMA_RIGA"), 4);
    f.last();
    f.edit();
    // FontCellValue turns the list entry into its leading number, 8. Nothing else is set on this
    // last row, so 0 + 8 is stored in NCOMPRESSO as 027033008.
    f.setValue(QStringLiteral("NR_STILE"),
        TDmFatturaCP::FontCellValue(QStringLiteral("8 - Doppia passata")));
    fatt.PostAll();
    QSqlQuery row = db.exec(QStringLiteral(
        "SELECT STAGLIO, PRIMARIGA, SESPANSO, NCOMPRESSO FROM Stampanti WHERE ID = 2"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("STAGLIO")).toString(), "")
        << "no cut: the feed is dropped too";
    EXPECT_EQ(row.value(QStringLiteral("PRIMARIGA")).toString(), "027100004027061002027064");
    // The expanded font was not edited, so its three parts must add up to 49 again.
    EXPECT_EQ(row.value(QStringLiteral("SESPANSO")).toString(), "027033049");
    EXPECT_EQ(row.value(QStringLiteral("NCOMPRESSO")).toString(), "027033008");

    // A single-sheet model forces one copy even when it is already the configured one.
    fatt.cdsIniCuvodesk().edit();
    fatt.cdsIniCuvodesk().setValue(QStringLiteral("ModuloContinuo"), 1);
    // Takes ModuloContinuo from the 1 just set back to 0 in the CP section, which EnterSheet(1)
    // made current.
    fatt.ApplyStampanteScelta();
    fatt.PostAll();
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Stampe vendita CP", "ModuloContinuo"), "0");

    // Page 2: nothing printed empties both ports and frees them.
    fatt.cdsIniCuvodeskGenerale().edit();
    fatt.cdsIniCuvodeskGenerale().setValue(QStringLiteral("TipoStampaRicFat_CP"), 0);
    // LeavePage2 stores its changes itself, as no PostAll follows, and empties the port in both
    // sections, not just in the current one.
    fatt.LeavePage2();
    EXPECT_EQ(
        ini(QStringLiteral("Cuvodesk.ini"), "Stampe documenti vendita", "PortaStampante"), "");
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Stampe vendita CP", "PortaStampante"), "");
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Generale", "TipoStampaRicFat_CP"), "0");
    for (int port : {1, 2}) {
        ASSERT_TRUE(com.LocateCom(port));
        EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_ricevuta")).toBool());
        EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_cp")).toBool());
    }

    // A model missing from the table is reported on entering its sheet.
    fatt.cdsIniCuvodesk().edit();
    fatt.cdsIniCuvodesk().setValue(QStringLiteral("CodStampante"), 77);
    fatt.PostAll();
    fatt.EnterSheet(1);
    // value(0) gives an empty string when there is no message, so a missing warning fails the
    // comparison instead of reading past the list. The list was not cleared in this test, so being
    // first also means that no earlier step warned.
    EXPECT_EQ(prompter.messages.value(0),
        "w: Si deve scegliere una stampante dall'elenco perché l'attuale stampante (codice 77) "
        "non è nell'elenco.");
}

TEST_F(PrinterPagesTest, APortTakenByTheFiscalPrinterIsRefusedAfterTheSectionIsWritten)
{
    com.SetComUsata(PkFiscale, 3);
    TDmFileIni fileIni(venue);
    TDmFatturaCP fatt(db, fileIni, com, prompter);
    fatt.LoadFatturaCP();
    ASSERT_TRUE(fatt.LocateSezione(0));
    // Section 0 is the one for receipts. The port only goes into the record here; the clash comes
    // up in PostAll.
    fatt.SetPortaStampante(QStringLiteral("COM3"));
    EXPECT_EQ(raised([&] { fatt.PostAll(); }),
        "Stampante Ricevuta/fattura: la porta COM3 è già utilizzata. Conflitto tra le seguenti "
        "stampanti: Fiscale (CRF), Ricevuta/fattura");
    // The section is written before the port is claimed, so the refused COM3 stays in the file
    // until another choice is posted.
    EXPECT_EQ(
        ini(QStringLiteral("Cuvodesk.ini"), "Stampe documenti vendita", "PortaStampante"), "COM3");
    // A printer on a file holds no COM port.
    fatt.SetPortaStampante(QStringLiteral("file:stampe/ricevute.txt"));
    fatt.PostAll();
    // COM3 is checked too because a refused claim leaves its flag set: posting the file printer
    // has to clear it.
    for (int port : {1, 2, 3}) {
        ASSERT_TRUE(com.LocateCom(port));
        EXPECT_FALSE(com.cdsCOM().value(QStringLiteral("fl_ricevuta")).toBool());
    }
}

TEST_F(PrinterPagesTest, SectorPagesWriteTheSectionsTablesAndATestTicket)
{
    TDmFileIni fileIni(venue);
    TDmSettore settore(db, fileIni);
    settore.LoadSettori();
    EXPECT_EQ(settore.CdsIniCuvodeskSettori().recordCount(), 3);

    // A section with no key is not loaded: "Aggiungi" writes a new one with its seven keys.
    IniFile(path(QStringLiteral("Cuvodesk.ini"))).writeString("Settore7", "Stampante", "x");
    IniFile(path(QStringLiteral("Cuvodesk.ini"))).deleteKey("Settore7", "Stampante");
    EXPECT_EQ(
        raised([&] { settore.Aggiungi(QString(), 7); }), "Deve essere definita una stampante");
    EXPECT_EQ(raised([&] { settore.Aggiungi("p", 0); }), "Deve essere definito un settore");
    settore.Aggiungi(QStringLiteral("file:stampe/Griglia.txt"), 7);
    EXPECT_EQ(sectionOf(QStringLiteral("Cuvodesk.ini"), "Settore7"),
        (QStringList {"Stampante=file:stampe/Griglia.txt", "SendLineFeed=0", "LineSpacing=0",
            "RighePretaglio=0", "SendCut=0", "Pitch=0", "FileModello="}));
    // "Elimina" leaves the section with an empty printer.
    settore.RimuoviStampante(7);
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Settore7", "Stampante"), "");
    EXPECT_EQ(raised([&] { settore.CheckSettoreScelto(7); }),
        "Su questo settore deve prima essere definita una stampante");
    EXPECT_THROW(settore.AssociaStampante(QStringLiteral("p"), 101), std::runtime_error);
    // The sector number is refused before the file is touched, so no stray section appears.
    EXPECT_FALSE(IniFile(path(QStringLiteral("Cuvodesk.ini"))).sectionExists("Settore101"));

    // "No" left once, then "Sì": the answer is written all the same.
    settore.LeavePage3(false);
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Stampa Settori", "UsaStampaSettori"), "0");
    settore.LeavePage3(true);
    EXPECT_EQ(ini(QStringLiteral("Cuvodesk.ini"), "Stampa Settori", "UsaStampaSettori"), "1");

    // TAB_CDC rows need an ID and a description.
    settore.NuovoSettore();
    EXPECT_EQ(raised([&] { settore.tabT_Settori().post(); }), "Dati obbligatori non valorizzati");
    // The refused post leaves the new row open, so these values complete it instead of starting
    // another.
    settore.tabT_Settori().setValue(QStringLiteral("ID"), 9);
    settore.tabT_Settori().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Griglia"));
    settore.tabT_Settori().setValue(QStringLiteral("STAMPASETTORE"), QStringLiteral("S"));
    settore.PostAll();
    settore.SetFiltroSettori(true);
    EXPECT_EQ(settore.tabT_Settori().recordCount(), 4);
    settore.SetFiltroSettori(false);

    // A room to a sector and back: the row stays, without a sector.
    Table &sale = settore.tblT_Sala();
    sale.first();
    const int room = sale.value(QStringLiteral("ID")).toInt();
    ASSERT_TRUE(settore.LocateTabSettore(9));
    // Works on the two current rows, the room from first() and sector 9 from LocateTabSettore, so
    // both must be placed beforehand. Argument 0 assigns the room, 1 takes it out again.
    settore.AssociaSala(0);
    Query &assoc = settore.tblT_SalaSettore();
    ASSERT_TRUE(assoc.locate(QStringLiteral("ID"), {room}));
    EXPECT_EQ(assoc.value(QStringLiteral("SETTORE")).toString(), "Griglia");
    settore.AssociaSala(1);
    EXPECT_FALSE(settore.tblT_SalaSettore().locate(QStringLiteral("ID"), {room}));
    // The room is gone from the association query, so T_SALA is asked directly whether its row is
    // still there with SETTORESTAMPA null.
    QSqlQuery stored = db.exec(
        QStringLiteral("SELECT SETTORESTAMPA FROM T_SALA WHERE ID = :ID"), {{"ID", room}});
    ASSERT_TRUE(stored.next());
    EXPECT_TRUE(stored.value(QStringLiteral("SETTORESTAMPA")).isNull());

    // The test ticket of the demo kitchen goes to its file.
    EXPECT_EQ(
        raised([&] { settore.StampaProvaSettore(9); }), "Non esistono articoli per questo settore");
    const QString kitchen = path(QStringLiteral("stampe/Cucina.txt"));
    // Removes a ticket the demo venue may bring along, so that the one read below can only come
    // from this print.
    QFile::remove(kitchen);
    settore.StampaProvaSettore(1);
    const QByteArray ticket = TestSupport::readFile(kitchen);
    EXPECT_TRUE(ticket.contains("Nome Operatore")) << ticket.toStdString();
    // The sample data must not stay open once the ticket is printed.
    EXPECT_FALSE(settore.cdsDatiProvaStampa().active());
}

} // namespace
