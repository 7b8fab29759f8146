/*
 * Checks the getters that read the sale and back office INI files through a ProgramIni. Most of
 * the work is done by a table of keys: a loop reads each one while it is absent, writes a new text
 * for it and reads it again. The remaining tests cover what the table cannot express: values out
 * of range or unreadable, dates, the counter that wraps, and how the back office INI is found or
 * reported as missing. Each test makes its own TouchFolder, so values written by one test are not
 * meant to reach another.
 */
#include "IniFile.h"
#include "TouchFolder.h"
#include "TouchIni.h"
#include "UApplication.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

using namespace TouchIni;

namespace {
// Selects the INI file a row belongs to. The S macro sets Sale, B and B_N set BackOffice, and
// iniOf turns the value into the IniFile that the test writes to.
enum class File { Sale, BackOffice };

// One row of the table. The getters return bool, int, double, text and so on, so get wraps the
// result in a QVariant and a single loop can compare them all. Adding a getter to the test means
// adding one row, with no new test code.
struct Key {
    File file;
    const char *section;
    const char *key;
    std::function<QVariant(ProgramIni &)> get;
    // Expected while the key is absent from the file. Text defaults are given as plain literals,
    // which QVariant stores as a QString, so they compare equal to a getter that returns a
    // QString.
    QVariant def;
    const char *written; // a stored value other than the default
    QVariant read; // what the getter gives for it
};

// Builds a row for the sale INI. It has to be a macro because fn is pasted into the body of a
// lambda without captures: a function could not take getters with different return types and still
// give back one std::function type without being a template.
#define S(section, key, fn, def, written, read)                                                    \
    {                                                                                              \
        File::Sale, section, key, [](ProgramIni &ini) { return QVariant(fn(ini)); }, def, written, \
            read                                                                                   \
    }
// The same row for the back office INI. Since fn is pasted as text, a qualified name such as
// TouchIni::GetCassa works as well as a plain one.
#define B(section, key, fn, def, written, read)                                                    \
    {                                                                                              \
        File::BackOffice, section, key, [](ProgramIni &ini) { return QVariant(fn(ini)); }, def,    \
            written, read                                                                          \
    }
// For getters that also take a number, here the one of the sector. The number appears twice in a
// row, once in the section name and once as n, and the two must agree: "Settore3" goes with 3, or
// the value would be written to one section and read from another.
#define B_N(section, key, fn, n, def, written, read)                                               \
    {                                                                                              \
        File::BackOffice, section, key, [](ProgramIni &ini) { return QVariant(fn(ini, n)); }, def, \
            written, read                                                                          \
    }

// Gives the rows in the order in which the test runs them. That order matters a little, because
// all rows share one folder and nothing is undone: the default of a row is checked with the values
// of all earlier rows already in the files. A getter that read a neighbour's key by mistake would
// therefore show up.
const QList<Key> &keys()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. In a
    // new row, read must differ from def, or the second check would pass even if the getter never
    // looked at the file again. The key Personalizzazione occurs in three sections with the values
    // X, E and D, which tells its three getters apart: reading the wrong section gives another
    // row's letter or fails the default check.
    static const QList<Key> table = {
        S("Generale", "IniCuvodesk", GetIniCuvodesk, "", "x.ini", "x.ini"),
        S("Generale", "ControlloPrevInstance", GetControlloPrevInstance, true, "0", false),
        S("Generale", "Gestione Sale", GetGestioneSale, false, "1", true),
        S("Generale", "PrivateDir", GetPrivateDir, "", "Priv", "Priv"),
        S("Generale", "VisualizzaScontrino", GetVisualizzaScontrino, true, "0", false),
        S("Generale", "ConfermaChiusura", GetConfermaChiusura, true, "0", false),
        S("Generale", "AltezzaRigaCliente", GetAltezzaRigaCliente, 20, "33", 33),
        S("Generale", "VisualizzaCalcolatrice", GetVisualizzaCalcolatrice, false, "1", true),
        S("Generale", "SalvaCopia", GetSalvaCopia, false, "1", true),
        S("Generale", "ClienteImpostabile", GetClienteImpostabile, 0, "4", 4),
        S("Generale", "TicketPerTagli", GetTicketPerTagli, 0, "2", 2),
        S("Generale", "DocumentoInComanda", GetDocumentoInComanda, false, "1", true),
        S("Generale", "TipoDocumento", GetTipoDocumento, 1, "3", 3),
        S("Generale", "GestioneUtente", GetGestioneUtente, 0, "4", 4),
        S("Generale", "MinBuono", GetMinBuono, 0.0, "2,5", 2.5),
        S("Generale", "CategoriaRicerca", GetCategoriaRicerca, "1", "7", "7"),
        S("Generale", "CameriereTav1000", GetCameriereTav1000, 0, "5", 5),
        S("Generale", "ControllaCPNonPagati", GetControllaCPNonPagati, false, "1", true),
        S("Generale", "RicercaPerContenuto", GetRicercaPerContenuto, false, "1", true),
        S("Generale", "CalcolaMancia", GetCalcolaMancia, false, "1", true),
        S("Generale", "GestioneBanchetti", GetGestioneBanchetti, false, "1", true),
        S("Generale", "GestioneVendita", GetGestioneVendita, false, "1", true),
        S("Generale", "Risoluzione800x600", GetRisoluzione800x600, false, "1", true),
        S("Generale", "IdSalaAsporto", GetIdSalaAsporto, 0, "9", 9),
        S("Generale", "BtnCameriere", GetBtnCameriere, true, "0", false),
        S("Generale", "RicercaVarianti", GetRicercaVarianti, false, "1", true),
        S("Generale", "PulisciSale", GetPulisciSale, true, "0", false),
        S("Generale", "ContiDivisiGenerico", GetContiDivisiGenerico, false, "1", true),
        S("Generale", "CodArticoloPastoGenerico", GetCodArticoloPastoGenerico, 1, "90", 90),
        S("Generale", "VisualizzaDataOra", GetVisualizzaDataOra, false, "1", true),
        S("Generale", "DocumentoInSala", GetDocumentoInSala, false, "1", true),
        S("Generale", "PulsanteDiInizio", GetPulsanteDiInizio, "Conto", "Tavoli", "Tavoli"),
        S("Generale", "RicevutaInStampante", GetRicevutaInStampante, false, "1", true),
        S("Generale", "StampaBuonoConsumazione", GetStampaBuonoConsumazione, false, "1", true),
        S("Generale", "VisualizzaHintTavolo", GetVisualizzaHintTavolo, false, "1", true),
        S("Generale", "VisualizzaBtnGiacenza", GetVisualizzaBtnGiacenza, false, "1", true),
        S("Generale", "BtnAperturaCassetto", GetBtnAperturaCassetto, 0, "2", 2),
        S("Generale", "DataOperazioneComePrenotazione", GetDataOperazioneComePrenotazione, false,
            "1", true),
        S("Generale", "BtnRaggruppaComanda", GetBtnRaggruppaComanda, false, "1", true),
        S("Generale", "WindowsBarVisible", GetWindowsBarVisible, false, "1", true),
        S("Scontrino", "DriverCassa", GetDriverCassa, 0, "9", 9),
        S("Scontrino", "PathFile", GetPathFile, "", "s.txt", "s.txt"),
        S("Scontrino", "EstensioneFileOk", GetEstensioneFileOk, "", "OK", "OK"),
        S("Scontrino", "EstensioneFileErr", GetEstensioneFileErr, "", "ERR", "ERR"),
        S("Scontrino", "SecondiAttesaStampa", GetSecondiAttesaStampa, 0, "5", 5),
        S("Scontrino", "PathPrgStampa", GetPathPrgStampa, "", "p", "p"),
        S("Scontrino", "ParametriStampa", GetParametriStampa, "", "-a", "-a"),
        S("Scontrino", "IntervalloMinimoStampa", GetIntervalloMinimoStampa, 0, "3", 3),
        S("Scontrino", "NameDriverCassaMed", GetNameDriverCassaMed, "", "m", "m"),
        S("Scontrino", "EstensioneFileScontrino", GetEstensioneFileScontrino, "", "TXT", "TXT"),
        S("Scontrino", "IdentificativoScontrino", GetIdentificativoScontrino, "", "ID", "ID"),
        S("Scontrino", "COM", GetCOM, "1", "3", "3"),
        S("Scontrino", "BitPerSecondo", GetBitPerSecondo, 19200, "9600", 9600),
        S("Scontrino", "Parita", GetParita, "N", "E", "E"),
        S("Scontrino", "BitDiDati", GetBitDiDati, 8, "7", 7),
        S("Scontrino", "BitDiStop", GetBitDiStop, 1, "2", 2),
        S("Scontrino", "IntFile", GetIntFile, 0, "1", 1),
        S("Scontrino", "TimeOut", GetTimeOut, 5000, "100", 100),
        S("Scontrino", "ParamImpostazione", GetParamImpostazione, "", "q", "q"),
        S("Scontrino", "ArtNonPagato", GetArtNonPagato, 1999, "5", 5),
        S("Scontrino", "Tempoattesa", GetTempoattesa, 1000, "10", 10),
        S("Scontrino", "StampaProgressivo", GetScontrinoStampaProgressivo, false, "1", true),
        S("Scontrino", "StampaNrTavolo", GetStampaNrTavolo, false, "1", true),
        S("Scontrino", "CPInCRF", GetCPInCRF, false, "1", true),
        S("Scontrino", "UsaDisplayCRF", GetUsaDisplayCRF, false, "1", true),
        S("Esportazione", "ArticoloBuono", GetArticoloBuono, 0, "12", 12),
        S("Esportazione", "TipoDocDaEsp", GetTipoDocDaEsp, "", "SC", "SC"),
        S("Esportazione", "ArticoloSconto", GetArticoloSconto, 0, "13", 13),
        S("File Log", "ScriviFileLog", GetScriviFileLog, false, "1", true),
        S("File Log", "LogDir", GetLogDir, "", "log", "log"),
        S("Prenotazioni", "GestionePrenotazioni", GetGestionePrenotazioni, false, "1", true),
        S("Prenotazioni", "GestioneAsporto", GetGestioneAsporto, false, "1", true),
        S("Prenotazioni", "ConteggioAutomatico", GetConteggioAutomatico, false, "1", true),
        S("Prenotazioni", "DefaultIntervall", GetDefaultIntervall, 1000, "50", 50),
        S("Prenotazioni", "MinAnticipo", GetMinAnticipo, 30, "10", 10),
        S("Prenotazioni", "MinRipeti", GetMinRipeti, 15, "5", 5),
        S("Prenotazioni", "RangeOraPrenotazione", GetRangeOraPrenotazione, 3, "2", 2),
        S("Tempi Ordinazione", "ViewTempi", GetViewTempi, false, "1", true),
        S("Tempi Ordinazione", "TempoLimiteUltimaOrdinazione", GetTempoLimiteUltimaOrdinazione,
            "01.00.00", "00.30.00", "00.30.00"),
        S("Hotel", "GestioneHotelSemplificata", GetGestioneHotelSemplificata, false, "1", true),
        S("Hotel", "PathFileHotel", GetPathFileHotel, "", "h", "h"),
        S("Hotel", "EstensioneHotel", GetEstensioneHotel, "", "TXT", "TXT"),
        S("Hotel", "ClienteAlbergo", GetClienteAlbergo, 0, "8", 8),
        S("Magazzino", "ProssimoAggQtaGG", GetProssimoAggQtaGG, -1, "7", 7),
        S("Magazzino", "AliasMagazzino", GetAliasMagazzino, "", "MAG", "MAG"),
        S("Debug", "Scrivi", GetDebugScrivi, false, "1", true),

        B("Vendita", "Cassa", TouchIni::GetCassa, 0, "3", 3),
        B("Vendita", "ModificaPrezzi", GetModificaPrezzi, true, "0", false),
        B("Personalizzazioni", "ClienteBuono", GetClienteBuono, 0, "4", 4),
        B("Personalizzazioni", "GestioneGiacenza", GetGestioneGiacenza, false, "1", true),
        B("Personalizzazioni", "GestionePunti", GetGestionePunti, false, "1", true),
        B("Personalizzazioni", "Personalizzazione", GetPersonalizzazione, "", "X", "X"),
        B("Personalizzazioni", "SalvaSondeo", GetSalvaSondeo, false, "1", true),
        B("Personalizzazioni", "PathSuonoErrori", GetPathSuonoErrori, "", "/s.wav", "/s.wav"),
        B("Personalizzazioni", "IntervalloSecondiSuonoErrori", GetIntervalloSecondiSuonoErrori, 0,
            "5", 5),
        B("Personalizzazioni", "PrintFatturaSuA4", GetPrintFatturaSuA4, false, "1", true),
        B("Badge", "StrutturaFromArchivi", GetStrutturaFromArchivi, false, "1", true),
        B("Badge", "StartCharControl", GetStartCharControl, "", ";", ";"),
        B("Badge", "EndCharControl", GetEndCharControl, "?", "!", "!"),
        B("Badge", "NumeroChar", GetNumeroChar, -1, "10", 10),
        B("Menu del giorno", "CodicePrimoArticolo", GetCodicePrimoArticolo, 0, "100", 100),
        B("Menu del giorno", "NrArticoli", GetNrArticoli, 0, "6", 6),
        B("Display Cliente", "SecondiVisualizzazioneTotali", GetSecondiVisualizzazioneTotali, 0,
            "10", 10),
        B("Display Cliente", "VisualizzaTotaleSubito", GetVisualizzaTotaleSubito, false, "1", true),
        B("Esporta Comanda", "Numeratore", GetNumeratore, 0, "4", 4),
        B("Esporta Comanda", "MaxNumeratore", GetMaxNumeratore, 0, "99", 99),
        B("Esporta Comanda", "EstensioneFile", GetEstensioneFile, "", "CMD", "CMD"),
        B("Esporta Comanda", "TavoloPartenza", GetTavoloPartenza, 0, "10", 10),
        B("Esporta Comanda", "TavoloFine", GetTavoloFine, 1000, "20", 20),
        B("Esporta Comanda", "ParamPathFileExport", GetParamPathFileExport, "", "P", "P"),
        B("Esporta Comanda", "NomeFile", GetNomeFile, "", "N", "N"),
        B("Esporta Comanda", "IDEN_ARTICOLO", GetIDEN_ARTICOLO, "", "A", "A"),
        B("Esporta Comanda", "IDEN_TAVOLO", GetIDEN_TAVOLO, "", "T", "T"),
        B("Esporta Comanda", "IDEN_VARIANTE", GetIDEN_VARIANTE, "", "V", "V"),
        B("Esporta Comanda", "IDEN_MESSAGGIO", GetIDEN_MESSAGGIO, "", "M", "M"),
        B("Esporta Comanda", "ForzaTavolo", GetForzaTavolo, false, "1", true),
        B("Esporta Comanda", "Personalizzazione", GetEsportaPersonalizzazione, "", "E", "E"),
        B("Tabelle da esportare", "MonitorFileIni", GetMonitorFileIni, "", "m.ini", "m.ini"),
        B("Tabelle da esportare", "MonitorFileIniSection", GetMonitorFileIniSection, "", "S", "S"),
        B("Stampe documenti vendita", "StampaConTimer", GetStampaConTimer, true, "0", false),
        B("Stampe documenti vendita", "StampaDatiPrenotazione", GetStampaDatiPrenotazione, false,
            "1", true),
        B("Stampe documenti vendita", "Personalizzazione", GetStampePersonalizzazione, "", "D",
            "D"),
        B("Stampa Settori", "UsaStampaSettori", GetUsaStampaSettori, false, "1", true),
        B("Log Conti", "Path", GetLogContiPath, "", "conti", "conti"),
        B_N("Settore3", "Stampante", GetSettoreStampante, 3, "", "LPT1", "LPT1"),
        B_N("Settore3", "SendLineFeed", GetSettoreSendLineFeed, 3, true, "0", false),
        B_N("Settore3", "LineSpacing", GetSettoreLineSpacing, 3, 1, "2", 2),
        B_N("Settore3", "Pitch", GetSettorePitch, 3, 0, "12", 12),
        B_N("Settore3", "SendCut", GetSettoreSendCut, 3, false, "1", true),
        B_N("Settore3", "RighePretaglio", GetSettoreRighePretaglio, 3, 1, "4", 4),
        B_N("Settore3", "UsaColore", GetSettoreUsaColore, 3, false, "1", true),
    };
    // The first row leaves IniCuvodesk=x.ini in the sale INI, so the back office rows at the end
    // of the table run with that name in place.
    return table;
}

