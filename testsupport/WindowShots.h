#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of the window as `name` into the folder the environment variable
// `folderVariable` names, making the folder when missing; nothing when it is not set.
inline void saveWindowShot(QWidget *window, const char *folderVariable, const QString &name)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name));
}
