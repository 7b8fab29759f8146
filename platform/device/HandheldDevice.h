#pragma once

#include <QString>
#include <optional>

// A handheld in its cradle, as this PC reaches it: the folder where its storage is
// mounted, and a key/value file in that folder standing for the handheld's registry
// ("Registro.ini": one section per key path, "Ident" for \Ident, values as text).
// Paths on the handheld are written its way ("\Programmi\Cuvomat\Data\") and are
// matched without regard to letter case, as the handheld's file system does.
//
// Copies replace the target file whole (a temporary file renamed into place), so a
// copy that fails leaves the old file, never half a file. Failures throw
// std::runtime_error with an Italian message and the system's reason.
class HandheldDevice {
public:
    explicit HandheldDevice(const QString &mountFolder);
    virtual ~HandheldDevice() = default;

    QString mountFolder() const { return m_root; }
    // The handheld is there: its folder exists and can be listed.
    bool isConnected() const;

    // The local path of a file or folder of the handheld; empty when it does not exist.
    QString localPath(const QString &devicePath) const;

    // Copies a file of the handheld to a file of this PC.
    virtual void copyFromDevice(const QString &devicePath, const QString &localFile) const;
    // Copies a file of this PC into a folder of the handheld, under the same name.
    virtual void copyToDevice(const QString &localFile, const QString &deviceFolder) const;

    static QString registryFileName() { return QStringLiteral("Registro.ini"); }
    // Opens the handheld's registry; false when the handheld cannot be reached.
    [[nodiscard]] bool connectRegistry() const;
    // nullopt when the key does not exist; an empty text when only the value is missing.
    std::optional<QString> registryString(const QString &key, const QString &name) const;
    void writeRegistryString(const QString &key, const QString &name, const QString &value);

private:
    QString registryFile() const;
    static QString sectionOf(const QString &key);

    QString m_root;
};
