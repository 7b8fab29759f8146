#pragma once

#include "FiscalDriver.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <utility>

// The driver over an exchange folder (FiscalExchange): job files are copied into the
// printer's input folder and started by request, direct commands are requests, and the
// printer's answers and notifications are read back from this client's output folder.
// Every request waits for its answer at most timeoutMs(), processing events meanwhile
// (so the rest of the program goes on), then gives FiscalCodes::Timeout. Notifications
// are read between requests, never while one waits: a job's end comes after the
// answer that numbers the job.
class FiscalJobFileDriver : public FiscalDriver {
    Q_OBJECT
public:
    explicit FiscalJobFileDriver(const QString &folder, QObject *parent = nullptr);
    ~FiscalJobFileDriver() override;

    QString folder() const { return m_folder; }
    QString clientId() const { return m_client; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // 1: direct commands also notify their result (off by default).
    void setSendType(int sendType) { m_sendType = sendType; }

    int ActivationMode() const override { return m_mode; }
    int SendType() const override { return m_sendType; }
    int Activate(int mode) override;
    void Deactivate(int mode) override;
    int SendFileToINFolder(const QString &filePath) override;
    int Execute(const QString &fileName) override;
    void AnswerError(int job, int answer) override;
    int LockExclusive() override;
    void UnlockExclusive() override;
    int BeginWorkSession() override;
    void EndWorkSession() override;
    int DirectCommand(const QString &xml, QString &extraInfo) override;
    QString GetErrorDescription(int code) const override;
    // One question at a time: a new one only once the printer took the last.
    void Probe() override;

    // Reads the notifications that have arrived (also run by a timer while active).
    void pollNotifications();

private:
    std::pair<int, QString> request(const QString &head, const QString &payload = {});
    // The request's code; NotActive, and nothing sent, while the driver is not active.
    int requestActive(const QString &head, const QString &payload = {});

    QString m_folder;
    QString m_client;
    int m_mode = 0;
    int m_sendType = 0;
    int m_timeoutMs = 10000;
    qint64 m_seq = 0;
    bool m_requesting = false;
    QList<qint64> m_probes;
    QTimer m_poll;
};
