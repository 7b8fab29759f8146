/*
 * Runs a start and an end action around the outermost of nested scopes. The flag is set only after
 * onStart returns, because a throw there means the destructor never runs to clear it.
 */
#include "NestedScope.h"

NestedScope::NestedScope(
    bool &active, const std::function<void()> &onStart, std::function<void()> onEnd)
    : m_active(active)
    , m_inner(active)
{
    if (m_inner)
        return;
    if (onStart)
        onStart();
    m_active = true;
    m_onEnd = std::move(onEnd);
}

NestedScope::~NestedScope()
{
    if (m_inner)
        return;
    m_active = false;
    if (m_onEnd)
        m_onEnd();
}
