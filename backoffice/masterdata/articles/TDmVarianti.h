#pragma once

#include "ExportHooks.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Database;
class Dataset;
class DbError;
class TDeskPrompter;
class Table;

// The variants form's tables and rules:
// - the generated variants (T_varianti, TB_0): code 0 refused, the operator and the audit
//   stamp on every post, the article's description as short description when it has none;
// - the generators (A_Varianti, TblVarianti): a generic generator keeps its price and
//   multiplying factor, any other its four operator prices, the other kind's fields
//   being zeroed on post;
// - the goods classes (tblCMer) and their generators (tblCMerVar, M_CMER_VAR).
// A change to the generators or the links sets the modified flag, which a regeneration
// clears. The lookup tables (articles, Cliente, departments, print sectors) are TDmVarianti's
// own, read once when it is created.
class TDmVarianti : public QObject {
    Q_OBJECT
public:
    // Regenerates the variants from the generators (the variant generator of the lookup
    // tables' module); the form hides "Aggiorna varianti" without one.
    struct Generatore {
        std::function<bool()> abilitato;
        std::function<void()> aggiorna;
    };

    TDmVarianti(Database *db, TDeskPrompter *prompter, QObject *parent = nullptr);
    ~TDmVarianti() override;

    Table &TtArticoli() const { return *m_articoli; }
    Table &TtCliente() const { return *m_cliente; }
    Table &TtReparti() const { return *m_reparti; }
    Table &TtCdc() const { return *m_cdc; }
    Table &TB_0() const { return *m_varianti; }
    Table &TblVarianti() const { return *m_generatori; }
    Table &tblCMer() const { return *m_cmer; }
    Table &tblCMerVar() const { return *m_cmerVar; }

    // After a post the variant's export record is rewritten, after a delete blanked.
    void setExport(ExportHooks hooks) { m_export = std::move(hooks); }
    const ExportHooks &exportHooks() const { return m_export; }
    bool modificato() const { return m_modificato; }
    void setGeneratore(Generatore g) { m_generatore = std::move(g); }
    bool AggiornamentoAbilitato() const;
    // Runs the regeneration, clears the modified flag and reads the tables again.
    void AggiornaVarianti();

    // Links the generator to the current goods class. A refused post is cancelled and
    // passed on: a duplicate link through the key-violation handler's message, any
    // other failure with its own message.
    void CollegaGeneratore(int generatore);
    // The fields of the other kind, zeroed when a generator is posted.
    static QStringList CampiAltroTipo(bool generica);

private:
    // The variants with their looked-up names; the generators and the class links.
    void openVariants();
    void openGenerators();
    // A variant's new article gives it a short description when it has none.
    void variantChanged(int index);
    Database *m_db;
    TDeskPrompter *m_prompter;
    Table *m_articoli, *m_cliente, *m_reparti, *m_cdc;
    Table *m_varianti, *m_generatori, *m_cmer, *m_cmerVar;
    Generatore m_generatore;
    ExportHooks m_export;
    int m_deletedId = 0;
    bool m_modificato = false;
};
