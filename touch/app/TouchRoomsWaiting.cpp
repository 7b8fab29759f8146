/*
 * Keeps at most one waiting window with a step bar; its QPointer empties when the window is
 * destroyed, so later steps and closes do nothing.
 */
#include "TouchRoomsWaiting.h"

#include "TMWnWaiting.h"

TouchRoomsWaiting::~TouchRoomsWaiting()
{
    CloseWaiting();
}

void TouchRoomsWaiting::ShowWaiting(const QString &text, int maximum)
{
    CloseWaiting();
    m_window = ::ShowWaiting(text);
    m_window->SetPosition(0);
    m_window->SetMax(maximum);
}

void TouchRoomsWaiting::StepWaiting()
{
    if (m_window)
        m_window->StepIt();
}

void TouchRoomsWaiting::CloseWaiting()
{
    if (m_window)
        m_window->close();
    m_window = nullptr;
}
