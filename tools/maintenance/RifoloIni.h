#pragma once

#include <QString>

// The maintenance program's own settings: its INI beside the program (RIFOLO.INI,
// any letter case), found and cached by the shared locator, which tells the
// operator once per run when the file is missing; every key then takes its default.

// [Generale] SalvataggioDati (true): back up the aliases' data folders.
bool SalvataggioDati();
// [Generale] CopiaCampione (true): copy the sample tables over the main database.
bool CopiaCampione();
// [Generale] EseguiPdxrbld (true): rebuild the tables (check and repair them).
bool EseguiPdxrbld();
// [Generale] WaitRebuild (false): wait for the rebuild to end.
bool WaitRebuild();
// [Generale] IniNameFile ("Gorvik.Ini"): the handheld server's INI in the current folder.
QString IniNameFile();
// [CancellaLCK] <alias> (false): delete the lock files of that alias's folder.
bool CancellaLCK(const QString &alias);
