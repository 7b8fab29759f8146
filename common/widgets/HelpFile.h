#pragma once

#include <QString>

// A program's help file ("Rifolo.hlp"), looked for from the program's folder as its other
// files are, opened with the program the system has for it. Returns empty when it was
// opened, else the reason in Italian for the operator: the file missing, or nothing on
// this system that opens it.
QString OpenHelpFile(const QString &fileName);
