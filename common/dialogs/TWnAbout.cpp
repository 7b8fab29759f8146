/*
 * Builds a fixed-size about dialog and shows it modally, one at a time. ShowAbout creates the box
 * on the heap; the constructor fills the labels, taking the system and memory lines from the
 * static helpers, and raises a file-wide flag that the destructor lowers. ShowAbout and
 * AboutIsOpen read that flag, so it follows the life of the object and not its visibility.
 */
#include "TWnAbout.h"

#include "UtilsBuildNumber.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVersionNumber>
#include <unistd.h>

namespace {
bool g_aboutOpen = false;
}

TWnAbout::TWnAbout(const BuildInfo &build, QWidget *parent, const AboutTexts &texts)
    : QDialog(parent)
{
    g_aboutOpen = true;
    setObjectName(QStringLiteral("WnAbout"));
    setWindowTitle(QStringLiteral("Informazioni su..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    ImApplicationIcon = new QLabel;
    ImApplicationIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    LbAppTitle = new QLabel(QApplication::applicationName());
    QFont big = LbAppTitle->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LbAppTitle->setFont(big);
    LbProductName = new QLabel(texts.product);
    LbDescription = new QLabel(texts.description);
    LbVersionLabel = new QLabel(BuildNumberText(build));
    QFont bold = LbVersionLabel->font();
    bold.setBold(true);
    LbVersionLabel->setFont(bold);
    auto *company = new QLabel(texts.company);
    OS = new QLabel(systemText());
    auto *label3 = new QLabel(QStringLiteral("Memoria disponibile::"));
    PhysMem = new QLabel(memoryText(physicalMemory()));
    PhysMem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The labels were created without a parent; adding them to this grid makes the dialog their
    // parent, so they are destroyed with it.
    auto *grid = new QGridLayout(this);
    grid->addWidget(ImApplicationIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(LbAppTitle, 0, 1, 1, 2);
    grid->addWidget(LbProductName, 1, 1, 1, 2);
    grid->addWidget(LbDescription, 2, 1, 1, 2);
    grid->addWidget(LbVersionLabel, 3, 1, 1, 2);
    grid->addWidget(company, 4, 1, 1, 2);
    grid->addWidget(OS, 5, 1, 1, 2);
    grid->addWidget(label3, 6, 1);
    grid->addWidget(PhysMem, 6, 2);
    grid->addWidget(okButton, 7, 1, 1, 2, Qt::AlignHCenter);
    setFixedSize(sizeHint());
    // The size must already be fixed here, since rect() supplies the half width and height
    // subtracted from the screen centre. Without a primary screen the position is left to the
    // window system.
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TWnAbout::~TWnAbout()
{
    g_aboutOpen = false;
}

QString TWnAbout::systemText()
{
    QString name = QSysInfo::kernelType();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    // Parsing takes the leading numeric part and ignores the rest: "6.1.0-13-amd64" gives 6 and 1.
    const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return QStringLiteral("%1 %2.%3").arg(name).arg(v.majorVersion()).arg(v.minorVersion());
}

QString TWnAbout::memoryText(quint64 bytes)
{
    // Integer division drops a partial KB. For example, 8589934592 bytes become 8388608, shown as
    // "8.388.608 KB".
    return QLocale(QLocale::Italian).toString(bytes / 1024) + QStringLiteral(" KB");
}

quint64 TWnAbout::physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 on failure, which would turn into a huge unsigned number, so a
    // non-positive value gives 0. Both factors are widened before multiplying so that the product
    // is computed in 64 bits.
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
}

bool AboutIsOpen()
{
    return g_aboutOpen;
}

void ShowAbout(const BuildInfo &build)
{
    if (g_aboutOpen)
        return;
    auto *box = new TWnAbout(build);
    // With this attribute exec() deletes the box before returning, which also clears the flag; box
    // must not be used after that call.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
}
