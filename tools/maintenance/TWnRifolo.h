#pragma once

#include "TDmRifolo.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

// The maintenance program's window: the buttons on the left, the list of the
// suite's programs found open on the right, the step being run in the status bar.
// A maintenance run that completes closes the window, which ends the program.
class TWnRifolo : public QWidget, public RifoloUi {
    Q_OBJECT
public:
    static inline const QString ApplicationTitle = QStringLiteral("Rifolo");

    // iniMessages: where a missing INI of the program is told (the maintenance module's).
    TWnRifolo(const QString &currentFolder, const QString &engineConfigFile,
        IniMessageSink &iniMessages, QWidget *parent = nullptr);

    TDmRifolo &dm() { return *m_dm; }
    QTableWidget *DGAttivi() const { return m_dgAttivi; }
    QStatusBar *StatBar() const { return m_statBar; }
    QPushButton *BtnTest() const { return m_btnTest; }
    QPushButton *BtnRifolo() const { return m_btnRifolo; }

    void ShowInformation(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowError(const QString &text) override;
    void ShowStatus(const QString &text) override;
    void SetBusy(bool busy) override;

    // Messages are also handed here (tests read them; without a display they go to
    // the log instead of a box nobody could close).
    QStringList shownMessages() const { return m_messages; }

private:
    void TestClick();
    void RifoloClick();
    void HelpClick();
    void ShowRunningList();
    void message(int kind, const QString &text);

    TDmRifolo *m_dm = nullptr;
    QPushButton *m_btnTest = nullptr;
    QPushButton *m_btnRifolo = nullptr;
    QTableWidget *m_dgAttivi = nullptr;
    QStatusBar *m_statBar = nullptr;
    QStringList m_messages;
};
