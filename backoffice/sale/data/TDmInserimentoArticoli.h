#pragma once

#include <QObject>

class Database;
class Table;

// The article list of the quick entry "Accoda Articoli": TAB_ARTI read-only, in code or in
// description order, searched by the nearest code or by the start of the description.
class TDmInserimentoArticoli : public QObject {
    Q_OBJECT
public:
    explicit TDmInserimentoArticoli(Database *db, QObject *parent = nullptr);

    Table &TtArti() const { return *m_arti; }
    // Code order (true) or description order.
    void OrdinePerCodice(bool codice);
    // Code order: the first article at or after the number (0 for an empty text).
    void CercaCodice(const QString &testo);
    // Description order: only the descriptions beginning with the text.
    void CercaDescrizione(const QString &testo);

private:
    Table *m_arti;
};