// The test writes through the same ProgramIni that the getters receive. The pointer belongs to
// that object's side: callers here use it at once and do not delete it.
IniFile *iniOf(ProgramIni &ini, File f)
{
    return f == File::Sale ? ini.GetSaleIni() : ini.GetBackOfficeIni();
}

// Identifies the row in a failure message, for example "[Scontrino] COM". Without it a failure
// inside the loop would show two values but not the key they belong to.
QString name(const Key &k)
{
    return QStringLiteral("[%1] %2").arg(QLatin1String(k.section), QLatin1String(k.key));
}
} // namespace

// Every getter: its default on an empty file, and a value written while the program
// runs seen at the very next call (the file is read at every call).
TEST(TouchIni, EveryKeyHasItsDefaultAndAChangeIsSeenAtTheNextCall)
{
    // One folder serves the whole loop, so the files grow row by row.
    TouchFolder folder;
    // A section with no keys under it: the file exists, which the back office getters need, and
    // each of their keys is still absent when its default is checked.
    folder.writeBackOfficeIni("[Vendita]\r\n");
    for (const Key &k : keys()) {
        // Has to come before the write, since afterwards the key exists and the default can no
        // longer be seen. EXPECT_EQ does not stop the test, so one wrong getter does not hide the
        // ones after it.
        EXPECT_EQ(k.get(folder.ini()), k.def) << qPrintable(name(k)) << " default";
        // Stores the raw text as a user would type it in the file, not the typed value, so the
        // conversion done by the getter is tested too.
        iniOf(folder.ini(), k.file)
            ->writeString(QLatin1String(k.section), QLatin1String(k.key), QLatin1String(k.written));
        // A getter that kept its first result would still give the default here. For
        // AltezzaRigaCliente the first check sees 20, the text "33" is written, and this call must
        // give 33. For MinBuono the text "2,5" must become 2.5, so the decimal comma is accepted.
        EXPECT_EQ(k.get(folder.ini()), k.read) << qPrintable(name(k)) << " after the change";
    }
}

