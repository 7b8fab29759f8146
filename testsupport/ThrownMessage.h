#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace TestSupport {

// The message of what f throws; empty when it throws nothing.
inline QString thrownMessage(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace TestSupport
