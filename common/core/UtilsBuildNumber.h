#pragma once

#include <QString>

// The build text: "Numero build " + build number + ", data " + the build date as
// "%.2d/%.2d/%.4d". Number and date are constants of each deliverable; a program hands
// its own to the shared windows that show it (the about box).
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
