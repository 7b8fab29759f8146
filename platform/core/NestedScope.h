#pragma once

#include <functional>

// A scope that may stand inside another of its kind, over one flag that is set while
// any of them lives: only the outermost sets the flag and runs the start, and only it
// clears the flag and runs the end when it goes. A read-once cache lives this way as
// long as the outermost reading, however deep its callers nest.
class NestedScope {
public:
    NestedScope(bool &active, const std::function<void()> &onStart, std::function<void()> onEnd);
    ~NestedScope();
    NestedScope(const NestedScope &) = delete;
    NestedScope &operator=(const NestedScope &) = delete;

    // Another scope of the flag was already open when this one began.
    bool isInner() const { return m_inner; }

private:
    bool &m_active;
    bool m_inner;
    std::function<void()> m_onEnd;
};
