/*
 * An event filter on a search edit turns navigation keys into moves of the dataset behind the
 * list, so the focus stays in the edit. Key presses it has no move for go on to the edit.
 */
#include "SearchEditKeys.h"

#include "Dataset.h"

#include <QKeyEvent>
#include <QWidget>

SearchEditKeys::SearchEditKeys(QWidget *edit, std::function<Dataset *()> dataset)
    : QObject(edit)
    , m_dataset(std::move(dataset))
{
}

SearchEditKeys *SearchEditKeys::install(QWidget *edit, std::function<Dataset *()> dataset)
{
    auto *keys = new SearchEditKeys(edit, std::move(dataset));
    edit->installEventFilter(keys);
    return keys;
}

bool SearchEditKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Asked again at each key press, so the list may change while the filter stays installed;
    // without an active dataset the edit keeps the key.
    Dataset *ds = m_dataset ? m_dataset() : nullptr;
    if (!ds || !ds->active())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers() == Qt::ControlModifier;
    // Arrow keys may carry the keypad modifier, which must not count as a real one.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (plain && key->key() == Qt::Key_Up)
        ds->prior();
    else if (plain && key->key() == Qt::Key_Down)
        ds->next();
    else if (plain && key->key() == Qt::Key_PageUp)
        ds->moveBy(-7);
    else if (plain && key->key() == Qt::Key_PageDown)
        ds->moveBy(7);
    else if (ctrl && key->key() == Qt::Key_Home)
        ds->first();
    else if (ctrl && key->key() == Qt::Key_End)
        ds->last();
    else
        return false;
    return true;
}
