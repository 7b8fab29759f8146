#include "TFRM_ARTICOLI.h"

#include "ArticleFormats.h"
#include "ArticleWidgets.h"
#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "PrintStyles.h"
#include "TDeskPrompter.h"
#include "TDmArticol.h"
#include "TDmArticoli.h"
#include "TFRM_ALBGM.h"
#include "TFRM_ARTSUBLIST.h"
#include "TFRM_READART.h"
#include "TGlobalSettings.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
enum SubList { Settori = 0, Fornitori = 1, Locali = 2, Clienti = 3 };
}

TFRM_ARTICOLI::TFRM_ARTICOLI(
    Database *db, Database *config, QWidget *parent, TGlobalSettings *settings)
    : TDataForm(parent)
    , m_db(db)
    , m_config(config)
    , m_articol(std::make_unique<TDmArticol>(db))
    , m_dm(std::make_unique<TDmArticoli>(db, *m_articol, &prompter()))
    , m_mapper(new DatasetMapper(this))
{
    setSettings(settings);
    // The form owns its tables, so the key-violation handler finds them.
    m_dm->setParent(this);
    setObjectName(QStringLiteral("FRM_ARTICOLI"));
    setWindowTitle(QStringLiteral("Anagrafica articoli"));
    resize(1000, 700);
    Table &a = m_dm->TB_0();
    const auto [onError, col, tools, panel, navs] = FormBase::BuildMasterFrame(*this, &a);
    m_mapper->setDataset(&a);
    m_mapper->setErrorHandler(onError);
    m_nav2 = navs.move;
    QPushButton *search = FormBase::AddButton(panel, tools, QStringLiteral("BTN_NOME"),
        QStringLiteral("Ricerca"), QStringLiteral("Ricerca"));
    QPushButton *clienti = FormBase::AddButton(panel, tools, QStringLiteral("BTN_CLIENTI"),
        QStringLiteral("Listino di vendita"), QStringLiteral("Listino di vendita"));
    QPushButton *forn = FormBase::AddButton(panel, tools, QStringLiteral("BTN_FORN"),
        QStringLiteral("Listino d'acquisto"), QStringLiteral("Listino d'acquisto"));
    QPushButton *visu = FormBase::AddButton(panel, tools, QStringLiteral("BTN_VISUSETT"),
        QStringLiteral("Visualizzazione per settore"),
        QStringLiteral("Visualizzazione per settore"));
    m_locali = FormBase::AddButton(panel, tools, QStringLiteral("BTN_LOCALI"),
        QStringLiteral("Elenco locali e prezzi"), QStringLiteral("Elenco locali e prezzi"));
    QPushButton *settori = FormBase::AddButton(panel, tools, QStringLiteral("BTN_SETTORI"),
        QStringLiteral("&Settori"), QStringLiteral("&Settori"));
    m_exportButton = FormBase::AddButton(panel, tools, QStringLiteral("SbExport"),
        QStringLiteral("Esportazione Articoli"), QStringLiteral("Esportazione Articoli"), -1);
    for (QPushButton *hidden : {forn, visu, m_locali, settori})
        hidden->setVisible(false);
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Esci"),
        QStringLiteral("Ritorno al menù"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto *dati = new QWidget;
    auto *griglia = new QWidget;
    m_pages->addTab(dati, QStringLiteral("&1 Dati"));
    m_pages->addTab(griglia, QStringLiteral("&2 Griglia"));
    buildDataPage(dati);
    buildGridPage(griglia);
    col->addWidget(m_pages, 1);
    m_status = addStatusBar(col);

    // The pop-up menu and the keys of the commands.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    auto entry = [this, menu](const QString &text, const QKeySequence &key, int tag, auto slot) {
        QAction *act = menu->addAction(text);
        act->setShortcut(key);
        act->setProperty("Tag", tag);
        addAction(act);
        connect(act, &QAction::triggered, this, slot);
        return act;
    };
    entry(QStringLiteral("Ricerca"), QKeySequence(Qt::Key_F3), 0, [this] { RICERCA_AVANZATA(); });
    entry(QStringLiteral("Elenco fornitori"), QKeySequence(Qt::Key_F4), 0,
        [this] { ApriSottoLista(Fornitori); });
    entry(QStringLiteral("Visualizzazione  per settore"), QKeySequence(Qt::Key_F5), 0,
        [this] { ApriVisuArtSett(); });
    QAction *locali
        = entry(QStringLiteral("Elenco locali e prezzi"), QKeySequence(Qt::Key_F6), 0, [this] {
              if (m_dm->TB_0().value(QStringLiteral("TIPOPRODOTTO")).toInt() == 2)
                  ApriSottoLista(Locali);
          });
    entry(QStringLiteral("Elenco clienti "), QKeySequence(Qt::Key_F7), 0,
        [this] { ApriSottoLista(Clienti); });
    m_exportAction = entry(
        QStringLiteral("Esporta dati"), QKeySequence(Qt::Key_F8), -1, [this] { EsportaDati(); });
    entry(QString::fromUtf8("Ritorno al menù"), QKeySequence(Qt::ALT | Qt::Key_U), 2,
        [this] { reject(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &p) { menu->exec(mapToGlobal(p)); });

    connect(search, &QPushButton::clicked, this, &TFRM_ARTICOLI::RICERCA_AVANZATA);
    connect(clienti, &QPushButton::clicked, this, [this] { ApriSottoLista(Clienti); });
    connect(forn, &QPushButton::clicked, this, [this] { ApriSottoLista(Fornitori); });
    connect(visu, &QPushButton::clicked, this, &TFRM_ARTICOLI::ApriVisuArtSett);
    connect(m_locali, &QPushButton::clicked, this, [this] { ApriSottoLista(Locali); });
    connect(settori, &QPushButton::clicked, this, [this] { ApriSottoLista(Settori); });
    connect(m_exportButton, &QPushButton::clicked, this, &TFRM_ARTICOLI::EsportaDati);
    updateExport();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_dm->TB_0().state() != DatasetState::Insert)
            m_nav2->setEnabled(page == 0);
    });
    connect(&a, &Dataset::dataChanged, this, [this, locali] {
        DecodeFields(0);
        const bool venue = m_dm->TB_0().active()
            && m_dm->TB_0().value(QStringLiteral("TIPOPRODOTTO")).toInt() == 2;
        m_locali->setEnabled(venue);
        locali->setEnabled(venue);
    });
    connect(&a, &Dataset::stateChanged, this, [this] {
        if (m_dm->TB_0().state() == DatasetState::Insert && m_pages->currentIndex() == 0) {
            if (QLineEdit *d = edit(QStringLiteral("DESCRIZIONE")))
                d->setFocus();
        }
    });
    connect(&a, &Dataset::updateRecord, this, &TFRM_ARTICOLI::submitAmounts);
    setMasterDataset(&a, m_mapper);
    SetKeyViolationHandler();
}

