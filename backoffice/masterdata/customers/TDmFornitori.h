#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Query;
class Table;
class TDeskPrompter;

// The suppliers (TAB_FORN): the code check and stamp of a post, copying another
// supplier's data into the current one, and the articles a supplier sells (LISTINO).
class TDmFornitori : public QObject {
    Q_OBJECT
public:
    static const QString CodiceErrato;
    static const QString ArchiviInUso;

    TDmFornitori(Database *db, TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDmFornitori() override;

    Table &TB_0() const { return *m_forn; }

    // Every field but ID takes the value of supplier `codice` (the row put in edit when
    // browsing); nothing when it is the current code or does not exist. The row is left
    // for the operator to post or cancel.
    void CopiaDa(int codice);
    // The articles of a supplier: IDART and the article's description in lower case
    // ("...." when the article does not exist, empty for code 0), ordered by IDART.
    struct ArticoloFornitore {
        int idArt = 0;
        QString descrizione;
    };
    QList<ArticoloFornitore> ArticoliFornitore(int fornitore) const;

private:
    Database *m_db;
    TDeskPrompter &m_prompter;
    std::unique_ptr<Table> m_forn;
};
