#pragma once

#include "DemoPorts.h"

#include <QStringList>
#include <QTextStream>

// The demo venue command line (program posdemo):
//   posdemo FOLDER [--postgres HOST PORT DATABASE USER]
// The PostgreSQL password comes from the environment (POS_PG_PASSWORD).
// A new venue's handheld server takes ports no other demo venue of venueList uses (see
// DemoPorts), and the command says them. Returns the exit code: 0 done, 2 error.
int runDemoCommand(const QStringList &arguments, QTextStream &out, QTextStream &err,
    const QString &venueList = DemoPorts::defaultList());
