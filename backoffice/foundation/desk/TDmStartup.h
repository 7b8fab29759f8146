#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class IniFile;
class TDeskPrompter;
class TGlobalSettings;
class TLookupCatalogue;

namespace desk {

// What a data module gets when it is created: the three databases and the lookup catalogue.
struct TStartupContext {
    Database *cuvoro = nullptr; // CUVORO on alias CUVOMATEURO
    Database *rrConfig = nullptr; // RR-CONFIG on alias CUVORCONFIGEURO
    // TrTouch on alias CUVOTAPEURO, connected when first asked for: nothing at start
    // needs it. Empty, or nullptr from it, when there is none.
    std::function<Database *()> touch;
    TLookupCatalogue *catalogue = nullptr;
    TDeskPrompter *prompter = nullptr; // what the modules ask or tell the operator
    const TGlobalSettings *settings = nullptr; // the program's settings (null: the defaults)
    IniFile *ini = nullptr; // the run's settings INI, which the start-up owns (null: none)
};

// The factories of the data modules, by the module's class name: filled by the program's
// wiring before its start-up and handed to the start-up that creates the modules.
class TModuleRegistry {
public:
    using Factory = std::function<QObject *(const TStartupContext &context, QObject *owner)>;

    // Throws OperationError for a class name that is not one of the steps.
    void registerModule(const QString &className, Factory factory);
    bool isRegistered(const QString &className) const;
    // The factory of a class name; null when none is registered.
    const Factory *factory(const QString &className) const;

private:
    QHash<QString, Factory> m_factories;
};

// Creates the back office's data modules once, in their fixed order, and keeps them
// for the whole run, each from its factory in the registry it is given; a step whose
// module has no factory is passed over. The progress callback runs after every step but the
// skipped TDmSondeo, so the bar ends one short when SalvaSondeo is off.
class TDmStartup : public QObject {
    Q_OBJECT
public:
    using Factory = TModuleRegistry::Factory;
    using Progress = std::function<void()>;

    struct Step {
        int number;
        QString className;
    };
    // The 29 steps, in order.
    static const QList<Step> &steps();

    // registry outlives the start-up.
    TDmStartup(
        const TModuleRegistry &registry, const TStartupContext &context, QObject *parent = nullptr);
    ~TDmStartup() override;

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Creates the registered modules in order. A module that fails to build stops the
    // creation: the error goes to the caller.
    void CreateAll(bool salvaSondeo);

    // The module created for a step's class name; nullptr when there is none.
    QObject *module(const QString &className) const;
    template<class T> T *module(const QString &className) const
    {
        return qobject_cast<T *>(module(className));
    }
    // Class names of the modules created, in order of creation.
    QStringList createdModules() const;

private:
    const TModuleRegistry &m_registry;
    TStartupContext m_context;
    Progress m_progress;
    QList<QPair<QString, QObject *>> m_modules;
};

} // namespace desk
