#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

// An INI file with Windows profile semantics: sections and keys match without
// regard to letter case, values are raw text (no list splitting, no escaping, no
// quotes removed), comments and unknown lines survive a write, a missing key gives
// the caller's default, booleans are 0/1. A missing file reads as empty and is
// created on the first write. Every read looks at the file as it is now, so a
// change written by another program is seen at the next read.
//
// Files are read as UTF-8 when valid, else as Windows-1252, and written back in the
// encoding they were read in (new files: UTF-8). CRLF or LF line ends are kept as
// found; new files get CRLF. A write goes to a temporary file renamed over the old
// one, so another program never reads half a file.
class IniFile {
public:
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString fileName() const;
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal text; a value that is not a whole number gives def.
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    // "0" is false, any other number true; a value that is not a number gives def.
    bool readBool(const QString &section, const QString &key, bool def = false) const;
    // Decimal point text ("1.5"); a value that is not a number gives def.
    double readFloat(const QString &section, const QString &key, double def = 0.0) const;

    // A value a typed read met and could not read: that read gave the caller's default.
    // An empty value counts as unset, not as unreadable.
    struct UnreadableValue {
        QString section;
        QString key;
        QString value;
    };
    // The values the typed reads of this object could not read, once per section and key,
    // in the order met; a value mended on disk later stays listed. Each is also written
    // to the Qt log, naming file, section and key, when first met.
    QList<UnreadableValue> unreadableValues() const;
    // Records a value that a caller converting the text itself (a date, a number in a
    // format of its own) could not read, as the typed reads do.
    void noteUnreadable(const QString &section, const QString &key, const QString &value) const;

    // The file as a whole, as it is now.
    enum class State {
        Missing, // no such file: every read gives its default
        Readable,
        CannotOpen, // there, but it cannot be opened (permissions)
        NotText, // binary bytes: not a text file at all
        NoSections, // text without a single [section]: not a settings file
    };
    struct Check {
        State state = State::Missing;
        // Readable, but the last line has no line end: the file was most likely cut
        // short while it was written or copied.
        bool cutShort = false;
        QString lastLine;
    };
    Check check() const;

    // Write one key; the file and the section are created when missing.
    // Throws std::runtime_error (Italian message) when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeFloat(const QString &section, const QString &key, double value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    // Key names of a section, in file order, as spelled in the file.
    QStringList keys(const QString &section) const;
    // key=value lines of a section, as written.
    QStringList sectionValues(const QString &section) const;

    void eraseSection(const QString &section);
    // Replaces every key of a section with the given ones in a single write, so a
    // reader sees either the old section or the new one, never a half-written one.
    // The section keeps its place, its comments and blank lines; a missing section
    // is appended. Later sections of the same name are removed.
    void replaceSection(const QString &section, const QList<std::pair<QString, QString>> &values);
    void deleteKey(const QString &section, const QString &key);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
