/*
 * Builds the relay's window, reads its settings, opens the data module and starts the client, in
 * that order, so a fault in the settings or the database ends construction before any connection
 * is tried. From then on the event loop drives it: a table ID from the client goes to ClientRead,
 * which has the data module post the table's state and then adds a line to the list. Whether there
 * is a tray icon decides how the window is put away and how the user gets it back. The way out is
 * terminate(), whose flag closeEvent checks to tell a real end from a mere close.
 */
#include "TWnZelvar.h"

#include "OperationError.h"
#include "TDmZelvar.h"
#include "TableChange.h"
#include "UtilsBuildNumber.h"
#include "ZelvarBuild.h"
#include "ZelvarIni.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// The list scrolls; a relay that runs for weeks keeps only the latest lines.
constexpr int MaxTavoliLines = 5000;
}

TWnZelvar::TWnZelvar(
    Session &session, const QString &currentFolder, int reconnectInterval, QWidget *parent)
    : QWidget(parent)
{
    // The widgets come first because the steps below write into them. They are children of this
    // window, so a throw further down still deletes them with the QWidget base.
    buildWidgets();
    buildMenu();
    setWindowTitle(ApplicationTitle + QStringLiteral(" - ") + BuildNumberText(ZelvarBuild));

    const ZelvarIni ini = ZelvarIni::read();
    m_dm = new TDmZelvar(session, ZelvarPrivateDirPath(currentFolder, ini.privateDir), this);

    // Set before the client starts: while the ID is 0 a relayed table posts nothing.
    const quint32 msgId = TableChange::messageId();
    m_dm->setTableMessageId(msgId);
    m_pnMessageId->setText(QString::number(msgId));

    m_pnPortaTcp->setText(ini.portaTcp);
    m_pnIpServer->setText(ini.ipServer);
    bool ok = false;
    // Blanks around the number are accepted, but the rest must be a decimal that fits 16 bits: "
    // 4097 " passes, "40a" and "65536" throw. The range check also keeps the quint16 cast below
    // from cutting the value.
    const uint port = ini.portaTcp.trimmed().toUInt(&ok);
    if (!ok || port > 65535)
        throw OperationError(
            QStringLiteral("TWnZelvar.Create: \"%1\" non è un valore valido per PortaTCP")
                .arg(ini.portaTcp));

    m_client = new TRelayClient(this);
    m_client->setServer(ini.ipServer, quint16(port));
    m_client->setReconnectInterval(reconnectInterval);
    // Connected before start(), so that the first status change reaches the label, which is empty
    // until then.
    connect(m_client, &TRelayClient::statusChanged, m_pnCom, &QLabel::setText);
    connect(m_client, &TRelayClient::tableReceived, this, &TWnZelvar::ClientRead);
    m_client->start();

    // With a tray only the icon appears and the window stays hidden until showDetails().
    if (m_tray)
        m_tray->show();
    else
        showMinimized();
}

TWnZelvar::~TWnZelvar() = default;

void TWnZelvar::buildWidgets()
{
    m_pnMessageId = new QLabel(this);
    m_pnPortaTcp = new QLabel(this);
    m_pnIpServer = new QLabel(this);
    m_pnCom = new QLabel(this);
    m_mmTavoli = new QPlainTextEdit(this);
    m_mmTavoli->setReadOnly(true);
    m_mmTavoli->setMaximumBlockCount(MaxTavoliLines);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Windows Msg"), m_pnMessageId);
    form->addRow(QStringLiteral("Porta TCP"), m_pnPortaTcp);
    form->addRow(QStringLiteral("Indirizzo Ip Server"), m_pnIpServer);
    form->addRow(QStringLiteral("Stato comunicazione"), m_pnCom);
    // Without a notification area the icon's menu has no place on the screen: the window
    // offers its "Chiudi" itself.
    m_btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    m_btnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
    connect(m_btnChiudi, &QPushButton::clicked, this, &TWnZelvar::confirmClose);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_mmTavoli);
    layout->addLayout(buttons);
    resize(360, 300);
}

void TWnZelvar::buildMenu()
{
    m_menu = new QMenu(this);
    QAction *dettagli
        = m_menu->addAction(QStringLiteral("Dettagli"), this, &TWnZelvar::showDetails);
    m_menu->setDefaultAction(dettagli);
    m_menu->addAction(QStringLiteral("Informazioni"), this, &TWnZelvar::showInformation);
    m_menu->addAction(QStringLiteral("Proprietà"))->setEnabled(false);
    m_menu->addAction(QStringLiteral("Funzioni"))->setEnabled(false);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Chiudi"), this, &TWnZelvar::confirmClose);

    // Set up before the tray check, so a right click in the window opens the menu in both cases.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { m_menu->popup(mapToGlobal(pos)); });

    // Returning here leaves m_tray null, which the constructor, terminate() and closeEvent() take
    // to mean that there is no tray, and leaves the "Chiudi" button visible.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_btnChiudi->hide();
    m_tray = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    m_tray->setToolTip(ApplicationTitle);
    m_tray->setContextMenu(m_menu);
    // A right click arrives with another reason and is left to the context menu.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            showDetails();
    });
}

QString TWnZelvar::tavoliText() const
{
    return m_mmTavoli->toPlainText();
}

QString TWnZelvar::statoComunicazione() const
{
    return m_pnCom->text();
}

QString TWnZelvar::messageIdText() const
{
    return m_pnMessageId->text();
}

QString TWnZelvar::portaTcpText() const
{
    return m_pnPortaTcp->text();
}

QString TWnZelvar::ipServerText() const
{
    return m_pnIpServer->text();
}

void TWnZelvar::ClientRead(int table)
{
    try {
        m_dm->NotifyTableWindows(table);
    } catch (const std::exception &e) {
        // One table that cannot be read does not stop the relay of the others.
        qWarning("TWnZelvar.ClientRead: %s", e.what());
    }
    // Reached after a failed post too: the list shows what was received, not what was posted.
    m_mmTavoli->appendPlainText(QStringLiteral("Refresh tavolo ") + QString::number(table));
}

void TWnZelvar::MostraErrore(const QString &message)
{
    // The text goes in as an argument, so a "%" in it is not read as a format.
    qCritical("%s", qUtf8Printable(message));
    m_mmTavoli->appendPlainText(QStringLiteral("Errore: ") + message);
}

void TWnZelvar::showDetails()
{
    // showNormal() brings the window back from hidden as well as from minimised; the next two
    // calls put it in front and ask for the focus.
    showNormal();
    raise();
    activateWindow();
}

void TWnZelvar::showInformation()
{
    QMessageBox::information(this, ApplicationTitle, BuildNumberText(ZelvarBuild));
}

void TWnZelvar::confirmClose()
{
    // The question runs its own event loop, so tables are still relayed while it is open.
    if (QMessageBox::question(this, ApplicationTitle,
            QStringLiteral("Confermare la chiusura di ") + ApplicationTitle,
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        terminate();
}

void TWnZelvar::terminate()
{
    // Set first, so that a close arriving during the shutdown is accepted and not turned into
    // hiding.
    m_terminating = true;
    if (m_tray)
        m_tray->hide();
    // Only asks the event loop to return; the 0 becomes the program's exit code through RunZelvar.
    QCoreApplication::exit(0);
}

void TWnZelvar::closeEvent(QCloseEvent *event)
{
    if (m_terminating) {
        event->accept();
        return;
    }
    // Closing only puts the window away; "Chiudi" ends the program.
    event->ignore();
    // Hiding is possible only with the icon there to bring the window back; without it the window
    // must stay reachable.
    if (m_tray)
        hide();
    else
        showMinimized();
}
