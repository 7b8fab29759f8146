/*
 * Lets the operator look up articles by code or description and queue them one after another with
 * a quantity and a price. Keys typed in the three edits pass through tasto first, which may move
 * the list, confirm, or switch the search order; what is left reaches the edit and starts the
 * search. The current record of m_dm.TtArti() links the parts: the grid shows it, mostraPrezzo
 * copies its price and Conferma passes it to the m_aggiungi callback. The dialog stays open after
 * each confirmed line.
 */
#include "TWnInserimentoArticoli.h"

#include "DatasetGrid.h"
#include "FiltroEventi.h"
#include "FormBase.h"
#include "ListKeys.h"
#include "TDeskPrompter.h"
#include "TDmInserimentoArticoli.h"
#include "Table.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <exception>

namespace {
// A button of the row under the grid, in its column; Enter presses none of them, it confirms
// the line from the edits.
FormBase::FormField bottone(int column, const QString &caption, const QString &hint)
{
    // The caption also serves as the field name, and costruisci uses it to look the button up
    // again, so changing one means changing both.
    return {.row = 3,
        .column = column,
        .label = caption,
        .field = caption,
        .kind = FormBase::RowKind::PushButton,
        .hint = hint};
}

// r moved back inside the screen it starts on (the first one when none), where it would
// run past an edge.
QRect dentroLoSchermo(QRect r)
{
    const QScreen *screen = QGuiApplication::screenAt(r.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect schermo = screen->availableGeometry();
        // Right and bottom are corrected first, left and top last, so a window larger than the
        // screen keeps its top-left corner visible. On a screen spanning 0 to 1023, a 300-wide
        // window at 900 moves to 724; one 1100 wide would land at -76 and is brought back to 0.
        r.moveRight(std::min(r.right(), schermo.right()));
        r.moveBottom(std::min(r.bottom(), schermo.bottom()));
        r.moveLeft(std::max(r.left(), schermo.left()));
        r.moveTop(std::max(r.top(), schermo.top()));
    }
    return r;
}
} // namespace

TWnInserimentoArticoli::TWnInserimentoArticoli(
    TDmInserimentoArticoli &dm, AggiungiRiga aggiungi, TDeskPrompter &prompter, QWidget *parent)
    : TDataForm(parent)
    , m_dm(dm)
    , m_aggiungi(std::move(aggiungi))
{
    setWindowTitle(QStringLiteral("Accoda Articoli"));
    useOwnKeys();
    setPrompter(&prompter);
    // costruisci creates the widgets that collega connects, and ordine uses both. ordine ends by
    // focusing the article edit, so the focus on the quantity must come after it.
    costruisci();
    collega();
    ordine(true, true);
    EdQta->setFocus();
    EdQta->setCursorPosition(1);
}

// The order's choices, the edits, the articles' grid and the buttons, in Tab's order.
void TWnInserimentoArticoli::costruisci()
{
    auto *g = new QGridLayout(this);
    // The search's order over the caption and the edit of the article.
    FormBase::AddGridChoices(this, g,
        {{&RbCodice, QStringLiteral("&Codice"), 0, 0},
            {&RbDescrizione, QStringLiteral("&Descrizione"), 0, 1}});
    // The article's code or description, the quantity and the price, on one row.
    using FormBase::TextRow;
    const FormBase::FormFields campi = FormBase::LayOutFields(this, g, nullptr,
        {TextRow(1, 0, QStringLiteral("Codice"), QStringLiteral("Articolo")),
            TextRow(1, 2, QStringLiteral("Quantità"), QStringLiteral("Qta")),
            TextRow(1, 4, QStringLiteral("Prezzo"), QStringLiteral("Prezzo"))});
    LbArticolo = campi.label(QStringLiteral("Articolo"));
    EdArticolo = campi.edit(QStringLiteral("Articolo"));
    EdQta = campi.edit(QStringLiteral("Qta"));
    EdQta->setText(QStringLiteral("1"));
    EdPrezzo = campi.edit(QStringLiteral("Prezzo"));
    GrArti = new DatasetGrid(this);
    GrArti->setObjectName(QStringLiteral("GrArti"));
    GrArti->setSortable(false);
    GrArti->setReadOnly(true);
    GrArti->setDataset(&m_dm.TtArti());
    QList<DatasetColumn> c;
    c << DatasetColumn(QStringLiteral("ID"), QStringLiteral("Cod."), 60);
    c << DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 260);
    c << DatasetColumn(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo"), 70);
    c.last().display = [](const QVariant &v) { return QLocale().toString(v.toDouble(), 'f', 2); };
    GrArti->setColumns(c);
    g->addWidget(GrArti, 2, 0, 1, 6);
    const FormBase::FormFields bottoni = FormBase::LayOutFields(this, g, nullptr,
        {bottone(4, QStringLiteral("Conferma"), QStringLiteral("Conferma la selezione")),
            bottone(5, QStringLiteral("Esci"), QStringLiteral("uscita dalla funzione"))});
    BTN_OK = static_cast<QPushButton *>(bottoni.control(QStringLiteral("Conferma")));
    SpeedButton5 = static_cast<QPushButton *>(bottoni.control(QStringLiteral("Esci")));
    for (QPushButton *b : {BTN_OK, SpeedButton5})
        b->setAutoDefault(false);
}

