#pragma once
// The code of the com::Error that a call raises; 0 when it raises none.

#include "platform/com/error.h"

#include <functional>

namespace zt::test {

inline long errorCode(const std::function<void()>& call)
{
    try {
        call();
    } catch (const com::Error& e) {
        return e.code();
    }
    return 0;
}

} // namespace zt::test
