#pragma once

#include <QString>
#include <memory>

class IniFile;

// Finds the INI files the handheld server, the touch program and the maintenance
// tool read:
//  - the back-office INI: Cuvodesk.ini, else Cuvomat.ini, beside the program, unless
//    the sale INI's [Generale] IniCuvodesk names an existing file;
//  - the sale INI: Tessarino.ini, else Cuvotap.ini, beside the program;
//  - the program's own INI: its name upper-cased + ".INI" (GORVIK.INI, Gorvik.ini).
// Files are looked up without regard to letter case.

// Receives the missing-file messages: programs show them in a dialog
// (IniMessageDialog), tests record them.
class IniMessageSink {
public:
    virtual ~IniMessageSink() = default;
    virtual void showMessage(const QString &text) = 0;
};

// Set path to Cuvodesk.ini (else Cuvomat.ini) of the program folder and return true;
// when neither exists, path is left as it was and false comes back. Tells nobody.
bool FindBackOfficeIni(QString &path);

// The INI files of one run of a program. The program's start-up owns one object and
// hands it to the modules that read settings; each file is located and opened at its
// first use and kept for the run. An IniFile reads its file again whenever the file
// has changed on disk, so a value written by another program is seen at the next
// read. When a file is missing the operator is told once per object and file; reads
// then give their defaults. Main thread only.
//
// Every look-up below tells a missing file to the sink it is given (not owned), or
// writes it to the Qt log without one. A program passes its sink where it first looks
// a file up, at its start; later look-ups find the file located or its message told.
class ProgramIni {
public:
    ProgramIni();
    ~ProgramIni();
    ProgramIni(const ProgramIni &) = delete;
    ProgramIni &operator=(const ProgramIni &) = delete;
    ProgramIni(ProgramIni &&) noexcept;
    ProgramIni &operator=(ProgramIni &&) noexcept;

    // Set path to Cuvodesk.ini (else Cuvomat.ini) of the program folder; when neither
    // exists, path is left as it was and the message is shown once.
    void LocateBackOfficeIni(QString &path, IniMessageSink *sink = nullptr);
    // The same with Tessarino.ini and Cuvotap.ini.
    void LocateSaleIni(QString &path, IniMessageSink *sink = nullptr);
    // Set path to the program's own INI; when missing, path names the file to be (the
    // program's documented name + ".ini") and the message is shown once.
    void LocateOwnIni(QString &path, IniMessageSink *sink = nullptr);

    // The touch program's names of the same locators (same files, same message flags).
    void FindBackOfficeIniPath(QString &path, IniMessageSink *sink = nullptr)
    {
        LocateBackOfficeIni(path, sink);
    }
    void FindSaleIniPath(QString &path, IniMessageSink *sink = nullptr)
    {
        LocateSaleIni(path, sink);
    }

    // The files' objects, created on first use and owned here. GetBackOfficeIni reads
    // the sale INI's [Generale] IniCuvodesk at every call and, while no object exists
    // yet and no file is found, throws std::runtime_error
    // "Ini Cuvodesk non trovato in path: <path>". Once created an object keeps its path.
    IniFile *GetBackOfficeIni(IniMessageSink *sink = nullptr);
    IniFile *GetSaleIni(IniMessageSink *sink = nullptr);
    IniFile *GetServerIni(IniMessageSink *sink = nullptr);

private:
    bool m_backOfficeShown = false;
    bool m_saleShown = false;
    bool m_ownShown = false;
    std::unique_ptr<IniFile> m_backOffice;
    std::unique_ptr<IniFile> m_sale;
    std::unique_ptr<IniFile> m_own;
};

// A path read from an INI value: backslashes as separators and, when relative,
// taken from the program folder. Empty stays empty.
QString IniValuePath(const QString &value);
