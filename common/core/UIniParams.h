#pragma once

#include <QString>

class IniFile;
class ProgramIni;

// One accessor per setting of the handheld server, each reading its key from the
// run's INI files (the ProgramIni its start-up owns) with the built-in default, at
// every call, so that a change written by another program is seen at the next call.
// The accessors of the back-office INI throw what ProgramIni::GetBackOfficeIni throws
// (except GetCassa).
// Values that are paths come back with backslashes turned into separators.

// Sale INI (Tessarino.ini).
int GetArticoloBuono(ProgramIni &ini);
bool GetScontrinoStampaProgressivo(ProgramIni &ini);
bool GetStampaNrTavolo(ProgramIni &ini);

// Back-office INI (Cuvodesk.ini).
int GetListino(ProgramIni &ini);
// 1 when the key is missing and also on any error (the touch program's default is 0).
int GetCassa(ProgramIni &ini);
bool GetUtilizzoPrezzoSt(ProgramIni &ini);
QString GetEstensioneFile(ProgramIni &ini);
// Advances [Esporta Comanda] Numeratore: the next number (1 after MaxNumeratore when
// that is above 0), written back at once; text gets its decimal text.
int GetNextNumeratore(ProgramIni &ini, QString &text);
void SetNumeratore(ProgramIni &ini, int value);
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
QString GetPathFileExport(ProgramIni &ini);
// The same over the given back-office INI.
QString GetPathFileExport(const IniFile &backOffice);
bool GetUsaStampaSettori(ProgramIni &ini);

// Print sector n: section "Settore<n>" of the back-office INI.
QString GetSettoreStampante(ProgramIni &ini, int n);
QString GetSettoreStampante(IniFile &backOffice, int n);
bool GetSettoreSendLineFeed(ProgramIni &ini, int n);
int GetSettoreLineSpacing(ProgramIni &ini, int n);
int GetSettorePitch(ProgramIni &ini, int n);
// The program folder with its trailing separator followed by the stored value,
// found without regard to letter case.
QString GetSettoreFileModello(ProgramIni &ini, int n);
bool GetSettoreSendCut(ProgramIni &ini, int n);
int GetSettoreRighePretaglio(ProgramIni &ini, int n);
bool GetSettoreUsaColore(ProgramIni &ini, int n);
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
ParametriSettore GetParametriSettore(ProgramIni &ini, int n);
// The same over the given back-office INI.
ParametriSettore GetParametriSettore(IniFile &backOffice, int n);

// Own INI (Gorvik.ini).
QString GetPortaTcp(ProgramIni &ini);
QString GetPortClient(ProgramIni &ini);
int GetNrClient(ProgramIni &ini);
// key is the full key name, e.g. "IpClient1"; empty when missing.
QString GetIpClient(ProgramIni &ini, const QString &key);
bool GetAggiornaClient(ProgramIni &ini);
QString GetIdenTavoloMancante(ProgramIni &ini);
// The sale INI the server reads "Gestione Sale" from: [Generale] IniTessaro when that
// file exists, else Tessarino.ini of the program folder when it exists, else
// Cuvotap.ini of the program folder.
QString GetIniTessaro(ProgramIni &ini);
int GetBaseSommaTavoloErrore(ProgramIni &ini);
QString GetServerPrivateDir(ProgramIni &ini);
bool GetStampaContoProva(ProgramIni &ini);
bool GetStampaScontrino(ProgramIni &ini);
bool GetStampaRiepilogo(ProgramIni &ini);
bool GetServerGestioneHotel(ProgramIni &ini);
QString GetServerPathFileHotel(ProgramIni &ini);
QString GetServerEstensioneHotel(ProgramIni &ini);
int GetServerClienteDiretto(ProgramIni &ini);
int GetServerClienteAlbergo(ProgramIni &ini);
