#pragma once

#include "QuorloPrompter.h"
#include "TFRM_OPENTABLE.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class Dataset;
class DatasetGrid;
class DatasetNavigator;
class MemTable;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class Session;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QToolButton;

namespace quorlo {

class QuorloGridDelegate;
class SourceConnections;
class TDmQuorlo;
class TFindReplace;

// The table browser's window: the source bar (aliases, a folder, the visited folders,
// the indexes), the table list on the left and the seven tabs.
class TFRM_TBBROWSE : public QMainWindow {
    Q_OBJECT
public:
    // Without a prompter the window asks with message boxes.
    // session: the program's engine session, which outlives the window.
    explicit TFRM_TBBROWSE(
        Session &session, QuorloPrompter *prompter = nullptr, QWidget *parent = nullptr);
    ~TFRM_TBBROWSE() override;

    // Start: settings, aliases, then the table path of the command line (program
    // arguments without --dir), or the last source and table.
    void Avvia(const QStringList &tablePath = {});

    TDmQuorlo &dm() const { return *m_dm; }
    SourceConnections &sources() const { return *m_sources; }

    // What the user does, as the controls do it.
    void ALIAS_Click();
    void DirectoryCambia();
    void TABLE_LSTClick();
    void CBX_INDICIChange();
    void AggiornaStato();
    void AggiornaStatoSql();
    void CaricaInfoBde();
    void CaricaUtenti();
    void ApriRicerca(bool replace);
    void Decripta();
    void FormattaCampo(DatasetGrid *grid, int column, bool hours);
    void SvuotaSelezionate();
    void CancellaSelezionate();
    void OpenSQL();
    void EseguiFiltro();
    void ExecSQL();
    void TabbedNotebook1Change(int index);
    // The table and source choices for other tabs.
    std::optional<TabellaScelta> scegliTabella(QWidget *parent);
    std::optional<TabellaScelta> scegliDatabase(QWidget *parent);

    // The pages of other libraries' tabs, and what they are told of the current table
    // whenever the source or the table changes.
    enum Pagina { PaginaStruttura = 3, PaginaImportExport = 5 };
    void setPagina(Pagina pagina, QWidget *page);
    std::function<void(const TabellaScelta &current)> tabellaCambiata;
    TabellaScelta tabellaCorrente() const;

    // Failures shown to the user; a message box unless set otherwise.
    std::function<void(const QString &)> mostraErrore;
    // Asks for the deciphering key; nothing when the user cancels.
    std::function<std::optional<QString>()> chiediChiave;

    // Controls (named as the behaviour names them).
    QComboBox *CBX_ALIAS;
    QLineEdit *DirectoryEdit1;
    QComboBox *ComboBox1;
    QComboBox *CBX_INDICI;
    QLabel *LB_TABELLE;
    QListWidget *LBX_TABLES;
    QPlainTextEdit *DBM_VIEWMEMO;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QTabWidget *TabbedNotebook1;
    QLabel *PAN_INFO;
    QProgressBar *ProgressBar1;
    // tab 1
    QLabel *LB_RECNO;
    QToolButton *BTN_SVUOTATB;
    QToolButton *BTN_CANCELLATB;
    QSpinBox *SpinEdit1;
    QComboBox *CBX_LISTACAMPI2;
    DatasetGrid *RxDBGrid3;
    DatasetGrid *DBGrid1;
    QList<DatasetNavigator *> navigators1;
    // tab 2
    QPlainTextEdit *MEMO_SQL;
    DatasetGrid *RxDBGrid1;
    QSpinBox *SpinEdit2;
    QComboBox *CBX_LISTACAMPI;
    QToolButton *SpeedButton9;
    QLabel *LB_RECNO_SQL;
    QList<DatasetNavigator *> navigators2;
    QAction *MI_NOMETB;
    // tab 3
    QLabel *LB_NETUSER;
    DatasetGrid *RxDBGrid2;
    QTimer *Timer1;
    // tab 5
    QListWidget *SysInformation;
    QListWidget *TextListBox1;
    // tab 7
    QGroupBox *GB_DATABASE;
    QLabel *LB_DBTYPE;
    QLabel *LB_DBDESCRIPTION;
    QLabel *LB_DBNAME;
    QLabel *LB_DBPHYNAME;
    QLabel *LB_TBNAME;
    QLabel *LB_TBFILE;
    QLabel *LB_TBEXT;
    QLabel *LB_TBTYPE;
    QLabel *LB_TBDATE;
    QLabel *LB_TBVIEW;
    QLabel *LB_NETDIR;
    QLabel *LB_PRIVDIR;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSourceBar(QWidget *host);
    QWidget *buildTablesPanel(QSplitter *split);
    void buildNotebook(QSplitter *split);
    void buildStatusBar();
    void buildUsersTable();
    void wireControls();
    void installFindActions();
    QWidget *buildTableTab();
    QWidget *buildSqlTab();
    struct SqlButtons {
        QToolButton *load = nullptr;
        QToolButton *save = nullptr;
        QToolButton *automatic = nullptr;
        QToolButton *select = nullptr;
        QToolButton *exec = nullptr;
        QToolButton *filter = nullptr;
        QToolButton *noFilter = nullptr;
    };
    SqlButtons buildSqlButtons(QWidget *page, QVBoxLayout *v);
    void buildSqlGrid(QWidget *page, QVBoxLayout *v);
    void installSqlMenu();
    void wireSqlTab(const SqlButtons &b);
    void caricaSql();
    void salvaSql();
    QWidget *buildUsersTab();
    QWidget *buildVersionTab();
    QWidget *buildInfoTab();
    QMenu *gridMenu(DatasetGrid *grid, bool tablePopup);
    void safely(const std::function<void()> &action);
    // A step that may take or leave exclusive access (its check box follows, failed or not).
    void toccaEsclusivo(const std::function<void()> &step);
    bool eseguiMemo(const std::function<void(const QString &sql)> &run);
    void mostraRisultatoSql();
    void marcaSorgente(bool alias);
    void ricaricaSorgente();
    void CaricaListaTabelle();
    void dopoCambioSorgente();
    void connettiSorgente(const QString &alias, const QString &folder);
    void aggiornaCaption();
    void notificaTabella();
    void aggiornaTabellaInfo();
    void ColEnter(DatasetGrid *grid);
    void aggiornaRecNo();
    QStringList tabelleSelezionate() const;
    void inserisciTestoSql(const QString &text);
    void riempiListaCampi();
    void allineaEsclusivo();
    QString statoDi(Dataset *ds, QSpinBox *spin) const;

    std::unique_ptr<QuorloPrompter> m_ownPrompter;
    Session &m_session;
    SourceConnections *m_sources;
    TDmQuorlo *m_dm;
    std::unique_ptr<MemTable> m_users;
    QuorloGridDelegate *m_delegate3;
    QuorloGridDelegate *m_delegate1;
    QuorloGridDelegate *m_delegateSql;
    TFindReplace *m_find = nullptr;
    // The grid of the table tab the operator was last in: the find and replace work on it
    // and on its current column (the dialog itself holds the focus while they run).
    DatasetGrid *m_lastGrid = nullptr;
    QObject *m_links = nullptr;
    QSplitter *m_split = nullptr;
    QString m_key;
    bool m_loading = false;
    bool m_aliasSource = true;
};

} // namespace quorlo
