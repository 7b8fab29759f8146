#pragma once

#include "UApplication.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class Database;

// A demo venue (the trattoria) in a temporary folder, as the program folder: its
// dbengine.ini is the session's, its INI files read by a run of its own (ini()), the
// locale is Italian.
class SaleTestVenue {
public:
    SaleTestVenue();
    ~SaleTestVenue();

    QString path() const { return m_dir.filePath(QStringLiteral("venue")); }
    QString file(const QString &name) const { return path() + QLatin1Char('/') + name; }
    // Sets one key of the sale INI, respectively of the back-office INI.
    void setSale(const QString &section, const QString &key, const QString &value);
    void setBackOffice(const QString &section, const QString &key, const QString &value);
    // The engine configuration's [Engine] key.
    void setEngine(const QString &key, const QString &value);
    // The INI files of the run the test stands for; assigning ProgramIni() to it starts
    // the run afresh.
    ProgramIni &ini() { return m_ini; }

private:
    QTemporaryDir m_dir;
    ProgramIni m_ini;
};

#include "TouchMessageKind.h"
#include "TouchStartupUi.h"

#include <QStringList>
#include <functional>

// The start-up's windows replaced by a record of what was shown, with scripted answers.
class ScriptedStartupUi : public TouchStartupUi {
public:
    ModalResult showMessage(TouchMessageKind kind, const QString &text) override
    {
        calls << QStringLiteral("message %1: %2").arg(int(kind)).arg(text);
        return mrOk;
    }
    bool askWarningYesNo(const QString &text) override
    {
        calls << QStringLiteral("ask: ") + text;
        return answerYes;
    }
    void setBusyCursor(bool busy) override { calls << (busy ? "busy" : "idle"); }
    void showSplash() override { calls << "splash"; }
    void closeSplash() override { calls << "close splash"; }
    void beginStockProgress(int maximum) override
    {
        calls << QStringLiteral("progress %1").arg(maximum);
    }
    void stepStockProgress() override { ++steps; }
    void endStockProgress() override { calls << "progress end"; }
    void setMessageLog(MessageLogSink *log) override { messageLog = log; }
    void installExceptionHandler() override { calls << "exception handler"; }
    bool askLogin(TDmDatabase &, const QString &) override
    {
        calls << "login";
        return loginGiven;
    }
    void runMainForm(
        ProgramIni &, TDmDatabase &databases, const QString &passwordCipherKey) override
    {
        calls << "main form";
        mainFormDatabases = &databases;
        mainFormCipherKey = passwordCipherKey;
        if (mainForm)
            mainForm();
    }

    QStringList calls;
    int steps = 0;
    bool answerYes = true;
    bool loginGiven = true; // the operator logs in when asked
    std::function<void()> mainForm;
    TDmDatabase *mainFormDatabases = nullptr; // what the main form was given
    MessageLogSink *messageLog = nullptr; // the event log the message boxes write to
    QString mainFormCipherKey;
};
