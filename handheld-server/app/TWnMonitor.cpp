#include "TWnMonitor.h"

#include "CodePage.h"
#include "MemTable.h"
#include "OperationError.h"
#include "RelayServer.h"
#include "ServerBuild.h"
#include "ServerLog.h"
#include "SystemClock.h"
#include "TWnAbout.h"
#include "TableChange.h"
#include "UIniParams.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const char *const ServerReady = "NESSUN PALMARE COLLEGATO: SERVER PRONTO";

// A port setting read as the original did: a whole number, else a conversion error.
quint16 portNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        throw OperationError(
            QStringLiteral("TWnMonitor.FormCreate: '%1' non è un valore intero valido").arg(text));
    return quint16(port);
}

QLabel *panel(const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumHeight(22);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QIcon serverIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(8, 2, 16, 28, 3, 3);
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(11, 5, 10, 12);
    p.setBrush(Qt::white);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(11 + c * 4, 19 + r * 3, 2, 2);
    return QIcon(pm);
}

} // namespace

TWnMonitor::TWnMonitor(ProgramIni &settings, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_cdsClients(std::make_unique<MemTable>())
    , m_socketPalm(new QTcpServer(this))
    , m_socketClient(new RelayServer(this))
    , m_allowList(GetIndirizziConsentiti(m_settings))
{
    setObjectName(QStringLiteral("WnMonitor"));
    setWindowIcon(serverIcon());
    m_cdsClients->addField(QStringLiteral("ID"), FieldKind::Long);
    m_cdsClients->addField(QStringLiteral("NOME"), FieldKind::Alpha, 50);
    m_cdsClients->addField(QStringLiteral("STATO"), FieldKind::Alpha, 40);
    m_cdsClients->addField(QStringLiteral("COMANDA"), FieldKind::Memo);
    m_cdsClients->addField(QStringLiteral("CRC"), FieldKind::Alpha, 255);
    m_cdsClients->addField(QStringLiteral("PALMARE"), FieldKind::Long);
    m_cdsClients->addField(QStringLiteral("TAVOLO"), FieldKind::Long);
    buildUi();
    // The grid follows the exchanges a few times a second at most, and only
    // while it can be seen.
    m_aggiornaGriglia = new QTimer(this);
    m_aggiornaGriglia->setSingleShot(true);
    m_aggiornaGriglia->setInterval(100);
    connect(m_aggiornaGriglia, &QTimer::timeout, this, &TWnMonitor::refreshClientGrid);
    connect(m_cdsClients.get(), &Dataset::dataChanged, this, [this] {
        if (!m_aggiornaGriglia->isActive())
            m_aggiornaGriglia->start();
    });

    // The title names the build, so a station's report says which server it ran.
    setWindowTitle(
        QStringLiteral("Monitoraggio Acquisizione Comande - ") + BuildNumberText(ServerBuild));
    // No handheld connected yet: the client grid starts empty.
    m_connectionCount = 0;
    m_connectionNumber = 0;
    InizializzaClients();
    // The table-change message the sale stations are told through.
    m_tableMessageId = TableChange::messageId();
    m_pnMessageId->setText(QString::number(m_tableMessageId));
    // The import counter shown on the monitor starts from zero.
    m_importCounter = 0;
    m_importRunning = false;
    m_pnCounter->setText(QStringLiteral("0"));
    // When the server was started, for whoever reads the monitor.
    const QDateTime now = SystemClock::now();
    m_pnDateActivation->setText(now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
        + now.toString(QStringLiteral("HH:mm")));
    // The tray icon, and the check of the import errors every 15 seconds.
    buildTrayIcon();
    m_tmErrorsVerify = new QTimer(this);
    m_tmErrorsVerify->setObjectName(QStringLiteral("TmErrorsVerify"));
    m_tmErrorsVerify->setInterval(15000);
    connect(m_tmErrorsVerify, &QTimer::timeout, this, &TWnMonitor::TmErrorsVerifyTimer);
    m_tmErrorsVerify->start();

    connect(m_socketPalm, &QTcpServer::newConnection, this, &TWnMonitor::onHandheldConnection);
    connect(m_socketClient, &RelayServer::clientConnected, this,
        [this](const QString &a) { relayClientChanged(a, true); });
    connect(m_socketClient, &RelayServer::clientDisconnected, this,
        [this](const QString &a) { relayClientChanged(a, false); });
    for (const QString &entry : m_allowList.invalidEntries())
        monitorLine(QStringLiteral("Indirizzo consentito non valido ignorato: ") + entry);

    try {
        // The handhelds' TCP port from the settings.
        m_pnPortaTcp->setText(GetPortaTcp(m_settings));
        // The relay clients kept up to date, when the settings ask for it.
        m_aggiornaClient = GetAggiornaClient(m_settings);
        ConnessioneAlClient();
        // Last, the server the handhelds connect to.
        openHandheldServer();
    } catch (const std::exception &e) {
        // As a failed conversion in the original: the rest of the set-up is skipped.
        monitorLine(QString::fromUtf8(e.what()));
        qWarning("%s", e.what());
    }
}

TWnMonitor::~TWnMonitor()
{
    // Before anything of the window goes: a socket destroyed with its server
    // would otherwise report its disconnection to a half-destroyed window.
    ChiudiConnessioni();
    ScriviLogLista(m_lbFile, QStringLiteral("Comande.Log"));
    ScriviLogLista(m_lbMonitor, QStringLiteral("Monitor.Log"));
}

void TWnMonitor::ChiudiConnessioni()
{
    m_tmErrorsVerify->stop();
    m_socketPalm->disconnect(this);
    m_socketPalm->close();
    ChiudiSocket(m_sockets, this);
    m_clientData.clear();
    m_socketClient->disconnect(this);
    m_socketClient->ChiudiConnessioni();
}

void TWnMonitor::Log(ListaMonitor lista, const QString &riga)
{
    QListWidget *box = lista == ListaMonitor::LbFile ? m_lbFile : m_lbMonitor;
    box->addItem(riga);
    // The lists grow by a dozen lines an order: they scroll once the burst is
    // over, and only while someone can see them.
    if (!m_scorrimento->isActive())
        m_scorrimento->start();
}

void TWnMonitor::scorriListe()
{
    if (!isVisible())
        return;
    m_lbFile->scrollToBottom();
    m_lbMonitor->scrollToBottom();
}

void TWnMonitor::buildUi()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(buildPanels());
    layout->addLayout(buildRelayPanels());
    buildGrid();
    layout->addWidget(m_grid, 1);
    layout->addLayout(buildLists(), 2);
    layout->addLayout(buildButtons());
    setCentralWidget(central);
    buildStatusBar();
    resize(860, 620);
}