// What the choices, the buttons, the grid and the edits do.
void TWnInserimentoArticoli::collega()
{
    // clicked comes only from the operator, so the setChecked calls inside ordine do not start it
    // again.
    connect(RbCodice, &QRadioButton::clicked, this, [this] { ordine(true, true); });
    connect(RbDescrizione, &QRadioButton::clicked, this, [this] { ordine(false, true); });
    connect(BTN_OK, &QPushButton::clicked, this, &TWnInserimentoArticoli::Conferma);
    connect(SpeedButton5, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrArti, &QAbstractItemView::doubleClicked, this, &TWnInserimentoArticoli::Conferma);
    connect(&m_dm.TtArti(), &Dataset::dataChanged, this, &TWnInserimentoArticoli::mostraPrezzo);
    // textEdited is not raised by clear or setText, so code that changes the edit has to run the
    // search itself, as tasto does.
    connect(EdArticolo, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (RbCodice->isChecked())
            m_dm.CercaCodice(t);
        else
            m_dm.CercaDescrizione(t);
        mostraPrezzo();
    });
    m_tasti = std::make_unique<FiltroEventi>(
        [this](QObject *watched, QEvent *event) { return tasto(watched, event); }, nullptr);
    // The grid is not filtered, so it keeps its own keys.
    for (QWidget *w : {EdArticolo, EdQta, EdPrezzo})
        w->installEventFilter(m_tasti.get());
}

TWnInserimentoArticoli::~TWnInserimentoArticoli() = default;

void TWnInserimentoArticoli::ordine(bool codice, bool svuota)
{
    RbCodice->setChecked(codice);
    RbDescrizione->setChecked(!codice);
    LbArticolo->setText(codice ? QStringLiteral("Codice") : QStringLiteral("Descrizione"));
    EdArticolo->setToolTip(LbArticolo->text());
    EdArticolo->setFixedWidth(codice ? 56 : 177);
    // Skipped during construction, when ShowInserimentoArticoli has yet to place the window. Once
    // visible, the layout is applied at once so that frameGeometry already has the new width when
    // it is checked.
    if (isVisible()) {
        // The description's wider edit widens the dialog: it stays whole on the screen.
        layout()->activate();
        const QRect dentro = dentroLoSchermo(frameGeometry());
        if (dentro.topLeft() != frameGeometry().topLeft())
            move(dentro.topLeft());
    }
    if (svuota)
        EdArticolo->clear();
    m_dm.OrdinePerCodice(codice);
    mostraPrezzo();
    EdArticolo->setFocus();
}

// Replaces whatever stands in the price edit, including a price typed by hand, each time the
// article data changes or a search runs. A different price therefore has to be typed after the
// article is found.
void TWnInserimentoArticoli::mostraPrezzo()
{
    Table &t = m_dm.TtArti();
    EdPrezzo->setText(t.isEmpty()
            ? QString()
            : QLocale().toString(t.value(QStringLiteral("PREZZOSTANDARD")).toDouble(), 'f', 2));
}

