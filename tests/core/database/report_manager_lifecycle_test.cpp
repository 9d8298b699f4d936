// The report manager's lifecycle as a host drives it: late-bound, with the real in-house
// system and connection objects on the sample database, and checked on the server as well
// (which sessions exist, what they were told, what SQL reached them).

#include "test_dialog.h"

#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/inhouse/system.h"
#include "tests/core/qt_print.h"
#include "tests/support/error_code.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace zt;
using test::errorCode;

namespace {

std::shared_ptr<db::Connection> databaseOf(const com::ObjectPtr& connection)
{
    return connection->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
}

// The server process behind one in-house connection object.
int backendPid(const com::ObjectPtr& connection)
{
    auto* pg = dynamic_cast<db::pg::PgConnection*>(databaseOf(connection).get());
    return pg ? pg->backendPid() : 0;
}

class HostLifecycle : public ::testing::Test {
protected:
    QTemporaryDir dir;
    db::ConnectionParams params = test::testDatabaseParams();
    QString ini = dir.filePath(QStringLiteral("anbar.ini"));
    std::unique_ptr<db::Connection> observer; // the server seen from a session of its own
    controls::ScopedSeam<controls::ScriptedMessageBox> box;

    void SetUp() override
    {
        core::resetSharedStateForTesting();
        core::resetManagerServices();
        inhouse::registerClasses();
        writeIni(ini, params.port);
        observer = test::openTestDatabase();
    }

    void TearDown() override
    {
        if (auto* d = core::SharedDialog<test::FrameTestDialog>::loaded())
            d->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::UnloadReportViewer();
        core::resetSharedStateForTesting();
    }

    static void writeIni(const QString& path, int port)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(port).toUtf8());
    }

    // The host's own system object, as the warehouse application makes it.
    com::ObjectPtr hostSystem(const QString& log, const QString& settings, const QVariant& dateFormat)
    {
        com::ObjectPtr s = com::Registry::create(QStringLiteral("Kestrum.CSystem"));
        s->put(QStringLiteral("LogFileName"), log);
        s->put(QStringLiteral("SetFileName"), settings);
        s->put(QStringLiteral("DateFormat"), dateFormat);
        return s;
    }

    // The host's own connection object; opened unless `open` is false (a host object that
    // could not even be opened is still something a host may pass).
    com::ObjectPtr hostConnection(const com::ObjectPtr& system, const QString& database, const QString& iniFile,
                                  int connectionTimeout, int commandTimeout, bool open = true)
    {
        com::ObjectPtr c = com::toObject(system->call(
            QStringLiteral("NewConnection"), {params.server, database, params.user, params.password}));
        EXPECT_TRUE(c);
        c->put(QStringLiteral("IniFileName"), iniFile);
        databaseOf(c)->setConnectionTimeout(connectionTimeout);
        databaseOf(c)->setCommandTimeout(commandTimeout);
        if (open)
            c->call(QStringLiteral("OpenConnection"));
        return c;
    }

    // The host's usual start, late-bound.
    void start(const com::ObjectPtr& rm, const com::ObjectPtr& system, const com::ObjectPtr& connection)
    {
        rm->putRef(QStringLiteral("Template"), com::toVariant(system));
        rm->call(QStringLiteral("DefineConnection"), {com::toVariant(connection)});
        rm->call(QStringLiteral("SetUserID"), {1, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
        rm->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::currency(com::Currency::fromRaw(11010))});
        rm->put(QStringLiteral("rpUserName"), QStringLiteral("مدير انبار"));
    }

    static com::ObjectPtr newReportMan() { return com::Registry::create(QStringLiteral("Zentrove.CReportMan")); }

    // One row of pg_stat_activity for a server process, or an empty recordset.
    db::Recordset session(int pid)
    {
        auto* pg = dynamic_cast<db::pg::PgConnection*>(observer.get());
        return pg->executeNative(QStringLiteral("SELECT application_name, datname, usename, query FROM pg_stat_activity "
                                                "WHERE pid = %1")
                                     .arg(pid));
    }
    bool sessionExists(int pid) { return pid > 0 && session(pid).RecordCount() == 1; }

    // A session that was closed leaves pg_stat_activity once its server process has ended,
    // which happens just after the client hangs up.
    bool sessionEnds(int pid)
    {
        QDeadlineTimer deadline(30000);
        while (sessionExists(pid)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // What a session tells about itself.
    static QString ask(const com::ObjectPtr& connection, const QString& sql)
    {
        auto* pg = dynamic_cast<db::pg::PgConnection*>(databaseOf(connection).get());
        return com::toText(pg->executeNative(sql).value(0));
    }
};

} // namespace

