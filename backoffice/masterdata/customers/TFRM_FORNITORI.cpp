/*
 * Edits the supplier master data in a form bound to the data module's table, with tools to search,
 * to copy from another supplier and to list articles. The form owns the module, and the field box,
 * the search and the copy work on the module's one table, so its current row is the state they
 * share. Search moves that row, copy takes its ID as the starting point, and the article list is
 * opened for the same ID. Buttons and keyboard shortcuts lead to the same methods.
 */
#include "TFRM_FORNITORI.h"

#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "TDmFornitori.h"
#include "TFRM_READFORNI.h"
#include "TFRM_READTAB.h"
#include "TFRM_VISUARTFORN.h"
#include "Table.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace FormBase;

namespace {
// The supplier's name, address, contacts and its code on the host.
const QList<FormField> kFornitore {
    TextRow(0, 0, QStringLiteral("Codice"), QStringLiteral("ID"), 1, 90),
    TextRow(1, 0, QStringLiteral("Ragione sociale"), QStringLiteral("RAGIONESOCIALE"), 3),
    TextRow(2, 0, QStringLiteral("Descrizione "), QStringLiteral("DESCRIZIONE"), 3),
    TextRow(3, 0, QStringLiteral("Via"), QStringLiteral("VIA"), 3),
    TextRow(4, 0, QStringLiteral("Comune"), QStringLiteral("COMUNE")),
    TextRow(4, 2, QStringLiteral("Provincia"), QStringLiteral("PROVINCIA"), 1, 40),
    TextRow(5, 0, QStringLiteral("CAP"), QStringLiteral("CAP"), 1, 70),
    TextRow(6, 0, QStringLiteral("Telefono/fax/telex"), QStringLiteral("TELEFONO")),
    TextRow(6, 2, QString(), QStringLiteral("FAX")),
    TextRow(7, 2, QString(), QStringLiteral("TELEX")),
    TextRow(8, 0, QStringLiteral("Referente"), QStringLiteral("REFERENTE"), 3),
    TextRow(9, 0, QStringLiteral("Codice Host"), QStringLiteral("CODICEHOST")),
};
} // namespace

// The data module is made in the initializer list, after the base class whose prompter() it takes
// and before the body, which needs its table for the frame and the fields.
TFRM_FORNITORI::TFRM_FORNITORI(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_db(db)
    , m_dm(std::make_unique<TDmFornitori>(db, prompter()))
{
    setObjectName(QStringLiteral("FRM_FORNITORI"));
    setWindowTitle(QStringLiteral("Anagrafica fornitori"));
    Table *t = &m_dm->TB_0();
    // Failures go to the program's error boundary.
    const MasterFrame frame = BuildMasterFrame(*this, t, {false});
    buildTools(frame.panel, frame.tools);

    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    frame.column->addWidget(
        AddFieldBox(this, QStringLiteral(" Dati anagrafici "), mapper, kFornitore).box, 1);
    AddStatusPanel(*this, frame.column);
    setMasterDataset(t, mapper);
    addShortcuts();
    resize(720, 460);
}

// F3, Ctrl+C and F4 call the methods that buildTools connects to the buttons, so a change of
// action has to be made in both places.
void TFRM_FORNITORI::addShortcuts()
{
    new QShortcut(QKeySequence(Qt::Key_F3), this, this, [this] { RICERCA_AVANZATA(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this, this, [this] { COPIA(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, this, [this] { VisualizzaArticoli(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
}

void TFRM_FORNITORI::buildTools(QWidget *panel, QHBoxLayout *tools)
{
    QPushButton *search
        = AddButton(panel, tools, QStringLiteral("BTN_NOME"), QStringLiteral("Ricerca"));
    QPushButton *copy
        = AddButton(panel, tools, QStringLiteral("BTN_COPIA"), QStringLiteral("Copia da"), 2);
    QPushButton *articles = AddButton(
        panel, tools, QStringLiteral("BTN_VISUARTI"), QStringLiteral("Visualizzazione articoli"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Ritorno al menù"),
        QStringLiteral("Ritorno al menù"));
    connect(search, &QPushButton::clicked, this, &TFRM_FORNITORI::RICERCA_AVANZATA);
    connect(copy, &QPushButton::clicked, this, &TFRM_FORNITORI::COPIA);
    connect(articles, &QPushButton::clicked, this, &TFRM_FORNITORI::VisualizzaArticoli);
}

// Defined here because the header only forward-declares TDmFornitori, and unique_ptr needs the
// complete type to delete it.
TFRM_FORNITORI::~TFRM_FORNITORI() = default;

void TFRM_FORNITORI::RICERCA_AVANZATA()
{
    TFRM_READFORNI::LocateChosen(*this, m_db, QStringLiteral("TAB_FORN"), m_dm->TB_0());
}

void TFRM_FORNITORI::COPIA()
{
    EnableToolPanel(false);
    Table &t = m_dm->TB_0();
    // The lookup works through the shared results. Code and result start equal, so a difference
    // afterwards means another supplier was chosen: on supplier 12 both hold "12"; a result of
    // "30" calls CopiaDa(30), while a result still at "12" copies nothing.
    lookups().results().DecodeTableNo = 7;
    lookups().results().DecodeCode = t.value(QStringLiteral("ID")).toString();
    lookups().results().DecodeResult = lookups().results().DecodeCode;
    lookups().ReadTab().exec();
    try {
        if (lookups().results().DecodeResult != lookups().results().DecodeCode)
            m_dm->CopiaDa(lookups().results().DecodeResult.toInt());
    } catch (...) {
        // A failed copy must not leave the tools disabled, so they are enabled again before the
        // exception goes on to the caller.
        EnableToolPanel(true);
        throw;
    }
    EnableToolPanel(true);
}

void TFRM_FORNITORI::VisualizzaArticoli()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog reads its articles in the constructor, so the wait cursor covers the reading and
    // is gone before exec() lets the operator work.
    TFRM_VISUARTFORN w(*m_dm, m_dm->TB_0().value(QStringLiteral("ID")).toInt(), this);
    QApplication::restoreOverrideCursor();
    w.exec();
}
