/*
 * Gives each test a temporary program folder and bus folder, set before the test body runs; the
 * bus folder setting is cleared afterwards.
 */
#include "ProgramFolderFixture.h"

#include "LocalBus.h"
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <utility>

namespace TestSupport {

ProgramFolderFixture::ProgramFolderFixture(QString programName)
    : m_programName(std::move(programName))
{
}

void ProgramFolderFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_busDir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(m_programName);
    LocalBus::setFolder(m_busDir.path());
}

void ProgramFolderFixture::TearDown()
{
    LocalBus::setFolder({});
}

void ProgramFolderFixture::writeIni(const QByteArray &text)
{
    writeFile(file(m_programName + QStringLiteral(".ini")), text);
}

bool ProgramFolderFixture::waitFor(const std::function<bool()> &pred, int ms)
{
    // The qualified name is needed: a plain waitFor would find this member and call itself without
    // end.
    return TestSupport::waitFor(pred, ms);
}

} // namespace TestSupport
