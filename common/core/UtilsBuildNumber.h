#pragma once

#include <QString>

// The build text: "Numero build " + build number + ", data " + the build date as
// "%.2d/%.2d/%.4d". Number and date are constants of each deliverable; a program
// sets its own at start (SetProgramBuild) so that shared units (the about box, the
// login window) show the running program's build.
struct BuildInfo {
    int number;
    int day;
    int month;
    int year;
};

// The back office (and the touch program): build 98 of 25/03/2013.
inline constexpr BuildInfo BackOfficeBuild {98, 25, 3, 2013};

QString BuildDateText(const BuildInfo &build);
QString BuildNumberText(const BuildInfo &build);

// The running program's build; BackOfficeBuild until a program sets another.
void SetProgramBuild(const BuildInfo &build);
BuildInfo ProgramBuild();
QString BuildDateText();
QString BuildNumberText();