// Numbers are read in the operator's locale. An unreadable or zero quantity is refused, but a
// negative one passes; an unreadable price becomes 0 without a message.
void TWnInserimentoArticoli::Conferma()
{
    bool ok = false;
    const double qta = QLocale().toDouble(EdQta->text(), &ok);
    const double prezzo = QLocale().toDouble(EdPrezzo->text());
    Table &t = m_dm.TtArti();
    // 0 stands for no article and is refused below, which covers an empty search result.
    const int id = t.isEmpty() ? 0 : t.value(QStringLiteral("ID")).toInt();
    if (!ok || qta == 0) {
        prompter().beep();
        prompter().showError(QStringLiteral("ATTENZIONE!!! Occorre inserire la quantità"));
        return;
    }
    if (id == 0) {
        prompter().beep();
        prompter().showError(QStringLiteral("ATTENZIONE!!! Occorre inserire l'articolo"));
        return;
    }
    try {
        m_aggiungi(id, t.value(QStringLiteral("DESCRIZIONE")).toString(), ok ? prezzo : 0, qta);
    } catch (const std::exception &e) {
        // The edits are left as they are, so the operator can correct the line or try again.
        prompter().showError(QString::fromUtf8(e.what()));
        return;
    }
    // Prepares the next line; the dialog is left only through its exit button or by closing it.
    EdQta->setText(QStringLiteral("1"));
    EdArticolo->clear();
    EdQta->setFocus();
}

// Returning true swallows the key, false lets the edit handle it. List movement and Enter are
// tested before text, so they work the same from all three edits.
bool TWnInserimentoArticoli::tasto(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    Table &t = m_dm.TtArti();
    if (MoveListByKey(t, *k))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Conferma();
        return true;
    }
    const QString text = k->text();
    // Keys without a printable character, such as Backspace, go straight to the edit.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const QChar ch = text.at(0);
    if (watched == EdArticolo && EdArticolo->text().isEmpty()) {
        // Typed into while empty: a digit chooses the code order, any other key the description.
        const bool codice = ch.isDigit();
        // After switching, the function still returns false, so the key that caused the change is
        // typed into the freshly cleared edit.
        if (codice != RbCodice->isChecked())
            ordine(codice, true);
    } else if (watched == EdArticolo && RbCodice->isChecked() && !ch.isDigit()) {
        QApplication::beep();
        return true;
    }
    // Digits, a minus sign and the locale's decimal separator stay in the quantity. Typing "r"
    // there instead puts "r" into the article edit, moves the focus to it and searches; the key is
    // swallowed so the quantity keeps its value.
    if (watched == EdQta && !ch.isDigit() && ch != QLatin1Char('-')
        && ch != QLocale().decimalPoint()) {
        // A letter in the quantity starts a description search with it.
        if (RbCodice->isChecked())
            ordine(false, true);
        EdArticolo->setText(ch);
        EdArticolo->setFocus();
        m_dm.CercaDescrizione(EdArticolo->text());
        mostraPrezzo();
        return true;
    }
    return false;
}

// Runs the dialog modally. Confirmed lines reach the caller through aggiungi while it is open, so
// the returned result says nothing about whether articles were added.
int TWnInserimentoArticoli::ShowInserimentoArticoli(TDmInserimentoArticoli &dm,
    const QPoint &posizione, AggiungiRiga aggiungi, TDeskPrompter &prompter, QWidget *parent)
{
    TWnInserimentoArticoli dialog(dm, std::move(aggiungi), prompter, parent);
    // At the place asked, moved back inside the screen where it would run past an edge.
    dialog.adjustSize();
    // The size must be settled by adjustSize before the rectangle is fitted to the screen.
    dialog.move(dentroLoSchermo(QRect(posizione, dialog.frameGeometry().size())).topLeft());
    const int result = dialog.exec();
    dialog.EdArticolo->clear();
    return result;
}
