/*
 * Shows an outside ticket file as an editable grid and hands its rows to the data module for
 * booking. The rows live in m_dm and the grid only mirrors them: an acquisition, edit, insertion
 * or deletion changes m_dm first, and fill() then rebuilds the cells and the footer. While fill()
 * works, m_filling keeps its own changes from being taken for the operator's. Showing the form
 * runs Activate(), which loads the settings and the file path. Acquisizione() has to read a file
 * through before Registrazione() can be reached from its button.
 */
#include "TWnCaricaTicket.h"

#include "ChoiceGroup.h"
#include "Database.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "IniFile.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TFRM_READTAB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

const QString TWnCaricaTicket::ConfermaCancellazione = QStringLiteral("Cancellare la riga?");

namespace {
// Activate() reads this ini section and Acquisizione() writes the file path back to it, so both
// have to use the same name for the path to be proposed again.
const QString Section = QStringLiteral("Ticket");
// Item role for the numeric company code. It lets fill(), the delegate and cellEdited() exchange
// the code while the cell displays the description.
constexpr int CompanyRole = Qt::UserRole;

// Runs an action when the watched widget is clicked with the left button.
class LeftClickFilter : public QObject {
public:
    LeftClickFilter(std::function<void()> action, QObject *parent)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }
    // The action runs on the release, and the event then goes on to the widget, which keeps its
    // normal mouse handling.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// The company column edits the row's company through the list of ticket issuers; the
// cell keeps the code chosen in CompanyRole and shows its description.
class CompanyDelegate : public QStyledItemDelegate {
public:
    CompanyDelegate(TDmCaricaTicket &dm, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_dm(dm)
    {
    }
    // The companies are asked of the data module each time an editor opens, so nothing is cached
    // here. Each entry carries the company id as its item data, which is what the two methods
    // below work with.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The cast relies on a choice row producing a QComboBox.
        auto *combo = static_cast<QComboBox *>(
            FormBase::NewFieldControl(parent, FormBase::ColumnChoiceRow({}, {}, {}, {})));
        combo->setObjectName(QStringLiteral("CbMarchio"));
        for (const TicketCompany &c : m_dm.Companies())
            combo->addItem(c.descrizione, c.id);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // findData() gives -1 for a code that is not among the issuers. The combo then has no
        // selection, and setModelData() writes nothing unless the operator picks an entry.
        combo->setCurrentIndex(combo->findData(index.data(CompanyRole)));
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // Only the code is written here. The description in the cell changes when the item's
        // change signal reaches cellEdited(), which updates the row and refills the grid.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), CompanyRole);
    }

private:
    TDmCaricaTicket &m_dm;
};
} // namespace

using FormBase::AddButton;

