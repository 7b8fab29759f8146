#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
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

// Answers the modal windows that come up while it lives, whenever they show (a road
// that may or may not ask): each new window on top goes to the action once, which
// answers it (true) or leaves it to the test (false). A modal window still up when the
// limit has passed is closed as a failure, so that a broken road does not hang the
// test. The class names of the modal windows shown are kept, in order, as they show
// (a window that opens another at once is noted too).
class EveryModal : public QObject {
public:
    explicit EveryModal(std::function<bool(QWidget *)> action, int limitMs = 60000);
    ~EveryModal() override;
    EveryModal(const EveryModal &) = delete;
    EveryModal &operator=(const EveryModal &) = delete;

    QStringList seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();

    std::function<bool(QWidget *)> m_action;
    int m_limitMs;
    QTimer m_timer;
    QElapsedTimer m_started;
    QPointer<QWidget> m_answered;
    QStringList m_seen;
};

// A left click in the middle of the button.
void click(QAbstractButton *button);

} // namespace ModalDriver
