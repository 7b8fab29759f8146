#include "TWnRicercaBadge.h"

#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "DeskWorkArea.h"
#include "HintPanels.h"
#include "ListKeys.h"
#include "Query.h"
#include "TDmBadge.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString IndiceNumero = QStringLiteral("BADGE");
// The holder's name without case, so that typing finds it however it was written.
const QString IndiceNome = QStringLiteral("RICERCA_NOME;BADGE");
} // namespace

TWnRicercaBadge::TWnRicercaBadge(Database &db, bool perNumero, QWidget *parent)
    : QDialog(parent)
    , m_badge(std::make_unique<Query>(&db))
    , m_perNumero(perNumero)
{
    setObjectName(QStringLiteral("WnRicercaBadge"));
    setWindowTitle(QStringLiteral("Ricerca Badge"));
    setWhatsThis(QString::number(HelpContext));

    auto *col = new QVBoxLayout(this);
    col->addLayout(creaBarra());
    col->addLayout(creaCriteri());
    creaGriglia(perNumero);
    col->addWidget(DgBadge, 1);
    col->addLayout(HintPanels(this, PAN_HINT1, PAN_HINT2));
    PAN_HINT2->setText(QStringLiteral("Conferma la selezione con Invio o con un doppio clic"));
    creaAzioni();
    resize(480, 420);
}

QHBoxLayout *TWnRicercaBadge::creaBarra()
{
    auto *barra = new QHBoxLayout;
    BTN_OK = new QToolButton(this);
    BTN_OK->setObjectName(QStringLiteral("BTN_OK"));
    BTN_OK->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BTN_OK->setToolTip(QStringLiteral("Conferma la selezione"));
    SpeedButton5 = new QToolButton(this);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SpeedButton5->setToolTip(QStringLiteral("uscita dalla funzione"));
    barra->addWidget(BTN_OK);
    barra->addWidget(SpeedButton5);
    barra->addStretch(1);
    return barra;
}

QHBoxLayout *TWnRicercaBadge::creaCriteri()
{
    auto *criteri = new QHBoxLayout;
    const ChoiceGroup ordine = NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&RbBadge, QStringLiteral("&Badge"), QStringLiteral("RbBadge")},
            {&RbNome, QStringLiteral("&Nome"), QStringLiteral("RbNome")}},
        1);
    auto *ricerca = new QGroupBox(QStringLiteral(" Ricerca "), this);
    auto *rg = new QHBoxLayout(ricerca);
    LbRicerca = new QLabel(QStringLiteral("Nome"), ricerca);
    LbRicerca->setObjectName(QStringLiteral("LbRicerca"));
    EdRicerca = new QLineEdit(ricerca);
    EdRicerca->setObjectName(QStringLiteral("EdRicerca"));
    EdRicerca->installEventFilter(this);
    rg->addWidget(LbRicerca);
    rg->addWidget(EdRicerca);
    rg->addStretch(1);
    criteri->addWidget(ordine.group);
    criteri->addWidget(ricerca, 1);
    return criteri;
}

void TWnRicercaBadge::creaGriglia(bool perNumero)
{
    m_badge->setSql(TDmBadge::ElencoRicerca());
    m_badge->setIndexFieldNames(perNumero ? IndiceNumero : IndiceNome);
    m_badge->open();
    DgBadge = new DatasetGrid(this);
    DgBadge->setObjectName(QStringLiteral("DgBadge"));
    DgBadge->setReadOnly(true);
    DgBadge->setSortable(false);
    DgBadge->setDataset(m_badge.get());
    DgBadge->setColumns({DatasetColumn(QStringLiteral("BADGE"), QStringLiteral("Badge"), 80),
        DatasetColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300)});
    DgBadge->setSelectionBehavior(QAbstractItemView::SelectRows);
    DgBadge->header()->setStretchLastSection(true);
    DgBadge->header()->setSortIndicatorShown(false);
}

// The pop-up items with their keys, and what each button, the grid and the search do.
void TWnRicercaBadge::creaAzioni()
{
    auto *conferma = new QAction(QStringLiteral("Conferma"), this);
    conferma->setShortcut(QKeySequence(Qt::Key_Return));
    conferma->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto *ritorno = new QAction(QStringLiteral("Ritorno al menù"), this);
    ritorno->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    ritorno->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(conferma);
    addAction(ritorno);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(conferma, &QAction::triggered, this, &TWnRicercaBadge::Conferma);
    connect(ritorno, &QAction::triggered, this, &QDialog::reject);
    connect(BTN_OK, &QToolButton::clicked, this, &TWnRicercaBadge::Conferma);
    connect(SpeedButton5, &QToolButton::clicked, this, &QDialog::reject);
    connect(DgBadge, &QAbstractItemView::doubleClicked, this, &TWnRicercaBadge::Conferma);
    connect(RbBadge, &QRadioButton::clicked, this, [this] { Ordina(true); });
    connect(RbNome, &QRadioButton::clicked, this, [this] { Ordina(false); });
    connect(EdRicerca, &QLineEdit::textChanged, this, &TWnRicercaBadge::cerca);
}

TWnRicercaBadge::~TWnRicercaBadge() = default;

int TWnRicercaBadge::SearchBadge(Database &db, int &numero, bool perNumero, QWidget *parent)
{
    TWnRicercaBadge d(db, perNumero, parent);
    const int r = d.exec();
    numero = d.Scelto();
    return r;
}

bool TWnRicercaBadge::PerNumero() const
{
    return RbBadge->isChecked();
}

void TWnRicercaBadge::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen()) {
        const int menuArea = DeskWorkAreaHeight();
        const int alto = menuArea > 0 ? menuArea : s->availableGeometry().height();
        move((s->geometry().width() - width()) / 2, (alto - height()) / 2);
    }
    Ordina(m_perNumero);
}

void TWnRicercaBadge::Ordina(bool perNumero)
{
    (perNumero ? RbBadge : RbNome)->setChecked(true);
    LbRicerca->setText(perNumero ? QStringLiteral("Badge") : QStringLiteral("Nome"));
    m_badge->cancelRange();
    m_badge->setIndexFieldNames(perNumero ? IndiceNumero : IndiceNome);
    m_badge->first();
    EdRicerca->setFixedWidth(perNumero ? 56 : 157);
    {
        const QSignalBlocker b(EdRicerca);
        EdRicerca->clear();
    }
    EdRicerca->setFocus();
}

void TWnRicercaBadge::cerca(const QString &testo)
{
    if (PerNumero()) {
        m_badge->cancelRange();
        m_badge->findNearest({testo.toInt()});
    } else {
        const QString chiave = testo.toUpper();
        m_badge->setRange({chiave}, {chiave + QChar(127)});
        m_badge->first();
    }
}

void TWnRicercaBadge::Conferma()
{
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
        const QSignalBlocker b(EdRicerca);
        EdRicerca->clear();
    }
    QDialog::done(result);
}

bool TWnRicercaBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != EdRicerca || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (MoveListByKey(*m_badge, *k))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Conferma();
        return true;
    }
    const QString testo = k->text();
    if (testo.isEmpty() || !testo.at(0).isPrint() || ctrl)
        return QDialog::eventFilter(watched, event);
    // The first key chooses the order: a digit the number, anything else the name.
    if (EdRicerca->text().isEmpty()) {
        const bool cifra = testo.at(0).isDigit();
        if (cifra != PerNumero())
            Ordina(cifra);
    }
    if (PerNumero() && !testo.at(0).isDigit()) {
        QApplication::beep();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
