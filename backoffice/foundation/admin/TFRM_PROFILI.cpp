/*
 * Edits the users and the profiles on two pages over one data module, a profile's menu being put
 * together by dragging between two trees. A tree turns a drop into two places, counted by menu and
 * function index, and emits them; Drop changes the module's rows and ricarica rebuilds both trees
 * from the module's lists. The profile table's events take a snapshot when an edit starts, so that
 * a cancel can bring the menus back. The navigators and the master dataset are shared by the pages
 * and follow the one shown.
 */
#include "TFRM_PROFILI.h"

#include "FormBase.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace FormBase;

TProfiloTree::TProfiloTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// The trees have two levels, so an item with a parent is a function and one without is a menu. The
// second function of the first menu gives menu 0, funzione 1; the third menu gives menu 2 and
// leaves funzione at its default. A null item gives the default place. The const_casts are there
// because Qt's index lookups take non-const pointers; nothing is changed through them.
TProfiloPosto TProfiloTree::posto(const QTreeWidgetItem *item)
{
    TProfiloPosto p;
    if (!item)
        return p;
    if (const QTreeWidgetItem *parent = item->parent()) {
        p.menu = parent->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(parent));
        p.funzione = parent->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    } else {
        p.menu = item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
    }
    return p;
}

void TProfiloTree::dragEnterEvent(QDragEnterEvent *event)
{
    // The source is null for a drag that comes from another program, and the cast is null for any
    // other kind of widget, so only drags between these trees are taken.
    if (qobject_cast<TProfiloTree *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TProfiloTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again as the drag moves, so the test made on entering has to be repeated here.
    if (qobject_cast<TProfiloTree *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TProfiloTree::dropEvent(QDropEvent *event)
{
    auto *source = qobject_cast<TProfiloTree *>(event->source());
    if (!source || !source->currentItem()) {
        event->ignore();
        return;
    }
    // Both places are worked out before the signal goes out: its handler clears the trees, which
    // deletes the items these calls read.
    const TProfiloPosto from = posto(source->currentItem());
    // Over the empty area itemAt finds no item, and the target is then the default place.
    const TProfiloPosto to = posto(itemAt(event->position().toPoint()));
    // The form rebuilds the trees; the view moves nothing itself.
    event->setDropAction(Qt::IgnoreAction);
    // Accepted, so the drop counts as handled, but with IgnoreAction: after a MoveAction the
    // source view would remove the dragged item on its own.
    event->accept();
    emit dropped(source, from, to);
}

TFRM_PROFILI::TFRM_PROFILI(Database *rrConfig, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_PROFILI"),
        QStringLiteral("Configurazione utenti e profili"), 2050)
    , m_dm(std::make_unique<TDmProfili>(rrConfig))
{
    Table *users = &m_dm->TbUtenti();
    Table *profiles = &m_dm->TbProfili();
    // The navigators follow the page: users or profiles. Their failures go to the
    // program's error boundary.
    const MasterFrame frame = BuildMasterFrame(*this, users, {false});
    m_navs << frame.navigators.move << frame.navigators.post << frame.navigators.insertDelete;
    addExitButton(frame.tools, QStringLiteral("SpeedButton5"),
        QStringLiteral("uscita dalla funzione"), QStringLiteral("uscita dalla funzione"));

    m_pages = new QTabWidget(this);
    buildUsersPage();
    buildProfilesPage();
    frame.column->addWidget(m_pages, 1);

    AddStatusPanel(*this, frame.column);
    setMasterDataset(users, m_userMapper);
    connectProfileEdit();
    // A tree emits the signal for what lands on it, so the emitting tree is the target and the
    // first argument is the tree the drag came from.
    connect(m_standard, &TProfiloTree::dropped, this,
        [this](TProfiloTree *s, TProfiloPosto f, TProfiloPosto t) { Drop(s, f, m_standard, t); });
    connect(m_profilo, &TProfiloTree::dropped, this,
        [this](TProfiloTree *s, TProfiloPosto f, TProfiloPosto t) { Drop(s, f, m_profilo, t); });
    connect(m_profilo, &QTreeWidget::currentItemChanged, this, &TFRM_PROFILI::mostraFlag);
    // Connected after the pages are built, because adding the first tab already emits
    // currentChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &TFRM_PROFILI::paginaCambiata);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    // The profile current at opening is loaded by hand, since no record change has announced it
    // yet. An empty table loads ID 0.
    m_dm->Carica(profiles->isEmpty() ? 0 : profiles->value(QStringLiteral("ID")).toInt());
    ricarica();
    resize(900, 680);
}

void TFRM_PROFILI::buildUsersPage()
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    m_userMapper = new DatasetMapper(this);
    m_userMapper->setDataset(&m_dm->TbUtenti());
    const FormFields fields = LayOutFields(page, grid, m_userMapper,
        {
            TextRow(0, 0, QStringLiteral("Login:"), QStringLiteral("LOGIN")),
            TextRow(1, 0, QStringLiteral("Nome Utente:"), QStringLiteral("NOMEUTENTE"), 3),
            DecodeRow(2, QStringLiteral("Profilo"), QStringLiteral("PROFILO"), 13, 2),
        });
    QLineEdit *login = fields.edit(QStringLiteral("LOGIN"));
    login->setMaxLength(20);
    FormBase::TypeUpperCase(login);
    fields.edit(QStringLiteral("NOMEUTENTE"))->setMaxLength(50);
    grid->setRowStretch(3, 1);
    m_pages->addTab(page, QStringLiteral("Utenti"));
}

void TFRM_PROFILI::buildProfilesPage()
{
    auto *page = new QWidget(m_pages);
    auto *grid = new QGridLayout(page);
    m_profileMapper = new DatasetMapper(this);
    m_profileMapper->setDataset(&m_dm->TbProfili());
    LayOutFields(page, grid, m_profileMapper,
        {
            TextRow(0, 0, QStringLiteral("Profilo"), QStringLiteral("ID"), 1, 80),
            TextRow(1, 0, QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE"), 3),
        });
    m_standard = new TProfiloTree(page);
    m_standard->setObjectName(QStringLiteral("Outline1"));
    m_standard->setToolTip(QStringLiteral("Menù standard"));
    m_profilo = new TProfiloTree(page);
    m_profilo->setObjectName(QStringLiteral("Outline2"));
    m_profilo->setToolTip(QStringLiteral("Menù personalizzato"));
    // The grid has four columns: the standard tree and its buttons take 0 and 1, the profile's
    // take 2 and 3, and the flag panel below spans them all.
    grid->addWidget(m_standard, 2, 0, 1, 2);
    grid->addWidget(m_profilo, 2, 2, 1, 2);
    const auto treeButtons = [page, grid](TProfiloTree *tree, int column) {
        auto *row = new QHBoxLayout;
        // Unnamed buttons, found by their captions.
        const auto button = [](const QString &caption) {
            FormField b = DialogRow(caption, {}, RowKind::PushButton);
            b.field = caption;
            return b;
        };
        const FormFields made = LayOutLine(page, row, nullptr,
            {button(QStringLiteral("Espandi")), button(QStringLiteral("Compatta"))});
        auto *expand = qobject_cast<QPushButton *>(made.control(QStringLiteral("Espandi")));
        auto *collapse = qobject_cast<QPushButton *>(made.control(QStringLiteral("Compatta")));
        // Push buttons in a dialog are auto-default, so without this Enter could press one of
        // them.
        expand->setAutoDefault(false);
        collapse->setAutoDefault(false);
        grid->addLayout(row, 3, column, 1, 2);
        QObject::connect(expand, &QPushButton::clicked, tree, &QTreeView::expandAll);
        QObject::connect(collapse, &QPushButton::clicked, tree, &QTreeView::collapseAll);
    };
    treeButtons(m_standard, 0);
    treeButtons(m_profilo, 2);
    buildFlagPanel(page);
    grid->addWidget(m_flagPanel, 4, 0, 1, 4);
    m_pages->addTab(page, QStringLiteral("Profili"));
}

void TFRM_PROFILI::buildFlagPanel(QWidget *page)
{
    m_flagPanel = new QWidget(page);
    m_flagPanel->setObjectName(QStringLiteral("PN_FLAGS"));
    m_flagPanel->setToolTip(QStringLiteral("Funzioni accessibili"));
    // Two columns of flags under their caption: the first two always shown, the others
    // captioned by the function chosen (mostraFlag).
    QList<FormField> rows {CaptionRow(
        0, 0, QStringLiteral("Proprietà delle funzioni:"), QStringLiteral("CAPTION"), 2)};
    for (int i = 0; i < 14; ++i) {
        const QString caption = i == 0 ? QStringLiteral("Variazioni")
            : i == 1                   ? QStringLiteral("Inserim. / Canc.")
                                       : QString();
        const QString name = QStringLiteral("DBCBX_%1").arg(i + 1);
        // Row 0 holds the caption, so flag i stands in row 1 + i / 2 and column i % 2: i = 5 is
        // DBCBX_6, in row 3 of the right-hand column.
        rows << OptionRow(caption, name, name, 1 + i / 2, i % 2, 1);
    }
    const FormFields flags = LayOutFields(m_flagPanel, new QGridLayout(m_flagPanel), nullptr, rows);
    for (int i = 0; i < 14; ++i) {
        QCheckBox *c = flags.check(QStringLiteral("DBCBX_%1").arg(i + 1));
        // clicked, unlike toggled, is not emitted by setChecked, so mostraFlag can fill the boxes
        // without writing the flags back.
        connect(c, &QCheckBox::clicked, this, [this, i](bool on) {
            if (m_flagForm.isEmpty())
                return;
            Table &p = m_dm->TbProfili();
            // The edit starts before the flag changes, so the snapshot taken by afterEdit holds
            // the old value for a cancel.
            if (!p.isEditing())
                p.edit();
            m_dm->SetFlag(m_flagForm, i, on);
        });
        m_flags << c;
    }
    m_flagPanel->hide();
}

void TFRM_PROFILI::connectProfileEdit()
{
    Table *profiles = &m_dm->TbProfili();
    // The profile edit: a snapshot when it starts, restored by a cancel.
    auto &e = profiles->events();
    e.afterEdit = [this](Dataset &) {
        if (!m_dm->alberoProfilo().isEmpty())
            m_dm->PrendiSnapshot();
    };
    // Once posted, the changes stand and there is nothing left to go back to.
    e.afterPost = [this](Dataset &) { m_dm->ScartaSnapshot(); };
    // The module's rows are restored before ricarica reads them; the other way round the trees
    // would show the cancelled menus.
    e.afterCancel = [this](Dataset &) {
        m_flagPanel->hide();
        if (m_dm->hasSnapshot())
            m_dm->RipristinaSnapshot();
        ricarica();
    };
    // Loads the new record's ID, so the trees stop showing the menus of the profile that was
    // current before.
    e.afterInsert = [this](Dataset &d) {
        m_dm->Carica(d.value(QStringLiteral("ID")).toInt());
        ricarica();
    };
    connect(profiles, &Dataset::dataChanged, this, [this] {
        Table &p = m_dm->TbProfili();
        // Moving to another profile arrives here in Browse and reloads the trees. During an edit
        // the reload is skipped, because the module then holds drops not yet posted; m_loading
        // also covers the moments when Drop is still at work.
        if (p.state() == DatasetState::Browse && !m_loading) {
            m_dm->Carica(p.isEmpty() ? 0 : p.value(QStringLiteral("ID")).toInt());
            ricarica();
        }
    });
}

TFRM_PROFILI::~TFRM_PROFILI()
{
    // The module's tables outlive the trees: their handlers must not reach them.
    m_dm->TbProfili().events() = DatasetEvents {};
    m_dm->TbProfili().disconnect(this);
}

// Items are added in the order of the module's lists, so an index in a tree is also the index in
// its list. posto, Drop and mostraFlag rely on this: sorting or filtering a tree would make them
// point at other rows.
void TFRM_PROFILI::ricarica()
{
    const auto fill = [](TProfiloTree *tree, const QList<TProfiloMenu> &menus) {
        tree->clear();
        for (const TProfiloMenu &m : menus) {
            auto *item = new QTreeWidgetItem(tree, {m.menu.descrizione});
            for (const TProfiloNodo &f : m.funzioni)
                new QTreeWidgetItem(item, {f.descrizione});
        }
        tree->expandAll();
    };
    fill(m_standard, m_dm->alberoStandard());
    fill(m_profilo, m_dm->alberoProfilo());
    // Clearing the tree has dropped its current item, so the flag panel must be brought into line
    // as well.
    mostraFlag();
}

void TFRM_PROFILI::mostraFlag()
{
    const TProfiloPosto p = TProfiloTree::posto(m_profilo->currentItem());
    // Emptied first, so that with a menu or nothing chosen the flag boxes' click handler finds no
    // form and does nothing.
    m_flagForm.clear();
    // A menu has no flags of its own: its funzione is negative and the panel is hidden. The second
    // test guards the lookup against an index past the list.
    if (p.funzione < 0 || p.menu >= m_dm->alberoProfilo().size()) {
        m_flagPanel->hide();
        return;
    }
    m_flagForm = m_dm->alberoProfilo().at(p.menu).funzioni.value(p.funzione).nomeForm;
    const QStringList values = m_dm->Flag(m_flagForm);
    const QStringList captions = m_dm->CaptionFlag(m_flagForm);
    for (int i = 0; i < m_flags.size(); ++i) {
        m_flags.at(i)->setChecked(values.value(i) == QLatin1String("S"));
        // The captions start at the third flag, so flag i takes caption i - 2. With three captions
        // the boxes for i = 2, 3 and 4 are shown; for i = 5 value() gives an empty string past the
        // end, and the box is hidden.
        if (i >= 2) {
            m_flags.at(i)->setText(captions.value(i - 2));
            m_flags.at(i)->setVisible(!captions.value(i - 2).isEmpty());
        }
    }
    m_flagPanel->show();
}

void TFRM_PROFILI::Drop(
    TProfiloTree *source, const TProfiloPosto &from, TProfiloTree *target, const TProfiloPosto &to)
{
    Table &p = m_dm->TbProfili();
    if (p.isEmpty() && !p.isEditing())
        return; // a profile needs an ID first
    if (source == m_standard && target == m_standard)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the dataChanged handler from reloading the module while its rows are being changed.
    m_loading = true;
    try {
        // Starting the edit lets afterEdit take its snapshot before the first change. A second
        // drop in the same edit finds the table no longer in Browse and keeps that snapshot.
        if (p.state() == DatasetState::Browse)
            p.edit();
        // The direction chooses the change: from the standard tree into the profile adds, from the
        // profile to the standard tree takes out, and within the profile moves.
        if (source == m_standard)
            m_dm->DaStandard(from, to);
        else if (target == m_standard)
            m_dm->VersoStandard(from);
        else
            m_dm->Sposta(from, to);
    } catch (...) {
        // Undone by hand before rethrowing: a flag left set would stop later record changes from
        // reloading the trees, and the wait cursor would stay. The trees are rebuilt because the
        // module may have changed before it failed.
        m_loading = false;
        QApplication::restoreOverrideCursor();
        ricarica();
        throw;
    }
    m_loading = false;
    QApplication::restoreOverrideCursor();
    ricarica();
}

void TFRM_PROFILI::paginaCambiata(int page)
{
    Table &p = m_dm->TbProfili();
    Table &u = m_dm->TbUtenti();
    // The page stays while a profile is being edited.
    if (page == 0 && p.isEditing()) {
        // Signals are blocked so that going back to the profiles' page does not call this method
        // again.
        m_pages->blockSignals(true);
        m_pages->setCurrentIndex(1);
        m_pages->blockSignals(false);
        return;
    }
    Table *t = page == 0 ? &u : &p;
    // The same navigator buttons serve both pages, so they must be pointed at the table of the
    // page now shown.
    for (DatasetNavigator *n : std::as_const(m_navs))
        n->setDataset(t);
    setMasterDataset(t, page == 0 ? m_userMapper : m_profileMapper);
}

QString TFRM_PROFILI::decodeText(int n, const QString &description) const
{
    // 13 is the number given to the profile's DecodeRow on the users' page. There "CASSA" becomes
    // "Cassa", the rest being lowered too; other numbers and empty descriptions go to the base
    // class.
    if (n != 13 || description.isEmpty())
        return TDataForm::decodeText(n, description);
    return description.left(1).toUpper() + description.mid(1).toLower();
}

void TFRM_PROFILI::reject()
{
    Table &p = m_dm->TbProfili();
    Table &u = m_dm->TbUtenti();
    // The profile is settled before the user. If a post throws, the error is reported and the form
    // stays open, since QDialog::reject is not reached; a profile already posted stays saved even
    // when the user's post then fails.
    try {
        if (p.isEditing()) {
            if (prompter().askWarningYesNo(QStringLiteral("Salvare il profilo prima di uscire?")))
                p.post();
            else
                p.cancel();
        }
        if (u.isEditing()) {
            if (prompter().askWarningYesNo(QStringLiteral("Salvare prima di uscire?")))
                u.post();
            else
                u.cancel();
        }
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return;
    }
    m_dm->ScartaSnapshot();
    QDialog::reject();
}
