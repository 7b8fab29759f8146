#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a demo folder (a venue's, a station's) is made of before it is filled.
struct DemoFolderSpec {
    QString owner; // the class a failure names ("DemoVenue")
    QString folder;
    QString markerName; // the file that tells the folder is a demo of this kind
    QByteArray markerText;
    QString notADemo; // the refusal of a folder holding something else; %1 is the folder
    QStringList subFolders;
};

// Makes the folder ready: a folder holding something else than a demo of this kind is
// refused, a missing one is created, the marker is written first (so that a run stopped
// half way is completed by the next one), then the sub-folders. Any failure throws the
// owner's OperationError for "create".
void PrepareDemoFolder(const DemoFolderSpec &spec);

// The folder holds the marker of a demo of this kind.
bool IsDemoFolder(const QString &folder, const QString &markerName);
