/*
 * Gives the register controller its window: the controller runs the opening and closing, and calls
 * back here to show its state, hide the window, ask, report or wait. The window owns the
 * controller and passes it the register and look-ups it was given.
 */
#include "TWnScontrino.h"

#include "EventWait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TWnScontrino::TWnScontrino(CashRegisterControl &ecr, EcrLookups &lookups,
    const RegistratoreCassaSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WnScontrino"));
    setWindowTitle(QStringLiteral("WnScontrino"));
    setFixedSize(253, 142);
    m_etStato = new QLineEdit(this);
    m_etStato->setObjectName(QStringLiteral("EtStato"));
    m_etStato->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_etStato);
    layout->addStretch();
    // The fixed size is already set, so rect() gives the true centre offset.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // MostraStato writes to the state field unchecked, so the field must exist before the
    // controller receives this window.
    m_registratore = std::make_unique<RegistratoreCassa>(
        ecr, lookups, static_cast<RegistratoreCassaUi &>(*this), settings);
    show();
}

// The program's end closes the register as closing the window does.
TWnScontrino::~TWnScontrino()
{
    // This may follow a closeEvent, so Chiudi must bear a second call. It runs here while the
    // field and the callbacks still exist.
    m_registratore->Chiudi();
}

void TWnScontrino::Apri()
{
    m_registratore->Apri();
}

void TWnScontrino::closeEvent(QCloseEvent *event)
{
    m_registratore->Chiudi();
    QWidget::closeEvent(event);
}

void TWnScontrino::MostraStato(const QString &stato)
{
    m_etStato->setText(stato);
}

void TWnScontrino::Nascondi()
{
    hide();
}

bool TWnScontrino::ChiediRitenta(const QString &testo)
{
    // A handler that is set replaces the modal box, which would otherwise block until answered.
    if (OnChiediRitenta)
        return OnChiediRitenta(testo);
    return QMessageBox::critical(
               this, QCoreApplication::applicationName(), testo, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void TWnScontrino::Messaggio(const QString &testo)
{
    if (OnMessaggio) {
        OnMessaggio(testo);
        return;
    }
    QMessageBox::information(this, QCoreApplication::applicationName(), testo);
}

// The register takes its time after each step; the operator waits meanwhile.
void TWnScontrino::Attendi(int ms)
{
    // Timers and painting go on meanwhile, without spinning; the operator's touches wait.
    EventWait::forMs(ms);
}
