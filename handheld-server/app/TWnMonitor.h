#pragma once

#include "AddressAllowList.h"
#include "LogMonitor.h"
#include "TClientData.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class MemTable;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTableWidget;
class QTcpServer;
class QTcpSocket;
class QTimer;
class ProgramIni;
class RelayServer;

// The handheld server's monitor window: the handheld server (SocketPalm, on
// [Palmare] PortaTcp) and the relay server (SocketClient, on [Client] PortClient),
// the connected handhelds (CDSClients), the received orders (LbFile), what the
// import did (LbMonitor), the relay clients and the status panels. Its lists are
// appended to GorvikComande.Log and GorvikMonitor.Log when it is destroyed.
class TWnMonitor : public QMainWindow {
    Q_OBJECT
public:
    explicit TWnMonitor(ProgramIni &settings, QWidget *parent = nullptr);
    ~TWnMonitor() override;

    // --- services for the protocol and the import
    MemTable &CDSClients() { return *m_cdsClients; }
    QListWidget *LbFile() const { return m_lbFile; }
    QListWidget *LbMonitor() const { return m_lbMonitor; }
    QLabel *PnCom() const { return m_pnCom; }
    QLabel *PnCounter() const { return m_pnCounter; }
    RelayServer &SocketClient() const { return *m_socketClient; }
    QTcpServer &SocketPalm() const { return *m_socketPalm; }
    bool aggiornaClient() const { return m_aggiornaClient; }
    quint32 tableMessageId() const { return m_tableMessageId; }
    int connectionCount() const { return m_connectionCount; }
    int relayClientCount() const { return m_nrClient; }
    QString relayClientState(int n) const; // PnClient<n>, n = 1..4

    // Import counter and flags (status bar panel 1 the gauge, 3 the error glyph).
    bool importRunning() const { return m_importRunning; }
    void setImportRunning(bool running);
    int importCounter() const { return m_importCounter; }
    void incrementImportCounter();
    bool errorGlyphEnabled() const;
    void setErrorGlyphEnabled(bool enabled);

    // Each text received on a handheld connection goes here, with the connection's
    // socket, number and handheld name. Without a handler the text is only logged to
    // <title>Stringhe.log and nothing is replied.
    using ReceivedTextHandler = std::function<void(
        QTcpSocket *socket, int connectionNumber, const QString &name, const QString &text)>;
    void setReceivedTextHandler(ReceivedTextHandler handler) { m_onText = std::move(handler); }

    // Whether table T_Errors holds rows (asked every 15 s while no import runs).
    void setErrorsCheck(std::function<bool()> check) { m_errorsCheck = std::move(check); }
    // The closing question; tests answer it. Default: a Yes/No message box.
    void setCloseConfirmation(std::function<bool(const QString &)> ask)
    {
        m_confirm = std::move(ask);
    }

    // "CHIUDI" and the icon menu's "Chiudi": asks, and on Yes emits closeConfirmed.
    void Chiudi();
    // "NASCONDI": minimises the window (into the notification area when there is one).
    void Nascondi();

    // Appends a line to LbFile or LbMonitor (the log of the server's operations).
    void Log(ListaMonitor lista, const QString &riga);

    // The end of the service: neither server listens any more and every
    // connection is closed; nothing more is read. The lists stay.
    void ChiudiConnessioni();

    // Yields to the event loop: the events already pending are served, at most
    // 10000 * a + 1000 * b + 1 rounds, ending at the first round that finds
    // nothing (nothing when the count is negative).
    static void AttesaMessaggi(int a, int b);

signals:
    // The operator confirmed the closing: release the table lock and end.
    void closeConfirmed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QGridLayout *buildPanels();
    QGridLayout *buildRelayPanels();
    void buildGrid();
    QGridLayout *buildLists();
    QHBoxLayout *buildButtons();
    void buildStatusBar();
    void buildTrayIcon();
    void InizializzaClients();
    void AggiungiClient(int number, const QString &name, const QString &state);
    void EliminaClient(int number);
    void ConnessioneAlClient();
    void openHandheldServer();
    void ScriviLogLista(QListWidget *list, const QString &suffix);
    void refreshClientGrid();
    void showConnectionCount();
    void monitorLine(const QString &text);
    void scorriListe();

    void onHandheldConnection();
    void SocketPalmClientRead(QTcpSocket *socket);
    void SocketPalmClientDisconnect(QTcpSocket *socket);
    void relayClientChanged(const QString &address, bool connected);
    void TmErrorsVerifyTimer();
    void showDetails();

    ProgramIni &m_settings;
    std::unique_ptr<MemTable> m_cdsClients;
    QTcpServer *m_socketPalm = nullptr;
    RelayServer *m_socketClient = nullptr;
    AddressAllowList m_allowList;
    QHash<QTcpSocket *, TClientData> m_clientData;
    QList<QPointer<QTcpSocket>> m_sockets;

    int m_connectionCount = 0;
    int m_connectionNumber = 0;
    quint32 m_tableMessageId = 0;
    bool m_aggiornaClient = false;
    int m_nrClient = 0;
    int m_importCounter = 0;
    bool m_importRunning = false;

    QLabel *m_pnDateActivation = nullptr;
    QLabel *m_pnCounter = nullptr;
    QLabel *m_pnMessageId = nullptr;
    QLabel *m_pnPortaTcp = nullptr;
    QLabel *m_pnCom = nullptr;
    QLabel *m_lbClient[4] = {};
    QLabel *m_pnClient[4] = {};
    QListWidget *m_lbFile = nullptr;
    QListWidget *m_lbMonitor = nullptr;
    QTableWidget *m_grid = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_errorGlyph = nullptr;
    QTimer *m_tmErrorsVerify = nullptr;
    QTimer *m_scorrimento = nullptr;
    QTimer *m_aggiornaGriglia = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;

    ReceivedTextHandler m_onText;
    std::function<bool()> m_errorsCheck;
    std::function<bool(const QString &)> m_confirm;
};
