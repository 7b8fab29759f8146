/*
 * Shows the badges in a list sorted by number or by holder name and hands back the one picked. The
 * radios, or the first key typed in an empty search, choose the order through Ordina, which also
 * resets the list and the search. Later keystrokes pass through eventFilter into the edit, whose
 * textChanged signal makes cerca move or narrow the list. Enter, OK and a double click all end in
 * Conferma, which stores the number before closing. The checked radio is the one record of the
 * current order, and both cerca and eventFilter rely on it.
 */
#include "TWnRicercaBadge.h"

#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "DeskWorkArea.h"
#include "HintPanels.h"
#include "ListKeys.h"
#include "LookupFormParts.h"
#include "Query.h"
#include "TDmBadge.h"
#include "TMrvEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString IndiceNumero = QStringLiteral("BADGE");
// The holder's name without case, so that typing finds it however it was written.
const QString IndiceNome = QStringLiteral("RICERCA_NOME;BADGE");
} // namespace

TWnRicercaBadge::TWnRicercaBadge(Database &db, bool perNumero, QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("WnRicercaBadge"), QStringLiteral("Ricerca Badge"), HelpContext)
    , m_badge(std::make_unique<Query>(&db))
    , m_perNumero(perNumero)
{
    // Enter confirms and the arrows move the list from the search.
    useOwnKeys();
    setWhatsThis(QString::number(HelpContext));

    auto *col = new QVBoxLayout(this);
    const LookupToolBar barra = AddLookupToolBar(this, col, [this] { Conferma(); });
    BTN_OK = barra.ok;
    SpeedButton5 = barra.exit;
    creaCriteri(col);
    creaGriglia(perNumero);
    col->addWidget(DgBadge, 1);
    col->addLayout(HintPanels(this, PAN_HINT1, PAN_HINT2));
    PAN_HINT2->setText(QStringLiteral("Conferma la selezione con Invio o con un doppio clic"));
    // Comes last because it connects the radios, the search and the grid, which the earlier
    // builders have to create first.
    creaAzioni();
    resize(480, 420);
}

// " Ordinamento " before " Ricerca ", its radios first in Tab.
void TWnRicercaBadge::creaCriteri(QVBoxLayout *column)
{
    const ChoiceGroup ordine = NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&RbBadge, QStringLiteral("&Badge"), QStringLiteral("RbBadge")},
            {&RbNome, QStringLiteral("&Nome"), QStringLiteral("RbNome")}},
        1);
    const LookupSearchRow ricerca = AddLookupSearchRow(this, column);
    // Position 0 places the group to the left of the search, which is already in the row.
    ricerca.row->insertWidget(0, ordine.group);
    const LookupSearchEdit nome = AddLookupCaptionedSearch(
        ricerca, QStringLiteral("EdRicerca"), QStringLiteral("Nome"), QStringLiteral("LbRicerca"));
    LbRicerca = nome.label;
    EdRicerca = nome.edit;
    // The filter sees the keys before the edit does, so it can take Enter and the list keys and
    // reject letters in a number search.
    EdRicerca->installEventFilter(this);
    ricerca.searchLayout->addStretch(1);
}

void TWnRicercaBadge::creaGriglia(bool perNumero)
{
    m_badge->setSql(TDmBadge::ElencoRicerca());
    m_badge->setIndexFieldNames(perNumero ? IndiceNumero : IndiceNome);
    m_badge->open();
    DgBadge = NewLookupGrid(this);
    DgBadge->setObjectName(QStringLiteral("DgBadge"));
    DgBadge->setDataset(m_badge.get());
    DgBadge->setColumns({DatasetColumn(QStringLiteral("BADGE"), QStringLiteral("Badge"), 80),
        DatasetColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300)});
    DgBadge->setSelectionBehavior(QAbstractItemView::SelectRows);
    DgBadge->header()->setStretchLastSection(true);
    // The order is changed by the radios and not by the header, so no sort arrow is shown.
    DgBadge->header()->setSortIndicatorShown(false);
}

