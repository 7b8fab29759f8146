#pragma once

#include <QDialog>

struct BuildInfo;
class QLabel;

// The program's own lines of the about box; by default the handheld server's.
struct AboutTexts {
    QString product = QStringLiteral("Gorvik");
    QString description = QStringLiteral("Monitoraggio dei palmari");
    QString company = QStringLiteral("Gorvik - server ordini palmari");
};

// The about box: application title and icon, program name and description, the build
// text of the program showing it, operating system and physical memory.
class TWnAbout : public QDialog {
    Q_OBJECT
public:
    explicit TWnAbout(
        const BuildInfo &build, QWidget *parent = nullptr, const AboutTexts &texts = {});
    ~TWnAbout() override;

    QLabel *LbAppTitle = nullptr;
    QLabel *LbProductName = nullptr;
    QLabel *LbDescription = nullptr;
    QLabel *LbVersionLabel = nullptr;
    QLabel *ImApplicationIcon = nullptr;
    QLabel *OS = nullptr;
    QLabel *PhysMem = nullptr;

    // "Linux 6.1": the system's name and its kernel's major and minor version.
    static QString systemText();
    // Total physical memory in KB, with thousands separators and " KB".
    static QString memoryText(quint64 bytes);
    static quint64 physicalMemory();
};

// Shows the about box modally, unless one is open already.
void ShowAbout(const BuildInfo &build);
// True while an about box exists.
bool AboutIsOpen();
