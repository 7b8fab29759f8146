/*
 * Builds the demo's settings texts from numbered templates and writes each one where no file of
 * that name exists yet. The files refer to each other: Gorvik.ini holds the path of Tessarino.ini,
 * which holds that of Cuvodesk.ini, while Rifolo.ini gives the bare name Gorvik.ini. write fills
 * the venue folder; writeStation makes just the back-office and sale files of another station,
 * with its print files in the venue's folder. It reads the venue's sale file to choose the receipt
 * driver, so write has to run on the venue first.
 */
#include "DemoIniFiles.h"

#include "DemoData.h"
#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <stdexcept>

namespace {

// The parent folder of name must exist already, since QSaveFile creates no folders. The text must
// come with line feeds alone, because each one gets a carriage return put before it.
void writeIfMissing(const QString &folder, const QString &name, const QString &text)
{
    const QString path = QDir(folder).filePath(name);
    // Whatever is there stays, even when made with other arguments: a later run with another port
    // or driver changes nothing in it.
    if (QFile::exists(path))
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit. A failed write thus
    // leaves no half file, which the test above would take for a finished one on the next run.
    QSaveFile file(path);
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!file.open(QIODevice::WriteOnly) || file.write(crlf.toUtf8()) < 0 || !file.commit())
        throw OperationError(
            QStringLiteral("DemoIniFiles.write: impossibile scrivere %1").arg(path));
}

// The back office's sections before the print sectors'; %3 stands for the till.
QString backOfficeIniHead()
{
    // Ends with an empty line, as each sector section does, so the parts can be joined without a
    // separator. A percent sign followed by a digit counts as a marker anywhere in this text.
    return QStringLiteral(
        "; Configurazione del back office - locale dimostrativo \"Trattoria da Gino\"\n"
        "[Logo]\n"
        "Rivenditore=Locale dimostrativo\n\n"
        "[Identificazione]\n"
        "Codice Ditta=1\n\n"
        "[Generale]\n"
        "; Le stampanti dei documenti in uso: 1 la ricevuta/fattura (sotto), nessuna dei conti\n"
        "; prova; il programma di configurazione delle stampanti parte da qui\n"
        "TipoStampaRicFat_CP=1\n\n"
        "[Database]\n"
        "DBName=ZARP\n"
        "Apertura=0\n"
        "ControlloReteDisponibile=0\n\n"
        "[Vendita]\n"
        "Cassa=%3\n"
        "UtilizzoPrezzoSt=1\n"
        "ModificaPrezzi=1\n"
        "Listino=0\n"
        "DataMenu=\n\n"
        "[Personalizzazioni]\n"
        "Gestione Sale=1\n"
        "GestionePunti=0\n"
        "GestioneGiacenza=0\n"
        "SalvaSondeo=1\n"
        "ClienteBuono=0\n"
        "; Le fatture della vendita touch sulla stampante dei documenti, come le ricevute\n"
        "PrintFatturaSuA4=0\n"
        "Personalizzazione=\n\n"
        "[Desktop]\n"
        "Nascondi Menu=0\n"
        "Menu Sinistra=0\n"
        "BalloonHint=1\n\n"
        "[Stampa Default]\n"
        "ColorBandeIntesta=clWindow\n"
        "FrameWidth=1\n\n"
        "[Palmare]\n"
        "ConfiguraPalmare=1\n\n"
        "[Stampa Settori]\n"
        "UsaStampaSettori=1\n\n");
}

