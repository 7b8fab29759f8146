#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class TGlobalSettings;
class Database;
class Dataset;
#include "IniFile.h"
class TDeskPrompter;

// The variant generator: rebuilds the variants T_varianti from the short list of
// generators A_Varianti. With N ordinary and G generic generators, code k is the base
// variant of ordinary generator k, k + i*N the i-th variant operator applied to it
// (T_Opera_var renumbered N, 2N, 3N, 4N) and 5N + j the generic generator j. Each
// generator is written in a transaction of its own: one that cannot be written (a code
// wider than the order-printing program's MaxCodLen, a refused row) is undone whole and
// skipped. The variant buttons of the touch keyboard and the print styles set per
// variant follow their variants to the new codes by description; the goods-class links
// are rebuilt from the class-to-generator links.
//
// A failure outside the per-generator step ends the run with "Operazione terminata"
// shown and the error passed on; one while the snapshots are taken changes nothing.
class TDmAggiornaVarianti : public QObject {
    Q_OBJECT
public:
    static const QString OperazioneTerminata;

    // touch: the touch program's layout database (A_ELEMENTI). settings: the back
    // office's INI, one of the module's own (a test's).
    TDmAggiornaVarianti(Database *cuvoro, Database *touch, TDeskPrompter &prompter,
        std::unique_ptr<IniFile> settings, QObject *parent = nullptr);
    // The same with the layout database asked for when the update runs (connected then)
    // and the run's INI (its start-up owns it and outlives the module) or one of its own.
    TDmAggiornaVarianti(Database *cuvoro, std::function<Database *()> touch,
        TDeskPrompter &prompter, IniFile &settings, QObject *parent = nullptr);
    TDmAggiornaVarianti(Database *cuvoro, std::function<Database *()> touch,
        TDeskPrompter &prompter, std::unique_ptr<IniFile> settings, QObject *parent = nullptr);
    ~TDmAggiornaVarianti() override;

    // Whether the handheld parameters get the operator offsets (default: the program
    // setting [Palmare] ConfiguraPalmare at the time).
    void setConfiguraPalmare(bool on) { m_configuraPalmare = on; }
    // The program settings that give ConfiguraPalmare (none: the default, off).
    void setProgramSettings(const TGlobalSettings *settings) { m_program = settings; }
    // The handhelds' database (default: alias CUVOPALMEURO, opened when needed).
    void setPalmDatabase(Database *palm) { m_palm = palm; }

    void AggiornaVarianti();
    // False only when Cliente has FL_AGGIORNA_VARIANTI and it does not hold "S".
    bool AggiornamentoAbilitato();
    // Loads the generators from the current variants, by the spacing of the last run.
    void CaricaGeneratori();
    // The defaults of a new variant from the venue's parameters (department and the 20
    // print-style flags), set on a variant being inserted.
    void TtVariantiAppAfterInsert(Dataset &variant);
    // The same values by field name.
    QVariantMap newVariantDefaults() const;
    // [DriverCommon] MaxCodLen of the order-printing program's INI (default 3); 0 when
    // that INI is not configured or missing: no limit.
    int maxCodLen() const;

private:
    struct Button;
    struct Style;
    void renumberOperators(int n);
    void writeGenerator(
        const QVariantMap &generator, int n, int &k, int &g, int maxLen, bool &tooWide);
    void restoreButtons(const QList<Button> &buttons);
    void restoreStyles(const QList<Style> &styles);
    void writeVariant(const QVariantMap &values, bool insertOnly);

    Database *m_cuvoro;
    std::function<Database *()> m_touchOf;
    // The layout database of the update under way.
    Database *m_touch = nullptr;
    Database *m_palm = nullptr;
    std::unique_ptr<Database> m_ownPalm;
    TDeskPrompter &m_prompter;
    std::unique_ptr<IniFile> m_ownSettings;
    IniFile *m_settings;
    std::optional<bool> m_configuraPalmare;
    const TGlobalSettings *m_program = nullptr;
};
