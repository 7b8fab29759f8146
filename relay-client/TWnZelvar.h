#pragma once

#include "TRelayClient.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class Session;
class TDmZelvar;

// The relay client's only window: connection details and the list of relayed
// tables. It lives in the notification area where there is one (closing the
// window only hides it there) and is minimised otherwise; its menu is also the
// window's context menu, so the program can be ended without a tray.
class TWnZelvar : public QWidget {
    Q_OBJECT
public:
    static inline const QString ApplicationTitle = QStringLiteral("Zelvar");

    // Reads Zelvar.ini, sets the private folder below currentFolder, opens the
    // database, registers "WIN_MSG_TAVOLI" and connects to the server. Throws
    // std::runtime_error (bad PortaTCP) or what the database layer throws. session: the
    // program's engine session, which outlives the window.
    TWnZelvar(Session &session, const QString &currentFolder,
        int reconnectInterval = TRelayClient::DefaultReconnectInterval, QWidget *parent = nullptr);
    ~TWnZelvar() override;

    TRelayClient &Client() { return *m_client; }
    TDmZelvar &dm() { return *m_dm; }
    QString tavoliText() const;
    QString statoComunicazione() const;
    QString messageIdText() const;
    QString portaTcpText() const;
    QString ipServerText() const;
    QMenu *trayMenu() const { return m_menu; }

    // Relays one table: the table-change message on this PC and a line in the list.
    void ClientRead(int table);

    // Ends the program (after "Chiudi" was confirmed, or on SIGTERM).
    void terminate();

    // An error that reached the event loop: listed in the window and logged.
    void MostraErrore(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    void buildMenu();
    void showDetails();
    void showInformation();
    void confirmClose();

    TDmZelvar *m_dm = nullptr;
    TRelayClient *m_client = nullptr;
    QLabel *m_pnMessageId = nullptr;
    QLabel *m_pnPortaTcp = nullptr;
    QLabel *m_pnIpServer = nullptr;
    QLabel *m_pnCom = nullptr;
    QPlainTextEdit *m_mmTavoli = nullptr;
    QPushButton *m_btnChiudi = nullptr;
    QMenu *m_menu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_terminating = false;
};
