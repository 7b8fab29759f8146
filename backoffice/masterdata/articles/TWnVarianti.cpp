/*
 * Form for the article variants and the generators they are produced from, on four pages: one
 * variant, all variants in a grid, the generators, and the links between goods classes and
 * generators. The pages share one tool panel, and pageChanged points its navigators and the form's
 * master dataset at the table of the visible page. Changes to the generators do not reach the
 * variants until AggiornaVarianti runs, and reject asks before leaving when that is still due. The
 * export button and the menu entry share one handler and one enabled state.
 */
#include "TWnVarianti.h"

#include "ArticleFormats.h"
#include "ArticleWidgets.h"
#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "FormBase.h"
#include "PrintStyles.h"
#include "TDeskPrompter.h"
#include "TGlobalSettings.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {
// Asked by reject() while the data module reports generators changed since the last update;
// answering no keeps the form open.
const QString ModificatiSenzaAggiornamento
    = QString::fromUtf8("I generatori delle varianti sono stati modificati ma non è stato eseguito "
                        "l'aggiornamento! Uscire dalla funzione?");
const QString ConfermaAggiornamento = QStringLiteral("Confermare l'aggiornamento delle varianti?");
} // namespace

namespace {
DatasetColumn gridColumn(
    const char *name, const char *caption, int width, bool readOnly = false, bool visible = true)
{
    // Field names are plain ASCII, while captions are read as UTF-8 because some hold accented
    // letters, such as "Fg. menù".
    DatasetColumn d(QLatin1String(name), QString::fromUtf8(caption), width);
    d.readOnly = readOnly;
    d.visible = visible;
    return d;
}

// The generated variant: what the generation wrote only shown, the unit editable.
QList<FormBase::FormField> variantFields()
{
    using ArticleFields::Field;
    // CT_REPARTO and CT_UM become decode fields 2 and 8 (buildVariantPage).
    const FormBase::FormField reparto
        = Field(2, 0, QStringLiteral("Reparto"), QStringLiteral("CT_REPARTO"));
    // The first two numbers are row and column in the page's grid. The rows of CT_REPARTO (2) and
    // CT_UM (4) have no second field, because buildVariantPage puts the decode button and name
    // there from column 2 on.
    const FormBase::FormField um = Field(4, 0, QStringLiteral("UM"), QStringLiteral("CT_UM"));
    return {
        Field(0, 0, QStringLiteral("Codice"), QStringLiteral("ID")),
        Field(0, 2, QStringLiteral("Prezzo"), QStringLiteral("PREZZO")),
        Field(1, 0, QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE")),
        Field(1, 2, QStringLiteral("Descrizione breve"), QStringLiteral("DESCRIZIONEBREVE")),
        reparto,
        Field(3, 0, QStringLiteral("Fattore moltiplicativo"), QStringLiteral("NR_FATT_MOLT")),
        um,
    };
}
} // namespace

TWnVarianti::TWnVarianti(Database *db, TDmVarianti::Generatore generatore, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmVarianti>(db, &prompter()))
    , m_variantMapper(new DatasetMapper(this))
    , m_generatorMapper(new DatasetMapper(this))
{
    // Owned by the member and by the QObject parent at once. The member is destroyed first and
    // takes the module off the parent's list, so it is deleted once.
    m_dm->setParent(this);
    // The generator is handed over before buildToolPanel runs, since that asks the module once
    // whether updating is enabled and shows or hides the button accordingly.
    m_dm->setGeneratore(std::move(generatore));
    setObjectName(QStringLiteral("WnVarianti"));
    setWindowTitle(QStringLiteral("Anagrafica varianti"));
    resize(1000, 700);
    Table &v = m_dm->TB_0();

    const FormBase::MasterFrame frame = FormBase::BuildMasterFrame(*this, &v);
    m_nav2 = frame.navigators.move;
    m_nav1 = frame.navigators.post;
    m_nav3 = frame.navigators.insertDelete;
    buildToolPanel(frame.panel, frame.tools);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    frame.column->addWidget(m_pages, 1);
    // pageChanged works with the positions 0 to 3 that follow from the order of these calls, so a
    // page inserted or moved here needs the same change there.
    m_pages->addTab(buildVariantPage(frame.onError), QStringLiteral("&1 Dati"));
    m_pages->addTab(buildGridPage(frame.onError), QStringLiteral("&2 Griglia"));
    m_pages->addTab(buildGeneratorsPage(frame.onError), QStringLiteral("&3 Generatori varianti"));
    m_pages->addTab(
        buildLinksPage(frame.onError), QStringLiteral("Collegamento C.Merc - Varianti"));

    // Comes after buildToolPanel, because it connects the buttons created there.
    buildMenu();
    // Connected after the pages are added, since a tab widget already emits currentChanged for its
    // first tab. The first page is therefore set up by the explicit pageChanged(0) below.
    connect(m_pages, &QTabWidget::currentChanged, this, &TWnVarianti::pageChanged);
    connect(&v, &Dataset::dataChanged, this, [this] { DecodeFields(0); });
    SetKeyViolationHandler();
    setMasterDataset(&v, m_variantMapper);
    pageChanged(0);
    AbilitaPrezzi();
    // Needs both the export button and its menu entry, so it follows buildToolPanel and buildMenu.
    updateExport();
}

void TWnVarianti::buildToolPanel(QWidget *panel, QHBoxLayout *tools)
{
    m_aggiorna = FormBase::AddButton(panel, tools, QStringLiteral("SbAggiorna"),
        QStringLiteral("Aggiorna varianti"), QStringLiteral("Aggiorna varianti"));
    // Visibility is decided once, while the form is built; a later change in the module does not
    // show or hide the button.
    m_aggiorna->setVisible(m_dm->AggiornamentoAbilitato());
    m_exportButton = FormBase::AddButton(panel, tools, QStringLiteral("SbExport"),
        QStringLiteral("Esportazione Articoli"), QStringLiteral("Esportazione Articoli"), -1);
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QString::fromUtf8("Ritorno al menù"));
}

