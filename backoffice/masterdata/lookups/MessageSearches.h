#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QLabel;
class QLineEdit;
class QRadioButton;
class Table;

// The searches of messages, variants and global messages.
//
// "Ricerca Messaggi" / "Ricerca Varianti": incremental searches of the sale form. In
// description order the list shows the rows whose (short) description begins with the
// typed text; in code order it goes to the first code at least the typed number.
// Result: the chosen code, 0 for none.
class TWnRicercaMessaggi : public TDataForm {
    Q_OBJECT
public:
    explicit TWnRicercaMessaggi(Database *cuvoro, QWidget *parent = nullptr);
    ~TWnRicercaMessaggi() override;

    int Result = 0;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label1 = nullptr;
    DatasetGrid *grid() const { return m_grid; }
    Table &table() const { return *m_table; }
    bool codeOrder() const { return m_codeOrder; }
    void SetOrder(bool code);
    void Conferma();

protected:
    struct Kind {
        const char *title;
        const char *table;
        const char *descriptionField; // the description order's field
        const char *descriptionLabel;
        const char *descriptionButton;
        bool digitSwitchesToCode;
    };
    TWnRicercaMessaggi(Database *cuvoro, const Kind &kind, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void search();

    Kind m_kind;
    std::unique_ptr<Table> m_table;
    DatasetGrid *m_grid = nullptr;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byDescription = nullptr;
    bool m_codeOrder = false;
    QMetaObject::Connection m_caret;
};

class TWnRicercaVarianti : public TWnRicercaMessaggi {
    Q_OBJECT
public:
    explicit TWnRicercaVarianti(Database *cuvoro, QWidget *parent = nullptr);
};

// "Ricerca tabella messaggi" / "Ricerca messaggi globali": code pickers of the lookup
// tables form. Result: the chosen code, -1 when the operator left with the exit
// button or Alt+U, 0 when the window was closed in another way.
class TWnReadMessaggi : public TDataForm {
    Q_OBJECT
public:
    explicit TWnReadMessaggi(Database *cuvoro, QWidget *parent = nullptr);
    ~TWnReadMessaggi() override;

    int Result = 0;
    QLineEdit *EdCodice = nullptr;
    DatasetGrid *grid() const { return m_grid; }
    Table &table() const { return *m_table; }
    void Conferma();
    void Esci();

protected:
    TWnReadMessaggi(Database *cuvoro, bool global, QWidget *parent);

private:
    void search();

    bool m_global;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<Table> m_messages;
    DatasetGrid *m_grid = nullptr;
};

class TWnReadGlob2 : public TWnReadMessaggi {
    Q_OBJECT
public:
    explicit TWnReadGlob2(Database *cuvoro, QWidget *parent = nullptr);
};

// Each shows its dialog modally and returns its result.
int SearchMessage(Database *cuvoro, const QString &text, QWidget *parent = nullptr);
int SearchVariant(Database *cuvoro, const QString &text, QWidget *parent = nullptr);
int ReadMessage(Database *cuvoro, QWidget *parent = nullptr);
int ReadGlobalMessage(Database *cuvoro, QWidget *parent = nullptr);
