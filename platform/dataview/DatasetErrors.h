#pragma once

#include <QString>
#include <exception>
#include <functional>

class QObject;

// Failures of what a user does in a grid, a bound edit or a navigator (a refused edit,
// a post that breaks a key): they cannot be thrown through the view's own code, so
// the view hands them here.
namespace DatasetErrors {

// Receives the message of a failure. Without one, the failure is thrown again from
// the event loop, where the program's error boundary shows and logs it.
using Handler = std::function<void(const QString &message)>;

// The message of a failure (the exception's text).
QString message(const std::exception_ptr &error);
// Passes the current failure on (call it inside a catch block). An AbortError is
// dropped: whoever abandoned the operation has told the user already.
void report(QObject *context, const Handler &handler);

} // namespace DatasetErrors