void TWnVarianti::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    FormBase::AddReturnEntry(this, menu);
    m_exportAction = menu->addAction(QStringLiteral("Esporta dati"));
    m_exportAction->setShortcut(Qt::Key_F3);
    // With the entries added to the form, F3 works without opening the popup menu first. Entries
    // have to be in the menu before this line to get their shortcut.
    addActions(menu->actions());
    connect(m_exportAction, &QAction::triggered, this, &TWnVarianti::EsportaDati);
    connect(m_exportButton, &QPushButton::clicked, this, &TWnVarianti::EsportaDati);
    connect(m_aggiorna, &QPushButton::clicked, this, &TWnVarianti::AggiornaVarianti);
}

QWidget *TWnVarianti::buildVariantPage(const DatasetErrors::Handler &onError)
{
    Table &v = m_dm->TB_0();
    auto *dati = new QWidget;
    auto *dv = new QVBoxLayout(dati);
    auto *f = new QGridLayout;
    dv->addLayout(f);
    m_variantMapper->setDataset(&v);
    m_variantMapper->setErrorHandler(onError);
    const FormBase::FormFields made
        = FormBase::LayOutFields(dati, f, m_variantMapper, variantFields());
    ArticleMoney::MakeAmountEdit(made.edit(QStringLiteral("PREZZO")), m_variantMapper, true);
    for (const FormBase::FormField &field : variantFields()) {
        QLineEdit *e = made.edit(field.field);
        e->setToolTip(QString()); // the variant's fields have no hint
        // Set after the binding, which leaves an edit writable.
        e->setReadOnly(field.field != QLatin1String("CT_UM"));
    }
    // The department only shown, named by its label; the unit chosen from its table.
    FormBase::DecodeStyle style;
    style.editWidth = 0;
    style.buttonWidth = 0;
    // The same style object serves both decodes: without a button for the department, which is
    // just displayed, and with one for the unit, which can be chosen. Switching the button back on
    // before the second call is therefore essential.
    style.withButton = false;
    const FormBase::DecodeParts reparto
        = FormBase::AddDecode(made.edit(QStringLiteral("CT_REPARTO")), 2, 42, style);
    f->addWidget(reparto.label, 2, 2);
    style.withButton = true;
    const FormBase::DecodeParts um
        = FormBase::AddDecode(made.edit(QStringLiteral("CT_UM")), 8, 11, style);
    f->addWidget(um.button, 4, 2);
    f->addWidget(um.label, 4, 3);
    QLineEdit *qta = FormBase::AddEdit(
        dati, f, 5, 0, QStringLiteral("Qta"), QStringLiteral("NR_QTA"), m_variantMapper);
    qta->setToolTip(QString());
    auto *groups = new QHBoxLayout;
    dv->addLayout(groups);
    const std::pair<const char *, const char *> sets[]
        = {{"VAR", " Parametri stampa variante "}, {"RIEP", " Parametri stampa riepilogativa "}};
    // Kept in a member because styleBox() answers from it after the page is built.
    m_styles = new PrintStyleBoxes(&v, m_variantMapper, this);
    for (const auto &[suffix, caption] : sets)
        groups->addWidget(m_styles->addGroup(QLatin1String(suffix), QLatin1String(caption)));
    dv->addStretch(1);
    return dati;
}

