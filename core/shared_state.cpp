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

void resetSharedStateForTesting()
{
    SharedState& s = shared();
    s.gSystem.reset();
    s.gReportConn.reset();
    s.gLookupConn.reset();
    s.gUserID = 0;
    s.gRepAccess = false;
    s.gCompanyID.clear();
    s.gCompanyName.clear();
    s.gServerIP.clear();
    s.gSysYear = 0;
    s.gAnbarSN = com::Currency();
    s.gReportTitle.clear();
    s.gReportUserName.clear();
    s.gManiFest.reset();
    s.blnGroupByTarafeSanad = false;
}

} // namespace zt::core