// The activation, counter, message and port panels, and the general state under them.
QGridLayout *TWnMonitor::buildPanels()
{
    auto *top = new QGridLayout;
    m_pnDateActivation = panel();
    m_pnCounter = panel();
    m_pnMessageId = panel();
    m_pnPortaTcp = panel();
    m_pnCom = panel();
    m_pnCom->setStyleSheet(QStringLiteral("font-weight: bold"));
    // A long state (a port that cannot be opened) goes on a second line, not off the edge.
    m_pnCom->setWordWrap(true);
    const QPair<QString, QLabel *> panels[] = {
        {QStringLiteral("Attivazione"), m_pnDateActivation},
        {QStringLiteral("Iterazioni"), m_pnCounter},
        {QStringLiteral("Windows Msg"), m_pnMessageId},
        {QStringLiteral("Porta TCP"), m_pnPortaTcp},
    };
    int col = 0;
    for (const auto &p : panels) {
        top->addWidget(new QLabel(p.first), 0, col);
        top->addWidget(p.second, 1, col);
        ++col;
    }
    top->addWidget(new QLabel(QStringLiteral("Stato  generale")), 2, 0, 1, 4);
    top->addWidget(m_pnCom, 3, 0, 1, 4);
    return top;
}

// The relay clients' panels, hidden until a client connects.
QGridLayout *TWnMonitor::buildRelayPanels()
{
    auto *relay = new QGridLayout;
    for (int n = 0; n < 4; ++n) {
        m_lbClient[n] = new QLabel;
        m_pnClient[n] = panel();
        m_lbClient[n]->hide();
        m_pnClient[n]->hide();
        relay->addWidget(m_lbClient[n], 0, n);
        relay->addWidget(m_pnClient[n], 1, n);
    }
    return relay;
}

// The handhelds' grid: each one's communication and its current order.
void TWnMonitor::buildGrid()
{
    m_grid = new QTableWidget(0, 3);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Palmare"),
        QStringLiteral("Stato comunicazione"), QStringLiteral("Comanda attuale")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 200);
    m_grid->setColumnWidth(1, 240);
}