// Complements the table, whose rows hold only acceptable values. All the cases use the sale INI,
// and the fallback they expect is the same value that the table lists as the default of the key.
TEST(TouchIni, OutOfRangeAndUnreadableValuesGiveTheirFallback)
{
    TouchFolder folder;
    // A case needs no default and no file, only the text to store and the result it must give, so
    // it has its own smaller type instead of a Key.
    struct Case {
        const char *section;
        const char *key;
        const char *value;
        std::function<QVariant(ProgramIni &)> get;
        QVariant expected;
    };
    // The limits show when read together with the table. DriverCassa accepts 9 there, while 10 and
    // -1 give 0 here. GestioneUtente accepts 4 there, while 5 gives 0 here. The text "0x3" is read
    // as hexadecimal and gives 3. A word in place of a number gives the default of the key, which
    // is 1 for TipoDocumento and not 0.
    const Case cases[] = {
        {"Scontrino", "DriverCassa", "10",
            [](ProgramIni &ini) { return QVariant(GetDriverCassa(ini)); }, 0},
        {"Scontrino", "DriverCassa", "-1",
            [](ProgramIni &ini) { return QVariant(GetDriverCassa(ini)); }, 0},
        {"Scontrino", "DriverCassa", "1",
            [](ProgramIni &ini) { return QVariant(GetDriverCassa(ini)); }, 1},
        {"Generale", "GestioneUtente", "5",
            [](ProgramIni &ini) { return QVariant(GetGestioneUtente(ini)); }, 0},
        {"Generale", "GestioneUtente", "0x3",
            [](ProgramIni &ini) { return QVariant(GetGestioneUtente(ini)); }, 3},
        {"Generale", "MinBuono", "dieci",
            [](ProgramIni &ini) { return QVariant(GetMinBuono(ini)); }, 0.0},
        {"Generale", "TipoDocumento", "due",
            [](ProgramIni &ini) { return QVariant(GetTipoDocumento(ini)); }, 1},
    };
    // The three DriverCassa cases overwrite the same key in turn. The last one expects 1, so a
    // getter stuck on the fallback of the first two would fail.
    for (const Case &c : cases) {
        // Writing replaces the earlier text of the key, so each case sees only its own value.
        folder.ini().GetSaleIni()->writeString(
            QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value));
        // The message shows the pair as it stands in the file, such as DriverCassa=10, because
        // several cases share one key.
        EXPECT_EQ(c.get(folder.ini()), c.expected) << c.key << "=" << c.value;
    }
}

