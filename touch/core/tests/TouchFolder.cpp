/*
 * Sets the process-wide locale and program folder, then writes minimal INI files that a test can
 * replace through the same writers.
 */
#include "TouchFolder.h"

#include "ProgramFolder.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QLocale>

TouchFolder::TouchFolder()
{
    // Locales default-constructed after this call write numbers as 1.234,50.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ProgramFolder::setPath(m_dir.path());
    writeSaleIni("[Generale]\r\n");
    writeBackOfficeIni("[Vendita]\r\nCassa=1\r\n");
}

TouchFolder::~TouchFolder() = default;

void TouchFolder::writeSaleIni(const QByteArray &text)
{
    TestSupport::writeFile(m_dir.filePath(QStringLiteral("Tessarino.ini")), text);
}

void TouchFolder::writeBackOfficeIni(const QByteArray &text)
{
    TestSupport::writeFile(m_dir.filePath(QStringLiteral("Cuvodesk.ini")), text);
}
