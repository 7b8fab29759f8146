#pragma once

#include <QString>

class ProgramIni;

// The maintenance program's own settings: its INI beside the program (RIFOLO.INI,
// any letter case), the own INI of the run's ProgramIni, which tells the operator
// once per run when the file is missing; every key then takes its default.

// [Generale] SalvataggioDati (true): back up the aliases' data folders.
bool SalvataggioDati(ProgramIni &ini);
// [Generale] CopiaCampione (true): copy the sample tables over the main database.
bool CopiaCampione(ProgramIni &ini);
// [Generale] EseguiPdxrbld (true): rebuild the tables (check and repair them).
bool EseguiPdxrbld(ProgramIni &ini);
// [Generale] WaitRebuild (false): wait for the rebuild to end.
bool WaitRebuild(ProgramIni &ini);
// [Generale] IniNameFile ("Gorvik.Ini"): the handheld server's INI in the current folder.
QString IniNameFile(ProgramIni &ini);
// [CancellaLCK] <alias> (false): delete the lock files of that alias's folder.
bool CancellaLCK(ProgramIni &ini, const QString &alias);