// cuvoro and ini may be null: m_ini is tested before each use and m_db before the company name is
// read. The builders only create the controls. The stored settings and the path arrive with
// Activate(), so code that uses the form without showing it has to call that itself.
TWnCaricaTicket::TWnCaricaTicket(
    Database *cuvoro, TDmModificaTavolo *numbering, IniFile *ini, int cassa, QWidget *parent)
    : TDataForm(parent)
    , m_dm(cuvoro, numbering)
    , m_db(cuvoro)
    , m_ini(ini)
{
    // The till is the one setting fixed at construction; the others come from the ini file.
    m_settings.cassa = cassa;
    setObjectName(QStringLiteral("WnCaricaTicket"));
    setWindowTitle(QStringLiteral("Caricamento ticket esterni"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *col = new QVBoxLayout(this);
    col->addWidget(buildToolPanel());
    col->addWidget(buildPathRow());
    buildGrid(col);
    col->addWidget(buildLoadOptions());
}

// The controls are fetched by the object name given in their row, so a name changed in a DialogRow
// has to change in the matching control() call too.
QWidget *TWnCaricaTicket::buildToolPanel()
{
    using FormBase::DialogRow, FormBase::RowKind;
    // The buttons keep the dialog's default-button behaviour: Enter presses the focused one.
    const FormBase::FieldBox box = FormBase::AddLineBox(this, QStringLiteral("Comandi"), nullptr,
        {
            DialogRow(QStringLiteral("Acquisizione"), QStringLiteral("BbAcquisizione"),
                RowKind::PushButton, 0,
                QStringLiteral("Acquisizione ticket da programma Tessabon")),
            DialogRow(QStringLiteral("Registrazione"), QStringLiteral("BbRegistrazione"),
                RowKind::PushButton, 0,
                QStringLiteral("Registrazione dei ticket caricati\r\nsugli archivi cuvomat")),
            DialogRow({}, QStringLiteral("BbData"), RowKind::CalendarDate, 0,
                QStringLiteral("Data Caricamento Ticket")),
            FormBase::StretchRow(),
        });
    QGroupBox *panel = box.box;
    panel->setObjectName(QStringLiteral("Panel1"));
    const FormBase::FormFields &tools = box.fields;
    m_acquire = qobject_cast<QPushButton *>(tools.control(QStringLiteral("BbAcquisizione")));
    m_register = qobject_cast<QPushButton *>(tools.control(QStringLiteral("BbRegistrazione")));
    // Acquisizione() is the one place in this class that enables the button. Rows inserted by hand
    // do not.
    m_register->setEnabled(false);
    m_date = qobject_cast<QDateEdit *>(tools.control(QStringLiteral("BbData")));

    // A file or database failure goes to the program's error dialog.
    const auto guarded = [this](void (TWnCaricaTicket::*action)()) {
        // Takes a member function and returns the slot that calls it, so both buttons share one
        // guard. An exception must not escape from a slot into Qt's event loop. The report is made
        // inside the handler, where the current exception can still be examined.
        return [this, action] {
            try {
                (this->*action)();
            } catch (...) {
                DatasetErrors::report(this, errorHandler());
            }
        };
    };
    connect(m_acquire, &QPushButton::clicked, this, guarded(&TWnCaricaTicket::Acquisizione));
    connect(m_register, &QPushButton::clicked, this, guarded(&TWnCaricaTicket::Registrazione));
    return panel;
}

QWidget *TWnCaricaTicket::buildPathRow()
{
    using FormBase::DialogRow, FormBase::RowKind;
    auto *pathRow = new QWidget(this);
    auto *p = new QHBoxLayout(pathRow);
    p->setContentsMargins(0, 0, 0, 0);
    const FormBase::FormFields path = FormBase::LayOutLine(pathRow, p, nullptr,
        {
            DialogRow(
                QStringLiteral("Percorso"), QStringLiteral("BtPercorso"), RowKind::PushButton),
            DialogRow({}, QStringLiteral("EtPercorso"), RowKind::ReadOnly, 0,
                QStringLiteral("Percorso file ticket")),
        });
    m_path = path.edit(QStringLiteral("EtPercorso"));
    // A click on the path opens the file dialog, as its button does.
    m_path->installEventFilter(new LeftClickFilter([this] { ScegliPercorso(); }, m_path));
    connect(qobject_cast<QPushButton *>(path.control(QStringLiteral("BtPercorso"))),
        &QPushButton::clicked, this, &TWnCaricaTicket::ScegliPercorso);
    return pathRow;
}

// Columns are company 0, face value 1, quantity 2 and total 3. The delegate, fill() and
// cellEdited() rely on these positions, so reordering the headings means changing all of them.
void TWnCaricaTicket::buildGrid(QVBoxLayout *col)
{
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("GdTicket"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("MARCHIO"), QStringLiteral("Taglio"),
        QStringLiteral("QUANTITA'"), QStringLiteral("TOTALE")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    col->addWidget(m_grid, 1);
    m_footer = qobject_cast<QLabel *>(FormBase::LayOutLine(this, col, nullptr,
        {FormBase::DialogRow({}, QStringLiteral("GdTicketFooter"), FormBase::RowKind::Caption)})
                                          .control(QStringLiteral("GdTicketFooter")));
    m_footer->setAlignment(Qt::AlignRight);
    // The view does not take ownership of a delegate, so the grid is given as its parent to have
    // it deleted.
    m_grid->setItemDelegateForColumn(0, new CompanyDelegate(m_dm, m_grid));
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addStretch(1);
    QPushButton *ins = AddButton(this, rowButtons, QStringLiteral("BtInserisciRiga"),
        QStringLiteral("Inserisci riga"), QStringLiteral("Inserimento di una riga (Ins)"));
    QPushButton *del = AddButton(this, rowButtons, QStringLiteral("BtEliminaRiga"),
        QStringLiteral("Elimina riga"), QStringLiteral("Cancellazione della riga (Canc)"));
    col->addLayout(rowButtons);
    // The grid's own keys for adding and dropping rows.
    auto *insKey = new QShortcut(QKeySequence(Qt::Key_Insert), m_grid);
    // Insert also works while a cell editor has the focus, because editors are children of the
    // grid.
    insKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insKey, &QShortcut::activated, this, &TWnCaricaTicket::InserisciRiga);
    auto *delKey = new QShortcut(QKeySequence(Qt::Key_Delete), m_grid);
    // This context covers the grid alone. Delete pressed in an open cell editor stays with the
    // editor and erases a character instead of the row.
    delKey->setContext(Qt::WidgetShortcut);
    connect(delKey, &QShortcut::activated, this, &TWnCaricaTicket::EliminaRiga);
    connect(del, &QPushButton::clicked, this, &TWnCaricaTicket::EliminaRiga);
    connect(ins, &QPushButton::clicked, this, &TWnCaricaTicket::InserisciRiga);
    connect(m_grid, &QTableWidget::itemChanged, this, &TWnCaricaTicket::cellEdited);
}

QWidget *TWnCaricaTicket::buildLoadOptions()
{
    using FormBase::DialogRow, FormBase::RowKind;
    auto *bottom = new QWidget(this);
    auto *b = new QHBoxLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    // The position in m_modes is the value of TipoCaricamento: 0 for no load, 1 for the balancing
    // load, 2 for the complete one.
    QGroupBox *modes = NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo Caricamento"), bottom,
        {{&m_modes[0], QStringLiteral("Nessun caricamento")},
            {&m_modes[1], QStringLiteral("Caricamento x quadratura")},
            {&m_modes[2], QStringLiteral("Caricamento Completo")}},
        -1, nullptr, {1});
    modes->setObjectName(QStringLiteral("RgCaricamento"));
    // The group only displays the configured mode. Activate() checks the matching button, and this
    // class leaves the group disabled.
    modes->setEnabled(false);
    b->addWidget(modes);
    const FormBase::FormFields issuer = FormBase::LayOutLine(bottom, b, nullptr,
        {
            DialogRow(QStringLiteral("Carica su emittente specifico"), QStringLiteral("RbDitta"),
                RowKind::Check),
            DialogRow({}, QStringLiteral("EtDitta"), RowKind::ReadOnly),
            DialogRow(QStringLiteral("..."), QStringLiteral("BtDitta"), RowKind::PushButton),
        });
    m_specific = issuer.check(QStringLiteral("RbDitta"));
    m_company = issuer.edit(QStringLiteral("EtDitta"));
    QWidget *companyButton = issuer.control(QStringLiteral("BtDitta"));
    // Both controls start hidden, in step with the unticked box. From then on toggled passes them
    // its new state, so they appear and disappear with it.
    m_company->setVisible(false);
    companyButton->setVisible(false);
    connect(m_specific, &QCheckBox::toggled, m_company, &QWidget::setVisible);
    connect(m_specific, &QCheckBox::toggled, companyButton, &QWidget::setVisible);
    connect(qobject_cast<QPushButton *>(companyButton), &QPushButton::clicked, this,
        &TWnCaricaTicket::ScegliDitta);
    return bottom;
}

// Takes a changed company or face value into m_dm and redraws everything. Input that cannot be
// read is not stored, and the refill puts the row's old value back in the cell.
void TWnCaricaTicket::cellEdited(QTableWidgetItem *item)
{
    // Filling the cells raises itemChanged too. Without the flag those signals would come back
    // here, and since this method ends in fill(), the two would call each other again and again.
    if (m_filling || item->row() >= m_dm.rows().size())
        return;
    if (item->column() == 0) {
        // A company chosen from the issuers' list.
        bool ok = false;
        const int marchio = item->data(CompanyRole).toInt(&ok);
        if (ok && marchio != m_dm.rows()[item->row()].marchio)
            m_dm.SetCompany(item->row(), marchio);
    } else if (item->column() == 1) {
        // A corrected face value, typed in euros.
        QString text = item->text().trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = text.toDouble(&ok);
        // Face values are kept in whole hundredths: "5,29" is read as 5.29 and stored as 529. The
        // rounding is needed because the product can fall just short of the whole number, and a
        // plain conversion to int would then lose a cent.
        if (ok && value >= 0)
            m_dm.rows()[item->row()].taglioInt = int(qRound64(value * 100));
    } else {
        return;
    }
    fill();
}

void TWnCaricaTicket::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    Activate();
}