// The orders' list and the monitor's list, scrolled to their ends a little after they grow.
QGridLayout *TWnMonitor::buildLists()
{
    auto *lists = new QGridLayout;
    m_lbFile = new QListWidget;
    m_lbMonitor = new QListWidget;
    // One line of text each: the view need not measure every item.
    m_lbFile->setUniformItemSizes(true);
    m_lbMonitor->setUniformItemSizes(true);
    m_scorrimento = new QTimer(this);
    m_scorrimento->setSingleShot(true);
    m_scorrimento->setInterval(100);
    connect(m_scorrimento, &QTimer::timeout, this, &TWnMonitor::scorriListe);
    lists->addWidget(new QLabel(QStringLiteral("Lista comande")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Monitor")), 0, 1);
    lists->addWidget(m_lbFile, 1, 0);
    lists->addWidget(m_lbMonitor, 1, 1);
    return lists;
}

QHBoxLayout *TWnMonitor::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    auto *btnNascondi = new QPushButton(QStringLiteral("NASCONDI"));
    auto *btnChiudi = new QPushButton(QStringLiteral("CHIUDI"));
    btnNascondi->setObjectName(QStringLiteral("BtnNascondi"));
    btnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
    buttons->addStretch();
    buttons->addWidget(btnNascondi);
    buttons->addWidget(btnChiudi);
    connect(btnChiudi, &QPushButton::clicked, this, &TWnMonitor::Chiudi);
    connect(btnNascondi, &QPushButton::clicked, this, &TWnMonitor::Nascondi);
    return buttons;
}

void TWnMonitor::buildStatusBar()
{
    // Five panels: 1 the gauge and 3 the error glyph, both off until used.
    m_gauge = new QProgressBar;
    m_gauge->setRange(0, 0);
    m_gauge->setMaximumWidth(120);
    m_gauge->setEnabled(false);
    m_gauge->setVisible(false);
    m_errorGlyph = new QLabel;
    m_errorGlyph->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    m_errorGlyph->setEnabled(false);
    statusBar()->addWidget(new QLabel, 1);
    statusBar()->addWidget(m_gauge);
    statusBar()->addWidget(new QLabel, 1);
    statusBar()->addWidget(m_errorGlyph);
    statusBar()->addWidget(new QLabel, 1);
}

void TWnMonitor::buildTrayIcon()
{
    // Without a notification area the window itself stays the way in.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayMenu = new QMenu(this);
    QAction *dettagli
        = m_trayMenu->addAction(QStringLiteral("Dettagli"), this, &TWnMonitor::showDetails);
    m_trayMenu->setDefaultAction(dettagli);
    m_trayMenu->addAction(QStringLiteral("Informazioni"), this, [] { ShowAbout(ServerBuild); });
    m_trayMenu->addAction(QStringLiteral("Proprietà"))->setEnabled(false);
    m_trayMenu->addAction(QStringLiteral("Funzioni"))->setEnabled(false);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Chiudi"), this, &TWnMonitor::Chiudi);
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setToolTip(QCoreApplication::applicationName());
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                showDetails();
        });
    m_trayIcon->show();
}

void TWnMonitor::Nascondi()
{
    showMinimized();
    // Without a window manager nothing takes a minimised window off the screen: the
    // monitor goes behind the station's other windows, which the operator then sees.
    if (!m_trayIcon)
        lower();
}

void TWnMonitor::showDetails()
{
    showNormal();
    raise();
    activateWindow();
}

void TWnMonitor::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // What changed while nobody could see it.
    refreshClientGrid();
    m_scorrimento->start();
}

void TWnMonitor::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible()) {
        refreshClientGrid();
        m_scorrimento->start();
    }
    // With a notification-area icon a minimised window leaves the task bar.
    if (event->type() == QEvent::WindowStateChange && m_trayIcon && isMinimized())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void TWnMonitor::closeEvent(QCloseEvent *event)
{
    // Only "CHIUDI" or the icon's "Chiudi" end the server.
    event->ignore();
}

