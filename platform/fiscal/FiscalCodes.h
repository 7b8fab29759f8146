#pragma once

#include <QString>

// Result and error codes of the fiscal driver and printer. Negative codes are the
// driver's own; positive ones (1000 and up) are raised by the printer while a job runs.
namespace FiscalCodes {

constexpr int Ok = 0;
constexpr int Busy = -5014; // exclusive access held by another session
constexpr int Timeout = -9001; // the printer did not answer in time
constexpr int NotActive = -9002;
constexpr int FileNotFound = -9003;
constexpr int WriteFailed = -9004;
constexpr int NotReady = 1010;
constexpr int PaperOut = 1011;
constexpr int InvalidJob = 1020;
constexpr int UnknownCommand = 1021;
constexpr int InvalidParameter = 1022;
constexpr int JobStopped = 1030; // the operator stopped a job after an error
constexpr int Warning = 1998;

// The description of a code; empty for a code the driver does not know.
QString description(int code);

} // namespace FiscalCodes
