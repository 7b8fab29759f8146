#pragma once

#include <QString>
#include <initializer_list>

// Vocabulary shared by the receipt builder, the job text and the fiscal driver component.

// Receipt kinds.
enum TScontrinoTipo : int { stFiscale = 0, stNonFiscale = 1, stFatturaScontrino = 2 };

// Receipt sections, in the order the job text lists them.
enum TScontrinoSezioni : int {
    ssApertura = 0,
    ssTavolo = 1,
    ssRigaLibera = 2,
    ssArticolo = 3,
    ssSconto = 4,
    ssMaggiorazione = 5,
    ssCliente = 6,
    ssSaldoPunti = 7,
    ssPagamento = 8,
    ssChiusura = 9,
};

// Direct commands of the fiscal printer.
enum TElamiComando : int {
    ecAperturaCassetto = 0,
    ecRapportoFiscaleZ = 1,
    ecRapportoFiscaleNZ = 2,
    ecRapportoFiscaleDate = 3,
    ecRapportoGestionaleZ = 4,
    ecRapportoGestionaleX = 5,
    ecFraseIntestazione = 6,
    ecImpostaFont = 7,
    ecStatoModuloGestionale = 8,
    ecAnnulloScontrino = 9,
    ecChiusuraScontrino = 10,
    ecCorrezioneScontrino = 11,
    ecCorrezioneGestionale = 12,
    ecGiorniUltimoZ = 13,
    ecMessaggioCliente = 14,
    ecComandoLibero = 15,
};
constexpr int ElamiComandoMax = 15;

// Printer information items; their names key the printer information list.
enum TCrfInfoItems : int {
    ciiNone = 0,
    ciiMatricolaFiscale,
    ciiModello,
    ciiDtFiscalizzazione,
    ciiDtAttivazioneEuro,
    ciiModuloVersione,
    ciiModuloNazione,
    ciiLineeHeader,
    ciiLineeFrasiCortesia,
    ciiCartaLarghezza,
    ciiRigaCaratteri,
    ciiFontDisponibili,
    ciiFontCorrente,
    ciiDataOra,
    ciiGestAttivato,
};
constexpr int CrfInfoItemsMax = 14;

// Options of the driver component; their names are the keys of its options section.
enum TKvoElamiOption : int {
    eoOnNotifyJobManager = 0,
    eoOnNotifyErrorManager,
    eoAfterPrintSaveFile,
    eoOnNotifyCommandManager,
    eoDayFromLastFiscalClose,
};
constexpr int KvoElamiOptionMax = 4;

// Names as written in settings and lists; empty for a value out of range.
// The name at the index in the list, or `fuori` for an index outside it.
QString NomeDiIndice(
    std::initializer_list<const char *> nomi, int indice, const QString &fuori = QString());

QString NomeCrfInfoItem(int item);
QString NomeKvoElamiOption(int option);

// The text of a refusal of the fiscal printer's driver: what was being done, then
// "Dettaglio errore di Olivetti ELA-Manager: <code>: <the driver's description>".
QString ElaManagerErrore(const QString &operazione, int codice, const QString &descrizione);
