#pragma once

#include "ModalDriver.h"
#include "UApplication.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder with the sale and back-office INI files, read by a run of
// its own (ini()). The Italian locale, as the programs set it.
class TouchFolder {
public:
    TouchFolder();
    ~TouchFolder();
    void writeSaleIni(const QByteArray &text);
    void writeBackOfficeIni(const QByteArray &text);
    QString path() const { return m_dir.path(); }
    // The INI files of the run the test stands for.
    ProgramIni &ini() { return m_ini; }

private:
    QTemporaryDir m_dir;
    ProgramIni m_ini;
};
