#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

class QAbstractButton;
class QWidget;

// Drives modal dialogs from tests: the action runs on the next modal dialog that opens
// (other than the one already on top), inside its exec(). A dialog the action leaves
// open, or none opening within a generous limit, fails the test and ends the loop.
namespace ModalDriver {

void onNextModal(const std::function<void(QWidget *)> &action);

template<class T> void whenShown(const std::function<void(T *)> &action)
{
    onNextModal([action](QWidget *w) {
        T *dlg = qobject_cast<T *>(w);
        if (!dlg) {
            ADD_FAILURE() << "unexpected dialog " << w->metaObject()->className();
            static_cast<QDialog *>(w)->done(0);
            return;
        }
        action(dlg);
    });
}

// A left click in the middle of the button.
void click(QAbstractButton *button);

} // namespace ModalDriver
