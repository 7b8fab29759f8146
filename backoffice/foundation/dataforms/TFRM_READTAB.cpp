/*
 * Fills a two-column list with the codes and descriptions of one catalogue table and hands back
 * the code picked. Input and output both travel through the shared lookup results: reload reads
 * the table number and the current code, and Conferma writes the chosen one. The list is rebuilt
 * at each showing, so the request must be in place before the form is shown.
 */
#include "TFRM_READTAB.h"

#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "LookupFormParts.h"
#include "TLookupCatalogue.h"
#include "TMrvHeader.h"
#include "TPicMultiListBox.h"
#include "Table.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFRM_READTAB::TFRM_READTAB(QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("FRM_READTAB"), QStringLiteral("Selezione Tabella "), HelpContext)
{
    auto *col = new QVBoxLayout(this);
    const LookupToolBar bar = AddLookupToolBar(this, col, [this] { Conferma(); });
    m_ok = bar.ok;
    m_exit = bar.exit;
    m_header = new TMrvHeader(this);
    m_header->setObjectName(QStringLiteral("HEAD_TAB"));
    m_header->setSections({QStringLiteral("Codice"), QStringLiteral("Descrizione")});
    m_header->setFixedHeight(22);
    m_list = new TPicMultiListBox(this);
    m_list->setObjectName(QStringLiteral("LIST_TAB"));
    // A row is added as one string, code and description joined by this character, which must
    // match the one reload writes.
    m_list->setCharSeparator(QLatin1Char('|'));
    m_list->setItemHeight(18);
    col->addWidget(m_header);
    col->addWidget(m_list, 1);
    setStatusPanel(nullptr);

    AddLookupMenu(this, [this] { Conferma(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFRM_READTAB::Conferma);
    resize(420, 400);
}

TFRM_READTAB::~TFRM_READTAB() = default;

bool TFRM_READTAB::HasTextCodes(int tableNo)
{
    // Product groups, payment kinds, customer relations, set menus and their lines,
    // product-group links.
    return tableNo == 5 || tableNo == 21 || tableNo == 22 || tableNo == 29 || tableNo == 30
        || tableNo == 31;
}

void TFRM_READTAB::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    reload();
    m_list->setFocus();
}

void TFRM_READTAB::reload()
{
    const int n = lookups().results().DecodeTableNo;
    m_header->setSectionWidth(0, 80);
    // setColumn picks the column that the alignment and width calls after it apply to.
    m_list->setColumn(0);
    m_list->setColumnAlignment(HasTextCodes(n) ? Qt::AlignLeft : Qt::AlignRight);
    m_list->setColumnWidth(80);
    m_list->setColumn(1);
    m_list->setColumnWidth(300);
    m_list->setColumn(0);
    setWindowTitle(QStringLiteral("Selezione tabella ") + DeskGlobals::TableCaption(n));
    // Set before the early returns below, so a missing or closed table also gives back the code
    // received.
    lookups().results().DecodeResult = lookups().results().DecodeCode;
    m_list->clear();
    TLookupCatalogue *cat = catalogue();
    Table *table = cat ? cat->table(n) : nullptr;
    if (!table || !table->active())
        return;
    const int id = table->fieldIndex(QStringLiteral("ID"));
    const int descr = table->fieldIndex(QStringLiteral("DESCRIZIONE"));
    if (id < 0 || descr < 0)
        return;
    // Dataset records count from 1 and list rows from 0, hence count() - 1 for the row just added.
    // Code 12 with "Birra" becomes "12|birra"; the lower case touches the display and not the
    // table.
    for (int r = 1; r <= table->recordCount(); ++r) {
        const QString code = table->valueAt(r, id).toString();
        m_list->addItem(code + QLatin1Char('|') + table->valueAt(r, descr).toString().toLower());
        // Codes are compared as text, so "012" does not select the row of "12".
        if (code == lookups().results().DecodeCode)
            m_list->setCurrentRow(m_list->count() - 1);
    }
}

void TFRM_READTAB::Conferma()
{
    // In Qt the current item can be unselected, so both conditions are tested before a code is
    // taken.
    if (!m_list->currentItem() || !m_list->currentItem()->isSelected())
        return;
    // ColumnText reads the column set here; 0 is the code. The result is cut to 20 characters.
    m_list->setColumn(0);
    lookups().results().DecodeResult = m_list->ColumnText().left(20);
    accept();
}
