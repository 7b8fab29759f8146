/*
 * Extends the table search to two categories, articles and variants, each with its own record, and
 * switches between them in the same window. ImpostaRicercaArticolo loads one category: it fixes
 * m_kind, reads the operators, filters and opens the table, then restores the start text. It runs
 * before the form is shown, again in showEvent and on each tap of a category button, so it must be
 * repeatable. SetRecords has to come before the form is shown, because the later runs take their
 * record from the two stored copies. Confirming a variant returns its value plus the id of an
 * operator.
 */
#include "TWnSearchArticolo.h"

#include "Database.h"
#include "Dataset.h"
#include "ModalResult.h"
#include "Query.h"
#include "SearchGridModel.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TSearchSource.h"
#include "TouchLook.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <tuple>

namespace {
const QColor kColoreAlternativa(235, 235, 235);
// Category codes exchanged with the caller as text. ImpostaRicercaArticolo treats any code other
// than "2" as articles.
const QString kArticoli = QStringLiteral("1");
const QString kVarianti = QStringLiteral("2");
} // namespace

// The base constructor has already built its rows, so buildArticolo can add groups to
// RigaCriteri() and ExtraArea().
TWnSearchArticolo::TWnSearchArticolo(QWidget *parent)
    : TWnSearch(parent)
{
    setObjectName(QStringLiteral("WnSearchArticolo"));
    buildArticolo();
}

TWnSearchArticolo::~TWnSearchArticolo() = default;

void TWnSearchArticolo::buildArticolo()
{
    // Takes away the key that closes with 0, so this form does not offer an empty choice.
    BtnAnnullaSelezione()->hide();

    m_groupCategoria = new QGroupBox(QStringLiteral(" Categoria oggetto: "), this);
    m_groupCategoria->setObjectName(QStringLiteral("GroupCategoria"));
    // Alt+A and Alt+V are handled in the search edit (FiltraTasto).
    std::tie(m_btnArticolo, m_btnVariante)
        = TastiScelta(m_groupCategoria, {QStringLiteral("Articolo"), "BtnArticolo"},
            {QStringLiteral("Variante"), "BtnVariante"}, 2, QColor(200, 230, 200), QSize(110, 44));
    // showEvent reads these two buttons to decide which category to load, so one must be down from
    // the start.
    m_btnArticolo->setDown(true);
    m_groupCategoria->hide();
    RigaCriteri()->addWidget(m_groupCategoria);

    m_panelOperatori = new QGroupBox(QStringLiteral(" Operatori "), this);
    m_panelOperatori->setObjectName(QStringLiteral("PanelOperatori"));
    auto *operatori = new QHBoxLayout(m_panelOperatori);
    auto *tipi = new QVBoxLayout;
    m_varianti = new QRadioButton(QStringLiteral("Varianti"), m_panelOperatori);
    m_varianti->setObjectName(QStringLiteral("BtnVarianti"));
    m_varianti->setProperty("Tag", 1);
    m_generiche = new QRadioButton(QStringLiteral("Generiche"), m_panelOperatori);
    m_generiche->setObjectName(QStringLiteral("BtnGeneriche"));
    m_generiche->setProperty("Tag", 500);
    m_varianti->setChecked(true);
    for (QRadioButton *r : {m_varianti, m_generiche}) {
        r->setFocusPolicy(Qt::NoFocus);
        tipi->addWidget(r);
    }
    operatori->addLayout(tipi);
    // Captions and ids are filled in later by leggiOperatori. Until then Tag is 0, which adds
    // nothing to the variant's value.
    for (int i = 0; i < 4; ++i) {
        auto *b = new TColor95Button(QString(), m_panelOperatori);
        b->setObjectName(QStringLiteral("BtnOperatore%1").arg(i + 1));
        b->setGroupIndex(3);
        b->setColor(QColor(255, 200, 120));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(44);
        b->setMinimumWidth(90);
        b->setProperty("Tag", 0);
        operatori->addWidget(b);
        m_operatori << b;
        // One tap both chooses the operator and confirms the current variant with it. A click that
        // leaves the button up is ignored.
        connect(b, &TColor95Button::clicked, this, [this, b] {
            if (!b->isDown())
                return;
            m_operatore = b->property("Tag").toInt();
            confermaVariante();
        });
    }
    m_panelOperatori->hide();
    ExtraArea()->addWidget(m_panelOperatori);

    connect(m_btnArticolo, &TColor95Button::clicked, this, [this] { scegliCategoria(kArticoli); });
    connect(m_btnVariante, &TColor95Button::clicked, this, [this] { scegliCategoria(kVarianti); });
    // Limits the list to ids from 1 to m_firstOperator and brings the operator buttons back.
    connect(m_varianti, &QRadioButton::clicked, this, [this] {
        try {
            Source()->FiltraId(1, m_firstOperator);
        } catch (const std::exception &e) {
            Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
        }
        for (TColor95Button *b : m_operatori)
            b->show();
        AggiornaSelezione();
    });
    // Lists the ids above the sum of both operator limits: with limits of 100 and 20 the range is
    // 121 to 9999. The operator buttons are hidden, so these rows are confirmed through the
    // ordinary OK path.
    connect(m_generiche, &QRadioButton::clicked, this, [this] {
        try {
            Source()->FiltraId(m_firstOperator + m_lastOperator + 1, 9999);
        } catch (const std::exception &e) {
            Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
        }
        for (TColor95Button *b : m_operatori)
            b->hide();
        AggiornaSelezione();
    });
    // The base constructor has installed this same filter. Qt moves an already installed filter to
    // the front instead of calling it twice.
    EtSearch()->installEventFilter(this);
}