// The date is written day first: "5/1/2024" is 5 January, and days and months of one digit are
// accepted.
TEST(TouchIni, DataMenuReadsTheLocaleDateOrGivesNoDate)
{
    TouchFolder folder;
    // With no DataMenu key in the file the getter gives an invalid QDate and does not fall back to
    // today's date.
    EXPECT_FALSE(GetDataMenu(folder.ini()).isValid());
    // The last two texts fail in different ways: "32/13/2013" has the shape of a date but no such
    // day or month, and "domani" is no date at all. Both must give the null date that QDate()
    // makes. Spelling out std::pair gives all four elements one type, const char * with QDate,
    // which the braced list of the loop needs.
    for (const auto &[text, date] :
        {std::pair {"25/03/2013", QDate(2013, 3, 25)}, std::pair {"5/1/2024", QDate(2024, 1, 5)},
            std::pair {"32/13/2013", QDate()}, std::pair {"domani", QDate()}}) {
        // The four texts replace one another under the same key, so an unreadable one follows a
        // good one. The previous date must not survive it.
        folder.ini().GetBackOfficeIni()->writeString(
            QStringLiteral("Vendita"), QStringLiteral("DataMenu"), QLatin1String(text));
        // Comparing with QDate() checks for a null date, so one line covers both the good and the
        // unreadable texts.
        EXPECT_EQ(GetDataMenu(folder.ini()), date) << text;
    }
}

