/*
 * Draws a row of tool buttons and turns each click into one call on the dataset. A single table
 * gives a button its name, hint, icon and dataset method, and clicks and programmed commands both
 * run through btnClick. Changes of the dataset and of the widget's own enabled state lead to
 * updateButtons, which asks isApplicable about each button.
 */
#include "DatasetNavigator.h"

#include "Dataset.h"
#include "DatasetFollow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
// The action takes no arguments and returns nothing, so a command reports failure only by
// throwing, which btnClick catches.
struct ButtonLook {
    const char *name;
    const char *hint;
    QStyle::StandardPixmap icon;
    // What a click does to the dataset.
    void (Dataset::*action)();
};
// Indexed by the Button enum, so the rows must keep its order: Edit is 6, and row 6 calls
// Dataset::edit. A new button needs its row at the same place as its enumerator.
const ButtonLook kLooks[] = {
    {"First", "Primo record", QStyle::SP_MediaSkipBackward, &Dataset::first},
    {"Prior", "Record precedente", QStyle::SP_MediaSeekBackward, &Dataset::prior},
    {"Next", "Record successivo", QStyle::SP_MediaSeekForward, &Dataset::next},
    {"Last", "Ultimo record", QStyle::SP_MediaSkipForward, &Dataset::last},
    {"Insert", "Inserisce un record", QStyle::SP_FileDialogNewFolder, &Dataset::insert},
    {"Delete", "Elimina il record", QStyle::SP_TrashIcon, &Dataset::deleteRecord},
    {"Edit", "Modifica il record", QStyle::SP_FileDialogDetailedView, &Dataset::edit},
    {"Post", "Conferma le modifiche", QStyle::SP_DialogApplyButton, &Dataset::post},
    {"Cancel", "Annulla le modifiche", QStyle::SP_DialogCancelButton, &Dataset::cancel},
    {"Refresh", "Aggiorna i dati", QStyle::SP_BrowserReload, &Dataset::refresh},
};
} // namespace

DatasetNavigator::DatasetNavigator(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].name));
        b->setToolTip(QString::fromUtf8(kLooks[i].hint));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setAutoRaise(false);
        // The index is captured by value, since the loop variable is gone when the click comes. A
        // click uses the default askDelete, so Delete asks first.
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        row->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
    updateButtons();
}

DatasetNavigator::~DatasetNavigator() = default;

void DatasetNavigator::setDataset(Dataset *dataset)
{
    followDataset(m_dataset, dataset, this, &DatasetNavigator::updateButtons);
    updateButtons();
}

// Buttons not in the list are hidden, and an empty list hides them all. Hidden buttons are still
// updated.
void DatasetNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setVisible(buttons.contains(Button(i)));
}

bool DatasetNavigator::isApplicable(Button b) const
{
    const Dataset *ds = m_dataset;
    if (!ds || !ds->active())
        return false;
    const bool editing = ds->isEditing();
    const bool canModify = ds->canModify();
    switch (b) {
    case First:
    case Prior:
        return !editing && !ds->bof() && !ds->uniDirectional();
    case Next:
    case Last:
        // eof alone does not decide: on record 10 of 10, recNo equals recordCount and Next and
        // Last are off even if eof is not set.
        return !editing && !ds->eof() && ds->recNo() < ds->recordCount();
    case Insert:
        // Unlike Edit, this does not ask for browsing, so Insert stays enabled during an edit.
        return canModify;
    case Delete:
        return canModify && !ds->isEmpty();
    case Edit:
        return canModify && !editing;
    case Post:
    case Cancel:
        return editing;
    case Refresh:
        return !editing;
    case ButtonCount:
        break;
    }
    return false;
}

// Buttons are switched one by one, so a disabled bar turns each off in its own right. Enabling the
// bar does not turn them on again by itself, which is why changeEvent calls this.
void DatasetNavigator::updateButtons()
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setEnabled(isEnabled() && isApplicable(Button(i)));
}

void DatasetNavigator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
    QWidget::changeEvent(event);
}

// isApplicable is not consulted: the dataset itself accepts or refuses the command, and what it
// throws goes to the error handler.
bool DatasetNavigator::btnClick(Button b, bool askDelete)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return false;
    if (int(b) < 0 || b >= ButtonCount)
        return false;
    if (b == Delete && askDelete && m_confirmDelete && !m_confirmDelete())
        return false;
    const auto action = kLooks[size_t(b)].action;
    try {
        (ds->*action)();
    } catch (...) {
        DatasetErrors::report(this, m_onError);
        // A failed command may still have changed the dataset's state, so the buttons are updated
        // here too; clicked is not sent.
        updateButtons();
        return false;
    }
    // Updated before the signal, so its receivers find the buttons in their new state.
    updateButtons();
    emit clicked(b);
    return true;
}