TEST_F(HostLifecycle, TemplateActsOnlyWhileThereIsNoSystemObject)
{
    const com::ObjectPtr first = hostSystem(QStringLiteral("/var/log/one.log"), ini, 2);
    const com::ObjectPtr second = hostSystem(QStringLiteral("/var/log/two.log"), QStringLiteral("/etc/two.set"), 0);
    struct Case {
        const char* name;
        com::ObjectPtr firstWrite; // nullptr: written with an absent object, which fails
        QString log, settings;
        int dateFormat;
    } cases[] = {
        {"two host objects: the first one's settings stay", first, QStringLiteral("/var/log/one.log"), ini, 2},
        {"absent object first: its system object stays, with nothing copied", nullptr, QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::resetSharedStateForTesting();
        const com::ObjectPtr rm = newReportMan();
        EXPECT_FALSE(com::toObject(rm->get(QStringLiteral("Template")))); // nothing before the first write

        const long failure = errorCode([&] { rm->putRef(QStringLiteral("Template"), com::toVariant(c.firstWrite)); });
        EXPECT_EQ(failure != 0, c.firstWrite == nullptr);
        const com::ObjectPtr own = com::toObject(rm->get(QStringLiteral("Template")));
        ASSERT_TRUE(own);
        EXPECT_EQ(own->className(), QStringLiteral("CSystem"));

        EXPECT_EQ(errorCode([&] { rm->putRef(QStringLiteral("Template"), com::toVariant(second)); }), 0);
        EXPECT_EQ(com::toObject(rm->get(QStringLiteral("Template"))), own);
        EXPECT_NE(own, first);
        EXPECT_NE(own, second);
        EXPECT_EQ(com::toText(own->get(QStringLiteral("LogFileName"))), c.log);
        EXPECT_EQ(com::toText(own->get(QStringLiteral("SetFileName"))), c.settings);
        EXPECT_EQ(own->get(QStringLiteral("DateFormat")).toInt(), c.dateFormat);
    }
    // The host's objects keep their own settings.
    EXPECT_EQ(com::toText(second->get(QStringLiteral("LogFileName"))), QStringLiteral("/var/log/two.log"));
}

TEST_F(HostLifecycle, DefineConnectionOpensOnePairOfSessionsOnce)
{
    const com::ObjectPtr system = hostSystem(dir.filePath(QStringLiteral("anbar.log")), ini, 2);
    const com::ObjectPtr hostConn = hostConnection(system, params.database, ini, 21, 77);
    // A second host connection that could not work at all: another database, a settings file
    // with a port nobody listens on, other time-outs. Were it used, the call would fail.
    const QString otherIni = dir.filePath(QStringLiteral("other.ini"));
    writeIni(otherIni, 1);
    const com::ObjectPtr otherConn = hostConnection(system, QStringLiteral("no_such_database"), otherIni, 5, 9, false);

    const com::ObjectPtr rm = newReportMan();
    start(rm, system, hostConn);
    const core::SharedState& s = core::shared();
    ASSERT_TRUE(s.gReportConn && s.gLookupConn);
    const com::ObjectPtr report = s.gReportConn, lookup = s.gLookupConn;
    const int reportPid = backendPid(report), lookupPid = backendPid(lookup), hostPid = backendPid(hostConn);

    // Two sessions of their own, besides the host's.
    EXPECT_NE(reportPid, lookupPid);
    EXPECT_NE(reportPid, hostPid);
    EXPECT_NE(lookupPid, hostPid);

    EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("DefineConnection"), {com::toVariant(otherConn)}); }), 0);
    // A second report manager on the same thread changes nothing either.
    const com::ObjectPtr rm2 = newReportMan();
    EXPECT_EQ(errorCode([&] { rm2->call(QStringLiteral("DefineConnection"), {com::toVariant(otherConn)}); }), 0);
    EXPECT_EQ(s.gReportConn, report);
    EXPECT_EQ(s.gLookupConn, lookup);

    for (const auto& [name, c, pid] : {std::tuple{"report", report, reportPid}, std::tuple{"lookup", lookup, lookupPid}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(backendPid(c), pid);
        const db::Recordset row = session(pid);
        ASSERT_EQ(row.RecordCount(), 1);
        EXPECT_EQ(row.value(QStringLiteral("application_name")).toString(), QStringLiteral("Zentrove"));
        EXPECT_EQ(row.value(QStringLiteral("datname")).toString(), params.database);
        EXPECT_EQ(row.value(QStringLiteral("usename")).toString(), params.user);
        // The session was opened by this process, with the first host connection's command
        // time-out as the server's statement time-out.
        EXPECT_EQ(ask(c, QStringLiteral("SELECT dbo.host_id()")), QString::number(QCoreApplication::applicationPid()));
        EXPECT_EQ(ask(c, QStringLiteral("SHOW statement_timeout")), QStringLiteral("77s"));
        EXPECT_EQ(databaseOf(c)->connectionTimeout(), 21);
        EXPECT_EQ(databaseOf(c)->commandTimeout(), 77);
        EXPECT_EQ(com::toText(c->get(QStringLiteral("SQLDatabaseName"))), params.database);
        EXPECT_EQ(com::toText(c->get(QStringLiteral("IniFileName"))), ini);
        EXPECT_FALSE(c->get(QStringLiteral("IniFileSectionHasDBName")).toBool());
    }
    EXPECT_TRUE(sessionExists(hostPid));
}

