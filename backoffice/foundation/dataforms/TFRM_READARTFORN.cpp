/*
 * Lets the operator pick an article from one of two sources that share a grid and a search edit:
 * the article table, walked by index, or a supplier's price-list query. m_order says which source
 * is live, so the grid, the key handler, the search and the confirmation all depend on it.
 * SetOrder switches the source and ends in Cerca, which also runs when the search text changes.
 * SupplierId has to be set before the form is shown, because showEvent starts on the supplier's
 * list.
 */
#include "TFRM_READARTFORN.h"

#include "ArticleSearch.h"
#include "DatasetGrid.h"
#include "LookupFormParts.h"
#include "Query.h"
#include "SearchEditKeys.h"
#include "TMrvEdit.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TFRM_READARTFORN::TFRM_READARTFORN(Database *cuvoro, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_READARTFORN"),
        QStringLiteral("Ricerca Articoli nel listino"), HelpContext)
    , m_arti(std::make_unique<Table>(cuvoro, QStringLiteral("TAB_ARTI")))
    , m_listino(std::make_unique<Query>(cuvoro))
{
    // Table and query have both a unique_ptr and a QObject parent. The members are destroyed
    // before the base class deletes its children, and a deleted child leaves its parent's list, so
    // each is freed once.
    m_arti->setObjectName(QStringLiteral("TB_ARTI"));
    m_arti->setParent(this);
    m_listino->setObjectName(QStringLiteral("LISTINO"));
    m_listino->setParent(this);
    const LookupFrame frame = AddLookupFrame(this, nullptr, [this] { Conferma(); });
    m_grid = frame.grid;
    const LookupSearchRow bottom = AddLookupSearchRow(this, frame.column);
    const LookupSearchEdit search = AddLookupCaptionedSearch(
        bottom, QStringLiteral("MrvEdit1"), QString(), QStringLiteral("LBL_DESCRI"), 1);
    m_label = search.label;
    m_edit = search.edit;
    m_orders = AddLookupOrders(bottom,
        {QStringLiteral("&Codice articolo"), QStringLiteral("&Descrizione"),
            QStringLiteral("D&escr. del forn.")},
        true, [this](int i) { SetOrder(Order(i)); });
    m_orders.searchLabel = m_label;
    m_orders.searchCaptions = {QStringLiteral("Codice articolo"), QStringLiteral("Descrizione"),
        QStringLiteral("Descr. del forn")};
    connect(m_edit, &QLineEdit::textChanged, this, &TFRM_READARTFORN::Cerca);
    // The keys get a function instead of a fixed dataset because the live source changes with
    // m_order.
    SearchEditKeys::install(m_edit, [this]() -> Dataset * {
        return m_order == DescrFornitore ? static_cast<Dataset *>(m_listino.get()) : m_arti.get();
    });
    resize(700, 460);
}

TFRM_READARTFORN::~TFRM_READARTFORN() = default;

void TFRM_READARTFORN::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // The table must be open before a search by code or description, since Cerca returns at once
    // on an inactive table.
    UtilsDataSet::OpenOrRefresh(*m_arti);
    SetOrder(DescrFornitore);
    m_label->setText(QStringLiteral("Descr. del forn"));
    m_edit->setFocus();
    Cerca();
}

void TFRM_READARTFORN::SetOrder(Order order)
{
    m_order = order;
    m_orders.check(order);
    m_edit->setFixedWidth(order == CodiceArticolo ? 56 : 316);
    if (order == DescrFornitore) {
        m_grid->setDataset(m_listino.get());
        DatasetColumn forn(QStringLiteral("IDFORN"));
        forn.visible = false;
        m_grid->setColumns(
            {DatasetColumn(QStringLiteral("IDART"), QStringLiteral("Codice"), 70), forn,
                DatasetColumn(
                    QStringLiteral("DESCRIART"), QStringLiteral("Descrizione del fornitore"), 360),
                DatasetColumn(QStringLiteral("PREZZONETTO"), QStringLiteral("Prezzo netto"), 90)});
    } else {
        // A range left by a description search would go on hiding rows in the other order, so it
        // goes before the index changes.
        m_arti->cancelRange();
        m_arti->setIndexFieldNames(
            order == CodiceArticolo ? QStringLiteral("ID") : QStringLiteral("DESCRIZIONE;ID"));
        m_grid->setDataset(m_arti.get());
        m_grid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 70),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 380),
            DatasetColumn(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo"), 90)});
    }
    // Without the blocker clear() would emit textChanged and run Cerca. The explicit call below
    // runs it once, even when the edit was already empty.
    QSignalBlocker block(m_edit);
    m_edit->clear();
    m_edit->setFocus();
    Cerca();
}

void TFRM_READARTFORN::Cerca()
{
    const QString text = m_edit->text();
    if (m_order == DescrFornitore) {
        // The query is opened again at every change of the text. A blank or non-numeric SupplierId
        // converts to 0.
        ArticleSearch::OpenSupplierPriceList(*m_listino, SupplierId.trimmed().toInt(), text);
        return;
    }
    if (!m_arti->active())
        return;
    if (m_order == Descrizione) {
        // The upper bound adds character 127 to the text to make a prefix search: "VIT" gives the
        // range "VIT" to "VIT" plus 127, which takes in "VITE" because E sorts below 127. An empty
        // text shows the whole table.
        if (text.isEmpty())
            m_arti->cancelRange();
        else
            m_arti->setRange({text}, {text + QChar(127)});
        m_arti->first();
    } else {
        // The code order moves to the nearest row and hides nothing. Text that is not an integer,
        // such as "12a", searches for 0.
        bool ok = false;
        const int code = text.toInt(&ok);
        m_arti->findNearest({ok ? code : 0});
    }
}

void TFRM_READARTFORN::Conferma()
{
    Dataset *ds
        = m_order == DescrFornitore ? static_cast<Dataset *>(m_listino.get()) : m_arti.get();
    if (!ds->active() || ds->isEmpty())
        return;
    // The article code is IDART in the price list but ID in the article table. A null would
    // convert to 0, the value ChosenArticleId has when nothing was chosen, so it is refused here.
    const QVariant id
        = ds->value(m_order == DescrFornitore ? QStringLiteral("IDART") : QStringLiteral("ID"));
    if (id.isNull())
        return;
    ChosenArticleId = id.toInt();
    accept();
}