// Without an ini file the settings and the path keep the values they have. With one, a company
// picked earlier through ScegliDitta() gives way to the configured one. Rows already loaded are
// not touched.
void TWnCaricaTicket::Activate()
{
    m_date->setDate(SystemClock::today());
    if (m_ini) {
        m_settings.tipoCaricamento
            = m_ini->readInteger(Section, QStringLiteral("TipoCaricamento"), 0);
        m_settings.ticketGenerico
            = m_ini->readInteger(Section, QStringLiteral("TicketGenerico"), 0);
        m_settings.articoloGen = m_ini->readInteger(Section, QStringLiteral("ArticoloGen"), 0);
        m_path->setText(m_ini->readString(Section, QStringLiteral("FileTicket")));
    }
    // With TipoCaricamento 1, for example, the loop checks m_modes[1] and passes false to the
    // other two.
    for (int i = 0; i < 3; ++i)
        m_modes[i]->setChecked(i == m_settings.tipoCaricamento);
    refreshCompany();
}

// Input and answer both travel through the shared lookup results: the table number and starting
// code go in, and the chosen code comes back in DecodeResult. They have to be set before the
// lookup opens.
void TWnCaricaTicket::ScegliDitta()
{
    lookups().results().DecodeTableNo = 23; // ticket issuers
    lookups().results().DecodeCode = QString::number(m_settings.ticketGenerico);
    // Starting the result equal to the code means that a lookup which leaves it alone is
    // recognised below as no choice.
    lookups().results().DecodeResult = lookups().results().DecodeCode;
    if (m_companyLookup) {
        m_companyLookup();
    } else {
        TFRM_READTAB &dialog = lookups().ReadTab();
        dialog.setCatalogue(catalogue());
        dialog.exec();
    }
    bool ok = false;
    const int chosen = lookups().results().DecodeResult.trimmed().toInt(&ok);
    // Starting from 3, the results "3", "0" and an empty text change nothing, while "4" becomes
    // the new company.
    if (ok && chosen > 0 && lookups().results().DecodeResult != lookups().results().DecodeCode) {
        m_settings.ticketGenerico = chosen;
        refreshCompany();
    }
}

