#pragma once

#include <QString>

// Zelvar.ini in the program folder, section [Generale].
struct ZelvarIni {
    QString portaTcp; // PortaTCP, the server's [Client] PortClient
    QString ipServer; // IpServer
    QString privateDir; // PrivateDir

    static ZelvarIni read();
};

// The engine's private folder: the current folder immediately followed by
// PrivateDir (no separator added, so "\PRIV" gives a subfolder and "PRIV" a sibling
// named after the current folder); the current folder itself when empty.
QString ZelvarPrivateDirPath(const QString &currentFolder, const QString &setting);
