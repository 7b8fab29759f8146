/*
 * Turns a key press in a search edit into a move of the dataset and reports whether the key was
 * used.
 */
#include "ListKeys.h"

#include "Dataset.h"

#include <QKeyEvent>

bool MoveListByKey(Dataset &list, const QKeyEvent &key, int page)
{
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Up:
        list.prior();
        return true;
    case Qt::Key_Down:
        list.next();
        return true;
    case Qt::Key_PageUp:
        list.moveBy(-page);
        return true;
    case Qt::Key_PageDown:
        list.moveBy(page);
        return true;
    case Qt::Key_Home:
        // Without Ctrl, Home and End stay with the edit, where they move the text cursor.
        if (!ctrl)
            return false;
        list.first();
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        list.last();
        return true;
    default:
        return false;
    }
}
