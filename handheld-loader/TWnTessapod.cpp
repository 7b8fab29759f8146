/*
 * Builds the loader's two-tab window and passes the user's actions on to the data module. Avvia
 * has to follow construction: it starts the module, then fills the address and port fields from
 * it. After that the user edits the fields, and fieldsToModule hands them back before an update
 * and before closing. The module reaches the user through this same object, by its logged signal
 * and by the TessapodUi calls, whose texts are also kept in m_messages.
 */
#include "TWnTessapod.h"

#include "HelpFile.h"
#include "MenuDateEdit.h"
#include "SystemClock.h"
#include "TessapodBuild.h"
#include "UtilsBuildNumber.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

TWnTessapod::TWnTessapod(Session &session, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(
        TDmTessapod::ApplicationTitle() + QStringLiteral(" - ") + BuildNumberText(TessapodBuild));
    m_dm = new TDmTessapod(session, *this, this);
    // The lambda uses m_log, which is still null here, so the module must not log before the text
    // box is created further down.
    connect(m_dm, &TDmTessapod::logged, this,
        [this](const QString &line) { m_log->appendPlainText(line); });

    m_tabs = new QTabWidget(this);
    auto *exchange = new QWidget(m_tabs);
    auto *exchangeLayout = new QVBoxLayout(exchange);
    exchangeLayout->addWidget(
        new QLabel(QStringLiteral("Descrizione delle attività svolte (log):"), exchange));
    m_log = new QPlainTextEdit(exchange);
    m_log->setReadOnly(true);
    exchangeLayout->addWidget(m_log);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Menù del giorno:"), exchange));
    m_menuDelGiorno = new MenuDateEdit(exchange);
    bottom->addWidget(m_menuDelGiorno);
    bottom->addStretch();
    m_btnAggiorna = new QPushButton(QStringLiteral("Aggiorna i dati sul palmare"), exchange);
    bottom->addWidget(m_btnAggiorna);
    auto *help1 = new QPushButton(QStringLiteral("Aiuto"), exchange);
    bottom->addWidget(help1);
    // The window's own way out, for a screen without a window manager's close button.
    auto *chiudi = new QPushButton(QStringLiteral("&Chiudi"), exchange);
    chiudi->setObjectName(QStringLiteral("BtnChiudi"));
    bottom->addWidget(chiudi);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    exchangeLayout->addLayout(bottom);
    m_tabs->addTab(exchange, QStringLiteral("Gestione scambio dati PC - palmare"));

    auto *config = new QWidget(m_tabs);
    auto *form = new QFormLayout(config);
    m_indirizzoIp = new QLineEdit(config);
    m_porta = new QLineEdit(config);
    form->addRow(QStringLiteral("Indirizzo IP del PC"), m_indirizzoIp);
    form->addRow(QStringLiteral("Porta"), m_porta);
    m_btnRicalcola = new QPushButton(QStringLiteral("Ricalcola"), config);
    auto *help2 = new QPushButton(QStringLiteral("Aiuto"), config);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnRicalcola);
    buttons->addStretch();
    buttons->addWidget(help2);
    form->addRow(buttons);
    m_tabs->addTab(config, QStringLiteral("Configurazione"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    resize(560, 420);
    // The window is sized first, since rect() supplies its half size. On a 1920 by 1080 area at
    // the origin the centre is (959, 539); less (279, 209) for a 560 by 420 window, this moves it
    // to (680, 330). With no primary screen the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(m_btnAggiorna, &QPushButton::clicked, this, &TWnTessapod::AggiornaClick);
    connect(m_btnRicalcola, &QPushButton::clicked, this, &TWnTessapod::RicalcolaClick);
    connect(help1, &QPushButton::clicked, this, &TWnTessapod::HelpClick);
    connect(help2, &QPushButton::clicked, this, &TWnTessapod::HelpClick);
}

TWnTessapod::~TWnTessapod() = default;

void TWnTessapod::Avvia()
{
    m_dm->Avvia();
    m_indirizzoIp->setText(m_dm->indirizzoIp());
    m_porta->setText(m_dm->porta());
}

void TWnTessapod::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read again at each show; an invalid date leaves the field as it is.
    m_dm->LeggiDataMenu();
    if (m_dm->menuDate().isValid())
        m_menuDelGiorno->setDate(m_dm->menuDate());
}

void TWnTessapod::closeEvent(QCloseEvent *event)
{
    // A close can be asked for more than once, by the button, by a finished update or from
    // outside. The flag is set before the work, so Chiudi is not started again even if another
    // close arrives while it runs.
    if (!m_closed) {
        m_closed = true;
        fieldsToModule();
        m_dm->Chiudi();
    }
    QWidget::closeEvent(event);
}

void TWnTessapod::fieldsToModule()
{
    m_dm->setIndirizzoIp(m_indirizzoIp->text());
    m_dm->setPorta(m_porta->text());
    m_dm->setMenuDate(m_menuDelGiorno->date());
}

void TWnTessapod::AggiornaClick()
{
    // A date typed in part is never written to the handheld as another day.
    if (m_menuDelGiorno->incomplete()) {
        Warning(QStringLiteral("Il menù del giorno \"%1\" non è una data: scriverla come "
                               "gg/mm/aaaa, oppure cancellarla per non indicare il menù.")
                    .arg(m_menuDelGiorno->edit()->text().trimmed()));
        m_menuDelGiorno->setFocus();
        return;
    }
    fieldsToModule();
    try {
        // True closes the window, and closeEvent then runs Chiudi; false leaves it open. An
        // exception is shown here because it must not pass through Qt's event loop.
        if (m_dm->AggiornaDatiPalmare())
            close();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void TWnTessapod::RicalcolaClick()
{
    // Only the address field is refreshed, so a port typed meanwhile is kept.
    m_dm->RicalcolaIP();
    m_indirizzoIp->setText(m_dm->indirizzoIp());
}

void TWnTessapod::HelpClick()
{
    // A help that cannot be shown says why, rather than nothing happening.
    if (const QString why = OpenHelpFile(QStringLiteral("Tessapod.hlp")); !why.isEmpty())
        Warning(why);
}

bool TWnTessapod::offscreen() const
{
    // A modal box on the offscreen platform would wait for an answer nobody can give.
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void TWnTessapod::Warning(const QString &text)
{
    m_messages << text;
    if (!offscreen())
        QMessageBox::warning(this, TDmTessapod::ApplicationTitle(), text);
}

void TWnTessapod::Information(const QString &text)
{
    m_messages << text;
    if (!offscreen())
        QMessageBox::information(this, TDmTessapod::ApplicationTitle(), text);
}

bool TWnTessapod::ConfirmYesCancel(const QString &text)
{
    m_messages << text;
    // The supplied answer comes before the offscreen test, so that it also decides without a
    // display.
    if (m_confirm)
        return m_confirm(text);
    if (offscreen())
        return false;
    // Leaving the box with Escape counts as Cancel, so it takes an explicit Yes to return true.
    return QMessageBox::warning(
               this, TDmTessapod::ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::Cancel)
        == QMessageBox::Yes;
}

void TWnTessapod::showError(const QString &text)
{
    m_messages << text;
    if (offscreen()) {
        // The text goes through %s so that a percent sign in it is not taken as a format.
        qWarning("%s", qPrintable(text));
        return;
    }
    QMessageBox::critical(this, TDmTessapod::ApplicationTitle(), text);
}
