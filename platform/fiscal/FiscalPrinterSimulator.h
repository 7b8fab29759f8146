#pragma once

#include "FiscalJournal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// A simulated fiscal printer on the exchange folder of FiscalJobFileDriver: it answers
// requests, runs job files from the input folder into its electronic journal, runs the
// direct commands and info queries, and raises the job, error and command
// notifications. It can be made busy (exclusive access refused with -5014, jobs held),
// out of paper (jobs stop with error 1011 until the operator goes on) or silent (no
// answer at all), from the tests or from the settings file "fiscalsim.ini" in the folder.
// A job is known by its file name: one handed over again while queued or after it
// printed is the same job, answered with its number and never printed twice.
class FiscalPrinterSimulator : public QObject {
    Q_OBJECT
public:
    struct Settings {
        bool busy = false;
        bool paperOut = false;
        bool silent = false;
        QString model = QStringLiteral("CRF 4095");
        QString serial = QStringLiteral("99SIM000001");
        int fonts = 3;
        int rowChars = 36;
        int headerLines = 12;
        int courtesyLines = 4;
        int daysFromLastClose = -1; // -1: counted from the journal's last Z closure
    };

    explicit FiscalPrinterSimulator(const QString &folder, QObject *parent = nullptr);

    void start(int intervalMs = 20);
    void stop();
    // One pass over the pending requests and jobs.
    void processOnce();

    Settings &settings() { return m_settings; }
    // Reads fiscalsim.ini of the folder when it changed ([Stampante] Occupata, FineCarta,
    // Muta, Modello, Matricola, Font, CaratteriRiga, GiorniDaUltimaChiusura).
    void loadSettingsFile();

    const FiscalJournal &journal() const { return m_journal; }
    QStringList display() const { return m_display; }
    QString presetting() const { return m_presetting; }
    int drawerOpenings() const { return m_drawerOpenings; }
    int currentFont() const { return m_font; }
    // Every direct command run, its XML as received.
    QStringList commandLog() const { return m_commandLog; }

    // The file-exchange service of printers reached by code lines: every "*.txt" file of
    // the folder, in name order, has its lines run as numeric commands ("1333",
    // "1070;10", ...) and is then removed. Returns the number of files run. Each line
    // run is logged as "line=result code" in codeLog().
    int runCodeJobs(const QString &inFolder);
    QStringList codeLog() const { return m_codeLog; }
    // The XML command of a code line; empty for a code the printer does not know.
    static QString codeLineXml(const QString &line);
    QString lockOwner() const { return m_lockOwner; }

signals:
    void documentPrinted(int number);

private:
    struct Job {
        int number = 0;
        QString client;
        QString file;
        bool waitingAnswer = false;
    };

    void handleRequest(const QString &client, qint64 seq, const QString &text);
    // COMMAND: one command run at once; numbered, the client is told its number after.
    void handleCommand(
        const QString &client, qint64 seq, bool numbered, const QString &body, bool lockedByOther);
    // EXECUTE: a job file of the in folder queued, once by its name.
    void handleExecute(const QString &client, qint64 seq, const QString &file);
    // ANSWER: the operator's answer to a job waiting for paper; goOn resumes it.
    void handleAnswer(const QString &client, qint64 seq, int number, bool goOn);
    std::pair<int, QString> runCommand(const QString &client, const QString &xml);
    std::pair<int, QString> infoAnswer(int attribute) const;
    std::pair<int, QString> printerInfoAnswer(int attribute) const;
    std::pair<int, QString> lockFor(const QString &client);
    void runJobs();
    void finishJob(const Job &job, int code);
    void answer(const QString &client, qint64 seq, int code, const QString &extra = {});
    void notify(const QString &client, const QString &text);
    int daysFromLastClose() const;

    QString m_folder;
    Settings m_settings;
    QDateTime m_settingsStamp;
    FiscalJournal m_journal;
    QTimer m_timer;
    QList<Job> m_jobs;
    QString m_lockOwner;
    QDateTime m_lockTouched;
    QHash<QString, int> m_commandNumbers;
    qint64 m_notificationSeq = 0;
    QStringList m_display {QString(), QString()};
    QString m_presetting;
    QStringList m_commandLog;
    QStringList m_codeLog;
    int m_drawerOpenings = 0;
    int m_font = 1;
};
