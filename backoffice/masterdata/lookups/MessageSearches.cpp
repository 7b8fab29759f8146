/*
 * Lets the operator choose a code from the message, variant and global message tables in modal
 * dialogs. In the incremental searches a key passes through previewKey(), which may change the
 * order or hold the key back; the changed text then runs search(), which filters or moves in the
 * table shown by the grid. The code pickers have one fixed order and only locate the typed code.
 * In both families Conferma() copies the current row's ID to Result, and the routines at the end
 * return it after exec().
 */
#include "MessageSearches.h"

#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "FormBase.h"
#include "LookupFormParts.h"
#include "SearchEditKeys.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Tests the typed text and not the key code, so the digits of the number pad count too.
bool isDigitKey(const QKeyEvent *e)
{
    return e->text().size() == 1 && e->text().at(0).isDigit();
}

// Blank, non-numeric or too large text gives 0: " 12 " gives 12, "12a" gives 0.
int toInt(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The tool bar's confirm and exit buttons, and Alt+U as the exit.
template<typename Form>
void connectToolBar(
    Form *form, const LookupToolBar &bar, void (Form::*confirm)(), void (Form::*exit)())
{
    QObject::connect(bar.ok, &QPushButton::clicked, form, confirm);
    QObject::connect(bar.exit, &QPushButton::clicked, form, exit);
    // The shortcut is a child of the form and is deleted with it.
    QObject::connect(
        new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), form), &QShortcut::activated, form, exit);
}

} // namespace

// --- incremental searches

TWnRicercaMessaggi::TWnRicercaMessaggi(Database *cuvoro, QWidget *parent)
    : TWnRicercaMessaggi(cuvoro,
        Kind {"Ricerca Messaggi", "T_messaggi", "DESCRIZIONE", "Descrizione", "&Descrizione", true},
        parent)
{
}

// Builds the window for either table; the kind supplies what differs. Its texts are bare pointers
// that are kept, so they must outlive the form, as string literals do. The table is opened once
// the grid and the signals are in place, and SetOrder() comes last because it uses the table, the
// buttons and the label together.
TWnRicercaMessaggi::TWnRicercaMessaggi(Database *cuvoro, const Kind &kind, QWidget *parent)
    : TDataForm(parent)
    , m_kind(kind)
    , m_table(std::make_unique<Table>(cuvoro, QLatin1String(kind.table)))
{
    setWindowTitle(QString::fromUtf8(kind.title));
    auto *col = new QVBoxLayout(this);
    connectToolBar<TWnRicercaMessaggi>(this, AddLookupToolBar(this, col),
        &TWnRicercaMessaggi::Conferma, &TWnRicercaMessaggi::reject);
    // Enter confirms, as the menu entry "Conferma".
    for (const int tasto : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(tasto), this), &QShortcut::activated, this,
            &TWnRicercaMessaggi::Conferma);

    auto *row = new QHBoxLayout;
    // The search text; its caption names the order's field (see SetOrder).
    const FormBase::FormFields search = FormBase::LayOutLine(this, row, nullptr,
        {{.label = QString::fromUtf8(kind.descriptionLabel),
            .field = QStringLiteral("RICERCA"),
            .name = QStringLiteral("Edit1")}});
    Edit1 = search.edit(QStringLiteral("RICERCA"));
    Label1 = search.label(QStringLiteral("RICERCA"));
    row->addWidget(NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&m_byCode, QStringLiteral("&Codice")},
            {&m_byDescription, QString::fromUtf8(kind.descriptionButton)}},
        -1));
    row->addStretch(1);
    col->addLayout(row);
    // Connected to clicked, which setChecked() does not emit, so SetOrder() can set the buttons
    // without calling itself again.
    connect(m_byCode, &QRadioButton::clicked, this, [this] { SetOrder(true); });
    connect(m_byDescription, &QRadioButton::clicked, this, [this] { SetOrder(false); });

    m_grid = NewLookupGrid(this);
    m_grid->setDataset(m_table.get());
    QList<DatasetColumn> columns {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 320)};
    // Variants get two more columns: the order becomes code, description, short description,
    // price.
    if (QLatin1String(kind.table) == QLatin1String("T_varianti")) {
        DatasetColumn price(QStringLiteral("PREZZO"), QStringLiteral("Prezzo"), 80);
        // Two decimals in the locale's form: 2.5 reads 2,50 in an Italian locale.
        price.display = [](const QVariant &v) { return QLocale().toString(v.toDouble(), 'f', 2); };
        columns.insert(2,
            DatasetColumn(
                QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione breve"), 140));
        columns << price;
    }
    m_grid->setColumns(columns);
    col->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TWnRicercaMessaggi::Conferma);
    connect(Edit1, &QLineEdit::textChanged, this, &TWnRicercaMessaggi::search);
    SearchEditKeys::install(Edit1, [this] { return m_table.get(); });
    // Entering the edit in description order puts the caret after the text, never selects
    // it: the key that opened the search stays, and the next key follows it.
    m_caret = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == Edit1 && !m_codeOrder) {
            Edit1->deselect();
            Edit1->setCursorPosition(int(Edit1->text().size()));
        }
    });
    m_table->open();
    m_table->refresh();
    SetOrder(false);
    resize(640, 420);
}

