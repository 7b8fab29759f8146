/*
 * Builds the maintenance window and serves as the user interface of the TDmRifolo object it owns.
 * Button clicks call the module, which calls back into the Show methods and SetBusy during the
 * same click. The whole run happens on the GUI thread without returning to the event loop, so
 * status text and list are repainted explicitly. The list is always drawn from the module's
 * RunningList, and the window keeps no copy of it.
 */
#include "TWnRifolo.h"

#include "HelpFile.h"
#include "RifoloBuild.h"
#include "UtilsBuildNumber.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Local to this source, which is why the declaration of message() takes a plain int.
enum MessageKind { Information, Warning, Error };

// The position in the array is the image number of a program row, so 1 gives the network drive
// icon. An entry that is not open has -1 and gets an empty icon, which clears its cell.
QIcon programImage(int image)
{
    const QStyle::StandardPixmap pixmaps[] = {
        QStyle::SP_ComputerIcon, // the back office
        QStyle::SP_DriveNetIcon, // servers and monitors
        QStyle::SP_DesktopIcon, // the touch program
    };
    if (image < 0 || image >= int(std::size(pixmaps)))
        return {};
    return QApplication::style()->standardIcon(pixmaps[image]);
}

} // namespace

TWnRifolo::TWnRifolo(const QString &currentFolder, const QString &engineConfigFile,
    IniMessageSink &iniMessages, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
{
    setWindowTitle(ApplicationTitle + QStringLiteral(" - ") + BuildNumberText(RifoloBuild));
    // The module receives this window as its interface before the child widgets exist, so it must
    // not report anything while it is being constructed. As a child object it is deleted with the
    // window.
    m_dm = new TDmRifolo(currentFolder, engineConfigFile, *this, iniMessages, this);
    connect(m_dm, &TDmRifolo::runningListChanged, this, [this] {
        if (!m_dgAttivi)
            return;
        ShowRunningList();
        // Painted at once, because a message box or a long step may follow before the event loop
        // runs again.
        m_dgAttivi->repaint();
    });

    auto *buttons = new QVBoxLayout;
    m_btnTest = new QPushButton(QStringLiteral("&Test programmi attivi"), this);
    m_btnRifolo = new QPushButton(QStringLiteral("&Rifolo"), this);
    m_btnRifolo->setDefault(true);
    auto *btnHelp = new QPushButton(QStringLiteral("&?"), this);
    auto *btnClose = new QPushButton(QStringLiteral("&Chiudi"), this);
    for (QPushButton *b : {m_btnTest, m_btnRifolo, btnHelp, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(m_btnTest, &QPushButton::clicked, this, &TWnRifolo::TestClick);
    connect(m_btnRifolo, &QPushButton::clicked, this, &TWnRifolo::RifoloClick);
    connect(btnHelp, &QPushButton::clicked, this, &TWnRifolo::HelpClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral(" Programmi attivi"), this));
    // One row for each known program, open or not. ShowRunningList counts on the row count
    // matching the length of the module's list.
    m_dgAttivi = new QTableWidget(int(RunningProgramRows().size()), 2, this);
    m_dgAttivi->setObjectName(QStringLiteral("DGAttivi"));
    m_dgAttivi->horizontalHeader()->hide();
    m_dgAttivi->verticalHeader()->hide();
    m_dgAttivi->setColumnWidth(0, 32);
    m_dgAttivi->setColumnWidth(1, 291);
    m_dgAttivi->verticalHeader()->setDefaultSectionSize(32);
    m_dgAttivi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dgAttivi->setSelectionMode(QAbstractItemView::NoSelection);
    m_dgAttivi->setIconSize(QSize(24, 24));
    QPalette menuPalette = m_dgAttivi->palette();
    // The empty grid takes the window's background colour.
    menuPalette.setColor(QPalette::Base, menuPalette.color(QPalette::Window));
    m_dgAttivi->setPalette(menuPalette);
    // The size is fixed to the exact content: 32 + 291 = 323 pixels of columns, and 32 pixels for
    // each row (192 for six), plus the frame on both sides. A change of column or row size has to
    // be repeated here.
    m_dgAttivi->setFixedWidth(32 + 291 + 2 * m_dgAttivi->frameWidth());
    m_dgAttivi->setFixedHeight(32 * m_dgAttivi->rowCount() + 2 * m_dgAttivi->frameWidth());
    right->addWidget(m_dgAttivi);

    auto *panels = new QHBoxLayout;
    panels->addLayout(buttons);
    panels->addLayout(right);
    m_statBar = new QStatusBar(this);
    m_statBar->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(m_statBar);

    ShowRunningList();
    // The final size must be known before the window is centred, since rect() is read for the
    // move.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TWnRifolo::ShowRunningList()
{
    const QList<TDmRifolo::RunningRow> &rows = m_dm->RunningList();
    for (int i = 0; i < rows.size(); ++i) {
        auto *image = new QTableWidgetItem(programImage(rows.at(i).image), QString());
        // setItem takes ownership and deletes the item it replaces, so a pointer to a cell's item
        // is invalid after the next refresh.
        m_dgAttivi->setItem(i, 0, image);
        m_dgAttivi->setItem(i, 1, new QTableWidgetItem(rows.at(i).name));
    }
}

void TWnRifolo::TestClick()
{
    m_dm->TestRunningPrograms();
    ShowRunningList();
}

// The window closes only on Done. After a refusal or a stopped run it stays open, so the operator
// can close the programs or deal with the error and try again.
void TWnRifolo::RifoloClick()
{
    const TDmRifolo::Outcome outcome = m_dm->RunMaintenance();
    ShowRunningList();
    ShowStatus(QString());
    if (outcome == TDmRifolo::Outcome::Done)
        close();
}

void TWnRifolo::HelpClick()
{
    // A help that cannot be shown says why, rather than nothing happening.
    if (const QString why = OpenHelpFile(QStringLiteral("Rifolo.hlp")); !why.isEmpty())
        ShowWarning(why);
}

void TWnRifolo::message(int kind, const QString &text)
{
    // Recorded before any box opens, so the message is in the list on either path, in the order of
    // the calls.
    m_messages << text;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qInfo("%s: %s", qPrintable(ApplicationTitle), qPrintable(text));
        return;
    }
    switch (kind) {
    case Information:
        QMessageBox::information(this, ApplicationTitle, text);
        break;
    case Warning:
        QMessageBox::warning(this, ApplicationTitle, text);
        break;
    default:
        QMessageBox::critical(this, ApplicationTitle, text);
        break;
    }
}

void TWnRifolo::ShowInformation(const QString &text)
{
    message(Information, text);
}

void TWnRifolo::ShowWarning(const QString &text)
{
    message(Warning, text);
}

void TWnRifolo::ShowError(const QString &text)
{
    message(Error, text);
}

void TWnRifolo::ShowStatus(const QString &text)
{
    // Shown without a timeout: the text stays until the next step or until RifoloClick clears it.
    m_statBar->showMessage(text);
    m_statBar->repaint();
}

void TWnRifolo::SetBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so calls must come in pairs. A missing SetBusy(false)
    // would leave the hourglass on.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
