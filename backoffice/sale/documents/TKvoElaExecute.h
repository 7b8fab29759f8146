#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Dataset;
class TDmElami;

// The fiscal printer reached through a file-exchange service instead of the driver
// component: each direct command goes, in the catalogue's numeric code form, into a job
// file of the working folder ("Scontrino " + yyyymmddhhnnss + job counter + ".txt", the
// command as one CR LF line), which is then copied into the service's input folder.
// Nothing is read back.
//
// Settings, from the program's INI (the executable's name with ".ini" unless another is
// given): [ELA EXECUTE Path] Path (the base folder), Path_IN ("EE_IN"), Path_OUT
// ("EE_OUT"); [ELA EXECUTE CRF Info] Modo (management mode). The input and answer
// folders are known only while the base folder exists.
//
// Failures (a job file already there, a copy that fails) raise std::runtime_error with
// the Italian text; the job file stays in the working folder.
class TKvoElaExecute : public QObject {
    Q_OBJECT
public:
    explicit TKvoElaExecute(QObject *owner = nullptr);
    ~TKvoElaExecute() override;

    void SetIniFileName(const QString &fileName) { m_iniFileName = fileName; }
    QString IniFileName() const;

    // Rereads the settings and builds the folder names.
    void Initialize();
    // Sends the command's code line and, when it has one, its reset; the number of the
    // last job sent.
    int InviaComandoDiretto(int command, const QString &parameter = {});
    bool ModoGestionale() const { return m_modo; }
    // The header lines of this driver: never filled by it.
    Dataset *HeaderTable();

    QString BasePath() const { return m_base; }
    QString PathIN() const { return m_in; }
    QString PathOUT() const { return m_out; }
    QString WorkFolder() const { return m_work; }
    int JobCounter() const { return m_jobs; }

    int InternalStampa(const QString &text);

private:
    QString jobFileName() const;
    static void SaveToFile(const QString &text, const QString &fileName);
    [[nodiscard]] bool SendFileToINFolder(const QString &fileName) const;

    std::unique_ptr<TDmElami> m_header;
    QString m_iniFileName;
    QString m_base;
    QString m_in;
    QString m_out;
    QString m_work;
    bool m_modo = false;
    int m_jobs = 0;
};