void TWnMonitor::Chiudi()
{
    const QString question
        = QStringLiteral("Confermare la chiusura di ") + QCoreApplication::applicationName();
    bool yes = false;
    if (m_confirm) {
        yes = m_confirm(question);
    } else {
        yes = QMessageBox::question(this, QCoreApplication::applicationName(), question,
                  QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    if (yes)
        emit closeConfirmed();
}

void TWnMonitor::InizializzaClients()
{
    m_cdsClients->close();
    m_cdsClients->open();
    refreshClientGrid();
}

void TWnMonitor::AggiungiClient(int number, const QString &name, const QString &state)
{
    m_cdsClients->append();
    m_cdsClients->setValue(QStringLiteral("ID"), number);
    m_cdsClients->setValue(QStringLiteral("NOME"), name);
    m_cdsClients->setValue(QStringLiteral("STATO"), state);
    m_cdsClients->post();
}

void TWnMonitor::EliminaClient(int number)
{
    if (m_cdsClients->locate(QStringLiteral("ID"), {number}))
        m_cdsClients->deleteRecord();
}

void TWnMonitor::refreshClientGrid()
{
    if (!m_grid || !m_cdsClients->active() || !isVisible())
        return;
    const int rows = m_cdsClients->recordCount();
    const int nome = m_cdsClients->fieldIndex(QStringLiteral("NOME"));
    const int stato = m_cdsClients->fieldIndex(QStringLiteral("STATO"));
    const int comanda = m_cdsClients->fieldIndex(QStringLiteral("COMANDA"));
    m_grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QString texts[] = {m_cdsClients->valueAt(r + 1, nome).toString(),
            m_cdsClients->valueAt(r + 1, stato).toString(),
            m_cdsClients->valueAt(r + 1, comanda).toString().left(255)};
        for (int c = 0; c < 3; ++c) {
            auto *item = m_grid->item(r, c);
            if (!item)
                m_grid->setItem(r, c, item = new QTableWidgetItem);
            item->setText(texts[c]);
        }
    }
}

void TWnMonitor::ConnessioneAlClient()
{
    const QString portClient = GetPortClient(m_settings);
    const quint16 port = portNumber(portClient);
    m_nrClient = m_aggiornaClient ? GetNrClient(m_settings) : 0;
    // The window has four relay panels: further clients are not shown nor served.
    m_nrClient = qBound(0, m_nrClient, 4);
    QStringList configured;
    for (int n = 1; n <= m_nrClient; ++n) {
        const QString ip = GetIpClient(m_settings, QStringLiteral("IpClient%1").arg(n));
        configured << ip;
        m_lbClient[n - 1]->setText(ip);
        m_lbClient[n - 1]->setVisible(true);
        m_pnClient[n - 1]->setText(QStringLiteral("DISATTIVO"));
        m_pnClient[n - 1]->setVisible(true);
    }
    m_socketClient->setConfiguredAddresses(configured);
    if (!m_socketClient->listen(QHostAddress::Any, port))
        monitorLine(QStringLiteral("Impossibile aprire la porta %1 dei client: %2")
                        .arg(portClient, m_socketClient->errorString()));
}

void TWnMonitor::openHandheldServer()
{
    const QString porta = m_pnPortaTcp->text();
    if (porta.isEmpty()) {
        m_pnCom->setText(QStringLiteral("PORTA TCP NON IMPOSTATA, CHIAMARE ASSISTENZA"));
        return;
    }
    const quint16 port = portNumber(porta);
    if (m_socketPalm->listen(QHostAddress::Any, port)) {
        m_pnCom->setText(QLatin1String(ServerReady));
        return;
    }
    // The handhelds cannot connect: the general state says so, and which port; the
    // monitor keeps it with the system's reason.
    const QString stato = m_socketPalm->serverError() == QAbstractSocket::AddressInUseError
        ? QStringLiteral("PORTA TCP %1 GIÀ IN USO DA UN ALTRO PROGRAMMA: I PALMARI NON "
                         "POSSONO COLLEGARSI")
              .arg(port)
        : QStringLiteral("PORTA TCP %1 NON DISPONIBILE: I PALMARI NON POSSONO COLLEGARSI")
              .arg(port);
    m_pnCom->setText(stato);
    m_pnCom->setToolTip(m_socketPalm->errorString());
    monitorLine(stato);
    monitorLine(QStringLiteral("Impossibile aprire la porta TCP %1: %2")
                    .arg(porta, m_socketPalm->errorString()));
}

void TWnMonitor::monitorLine(const QString &text)
{
    Log(ListaMonitor::LbMonitor, text);
}

void TWnMonitor::showConnectionCount()
{
    if (m_connectionCount <= 0)
        m_pnCom->setText(QLatin1String(ServerReady));
    else
        m_pnCom->setText(
            QStringLiteral("ATTUALMENTE CI SONO %1 PALMARI COLLEGATI").arg(m_connectionCount));
    m_pnCom->repaint();
}

void TWnMonitor::onHandheldConnection()
{
    while (QTcpSocket *socket = m_socketPalm->nextPendingConnection()) {
        const QString address = PeerAddressText(socket->peerAddress());
        if (!m_allowList.allows(socket->peerAddress())) {
            monitorLine(QStringLiteral("Connessione rifiutata da %1: indirizzo non consentito")
                            .arg(address));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_sockets.append(socket);
        connect(
            socket, &QTcpSocket::readyRead, this, [this, socket] { SocketPalmClientRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this,
            [this, socket] { SocketPalmClientDisconnect(socket); });
        // Socket errors are not shown; a lost connection is seen by its disconnection.
    }
}

void TWnMonitor::SocketPalmClientRead(QTcpSocket *socket)
{
    QString text;
    auto data = m_clientData.find(socket);
    if (data == m_clientData.end()) {
        ++m_connectionCount;
        ++m_connectionNumber;
        showConnectionCount();
        text = CodePage::fromSingleByte(socket->readAll());
        data = m_clientData.insert(socket, TClientData {text.mid(4), m_connectionNumber});
        AggiungiClient(m_connectionNumber,
            data->name + QStringLiteral(" (") + PeerAddressText(socket->peerAddress())
                + QLatin1Char(')'),
            QStringLiteral("INIZIO COMUNICAZIONE"));
    } else {
        text = CodePage::fromSingleByte(socket->readAll());
    }
    const TClientData client = *data;
    // The text only joins the queue of commands: the read returns at once, and
    // the yield happens before each command runs (CodaComandi).
    if (m_onText) {
        m_onText(socket, client.number, client.name, text);
        return;
    }
    const QDateTime now = SystemClock::now();
    ServerLog::append(QStringLiteral("Stringhe.log"),
        {client.name + QLatin1Char(' ') + ServerLog::dateText(now) + QLatin1Char(' ')
            + ServerLog::timeText(now) + QStringLiteral(">>") + text});
}

void TWnMonitor::SocketPalmClientDisconnect(QTcpSocket *socket)
{
    const auto data = m_clientData.find(socket);
    // Only identified connections were counted, so a silent one cannot drive the
    // count below zero.
    if (data != m_clientData.end()) {
        m_connectionCount = qMax(0, m_connectionCount - 1);
        EliminaClient(data->number);
        m_clientData.erase(data);
    }
    showConnectionCount();
    m_sockets.removeAll(socket);
    socket->disconnect(this);
    socket->deleteLater();
}

void TWnMonitor::relayClientChanged(const QString &address, bool connected)
{
    for (int n = 0; n < m_nrClient; ++n) {
        if (m_lbClient[n]->text() == address) {
            m_pnClient[n]->setText(
                connected ? QStringLiteral("ATTIVO") : QStringLiteral("DISATTIVO"));
            return;
        }
    }
}

QString TWnMonitor::relayClientState(int n) const
{
    if (n < 1 || n > 4 || !m_pnClient[n - 1]->isVisibleTo(this))
        return {};
    return m_pnClient[n - 1]->text();
}

void TWnMonitor::setImportRunning(bool running)
{
    m_importRunning = running;
    m_gauge->setEnabled(running);
    m_gauge->setVisible(running);
}

void TWnMonitor::incrementImportCounter()
{
    ++m_importCounter;
    m_pnCounter->setText(QString::number(m_importCounter));
}

bool TWnMonitor::errorGlyphEnabled() const
{
    return m_errorGlyph->isEnabled();
}

void TWnMonitor::setErrorGlyphEnabled(bool enabled)
{
    m_errorGlyph->setEnabled(enabled);
}

void TWnMonitor::TmErrorsVerifyTimer()
{
    if (m_importRunning)
        return;
    setErrorGlyphEnabled(m_errorsCheck && m_errorsCheck());
}

void TWnMonitor::AttesaMessaggi(int a, int b)
{
    const int rounds = 10000 * a + 1000 * b;
    if (rounds < 0)
        return;
    // The events already pending, not a fixed number of rounds: the first round
    // that finds nothing ends the yield.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    for (int i = 0; i <= rounds; ++i) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

void TWnMonitor::ScriviLogLista(QListWidget *list, const QString &suffix)
{
    const QDateTime now = SystemClock::now();
    QStringList lines {QString(),
        QStringLiteral("Data e ora di chiusura di cuvormonitor: ") + ServerLog::dateText(now)
            + QLatin1Char(' ') + ServerLog::timeText(now)};
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    lines << QString(64, QLatin1Char('*'));
    ServerLog::append(suffix, lines);
}