QCheckBox *TFRM_ARTICOLI::styleBox(const QString &field) const
{
    return m_styles->box(field);
}

TFRM_ARTICOLI::~TFRM_ARTICOLI()
{
    FormBase::ReleaseDatasets(m_dm.get());
}

QLineEdit *TFRM_ARTICOLI::edit(const QString &field) const
{
    return m_edits.value(field.toUpper());
}

QLineEdit *TFRM_ARTICOLI::addDecode(QGridLayout *grid, int row, int col, int n,
    const QString &field, int tag, const QString &caption)
{
    auto *label = new QLabel(caption);
    auto *e = new QLineEdit;
    e->setObjectName(QStringLiteral("FIELD_DECOD%1").arg(n));
    e->setProperty("Tag", n);
    e->setToolTip(caption);
    e->setMaximumWidth(80);
    auto *button = new QPushButton(QStringLiteral("..."));
    button->setObjectName(QStringLiteral("BTN_DECOD%1").arg(n));
    button->setAutoDefault(false);
    button->setFixedWidth(28);
    auto *name = new QLabel(QStringLiteral("...."));
    name->setObjectName(QStringLiteral("LBL_DECOD%1").arg(n));
    name->setProperty("Tag", tag);
    auto *box = new QHBoxLayout;
    box->setSpacing(grid->horizontalSpacing()); // not the grid's closer row spacing
    box->addWidget(e);
    box->addWidget(button);
    box->addWidget(name, 1);
    grid->addWidget(label, row, col);
    grid->addLayout(box, row, col + 1);
    m_mapper->addMapping(e, field);
    m_edits.insert(field.toUpper(), e);
    connect(button, &QPushButton::clicked, this, [this, n] {
        try {
            if (n == 4)
                ALB_GM();
            else
                ATTIVA_DECOD(n);
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    });
    return e;
}

void TFRM_ARTICOLI::buildDataPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    // Rows and print styles packed close, so that the page fits an 800x600 screen.
    g->setVerticalSpacing(2);
    outer->addLayout(g);
    int r = 0;
    auto plain = [&](const QString &field, const QString &caption, int col, int maxLength) {
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("Ed") + field);
        e->setToolTip(caption);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        g->addWidget(new QLabel(caption), r, col);
        g->addWidget(e, r, col + 1);
        m_edits.insert(field, e);
        return e;
    };
    auto amount = [&](const QString &field, const QString &caption, int col) {
        QLineEdit *e = plain(field, caption, col, 0);
        m_amounts << new AmountBinding(
            e, &m_dm->TB_0(), field, false, ArticleFormats::Euro, errorHandler());
        return e;
    };
    m_mapper->addMapping(
        plain(QStringLiteral("ID"), QStringLiteral("Codice"), 0, 9), QStringLiteral("ID"));
    m_mapper->addMapping(
        plain(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 2, 120),
        QStringLiteral("DESCRIZIONE"));
    ++r;
    m_mapper->addMapping(
        plain(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione breve"), 0, 20),
        QStringLiteral("DESCRIZIONEBREVE"));
    m_mapper->addMapping(plain(QStringLiteral("CD_HOST"), QStringLiteral("Codice HOST"), 2, 20),
        QStringLiteral("CD_HOST"));
    ++r;
    amount(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo vendita"), 0);
    amount(QStringLiteral("PREZZOUNITARIOUC"), QStringLiteral("Prezzo vendita al Banco"), 2);
    ++r;
    addDecode(g, r, 0, 21, QStringLiteral("IVA"), 41, QStringLiteral("Iva"));
    m_mapper->addMapping(
        plain(QStringLiteral("RAGGRUPPAMENTO"), QStringLiteral("Raggruppamento"), 2, 2),
        QStringLiteral("RAGGRUPPAMENTO"));
    ++r;
    addDecode(g, r, 0, 5, QStringLiteral("TIPOPRODOTTO"), 6, QStringLiteral("Tipo prodotto"));
    addDecode(
        g, r, 2, 4, QStringLiteral("CLASSMERCEOLOGICA"), 5, QStringLiteral("Class. merceologica"));
    ++r;
    addDecode(g, r, 0, 6, QStringLiteral("CT_REPARTO"), 42, QStringLiteral("Reparto"));
    addDecode(g, r, 2, 8, QStringLiteral("UM"), 11, QStringLiteral("Unità di misura"));
    ++r;
    addDecode(g, r, 0, 1, QStringLiteral("SETTORESTAMPA"), 10, QStringLiteral("Settore stampa 1"));
    addDecode(g, r, 2, 7, QStringLiteral("SETTORESTAMPA2"), 10, QStringLiteral("Settore stampa 2"));
    ++r;
    addDecode(g, r, 0, 9, QStringLiteral("SETTORESTAMPA3"), 10, QStringLiteral("Settore stampa 3"));
    addDecode(g, r, 2, 20, QStringLiteral("CT_CLIENTE"), 20, QStringLiteral("Cod. cliente"));
    ++r;
    m_mapper->addMapping(plain(QStringLiteral("NR_GIACENZA"), QStringLiteral("Giacenza"), 0, 9),
        QStringLiteral("NR_GIACENZA"));
    m_mapper->addMapping(
        plain(QStringLiteral("NR_GIACENZA_MINIMA"), QStringLiteral("Giacenza minima"), 2, 9),
        QStringLiteral("NR_GIACENZA_MINIMA"));
    ++r;
    QLineEdit *punti = plain(QStringLiteral("PUNTI"), QStringLiteral("Numero punti:"), 0, 9);
    punti->setObjectName(QStringLiteral("edtPunti"));
    m_mapper->addMapping(punti, QStringLiteral("PUNTI"));
    auto *puntiLabel = static_cast<QLabel *>(g->itemAtPosition(r, 0)->widget());
    puntiLabel->setObjectName(QStringLiteral("lblPunti"));
    const bool points = this->settings().GestionePunti;
    punti->setVisible(points);
    puntiLabel->setVisible(points);

    // The attributes and the two print-style groups.
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    auto *attr = new QGroupBox(QStringLiteral(" Attributi "));
    auto *av = new QVBoxLayout(attr);
    const std::pair<const char *, const char *> flags[] = {{"FLAGLT", "Libera tavolo"},
        {"FL_MODIFICABILE", "Descrizione modificabile"},
        {"FL_TRONCA_DESC", "Descrizione su unica riga"}, {"FL_FORZA_SETT_BAR", "Forza settore bar"},
        {"FL_FORZA_SETT_PIZZA", "Forza settore pizza"}};
    for (const auto &[field, caption] : flags) {
        auto *box = new QCheckBox(QLatin1String(caption));
        box->setObjectName(QStringLiteral("Chk") + QLatin1String(field));
        av->addWidget(box);
        m_mapper->addCheckMapping(
            box, QLatin1String(field), QStringLiteral("S"), QStringLiteral("N"));
    }
    row->addWidget(attr);
    const std::pair<const char *, const char *> groups[]
        = {{"ART", " Parametri stampa articolo "}, {"RIEP", " Parametri stampa riepilogativa "}};
    m_styles = new PrintStyleBoxes(&m_dm->TB_0(), m_mapper, this);
    for (const auto &[suffix, caption] : groups) {
        QGroupBox *box = m_styles->addGroup(QLatin1String(suffix), QLatin1String(caption));
        box->layout()->setSpacing(0);
        row->addWidget(box);
    }
    outer->addStretch(1);
}

void TFRM_ARTICOLI::buildGridPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *articolo = new QLineEdit;
    articolo->setObjectName(QStringLiteral("EdArticolo"));
    articolo->setReadOnly(true);
    m_mapper->addMapping(articolo, QStringLiteral("ARTICOLO"));
    top->addWidget(articolo, 1);
    auto *chooser = new QPushButton(QStringLiteral("Personalizza colonne"));
    chooser->setObjectName(QStringLiteral("sbCustomizeColumns"));
    chooser->setAutoDefault(false);
    top->addWidget(chooser);
    v->addLayout(top);
    m_grid = new DatasetGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setErrorHandler(errorHandler());
    m_grid->setSortable(false);
    v->addWidget(m_grid, 1);
    m_grid->setDataset(&m_dm->TB_0());
    auto c = [](const char *field, const char *caption, int width, bool visible = true) {
        DatasetColumn col(QLatin1String(field), QString::fromUtf8(caption), width);
        col.visible = visible;
        return col;
    };
    auto check = [&](const QString &field, bool visible) {
        DatasetColumn col(field, field, 60);
        col.checkedValue = QStringLiteral("S");
        col.uncheckedValue = QStringLiteral("N");
        col.visible = visible;
        return col;
    };
    QList<DatasetColumn> cols {c("ID", "Codice", 60), c("DESCRIZIONE", "Descrizione", 220),
        c("DESCRIZIONEBREVE", "Descrizione breve", 120), c("PREZZOSTANDARD", "Prezzo", 80),
        c("SETTORESTAMPA", "S 1", 40), c("SETTORE1LKP", "Sett. stampa 1", 100),
        c("SETTORESTAMPA2", "S 2", 40), c("SETTORE2LKP", "Sett. stampa 2", 100),
        c("SETTORESTAMPA3", "S 3", 40), c("SETTORE3LKP", "Sett. stampa 3", 100),
        c("PREZZOUNITARIOUC", "Prezzo banco", 80), c("RAGGRUPPAMENTO", "Raggr.", 50),
        c("UMLKP", "Un. mis.", 70), c("LKP_IVA", "Iva", 50), c("FLAGLT", "Lib. tav.", 50),
        c("TIPOPRODOTTO", "Tipo", 40), c("CLASSMERCLKP", "Class. merceologica", 120),
        c("LKP_REPARTO", "Reparto", 100), c("CD_HOST", "Cod. HOST", 80),
        c("NR_GIACENZA", "Giacenza", 60), c("NR_GIACENZA_MINIMA", "Giac.minima", 60),
        c("FL_FORZA_SETT_BAR", "Forza sett. bar", 60),
        c("FL_FORZA_SETT_PIZZA", "Forza sett. pizza", 60)};
    cols[3].display = ArticleFormats::Euro;
    cols[10].display = ArticleFormats::Euro;
    const QStringList shown {"FL_COMPRNORMART", "FL_COMPRNORMRIEP", "FL_ESPDALTRIEP",
        "FL_COLOREART", "FL_ESPDALTART", "FL_COLORERIEP", "FL_NEROART", "FL_NERORIEP"};
    for (const QString &f : shown)
        cols << check(f, true);
    for (const QString &style : PrintStyles::Styles()) {
        for (const char *suffix : {"ART", "RIEP"}) {
            const QString f = QStringLiteral("FL_") + style + QLatin1String(suffix);
            if (!shown.contains(f))
                cols << check(f, false);
        }
    }
    cols << c("FL_MODIFICABILE", "Descrizione modificabile", 60, false)
         << c("NR_FOGLIOMENU", "Foglio menù", 60, false)
         << c("NR_POSIZIONEMENU", "Posizione menù", 60, false);
    m_grid->setColumns(cols);
    connect(chooser, &QPushButton::clicked, this,
        [this, chooser] { FormBase::ChooseColumns(m_grid, chooser); });
}

