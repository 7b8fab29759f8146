#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class DatasetNavigator;
class QHBoxLayout;
class QLineEdit;
class QMimeData;
class QVBoxLayout;
class Table;
class TDmArtMess;

// "Legame articolo - messaggi": for each article the ordered list of messages printed
// with it. A message is added at the end with a double click (or "Ricerca messaggi"),
// put at a place by dragging it onto the list's "Cod. Mess." column, moved by dragging
// a row onto the "Ordine" column; deleting a row closes the gap.
class TWnArtMess : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 6010;
    static const char *const MessageMime;
    static const char *const PositionMime;

    explicit TWnArtMess(
        Database *cuvoro, QWidget *parent = nullptr, TDeskPrompter *prompter = nullptr);
    ~TWnArtMess() override;

    Table &Articoli() const { return *m_arti; }
    Table &Legami() const { return *m_legami; }
    Table &Messaggi() const { return *m_messaggi; }
    TDmArtMess &dm() const { return *m_dm; }
    DatasetGrid *messageGrid() const { return m_messageGrid; }
    DatasetGrid *linkGrid() const { return m_linkGrid; }

    // The commands.
    void AggiungiMessaggio(int messaggio);
    void RicercaMessaggi();
    void RicercaArticoli();
    // A drop on the list: a message from the left list over "Cod. Mess.", or a row of
    // the list over "Ordine"; targetRow is the list row under the drop (-1: none).
    // False when the drop is not accepted there.
    bool Drop(const QMimeData *data, int targetRow, int targetColumn);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTables();
    void buildToolPanel(QVBoxLayout *col);
    void buildArticle(QVBoxLayout *col);
    void buildMessageGrid(QHBoxLayout *lists);
    void buildLinkGrid(QHBoxLayout *lists);
    int articolo() const;
    int positionAt(int row) const;
    void reload(int focusPosition);
    void startDrag(DatasetGrid *grid, const char *mime, const QByteArray &value);

    std::unique_ptr<TDmArtMess> m_dm;
    std::unique_ptr<Table> m_arti;
    std::unique_ptr<Table> m_legami;
    std::unique_ptr<Table> m_messaggi;
    DatasetGrid *m_messageGrid = nullptr;
    DatasetGrid *m_linkGrid = nullptr;
    QPoint m_pressAt;
    QObject *m_pressOn = nullptr;
    int m_deleted = 0;
};
