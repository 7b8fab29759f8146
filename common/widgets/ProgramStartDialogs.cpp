#include "ProgramStartDialogs.h"

#include "ProgramFolder.h"
#include "UtilsCurrency.h"

ProgramStartDialogs::ProgramStartDialogs(const QStringList &arguments, const QString &programName)
{
    ProgramFolder::init(arguments, programName);
    UtilsCurrency::initUtilsCurrency(&m_roundModeError);
}
