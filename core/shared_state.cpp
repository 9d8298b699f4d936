/*
 * Keeps one set of shared state per thread, empties it field by field, and gets the database
 * connection out of a connection object or raises an error.
 */
#include "core/shared_state.h"

#include "platform/com/error.h"
#include "platform/db/connection.h"

namespace zt::core {

SharedState& shared()
{
    thread_local SharedState state;
    return state;
}

std::shared_ptr<db::Connection> databaseOf(com::Object& connection, const QString& what)
{
    const QVariant v = connection.get(QStringLiteral("Connection"));
    // An empty variant, another type, or a null pointer of the right type all end in the same
    // ObjectNotSet error.
    if (v.metaType() == QMetaType::fromType<std::shared_ptr<db::Connection>>()) {
        if (auto c = v.value<std::shared_ptr<db::Connection>>())
            return c;
    }
    throw com::Error(com::Error::ObjectNotSet, what,
                     QStringLiteral("اتصال پايگاه داده «%1» وجود ندارد (Object variable not set)").arg(what));
}

std::shared_ptr<db::Connection> databaseOf(const com::ObjectPtr& connection, const QString& what)
{
    return databaseOf(com::require(connection, what), what);
}

void setReportTitle()
{
    SharedState& s = shared();
    // A copy: a later change of gCompanyName reaches the title only through another call.
    s.gReportTitle = s.gCompanyName;
}

void resetSharedStateForTesting() { releaseSharedState(); }

void releaseSharedState()
{
    SharedState& s = shared();
    // gSystem is a reference member, so a fresh SharedState cannot be assigned over this one; a
    // new field needs its own line here.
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
