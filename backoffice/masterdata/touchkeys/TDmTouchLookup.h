#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Query;
class Table;

namespace desk {

// Element kinds of the touch keys (A_ELEMENTI.CT_CATEGORIA): 0 none, 1 article,
// 2 variant, 3 message, 4 set menu. A code outside the table is the "none" kind.
int GetElementoTipoCodice(int kind);
int GetElementoTipoIndice(int code);
QString GetElementoTipoNome(int kind);

// The back office's look-ups for the touch keys, read from the master tables of the
// main database: the description of an element and the customers offered as price
// lists (TtClienti over Tab_cli).
class TDmTouchLookup : public QObject {
    Q_OBJECT
public:
    explicit TDmTouchLookup(Database *cuvoro, QObject *parent = nullptr);
    ~TDmTouchLookup() override;

    // DESCRIZIONE of the element of that kind; "..." when no row has that code;
    // empty for the "none" kind.
    QString GetDescrizioneElemento(int kind, const QString &code) const;
    // The rows an element of that kind (1..4) is picked from, open, by code: ID and
    // DESCRIZIONE (DESCRIZIONEBREVE for articles and messages; articles also GRUPPO, their
    // product group's description, and PREZZOSTANDARD). Another kind throws.
    std::unique_ptr<Query> ApriRicerca(int kind) const;

    Table &TtClienti() const { return *m_clienti; }

private:
    Database *m_db;
    Table *m_clienti;
};

} // namespace desk
