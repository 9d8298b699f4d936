// A host's whole start and end with the real in-house objects on the sample database: its
// own system and connection objects, Template, DefineConnection, Done.

#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/inhouse/system.h"
#include "tests/core/qt_print.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// The Connection property hands out a shared pointer, so timeouts set through it reach the
// object's own connection. If the property holds another type, value() gives a null pointer, which
// the manager's connections are checked for below.
std::shared_ptr<db::Connection> databaseOf(const com::ObjectPtr& connection)
{
    return connection->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
}

} // namespace

TEST(HostStart, TemplateDefineConnectionAndDoneWithTheInHouseObjects)
{
    // Shared state lives as long as the process, so leftovers of an earlier test are dropped
    // first. The classes must be registered before the Registry creates them by name.
    core::resetSharedStateForTesting();
    core::resetManagerServices();
    inhouse::registerClasses();
    const db::ConnectionParams params = test::testDatabaseParams();

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("anbar.ini"));
    {
        // The inner block closes the file, and so flushes it, before any object is given its path.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(params.port).toUtf8());
    }

    // The host's own objects, as the warehouse application makes them.
    com::ObjectPtr hostSystem = com::Registry::create(QStringLiteral("Kestrum.CSystem"));
    // The settings file and date format given here are the values looked for later on the
    // manager's own system object.
    hostSystem->put(QStringLiteral("LogFileName"), dir.filePath(QStringLiteral("anbar.log")));
    hostSystem->put(QStringLiteral("SetFileName"), ini);
    hostSystem->put(QStringLiteral("DateFormat"), 2);
    com::ObjectPtr hostConn = com::toObject(hostSystem->call(
        QStringLiteral("NewConnection"), {params.server, params.database, params.user, params.password}));
    ASSERT_TRUE(hostConn);
    hostConn->put(QStringLiteral("IniFileName"), ini);
    hostConn->put(QStringLiteral("IniFileSectionHasDBName"), false);
    // The two timeouts differ from each other, so a copy that swapped them would fail the checks
    // below as surely as one that dropped them.
    databaseOf(hostConn)->setConnectionTimeout(21);
    databaseOf(hostConn)->setCommandTimeout(77);
    // The connection is opened last, after its ini file, section flag and timeouts are set.
    hostConn->call(QStringLiteral("OpenConnection"));

    {
        // Late-bound, as a host binds.
        com::ObjectPtr rm = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
        // Template comes before DefineConnection, the order in which this host passes its system
        // and then its connection.
        rm->putRef(QStringLiteral("Template"), com::toVariant(hostSystem));
        rm->call(QStringLiteral("DefineConnection"), {com::toVariant(hostConn)});
        rm->call(QStringLiteral("SetUserID"), {1, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
        // Currency is stored as an integer scaled by 10,000, so the raw value 11010 is the key
        // 1.101.
        rm->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::currency(com::Currency::fromRaw(11010))});
        rm->put(QStringLiteral("rpUserName"), QStringLiteral("مدير انبار"));

        // This is a reference to the live state, so the same name shows what Done has cleared
        // further down.
        const core::SharedState& s = core::shared();
        com::ObjectPtr own = com::toObject(rm->get(QStringLiteral("Template")));
        ASSERT_TRUE(own);
        // The manager must hold a system object of its own that carries the host's settings, not
        // the host's object itself.
        EXPECT_NE(own, hostSystem);
        EXPECT_EQ(own->get(QStringLiteral("SetFileName")).toString(), ini);
        EXPECT_EQ(own->get(QStringLiteral("DateFormat")).toInt(), 2);

        // Both connections must carry the host's timeouts and section flag, and must use the
        // engine named in the ini file.
        for (const com::ObjectPtr& c : {s.gReportConn, s.gLookupConn}) {
            ASSERT_TRUE(c);
            auto database = databaseOf(c);
            ASSERT_TRUE(database && database->isOpen());
            EXPECT_EQ(database->engine(), db::Engine::PostgreSQL);
            EXPECT_EQ(database->connectionTimeout(), 21);
            EXPECT_EQ(database->commandTimeout(), 77);
            EXPECT_FALSE(c->get(QStringLiteral("IniFileSectionHasDBName")).toBool());
            // A real statement shows that the session answers, which the open flag alone does not.
            db::Recordset one = database->execute(QStringLiteral("select 1 as One"));
            EXPECT_EQ(one.value(QStringLiteral("One")).toInt(), 1);
        }
        EXPECT_NE(databaseOf(s.gReportConn), databaseOf(s.gLookupConn)); // two sessions
        EXPECT_NE(databaseOf(s.gReportConn), databaseOf(hostConn));

        // Done lets go of the lookup connection and the system object but keeps the report
        // connection.
        rm->call(QStringLiteral("Done"));
        EXPECT_EQ(s.gLookupConn, nullptr);
        EXPECT_EQ(s.gSystem, nullptr);
        ASSERT_TRUE(s.gReportConn);
        EXPECT_TRUE(databaseOf(s.gReportConn)->isOpen()); // stays open for the library's life
    }
    EXPECT_TRUE(databaseOf(hostConn)->isOpen()); // the host's own connection is untouched
    // The report connection outlives the manager, so it is released here. A failed ASSERT returns
    // before this line, which is why the test also resets at its start.
    core::resetSharedStateForTesting();
}
