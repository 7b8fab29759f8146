#pragma once

#include <QString>

// Zelvar.ini in the program folder, section [Generale].
struct ZelvarIni {
    // PortaTCP; without it the venue's own server port, [Client] PortClient of the
    // Gorvik.ini in the program folder, else 4097.
    QString portaTcp;
    QString ipServer; // IpServer
    QString privateDir; // PrivateDir

    static ZelvarIni read();
};

// The engine's private folder: the current folder immediately followed by
// PrivateDir (no separator added, so "\PRIV" gives a subfolder and "PRIV" a sibling
// named after the current folder); the current folder itself when empty.
QString ZelvarPrivateDirPath(const QString &currentFolder, const QString &setting);
