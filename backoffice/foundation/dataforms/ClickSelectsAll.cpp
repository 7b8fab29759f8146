#include "ClickSelectsAll.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>

namespace {

// The press places the cursor where it lands; the release of the click that brought the
// focus selects everything instead.
class ClickSelectsAllFilter : public QObject {
public:
    explicit ClickSelectsAllFilter(QLineEdit *edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_daClic = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            m_daClic = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_daClic) {
                m_daClic = false;
                static_cast<QLineEdit *>(watched)->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_daClic = false;
};

} // namespace

void ClickSelectsAll(QLineEdit *edit)
{
    new ClickSelectsAllFilter(edit);
}