void TFRM_ARTICOLI::submitAmounts()
{
    for (AmountBinding *b : std::as_const(m_amounts))
        b->submit();
}

void TFRM_ARTICOLI::RICERCA_AVANZATA()
{
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] {
        EnableToolPanel(true);
        m_nav2->setEnabled(m_pages->currentIndex() == 0);
    });
    lookups().results().FoundArticleId = 0;
    if (m_articleSearch)
        m_articleSearch();
    else
        lookups().ReadArt().exec();
    if (lookups().results().FoundArticleId == 0)
        return;
    try {
        m_dm->TB_0().checkBrowseMode();
        m_dm->Posiziona(TDmArticoli::SearchKind(lookups().results().ArticleSearchKind),
            lookups().results().FoundArticleId, lookups().results().FoundArticleShortDesc,
            lookups().results().FoundArticleGroup);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TFRM_ARTICOLI::ALB_GM()
{
    EnableToolPanel(false);
    const auto enable = qScopeGuard([this] { EnableToolPanel(true); });
    TFRM_ALBGM &tree = lookups().Albgm();
    tree.SelectedGroup.clear();
    tree.exec();
    Table &a = m_dm->TB_0();
    const QString chosen = tree.SelectedGroup;
    if (!chosen.isEmpty() && chosen != a.value(QStringLiteral("CLASSMERCEOLOGICA")).toString()) {
        if (!a.isEditing())
            a.edit();
        a.setValue(QStringLiteral("CLASSMERCEOLOGICA"), chosen);
    }
    if (QLineEdit *e = edit(QStringLiteral("CLASSMERCEOLOGICA")))
        e->setFocus();
}

void TFRM_ARTICOLI::ApriSottoLista(int kind)
{
    Table &a = m_dm->TB_0();
    if (a.isEmpty() || a.state() == DatasetState::Insert)
        return;
    const QString id = a.value(QStringLiteral("ID")).toString();
    const QString shortDesc = a.value(QStringLiteral("DESCRIZIONEBREVE")).toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TFRM_ARTSUBLIST> w;
    switch (kind) {
    case Settori:
        w = std::make_unique<TFRM_ARTSETT>(&a, m_db, this);
        w->setWindowTitle(QStringLiteral("Settori dell'articolo ") + id);
        break;
    case Fornitori:
        w = std::make_unique<TFRM_ELENCOFORN>(&a, m_db, this);
        w->setWindowTitle(QStringLiteral("Fornitori e prezzi dell'articolo ") + id
            + QLatin1Char(' ') + shortDesc);
        break;
    case Locali:
        w = std::make_unique<TFRM_ELENCOLOCALI>(&a, m_db, m_config, this);
        w->setWindowTitle(
            QStringLiteral("Locali e prezzi dell'articolo ") + id + QLatin1Char(' ') + shortDesc);
        break;
    case Clienti:
    default:
        w = std::make_unique<TFRM_ELENCOCLI>(&a, m_db, this);
        w->setWindowTitle(
            QStringLiteral("Clienti e prezzi dell'articolo ") + id + QLatin1Char(' ') + shortDesc);
        break;
    }
    w->setPrompter(&prompter());
    QApplication::restoreOverrideCursor();
    w->exec();
}

void TFRM_ARTICOLI::ApriVisuArtSett()
{
    TFRM_VISUARTSETT w(m_db, this);
    w.exec();
}

void TFRM_ARTICOLI::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (m_pages->currentIndex() == 0) {
        if (QLineEdit *e = edit(QStringLiteral("ID")))
            e->setFocus();
    }
    DecodeFields(0);
}

void TFRM_ARTICOLI::done(int result)
{
    UtilsDataSet::FlushFormTables(m_dm.get());
    TDataForm::done(result);
}

void TFRM_ARTICOLI::setExport(ExportHooks hooks)
{
    m_dm->setExport(std::move(hooks));
    updateExport();
}

void TFRM_ARTICOLI::updateExport()
{
    ArticleExport::UpdateCommand(
        m_exportButton, m_exportAction, m_dm->exportHooks(), settings().ExportConfigured);
}

void TFRM_ARTICOLI::EsportaDati()
{
    if (!m_exportAction->isEnabled())
        return;
    ArticleExport::ExportTable(this, m_dm->exportHooks(), ExportHooks::Articoli, errorHandler());
}