TWnRicercaMessaggi::~TWnRicercaMessaggi()
{
    // The focus moves while the widgets go: nothing of this form is looked at then.
    disconnect(m_caret);
}

// Variants are searched by short description, and a leading digit does not switch to code order,
// so short descriptions that begin with a digit can be typed. Code order is reached with the radio
// button.
TWnRicercaVarianti::TWnRicercaVarianti(Database *cuvoro, QWidget *parent)
    : TWnRicercaMessaggi(cuvoro,
        Kind {"Ricerca Varianti", "T_varianti", "DESCRIZIONEBREVE", "Descrizione breve",
            "&Descrizione breve", false},
        parent)
{
}

// Brings the form back to description order when it is shown. SetOrder() empties the edit, so it
// is called only when the order has to change; a text set before the show, as showFor() does, is
// kept.
void TWnRicercaMessaggi::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (m_codeOrder)
        SetOrder(false);
    // For variants this puts the full "Descrizione breve" in place of the shorter caption that
    // SetOrder() writes.
    Label1->setText(QString::fromUtf8(m_kind.descriptionLabel));
    Edit1->setFocus();
    Edit1->setCursorPosition(int(Edit1->text().size()));
}

// Switches order and starts a new search. The range and filter of the last search go first,
// otherwise rows hidden by a typed description would stay hidden in code order.
void TWnRicercaMessaggi::SetOrder(bool code)
{
    m_codeOrder = code;
    m_byCode->setChecked(code);
    m_byDescription->setChecked(!code);
    m_table->cancelRange();
    m_table->setFiltered(false);
    if (code) {
        Label1->setText(QStringLiteral("Codice"));
        m_table->setIndexFieldNames(QStringLiteral("ID"));
        Edit1->setFixedWidth(56);
    } else {
        Label1->setText(m_kind.digitSwitchesToCode ? QStringLiteral("Descrizione")
                                                   : QStringLiteral("Descr. breve"));
        // The code as second key gives rows with equal descriptions a fixed order.
        m_table->setIndexFieldNames(QLatin1String(m_kind.descriptionField) + QStringLiteral(";ID"));
        Edit1->setFixedWidth(157);
    }
    m_table->first();
    // Clearing would otherwise emit textChanged and run search() on the empty text, while the
    // table is already whole and on its first row.
    const QSignalBlocker block(Edit1);
    Edit1->clear();
    Edit1->setFocus();
}

// Runs at each change of the text. In code order the rows all stay and only the current one moves:
// with codes 5, 12 and 30, typing 7 goes to 12. In description order the list itself shrinks.
void TWnRicercaMessaggi::search()
{
    const QString text = Edit1->text();
    if (m_codeOrder) {
        m_table->cancelRange();
        m_table->setFiltered(false);
        m_table->findNearest({toInt(text)});
        return;
    }
    // The rows whose description begins with the text, whatever the letters' case.
    FilterBeginsWith(*m_table, QLatin1String(m_kind.descriptionField), text);
    m_table->first();
}

