#include "TFRM_READARTFORN.h"

#include "ArticleSearch.h"
#include "DatasetGrid.h"
#include "LookupFormParts.h"
#include "Query.h"
#include "SearchEditKeys.h"
#include "TMrvEdit.h"
#include "Table.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TFRM_READARTFORN::TFRM_READARTFORN(Database *cuvoro, QWidget *parent)
    : TDataForm(parent)
    , m_arti(std::make_unique<Table>(cuvoro, QStringLiteral("TAB_ARTI")))
    , m_listino(std::make_unique<Query>(cuvoro))
{
    setObjectName(QStringLiteral("FRM_READARTFORN"));
    setWindowTitle(QStringLiteral("Ricerca Articoli nel listino"));
    setHelpContext(HelpContext);
    m_arti->setObjectName(QStringLiteral("TB_ARTI"));
    m_arti->setParent(this);
    m_listino->setObjectName(QStringLiteral("LISTINO"));
    m_listino->setParent(this);
    auto *col = new QVBoxLayout(this);
    const LookupToolBar bar = AddLookupToolBar(this, col);
    QPushButton *ok = bar.ok;
    QPushButton *exit = bar.exit;
    m_grid = NewLookupGrid(this);
    col->addWidget(m_grid, 1);
    const LookupSearchRow bottom = AddLookupSearchRow(this, col);
    QGroupBox *ricerca = bottom.search;
    QHBoxLayout *r = bottom.searchLayout;
    m_label = new QLabel(ricerca);
    m_label->setObjectName(QStringLiteral("LBL_DESCRI"));
    m_edit = new TMrvEdit(ricerca);
    m_edit->setObjectName(QStringLiteral("MrvEdit1"));
    r->addWidget(m_label);
    r->addWidget(m_edit, 1);
    AddLookupOrders(bottom,
        {QStringLiteral("&Codice articolo"), QStringLiteral("&Descrizione"),
            QStringLiteral("D&escr. del forn.")},
        true, m_radio, [this](int i) { SetOrder(Order(i)); });
    connect(ok, &QPushButton::clicked, this, &TFRM_READARTFORN::Conferma);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFRM_READARTFORN::Conferma);
    connect(m_edit, &QLineEdit::textChanged, this, &TFRM_READARTFORN::Cerca);
    SearchEditKeys::install(m_edit, [this]() -> Dataset * {
        return m_order == DescrFornitore ? static_cast<Dataset *>(m_listino.get()) : m_arti.get();
    });
    resize(700, 460);
}

TFRM_READARTFORN::~TFRM_READARTFORN() = default;

void TFRM_READARTFORN::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (!m_arti->active())
        m_arti->open();
    else
        m_arti->refresh();
    SetOrder(DescrFornitore);
    m_label->setText(QStringLiteral("Descr. del forn"));
    m_edit->setFocus();
    Cerca();
}

void TFRM_READARTFORN::SetOrder(Order order)
{
    static const char *labels[] = {"Codice articolo", "Descrizione", "Descr. del forn"};
    m_order = order;
    for (int i = 0; i < 3; ++i)
        m_radio[i]->setChecked(i == order);
    m_label->setText(QString::fromUtf8(labels[order]));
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
        m_arti->cancelRange();
        m_arti->setIndexFieldNames(
            order == CodiceArticolo ? QStringLiteral("ID") : QStringLiteral("DESCRIZIONE;ID"));
        m_grid->setDataset(m_arti.get());
        m_grid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 70),
            DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 380),
            DatasetColumn(QStringLiteral("PREZZOSTANDARD"), QStringLiteral("Prezzo"), 90)});
    }
    QSignalBlocker block(m_edit);
    m_edit->clear();
    m_edit->setFocus();
    Cerca();
}

void TFRM_READARTFORN::Cerca()
{
    const QString text = m_edit->text();
    if (m_order == DescrFornitore) {
        ArticleSearch::OpenSupplierPriceList(*m_listino, SupplierId.trimmed().toInt(), text);
        return;
    }
    if (!m_arti->active())
        return;
    if (m_order == Descrizione) {
        if (text.isEmpty())
            m_arti->cancelRange();
        else
            m_arti->setRange({text}, {text + QChar(127)});
        m_arti->first();
    } else {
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
    const QVariant id
        = ds->value(m_order == DescrFornitore ? QStringLiteral("IDART") : QStringLiteral("ID"));
    if (id.isNull())
        return;
    ChosenArticleId = id.toInt();
    accept();
}
