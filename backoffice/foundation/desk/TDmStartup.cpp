#include "TDmStartup.h"

#include "OperationError.h"

#include <QHash>
#include <stdexcept>

namespace desk {

namespace {
QHash<QString, TDmStartup::Factory> &registry()
{
    static QHash<QString, TDmStartup::Factory> r;
    return r;
}

const QString kSondeo = QStringLiteral("TDmSondeo");
} // namespace

const QList<TDmStartup::Step> &TDmStartup::steps()
{
    static const QList<Step> list = [] {
        const char *const names[] = {"TDmBadge", "TDmPrintRicevutePark", "TDmElaboraFatture",
            "TDmRpFatture", "TDmFatturaTicket", "TDmPrintFatture", "TDmFClienti",
            "TDmRpDatiFatture", "TDmVistaTavoli", "TDmVendita", "TDmStampaVendita",
            "TDmExportTable", "TDmExportComanda", "TDmRpRiepilogoVenduto", "TDmArticol",
            "TDmVarianti", "TDmInserimentoArticoli", "TDmResearch", "TDmChiudiSing",
            "TDmRpAnagraficaArticoli", "TDmModificaTavolo", "TDmUtilsBDE", "TDmRpListatoFatture",
            "TDmRpListatoTicket", "TDmRpRiBa", "TDmListaBadge", "TDmAggiornaVarianti", "TDmSondeo",
            "TDmArchiviazione"};
        QList<Step> l;
        int n = 0;
        for (const char *name : names)
            l.append(Step {++n, QLatin1String(name)});
        return l;
    }();
    return list;
}

void TDmStartup::registerModule(const QString &className, Factory factory)
{
    bool known = false;
    for (const Step &s : steps())
        known = known || s.className == className;
    if (!known)
        throw OperationError(
            QStringLiteral("TDmStartup.registerModule: modulo \"%1\" sconosciuto").arg(className));
    registry().insert(className, factory);
}

bool TDmStartup::isRegistered(const QString &className)
{
    return registry().contains(className);
}

void TDmStartup::clearRegistry()
{
    registry().clear();
}

TDmStartup::TDmStartup(const TStartupContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

TDmStartup::~TDmStartup()
{
    // Later modules may use earlier ones: free them in reverse order.
    for (qsizetype i = m_modules.size() - 1; i >= 0; --i)
        delete m_modules.at(i).second;
}

void TDmStartup::CreateAll(bool salvaSondeo)
{
    for (const Step &step : steps()) {
        if (step.className == kSondeo && !salvaSondeo)
            continue;
        const auto it = registry().constFind(step.className);
        if (it != registry().constEnd() && !module(step.className)) {
            QObject *m = it.value()(m_context, nullptr);
            if (m) {
                m->setObjectName(step.className);
                m_modules.append({step.className, m});
            }
        }
        if (m_progress)
            m_progress();
    }
}

QObject *TDmStartup::module(const QString &className) const
{
    for (const auto &m : m_modules) {
        if (m.first == className)
            return m.second;
    }
    return nullptr;
}

QStringList TDmStartup::createdModules() const
{
    QStringList l;
    for (const auto &m : m_modules)
        l << m.first;
    return l;
}

} // namespace desk