QWidget *TWnVarianti::buildGridPage(const DatasetErrors::Handler &onError)
{
    auto *griglia = new QWidget;
    auto *gv = new QVBoxLayout(griglia);
    // The grid does not exist yet at this point, so the lambda looks it up by its object name when
    // it is called. Renaming "DBGrid1" below without changing it here would make the search return
    // null.
    FormBase::AddGridPageHead(gv, m_variantMapper, QStringLiteral("VARIANTE"),
        QStringLiteral("EdVariante"),
        [griglia] { return griglia->findChild<DatasetGrid *>(QStringLiteral("DBGrid1")); });
    auto *grid = new DatasetGrid;
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setErrorHandler(onError);
    grid->setSortable(false);
    // The grid works on the same table as the first page, so the row chosen here is the variant
    // shown there.
    grid->setDataset(&m_dm->TB_0());
    QList<DatasetColumn> cols {gridColumn("ID", "Codice", 60, true),
        gridColumn("DESCRIZIONE", "Descrizione", 200, true),
        gridColumn("ARTICOLOLKP", "Articolo", 120, true, false),
        gridColumn("DESCRIZIONEBREVE", "Descrizione breve", 110, true),
        gridColumn("PREZZO", "Prezzo", 70),
        gridColumn("NR_FOGLIOMENU", "Fg. menù", 50, false, false),
        gridColumn("NR_POSIZIONEMENU", "Pos. menù", 50, false, false),
        gridColumn("NR_FATT_MOLT", "Fatt. molt.", 60), gridColumn("SETTORESTAMPA", "Sett. st.", 50),
        gridColumn("SETTORELKP", "Settore", 100, true),
        gridColumn("REPARTOLKP", "Reparto", 100, true)};
    // Index 4 is PREZZO in the list above; a column inserted before it moves the index.
    cols[4].display = ArticleFormats::Euro;
    // Two columns are added for each print style, one per suffix: a style named X would give
    // FL_XVAR and FL_XRIEP.
    for (const QString &style : PrintStyles::Styles()) {
        for (const char *suffix : {"VAR", "RIEP"}) {
            DatasetColumn d(QStringLiteral("FL_") + style + QLatin1String(suffix),
                QStringLiteral("FL_") + style + QLatin1String(suffix), 60);
            // The flags are stored as the letters S and N, and these two values let the column
            // show them as checked and unchecked.
            d.checkedValue = QStringLiteral("S");
            d.uncheckedValue = QStringLiteral("N");
            cols << d;
        }
    }
    grid->setColumns(cols);
    gv->addWidget(grid, 1);
    return griglia;
}

