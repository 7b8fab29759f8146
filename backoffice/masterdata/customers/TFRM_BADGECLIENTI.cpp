/*
 * Builds a dialog around the badge table of its data module: tool panel, grid and status panel all
 * work on the same TbBadge. The menu code of a badge can be typed in the grid or chosen through
 * RicercaMenu, which exchanges values with the lookup form through the shared results() record.
 * Closing goes through reject(), which drops a pending edit before the dialog ends.
 */
#include "TFRM_BADGECLIENTI.h"

#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "TDmBadgeClienti.h"
#include "TFRM_READTAB.h"
#include "TWyndxDBGrid.h"
#include "Table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace FormBase;

namespace {
// The badges of the customer; the menu's description comes with the menu's code.
QList<DatasetColumn> badgeColumns()
{
    DatasetColumn importo(QStringLiteral("IMPORTO"), QStringLiteral("Importo"), 90);
    importo.display = MoneyText;
    DatasetColumn descrizione(
        QStringLiteral("DESCRIZIONEMENU"), QStringLiteral("Decrizione Menù"), 200);
    // Read-only because the text belongs to the menu: it changes through ID_MENU, not by typing
    // here.
    descrizione.readOnly = true;
    DatasetColumn matricola(QStringLiteral("MATRICOLA"), QStringLiteral("Matricola"), 100);
    matricola.visible = false;
    DatasetColumn cdc(QStringLiteral("ID_CDC"), QStringLiteral("Cdc"), 60);
    cdc.visible = false;
    return {DatasetColumn(QStringLiteral("BADGE"), QStringLiteral("Badge"), 80),
        DatasetColumn(QStringLiteral("DATAATTRIBUZIONE"), QStringLiteral("Data attribuzione"), 110),
        DatasetColumn(QStringLiteral("DATASCADENZA"), QStringLiteral("Data Scadenza"), 110),
        DatasetColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200), importo,
        DatasetColumn(QStringLiteral("ID_MENU"), QStringLiteral("Cod. Menù"), 70), descrizione,
        matricola, cdc,
        DatasetColumn(QStringLiteral("NR_TESSERA"), QStringLiteral("Nr Tessera"), 90)};
}
} // namespace

TFRM_BADGECLIENTI::TFRM_BADGECLIENTI(Database *db, Table *clienti, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmBadgeClienti>(db, prompter()))
{
    setObjectName(QStringLiteral("FRM_BADGECLIENTI"));
    // The customers' table is borrowed from the caller and must outlive this form. The customers
    // form ensures it by running this one modally.
    m_dm->setClienti(clienti);
    Table *t = &m_dm->TbBadge();
    // Failures go to the program's error boundary.
    const MasterFrame frame = BuildMasterFrame(*this, t, {false});
    QPushButton *menu = AddButton(frame.panel, frame.tools, QStringLiteral("BTN_RICERCA_ART"),
        QStringLiteral("Seleziona codice menù"));
    addExitButton(frame.tools, QStringLiteral("BTN_ESC"), QStringLiteral("uscita dalla funzione"),
        QStringLiteral("uscita dalla funzione"));

    m_grid = new TWyndxDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataset(t);
    m_grid->setColumns(badgeColumns());
    frame.column->addWidget(m_grid, 1);
    AddStatusPanel(*this, frame.column);
    setMasterDataset(t);

    connect(menu, &QPushButton::clicked, this, &TFRM_BADGECLIENTI::RicercaMenu);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this, this, [this] { RicercaMenu(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(980, 460);
}

TFRM_BADGECLIENTI::~TFRM_BADGECLIENTI() = default;

void TFRM_BADGECLIENTI::RicercaMenu()
{
    Table &t = m_dm->TbBadge();
    // An insert under way lets the lookup open even when the table has no rows yet, so the first
    // badge can be given a menu.
    if (t.isEmpty() && !t.isEditing())
        return;
    EnableToolPanel(false);
    // The results record is shared by the program's lookups, so all three fields are set before
    // each run. DecodeResult starts as the current code: with ID_MENU 5, a lookup that leaves it
    // alone hands 5 back to SetMenu.
    lookups().results().DecodeTableNo = 29;
    lookups().results().DecodeCode = t.value(QStringLiteral("ID_MENU")).toString();
    lookups().results().DecodeResult = lookups().results().DecodeCode;
    // The run's lookup lists the menus of this form's catalogue, also the first time.
    TFRM_READTAB &lookup = lookups().ReadTab();
    lookup.setCatalogue(catalogue());
    lookup.exec();
    try {
        m_dm->SetMenu(lookups().results().DecodeResult);
    } catch (...) {
        // The panel was switched off above, so it must come back on this path too before the error
        // travels on. Otherwise the form would stay without its tools.
        EnableToolPanel(true);
        throw;
    }
    EnableToolPanel(true);
}

void TFRM_BADGECLIENTI::reject()
{
    Table &t = m_dm->TbBadge();
    // Cancelled before the dialog closes, so the badge table is not left in edit with a half-typed
    // row.
    if (t.isEditing())
        t.cancel();
    QDialog::reject();
}