// Checks the counter at its limit and without a limit, then the one setter covered here.
TEST(TouchIni, NumeratoreAdvancesAndWrapsAtItsMaximum)
{
    TouchFolder folder;
    // The counter already stands at its maximum: 5 of 5. The next number would be 6, above the
    // maximum, so it starts again from 1 and not from 0.
    folder.writeBackOfficeIni("[Esporta Comanda]\r\nNumeratore=5\r\nMaxNumeratore=5\r\n");
    QString text;
    // The number comes back twice, as the return value and as text through the second argument.
    EXPECT_EQ(GetNextNumeratore(folder.ini(), text), 1);
    EXPECT_EQ(text, "1");
    // Reads the key again to show that the call also stored the new number in the file. Without
    // that, two calls in a row would hand out the same number.
    EXPECT_EQ(GetNumeratore(folder.ini()), 1);
    // Replaces the file, so the stored 1 becomes 5 again, now with a maximum of 0. Zero means no
    // limit: the next number is 6 and does not wrap.
    folder.writeBackOfficeIni("[Esporta Comanda]\r\nNumeratore=5\r\nMaxNumeratore=0\r\n");
    EXPECT_EQ(GetNextNumeratore(folder.ini(), text), 6);
    EXPECT_EQ(text, "6");
    // Writes the price list number, which is then read back directly from the file's section and
    // key, not through a getter, so the place where it is stored is checked as well.
    SetListino(folder.ini(), 3);
    EXPECT_EQ(folder.ini().GetBackOfficeIni()->readInteger(
                  QStringLiteral("Vendita"), QStringLiteral("Listino")),
        3);
}

