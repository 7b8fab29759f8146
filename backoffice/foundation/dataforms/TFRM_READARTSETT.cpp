/*
 * Searches the articles of a sector through one query, opened anew from the filters, the order and
 * the search fields. SetOrder and the Enter key both lead to Cerca, which fills a local filter and
 * hands it to ArticleSearch; typing alone reads nothing. SectorFilter and ProductTypeFilter must
 * be set before the form is shown, as showEvent already runs the first search. Conferma leaves the
 * chosen code in the shared lookup results, not in a member of the form.
 */
#include "TFRM_READARTSETT.h"

#include "ArticleSearch.h"
#include "DatasetGrid.h"
#include "DbError.h"
#include "DeskLookups.h"
#include "LookupFormParts.h"
#include "Query.h"
#include "SearchEditKeys.h"
#include "TFRM_ALBGM.h"
#include "TMrvEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

TFRM_READARTSETT::TFRM_READARTSETT(Database *cuvoro, QWidget *parent)
    : TArticleSearchForm(parent, QStringLiteral("FRM_READARTSETT"))
    , m_query(std::make_unique<Query>(cuvoro))
{
    m_query->setObjectName(QStringLiteral("QR_ARTSETT"));
    m_query->setParent(this);
    const LookupFrame frame = addFrame(m_query.get());
    auto hidden = [](const char *f) {
        DatasetColumn c(QString::fromLatin1(f));
        c.visible = false;
        return c;
    };
    m_grid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 70),
        DatasetColumn(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Descrizione breve"), 160),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 320),
        DatasetColumn(QStringLiteral("CLASSMERCEOLOGICA"), QStringLiteral("Class. merc."), 80),
        hidden("TIPOPRODOTTO"), hidden("ART"), hidden("SETT")});

    const LookupSearchRow bottom = AddLookupSearchRow(this, frame.column);
    m_edit = AddLookupSearchEdit(bottom, QStringLiteral("MrvEdit1"));
    addGroupAndOrders(bottom);

    // The new code is searched at the next Enter.
    connect(m_group.button, &QPushButton::clicked, this, [this] { chooseGroup(); });
    SearchEditKeys::install(m_edit, [this] { return m_query.get(); });
    resize(760, 480);
}

TFRM_READARTSETT::~TFRM_READARTSETT() = default;

// 120000 gives 120000 to 129999, 120300 gives 120300 to 120399, and 120315 gives itself twice. The
// test on 10000 comes first because its multiples are also multiples of 100. Code 0 would give
// 000000 to 009999, so Cerca does not pass it.
QPair<QString, QString> TFRM_READARTSETT::GroupRange(int code)
{
    int last = code;
    if (code % 10000 == 0)
        last = code + 9999;
    else if (code % 100 == 0)
        last = code + 99;
    // The bounds are text, and zero-padding keeps text order equal to numeric order: 50000 becomes
    // "050000" and sorts before "120000", which "50000" would not.
    auto six = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    return {six(code), six(last)};
}

void TFRM_READARTSETT::showEvent(QShowEvent *event)
{
    TArticleSearchForm::showEvent(event);
    SetOrder(DescrBreve);
    m_edit->setFocus();
    DecodeFields(0);
}

void TFRM_READARTSETT::SetOrder(Order order)
{
    // Stored before the search, because Cerca chooses the filter's order and its input field from
    // m_order.
    m_order = order;
    m_orders.check(order);
    showSearchOf(order);
    Cerca();
}

void TFRM_READARTSETT::Cerca()
{
    ArticleSearch::SectorArticles filter;
    filter.sector = SectorFilter;
    filter.productType = ProductTypeFilter;
    const QString text = m_edit->text();
    if (m_order == Codice) {
        filter.order = ArticleSearch::SectorArticles::ByCode;
        // An empty edit sets no code condition. Blanks alone are not empty: they are trimmed, fail
        // to convert and raise the error before the query is touched.
        if (!text.isEmpty()) {
            bool ok = false;
            filter.code = text.trimmed().toInt(&ok);
            if (!ok)
                throw RefusedError(
                    QStringLiteral("TFRM_READARTSETT.Cerca: \"%1\" non è un numero intero valido")
                        .arg(text));
            // Tells a typed 0 from an empty edit, since both leave filter.code at a number.
            filter.hasCode = true;
        }
    } else if (m_order == DescrBreve) {
        filter.order = ArticleSearch::SectorArticles::ByShortDescription;
        filter.text = text;
    } else {
        filter.order = ArticleSearch::SectorArticles::ByGroup;
        // A blank or non-numeric group converts to 0 and leaves the group bounds as the filter was
        // created.
        const int code = m_group.code->text().trimmed().toInt();
        if (code != 0)
            std::tie(filter.groupFrom, filter.groupTo) = GroupRange(code);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs its restore. The destructor does it even
    // when opening the query throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    ArticleSearch::OpenSectorArticles(*m_query, filter);
}

bool TFRM_READARTSETT::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // Qt reports Key_Return for the main keyboard and Key_Enter for the keypad, so both are
    // tested.
    if ((receiver == m_edit || receiver == m_group.code)
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Cerca();
        return true; // Enter searches and goes no further
    }
    return false;
}

void TFRM_READARTSETT::Conferma()
{
    if (!m_query->active() || m_query->isEmpty())
        return;
    // A null ID would turn into 0 in the shared results, so the form stays open instead.
    const QVariant id = m_query->value(QStringLiteral("ID"));
    if (id.isNull())
        return;
    lookups().results().FoundSectorArticleId = id.toInt();
    accept();
}
