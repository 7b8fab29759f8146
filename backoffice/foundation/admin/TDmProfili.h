#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class Database;
class Table;

// A node of the profile trees: a menu (idFunzione 0) or one of its functions.
struct TProfiloNodo {
    int idMenu = 0;
    int idFunzione = 0;
    QString descrizione;
    QString nomeForm; // functions only
    bool isMenu() const { return idFunzione == 0; }
};

// A menu of a tree with its functions, in display order.
struct TProfiloMenu {
    TProfiloNodo menu;
    QList<TProfiloNodo> funzioni;
};

// Where a node is dropped: a menu (funzione -1), a function, or no node (menu -1).
struct TProfiloPosto {
    int menu = -1;
    int funzione = -1;
};

// The operators' profiles in the configuration database: a profile's menus (CONFMENU),
// functions (CONFFUNZ) and per-form rights (CONFFLAG), built by moving menus and
// functions from the standard catalogue (MENU, FUNZIONI) into the profile's tree. Every
// change is written at once and renumbers the positions the main menu reads; an edit
// of the profile can be undone from a snapshot of its rows taken when it started.
class TDmProfili : public QObject {
    Q_OBJECT
public:
    explicit TDmProfili(Database *rrConfig, QObject *parent = nullptr);
    ~TDmProfili() override;

    Table &TbUtenti() const { return *m_utenti; }
    Table &TbProfili() const { return *m_profili; }

    // Reads both trees of a profile.
    void Carica(int profilo);
    int profilo() const { return m_profilo; }
    const QList<TProfiloMenu> &alberoProfilo() const { return m_profiloTree; }
    const QList<TProfiloMenu> &alberoStandard() const { return m_standardTree; }

    // Standard tree to profile: a whole menu or one function (funzione >= 0).
    void DaStandard(const TProfiloPosto &sorgente, const TProfiloPosto &destinazione);
    // Profile to standard: a function, or a menu with all its functions.
    void VersoStandard(const TProfiloPosto &sorgente);
    // Within the profile tree.
    void Sposta(const TProfiloPosto &sorgente, const TProfiloPosto &destinazione);

    // The edit snapshot: one line per row, each field's text followed by "|".
    void PrendiSnapshot();
    bool hasSnapshot() const { return m_snapshot; }
    QStringList snapshotMenu() const { return m_snapMenu; }
    // Rewrites the profile's rows from the snapshot in one transaction and reloads.
    void RipristinaSnapshot();
    void ScartaSnapshot();

    // The next profile ID (1 when there is none).
    int NuovoIdProfilo() const;
    // The profile with its CONFMENU, CONFFUNZ and CONFFLAG rows, in one transaction.
    void EliminaProfilo(int profilo);

    // The rights of a form in the profile: VARIAZIONE, INSERT, FLAG1..12 as "S"/"N"
    // (empty when the profile has no row for the form).
    QStringList Flag(const QString &nomeForm) const;
    // Sets right i (0 VARIAZIONE, 1 INSERT, 2.. FLAG1..12).
    void SetFlag(const QString &nomeForm, int i, bool on);
    // The captions of flags 1..12 of a form (empty: the flag is not shown).
    QStringList CaptionFlag(const QString &nomeForm) const;

private:
    void leggiStandard();
    void rinumera();
    void aggiungiMenu(int idMenu);
    void aggiungiFunzione(const TProfiloNodo &f);
    void insertFlagRow(const QVariantList &values);
    void eliminaFunzione(const TProfiloNodo &f);
    void eliminaMenu(int idMenu);
    QString menuDescrizione(int idMenu) const;

    Database *m_db;
    std::unique_ptr<Table> m_utenti;
    std::unique_ptr<Table> m_profili;
    int m_profilo = 0;
    QList<TProfiloMenu> m_profiloTree;
    QList<TProfiloMenu> m_standardTree;
    bool m_snapshot = false;
    int m_snapProfilo = 0;
    QStringList m_snapMenu;
    QStringList m_snapFunz;
    QStringList m_snapFlag;
};
