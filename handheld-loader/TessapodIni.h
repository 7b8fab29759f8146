#pragma once

#include <QString>

// The loader's settings: its own copy of the handheld server's Gorvik.ini, in the
// program folder, section [Palmare].
struct TessapodIni {
    // IPAddress: the PC's address the handheld talks to (empty: computed at start).
    QString ipAddress;
    // PortaTcp: the server's port; by default the handheld server's own, "4096".
    QString portaTcp;
    // MenuGestione: also export the set menus.
    bool menuGestione = false;
    // CartellaDispositivo: the folder where the cradled handheld's storage is
    // mounted; a relative folder is taken from the program folder. Empty: none.
    QString cartellaDispositivo;

    static QString fileName();
    static TessapodIni read();
    // Writes [Palmare] IPAddress only, as the loader does on closing. Throws
    // std::runtime_error when the file cannot be written.
    static void writeIpAddress(const QString &address);
};
