#pragma once

#include <QApplication>
#include <functional>

// The back office's application object: every exception that reaches the event loop
// goes to the handler (the start-up window's "Errore" dialog and M_LOG) instead of
// ending the program.
class CuvodeskApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const QString &message)>;

    CuvodeskApplication(int &argc, char **argv);
    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void report(const QString &message);
    ExceptionHandler m_handler;
};