// The pop-up items with their keys, and what the grid and the search do.
void TWnRicercaBadge::creaAzioni()
{
    AddLookupMenu(this, [this] { Conferma(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(DgBadge, &QAbstractItemView::doubleClicked, this, &TWnRicercaBadge::Conferma);
    // Uses clicked and not toggled: Ordina checks the radio itself, and that emits toggled but not
    // clicked, so it does not call itself again.
    connect(RbBadge, &QRadioButton::clicked, this, [this] { Ordina(true); });
    connect(RbNome, &QRadioButton::clicked, this, [this] { Ordina(false); });
    connect(EdRicerca, &QLineEdit::textChanged, this, &TWnRicercaBadge::cerca);
}

// Defined here, where Query is a complete type, as the unique_ptr needs it to delete the query;
// the header only declares the class.
TWnRicercaBadge::~TWnRicercaBadge() = default;

int TWnRicercaBadge::SearchBadge(Database &db, int &numero, bool perNumero, QWidget *parent)
{
    TWnRicercaBadge d(db, perNumero, parent);
    const int r = d.exec();
    // Written after a cancel too: numero then becomes 0 and loses the value the caller passed in.
    // An accepted result can also come with 0, when the list is empty, so test the number as well
    // as the result.
    numero = d.Scelto();
    return r;
}

bool TWnRicercaBadge::PerNumero() const
{
    return RbBadge->isChecked();
}

void TWnRicercaBadge::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (const QScreen *s = screen()) {
        const int menuArea = DeskWorkAreaHeight();
        // Falls back to the screen's available height when the desk reports no work area. With
        // 1000 to use and a dialog 420 high, the top is placed at 290.
        const int alto = menuArea > 0 ? menuArea : s->availableGeometry().height();
        move((s->geometry().width() - width()) / 2, (alto - height()) / 2);
    }
    // Done at each showing, so the dialog opens on the requested order with an empty search that
    // has the focus.
    Ordina(m_perNumero);
}

void TWnRicercaBadge::Ordina(bool perNumero)
{
    (perNumero ? RbBadge : RbNome)->setChecked(true);
    LbRicerca->setText(perNumero ? QStringLiteral("Badge") : QStringLiteral("Nome"));
    // The range was set on the name key, so it is lifted before the index changes; otherwise the
    // list could stay narrowed under the new order.
    m_badge->cancelRange();
    m_badge->setIndexFieldNames(perNumero ? IndiceNumero : IndiceNome);
    m_badge->first();
    EdRicerca->setFixedWidth(perNumero ? 56 : 157);
    {
        // Silences textChanged, or clearing the edit would run cerca and move the list just placed
        // on its first row.
        const QSignalBlocker b(EdRicerca);
        EdRicerca->clear();
    }
    // A click on a radio takes the focus; giving it back lets the operator go on typing.
    EdRicerca->setFocus();
}

void TWnRicercaBadge::cerca(const QString &testo)
{
    if (PerNumero()) {
        m_badge->cancelRange();
        // Empty text converts to 0, so clearing the search goes to the nearest badge from 0 up.
        m_badge->findNearest({testo.toInt()});
    } else {
        const QString chiave = testo.toUpper();
        // Bounds the names that begin with the text: "ro" gives the range from RO to RO followed
        // by character 127, which sorts after the ASCII letters, so ROSSI is inside and RUSSO is
        // not. The key is in capitals to match the caseless index.
        m_badge->setRange({chiave}, {chiave + QChar(127)});
        m_badge->first();
    }
}

void TWnRicercaBadge::Conferma()
{
    // An empty list has no row to read, so the choice stays 0 and the dialog still closes as
    // accepted.
    if (!m_badge->isEmpty()) {
        const int numero = m_badge->value(QStringLiteral("BADGE")).toInt();
        if (numero != 0)
            m_scelto = numero;
    }
    accept();
}

void TWnRicercaBadge::done(int result)
{
    {
        // Both accept and reject come through here. The search is emptied silently so that closing
        // does not search the list once more.
        const QSignalBlocker b(EdRicerca);
        EdRicerca->clear();
    }
    TDataForm::done(result);
}

bool TWnRicercaBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != EdRicerca || event->type() != QEvent::KeyPress)
        return TDataForm::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    // The list keys are tried first, so the list can be moved while the focus stays in the search.
    if (MoveListByKey(*m_badge, *k))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Conferma();
        return true;
    }
    const QString testo = k->text();
    // Backspace, cursor keys and Ctrl shortcuts are not text for the search and go on to the
    // normal handling.
    if (testo.isEmpty() || !testo.at(0).isPrint() || ctrl)
        return TDataForm::eventFilter(watched, event);
    // The first key chooses the order: a digit the number, anything else the name.
    if (EdRicerca->text().isEmpty()) {
        // A change of order does not consume the key: Ordina empties the edit, then the key
        // continues to it. Typing M in the number order switches to names and searches for M.
        const bool cifra = testo.at(0).isDigit();
        if (cifra != PerNumero())
            Ordina(cifra);
    }
    // Reached with a non-digit once a number has been started: it is swallowed with a beep. The
    // name order accepts digits after the first character.
    if (PerNumero() && !testo.at(0).isDigit()) {
        QApplication::beep();
        return true;
    }
    return TDataForm::eventFilter(watched, event);
}
