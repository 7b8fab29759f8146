/*
 * Holds the fixed list of data modules, the registry of their factories and the object that
 * creates and owns the modules. The list drives both sides: a factory can be registered only under
 * a listed name, and creation walks the list in order, whatever the order of registration. Modules
 * created are kept as name and object pairs, which serve lookup by name and deletion.
 */
#include "TDmStartup.h"

#include "OperationError.h"

#include <QHash>
#include <stdexcept>

namespace desk {

namespace {
const QString kSondeo = QStringLiteral("TDmSondeo");
} // namespace

// Built once, on first use. Position in the array is both the step number, counted from 1, and the
// creation order, so moving a name changes which modules exist when it is built.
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

// Names are compared exactly, including case. Registering a known name again replaces its earlier
// factory.
void TModuleRegistry::registerModule(const QString &className, Factory factory)
{
    bool known = false;
    for (const TDmStartup::Step &s : TDmStartup::steps())
        known = known || s.className == className;
    if (!known)
        throw OperationError(
            QStringLiteral("TDmStartup.registerModule: modulo \"%1\" sconosciuto").arg(className));
    m_factories[className] = std::move(factory);
}

bool TModuleRegistry::isRegistered(const QString &className) const
{
    return m_factories.contains(className);
}

// The pointer refers into the hash, so use it before registering anything further.
const TModuleRegistry::Factory *TModuleRegistry::factory(const QString &className) const
{
    const auto it = m_factories.constFind(className);
    return it == m_factories.constEnd() ? nullptr : &it.value();
}

TDmStartup::TDmStartup(
    const TModuleRegistry &registry, const TStartupContext &context, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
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
        const Factory *factory = m_registry.factory(step.className);
        // A module already present is not built again, so a second call adds only what is still
        // absent.
        if (factory && !module(step.className)) {
            // The factory gets no owner, since the destructor deletes the modules itself; a parent
            // would delete them in its own order.
            QObject *m = (*factory)(m_context, nullptr);
            if (m) {
                m->setObjectName(step.className);
                // Recorded as soon as it is built, so the modules made before a later factory
                // throws are still found and freed.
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