TEST_F(HostLifecycle, DefineConnectionBeforeTemplateFailsAndKeepsNothing)
{
    const com::ObjectPtr system = hostSystem(dir.filePath(QStringLiteral("anbar.log")), ini, 2);
    const com::ObjectPtr hostConn = hostConnection(system, params.database, ini, 15, 30);
    const com::ObjectPtr rm = newReportMan();

    EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("DefineConnection"), {com::toVariant(hostConn)}); }),
              com::Error::ObjectNotSet);
    EXPECT_FALSE(core::shared().gReportConn);
    EXPECT_FALSE(core::shared().gLookupConn);

    // After Template the same call works.
    rm->putRef(QStringLiteral("Template"), com::toVariant(system));
    rm->call(QStringLiteral("DefineConnection"), {com::toVariant(hostConn)});
    const core::SharedState& s = core::shared();
    ASSERT_TRUE(s.gReportConn && s.gLookupConn);
    EXPECT_NE(backendPid(s.gReportConn), backendPid(s.gLookupConn));
    EXPECT_TRUE(sessionExists(backendPid(s.gReportConn)));
    EXPECT_TRUE(sessionExists(backendPid(s.gLookupConn)));
}

// Every way a host ends its use of the manager: the lookup session ends on the server, the
// report session stays and still answers, the system object and the utility form go.
TEST_F(HostLifecycle, EndingReleasesTheLookupSessionAndKeepsTheReportSession)
{
    const com::ObjectPtr system = hostSystem(dir.filePath(QStringLiteral("anbar.log")), ini, 2);
    const com::ObjectPtr hostConn = hostConnection(system, params.database, ini, 15, 30);
    struct Case {
        const char* name;
        std::function<void(com::ObjectPtr&)> end;
    } cases[] = {
        {"Done", [](com::ObjectPtr& rm) { rm->call(QStringLiteral("Done")); }},
        {"Done twice",
         [](com::ObjectPtr& rm) {
             rm->call(QStringLiteral("Done"));
             rm->call(QStringLiteral("Done"));
         }},
        {"released without Done", [](com::ObjectPtr& rm) { rm.reset(); }},
        {"Done, then released",
         [](com::ObjectPtr& rm) {
             rm->call(QStringLiteral("Done"));
             rm.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::resetSharedStateForTesting();
        com::ObjectPtr rm = newReportMan();
        start(rm, system, hostConn);
        core::ReportViewerForm();
        const core::SharedState& s = core::shared();
        const com::ObjectPtr report = s.gReportConn;
        const int reportPid = backendPid(report), lookupPid = backendPid(s.gLookupConn);
        ASSERT_TRUE(sessionExists(reportPid));
        ASSERT_TRUE(sessionExists(lookupPid));

        EXPECT_EQ(errorCode([&] { c.end(rm); }), 0);
        EXPECT_FALSE(s.gLookupConn);
        EXPECT_FALSE(s.gSystem);
        EXPECT_FALSE(core::IsReportViewerLoaded());
        if (rm) {
            EXPECT_FALSE(com::toObject(rm->get(QStringLiteral("Template"))));
        }
        EXPECT_TRUE(sessionEnds(lookupPid));
        EXPECT_EQ(s.gReportConn, report);
        EXPECT_TRUE(sessionExists(reportPid));
        EXPECT_EQ(ask(report, QStringLiteral("SELECT 1")), QStringLiteral("1"));
        EXPECT_TRUE(sessionExists(backendPid(hostConn))); // the host's own session is untouched

        if (rm) {
            // A later Done of this object does nothing, even now that a new system object
            // exists and the lookup connection, which its first step needs, does not.
            rm->putRef(QStringLiteral("Template"), com::toVariant(system));
            const com::ObjectPtr again = s.gSystem;
            ASSERT_TRUE(again);
            EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("Done")); }), 0);
            EXPECT_EQ(s.gSystem, again);
        }
    }
}

