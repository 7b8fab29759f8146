#pragma once

#include "DatasetColumn.h"
#include "TDataForm.h"

#include <QDate>
#include <memory>

class Database;
class Dataset;
class DatasetGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TDmConfPalm;

// "Configurazione ed esportazione dati ai palmari": what the handhelds receive
// (articles of the touch keys, variants, messages, rooms, the 14 search keys), the
// parameter row of each handheld, the menu-of-the-day date, and "Esporta", which
// rebuilds the handheld tables and writes them as text files into the exchange folder.
class TWnConfPalm : public TDataForm {
    Q_OBJECT
public:
    // The marks of the pages whose data changed and were not exported yet.
    enum Modifica { Articoli = 0, Varianti, Messaggi, Sale, Tasti, Modifiche };

    // prompter: what the form and its data module ask and tell (default: message boxes).
    TWnConfPalm(Database *cuvoro, Database *touch, int maxExportCode, const QString &folder,
        QWidget *parent = nullptr, TDeskPrompter *prompter = nullptr);
    ~TWnConfPalm() override;

    TDmConfPalm &dm() const { return *m_dm; }
    QTabWidget *pages() const { return m_pages; }
    DatasetGrid *grid(int page) const { return m_grids[page]; }
    QLabel *keyPanel() const { return m_keyPanel; }
    QLineEdit *exchangeFolder() const { return m_folder; }
    QDateEdit *menuDate() const { return m_date; }
    QLineEdit *passwordEdit() const { return m_password; }
    QProgressBar *progress() const { return m_progress; }
    bool modified(Modifica m) const { return m_marks[m]; }

    // The date in the edit; invalid when it is empty.
    QDate DataMenu() const;
    void setDataMenu(const QDate &date);
    // "Esporta".
    void Esporta();
    void setExchangeFolder(const QString &folder);
    // Asks, for every page changed and not exported, whether to leave anyway.
    bool CanClose();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolPanel(QVBoxLayout *col, const QString &folder);
    void buildMenuDate(QVBoxLayout *col);
    // The pages of what the handhelds receive, each a grid that marks its page changed.
    void buildSelectionPages();
    QVBoxLayout *addSelectionPage(
        Modifica m, Dataset *ds, const QString &title, const QList<DatasetColumn> &cols);
    void buildParametersPage();
    void buildExportPage();
    void updateKeyPanel();
    void resetSteps();
    void report(const QString &message);

    std::unique_ptr<TDmConfPalm> m_dm;
    QTabWidget *m_pages = nullptr;
    DatasetGrid *m_grids[Modifiche] = {};
    QLabel *m_keyPanel = nullptr;
    QLineEdit *m_folder = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_password = nullptr;
    QListWidget *m_steps = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_esporta = nullptr;
    QWidget *m_exportPage = nullptr;
    bool m_marks[Modifiche] = {};
    bool m_activated = false;
};