// The back office's sections after the print sectors': the order export, the document
// printers, the customer display, the badge readers and the bill log; %4 stands for the
// receipts' file and %2 for the log folder.
QString backOfficeIniTail()
{
    // Markers are filled by number, not by place: %2 at the very end gets the log folder before %4
    // further up gets the receipts' file.
    return QStringLiteral(
        "[Esporta Comanda]\n"
        "; Le lettere di riga che la stampa per settori riconosce\n"
        "IDEN_TAVOLO=T\n"
        "IDEN_ARTICOLO=A\n"
        "IDEN_VARIANTE=V\n"
        "IDEN_MESSAGGIO=M\n"
        "Numeratore=0\n"
        "MaxNumeratore=9999\n"
        "EstensioneFile=DT3\n"
        "TavoloPartenza=0\n"
        "TavoloFine=1000\n"
        "ForzaTavolo=0\n\n"
        "[Stampe documenti vendita]\n"
        "StampaConTimer=1\n"
        "StampaDatiPrenotazione=0\n"
        "CodStampante=1\n"
        "; Le ricevute e le fatture finiscono nel file indicato\n"
        "PortaStampante=file:%4\n"
        "; Stampante a rotolo da 42 colonne: fogli di 60 righe, pochi margini, nessun\n"
        "; ritorno della carta a fine foglio\n"
        "ModuloContinuo=0\n"
        "MargineAlto=2\n"
        "MargineSinistro=1\n"
        "NumeroRigheTesto=60\n"
        "RitornoStampa=0\n\n"
        "[Stampe vendita CP]\n"
        "; Nessuna stampante dei conti prova finché il programma di configurazione delle\n"
        "; stampanti non ne sceglie una; la carta è quella delle ricevute\n"
        "PortaStampante=\n"
        "ModuloContinuo=0\n"
        "MargineAlto=2\n"
        "MargineSinistro=1\n"
        "NumeroRigheTesto=60\n"
        "RitornoStampa=0\n\n"
        "[Display Cliente]\n"
        "SecondiVisualizzazioneTotali=0\n"
        "VisualizzaTotaleSubito=0\n\n"
        "[Badge]\n"
        "StrutturaFromArchivi=0\n"
        "EndCharControl=?\n"
        "NumeroChar=-1\n\n"
        "[Log Conti]\n"
        "Path=%2\n");
}

// One section for each print sector, its tickets written to the file of the sector.
QString backOfficeIniSectors(const QString &sectorsFolder)
{
    QString sectors;
    for (const auto &[id, name] : demoPrintSectors()) {
        // These markers have a numbering of their own and are filled before the text enters the
        // larger template. For an id 2 named Bar, the first arg gives [Settore2], then the pair
        // puts Bar into the remark and the path ending in stampe/Bar.txt into Stampante.
        sectors += QStringLiteral("[Settore%1]\n"
                                  "; %2: le comande finiscono nel file indicato\n"
                                  "Stampante=%3\n"
                                  "SendLineFeed=1\n"
                                  "LineSpacing=1\n"
                                  "Pitch=0\n"
                                  "FileModello=\n"
                                  "SendCut=1\n"
                                  "RighePretaglio=4\n"
                                  "UsaColore=0\n\n")
                       .arg(id)
                       .arg(name, DemoIniFiles::sectorPrinterFile(sectorsFolder, name));
    }
    return sectors;
}

// sectorsFolder: the venue whose stampe/ folder the kitchen and bar tickets go to.
QString backOfficeIni(const QString &folder, const QString &sectorsFolder, int cassa)
{
    // The log folder lies under folder, the print files under sectorsFolder. Each arg call takes
    // the lowest numbers left: the pair fills %1 and %2 in one pass, cassa then fills %3 and the
    // document file %4, so the calls cannot change places.
    const QDir dir(folder);
    // Head, sectors and tail make one template, its markers filled in turn.
    return (backOfficeIniHead() + QStringLiteral("%1") + backOfficeIniTail())
        .arg(backOfficeIniSectors(sectorsFolder), dir.filePath(QStringLiteral("log")))
        .arg(cassa)
        .arg(DemoIniFiles::documentPrinterFile(sectorsFolder));
}

