#include "FormUtility.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// One edit has the focus at a time: one remembered colour is enough.
QColor g_editColor;

bool isEditBox(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

void setPanelText(QWidget *panel, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(panel))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(panel))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(panel))
        g->setTitle(text);
    else if (panel)
        panel->setProperty("text", text);
}

void setEditColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

void refuse(QChar &key)
{
    key = QChar(0);
    QApplication::beep();
}

} // namespace

void FieldFocus(QWidget *control, QWidget *panel)
{
    if (!control)
        return;
    if (isEditBox(control)) {
        // An edit entered twice without leaving (the window activated again) is aqua
        // already: its own colour is the one remembered the first time.
        const QColor current = control->palette().color(QPalette::Base);
        if (current != QColor::fromRgb(FocusColorRgb))
            g_editColor = current;
        setEditColor(control, QColor::fromRgb(FocusColorRgb));
    }
    if (panel)
        setPanelText(panel, control->toolTip());
}

void FieldNoFocus(QWidget *control, QWidget *panel)
{
    if (control && isEditBox(control)) {
        // Never left aqua: without a remembered colour the edit's own comes back.
        setEditColor(control,
            g_editColor.isValid() ? g_editColor
                                  : QApplication::palette(control).color(QPalette::Base));
    }
    if (panel)
        setPanelText(panel, QString());
}

void DigitKeyFilter(QChar &key)
{
    const char16_t c = key.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'\b' || c == u'\r' || c == 0x1B)
        return;
    refuse(key);
}

void DateKeyFilter(QChar &key)
{
    const char16_t c = key.unicode();
    if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'/' || c == u':' || c == u';'
        || c == u'\b')
        return;
    refuse(key);
}

void ShowStatusText(QWidget *control, const QString &text)
{
    if (!control)
        return;
    setPanelText(control, text);
    control->repaint();
}

KeyFilter::KeyFilter(QWidget *edit)
    : QObject(edit)
{
}

KeyFilter *KeyFilter::install(QWidget *edit, Kind)
{
    auto *f = new KeyFilter(edit);
    edit->installEventFilter(f);
    return f;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys without a character (arrows, Delete, function keys) are not filtered.
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).unicode() == 0x7F
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Escape closes the form from any edit, a date edit too, which writes no Escape; Tab
    // and Shift+Tab move on to the next or the previous field.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    QChar c = text.at(0);
    if (c == u'\n')
        c = u'\r';
    DateKeyFilter(c);
    return c.isNull(); // a refused character is swallowed
}
