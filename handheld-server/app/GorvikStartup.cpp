#include "GorvikStartup.h"

#include "AscoltoTavoli.h"
#include "BusWidgetRaise.h"
#include "BusWindow.h"
#include "ConnectionNotice.h"
#include "FiscalJobFileDriver.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PosApplication.h"
#include "PrevInstance.h"
#include "ProgramFolder.h"
#include "SendTavoliInseriti.h"
#include "Session.h"
#include "SettingsFileCheck.h"
#include "SplashScreen.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "TDmOperazioniPalmare.h"
#include "TProtocolloPalmari.h"
#include "TWnMonitor.h"
#include "TfrmScontrino.h"
#include "UApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <functional>
#include <memory>

namespace {
// The handheld import is the only writer of side 1 of the table lock.
constexpr TDmModificaTavolo::Lato LatoPalmari = TDmModificaTavolo::Lato::Palmari;

// A warning of the import: shown without waiting for an answer, so the server keeps
// serving the handhelds while it stands on the screen.
void ShowAvviso(const QString &text)
{
    auto *box
        = new QMessageBox(QMessageBox::Warning, QStringLiteral("Avviso"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
// The messages of a missing INI file looked up at the start, shown as the warnings.
class AvvisoIni : public IniMessageSink {
public:
    void showMessage(const QString &text) override { ShowAvviso(text); }
};
// The modules of a run, made in this order and let go in the other.
struct GorvikModules {
    std::unique_ptr<TDmImportComande> dmImportComande;
    std::unique_ptr<TWnMonitor> monitor;
    std::unique_ptr<TDmOperazioniPalmare> operazioni;
    std::unique_ptr<TProtocolloPalmari> protocollo;
};

void checkSettingsFiles(ProgramIni &settings, IniMessageSink &iniMessages)
{
    // The import module reads the server's own INI first: a missing file is told here.
    // A file that cannot be read at all is no file of defaults: the server does not start
    // on it, nor on such a sale INI. The back-office INI, which a venue without sector
    // printing need not have, is looked up now so that a missing one is told in a
    // message box that does not stop the server (it serves only sector printing and
    // the receipts, which say so when used).
    if (const QString refusal
        = SettingsFileCheck::Refusal(*settings.GetServerIni(&iniMessages), true);
        !refusal.isEmpty())
        throwRefused(refusal);
    AvvisoIni avvisoIni;
    if (const QString refusal = SettingsFileCheck::Refusal(*settings.GetSaleIni(&avvisoIni), true);
        !refusal.isEmpty())
        throwRefused(refusal);
    try {
        settings.GetBackOfficeIni(&avvisoIni);
    } catch (const std::exception &e) {
        qWarning("Gorvik: %s", e.what());
    }
}

// The import, its monitor window, the handheld operations and the protocol, wired together.
void wireModules(
    GorvikModules &m, Session &session, ProgramIni &settings, FiscalJobFileDriver &driverFiscale)
{
    m.dmImportComande = std::make_unique<TDmImportComande>(session, settings);
    // A claim left by a run that crashed would keep its table refused forever. Let go
    // before the monitor opens the handhelds' port: while another program holds the lock
    // row this waits serving events, and a handheld's text read then, before the protocol
    // is installed, would get no answer.
    m.dmImportComande->ModificaTavolo().SbloccaTavolo(LatoPalmari);
    m.monitor = std::make_unique<TWnMonitor>(settings);
    m.dmImportComande->setTableMessageId(m.monitor->tableMessageId());
    m.monitor->setErrorsCheck([&m] { return m.dmImportComande->HasErrori(); });
    m.dmImportComande->setAvviso(ShowAvviso);
    m.dmImportComande->setLog(
        [&m](ListaMonitor lista, const QString &riga) { m.monitor->Log(lista, riga); });
    m.operazioni = std::make_unique<TDmOperazioniPalmare>(*m.dmImportComande);
    m.operazioni->setFrmScontrinoFactory([&driverFiscale, &settings] {
        return std::make_unique<TfrmScontrino>(&driverFiscale, settings);
    });
    m.operazioni->setAvviso(ShowAvviso);
    m.protocollo
        = std::make_unique<TProtocolloPalmari>(*m.monitor, *m.dmImportComande, *m.operazioni);
    m.protocollo->Installa();
}

// The sale stations' changes: the lines parked for a table they let go are replayed
// (behind the handhelds' commands), and the change goes on to the relay clients of the
// other PCs.
std::unique_ptr<AscoltoTavoli> listenToStations(GorvikModules &m, BusWindow &busWindow)
{
    std::unique_ptr<AscoltoTavoli> ascolto;
    try {
        ascolto = std::make_unique<AscoltoTavoli>(*m.dmImportComande);
        ascolto->Ascolta(busWindow);
        TProtocolloPalmari *coda = m.protocollo.get();
        ascolto->accoda
            = [coda](std::function<void()> lavoro) { coda->Coda().Accoda(std::move(lavoro)); };
        TWnMonitor *finestra = m.monitor.get();
        ascolto->inviaClient = [finestra](const QList<int> &tavoli) {
            if (finestra->aggiornaClient())
                SendTavoliInseriti(finestra->SocketClient(), tavoli);
        };
    } catch (const std::exception &e) {
        // The parked lines then land with the next handheld order, as before.
        qWarning("Gorvik: cambi dei tavoli delle postazioni non ascoltati: %s", e.what());
    }
    return ascolto;
}

void tellDamagedSettings(TWnMonitor &monitor, ProgramIni &settings)
{
    // A damaged settings file, once, with every value that did not read (each has its
    // default): on the monitor's list and in a warning that does not stop the server.
    if (const QString warning
        = SettingsFileCheck::Warning({settings.GetServerIni(), settings.GetSaleIni()});
        !warning.isEmpty()) {
        monitor.Log(ListaMonitor::LbMonitor,
            QString(warning).replace(QStringLiteral("\n\r"), QStringLiteral(" ")));
        ShowAvviso(QString(warning).replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
    }
}
// A database server that goes away and comes back is told once in the monitor list and
// the error log; meanwhile every handheld gets its command's refusal.
std::function<void(const QString &)> noticeOnMonitor(GorvikModules &m)
{
    return [&m](const QString &testo) {
        if (m.monitor)
            m.monitor->Log(ListaMonitor::LbMonitor, testo);
        if (m.dmImportComande)
            m.dmImportComande->ScriviErrore(
                0, QCoreApplication::applicationName(), QStringLiteral(" ") + testo);
    };
}

// An error that reaches the event loop (a slot, the error-check timer) is listed and
// logged, and the server goes on.
void reportErrorsOnMonitor(PosApplication &app, GorvikModules &m)
{
    app.setErrorReporter([&m](const QString &message) {
        m.monitor->Log(ListaMonitor::LbMonitor, message);
        m.dmImportComande->ScriviErrore(
            0, QCoreApplication::applicationName(), QStringLiteral(" Errore: ") + message);
    });
}

// The window writes its logs as it goes.
void releaseModules(GorvikModules &m)
{
    m.protocollo.reset();
    m.operazioni.reset();
    m.monitor.reset();
    m.dmImportComande.reset();
}
} // namespace

int RunGorvik(PosApplication &app, IniMessageSink &iniMessages)
{
    PrevInstance prevInstance;
    if (!prevInstance.continueStartup(app.arguments(), QStringLiteral("TWnMonitor"), 1964))
        return PrevInstance::ExitCodeRunning;

    QApplication::setApplicationName(QStringLiteral("Gorvik"));
    ShowSplashScreen();

    // The run's INI files, read by every module below and kept as long as they are.
    ProgramIni settings;
    // The engine session of the run, kept as long as the module's databases.
    Session session;
    GorvikModules moduli;
    std::unique_ptr<TDmImportComande> &dmImportComande = moduli.dmImportComande;
    std::unique_ptr<TWnMonitor> &monitor = moduli.monitor;
    // The fiscal printer's exchange folder for the bill-request receipts.
    FiscalJobFileDriver driverFiscale(
        ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
    try {
        checkSettingsFiles(settings, iniMessages);
        wireModules(moduli, session, settings, driverFiscale);
    } catch (const std::exception &e) {
        CloseSplashScreen();
        qCritical("Gorvik: avvio non riuscito: %s", e.what());
        // Told on the screen too, as the other programs do: started by the launcher, the
        // server has no console to read.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Gorvik"),
            QStringLiteral("Il server dei palmari non si è avviato.\n")
                + QString::fromUtf8(e.what()),
            QMessageBox::Ok);
        box.exec();
        return 1;
    }

    // Freed with the window.
    auto *busWindow = new BusWindow(QStringLiteral("TWnMonitor"), monitor.get());
    prevInstance.answerOn(*busWindow, RaiserOf(monitor.get()));

    std::unique_ptr<AscoltoTavoli> ascolto = listenToStations(moduli, *busWindow);

    ConnectionNotice connessione(session, noticeOnMonitor(moduli));
    app.setConnectionNotice(&connessione);

    reportErrorsOnMonitor(app, moduli);

    // The end, on "Chiudi" or SIGTERM: once the running command (if any) is over,
    // the connections are closed, the handheld side of the table lock released,
    // and the event loop left; the window writes its logs as it goes.
    bool ending = false;
    auto end = [&] {
        if (ending)
            return;
        ending = true;
        moduli.protocollo->Coda().Chiudi([&] {
            monitor->ChiudiConnessioni();
            dmImportComande->ModificaTavolo().SbloccaTavolo(LatoPalmari);
            // exit(), not quit(): quit() first asks the windows to close, and the
            // monitor refuses its close box.
            QApplication::exit(0);
        });
    };
    QObject::connect(monitor.get(), &TWnMonitor::closeConfirmed, monitor.get(), end);
    app.setTerminationHandler(end);

    CloseSplashScreen();
    monitor->showMinimized();
    tellDamagedSettings(*monitor, settings);
    const int code = QApplication::exec();
    app.setTerminationHandler({});
    app.setErrorReporter({});
    app.setConnectionNotice(nullptr);
    ascolto.reset();
    releaseModules(moduli);
    return code;
}