// prevInstance: the single-instance check; off for a second station on the same PC.
// fiscalSimulator: receipts through the simulated fiscal printer on the folder ElaManager,
// else as a command file in scontrini/.
QString saleIni(const QString &folder, bool prevInstance, bool fiscalSimulator)
{
    const QDir dir(folder);
    // The three paths take %1 to %3 together, then the flag takes %4 and the driver text %5. Since
    // %5 shares its line with PathFile, the inserted text has to end with a line feed; without it
    // PathFile would run into the DriverCassa line.
    return QStringLiteral(
        "; Configurazione della vendita touch - locale dimostrativo \"Trattoria da Gino\"\n"
        "[Generale]\n"
        "IniCuvodesk=%1\n"
        "ControlloPrevInstance=%4\n"
        "Gestione Sale=1\n"
        "PrivateDir=Privata\n"
        "VisualizzaScontrino=1\n"
        "ConfermaChiusura=1\n"
        "TipoDocumento=1\n"
        "; Il cameriere entra con il proprio login (vedi gli accessi dimostrativi)\n"
        "GestioneUtente=1\n"
        "CategoriaRicerca=1\n"
        "CodArticoloPastoGenerico=90\n"
        "PulsanteDiInizio=Conto\n"
        "PulisciSale=1\n"
        "BtnCameriere=1\n"
        "IdSalaAsporto=0\n"
        "BtnRaggruppaComanda=1\n\n"
        "[Scontrino]\n"
        "%5"
        "PathFile=%2\n"
        "EstensioneFileOk=OK\n"
        "EstensioneFileErr=ERR\n"
        "SecondiAttesaStampa=5\n"
        "StampaProgressivo=1\n"
        "StampaNrTavolo=1\n\n"
        "[Esportazione]\n"
        "ArticoloBuono=0\n\n"
        "[Prenotazioni]\n"
        "GestionePrenotazioni=1\n"
        "GestioneAsporto=0\n"
        "MinAnticipo=30\n"
        "MinRipeti=15\n"
        "RangeOraPrenotazione=3\n\n"
        "[Magazzino]\n"
        "ProssimoAggQtaGG=-1\n"
        "AliasMagazzino=MAGAZZINOEURO\n\n"
        "[File Log]\n"
        "ScriviFileLog=0\n"
        "LogDir=%3\n\n"
        "[Debug]\n"
        "Scrivi=0\n")
        .arg(dir.filePath(QStringLiteral("Cuvodesk.ini")),
            dir.filePath(QStringLiteral("scontrini/SCONTRINO.TXT")),
            dir.filePath(QStringLiteral("log")))
        .arg(prevInstance ? 1 : 0)
        .arg(fiscalSimulator
                ? QStringLiteral(
                    "; Lo scontrino passa dalla stampante fiscale simulata (fiscalsim) "
                    "sulla cartella ElaManager\nDriverCassa=8\n")
                : QStringLiteral("; Lo scontrino viene scritto come file di comandi nella "
                                 "cartella scontrini\nDriverCassa=0\n"));
}

// The path is filled first as %1 although it stands below the port markers. With server 4096 and
// client 4097 the next two calls give PortaTcp=4096 and PortClient=4097; swapping them would swap
// the ports.
QString serverIni(const QString &folder, const HandheldPorts &ports)
{
    const QDir dir(folder);
    return QStringLiteral(
        "; Configurazione del server palmari - locale dimostrativo \"Trattoria da Gino\"\n"
        "[Palmare]\n"
        "PortaTcp=%2\n"
        "; Il caricatore dei palmari: indirizzo di questo PC e cartella del palmare in culla\n"
        "IPAddress=127.0.0.1\n"
        "CartellaDispositivo=palmare\n\n"
        "[Client]\n"
        "; Aggiornamento dei tavoli verso le postazioni remote (su questo PC)\n"
        "PortClient=%3\n"
        "NrClient=1\n"
        "IpClient1=127.0.0.1\n"
        "AggiornaClient=0\n\n"
        "[Identificativi]\n"
        "IDEN_TAVOLO_MANCANTE=C\n\n"
        "[Generale]\n"
        "IniTessaro=%1\n"
        "PrivateDir=PrivataGorvik\n"
        "BaseSommaTavoloErrore=0\n"
        "StampaContoProva=0\n"
        "StampaScontrino=0\n"
        "StampaRiepilogo=0\n"
        "GestioneHotel=0\n")
        .arg(dir.filePath(QStringLiteral("Tessarino.ini")))
        .arg(ports.server)
        .arg(ports.client);
}

