/*
 * Shared parts of the article search: a derived form calls addFrame, sets m_edit, then calls
 * addGroupAndOrders; showSearchOf needs both searches to exist, as it swaps one for the other.
 */
#include "TArticleSearchForm.h"

#include "TMrvEdit.h"

#include <QLineEdit>

TArticleSearchForm::TArticleSearchForm(QWidget *parent, const QString &objectName)
    : TDataForm(parent, objectName, QStringLiteral("Ricerca Articoli"), HelpContext)
{
}

LookupFrame TArticleSearchForm::addFrame(Dataset *dataset)
{
    const LookupFrame frame = AddLookupFrame(this, dataset, [this] { Conferma(); });
    m_grid = frame.grid;
    return frame;
}

void TArticleSearchForm::addGroupAndOrders(const LookupSearchRow &row)
{
    m_group = AddLookupGroupSearch(row);
    // The button's index is cast straight to Order, so the captions must keep the enum's sequence.
    m_orders = AddLookupOrders(row,
        {QStringLiteral("&Codice"), QStringLiteral("&Descr. breve"),
            QStringLiteral("&Class. Merc.")},
        true, [this](int i) { SetOrder(Order(i)); });
}

void TArticleSearchForm::showSearchOf(Order order)
{
    const bool group = order == ClassMerc;
    m_edit->setVisible(!group);
    m_group.setVisible(group);
    m_edit->setFixedWidth(order == Codice ? 56 : 157);
}

void TArticleSearchForm::chooseGroup()
{
    EnableToolPanel(false);
    // The destructor turns the panel back on even if the lookup throws.
    struct Enable {
        TArticleSearchForm *form;
        ~Enable() { form->EnableToolPanel(true); }
    } enable {this};
    const QString chosen = ChooseProductGroup(lookups(), m_groupLookup);
    if (!chosen.isEmpty())
        m_group.code->setText(chosen);
    // setText does not emit textEdited, so the label is decoded here.
    DecodeFields(3);
}
