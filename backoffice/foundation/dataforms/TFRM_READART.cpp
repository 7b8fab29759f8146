/*
 * Finds an article by code, short description or product group and hands the current row to the
 * shared lookup results. SetOrder is the hub: it switches the table's index, drops the old filter
 * and range and empties the inputs. Typing then runs search() or groupSearch(), while previewKey
 * looks at keys meant for the search edit and may change the order first. Conferma copies the
 * chosen row out, and done() resets the inputs for the next showing.
 */
#include "TFRM_READART.h"

#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DeskLookups.h"
#include "LookupFormParts.h"
#include "SearchEditKeys.h"
#include "TFRM_ALBGM.h"
#include "TMrvEdit.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Pixel width for n average characters plus a fixed 12: with an average of 7 pixels, 8 characters
// give 68.
int chars(const QWidget *w, int n)
{
    return w->fontMetrics().averageCharWidth() * n + 12;
}
} // namespace

TFRM_READART::TFRM_READART(Database *cuvoro, QWidget *parent)
    : TArticleSearchForm(parent, QStringLiteral("FRM_READART"))
    , m_arti(std::make_unique<Table>(cuvoro, QStringLiteral("TAB_ARTI")))
{
    m_arti->setObjectName(QStringLiteral("TB_ARTI"));
    m_arti->setParent(this);
    m_arti->setIndexFieldNames(QStringLiteral("DESCRIZIONEBREVE;ID"));

    const LookupFrame frame = addFrame(m_arti.get());
    DatasetColumn tipo(QStringLiteral("TIPOPRODOTTO"));
    tipo.visible = false;
    m_grid->setColumns(
        {DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), chars(this, 8)),
            DatasetColumn(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione breve"),
                chars(this, 20)),
            DatasetColumn(
                QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), chars(this, 70)),
            DatasetColumn(QStringLiteral("CLASSMERCEOLOGICA"), QStringLiteral("Class. merc."),
                chars(this, 12)),
            tipo});

    const LookupSearchRow bottom = AddLookupSearchRow(this, frame.column);
    const LookupSearchEdit search = AddLookupCaptionedSearch(bottom, QStringLiteral("Edit1"),
        QStringLiteral("Descr. breve"), QStringLiteral("LBL_DESCRI"));
    m_label = search.label;
    m_edit = search.edit;
    addGroupAndOrders(bottom);
    m_group.code->setFixedWidth(chars(this, 7));
    m_group.button->setFixedWidth(28);
    m_orders.searchLabel = m_label;
    // The captions follow the sequence of the index list in SetOrder: code, short description,
    // group.
    m_orders.searchCaptions = {
        QStringLiteral("Codice"), QStringLiteral("Descr. breve"), QStringLiteral("Class. Merc.")};

    AddLookupMenu(this, [this] { Conferma(); });
    connect(m_edit, &QLineEdit::textChanged, this, &TFRM_READART::search);
    connect(m_group.code, &QLineEdit::textChanged, this, &TFRM_READART::groupSearch);
    connect(m_group.button, &QPushButton::clicked, this, &TFRM_READART::ScegliGruppo);
    SearchEditKeys::install(m_edit, [this] { return m_arti.get(); });
    SearchEditKeys::install(m_group.code, [this] { return m_arti.get(); });
    resize(760, 480);
}

TFRM_READART::~TFRM_READART() = default;

void TFRM_READART::showEvent(QShowEvent *event)
{
    TArticleSearchForm::showEvent(event);
    // Comes before SetOrder, which goes to the first row only when the table is active.
    UtilsDataSet::OpenOrRefresh(*m_arti);
    // The order and its radio button are both checked, and SetOrder is skipped when they already
    // agree on the short description.
    if (m_order != DescrBreve || !m_orders.radios.at(DescrBreve)->isChecked())
        SetOrder(DescrBreve);
    m_label->setText(QStringLiteral("Descr. breve"));
    if (!StartText.isEmpty()) {
        // Setting the text fires textChanged, so search() filters by StartText at once.
        m_edit->setText(StartText);
        m_edit->setCursorPosition(int(m_edit->text().size()));
    }
    m_edit->setFocus();
    // The letter that opened the search stays as typed, not selected: the next keys
    // follow it, also when the window takes the focus after this.
    QTimer::singleShot(0, m_edit, [e = m_edit] {
        e->deselect();
        e->end(false);
    });
    DecodeFields(0);
}