// The maintenance program's settings: every step on, lock files of every alias cleaned.
QString maintenanceIni()
{
    // Needs no markers: Gorvik.ini is named without a path, so the text is the same for every
    // folder.
    return QStringLiteral(
        "; Manutenzione prima della ricostruzione delle tabelle - locale dimostrativo\n"
        "[Generale]\n"
        "SalvataggioDati=1\n"
        "CopiaCampione=1\n"
        "EseguiPdxrbld=1\n"
        "WaitRebuild=0\n"
        "IniNameFile=Gorvik.ini\n\n"
        "[CancellaLCK]\n"
        "CUVOPROVAEURO=1\n"
        "CUVOMATEURO=1\n"
        "CUVORCONFIGEURO=1\n"
        "CUVOTAPEURO=1\n"
        "CUVOTEMPEURO=1\n"
        "CUVOPALMEURO=1\n");
}

} // namespace

namespace DemoIniFiles {

// The sector's name becomes the file name unchanged, so two sectors of the same name would share
// one file. Only the path is built; nothing is created on disk.
QString sectorPrinterFile(const QString &folder, const QString &sectorName)
{
    return QDir(folder).filePath(QStringLiteral("stampe/%1.txt").arg(sectorName));
}

// backOfficeIni writes this path after the file: prefix. A relative folder would stay relative,
// since filePath does not resolve it.
QString documentPrinterFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("stampe/documenti.txt"));
}

// Reads the setting back from the file instead of asking the caller, so a driver changed by hand
// in the venue counts too.
bool usesFiscalSimulator(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Tessarino.ini")));
    // A venue without a readable sale file counts as having no simulator, which gives a station
    // DriverCassa=0.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Multiline mode lets the pattern match a single line, and \s* takes up the carriage return
    // that writeIfMissing put before the line feed. DriverCassa=8 matches; DriverCassa=80 or a
    // line starting with a semicolon does not.
    return QString::fromUtf8(file.readAll())
        .contains(QRegularExpression(
            QStringLiteral("^DriverCassa=8\\s*$"), QRegularExpression::MultilineOption));
}

void write(const QString &folder, bool fiscalSimulator, const HandheldPorts &ports)
{
    // The folder is passed twice because the venue holds its own print files; its till is number
    // 1.
    writeIfMissing(folder, QStringLiteral("Cuvodesk.ini"), backOfficeIni(folder, folder, 1));
    writeIfMissing(folder, QStringLiteral("Tessarino.ini"), saleIni(folder, true, fiscalSimulator));
    writeIfMissing(folder, QStringLiteral("Gorvik.ini"), serverIni(folder, ports));
    writeIfMissing(folder, QStringLiteral("Rifolo.ini"), maintenanceIni());
    // A handheld in its cradle: its storage mounted in palmare/, its data folder
    // holding the configuration its order program wrote, its registry naming it.
    QDir(folder).mkpath(QStringLiteral("palmare/Programmi/Cuvomat/Data"));
    // Depends on the folder made just above: if that step failed, this write throws. Registro.ini
    // below needs palmare/ from the same step.
    writeIfMissing(folder, QStringLiteral("palmare/Programmi/Cuvomat/Data/Tessaro.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<listaTessarino>\n"
                       "  <Tessarino>\n"
                       "    <IDPalmare>0</IDPalmare>\n"
                       "    <indirizzoip></indirizzoip>\n"
                       "    <porta></porta>\n"
                       "    <cameriere></cameriere>\n"
                       "  </Tessarino>\n"
                       "</listaTessarino>\n"));
    writeIfMissing(
        folder, QStringLiteral("palmare/Registro.ini"), QStringLiteral("[Ident]\nName=TESSARO1\n"));
    // The station launcher's list: the touch-screen sale, not waited for.
    writeIfMissing(
        folder, QStringLiteral("Programmi.txt"), QStringLiteral("tessarino;0,Vendita touch\n"));
}

// The station's folder must exist beforehand. A station set up before its venue would get
// DriverCassa=0 and keep it on later runs, because its sale file is then already there.
void writeStation(const QString &folder, const QString &venueFolder, int cassa)
{
    writeIfMissing(
        folder, QStringLiteral("Cuvodesk.ini"), backOfficeIni(folder, venueFolder, cassa));
    writeIfMissing(folder, QStringLiteral("Tessarino.ini"),
        saleIni(folder, false, usesFiscalSimulator(venueFolder)));
}

} // namespace DemoIniFiles