void TWnSearchArticolo::leggiOperatori()
{
    const TSearchSource::Operatori ops = Source()->LeggiOperatori();
    m_firstOperator = ops.primo;
    m_lastOperator = ops.ultimo;
    // Stops at the shorter of the two lists. With two operators, buttons 3 and 4 keep the caption
    // and Tag they had.
    for (int i = 0; i < ops.pulsanti.size() && i < m_operatori.size(); ++i) {
        m_operatori.at(i)->setText(ops.pulsanti.at(i).descrizione);
        m_operatori.at(i)->setProperty("Tag", ops.pulsanti.at(i).id);
    }
}

// Keeps copies, so the form can switch category later without depending on the caller's objects.
void TWnSearchArticolo::SetRecords(
    const TSetWnSearchComponents &articolo, const TSetWnSearchComponents &variante)
{
    m_articolo = articolo;
    m_variante = variante;
}

// The flag is stored as well as applied, because ImpostaRicercaArticolo sets the group's
// visibility again on every load.
void TWnSearchArticolo::SetMostraCategoria(bool show)
{
    m_showCategoria = show;
    m_groupCategoria->setVisible(show);
}

// Lets the base class build the code and description columns and appends a third one, shown for
// variants only.
void TWnSearchArticolo::ImpostaColonne()
{
    TWnSearch::ImpostaColonne();
    QList<SearchGridModel::Colonna> colonne = Model()->colonne();
    if (m_kind == kVarianti)
        colonne << SearchGridModel::Colonna {QStringLiteral("DESCRIZIONE"),
            QStringLiteral("Descrizione completa"), kColoreAlternativa};
    else
        colonne << SearchGridModel::Colonna {
            QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCR.ALT"), kColoreAlternativa};
    Model()->setColonne(colonne);
    // Hidden before the widths are applied, because ApplicaLarghezze leaves hidden columns out of
    // the total.
    dxGdTop()->setColumnHidden(2, m_kind != kVarianti);
    // Replaces the two widths set by the base class. Record widths of 60 and 150 plus 90 make 300,
    // so the third column takes 30 percent for variants and nothing for articles.
    m_larghezze = {m_record.LarghezzaCodice, m_record.LarghezzaDescrizione, 90};
    ApplicaLarghezze();
}

void TWnSearchArticolo::ImpostaRicercaArticolo(const QVariant &selected,
    const TSetWnSearchComponents &record, int helpContext, const QString &kindCode,
    const QString &startText)
{
    // Must be set before ImpostaComune, which calls the virtual ImpostaColonne, and that reads
    // m_kind to choose the third column.
    m_kind = kindCode == kVarianti ? kVarianti : kArticoli;
    m_startText = startText;
    ImpostaComune(selected, record, helpContext);
    // The operators of the record's database.
    leggiOperatori();
    try {
        Source()->PreparaTabella(record);
        if (m_kind == kVarianti) {
            Source()->FiltraId(1, m_firstOperator);
            // Each load starts again on Varianti, so the radio button and the operator buttons are
            // brought back in line with the filter just set.
            m_varianti->setChecked(true);
            for (TColor95Button *b : m_operatori)
                b->show();
            // Without this, showEvent would find the article button down and replace the variants
            // with articles.
            m_btnVariante->setDown(true);
        }
        if (!m_contains) {
            ApriTabellaRicerca();
            Source()->IndiceCriterio(m_record, BtnCriterio1()->isDown());
        }
    } catch (const std::exception &e) {
        Source()->TtSearch()->close();
        Avverti(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
    }
    Rilega();
    // Suppressed so that filling in the start text does not start a search and move the list away
    // from the row it was opened on. The text must be in place before Trova below, which reads it
    // from the edit.
    m_suppress = true;
    EtSearch()->setText(m_startText.toUpper());
    m_suppress = false;
    m_groupCategoria->setVisible(m_showCategoria);
    m_panelOperatori->setVisible(m_kind == kVarianti);
    if (m_contains)
        Trova();
    AggiornaSelezione();
}

// An initial value below 1 means there is no code to start from, so the list opens on the start
// text in the description. With ValoreIniziale 0 the text decides; with 25 the code does and the
// text is not used for positioning.
void TWnSearchArticolo::ApriTabellaRicerca()
{
    if (m_record.ValoreIniziale < 1)
        Source()->ApriSuDescrizione(m_record, m_startText);
    else
        Source()->ApriSuCodice(m_record);
}

// Reloads the form for the other category with an empty search text, because a text typed for one
// list has no meaning in the other. m_selected and the help context are carried over.
void TWnSearchArticolo::scegliCategoria(const QString &kindCode)
{
    m_startText.clear();
    m_panelOperatori->setVisible(kindCode == kVarianti);
    ImpostaRicercaArticolo(m_selected, kindCode == kVarianti ? m_variante : m_articolo,
        m_helpContext, kindCode, QString());
}

// Sends OK, Enter and double click on a variant through the same path as the operator buttons, so
// the operator is added in each case.
void TWnSearchArticolo::Conferma()
{
    if (m_kind == kVarianti)
        confermaVariante();
    else
        TWnSearch::Conferma();
}

// The result is a sum: variant 12 with operator 100 gives 112, and with operator 0 it stays 12. If
// no row is current, the warning is shown and the form stays open.
void TWnSearchArticolo::confermaVariante()
{
    QVariant value;
    if (!RigaCorrente(&value, QStringLiteral("ATTENZIONE!!! Occorre selezionare una variante")))
        return;
    m_selected = value.toInt() + m_operatore;
    done(mrOk);
}

// Repeats the load made before the form was shown, this time going by the category button that is
// down. The search edit is set back to m_startText.
void TWnSearchArticolo::showEvent(QShowEvent *event)
{
    TWnSearch::showEvent(event);
    // The list follows the category whose button is down (Alt+A / Alt+V choose it).
    const bool varianti = m_btnVariante->isDown();
    ImpostaRicercaArticolo(m_selected, varianti ? m_variante : m_articolo, 0,
        varianti ? kVarianti : kArticoli, m_startText);
}

bool TWnSearchArticolo::eventFilter(QObject *watched, QEvent *event)
{
    // Puts the cursor after the start text, so typing continues it. Returning false lets the edit
    // go on with its own focus handling.
    if (watched == EtSearch() && event->type() == QEvent::FocusIn) {
        EtSearch()->setCursorPosition(int(EtSearch()->text().size()));
        return false;
    }
    return TWnSearch::eventFilter(watched, event);
}

// Adds list navigation to the base rules: the cursor stays in the search edit while these keys
// move the dataset.
bool TWnSearchArticolo::FiltraTasto(QKeyEvent *key)
{
    Dataset *list = Lista();
    const bool open = list && list->active();
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // Consumed here so that the letter does not end up in the search text.
    if (key->modifiers() & Qt::AltModifier) {
        if (key->key() == Qt::Key_V) {
            m_btnVariante->setDown(true);
            return true;
        }
        if (key->key() == Qt::Key_A) {
            m_btnArticolo->setDown(true);
            return true;
        }
    }
    int move = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        move = -1;
        break;
    case Qt::Key_Down:
        move = 1;
        break;
    case Qt::Key_PageUp:
        // A page is a fixed 12 records, whatever number of rows the grid shows.
        move = -12;
        break;
    case Qt::Key_PageDown:
        move = 12;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Plain Home and End stay with the edit for moving the cursor; with Ctrl they jump to the
        // first or last record.
        if (!ctrl)
            return TWnSearch::FiltraTasto(key);
        if (open)
            key->key() == Qt::Key_Home ? list->first() : list->last();
        AggiornaSelezione();
        return true;
    default:
        return TWnSearch::FiltraTasto(key);
    }
    // On a closed list the key does nothing but is still consumed, so its effect does not depend
    // on the list's state.
    if (open)
        list->moveBy(move);
    AggiornaSelezione();
    return true;
}

void TWnSearchArticolo::Disponi800()
{
    // Must run first: it sets the keyboard's height to 205, which the last line lowers to 190.
    TWnSearch::Disponi800();
    for (TColor95Button *b : {m_btnArticolo, m_btnVariante}) {
        b->setFixedSize(90, 36);
        SetTouchFont(b, 9);
    }
    for (TColor95Button *b : m_operatori) {
        b->setFixedHeight(34);
        b->setMinimumWidth(70);
    }
    // The operator row takes room from the keyboard so its last row stays on screen.
    Keyboard1()->setFixedHeight(190);
}

TWnSearchArticolo800::TWnSearchArticolo800(QWidget *parent)
    : TWnSearchArticolo(parent)
{
    // The TWnSearchArticolo part is complete at this point, so the category and operator buttons
    // that Disponi800 resizes exist.
    Disponi800();
}

namespace {
// Sets up the form in the order it depends on: the records and the category flag before the first
// load, and that load before exec(). selected and kindCode are both input and output, and a cancel
// leaves both as the caller passed them.
template<class Form>
ModalResult showArticolo(QVariant &selected, const TSetWnSearchComponents &articolo,
    const TSetWnSearchComponents &variante, const QString &startText, int helpContext,
    QString &kindCode, bool showCategory, MessageLogSink *log, QWidget *parent)
{
    Form form(parent);
    form.messageLog = log;
    form.SetRecords(articolo, variante);
    form.SetMostraCategoria(showCategory);
    // Picks the record by the same rule as the form, so an unknown code opens articles with the
    // article record.
    form.ImpostaRicercaArticolo(
        selected, kindCode == kVarianti ? variante : articolo, helpContext, kindCode, startText);
    const ModalResult result = modalResult(form.exec());
    if (result == mrOk) {
        // The user may have switched category while the form was open, so the value is returned
        // together with the category it belongs to.
        selected = form.Selected();
        kindCode = form.CodiceTipo();
    }
    return result;
}
} // namespace

ModalResult ShowSearchArticolo(QVariant &selected, const TSetWnSearchComponents &articolo,
    const TSetWnSearchComponents &variante, const QString &startText, int helpContext,
    QString &kindCode, bool showCategory, MessageLogSink *log, QWidget *parent)
{
    return showArticolo<TWnSearchArticolo>(
        selected, articolo, variante, startText, helpContext, kindCode, showCategory, log, parent);
}

ModalResult ShowSearchArticolo800(QVariant &selected, const TSetWnSearchComponents &articolo,
    const TSetWnSearchComponents &variante, const QString &startText, int helpContext,
    QString &kindCode, bool showCategory, MessageLogSink *log, QWidget *parent)
{
    return showArticolo<TWnSearchArticolo800>(
        selected, articolo, variante, startText, helpContext, kindCode, showCategory, log, parent);
}
