#pragma once

#include "BrowserTabContext.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace quorlo {

class BrowserTabUi;
struct BatchMoveOptions;

// The tab "&6. Import/Export": records moved between the current ("local")
// table and a "remote" table chosen in any source, in one of the batch move's
// five modes, or the local table copied as a new table or a text file. Key
// violations, problems and replaced records go to their tables in the chosen
// folder's database.
class TImportExportTab : public QWidget {
    Q_OBJECT
public:
    TImportExportTab(TableChooser &chooser, QWidget *parent = nullptr);
    ~TImportExportTab() override;

    // The source or the selected table changed.
    void setTable(const BrowserTable &table);
    void setUi(BrowserTabUi &ui) { m_ui = &ui; }

    // The controls, by their names.
    QLabel *LB_LOCALE = nullptr;
    QLabel *LB_REMOTA = nullptr;
    QToolButton *RxSpeedButton1 = nullptr;
    QWidget *Panel1 = nullptr;
    QToolButton *SpeedButton14 = nullptr; // Importa
    QToolButton *SpeedButton8 = nullptr; // Esporta
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *ED_RECORDCOUNT = nullptr;
    QCheckBox *CBX_TRASLITERATE = nullptr;
    QCheckBox *CbxMapping = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QLineEdit *ED_KEYVIOLTABLENAME = nullptr;
    QLineEdit *ED_CHANGEDTABLENAME = nullptr;
    QLineEdit *ED_PROBLEMTABLENAME = nullptr;
    QLineEdit *ED_COMMITCOUNT = nullptr;
    QLineEdit *EdPathTabelleErroriIO = nullptr;
    QToolButton *BtnPathTabelleErroriIO = nullptr;
    QWidget *Panel2 = nullptr;
    QLineEdit *EDSalvaConNome = nullptr;
    QLabel *LbEstensione = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *m_formats = nullptr;

public slots:
    void RxSpeedButton1Click();
    void SpeedButton14Click();
    void SpeedButton8Click();
    void ComboBox2Change();
    void RadioGroup1Click();
    void CreaMapping();

signals:
    // Records or tables changed: the browser reads its grid and table list again.
    void dataMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGridLayout *buildTablesRow();
    QHBoxLayout *buildActions();
    QFormLayout *buildOptions();
    QVBoxLayout *buildMapping();
    void buildSaveAs();
    bool localOpen() const { return m_local.db && !m_local.tableName.isEmpty(); }
    void refreshLocalLabel();
    void CbxMappingClick(bool on);
    BatchMoveOptions commonOptions() const;
    int formatIndex() const;

    TableChooser &m_chooser;
    BrowserTabUi *m_ui;
    BrowserTable m_local;
    BrowserTable m_remote;
};

} // namespace quorlo
