#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class IniFile;

// Stand-in for the system registry: one key/value file per scope.
//  - Machine: what the programs of this installation share (the menu-of-the-day
//    date): <machineFolder>/Registro.ini, by default the program folder's
//    "registry" subfolder.
//  - User: per-user settings (form and grid layouts): <userFolder>/Registro.ini, by
//    default $XDG_CONFIG_HOME/<product>/ (else ~/.config/<product>/).
// Each key is a section named by its path ("Software\Cuvomat"; backslash separated,
// leading and doubled backslashes ignored, no letter case). Values are typed: a value
// read as another type than it was written with is not read (nullopt), as with the
// registry.
//
// The product's key path is an installation setting: [Impostazioni] ChiaveProdotto
// of the machine file; default "Software\Cuvomat", the same for every program.
class Registry {
public:
    enum class Scope { Machine, User };

    explicit Registry(Scope scope);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    // Folders of the two scopes; an empty folder restores the default.
    static void setMachineFolder(const QString &folder);
    static QString machineFolder();
    static void setUserFolder(const QString &folder);
    static QString userFolder();

    // The product's key path; setProductKey overrides the installation setting
    // (empty: back to the setting).
    static void setProductKey(const QString &keyPath);
    static QString productKey();
    static QString defaultProductKey();

    // "\\Software\\Cuvodesk\\" -> "Software\Cuvodesk".
    static QString normalizeKey(const QString &keyPath);

    QString fileName() const;

    bool keyExists(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;
    QStringList valueNames(const QString &key) const;
    // Names of the direct sub-keys, as spelled in the file.
    QStringList subKeys(const QString &key) const;

    std::optional<QString> readString(const QString &key, const QString &name) const;
    std::optional<int> readInteger(const QString &key, const QString &name) const;
    std::optional<double> readFloat(const QString &key, const QString &name) const;
    // Stored as a float: the days since 30/12/1899 (DelphiDateTime). 0 reads as an
    // invalid QDateTime.
    std::optional<QDateTime> readDateTime(const QString &key, const QString &name) const;
    std::optional<QByteArray> readBinary(const QString &key, const QString &name) const;

    // Writes create the key, the file and its folder when missing; they throw
    // std::runtime_error (Italian message) when the file cannot be written.
    void writeString(const QString &key, const QString &name, const QString &value);
    void writeInteger(const QString &key, const QString &name, int value);
    void writeFloat(const QString &key, const QString &name, double value);
    // An invalid date-time is written as 0.
    void writeDateTime(const QString &key, const QString &name, const QDateTime &value);
    void writeBinary(const QString &key, const QString &name, const QByteArray &value);

    void deleteValue(const QString &key, const QString &name);
    // The key, its values and its sub-keys.
    void deleteKey(const QString &key);

private:
    std::optional<QString> raw(
        const QString &key, const QString &name, QLatin1StringView type) const;
    void writeRaw(const QString &key, const QString &name, const QString &text);

    QString m_folder;
    std::unique_ptr<IniFile> m_file;
};
