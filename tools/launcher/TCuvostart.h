#pragma once

#include "ProgramList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ProcessWatch;

// What the launcher shows: the window in the program, a recorder in tests.
class CuvostartUi {
public:
    virtual ~CuvostartUi() = default;
    // An error with an OK button; returns when the operator has read it.
    virtual void ShowError(const QString &text) = 0;
    // The texts of the program list, one line each.
    virtual void ShowProgramTexts(const QStringList &texts) = 0;
    // A line's program was started (and is waited for when `waiting`), or is done.
    virtual void ProgramStarted(int line, bool waiting) = 0;
    virtual void ProgramDone(int line) = 0;
};

// The station launcher's run: when the programs were not closed properly last time
// ([Database] Apertura of Cuvomat.ini set), it says so, clears the flag and runs
// the maintenance program, waiting for it; then it starts every program of
// Programmi.txt in list order, waiting for those marked so, and finishes.
//
// Everything is looked up in the current folder (the folder the launcher was
// started in). Programs run on their own: they go on when the launcher ends. A
// program that cannot be started is skipped without a word. Waits have no limit,
// as a program waited for is meant to be finished by the operator; the launcher's
// window keeps repainting meanwhile.
class TCuvostart : public QObject {
    Q_OBJECT
public:
    TCuvostart(const QString &currentFolder, CuvostartUi &ui, QObject *parent = nullptr);
    ~TCuvostart() override;

    static QString UncleanShutdownMessage();

    QString currentFolder() const { return m_currentFolder; }

    // Where the launcher's own executable lies: the maintenance program and the
    // suite's programs named without a folder are also looked for there.
    void setOwnFolder(const QString &folder) { m_ownFolder = folder; }
    // The suite's programs get "--dir" with the current folder (the launcher was
    // itself given a folder, so its programs use the same one).
    void setPassFolder(bool pass) { m_passFolder = pass; }

    // The whole run; once per launcher run, later calls do nothing. finished() is
    // emitted when the last program was started (or the run stopped on an error).
    void Start();
    bool isFinished() const { return m_finished; }

    // The file a program line names, or empty when there is none to start: a
    // relative path is taken from the current folder; a bare name not found there
    // is looked for beside the launcher and then on the PATH.
    QString ResolveProgram(const QString &program) const;
    // The arguments a program is started with.
    QStringList ProgramArguments(const QString &resolvedProgram) const;
    // The maintenance program: "rifolo" of the current folder, else beside the launcher.
    QString MaintenanceProgram() const;

signals:
    void finished();

private:
    // Returns true when the maintenance program is being waited for.
    bool CheckUncleanShutdown();
    void StartPrograms();
    void RunNext();
    enum class Run { NotStarted, Started, Waiting };
    // Starts a program; when it is to be waited for, m_watch tells when it ends.
    Run RunProgram(const QString &path, const QStringList &arguments, bool wait);
    void Finish();

    QString m_currentFolder;
    QString m_ownFolder;
    bool m_passFolder = false;
    CuvostartUi &m_ui;
    bool m_started = false;
    bool m_finished = false;
    QList<ProgramListEntry> m_programs;
    int m_next = 0;
    ProcessWatch *m_watch = nullptr;
};
