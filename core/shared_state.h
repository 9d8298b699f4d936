#pragma once
// The state that the report manager fills and every dialog and layout reads.
//
// One set exists per apartment, that is per user-interface thread: every CReportMan made on
// a thread shares that thread's set, and another thread has its own. Strings start empty,
// numbers at 0, Booleans False and objects absent.
//
//   gSystem          the library's own in-house system object (Kestrum.CSystem); written by
//                    the first Template write, released by Done
//   gReportConn      the report connection (a CConnection); written by the first
//                    DefineConnection, never released while the library is loaded
//   gLookupConn      the lookup connection (a CConnection); written with gReportConn,
//                    released by Done
//   gUserID, gRepAccess, gCompanyID, gCompanyName, gServerIP      from SetUserID
//   gSysYear, gAnbarSN                                            from InitBaseData
//   gReportTitle     the title of every layout header, a copy of gCompanyName made by
//                    setReportTitle()
//   gReportUserName  the reporter name, from rpUserName
//   gManiFest        the shared ClsManiFest, made on first use by whoever needs it
//   blnGroupByTarafeSanad   set by the detailed document review dialog for its layouts

#include "platform/com/currency.h"
#include "platform/com/object.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zt::db {
class Connection;
} // namespace zt::db

namespace zt::core {

class ClsManiFest; // the frame theme fix, defined with its own module

// The system object's slot, kept by the system-object wrappers (form_services.h).
com::ObjectPtr& gSystem();

struct SharedState {
    // The same slot as gSystem(): the wrappers and the report manager share one object.
    com::ObjectPtr& gSystem = zt::core::gSystem();
    com::ObjectPtr gReportConn;
    com::ObjectPtr gLookupConn;
    std::int32_t gUserID = 0;
    bool gRepAccess = false;
    QString gCompanyID;
    QString gCompanyName;
    QString gServerIP;
    std::int16_t gSysYear = 0;
    com::Currency gAnbarSN;
    QString gReportTitle;
    QString gReportUserName;
    std::shared_ptr<ClsManiFest> gManiFest;
    bool blnGroupByTarafeSanad = false;
};

// The calling thread's set.
SharedState& shared();

// The database connection behind a connection object (its Connection property): com::Error
// ObjectNotSet naming `what` when the object is absent or holds no database connection.
std::shared_ptr<db::Connection> databaseOf(com::Object& connection, const QString& what);
std::shared_ptr<db::Connection> databaseOf(const com::ObjectPtr& connection, const QString& what);

// gReportTitle := gCompanyName.
void setReportTitle();

// The calling thread's set back to its initial values, as unloading the library leaves it:
// the objects it held are released (nothing is called on them).
void releaseSharedState();
// Tests: the same, between tests.
void resetSharedStateForTesting();

} // namespace zt::core