QWidget *TWnVarianti::buildGeneratorsPage(const DatasetErrors::Handler &onError)
{
    Table &g = m_dm->TblVarianti();
    auto *gen = new QWidget;
    auto *genv = new QVBoxLayout(gen);
    auto *gf = new QFormLayout;
    // The layout has to be attached to the page before buildGeneratorFields runs, because that
    // gets the parent for its widgets from gf->parentWidget(), which is null for a layout not yet
    // attached.
    genv->addLayout(gf);
    m_generatorMapper->setDataset(&g);
    m_generatorMapper->setErrorHandler(onError);
    buildGeneratorFields(gf);
    // Creates m_generica and the price edits, on which the connections below and AbilitaPrezzi
    // depend.
    genv->addWidget(buildPricePanel());
    auto *ggrid = new DatasetGrid;
    ggrid->setObjectName(QStringLiteral("GrGeneratori"));
    // The list is for choosing a generator; its values are changed in the fields above, which are
    // bound to the same table.
    ggrid->setReadOnly(true);
    ggrid->setSortable(false);
    ggrid->setDataset(&g);
    ggrid->setColumns({gridColumn("DD_DESCRIZIONE", "Descrizione", 180),
        gridColumn("DD_DESCRIZIONEBREVE", "Descrizione breve", 100),
        gridColumn("FL_GENERICA", "Generica", 60),
        gridColumn("IM_PREZZO", "Prezzo V. generica", 80),
        gridColumn("IM_PREZZO_CON", "Prezzo CON", 70),
        gridColumn("IM_PREZZO_SENZA", "Prezzo SENZA", 70),
        gridColumn("IM_PREZZO_MOLTO", "Prezzo MOLTO", 70),
        gridColumn("IM_PREZZO_POCO", "Prezzo POCO", 70),
        gridColumn("NR_FATT_MOLT", "Fattore X", 60), gridColumn("CT_REPARTO", "Reparto", 60),
        gridColumn("CT_CDC", "Settore stampa", 60)});
    genv->addWidget(ggrid, 1);
    // clicked is emitted for the user's own change of the box but not when the program sets it. A
    // box changed by moving to another record is covered by the dataChanged connection below.
    connect(m_generica, &QCheckBox::clicked, this, &TWnVarianti::AbilitaPrezzi);
    connect(&g, &Dataset::dataChanged, this, &TWnVarianti::AbilitaPrezzi);
    // Refreshes the department and print sector names when the generator's data change; they are
    // numbers 1 and 3 in buildGeneratorFields.
    connect(&g, &Dataset::dataChanged, this, [this] {
        DecodeFields(1);
        DecodeFields(3);
    });
    return gen;
}

void TWnVarianti::buildGeneratorFields(QFormLayout *gf)
{
    using FormBase::ColumnRow;
    // Decode fields 1 (departments) and 3 (print sectors) of the generator, their buttons
    // and names on the row under their codes.
    const std::tuple<QList<FormBase::FormField>, int, int> parts[] {
        {{ColumnRow(QStringLiteral("Descrizione"), QStringLiteral("DD_DESCRIZIONE")),
             ColumnRow(QStringLiteral("Descrizione breve"), QStringLiteral("DD_DESCRIZIONEBREVE")),
             ColumnRow(QStringLiteral("Reparto"), QStringLiteral("CT_REPARTO"))},
            1, 42},
        {{ColumnRow(QStringLiteral("Settore di stampa"), QStringLiteral("CT_CDC"))}, 3, 10},
    };
    FormBase::DecodeStyle style;
    style.editWidth = 0;
    style.buttonWidth = 0;
    for (const auto &[rows, n, table] : parts) {
        const FormBase::FormFields made
            = FormBase::LayOutColumn(gf->parentWidget(), gf, m_generatorMapper, rows);
        FormBase::ClearHints(made, rows); // the generator's fields have no hint
        const FormBase::DecodeParts decode
            = FormBase::AddDecode(made.edit(rows.last().field), n, table, style);
        auto *row = new QHBoxLayout;
        row->addWidget(decode.button);
        row->addWidget(decode.label, 1);
        // The row is added right after its run of fields, so button and name stand directly under
        // the code they belong to.
        gf->addRow(QString(), row);
    }
}