void TFRM_READART::SetOrder(Order order)
{
    // Indexed by Order, so the entries must keep the enum's sequence. ID as the second key settles
    // the order of equal descriptions and lets groupSearch set a range within one group.
    static const char *indexes[] = {"ID", "DESCRIZIONEBREVE;ID", "CLASSMERCEOLOGICA;ID"};
    m_order = order;
    m_orders.check(order);
    lookups().results().ArticleSearchKind = order;
    if (m_arti->active()) {
        // The filter and range belong to the previous order, so they go before the index is
        // changed.
        m_arti->setFiltered(false);
        m_arti->cancelRange();
        m_arti->setIndexFieldNames(QString::fromLatin1(indexes[order]));
        m_arti->first();
    } else {
        m_arti->setIndexFieldNames(QString::fromLatin1(indexes[order]));
    }
    showSearchOf(order);
    // Without the blockers, clearing the edits would run search() and groupSearch() in the middle
    // of the switch and move the table again.
    QSignalBlocker blockEdit(m_edit);
    QSignalBlocker blockGroup(m_group.code);
    m_edit->clear();
    m_group.code->clear();
    if (order == ClassMerc) {
        m_group.name->clear();
        m_group.code->setFocus();
    } else {
        m_edit->setFocus();
    }
}

void TFRM_READART::search()
{
    if (!m_arti->active())
        return;
    const QString text = m_edit->text();
    if (m_order == DescrBreve) {
        // The short descriptions that begin with the text, whatever the letters' case.
        FilterBeginsWith(*m_arti, QStringLiteral("DESCRIZIONEBREVE"), text);
        m_arti->first();
    } else if (m_order == Codice) {
        // Code order does not narrow the list, it just moves the current row. Text that is no
        // number, or too large for an int, searches for 0.
        m_arti->cancelRange();
        bool ok = false;
        const int code = text.toInt(&ok);
        m_arti->findNearest({ok ? code : 0});
    }
}

void TFRM_READART::groupSearch()
{
    const QString code = m_group.code->text();
    if (code.isEmpty() || m_order != ClassMerc || !m_arti->active())
        return;
    // The bounds match the two fields of the index CLASSMERCEOLOGICA;ID, hence the order test
    // above. The group must match in full: "1203" does not bring up the articles of "120300".
    m_arti->setRange({code, 0}, {code, 9999999});
    m_arti->first();
}

void TFRM_READART::ScegliGruppo()
{
    chooseGroup();
    // The focus returns to the code field whether or not a group was chosen.
    m_group.code->setFocus();
}

// Returns true just for a refused key. In code order "7" passes; "a" in an empty edit changes the
// order and passes; "a" after "12" beeps and is refused.
bool TFRM_READART::previewKey(QWidget *receiver, QKeyEvent *event)
{
    if (receiver != m_edit)
        return false;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    if (c.unicode() < 32 && c != u'\b')
        return false; // Enter, Escape: the dialog's own keys
    if (m_order == DescrBreve)
        return false;
    if (m_edit->text().isEmpty() && !c.isDigit() && c != u'\b') {
        // A letter typed first searches by short description, the letter kept.
        SetOrder(DescrBreve);
        return false;
    }
    if (c.isDigit() || c == u'\b')
        return false;
    QApplication::beep();
    return true;
}

void TFRM_READART::Conferma()
{
    // With no article to take, the dialog stays open and the earlier results are unchanged.
    if (!m_arti->active() || m_arti->isEmpty())
        return;
    // The row must be read before accept(), which leads to done(): clearing the search edit there
    // runs search() and can move the table to another row.
    lookups().results().FoundArticleId = m_arti->value(QStringLiteral("ID")).toInt();
    lookups().results().FoundArticleShortDesc
        = m_arti->value(QStringLiteral("DESCRIZIONEBREVE")).toString().left(15);
    lookups().results().FoundArticleGroup
        = m_arti->value(QStringLiteral("CLASSMERCEOLOGICA")).toString().left(6);
    accept();
}

// Runs on confirming and on leaving alike. The search edit is deliberately left unblocked, since
// its change signal is what makes search() renew the filter, while the group code is cleared
// silently.
void TFRM_READART::done(int result)
{
    // The next activation starts clean (an emptied search shows every article again).
    QSignalBlocker blockGroup(m_group.code);
    m_edit->clear();
    m_group.code->clear();
    m_group.name->clear();
    m_grid->setFocus();
    TArticleSearchForm::done(result);
}
