#pragma once

#include <QString>

// Another sale station of a demo venue, in a folder of its own: the venue's
// dbengine.ini (the same shared databases; the temporary database is each
// station's own anyway), the back-office and sale INI files with the station's
// till, its private folder. Its kitchen and bar tickets go to the venue's
// printers. Creating it again keeps what is there.
class DemoStation {
public:
    DemoStation(const QString &folder, const QString &venueFolder, int cassa);

    // Throws std::runtime_error (Italian message) when the venue is not a demo
    // venue, the till is not 2 to 99, or the folder holds something else.
    void create();

    QString folder() const { return m_folder; }

    // True when the folder was made by create().
    static bool isDemoStation(const QString &folder);

private:
    void copyEngineConfig();

    QString m_folder;
    QString m_venue;
    int m_cassa;
};