QGroupBox *TWnVarianti::buildPricePanel()
{
    // The box is created without a parent and gets one when buildGeneratorsPage adds it to the
    // page's layout.
    const FormBase::FieldBox box = FormBase::AddColumnBox(nullptr, {}, nullptr, {});
    QGroupBox *kind = box.box;
    kind->setObjectName(QStringLiteral("PnPrezzi"));
    QFormLayout *kf = box.column;
    m_generica = FormBase::LayOutChecks(kind, kf, m_generatorMapper,
        {{.label = QStringLiteral("Variante generica"),
            .field = QStringLiteral("FL_GENERICA"),
            .kind = FormBase::RowKind::Check,
            .name = QStringLiteral("ChkGenerica")}})
                     .check(QStringLiteral("FL_GENERICA"));
    using FormBase::ColumnRow;
    const QList<FormBase::FormField> prices {
        ColumnRow(QStringLiteral("Prezzo"), QStringLiteral("IM_PREZZO")),
        ColumnRow(QStringLiteral("Prezzo CON"), QStringLiteral("IM_PREZZO_CON")),
        ColumnRow(QStringLiteral("Prezzo SENZA"), QStringLiteral("IM_PREZZO_SENZA")),
        ColumnRow(QStringLiteral("Prezzo MOLTO"), QStringLiteral("IM_PREZZO_MOLTO")),
        ColumnRow(QStringLiteral("Prezzo POCO"), QStringLiteral("IM_PREZZO_POCO")),
        ColumnRow(QStringLiteral("Fattore moltiplicativo"), QStringLiteral("NR_FATT_MOLT")),
    };
    const FormBase::FormFields made = FormBase::LayOutColumn(kind, kf, m_generatorMapper, prices);
    FormBase::ClearHints(made, prices);
    for (const FormBase::FormField &f : prices) {
        QLineEdit *e = made.edit(f.field);
        // AbilitaPrezzi goes through this map and uses the field name as key to decide which edits
        // are enabled.
        m_prices.insert(f.field, e);
        // The multiplying factor is not an amount of money, so it keeps its plain edit.
        if (f.field != QLatin1String("NR_FATT_MOLT"))
            ArticleMoney::MakeAmountEdit(e, m_generatorMapper, true);
    }
    return kind;
}

QWidget *TWnVarianti::buildLinksPage(const DatasetErrors::Handler &onError)
{
    auto *links = new QWidget;
    auto *lh = new QHBoxLayout(links);
    auto *classes = new DatasetGrid;
    classes->setObjectName(QStringLiteral("GrClassi"));
    classes->setReadOnly(true);
    classes->setDataset(&m_dm->tblCMer());
    classes->setColumns(
        {gridColumn("ID", "Codice", 70), gridColumn("DESCRIZIONE", "Descrizione", 180)});
    m_linkGenerators = new DatasetGrid;
    m_linkGenerators->setObjectName(QStringLiteral("GrGeneratoriCollegabili"));
    m_linkGenerators->setReadOnly(true);
    // This is the same table as on the generators page, so both pages share the current generator,
    // and CollegaGeneratore reads its ID from there.
    m_linkGenerators->setDataset(&m_dm->TblVarianti());
    m_linkGenerators->setColumns(
        {gridColumn("ID", "Codice", 60), gridColumn("DD_DESCRIZIONE", "Descrizione", 180),
            gridColumn("FL_GENERICA", "Generica", 60)});
    auto *linked = new DatasetGrid;
    linked->setObjectName(QStringLiteral("GrCollegati"));
    linked->setErrorHandler(onError);
    linked->setDataset(&m_dm->tblCMerVar());
    linked->setColumns({gridColumn("CT_VARIANTE", "Codice Variante", 80, true),
        gridColumn("DD_VARIANTE", "Descrizione", 180, true)});
    lh->addWidget(classes, 1);
    lh->addWidget(m_linkGenerators, 1);
    lh->addWidget(linked, 1);
    // A double click on a generator in the middle grid links it; the class grid on the left has no
    // such action.
    connect(
        m_linkGenerators, &QAbstractItemView::doubleClicked, this, &TWnVarianti::CollegaGeneratore);
    return links;
}

QCheckBox *TWnVarianti::styleBox(const QString &field) const
{
    return m_styles->box(field);
}

TWnVarianti::~TWnVarianti()
{
    // Runs while the data module and the widgets still exist; both are destroyed after this body.
    FormBase::ReleaseDatasets(m_dm.get());
}

