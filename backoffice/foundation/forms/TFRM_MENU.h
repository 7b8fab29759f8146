#pragma once

#include "KeyboardLocks.h"
#include "TCurrentUser.h"
#include "TMenuRights.h"

#include <QWidget>
#include <array>
#include <functional>

class Database;
class IniFile;
class QPushButton;
class QLabel;
class TAnalogClock;
class TDeskPrompter;
class TGlobalSettings;
class TPicMultiListBox;
class TRotateLabel3D;
namespace desk {
class TTiledBitmap;
}

// The back office's desktop: the menus the operator's profile allows, the list of the
// chosen menu's items and the status bar. An item opens its form modally; closing the
// menu ends the program (closed signal). The forms come from the dispatch table it is
// given; the settings are the run's, read again at every activation.
class TFRM_MENU : public QWidget {
    Q_OBJECT
public:
    // user: the operator logged in (the rights of the profile, the name shown); forms,
    // settings and the run's settings INI they are read from and written to outlive the
    // menu.
    TFRM_MENU(Database *rrConfig, const TCurrentUser &user, TDeskPrompter &prompter,
        const TMenuDispatch &forms, TGlobalSettings &settings, IniFile &settingsIni,
        QWidget *parent = nullptr);
    ~TFRM_MENU() override;

    const TMenuRights &rights() const { return m_rights; }
    int currentPosition() const { return m_current; }
    QPushButton *menuButton(int i) const { return m_buttons[size_t(i)]; }
    TPicMultiListBox *itemList() const { return m_list; }

    // Selects button position i and lists its items.
    void selectMenu(int position);
    // Opens the form of the selected item; false when nothing was opened.
    bool openSelectedItem();
    // Opens a form by name when the profile lists it and the form exists.
    bool openForm(const QString &formName);
    // "&Uscita": asks, and closes the menu on Yes.
    void askExit();
    // True when formName is built (has a factory).
    bool formAvailable(const QString &formName) const;
    // The lock-key indicators BTN_NUM, BTN_CAPS, BTN_SCRL show the keys' state at every
    // tick of the clock.
    void updateLockKeys();
    void setLockKeysReader(std::function<KeyboardLocks()> reader)
    {
        m_readLocks = std::move(reader);
    }
    QPushButton *lockKeyButton(int i) const { return m_locks[size_t(i)]; }
    // The receipts not printed yet, listed by the exit question: their count, and their
    // lines in *text (see ListUnprintedReceipts). None when unset.
    void setUnprintedReceiptsReader(std::function<int(QString *text)> reader)
    {
        m_unprinted = std::move(reader);
    }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tiled background: the settings' bitmap, else a plain tile.
    void buildBackground();
    // The list panel: the rotated title strip and the item list.
    void buildListPanel();
    // The button panel: the menus' buttons, the exit and the clock.
    void buildButtonPanel();
    // The status bar: operator, date, time and the lock keys.
    void buildStatusBar();
    // The menu buttons the operator's profile may use; the first one selected.
    void loadRights(Database *rrConfig);
    void loadItems();
    void layoutPanels();
    void onActivate();
    void chooseBackground();

    TDeskPrompter &m_prompter;
    const TMenuDispatch &m_forms;
    TGlobalSettings &m_settings;
    IniFile &m_settingsIni;
    TCurrentUser m_currentUser;
    TMenuRights m_rights;
    int m_current = 99;
    desk::TTiledBitmap *m_background;
    QWidget *m_panel1;
    QWidget *m_panel2;
    QWidget *m_panel3;
    QWidget *m_panLeft;
    QWidget *m_panRight;
    TRotateLabel3D *m_logo;
    TRotateLabel3D *m_menuLabel;
    TPicMultiListBox *m_list;
    std::array<QPushButton *, 8> m_buttons {};
    QPushButton *m_exit;
    QPushButton *m_iconize;
    TAnalogClock *m_clock;
    QLabel *m_user;
    QLabel *m_date;
    QLabel *m_time;
    std::array<QPushButton *, 3> m_locks {};
    std::function<KeyboardLocks()> m_readLocks;
    std::function<int(QString *)> m_unprinted;
};
