#pragma once

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class QAbstractButton;
class QWidget;

// Drives the touch dialogs' modal loops from tests: the action runs on the next modal
// dialog that opens (other than the one already on top), inside its exec().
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

// A temporary program folder with the sale and back-office INI files; the INI cache is
// reset around each test. The Italian locale, as the programs set it.
class TouchFolder {
public:
    TouchFolder();
    ~TouchFolder();
    void writeSaleIni(const QByteArray &text);
    void writeBackOfficeIni(const QByteArray &text);
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
