#pragma once

#include <QString>

class ProgramIni;
class Session;

// The database engine's private folder of the handheld server: Gorvik.ini
// [Generale] PrivateDir below the program folder (a leading separator dropped),
// the program folder itself when the setting is empty. The folder is created when
// missing; the engine's folder is changed only when it differs. An engine error
// (the folder cannot be used) reaches the caller as DbError.
void SetServerPrivateDir(ProgramIni &ini, Session &session);

// The folder SetServerPrivateDir uses, for a given setting value.
QString ServerPrivateDirPath(const QString &setting);