// Done while the lookup connection is absent fails at its first step, and the object, marked
// done, releases nothing else. After Done the library cannot be brought back into full use.
TEST_F(HostLifecycle, DoneWithoutTheLookupConnection)
{
    const com::ObjectPtr system = hostSystem(dir.filePath(QStringLiteral("anbar.log")), ini, 2);
    const com::ObjectPtr hostConn = hostConnection(system, params.database, ini, 15, 30);
    const core::SharedState& s = core::shared();

    for (bool releasedByAnother : {false, true}) {
        SCOPED_TRACE(releasedByAnother ? "released by another object's Done" : "never defined");
        core::resetSharedStateForTesting();
        const com::ObjectPtr rm = newReportMan();
        int reportPid = 0;
        if (releasedByAnother) {
            const com::ObjectPtr first = newReportMan();
            start(first, system, hostConn);
            reportPid = backendPid(s.gReportConn);
            const int lookupPid = backendPid(s.gLookupConn);
            first->call(QStringLiteral("Done"));
            EXPECT_TRUE(sessionEnds(lookupPid));
            // Template builds a new system object; DefineConnection does nothing, as the report
            // connection still exists, so the lookup connection stays absent.
            rm->putRef(QStringLiteral("Template"), com::toVariant(system));
            EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("DefineConnection"), {com::toVariant(hostConn)}); }), 0);
            EXPECT_EQ(backendPid(s.gReportConn), reportPid);
        } else {
            rm->putRef(QStringLiteral("Template"), com::toVariant(system));
        }
        EXPECT_FALSE(s.gLookupConn);
        core::ReportViewerForm();
        const com::ObjectPtr own = s.gSystem;
        ASSERT_TRUE(own);

        EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("Done")); }), com::Error::ObjectNotSet);
        EXPECT_EQ(s.gSystem, own);
        EXPECT_TRUE(core::IsReportViewerLoaded());
        EXPECT_EQ(errorCode([&] { rm->call(QStringLiteral("Done")); }), 0); // marked done all the same
        EXPECT_EQ(s.gSystem, own);
        if (releasedByAnother) {
            EXPECT_TRUE(sessionExists(reportPid));
        }
        core::UnloadReportViewer();
    }
}

// The current warehouse key 1.101, however the host passes it, is held as exactly 11010
// ten-thousandths and reaches the server as the text 1.101 in the rights query of the
// warehouse types, which a report dialog runs on the lookup connection.
TEST_F(HostLifecycle, TheWarehouseKeyIsHeldExactlyAndReachesTheServerAsWritten)
{
    const com::ObjectPtr system = hostSystem(dir.filePath(QStringLiteral("anbar.log")), ini, 2);
    const com::ObjectPtr hostConn = hostConnection(system, params.database, ini, 15, 30);
    const com::ObjectPtr rm = newReportMan();
    start(rm, system, hostConn);
    const core::SharedState& s = core::shared();
    const int lookupPid = backendPid(s.gLookupConn);

    struct Case {
        const char* name;
        QVariant key;
    } cases[] = {
        {"currency", com::currency(com::Currency::fromRaw(11010))},
        {"text", QStringLiteral("1.101")},
        {"double", 1.101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rm->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::int32(0)});
        rm->call(QStringLiteral("InitBaseData"), {com::int16(1403), c.key});
        EXPECT_EQ(s.gAnbarSN.raw(), 11010);
        EXPECT_EQ(s.gSysYear, 1403);

        test::FrameTestDialog::nextVariant() = test::FrameTestDialog::standardVariant();
        test::FrameTestDialog::nextVariant().warehouseTypes = core::FrameVariant::Source::Lookup;
        auto& d = core::SharedDialog<test::FrameTestDialog>::show();
        // The types user 1 may use in warehouse 1.101 in the sample database.
        QList<com::Currency> keys = d.warehouseTypeKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (QList<com::Currency>{com::Currency::fromRaw(11010), com::Currency::fromRaw(21010),
                                               com::Currency::fromRaw(31010), com::Currency::fromRaw(41010),
                                               com::Currency::fromRaw(51010)}));
        EXPECT_EQ(d.lstAnbarType->ListCount(), 5);
        // The last statement of the lookup session, as the server received it.
        const QString query = session(lookupPid).value(QStringLiteral("query")).toString();
        EXPECT_TRUE(query.contains(QStringLiteral("AnbarID = 1.101 "))) << query.toStdString();
        d.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