// Looks at a key meant for the search edit; returning true keeps it from being typed. Keys without
// text, Backspace and control characters pass untouched, so moving, deleting and confirming work
// in both orders.
bool TWnRicercaMessaggi::previewKey(QWidget *receiver, QKeyEvent *event)
{
    if (receiver != Edit1 || event->text().isEmpty() || event->key() == Qt::Key_Backspace
        || event->text().at(0).category() == QChar::Other_Control)
        return false;
    // Only the first character chooses the order. With the edit empty, a letter leaves code order,
    // and a digit enters it where the kind allows. The key is then typed into the edit in the new
    // order.
    if (Edit1->text().isEmpty()) {
        if (!isDigitKey(event) && m_codeOrder)
            SetOrder(false);
        else if (isDigitKey(event) && !m_codeOrder && m_kind.digitSwitchesToCode)
            SetOrder(true);
    }
    // Reached when the edit already holds text: after 12 in code order, a letter is refused with a
    // beep.
    if (m_codeOrder && !isDigitKey(event)) {
        prompter().beep();
        QApplication::beep();
        return true;
    }
    return false;
}

// Code 0 is not taken as a choice. With such a row, or an empty list, Result keeps its value and
// the window still closes as accepted.
void TWnRicercaMessaggi::Conferma()
{
    if (!m_table->isEmpty() && m_table->value(QStringLiteral("ID")).toInt() != 0)
        Result = m_table->value(QStringLiteral("ID")).toInt();
    accept();
}

// Both accept() and reject() end here. The text is emptied for the next show, with signals blocked
// so that the table is not searched while closing.
void TWnRicercaMessaggi::done(int result)
{
    {
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    TDataForm::done(result);
}

// --- code pickers

TWnReadMessaggi::TWnReadMessaggi(Database *cuvoro, QWidget *parent)
    : TWnReadMessaggi(cuvoro, false, parent)
{
}

TWnReadGlob2::TWnReadGlob2(Database *cuvoro, QWidget *parent)
    : TWnReadMessaggi(cuvoro, true, parent)
{
}

// Builds either picker. Messages are listed by their order number and then by code; global
// messages show three message codes, each followed by its description.
TWnReadMessaggi::TWnReadMessaggi(Database *cuvoro, bool global, QWidget *parent)
    : TDataForm(parent)
    , m_global(global)
    , m_table(std::make_unique<Table>(
          cuvoro, global ? QStringLiteral("T_Glob2Msg") : QStringLiteral("T_messaggi")))
{
    setWindowTitle(global ? QStringLiteral("Ricerca messaggi globali")
                          : QStringLiteral("Ricerca tabella messaggi"));
    auto *col = new QVBoxLayout(this);
    connectToolBar<TWnReadMessaggi>(
        this, AddLookupToolBar(this, col), &TWnReadMessaggi::Conferma, &TWnReadMessaggi::Esci);
    auto *row = new QHBoxLayout;
    EdCodice = FormBase::LayOutLine(this, row, nullptr,
        {{.label = QStringLiteral("Codice"),
            .field = QStringLiteral("ID"),
            .width = 70,
            .name = QStringLiteral("EdCodice")}})
                   .edit(QStringLiteral("ID"));
    row->addStretch(1);
    col->addLayout(row);
    m_grid = NewLookupGrid(this);
    QList<DatasetColumn> columns {
        DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 60)};
    if (global) {
        // The lookup fields below are given a bare pointer to this table, so it is a member that
        // stays with the form and not a local.
        m_messages = std::make_unique<Table>(cuvoro, QStringLiteral("T_messaggi"));
        try {
            m_messages->open();
        } catch (const std::exception &) {
            // Without the messages the descriptions stay empty.
        }
        // Pairs of a code field and the name of its lookup field: a CT_MSG_INIZIO of 7 shows the
        // description of message 7 under LKP_DES_INIZIO. Three pairs make six columns after the
        // code.
        const char *fields[][2] = {{"CT_MSG_INIZIO", "LKP_DES_INIZIO"},
            {"CT_MSG_FINE", "LKP_DES_FINE"}, {"CT_MSG_STAMPA", "LKP_DES_STAMPA"}};
        for (const auto &f : fields) {
            m_table->addLookupField(QLatin1String(f[1]), FieldKind::Alpha, 60, QLatin1String(f[0]),
                m_messages.get(), QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"));
            columns << DatasetColumn(QLatin1String(f[0]), QStringLiteral("Codice"), 60)
                    << DatasetColumn(QLatin1String(f[1]), QStringLiteral("Descrizione"), 160);
        }
    } else {
        m_table->setIndexFieldNames(QStringLiteral("CD_ORDINE;ID"));
        columns << DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 320)
                << DatasetColumn(QStringLiteral("CD_ORDINE"), QStringLiteral("Ordine"), 60);
    }
    // Opened only after the lookup fields or the index are set. A failure is swallowed, which is
    // why search() and Conferma() ask active() first.
    try {
        m_table->open();
    } catch (const std::exception &) {
        // A table that cannot be opened leaves the list empty.
    }
    m_grid->setDataset(m_table.get());
    m_grid->setColumns(columns);
    col->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TWnReadMessaggi::Conferma);
    connect(EdCodice, &QLineEdit::textChanged, this, &TWnReadMessaggi::search);
    SearchEditKeys::install(EdCodice, [this] { return m_table.get(); });
    resize(global ? 760 : 560, 420);
}

