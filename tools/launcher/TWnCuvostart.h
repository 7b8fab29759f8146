#pragma once

#include "TCuvostart.h"

#include <QWidget>
#include <memory>

class QMessageBox;
class TInstallLabel;

// The launcher's window: the list of the station's programs, which the launcher
// starts as soon as the window is first shown; it closes when the last one was
// started, which ends the launcher.
class TWnCuvostart : public QWidget, public CuvostartUi {
    Q_OBJECT
public:
    static inline const QString ApplicationTitle = QStringLiteral("Cuvostart");

    explicit TWnCuvostart(const QString &currentFolder, QWidget *parent = nullptr);

    TCuvostart &launcher() { return *m_launcher; }
    TInstallLabel *iLPassaggi() const { return m_iLPassaggi; }

    // The box ShowError shows the text in, with its OK button.
    std::unique_ptr<QMessageBox> ErrorBox(const QString &text);
    void ShowError(const QString &text) override;
    void ShowProgramTexts(const QStringList &texts) override;
    void ProgramStarted(int line, bool waiting) override;
    void ProgramDone(int line) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TCuvostart *m_launcher = nullptr;
    TInstallLabel *m_iLPassaggi = nullptr;
};