void TWnVarianti::pageChanged(int page)
{
    // Page 2 works on the generators, page 3 on the links, and pages 0 and 1 both on the variants.
    Dataset *target = page == 2 ? &m_dm->TblVarianti()
        : page == 3             ? static_cast<Dataset *>(&m_dm->tblCMerVar())
                                : &m_dm->TB_0();
    for (DatasetNavigator *n : {m_nav1, m_nav2, m_nav3})
        n->setDataset(target);
    // On the grid page the user moves with the grid itself, so the move navigator is off there.
    // Inserting and deleting is possible on pages 2 and 3 alone, because variants come from the
    // generation and are not added by hand.
    m_nav2->setEnabled(page != 1);
    m_nav3->setEnabled(page >= 2);
    // The mapper has to match the dataset: the generators' one on page 2, the variants' one on
    // pages 0 and 1. The links page has no bound fields and passes null.
    setMasterDataset(
        target, page >= 2 ? (page == 2 ? m_generatorMapper : nullptr) : m_variantMapper);
    if (page == 2)
        AbilitaPrezzi();
}

void TWnVarianti::AbilitaPrezzi()
{
    const bool generic = m_generica->isChecked();
    for (auto it = m_prices.cbegin(); it != m_prices.cend(); ++it) {
        const bool genericField
            = it.key() == QLatin1String("IM_PREZZO") || it.key() == QLatin1String("NR_FATT_MOLT");
        // With the box checked, IM_PREZZO and NR_FATT_MOLT are enabled and the CON, SENZA, MOLTO
        // and POCO prices are disabled. Unchecked, it is the other way round, since an edit is
        // enabled when both flags are equal.
        const bool on = genericField == generic;
        it.value()->setEnabled(on);
        QPalette p = it.value()->palette();
        // Both colours come from the form's palette and not from the edit's own, which an earlier
        // call may have changed to grey; so an edit that is enabled again gets its normal
        // background back.
        p.setColor(QPalette::Base,
            on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        it.value()->setPalette(p);
    }
}

void TWnVarianti::CollegaGeneratore()
{
    // An empty generator table has no current record to take an ID from.
    if (m_dm->TblVarianti().isEmpty())
        return;
    try {
        m_dm->CollegaGeneratore(m_dm->TblVarianti().value(QStringLiteral("ID")).toInt());
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TWnVarianti::AggiornaVarianti()
{
    if (!prompter().askConfirmYesNo(ConfermaAggiornamento))
        return;
    // Override cursors stack up, so each path has to restore exactly once. On failure that happens
    // before the report, so the message does not appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_dm->AggiornaVarianti();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        DatasetErrors::report(this, errorHandler());
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TWnVarianti::reject()
{
    // The question is asked just while an update is due; a refusal returns before anything has
    // changed, and the form stays on its current page.
    if (m_dm->modificato() && !prompter().askConfirmYesNo(ModificatiSenzaAggiornamento))
        return;
    // Whichever page is open, the form leaves with the variants and their mapper as its master
    // dataset, as it had at opening.
    setMasterDataset(&m_dm->TB_0(), m_variantMapper);
    TDataForm::reject();
}

void TWnVarianti::done(int result)
{
    // The flush sits here because QDialog ends both accept and reject in done(). It comes before
    // the base call, while the form is not yet closed.
    UtilsDataSet::FlushFormTables(m_dm.get());
    TDataForm::done(result);
}

void TWnVarianti::setExport(ExportHooks hooks)
{
    m_dm->setExport(std::move(hooks));
    // The enabled state depends on the hooks, so it is worked out again whenever they are
    // replaced.
    updateExport();
}

void TWnVarianti::updateExport()
{
    // Button and menu entry are updated in one call from the hooks and the ExportConfigured
    // setting, so they cannot differ.
    ArticleExport::UpdateCommand(
        m_exportButton, m_exportAction, m_dm->exportHooks(), settings().ExportConfigured);
}

void TWnVarianti::EsportaDati()
{
    // Button and shortcut both arrive here, and the state of the menu entry decides for both.
    if (!m_exportAction->isEnabled())
        return;
    ArticleExport::ExportTable(this, m_dm->exportHooks(), ExportHooks::Varianti, errorHandler());
}