// Defined here because the unique_ptr members need the complete Table type, which the header only
// declares.
TWnReadMessaggi::~TWnReadMessaggi() = default;

// Looks for the exact code. While a number is half typed and matches nothing the first row is
// current: with codes 5 and 12, typing 1 shows 5 and then 12 finds 12. An emptied edit leaves the
// row where it is.
void TWnReadMessaggi::search()
{
    if (EdCodice->text().isEmpty() || !m_table->active())
        return;
    if (!m_table->locate(QStringLiteral("ID"), {toInt(EdCodice->text())}))
        m_table->first();
}

// Takes the current row's code as it is, even 0. With a closed or empty table Result is left
// unchanged.
void TWnReadMessaggi::Conferma()
{
    if (m_table->active() && !m_table->isEmpty())
        Result = m_table->value(QStringLiteral("ID")).toInt();
    accept();
}

void TWnReadMessaggi::Esci()
{
    Result = -1;
    reject();
}

// --- show routines

namespace {
// Setting the text before exec() runs the search at once, so the dialog opens with its list
// already narrowed. Result is still readable afterwards because the dialog lives until the end of
// this function.
template<class Dialog> int showFor(Database *cuvoro, const QString &text, QWidget *parent)
{
    Dialog d(cuvoro, parent);
    if (!text.isEmpty())
        d.Edit1->setText(text);
    d.exec();
    return d.Result;
}
// The pickers take no starting text, so the list opens whole.
template<class Dialog> int pick(Database *cuvoro, QWidget *parent)
{
    Dialog d(cuvoro, parent);
    d.exec();
    return d.Result;
}
} // namespace

int SearchMessage(Database *cuvoro, const QString &text, QWidget *parent)
{
    return showFor<TWnRicercaMessaggi>(cuvoro, text, parent);
}

int SearchVariant(Database *cuvoro, const QString &text, QWidget *parent)
{
    return showFor<TWnRicercaVarianti>(cuvoro, text, parent);
}

int ReadMessage(Database *cuvoro, QWidget *parent)
{
    return pick<TWnReadMessaggi>(cuvoro, parent);
}

int ReadGlobalMessage(Database *cuvoro, QWidget *parent)
{
    return pick<TWnReadGlob2>(cuvoro, parent);
}