TEST(TouchIni, BackOfficeIniNamedBySaleIniOrFoundBesideTheProgram)
{
    TouchFolder folder;
    // A name that does not exist falls back to the program folder's Cuvodesk.ini.
    folder.writeSaleIni("[Generale]\r\nIniCuvodesk=/nessuna/cartella/Cuvodesk.ini\r\n");
    // Cassa is 4 because its default is 0: a result of 4 can only come from this file, which
    // proves that it was found although the sale INI names another one.
    folder.writeBackOfficeIni("[Vendita]\r\nCassa=4\r\n");
    EXPECT_EQ(TouchIni::GetCassa(folder.ini()), 4);
}

// A missing back office INI is an error and does not lead to default values, while getters that
// need only the sale INI go on working.
TEST(TouchIni, MissingBackOfficeIniThrowsOnEveryCall)
{
    TouchFolder folder;
    // The file is removed before a new ProgramIni is made; folder.ini() is not used in this test,
    // so nothing it may have opened plays a part.
    QFile::remove(folder.path() + QStringLiteral("/Cuvodesk.ini"));
    ProgramIni ini; // the program started again, without the file
    // The second pass shows that the first failure leaves no state behind in which a later call
    // would quietly return a default.
    for (int n = 0; n < 2; ++n) {
        // Caught by hand, since the text of the exception is checked too. ADD_FAILURE is reached
        // only when the getter returns normally.
        try {
            TouchIni::GetCassa(ini);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &e) {
            // Only the start of the message is compared, because the path that follows it depends
            // on the folder of the run.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("Ini Cuvodesk non trovato in path: ")))
                << e.what();
        }
    }
    // The sale INI's keys still read.
    EXPECT_EQ(GetTipoDocumento(ini), 1);
}
