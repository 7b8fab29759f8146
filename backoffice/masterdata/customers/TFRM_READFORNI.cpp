/*
 * Searches a table of companies in a dialog and hands back the confirmed row's code, name and
 * description. The table name must be set before the dialog is shown, because showing it opens the
 * data and applies the starting order. From then on the typed text goes to the data module as a
 * limit on the list, and a change of order clears that text. The OK button, a double click and
 * Enter in the search text meet in CONFERMA, which stores the result and closes. LocateChosen
 * wraps the sequence for a master-data form.
 */
#include "TFRM_READFORNI.h"

#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "FormBase.h"
#include "ListKeys.h"
#include "LookupFormParts.h"
#include "TDmReadForni.h"
#include "Table.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFRM_READFORNI::TFRM_READFORNI(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmReadForni>(db))
{
    setObjectName(QStringLiteral("FRM_READFORNI"));
    setWindowTitle(QStringLiteral("Ricerca"));
    auto *col = new QVBoxLayout(this);
    const LookupToolBar bar = AddLookupToolBar(this, col);

    auto *row = new QHBoxLayout;
    // The search text; its caption names the order's field (see SetOrdine).
    const FormBase::FormFields search = FormBase::LayOutLine(this, row, nullptr,
        {{.label = QStringLiteral("Rag. Sociale"),
            .field = QStringLiteral("RICERCA"),
            .name = QStringLiteral("MrvEdit1")}});
    m_edit = search.edit(QStringLiteral("RICERCA"));
    m_label = search.label(QStringLiteral("RICERCA"));
    m_ordini = new QButtonGroup(this);
    row->addWidget(NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{nullptr, QStringLiteral("&Codice")}, {nullptr, QStringLiteral("&Ragione Sociale")},
            {nullptr, QStringLiteral("&Descrizione")}},
        -1, m_ordini));
    row->addStretch(1);
    col->addLayout(row);

    m_grid = NewLookupGrid(this);
    // The grid is bound here to a table that showEvent opens later; the columns are set there too,
    // after the opening.
    m_grid->setDataset(&m_dm->TB());
    col->addWidget(m_grid, 1);

    connect(m_ordini, &QButtonGroup::idClicked, this, &TFRM_READFORNI::SetOrdine);
    connect(
        m_edit, &QLineEdit::textChanged, this, [this](const QString &t) { m_dm->LimitiLista(t); });
    connect(bar.ok, &QPushButton::clicked, this, &TFRM_READFORNI::CONFERMA);
    connect(bar.exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFRM_READFORNI::CONFERMA);
    resize(760, 520);
}

// A fresh dialog starts with code 0, so leaving it without confirming skips the whole move. On a
// choice the table first takes the index of the search and is then located by ID, for instance
// under "RAGIONESOCIALE;ID" for a search by company name.
void TFRM_READFORNI::LocateChosen(
    TDataForm &form, Database *db, const QString &searchTable, Table &table)
{
    form.EnableToolPanel(false);
    TFRM_READFORNI search(db, &form);
    search.setSearchTable(searchTable);
    search.setPrompter(&form.prompter());
    search.exec();
    if (search.selectedCode() != 0) {
        table.checkBrowseMode();
        table.setIndexFieldNames(search.IndexOfSearchKind());
        table.locate(QStringLiteral("ID"), {search.selectedCode()});
    }
    form.EnableToolPanel(true);
}

TFRM_READFORNI::~TFRM_READFORNI() = default;

QString TFRM_READFORNI::IndexOfSearchKind() const
{
    switch (m_dm->ordine()) {
    case TDmReadForni::RagioneSociale:
        return QStringLiteral("RAGIONESOCIALE;ID");
    case TDmReadForni::Descrizione:
        return QStringLiteral("DESCRIZIONE;ID");
    default:
        return QStringLiteral("ID");
    }
}

// Apri needs the table name from setSearchTable and comes before the columns and the order, which
// work on the opened data. Each showing starts again in company name order, whatever was used
// last.
void TFRM_READFORNI::showEvent(QShowEvent *event)
{
    m_dm->Apri(m_searchTable);
    m_grid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("Codice"), 70),
        DatasetColumn(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("Ragione Sociale"), 300),
        DatasetColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 320)});
    SetOrdine(1);
    m_edit->setFocus();
    TDataForm::showEvent(event);
}

void TFRM_READFORNI::hideEvent(QHideEvent *event)
{
    // The next use starts with no filter text.
    m_edit->blockSignals(true);
    m_edit->clear();
    m_edit->blockSignals(false);
    TDataForm::hideEvent(event);
}

// Serves both the radio buttons and showEvent. The number is clamped to 0..2 because it indexes
// labels, so 5 is taken as 2. Checking the button from code does not emit idClicked, so the method
// does not call itself again.
void TFRM_READFORNI::SetOrdine(int ordine)
{
    static const char *labels[] = {"Codice", "Rag. Sociale", "Descrizione"};
    ordine = qBound(0, ordine, 2);
    if (QAbstractButton *b = m_ordini->button(ordine))
        b->setChecked(true);
    m_label->setText(QString::fromLatin1(labels[ordine]));
    m_edit->setFixedWidth(ordine == 0 ? 60 : 278);
    // With signals on, clearing would run LimitiLista with an empty text while the module is still
    // in the previous order.
    m_edit->blockSignals(true);
    m_edit->clear();
    m_edit->blockSignals(false);
    m_dm->SetOrdine(TDmReadForni::Ordine(ordine));
    m_edit->setFocus();
}

// With a closed or empty table, or a row without a code, it returns before accept(), so the dialog
// stays open and the earlier selection is kept.
void TFRM_READFORNI::CONFERMA()
{
    Table &t = m_dm->TB();
    if (!t.active() || t.isEmpty())
        return;
    const QString code = t.value(QStringLiteral("ID")).toString();
    if (code.isEmpty())
        return;
    m_selectedCode = code.toInt();
    m_selectedName = t.value(QStringLiteral("RAGIONESOCIALE")).toString();
    m_selectedDescription = t.value(QStringLiteral("DESCRIZIONE")).toString();
    accept();
}

// Handles keys meant for the search text while the list is open: those MoveListByKey accepts move
// through the list without leaving the edit, and Enter confirms. Returning true marks the key as
// used; the rest goes to the base class.
bool TFRM_READFORNI::previewKey(QWidget *receiver, QKeyEvent *event)
{
    Table &t = m_dm->TB();
    if (receiver == m_edit && t.active()) {
        if (MoveListByKey(t, *event))
            return true;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            CONFERMA();
            return true;
        }
        // In code order only digits and Backspace.
        if (m_dm->ordine() == TDmReadForni::Codice && !event->text().isEmpty()
            && event->key() != Qt::Key_Backspace && !event->text().at(0).isDigit()
            && event->text().at(0).isPrint()) {
            QApplication::beep();
            return true;
        }
    }
    return TDataForm::previewKey(receiver, event);
}
