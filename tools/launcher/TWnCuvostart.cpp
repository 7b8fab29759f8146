/*
 * Shows the launcher's progress and errors, and closes when its work is over. The constructor
 * builds the list and the TCuvostart, which gets the window as its CuvostartUi. Showing the window
 * starts it through the event loop, its calls back set the rows and their images, and its finished
 * signal closes the window.
 */
#include "TWnCuvostart.h"

#include "CuvostartBuild.h"
#include "TInstallLabel.h"
#include "UtilsBuildNumber.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TWnCuvostart::TWnCuvostart(const QString &currentFolder, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(ApplicationTitle + QStringLiteral(" - ") + BuildNumberText(CuvostartBuild));
    setFixedSize(378, 321);
    // Comes after setFixedSize, since rect() must have its final size for the window to be
    // centred.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_iLPassaggi = new TInstallLabel(this);
    layout->addWidget(m_iLPassaggi);
    m_launcher = new TCuvostart(currentFolder, *this, this);
    connect(m_launcher, &TCuvostart::finished, this, &QWidget::close);
}

void TWnCuvostart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the window is on screen; the launcher itself runs only once.
    QTimer::singleShot(0, m_launcher, &TCuvostart::Start);
}

void TWnCuvostart::ShowError(const QString &text)
{
    // Without a display nobody could press OK: the text goes to the log.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning("%s: %s", qPrintable(ApplicationTitle), qPrintable(text));
        return;
    }
    ErrorBox(text)->exec();
}

std::unique_ptr<QMessageBox> TWnCuvostart::ErrorBox(const QString &text)
{
    // The caller owns the box although the window is its parent, so the box must be destroyed
    // before the window.
    return std::make_unique<QMessageBox>(
        QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok, this);
}

void TWnCuvostart::ShowProgramTexts(const QStringList &texts)
{
    m_iLPassaggi->setLines(texts);
}

void TWnCuvostart::ProgramStarted(int line, bool waiting)
{
    // A program that is not waited for goes straight to Done and never shows Running.
    m_iLPassaggi->setImage(
        line, waiting ? TInstallLabel::Image::Running : TInstallLabel::Image::Done);
}

void TWnCuvostart::ProgramDone(int line)
{
    m_iLPassaggi->setImage(line, TInstallLabel::Image::Done);
}
