#pragma once

#include <QString>

class IniFile;

// One accessor per setting of the handheld server, each reading its key from the
// cached INI-file object (UApplication) with the built-in default, at every call, so
// that a change written by another program is seen at the next call. The accessors
// of the back-office INI throw what GetBackOfficeIni throws (except GetCassa).
// Values that are paths come back with backslashes turned into separators.

// Sale INI (Tessarino.ini).
int GetArticoloBuono();
bool GetScontrinoStampaProgressivo();
bool GetStampaNrTavolo();

// Back-office INI (Cuvodesk.ini).
int GetListino();
// 1 when the key is missing and also on any error (the touch program's default is 0).
int GetCassa();
bool GetUtilizzoPrezzoSt();
QString GetEstensioneFile();
// Advances [Esporta Comanda] Numeratore: the next number (1 after MaxNumeratore when
// that is above 0), written back at once; text gets its decimal text.
int GetNextNumeratore(QString &text);
void SetNumeratore(int value);
// The shared read-increment-write of Numeratore on any back-office INI object. It
// holds the lock file "<ini file>.Numeratore.lock" meanwhile, so that programs that
// advance the counter at the same moment each get their own number; the touch
// program and the back office advance it through this too. Throws
// std::runtime_error when the lock cannot be had within 5 seconds.
int AdvanceNumeratore(IniFile &ini, QString *text = nullptr);
// Folder of the order export files: the folder of the order-monitor INI
// ([Tabelle da esportare] MonitorFileIni) with its trailing separator, followed by
// the value of the key named by [Esporta Comanda] ParamPathFileExport in the
// section [Tabelle da esportare] MonitorFileIniSection of that INI.
QString GetPathFileExport();
// The same over the given back-office INI.
QString GetPathFileExport(const IniFile &backOffice);
bool GetUsaStampaSettori();

// Print sector n: section "Settore<n>" of the back-office INI.
QString GetSettoreStampante(int n);
bool GetSettoreSendLineFeed(int n);
int GetSettoreLineSpacing(int n);
int GetSettorePitch(int n);
// The program folder with its trailing separator followed by the stored value,
// found without regard to letter case.
QString GetSettoreFileModello(int n);
bool GetSettoreSendCut(int n);
int GetSettoreRighePretaglio(int n);
bool GetSettoreUsaColore(int n);
// The settings above but the printer, read together (the INI found once).
struct ParametriSettore {
    bool sendLineFeed = true;
    int lineSpacing = 1;
    int pitch = 0;
    QString fileModello;
    bool sendCut = false;
    int righePretaglio = 1;
    bool usaColore = false;
};
ParametriSettore GetParametriSettore(int n);

// Own INI (Gorvik.ini).
QString GetPortaTcp();
QString GetPortClient();
int GetNrClient();
// key is the full key name, e.g. "IpClient1"; empty when missing.
QString GetIpClient(const QString &key);
bool GetAggiornaClient();
QString GetIdenTavoloMancante();
// The sale INI the server reads "Gestione Sale" from: [Generale] IniTessaro when that
// file exists, else Tessarino.ini of the program folder when it exists, else
// Cuvotap.ini of the program folder.
QString GetIniTessaro();
int GetBaseSommaTavoloErrore();
QString GetServerPrivateDir();
bool GetStampaContoProva();
bool GetStampaScontrino();
bool GetStampaRiepilogo();
bool GetServerGestioneHotel();
QString GetServerPathFileHotel();
QString GetServerEstensioneHotel();
int GetServerClienteDiretto();
int GetServerClienteAlbergo();
