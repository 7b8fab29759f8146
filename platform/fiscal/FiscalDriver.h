#pragma once

#include <QObject>
#include <QString>

// The fiscal printer's driver as the fiscal layer uses it: activation, job files handed
// to the printer, direct commands inside an exclusive work session, and notifications
// for jobs that end or stop and for direct commands. Negative results are error codes
// (FiscalCodes); Execute returns the job number (> 0).
class FiscalDriver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // 0 when not active.
    virtual int ActivationMode() const = 0;
    // 1: the results of direct commands also arrive by OnNotifyCommand.
    virtual int SendType() const = 0;
    virtual int Activate(int mode) = 0;
    virtual void Deactivate(int mode) = 0;

    // Copies a job file into the printer's input folder.
    virtual int SendFileToINFolder(const QString &filePath) = 0;
    // Starts the job of a file already in the input folder (name without folder).
    virtual int Execute(const QString &fileName) = 0;
    // Answer to OnNotifyError: 1 go on, 0 stop.
    virtual void AnswerError(int job, int answer) = 0;

    virtual int LockExclusive() = 0;
    virtual void UnlockExclusive() = 0;
    virtual int BeginWorkSession() = 0;
    virtual void EndWorkSession() = 0;
    // 0 = done; extraInfo receives the command's answer.
    virtual int DirectCommand(const QString &xml, QString &extraInfo) = 0;

    // Empty for a code the driver does not know.
    virtual QString GetErrorDescription(int code) const = 0;

    // Asks, without waiting, whether the printer answers: OnPrinterAnswer follows once it
    // does (a printer that is off answers when it comes back). A driver without such a
    // question says so at once.
    virtual void Probe() { emit OnPrinterAnswer(); }

signals:
    void OnPrinterAnswer();
    void OnNotifyJob(int job, int jobCode);
    void OnNotifyError(int job, int errorCode);
    void OnNotifyCommand(int command, int errorCode, const QString &extraInfo);
};
