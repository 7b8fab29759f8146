#include "PosApplication.h"

#include "ConnectionNotice.h"
#include "DbError.h"
#include "QtTranslations.h"
#include "TerminationSignal.h"
#include "WindowFit.h"

#include <QLocale>
#include <QTimer>
#include <QtDebug>
#include <exception>

namespace {

// The system locale is read when the application object starts.
int &withItalianDates(int &argc)
{
    QtTranslations::useItalianDatesWhereUnset();
    return argc;
}

} // namespace

PosApplication::PosApplication(int &argc, char **argv)
    : QApplication(withItalianDates(argc), argv)
    , m_termination(new TerminationSignal(this))
{
    SetConvenzioniItaliane();
    // Qt's own texts (standard buttons, file dialogs) in Italian.
    QtTranslations::install(*this, QLocale());
    installEventFilter(new WindowFit(this));
    connect(m_termination, &TerminationSignal::terminationRequested, this,
        &PosApplication::terminationRequested);
}

PosApplication::~PosApplication() = default;

PosApplication *PosApplication::instance()
{
    return qobject_cast<PosApplication *>(QCoreApplication::instance());
}

void PosApplication::SetConvenzioniItaliane()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

bool PosApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortError &) {
        // Abandoned on purpose after the operator was told why: nothing more to show.
    } catch (const ConnectionLostError &e) {
        // The connection notice has told it once; without one it is reported.
        if (!m_connectionNotice)
            report(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Errore sconosciuto"));
    }
    return false;
}

void PosApplication::report(const QString &message)
{
    if (!m_reporter) {
        qCritical().noquote() << message;
        return;
    }
    try {
        m_reporter(message);
    } catch (...) {
        // A reporter that fails itself must not take the program down.
        qCritical().noquote() << message;
    }
}

void PosApplication::terminationRequested()
{
    if (m_terminationHandler) {
        m_terminationHandler();
        return;
    }
    // exit() ends only the loops running now: a signal served by a wait of the start-up,
    // before the program's event loop runs, would be lost. The timer ends that loop too.
    QCoreApplication::exit(0);
    if (!m_terminationPending) {
        m_terminationPending = true;
        auto *again = new QTimer(this);
        connect(again, &QTimer::timeout, this, [] { QCoreApplication::exit(0); });
        again->start(100);
    }
}
