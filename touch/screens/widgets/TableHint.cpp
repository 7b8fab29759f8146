/*
 * Keeps one tooltip label at file scope for the table button that asked for it last.
 * CreateTableHint must come before ShowTableHint, which returns at once without a label;
 * HideTableHint only hides it, and the label lives on until the next creation or its button's end.
 */
#include "TableHint.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

namespace {
// Clears itself when the parent button deletes the label, so the later checks see no hint instead
// of a dangling pointer.
QPointer<QLabel> g_hint;
bool g_showing = false;
bool g_busy = false;

// The pointer's size of the platform (32 x 32 on the usual desktops).
constexpr int kCursorSize = 32;
constexpr int kMaxWidth = 300;
} // namespace

void CreateTableHint(QWidget *tableButton)
{
    if (g_hint)
        g_hint->deleteLater();
    auto *hint = new QLabel(tableButton, Qt::ToolTip | Qt::FramelessWindowHint);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies({QStringLiteral("Courier"), QStringLiteral("DejaVu Sans Mono")});
    f.setFixedPitch(true);
    f.setStyleHint(QFont::Monospace);
    hint->setFont(f);
    hint->setBackgroundRole(QPalette::ToolTipBase);
    hint->setForegroundRole(QPalette::ToolTipText);
    hint->setAutoFillBackground(true);
    hint->setMargin(4);
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);
    g_hint = hint;
    g_showing = false;
    g_busy = false;
}

void ShowTableHint(const QString &text, const QPoint &screenPoint)
{
    if (g_busy || !g_hint)
        return;
    g_busy = true;
    // Resets the flag on leaving the function by any path, or later hints would be ignored.
    const auto clearBusy = qScopeGuard([] { g_busy = false; });
    if (g_showing)
        g_hint->hide();
    // Order lines are broken with CR LF: the label needs only the line feed.
    g_hint->setText(QString(text).remove(QLatin1Char('\r')));
    g_hint->setMaximumWidth(kMaxWidth);
    g_hint->adjustSize();
    // 32 - 20 puts the hint 12 pixels right of and below the point.
    g_hint->move(screenPoint + QPoint(kCursorSize - 20, kCursorSize - 20));
    g_hint->show();
    g_showing = true;
}

void HideTableHint()
{
    if (g_showing && g_hint)
        g_hint->hide();
    g_showing = false;
}

bool IsTableHintShowing()
{
    return g_showing && g_hint;
}

QLabel *CurrentTableHint()
{
    return g_hint;
}