// Without a database, or when no name is found for the code, the field is emptied rather than left
// with the former company's name.
void TWnCaricaTicket::refreshCompany()
{
    QString name;
    if (m_db)
        name = TDmCaricaTicket::companyName(*m_db, m_settings.ticketGenerico).value_or(QString());
    m_company->setText(name);
}

void TWnCaricaTicket::ScegliPercorso()
{
    const QString folder = QFileInfo(m_path->text()).absolutePath();
    const QString chosen = m_open
        ? m_open(folder)
        : QFileDialog::getOpenFileName(
            this, QStringLiteral("File ticket"), folder, QStringLiteral("Text file (*.TXT *.txt)"));
    // An empty answer means the dialog was given up, so the old path stays. A new one reaches the
    // ini file only when Acquisizione() uses it.
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void TWnCaricaTicket::Acquisizione()
{
    const QString path = m_path->text();
    if (!QFileInfo::exists(path)) {
        prompter().showMessage(TDmCaricaTicket::FileInesistente);
        return;
    }
    // Saved before the reading starts, so a file that exists but cannot be read is still proposed
    // next time.
    if (m_ini)
        m_ini->writeString(Section, QStringLiteral("FileTicket"), path);
    // The destructor refills the grid on both ways out, after a normal end and while an exception
    // from Acquire() unwinds, so the grid matches the rows m_dm holds at that point. fill() must
    // not throw here, because an exception leaving a destructor ends the program.
    struct Refill {
        TWnCaricaTicket *form;
        ~Refill() { form->fill(); }
    } refill {this};
    m_dm.Acquire(
        path, m_date->date(), prompter()); // a line it cannot read throws, after the refill
    // Reached only when Acquire() has returned without throwing.
    m_register->setEnabled(true);
}

void TWnCaricaTicket::Registrazione()
{
    // The date is read from its field again, so a change made since the acquisition counts for the
    // booking.
    m_dm.Register(m_settings, m_date->date(), prompter());
}

void TWnCaricaTicket::EliminaRiga()
{
    const int row = m_grid->currentRow();
    // currentRow() is -1 when no cell is current, and the operator is then asked nothing.
    if (row < 0 || row >= m_dm.rows().size())
        return;
    if (!prompter().askConfirmYesNo(ConfermaCancellazione))
        return;
    m_dm.rows().removeAt(row);
    fill();
}

void TWnCaricaTicket::InserisciRiga()
{
    // InsertRow() receives -1 when there is no current row and returns the place the new row took.
    // The refill has to come next, because it creates the item that is then made current and
    // opened with the company list.
    const int row = m_dm.InsertRow(m_grid->currentRow());
    fill();
    m_grid->setCurrentCell(row, 0);
    m_grid->editItem(m_grid->item(row, 0));
}

// Creates new items for all the cells instead of updating the old ones. setItem() takes ownership
// of each and deletes the item it replaces.
void TWnCaricaTicket::fill()
{
    m_filling = true;
    const QList<TicketRead> &rows = m_dm.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TicketRead &t = rows[r];
        const QStringList texts {t.descrizione, QString::number(t.taglio(), 'f', 2),
            QString::number(t.quantita), QString::number(t.totale(), 'f', 2)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 0)
                item->setData(CompanyRole, t.marchio);
            // Quantity and total cannot be typed over, which is why cellEdited() stores nothing
            // for these columns.
            if (c > 1)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    m_filling = false;
    refreshFooter();
}

void TWnCaricaTicket::refreshFooter()
{
    // Both figures are asked of m_dm at each refill; nothing is added up from the cell texts.
    m_footer->setText(QStringLiteral("%1    %2")
                          .arg(m_dm.TotalQuantity())
                          .arg(QString::number(m_dm.FileTotal(), 'f', 2)));
}
