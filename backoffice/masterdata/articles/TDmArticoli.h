#pragma once

#include "ExportHooks.h"

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Dataset;
class TDeskPrompter;
class Table;
class TDmArticol;

// The tables of the articles form and the rules that keep them in step:
// - a new article takes the next free code (one above the highest) and the defaults of
//   TDmArticol, its creation and change times and the operator;
// - posting refuses code 0, stamps the row and first writes the counter customer's price
//   row in ArtCli (the standard price);
// - deleting removes the article's rows of the sub-lists (sectors, purchase prices,
//   venue prices, customer prices) in one transaction before the article itself.
// TB_0 is TAB_ARTI on the database the settings name, with the grid's look-up texts.
class TDmArticoli : public QObject {
    Q_OBJECT
public:
    // Positions of the article search (TFRM_READART's kinds).
    enum SearchKind { PerCodice = 0, PerDescrizioneBreve = 1, PerClasseMerceologica = 2 };

    TDmArticoli(
        Database *db, TDmArticol &articol, TDeskPrompter *prompter, QObject *parent = nullptr);
    ~TDmArticoli() override;

    Table &TB_0() const { return *m_arti; }
    Table &TtArtCli() const { return *m_artCli; }
    TDmArticol &articol() const { return m_articol; }

    // One above the highest article code; 1 for an empty table.
    int NuovoCodice() const;
    // After a search: TB_0 ordered by the kind's index and positioned on the article.
    // The order stays, so the navigator walks the articles in it.
    bool Posiziona(SearchKind kind, int id, const QString &shortDesc, const QString &group);
    // The counter price row: ArtCli (IDART id, IDCLI the counter customer) takes price.
    void ScriviPrezzoBanco(int id, const QVariant &price);
    // The sub-list rows of an article, in one transaction.
    void CancellaSottoListe(int id);
    // After a post the article's export record is rewritten, after a delete blanked (the
    // change of the article stands when the export fails).
    void setExport(ExportHooks hooks) { m_export = std::move(hooks); }
    const ExportHooks &exportHooks() const { return m_export; }
    // The calculated ARTICOLO text: "ID - DESCRIZIONE".
    static QString ArticoloText(const QVariant &id, const QVariant &descrizione);

private:
    void afterInsert(Dataset &ds);
    void beforePost(Dataset &ds);
    void beforeDelete(Dataset &ds);

    Database *m_db;
    TDmArticol &m_articol;
    TDeskPrompter *m_prompter;
    Table *m_arti;
    Table *m_artCli;
    ExportHooks m_export;
    int m_deletedId = 0;
};
