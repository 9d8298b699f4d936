#include "core/shared_state.h"

namespace zt::core {

SharedState& shared()
{
    thread_local SharedState state;
    return state;
}

void setReportTitle()
{
    SharedState& s = shared();
    s.gReportTitle = s.gCompanyName;
}

void resetSharedStateForTesting() { shared() = SharedState(); }

} // namespace zt::core
