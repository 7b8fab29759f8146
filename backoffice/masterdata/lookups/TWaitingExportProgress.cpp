/*
 * Counts nested begin and end calls: each begin adds one hourglass that its end takes off, and the
 * end that brings the depth to zero closes the window.
 */
#include "TWaitingExportProgress.h"

#include "TMWnWaiting.h"

#include <QApplication>

TWaitingExportProgress::~TWaitingExportProgress()
{
    if (m_window)
        m_window->close();
}

void TWaitingExportProgress::begin(const QString &message, int maximum)
{
    ++m_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a message only the cursor changes.
    if (message.isEmpty() || m_window)
        return;
    m_window = ShowWaiting(message);
    m_window->SetMax(maximum);
    m_window->SetPosition(0);
}

void TWaitingExportProgress::step()
{
    if (m_window) {
        m_window->StepIt();
        m_window->UpdateBar();
    }
}

void TWaitingExportProgress::end()
{
    if (m_depth == 0)
        return;
    --m_depth;
    QApplication::restoreOverrideCursor();
    if (m_depth == 0 && m_window)
        m_window->close();
}
