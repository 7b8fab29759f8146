#include "DatasetNavigator.h"

#include "Dataset.h"
#include "DatasetFollow.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
struct ButtonLook {
    const char *name;
    const char *hint;
    QStyle::StandardPixmap icon;
};
const ButtonLook kLooks[] = {
    {"First", "Primo record", QStyle::SP_MediaSkipBackward},
    {"Prior", "Record precedente", QStyle::SP_MediaSeekBackward},
    {"Next", "Record successivo", QStyle::SP_MediaSeekForward},
    {"Last", "Ultimo record", QStyle::SP_MediaSkipForward},
    {"Insert", "Inserisce un record", QStyle::SP_FileDialogNewFolder},
    {"Delete", "Elimina il record", QStyle::SP_TrashIcon},
    {"Edit", "Modifica il record", QStyle::SP_FileDialogDetailedView},
    {"Post", "Conferma le modifiche", QStyle::SP_DialogApplyButton},
    {"Cancel", "Annulla le modifiche", QStyle::SP_DialogCancelButton},
    {"Refresh", "Aggiorna i dati", QStyle::SP_BrowserReload},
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
        return !editing && !ds->eof() && ds->recNo() < ds->recordCount();
    case Insert:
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

void DatasetNavigator::updateButtons()
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setEnabled(isEnabled() && isApplicable(Button(i)));
}

bool DatasetNavigator::btnClick(Button b)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return false;
    try {
        switch (b) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        case Insert:
            ds->insert();
            break;
        case Delete:
            if (m_confirmDelete && !m_confirmDelete())
                return false;
            ds->deleteRecord();
            break;
        case Edit:
            ds->edit();
            break;
        case Post:
            ds->post();
            break;
        case Cancel:
            ds->cancel();
            break;
        case Refresh:
            ds->refresh();
            break;
        case ButtonCount:
            return false;
        }
    } catch (...) {
        DatasetErrors::report(this, m_onError);
        updateButtons();
        return false;
    }
    updateButtons();
    emit clicked(b);
    return true;
}
