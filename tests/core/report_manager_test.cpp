/*
 * Drives the report manager from the host's side, with scripted objects in place of the host, the
 * system library, the database, the layouts and the dialogs. The fakes write to one shared log, so
 * most tests run a call and compare the log line by line, which checks the order as well as the
 * content. The usual path is Template, then DefineConnection, then user and warehouse data, and
 * after that ShowReport or GetReport. The manager's objects live in per-thread shared state, so
 * the fixture resets that state and the registrations around each test. The last tests work on the
 * report registry directly.
 */
#include "core/form_services.h"
#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/controls/message_box.h"
#include "tests/core/fakes.h"
#include "tests/core/qt_print.h"
#include "tests/support/error_code.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zt;
using namespace zt::test;
using com::Currency;
using com::Error;
using com::InvokeKind;
using com::SafeArray;
using core::CReportMan;
using core::shared;

namespace {

// Holds the fakes and the switches that change their behaviour. The factories and answers capture
// this and read the members when called, so a test can set failOpen or preferences after start().
class ReportManTest : public ::testing::Test {
protected:
    // Shared by the host objects, the objects made during the test and the layouts. That is why
    // calls on different objects can be compared as one sequence.
    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<Scripted> hostSystem = std::make_shared<Scripted>(QStringLiteral("HostSystem"), log);
    std::shared_ptr<Scripted> hostConn = std::make_shared<Scripted>(QStringLiteral("HostConn"), log);
    std::shared_ptr<FakeDatabase> hostDb = std::make_shared<FakeDatabase>();
    // Filled by makeSystem, so a failed creation leaves no entry here although the log shows the
    // attempt.
    QList<std::shared_ptr<Scripted>> systems;     // every CSystem made
    QList<std::shared_ptr<Scripted>> connections; // every CConnection made, in order
    QList<std::shared_ptr<FakeDatabase>> databases;
    bool failOpen = false;
    bool failCreate = false;
    // What SPRecordset on a made connection returns. Most tests leave it as it is, because the
    // fake layouts record that a recordset arrived.
    db::Recordset procedureResult;
    // The answer of a made connection's database to any statement; the tests use it for the
    // PrefInt1Value lookup.
    db::Recordset preferences;
    // Stand-ins over the registrations of real dialogs and layouts; each puts back what it
    // replaced when the test ends, last made first undone.
    std::vector<std::unique_ptr<core::ScopedLayoutStandIn>> layoutStandIns;
    std::vector<std::unique_ptr<core::ScopedDialogStandIn>> dialogStandIns;
    // Class names without repeats, used to avoid standing in twice for a dialog that several keys
    // share.
    QStringList dialogsStoodIn;
    QHash<QString, std::shared_ptr<FakeLayout>> layouts;
    // The factory found before the test put its own in place. It is empty when the class was not
    // registered at all.
    com::Registry::Factory realSystem;
    QStringList registeredBefore;

    void SetUp() override
    {
        core::resetSharedStateForTesting();
        core::resetManagerServices();
        // Taken before anything is replaced, so TearDown can compare the registrations with the
        // state the test really found.
        registeredBefore = registrations();
        realSystem = com::Registry::factory(QStringLiteral("Kestrum.CSystem"));
        // The attempt is logged before failCreate is looked at. A creation that fails can
        // therefore still be counted.
        com::Registry::registerClass(QStringLiteral("Kestrum.CSystem"), [this]() -> com::ObjectPtr {
            log->append(QStringLiteral("CSystem.create"));
            if (failCreate)
                return nullptr;
            return makeSystem();
        });
        // DateFormat is given as the text "7" on purpose: the copy into the library's object is
        // expected to arrive as a number.
        hostSystem->properties = {{QStringLiteral("LogFileName"), QStringLiteral("/var/log/anbar.log")},
                                  {QStringLiteral("SetFileName"), QStringLiteral("/etc/anbar.set")},
                                  {QStringLiteral("DateFormat"), QStringLiteral("7")}};
        // Two different values, so a test can tell whether the connection and command timeouts
        // were copied each to its own place.
        hostDb->setConnectionTimeout(25);
        hostDb->setCommandTimeout(90);
        hostConn->properties = {{QStringLiteral("SQLServerName"), QStringLiteral("srv")},
                                {QStringLiteral("SQLDatabaseName"), QStringLiteral("anbar")},
                                {QStringLiteral("SQLUserId"), QStringLiteral("u")},
                                {QStringLiteral("SQLPassword"), QStringLiteral("secret")},
                                {QStringLiteral("IniFileName"), QStringLiteral("anbar.ini")},
                                {QStringLiteral("Connection"), databaseVariant(hostDb)}};
    }

    void TearDown() override
    {
        while (!dialogStandIns.empty())
            dialogStandIns.pop_back();
        while (!layoutStandIns.empty())
            layoutStandIns.pop_back();
        // An empty saved factory means there was nothing to put back, so the class is removed
        // instead.
        if (realSystem)
            com::Registry::registerClass(QStringLiteral("Kestrum.CSystem"), realSystem);
        else
            com::Registry::unregisterClass(QStringLiteral("Kestrum.CSystem"));
        core::resetSharedStateForTesting();
        core::resetManagerServices();
        // Whatever a test stood in for, the real registrations are as they were.
        EXPECT_EQ(registrations(), registeredBefore);
    }

    // Every dialog and layout class the manager can reach that is registered now.
    static QStringList registrations()
    {
        QStringList out;
        // Dialog classes come from the manager's own key table, while layouts have no such table
        // here and are listed by name. A new layout has to be added to the list to be watched.
        for (const auto& k : core::kReportKeys)
            if (core::isDialogRegistered(QString::fromLatin1(k.dialogClass)))
                out << QString::fromLatin1(k.dialogClass);
        for (const char* l : {"arResid", "arMojavez", "arAzmayesh", "arShomAnbarGardani", "arShomareshHa",
                              "arShomareshHa_A4", "arBargShomKala", "arBargShomKala_A4", "arListKala_2", "arErsal"})
            if (core::isLayoutRegistered(QString::fromLatin1(l)))
                out << QString::fromLatin1(l);
        // Several keys may name the same dialog class; it counts once.
        out.removeDuplicates();
        return out;
    }

    void standInDialog(const QString& cls, core::ReportDialog d)
    {
        dialogStandIns.push_back(std::make_unique<core::ScopedDialogStandIn>(cls, std::move(d)));
        if (!dialogsStoodIn.contains(cls))
            dialogsStoodIn << cls;
    }
    // The class stays unregistered for the test, whether or not its report is built.
    void absentDialog(const QString& cls) { dialogStandIns.push_back(std::make_unique<core::ScopedDialogStandIn>(cls, core::ReportDialog{})); }
    void absentLayout(const QString& cls) { layoutStandIns.push_back(std::make_unique<core::ScopedLayoutStandIn>(cls, core::LayoutLoader{})); }

    // The settings start empty, and DateFormat as 0, so a value copied from the host is easy to
    // tell from one that was never written.
    std::shared_ptr<Scripted> makeSystem()
    {
        auto s = std::make_shared<Scripted>(QStringLiteral("CSystem"), log);
        s->properties = {{QStringLiteral("LogFileName"), QString()}, {QStringLiteral("SetFileName"), QString()},
                         {QStringLiteral("DateFormat"), 0}};
        // The login values are not used here; the log records them as the call's arguments.
        s->methods.insert(QStringLiteral("NewConnection"), [this](const QVariantList&) {
            return com::toVariant(makeConnection());
        });
        s->methods.insert(QStringLiteral("Done"), [](const QVariantList&) { return QVariant(); });
        systems << s;
        return s;
    }

    // Names follow the order of creation: Conn1 is the report connection and Conn2 the lookup
    // connection. Each gets a database of its own.
    std::shared_ptr<Scripted> makeConnection()
    {
        auto c = std::make_shared<Scripted>(QStringLiteral("Conn%1").arg(connections.size() + 1), log);
        auto d = std::make_shared<FakeDatabase>();
        d->answer = [this](const QString&) { return preferences; };
        c->properties.insert(QStringLiteral("Connection"), databaseVariant(d));
        // failOpen is looked at when the connection opens, not when it is made. The database is
        // captured by shared pointer and is marked open only on success.
        c->methods.insert(QStringLiteral("OpenConnection"), [this, d](const QVariantList&) {
            if (failOpen)
                throw db::DbError(db::DbError::Kind::ConnectFailed, db::Engine::SqlServer, QStringLiteral("login failed"));
            d->open({});
            return QVariant();
        });
        c->methods.insert(QStringLiteral("SPRecordset"), [this](const QVariantList&) {
            return QVariant::fromValue(procedureResult);
        });
        c->methods.insert(QStringLiteral("Done"), [](const QVariantList&) { return QVariant(); });
        connections << c;
        databases << d;
        return c;
    }

    // The host's usual start: system object, connection, user, warehouse.
    void start(CReportMan& rm)
    {
        // Template has to come first, because DefineConnection asks the system object for its new
        // connections.
        rm.setTemplate(hostSystem);
        rm.DefineConnection(hostConn);
        rm.SetUserID(12, true, QStringLiteral("3"), QStringLiteral("شركت نمونه"), QStringLiteral("10.0.0.1"));
        // Currency counts in ten-thousandths, so raw 11010 is 1.101. That number appears again as
        // text in the procedure arguments.
        rm.InitBaseData(1403, Currency::fromRaw(11010));
        rm.setRpUserName(QStringLiteral("كاربر"));
        // The start's own calls are dropped from the log and from the connections, so a test sees
        // just what it does itself.
        log->clear();
        for (auto& c : connections)
            c->calls.clear();
    }

    FakeLayout& layout(const QString& cls)
    {
        if (!layouts.contains(cls)) {
            auto l = std::make_shared<FakeLayout>(cls, log);
            layouts.insert(cls, l);
            // Held by pointer because the loader is a lambda that cannot change its own copies.
            // Through it ".Load" is logged the first time the layout is fetched and not again.
            auto loaded = std::make_shared<bool>(false);
            layoutStandIns.push_back(std::make_unique<core::ScopedLayoutStandIn>(cls, [this, l, cls, loaded]() -> core::NamedLayout& {
                if (!*loaded)
                    log->append(cls + QStringLiteral(".Load"));
                *loaded = true;
                return *l;
            }));
        }
        return *layouts.value(cls);
    }

    // The first connection made is the report connection. It exists only after start() or
    // DefineConnection, and at() does not tolerate a missing element.
    Scripted& reportConn() { return *connections.at(0); }
};

// The lower bound matters: the manager reads elements by their own index, so the same values with
// another bound give other results.
SafeArray params(QVariantList values, int lowerBound = 0) { return SafeArray(std::move(values), lowerBound); }

using zt::test::errorCode;

} // namespace

// ---- identity and late binding -------------------------------------------------------

TEST_F(ReportManTest, MemberTableIsTheDispatchInterface)
{
    // A readable and writable property takes two entries with the same name and DISPID, one for
    // reading and one for writing. That makes 15 entries for fewer names.
    const char* names[] = {"blnSeperator", "blnSeperator", "blnSlash", "blnSlash", "Done", "SetUserID",
                           "ShowReport", "GetReport", "Template", "Template", "DefineConnection", "rpUserName",
                           "rpUserName", "InitBaseData", "ShowReportForm"};
    const int dispIds[] = {0x40030000, 0x40030000, 0x40030001, 0x40030001, 0x60030004, 0x60030005, 0x60030006,
                           0x60030007, 0x68030001, 0x68030001, 0x60030008, 0x68030000, 0x68030000, 0x60030009,
                           0x6003000a};
    // The position counts from 1 while the array index counts from 0.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(core::kReportManMembers[i].order, i + 1);
        EXPECT_STREQ(core::kReportManMembers[i].name, names[i]);
        EXPECT_EQ(core::kReportManMembers[i].dispId, dispIds[i]);
    }
    // Index 8 is the first of the two Template entries. It is written as an object reference,
    // which is why a plain put to it is refused in the next test.
    EXPECT_EQ(core::kReportManMembers[8].kind, InvokeKind::PropertyPutRef);

    CReportMan rm;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(rm.dispIdOf(QString::fromLatin1(names[i])), dispIds[i]);
    // Member names are found whatever their letter case, unlike report names, which are compared
    // exactly.
    EXPECT_EQ(rm.dispIdOf(QStringLiteral("showreport")), 0x60030006);

    auto created = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
    ASSERT_TRUE(std::dynamic_pointer_cast<CReportMan>(created));
    EXPECT_EQ(created->className(), QStringLiteral("CReportMan"));
}

// Goes in through DISPIDs and names, as a late-bound host does, then reads the results through the
// typed interface or the shared state.
TEST_F(ReportManTest, LateBoundCallsReachTheSameCode)
{
    CReportMan rm;
    // By DISPID, with values the host passes loosely typed.
    QVariantList args{QStringLiteral("12"), QVariant(-1), QStringLiteral("3"), QStringLiteral("شركت"), QStringLiteral("ip")};
    // The text "12" has to become the number 12 and -1 has to become True, the conversions a
    // loosely typed caller relies on.
    rm.invoke(0x60030005, InvokeKind::Method, args);
    EXPECT_EQ(shared().gUserID, 12);
    EXPECT_TRUE(shared().gRepAccess);
    EXPECT_EQ(shared().gCompanyName, QStringLiteral("شركت"));

    // The text "1.101" becomes raw 11010, which is 1.101 * 10000, without rounding on the way.
    rm.call(QStringLiteral("InitBaseData"), {com::int16(1403), QStringLiteral("1.101")});
    EXPECT_EQ(shared().gSysYear, 1403);
    EXPECT_EQ(shared().gAnbarSN.raw(), 11010); // exactly 1.101

    rm.put(QStringLiteral("rpUserName"), QStringLiteral("حسن"));
    EXPECT_EQ(rm.rpUserName(), QStringLiteral("حسن"));
    EXPECT_EQ(rm.get(QStringLiteral("rpUserName")).toString(), QStringLiteral("حسن"));

    EXPECT_FALSE(rm.get(QStringLiteral("blnSeperator")).toBool());
    QVariantList t{QVariant(true)};
    rm.invoke(0x40030000, InvokeKind::PropertyPut, t);
    EXPECT_TRUE(rm.blnSeperator());
    rm.setBlnSlash(true);
    EXPECT_TRUE(rm.get(QStringLiteral("BLNSLASH")).toBool());

    rm.putRef(QStringLiteral("Template"), com::toVariant(hostSystem));
    // The property gives back the library's own system object, not the host object that was just
    // passed in.
    EXPECT_EQ(com::toObject(rm.get(QStringLiteral("Template"))), systems.value(0));

    // The wrong kind, the wrong count, the wrong type.
    EXPECT_EQ(errorCode([&] { rm.put(QStringLiteral("Template"), com::toVariant(hostSystem)); }), Error::MemberNotFound);
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("SetUserID"), {1}); }), Error::BadParamCount);
    // A number where an object is wanted is a type mismatch, but a number where an array is wanted
    // fails in conversion. The two codes differ, so hosts can see the difference.
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("DefineConnection"), {5}); }), Error::TypeMismatch);
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("ShowReport"), {QStringLiteral("x"), QString(), 5}); }),
              Error::ConversionFailed);
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("Print")); }), Error::UnknownName);
}

// ---- Template ------------------------------------------------------------------------

TEST_F(ReportManTest, TemplateCopiesThreeSettingsIntoItsOwnSystemObject)
{
    CReportMan rm;
    EXPECT_EQ(rm.Template(), nullptr);
    rm.setTemplate(hostSystem);
    // Each setting is read and written before the next one is read. DateFormat=7 without quotes
    // shows that the text became a number.
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("CSystem.create"),
                        QStringLiteral("HostSystem.get LogFileName"),
                        QStringLiteral("CSystem.put LogFileName='/var/log/anbar.log'"),
                        QStringLiteral("HostSystem.get SetFileName"),
                        QStringLiteral("CSystem.put SetFileName='/etc/anbar.set'"),
                        QStringLiteral("HostSystem.get DateFormat"),
                        QStringLiteral("CSystem.put DateFormat=7"), // as a 32-bit integer
                    }));
    ASSERT_EQ(systems.size(), 1);
    EXPECT_EQ(rm.Template(), systems[0]); // the library's own object, not the host's
    EXPECT_NE(rm.Template(), hostSystem);

    // A second write, with another object, changes nothing.
    auto other = std::make_shared<Scripted>(QStringLiteral("Other"), log);
    // This object writes to the same log, so even one read from it would make the log non-empty.
    other->properties = {{QStringLiteral("LogFileName"), QStringLiteral("x")}};
    log->clear();
    rm.setTemplate(other);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(systems[0]->properties.value(QStringLiteral("LogFileName")).toString(), QStringLiteral("/var/log/anbar.log"));
    EXPECT_EQ(systems.size(), 1);
}

// The system object is made before the host's object is touched. A null host object therefore
// leaves a new system object behind with its settings empty.
TEST_F(ReportManTest, TemplateWithoutObjectOrWithoutLibrary)
{
    {
        CReportMan rm;
        // Written with no object: gSystem is made, then reading the host's settings fails.
        EXPECT_EQ(errorCode([&] { rm.setTemplate(nullptr); }), Error::ObjectNotSet);
        EXPECT_NE(shared().gSystem, nullptr);
        // Whether gSystem exists decides if Template does its work, so this valid object comes too
        // late and LogFileName stays empty.
        rm.setTemplate(hostSystem); // does nothing now
        EXPECT_EQ(systems[0]->properties.value(QStringLiteral("LogFileName")).toString(), QString());
    }
}

// Creation is tried, the registrar is called once, and creation is tried again. The two halves of
// the test differ in whether the registrar makes the second attempt succeed.
TEST_F(ReportManTest, TemplateRegistersTheLibraryOnceWhenItsSystemObjectCannotBeMade)
{
    // Catches the message boxes, so the test can read their texts and does not wait for a click.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    QStringList registrations;
    bool registers = false;
    // Clearing failCreate inside the registrar makes the retry succeed only if it comes after the
    // registration.
    auto previous = core::setTemplateRegistrar([&](const QString& path) {
        registrations << path;
        if (registers)
            failCreate = false; // the registration makes the class creatable
        return registers;
    });

    // Registration fails and so does the second attempt: the plain message box, then the
    // error reaches the host; no system object.
    failCreate = true;
    {
        CReportMan rm;
        EXPECT_EQ(errorCode([&] { rm.setTemplate(hostSystem); }), Error::CannotCreateObject);
        EXPECT_EQ(shared().gSystem, nullptr);
        // The host's settings are not read when there is no object to copy them into.
        EXPECT_FALSE(log->contains(QStringLiteral("HostSystem.get LogFileName")));
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("Template not registered !?"));
        EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("ERROR Registering Template"));
    }
    // Registration works: the retry creates the object and the settings are copied.
    log->clear();
    registers = true;
    CReportMan rm;
    rm.setTemplate(hostSystem);
    // Two attempts: the one that fails and the one after registering. Only the second adds to
    // systems, so that list has one entry.
    EXPECT_EQ(log->count(QStringLiteral("CSystem.create")), 2);
    ASSERT_EQ(systems.size(), 1);
    EXPECT_EQ(shared().gSystem, systems[0]);
    EXPECT_EQ(systems[0]->properties.value(QStringLiteral("SetFileName")).toString(), QStringLiteral("/etc/anbar.set"));
    // One registration from each half, both with an empty path.
    EXPECT_EQ(registrations, (QStringList{QString(), QString()}));
    // Still the box from the first half; a successful retry shows nothing.
    EXPECT_EQ(box->shown().size(), 1);
    // The registrar is not part of what the fixture resets, so it is put back by hand.
    core::setTemplateRegistrar(previous);
}

// ---- DefineConnection ----------------------------------------------------------------

TEST_F(ReportManTest, DefineConnectionBuildsTwoConnectionsInOrder)
{
    CReportMan rm;
    rm.setTemplate(hostSystem);
    log->clear();
    rm.DefineConnection(hostConn);
    // This block is expected twice, because the login values are read from the host again for the
    // second connection.
    const QStringList login{QStringLiteral("HostConn.get SQLServerName"), QStringLiteral("HostConn.get SQLDatabaseName"),
                            QStringLiteral("HostConn.get SQLUserId"), QStringLiteral("HostConn.get SQLPassword"),
                            QStringLiteral("CSystem.NewConnection('srv', 'anbar', 'u', 'secret')")};
    QStringList expected = login;
    expected << QStringLiteral("HostConn.get IniFileName") << QStringLiteral("Conn1.put IniFileName='anbar.ini'")
             << QStringLiteral("Conn1.put IniFileSectionHasDBName=False") << QStringLiteral("HostConn.get Connection")
             << QStringLiteral("Conn1.get Connection") << QStringLiteral("Conn1.OpenConnection()");
    expected << login;
    // The second connection gets its two ini settings in the opposite order to the first. The log
    // is compared exactly, so the order counts.
    expected << QStringLiteral("Conn2.put IniFileSectionHasDBName=False") << QStringLiteral("HostConn.get IniFileName")
             << QStringLiteral("Conn2.put IniFileName='anbar.ini'") << QStringLiteral("HostConn.get Connection")
             << QStringLiteral("Conn2.get Connection") << QStringLiteral("Conn2.OpenConnection()");
    EXPECT_EQ(*log, expected);

    ASSERT_EQ(connections.size(), 2);
    EXPECT_EQ(shared().gReportConn, connections[0]);
    EXPECT_EQ(shared().gLookupConn, connections[1]);
    for (const auto& d : databases) {
        // The timeouts come from the host's database object, which the log shows being fetched
        // before OpenConnection. They are in place by the time the connection opens.
        EXPECT_EQ(d->connectionTimeout(), 25);
        EXPECT_EQ(d->commandTimeout(), 90);
        EXPECT_TRUE(d->isOpen());
    }
    // The password passes through; this system keeps no copy of its own.
    EXPECT_FALSE(connections[0]->properties.contains(QStringLiteral("SQLPassword")));

    // A second call changes nothing.
    hostConn->properties.insert(QStringLiteral("SQLServerName"), QStringLiteral("other"));
    // The changed server name would show in a new NewConnection line if the host were read again.
    // An empty log means the call ended at once.
    log->clear();
    rm.DefineConnection(hostConn);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(connections.size(), 2);
}

// What a failure leaves behind depends on where it happens. Before a connection is made nothing is
// kept and the host can try again; after that the stored report connection blocks every later
// attempt.
TEST_F(ReportManTest, DefineConnectionFailures)
{
    CReportMan rm;
    // Before Template: fails at NewConnection; nothing is kept, so a later call works.
    EXPECT_EQ(errorCode([&] { rm.DefineConnection(hostConn); }), Error::ObjectNotSet);
    EXPECT_EQ(shared().gReportConn, nullptr);
    EXPECT_EQ(shared().gLookupConn, nullptr);
    rm.setTemplate(hostSystem);

    // The login fails: the error reaches the host, the report connection stays (not open)
    // and every later call does nothing.
    failOpen = true;
    try {
        rm.DefineConnection(hostConn);
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectFailed);
    }
    // One connection was made and kept, and its failed opening kept the second from being made.
    ASSERT_EQ(connections.size(), 1);
    EXPECT_EQ(shared().gReportConn, connections[0]);
    EXPECT_FALSE(databases[0]->isOpen());
    EXPECT_EQ(shared().gLookupConn, nullptr);
    failOpen = false;
    // The login would work now, but gReportConn is set and the call does nothing. The count stays
    // at 1.
    rm.DefineConnection(hostConn);
    EXPECT_EQ(connections.size(), 1);

    // Without an object at all.
    core::resetSharedStateForTesting();
    // A system object is needed first. Without one the call could fail with the same code for that
    // reason, and the null connection would not be what is tested.
    rm.setTemplate(hostSystem);
    EXPECT_EQ(errorCode([&] { rm.DefineConnection(nullptr); }), Error::ObjectNotSet);
}

// ---- user, warehouse, title ----------------------------------------------------------

TEST_F(ReportManTest, UserAndWarehouseValuesAreReplacedAndTheTitleFollowsOnlyWhenRefreshed)
{
    CReportMan rm;
    rm.SetUserID(1, false, QStringLiteral("a"), QStringLiteral("شركت اول"), QStringLiteral("ip1"));
    rm.SetUserID(2, true, QStringLiteral("b"), QStringLiteral("شركت دوم"), QStringLiteral("ip2"));
    EXPECT_EQ(shared().gUserID, 2);
    EXPECT_TRUE(shared().gRepAccess);
    EXPECT_EQ(shared().gCompanyID, QStringLiteral("b"));
    EXPECT_EQ(shared().gServerIP, QStringLiteral("ip2"));
    EXPECT_EQ(shared().gReportTitle, QString()); // not until the title is refreshed
    rm.InitBaseData(1402, Currency::fromRaw(11010));
    // Later values replace the earlier ones; nothing from the first call is kept.
    rm.InitBaseData(1403, Currency::fromRaw(21010));
    EXPECT_EQ(shared().gSysYear, 1403);
    EXPECT_EQ(shared().gAnbarSN, Currency::fromRaw(21010));

    // Takes the place of the dialog this key opens, so that GetReport can finish without showing a
    // window.
    standInDialog(QStringLiteral("fRFilter"), {[](QWidget*) {}, {}});
    // GetReport is what copies the company name into the title. Until then SetUserID changes
    // gCompanyName alone.
    rm.GetReport(Currency(), QStringLiteral("ViewAllAsnad"), QString());
    EXPECT_EQ(shared().gReportTitle, QStringLiteral("شركت دوم"));

    // Writing the two Booleans changes nothing else.
    const core::SharedState before = shared();
    rm.setBlnSeperator(true);
    rm.setBlnSlash(true);
    // before is a copy, while shared() gives the live state, so the comparison would show a
    // change.
    EXPECT_EQ(shared().gReportTitle, before.gReportTitle);
    EXPECT_EQ(shared().gUserID, before.gUserID);
}

TEST_F(ReportManTest, InitialValuesOfTheSharedState)
{
    // Read straight after the fixture's reset, these are the values a host meets before its first
    // call.
    const core::SharedState& s = shared();
    EXPECT_EQ(s.gSystem, nullptr);
    EXPECT_EQ(s.gReportConn, nullptr);
    EXPECT_EQ(s.gLookupConn, nullptr);
    EXPECT_EQ(s.gUserID, 0);
    EXPECT_FALSE(s.gRepAccess);
    EXPECT_TRUE(s.gCompanyID.isEmpty() && s.gCompanyName.isEmpty() && s.gServerIP.isEmpty());
    EXPECT_EQ(s.gSysYear, 0);
    EXPECT_EQ(s.gAnbarSN.raw(), 0);
    EXPECT_TRUE(s.gReportTitle.isEmpty() && s.gReportUserName.isEmpty());
    EXPECT_EQ(s.gManiFest, nullptr);
    EXPECT_FALSE(s.blnGroupByTarafeSanad);
    CReportMan rm;
    EXPECT_FALSE(rm.blnSeperator());
    EXPECT_FALSE(rm.blnSlash());
}

// ---- apartments ----------------------------------------------------------------------

TEST_F(ReportManTest, ObjectsOfOneThreadShareTheirStateAndAnotherThreadHasItsOwn)
{
    CReportMan first;
    start(first);
    CReportMan second;
    // This object has no settings at all. Reading it would at least leave a line in the log that
    // start() cleared.
    second.setTemplate(std::make_shared<Scripted>(QStringLiteral("Another"), log));
    second.DefineConnection(hostConn);
    EXPECT_TRUE(log->isEmpty()); // both did nothing: the first one's objects are used
    EXPECT_EQ(second.Template(), first.Template());
    EXPECT_EQ(second.rpUserName(), QStringLiteral("كاربر"));

    core::SharedState* other = nullptr;
    QString otherUser = QStringLiteral("unset");
    bool otherSystemAbsent = false;
    // Joined at once, so the variables written in the thread can be read afterwards without a
    // lock.
    std::thread([&] {
        other = &shared();
        otherUser = shared().gReportUserName;
        otherSystemAbsent = shared().gSystem == nullptr;
    }).join();
    // The address is only compared. The state belonged to a thread that has ended, so the pointer
    // must not be followed.
    EXPECT_NE(other, &shared());
    EXPECT_EQ(otherUser, QString());
    EXPECT_TRUE(otherSystemAbsent);
}

// ---- Done ----------------------------------------------------------------------------

TEST_F(ReportManTest, DoneReleasesTheLookupConnectionAndSystemObjectOnce)
{
    int unloads = 0;
    // The callback captures a local variable by reference. TearDown's resetManagerServices removes
    // it, and nothing may call it after the test body has ended.
    core::installManagerServices({{}, {}, [&] {
        log->append(QStringLiteral("unload frmReportViewer"));
        ++unloads;
    }});
    // Held by pointer so that the test can release the object at a chosen moment, after Done was
    // called by hand.
    auto rm = std::make_shared<CReportMan>();
    start(*rm);
    rm->Done();
    // The lookup connection ends first, then the viewer is unloaded and the system object goes
    // last. The report connection has no Done line at all.
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Conn2.Done()"), QStringLiteral("unload frmReportViewer"),
                                 QStringLiteral("CSystem.Done()")}));
    EXPECT_EQ(shared().gLookupConn, nullptr);
    EXPECT_EQ(shared().gSystem, nullptr);
    EXPECT_EQ(rm->Template(), nullptr);
    EXPECT_EQ(shared().gReportConn, connections[0]); // the report connection stays open
    EXPECT_TRUE(databases[0]->isOpen());

    log->clear();
    rm->Done();
    rm.reset(); // releasing after Done does nothing more
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(unloads, 1);

    // Afterwards Template builds a new system object; DefineConnection still does nothing.
    CReportMan again;
    again.setTemplate(hostSystem);
    EXPECT_EQ(systems.size(), 2);
    again.DefineConnection(hostConn);
    // gReportConn is still set from before, so DefineConnection returns early and no new lookup
    // connection appears.
    EXPECT_EQ(connections.size(), 2);
    EXPECT_EQ(shared().gLookupConn, nullptr);
}

// The destructor does the work of Done if it has not been called. No viewer line is expected,
// because this test installs no unload service.
TEST_F(ReportManTest, ReleasingWithoutDonePerformsDone)
{
    {
        CReportMan rm;
        start(rm);
    }
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Conn2.Done()"), QStringLiteral("CSystem.Done()")}));
    EXPECT_EQ(shared().gSystem, nullptr);
}

// The three managers share one state. The first takes the lookup connection away, the third brings
// a new system object, and the second then finds a system object without a lookup connection.
TEST_F(ReportManTest, DoneWithoutLookupConnectionFailsAndKeepsTheSystemObject)
{
    CReportMan first;
    start(first);
    CReportMan second;
    first.Done();
    CReportMan third;
    third.setTemplate(hostSystem); // a new system object; no lookup connection any more
    log->clear();
    EXPECT_EQ(errorCode([&] { second.Done(); }), Error::ObjectNotSet);
    // The object counts as done even though its Done failed, so the second call returns without an
    // error and without touching anything.
    EXPECT_TRUE(second.isDone());
    EXPECT_NE(shared().gSystem, nullptr); // never released by this object
    EXPECT_EQ(errorCode([&] { second.Done(); }), 0);
    EXPECT_TRUE(log->isEmpty());
}

// ---- ShowReport ----------------------------------------------------------------------

TEST_F(ReportManTest, ShowReportNeedsAnAllocatedArrayWhateverTheName)
{
    CReportMan rm;
    start(rm);
    // Known, unknown and empty names fail alike, so the array is checked before the name is looked
    // at.
    for (const char* name : {"ResidOrHavaleh", "ListKala_2", "NoSuchReport", ""}) {
        // A default SafeArray has no storage at all. That is different from allocatedEmpty(),
        // which has storage for zero elements and is accepted.
        EXPECT_EQ(errorCode([&] { rm.ShowReport(QString::fromLatin1(name), QString(), SafeArray()); }),
                  Error::SubscriptOutOfRange) << name;
    }
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("ShowReport"), {QStringLiteral("Ersal"), QString(),
                                                                      com::toVariant(SafeArray())}); }),
              Error::SubscriptOutOfRange);
}

// A name that differs in letter case or by a space matches no report. It raises no error and
// leaves no trace: no layout is loaded and no procedure runs.
TEST_F(ReportManTest, NamesAreComparedExactly)
{
    CReportMan rm;
    start(rm);
    for (const char* cls : {"arResid", "arMojavez", "arListKala_2"})
        layout(QString::fromLatin1(cls));
    for (const char* name : {"residorhavaleh", "ResidOrHavaleh ", " ResidOrHavaleh", "RESIDORHAVALEH", "Listkala_2", ""})
        rm.ShowReport(QString::fromLatin1(name), QString(), params({1, 5}));
    EXPECT_TRUE(log->isEmpty());
    EXPECT_TRUE(reportConn().calls.isEmpty());
}

// These reports take nothing from the array, so zero elements are enough as long as the array is
// allocated.
TEST_F(ReportManTest, EmptyArrayIsAcceptedWhereNoElementIsRead)
{
    CReportMan rm;
    start(rm);
    const struct { const char* name; const char* layout; } cases[] = {
        {"MojavezKoroojAsAnbar", "arMojavez"}, {"MojavezKoroojAnbar", "arMojavez"}, {"Barnameh", "arAzmayesh"},
        {"ShomAnbarGardani", "arShomAnbarGardani"}, {"ListKala_2", "arListKala_2"}, {"Ersal", "arErsal"},
    };
    for (const auto& c : cases) {
        FakeLayout& l = layout(QString::fromLatin1(c.layout));
        // The first two names print through the same arMojavez layout, so the runs are counted
        // from the value before each call.
        const int before = l.runs;
        rm.ShowReport(QString::fromLatin1(c.name), QStringLiteral("select 1"), SafeArray::allocatedEmpty());
        EXPECT_EQ(l.runs, before + 1) << c.name;
    }
}

// These reports hand the host's text to the layout as its source. The report connection is not
// called, as the last check shows.
TEST_F(ReportManTest, LayoutsFedFromTheHostsText)
{
    CReportMan rm;
    start(rm);
    FakeLayout& mojavez = layout(QStringLiteral("arMojavez"));
    layout(QStringLiteral("arAzmayesh"));
    layout(QStringLiteral("arShomAnbarGardani"));

    rm.ShowReport(QStringLiteral("MojavezKoroojAsAnbar"), QStringLiteral("select * from a"), params({}));
    EXPECT_EQ(*log, (QStringList{QStringLiteral("arMojavez.Load"), QStringLiteral("arMojavez.Source=select * from a"),
                                 QStringLiteral("arMojavez.Run+Show")}));
    log->clear();
    rm.ShowReport(QStringLiteral("MojavezKoroojAnbar"), QStringLiteral("select * from b"), params({}));
    // The second name prints on the same layout but changes its title, captions and bound column
    // first. These settings come before the source and the run, so the pages already show them.
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("arMojavez.lblTitle2.Caption='مجوز خروج كالاي غير انباري'"),
                        QStringLiteral("arMojavez.lblName.Caption='كارخانه'"),
                        QStringLiteral("arMojavez.txtName.DataField='FactoryDsc'"),
                        QStringLiteral("arMojavez.lblSanadShomareh.Visible=False"),
                        QStringLiteral("arMojavez.Source=select * from b"),
                        QStringLiteral("arMojavez.Run+Show"),
                    })); // the loaded instance is used again, not loaded twice
    EXPECT_EQ(mojavez.runs, 2);
    log->clear();
    rm.ShowReport(QStringLiteral("Barnameh"), QStringLiteral("q1"), params({}));
    rm.ShowReport(QStringLiteral("ShomAnbarGardani"), QStringLiteral("q2"), params({}));
    EXPECT_EQ(*log, (QStringList{QStringLiteral("arAzmayesh.Load"), QStringLiteral("arAzmayesh.Source=q1"),
                                 QStringLiteral("arAzmayesh.Run+Show"), QStringLiteral("arShomAnbarGardani.Load"),
                                 QStringLiteral("arShomAnbarGardani.Source=q2"),
                                 QStringLiteral("arShomAnbarGardani.Run+Show")}));
    EXPECT_TRUE(reportConn().calls.isEmpty());
}

// The procedure runs before the layout is loaded. Its arguments and the layout's public texts are
// taken from the array by index, which the different lower bounds make visible.
TEST_F(ReportManTest, ProceduresRunFirstWithTheirArgumentsInOrder)
{
    CReportMan rm;
    start(rm);
    layout(QStringLiteral("arBargShomKala"));
    FakeLayout& a4 = layout(QStringLiteral("arBargShomKala_A4"));
    layout(QStringLiteral("arListKala_2"));
    layout(QStringLiteral("arErsal"));

    // Elements by their own index: in this array from 1, aParams(3) is the third element
    // and aParams(0) does not exist, which fails once the public strings are set.
    EXPECT_EQ(errorCode([&] { rm.ShowReport(QStringLiteral("BargShomKala"), QStringLiteral("7"),
                                            params({QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("t"), 9}, 1)); }),
              Error::SubscriptOutOfRange);
    // With lower bound 1, index 3 is "t" and index 2 is "n", so the procedure and the first text
    // succeed. Index 0 is missing, which stops the report before it gets a recordset.
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Conn1.SPRecordset('spr_BargShomKala', '7', 't')"),
                                 QStringLiteral("arBargShomKala.Load"),
                                 QStringLiteral("arBargShomKala.member strNoeAnbar='n'")}));
    log->clear();

    // ...and with lower bound 0, aParams(3) is the fourth element.
    rm.ShowReport(QStringLiteral("BargShomKala"), QStringLiteral("7"),
                  params({QStringLiteral("0312"), QStringLiteral("دوره"), QStringLiteral("مواد"), com::int16(4)}));
    // The 4s is a 16-bit 4: the element goes to the procedure in the type the host gave it. No
    // Load line follows, as the layout was loaded by the failed attempt.
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("Conn1.SPRecordset('spr_BargShomKala', '7', 4s)"),
                        QStringLiteral("arBargShomKala.member strNoeAnbar='مواد'"),
                        QStringLiteral("arBargShomKala.member strDoreh='0312'"),
                        QStringLiteral("arBargShomKala.member strDorehDsc='دوره'"),
                        QStringLiteral("arBargShomKala.Recordset"),
                        QStringLiteral("arBargShomKala.Run+Show"),
                    }));
    log->clear();
    // The indexes run from -1 to 3: "a" is -1, "b" is 0, "c" is 1, "d" is 2 and the number 5 is 3.
    // The procedure therefore gets 5.
    rm.ShowReport(QStringLiteral("BargShomKala_A4"), QStringLiteral("8"),
                  params({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), 5}, -1));
    EXPECT_EQ(log->value(0), QStringLiteral("Conn1.SPRecordset('spr_BargShomKala_A4', '8', 5)"));
    EXPECT_EQ(a4.members.value(QStringLiteral("strDoreh")).toString(), QStringLiteral("b")); // aParams(0)
    EXPECT_EQ(a4.members.value(QStringLiteral("strNoeAnbar")).toString(), QStringLiteral("d")); // aParams(2)

    log->clear();
    // Neither the text nor the array element may turn up in the log, because this procedure takes
    // no arguments.
    rm.ShowReport(QStringLiteral("ListKala_2"), QStringLiteral("ignored"), params({QStringLiteral("ignored")}));
    rm.ShowReport(QStringLiteral("Ersal"), QStringLiteral("1402"), params({}));
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("Conn1.SPRecordset('spr_ListKala_2')"),
                        QStringLiteral("arListKala_2.Load"), QStringLiteral("arListKala_2.Recordset"),
                        QStringLiteral("arListKala_2.Run+Show"),
                        QStringLiteral("Conn1.SPRecordset('spr_Ersal', '1402')"),
                        QStringLiteral("arErsal.Load"), QStringLiteral("arErsal.Recordset"),
                        QStringLiteral("arErsal.Run+Show"),
                    }));
}

// Follows one receipt from the array to the printed page, including the lookup that decides what
// the weight column shows.
TEST_F(ReportManTest, ResidOrHavalehFrame)
{
    CReportMan rm;
    start(rm);
    FakeLayout& resid = layout(QStringLiteral("arResid"));
    preferences = integerColumn(QStringLiteral("PrefInt1Value"), {1});
    // Element 0 is the key, raw 50000 or 5 as Currency. Element 1 is the transaction type, here as
    // text, which has to reach the layout as the 32-bit number 105.
    rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QStringLiteral("unused"),
                  params({currency(Currency::fromRaw(50000)), QStringLiteral("105")}, 0));
    // The procedure comes first, then the load. The connection is fetched for the preference
    // before the layout gets its members, and the weight column is changed after the recordset is
    // in place.
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("Conn1.SPRecordset('spr_ResidOrHavaleh_3', 5c, 5c, '1.101', 0s, 0s, 0s)"),
                        QStringLiteral("arResid.Load"),
                        QStringLiteral("Conn1.get Connection"),
                        QStringLiteral("arResid.member lngTarakoneshID=105"),
                        QStringLiteral("arResid.Recordset"),
                        QStringLiteral("arResid.fld_VazneTaghribi.DataField='fcode'"),
                        QStringLiteral("arResid.LblVazn.Caption='كد فروش'"),
                        QStringLiteral("arResid.Run+Show"),
                    }));
    // The arguments exactly: the key twice as given, the warehouse as decimal text, three
    // 16-bit zeros.
    const Call& sp = reportConn().calls.at(0);
    ASSERT_EQ(sp.args.size(), 7);
    EXPECT_TRUE(com::isCurrency(sp.args[1]));
    EXPECT_TRUE(com::isString(sp.args[3]));
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(com::isInt16(sp.args[i]) && sp.args[i].value<qint16>() == 0);
    EXPECT_TRUE(com::isInt32(resid.members.value(QStringLiteral("lngTarakoneshID"))));
    // One statement on the report connection's database; the lookup connection is not used for it.
    EXPECT_EQ(databases[0]->executed, QStringList{QStringLiteral(
        "select PrefInt1Value from preferences where PrefrenceId=10 or PreferenceKey='ForooshCode' ")});
    EXPECT_TRUE(resid.hasRecordset);
}

// The column changes for type 105 only, and then only if the preference has a row. A first row of
// 1 gives the sales code; 0 or NULL empties the column.
TEST_F(ReportManTest, ResidOrHavalehWeightColumnByTransactionAndPreference)
{
    struct Case {
        int transaction;
        // An empty optional is a row holding NULL, while an empty list is a result without rows.
        // The two are expected to behave differently.
        QList<std::optional<int>> preference; // rows of PrefInt1Value
        QStringList expected;                 // weight-column settings
    };
    const Case cases[] = {
        {105, {1}, {QStringLiteral("arResid.fld_VazneTaghribi.DataField='fcode'"), QStringLiteral("arResid.LblVazn.Caption='كد فروش'")}},
        {105, {0}, {QStringLiteral("arResid.fld_VazneTaghribi.DataField=''")}},
        {105, {std::nullopt}, {QStringLiteral("arResid.fld_VazneTaghribi.DataField=''")}},
        {105, {0, 1}, {QStringLiteral("arResid.fld_VazneTaghribi.DataField=''")}}, // the first row decides
        {105, {}, {}},  // an empty preferences table
        {5, {1}, {}},   // another transaction type
        {5, {}, {}},
    };
    CReportMan rm;
    start(rm);
    layout(QStringLiteral("arResid"));
    for (const Case& c : cases) {
        // The fake database reads this member when it is asked, so each case sees its own rows
        // over the same connection.
        preferences = integerColumn(QStringLiteral("PrefInt1Value"), c.preference);
        log->clear();
        rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QString(), params({1, c.transaction}));
        QStringList weight;
        // The fragment is found in both the field name and the label name, so the filter catches
        // every setting of the weight column.
        for (const QString& line : *log)
            if (line.contains(QLatin1String("Vazn")))
                weight << line;
        EXPECT_EQ(weight, c.expected) << c.transaction << " rows " << c.preference.size();
        // Whatever the preference says, the report still prints.
        EXPECT_EQ(log->last(), QStringLiteral("arResid.Run+Show"));
    }
}

// Element 0 picks the count's title and element 9 the paper. The elements from 2 to 7 fill header
// controls, and element 8 is added to the subject line.
TEST_F(ReportManTest, ShomareshHaChoosesItsPaperAndFillsItsHeader)
{
    CReportMan rm;
    start(rm);
    FakeLayout& fanFold = layout(QStringLiteral("arShomareshHa"));
    FakeLayout& a4 = layout(QStringLiteral("arShomareshHa_A4"));
    for (FakeLayout* l : {&fanFold, &a4}) {
        // A fake has no captions of its own. The subject needs one, since the shelf text is
        // appended to what stands there.
        l->controls.insert(QStringLiteral("lblNomber.Caption"), QStringLiteral("شمارش اول"));
        l->controls.insert(QStringLiteral("lblSubject.Caption"), QStringLiteral("ليست كالاهاي شمارش"));
    }
    // Ten elements with indexes 0 to 9. The "x" at index 1 is not used in the header, so it must
    // not appear in the log.
    auto args = [](const QVariant& count, const QVariant& fan) {
        return params({count, QStringLiteral("x"), QStringLiteral("0312"), QStringLiteral("دوره سوم"),
                       QStringLiteral("انبار 1"), QStringLiteral("مواد"), QStringLiteral("030101"),
                       QStringLiteral("باز"), QStringLiteral("قفسه 2"), fan});
    };
    rm.ShowReport(QStringLiteral("ShomareshHa"), QStringLiteral("select k"), args(1, true));
    // A count of 1 means the second count. The subject keeps its text and gets two spaces and
    // element 8 behind it.
    EXPECT_EQ(*log, (QStringList{
                        QStringLiteral("arShomareshHa.Load"),
                        QStringLiteral("arShomareshHa.lblNomber.Caption='شمارش دوم'"),
                        QStringLiteral("arShomareshHa.fldDoreh.Text='0312'"),
                        QStringLiteral("arShomareshHa.fldDorehDsc.Text='دوره سوم'"),
                        QStringLiteral("arShomareshHa.fldAnbar.Text='انبار 1'"),
                        QStringLiteral("arShomareshHa.fldNoeAnbar.Text='مواد'"),
                        QStringLiteral("arShomareshHa.fldDate.Text='030101'"),
                        QStringLiteral("arShomareshHa.lblVaziyat.Caption='باز'"),
                        QStringLiteral("arShomareshHa.lblSubject.Caption='ليست كالاهاي شمارش  قفسه 2'"),
                        QStringLiteral("arShomareshHa.Source=select k"),
                        QStringLiteral("arShomareshHa.Run+Show"),
                    }));

    // 0, 1 and 2 set the first, second and final title, and 3 leaves the caption alone. Fan-fold
    // paper needs a real True, or -1; an empty value and 1 both give A4.
    const struct { QVariant count; QVariant fan; FakeLayout* target; QString label; } cases[] = {
        {0, false, &a4, QStringLiteral("شمارش اول")},
        {2, QVariant(), &a4, QStringLiteral("شمارش نهايي")},
        {3, -1, &fanFold, QStringLiteral("keep")},       // -1 is True
        {1, 1, &a4, QStringLiteral("شمارش دوم")},        // 1 is not True
    };
    for (const auto& c : cases) {
        // A marker text, so that a caption the manager did not write can be told from one it set
        // to its usual text.
        c.target->controls.insert(QStringLiteral("lblNomber.Caption"), QStringLiteral("keep"));
        const int runs = c.target->runs;
        rm.ShowReport(QStringLiteral("ShomareshHa"), QString(), args(c.count, c.fan));
        EXPECT_EQ(c.target->runs, runs + 1) << c.count.toInt();
        EXPECT_EQ(c.target->control(QStringLiteral("lblNomber"), QStringLiteral("Caption")).toString(), c.label);
    }

    // Fewer than ten elements: aParams(9) fails before any layout is touched.
    log->clear();
    // Three elements cover the count but not the paper choice at index 9. That is read first, so
    // no layout is loaded or half filled.
    EXPECT_EQ(errorCode([&] { rm.ShowReport(QStringLiteral("ShomareshHa"), QString(), params({0, 1, 2})); }),
              Error::SubscriptOutOfRange);
    EXPECT_TRUE(log->isEmpty());
}

// A report whose layout is missing must say so by name, before the procedure runs on the server.
TEST_F(ReportManTest, UnregisteredReportsAreRefusedClearly)
{
    CReportMan rm;
    start(rm);
    // Each name's layout unregistered here, whether or not it is built.
    for (const char* cls : {"arResid", "arMojavez", "arAzmayesh", "arShomareshHa", "arShomareshHa_A4", "arBargShomKala",
                            "arListKala_2", "arErsal"})
        absentLayout(QString::fromLatin1(cls));
    for (const char* name : {"ResidOrHavaleh", "MojavezKoroojAnbar", "Barnameh", "ShomareshHa", "BargShomKala", "ListKala_2", "Ersal"}) {
        try {
            // Ten elements are enough for each of these reports, so the error cannot come from a
            // missing index. The False at the end selects the A4 count sheet.
            rm.ShowReport(QString::fromLatin1(name), QString(),
                          params({0, 0, 0, 0, 0, 0, 0, 0, 0, false}));
            ADD_FAILURE() << "no error for " << name;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::NotAvailable);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(name))) << name;
            EXPECT_TRUE(e.description().contains(QStringLiteral("موجود نيست")));
        }
    }
    EXPECT_TRUE(reportConn().calls.isEmpty()); // no procedure runs for a layout that cannot print
}

// The manager passes errors on unchanged. How far the log got shows at which step each report
// stopped.
TEST_F(ReportManTest, FailuresReachTheHostAndLoadedLayoutsStay)
{
    CReportMan rm;
    start(rm);
    layout(QStringLiteral("arResid"));
    // Replaces the method on the connection already in use, so the failure comes from the
    // procedure call itself.
    reportConn().methods.insert(QStringLiteral("SPRecordset"), [](const QVariantList&) -> QVariant {
        throw db::DbError(db::DbError::Kind::Statement, db::Engine::SqlServer, QStringLiteral("no such procedure"));
    });
    EXPECT_THROW(rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QString(), params({1, 105})), db::DbError);
    // The procedure comes before the layout, so its failure leaves nothing loaded.
    EXPECT_FALSE(log->contains(QStringLiteral("arResid.Load")));

    // A transaction type that is no number fails at its conversion, after the layout loaded.
    reportConn().methods.insert(QStringLiteral("SPRecordset"), [this](const QVariantList&) {
        return QVariant::fromValue(procedureResult);
    });
    EXPECT_EQ(errorCode([&] { rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QString(), params({1, QStringLiteral("x")})); }),
              Error::ConversionFailed);
    // The layout stays loaded after the failure but is not run, so no unfinished report appears.
    EXPECT_TRUE(log->contains(QStringLiteral("arResid.Load")));
    EXPECT_FALSE(log->contains(QStringLiteral("arResid.Run+Show")));

    // Without a report connection.
    core::resetSharedStateForTesting();
    EXPECT_EQ(errorCode([&] { rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QString(), params({1, 5})); }),
              Error::ObjectNotSet);
}

// ---- GetReport and ShowReportForm -----------------------------------------------------

namespace {

// Makes dialog entries that write to the log instead of opening windows.
struct DialogRecorder {
    CallLog log;
    // Only a general dialog gets setReportName. For the others it stays empty, so the manager has
    // to do without it.
    core::ReportDialog entry(const QString& cls, bool general)
    {
        core::ReportDialog d;
        // The callbacks keep their own reference to the log and do not depend on the recorder's
        // lifetime.
        auto l = log;
        // The owner's object name goes into the log, so a test can see which window was passed and
        // not just that there was one.
        d.show = [l, cls](QWidget* owner) {
            l->append(cls + (owner ? QStringLiteral(".Show owned by ") + owner->objectName() : QStringLiteral(".Show")));
        };
        if (general)
            d.setReportName = [l, cls](const QString& name) { l->append(cls + QStringLiteral(".ReportName=") + name); };
        return d;
    }
};

} // namespace

TEST_F(ReportManTest, EveryKeyOpensItsDialogAndTheGeneralOnesGetTheirName)
{
    DialogRecorder rec{log};
    for (const auto& k : core::kReportKeys) {
        const QString cls = QString::fromLatin1(k.dialogClass);
        if (!dialogsStoodIn.contains(cls))
            standInDialog(cls, rec.entry(cls, cls == QLatin1String("frmReport") || cls == QLatin1String("frmReportRiali")));
    }
    EXPECT_EQ(dialogsStoodIn.size(), 23);
    CReportMan rm;
    for (const auto& k : core::kReportKeys) {
        log->clear();
        rm.GetReport(Currency::fromInt(7), QString::fromLatin1(k.key), QStringLiteral("ignored"));
        const QString cls = QString::fromLatin1(k.dialogClass);
        // Every dialog is shown, but just the two general ones are told the key, and only after
        // they are shown. The third argument of GetReport leaves no trace in the log.
        QStringList expected{cls + QStringLiteral(".Show")};
        if (cls == QLatin1String("frmReport") || cls == QLatin1String("frmReportRiali"))
            expected << cls + QStringLiteral(".ReportName=") + QString::fromLatin1(k.key);
        EXPECT_EQ(*log, expected) << k.key;
    }
    // Keys outside the table, including a table key in small letters and the empty key.
    for (const QString& key : {QStringLiteral("viewallasnad"), QStringLiteral("Kardex"), QString()}) {
        // A key that matches nothing opens frmReport and is passed on as it came, even when empty.
        // "viewallasnad" lands here because keys are compared with their letter case.
        log->clear();
        rm.call(QStringLiteral("GetReport"), {currency(Currency()), key, QString()});
        EXPECT_EQ(*log, (QStringList{QStringLiteral("frmReport.Show"), QStringLiteral("frmReport.ReportName=") + key}));
    }
}

// The title is refreshed before the dialog is looked up, so it is right even if no dialog opens.
TEST_F(ReportManTest, GetReportRefreshesTheTitleEvenWhenTheDialogFails)
{
    CReportMan rm;
    rm.SetUserID(1, true, QString(), QStringLiteral("شركت نمونه"), QString());
    // The stock summary dialog unregistered here, whether or not it is built.
    absentDialog(QStringLiteral("ffRsarjam"));
    try {
        rm.GetReport(Currency(), QStringLiteral("ViewSarjam"), QString());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::NotAvailable);
        // The message names the key the host asked for, which is what a user can recognise.
        EXPECT_TRUE(e.description().contains(QStringLiteral("ViewSarjam")));
    }
    EXPECT_EQ(shared().gReportTitle, QStringLiteral("شركت نمونه"));

    // A dialog whose loading fails: the error reaches the host as it is.
    standInDialog(QStringLiteral("ffRsarjam"), {[](QWidget*) {
        throw db::DbError(db::DbError::Kind::Statement, db::Engine::SqlServer, QStringLiteral("lists"));
    }, {}});
    EXPECT_THROW(rm.GetReport(Currency(), QStringLiteral("ViewSarjam"), QString()), db::DbError);
}

// ShowReportForm opens frmReport without telling it a report name, so the expected log has Show
// lines and no ReportName line.
TEST_F(ReportManTest, ShowReportFormOpensTheGeneralDialogOwnedAndKeepsItsName)
{
    DialogRecorder rec{log};
    standInDialog(QStringLiteral("frmReport"), rec.entry(QStringLiteral("frmReport"), true));
    CReportMan rm;
    rm.SetUserID(1, true, QString(), QStringLiteral("شركت"), QString());
    rm.GetReport(Currency(), QStringLiteral("MoghaEnteAnbars"), QString());
    log->clear();
    QWidget host;
    host.setObjectName(QStringLiteral("frmMain"));
    rm.ShowReportForm(&host);
    rm.ShowReportForm();
    rm.call(QStringLiteral("ShowReportForm"));
    // An argument marked as missing counts as one left out: the dialog is shown without an owner.
    rm.call(QStringLiteral("ShowReportForm"), {com::missing()});
    // The owner may arrive as a QObject or as a QWidget pointer; both lead to the same window.
    rm.call(QStringLiteral("ShowReportForm"), {QVariant::fromValue<QObject*>(&host)});
    rm.call(QStringLiteral("ShowReportForm"), {QVariant::fromValue<QWidget*>(&host)});
    EXPECT_EQ(*log, (QStringList{QStringLiteral("frmReport.Show owned by frmMain"), QStringLiteral("frmReport.Show"),
                                 QStringLiteral("frmReport.Show"), QStringLiteral("frmReport.Show"),
                                 QStringLiteral("frmReport.Show owned by frmMain"),
                                 QStringLiteral("frmReport.Show owned by frmMain")}));
    EXPECT_EQ(shared().gReportTitle, QStringLiteral("شركت"));
    // A number is no window, and it is refused instead of being taken for a missing owner.
    EXPECT_EQ(errorCode([&] { rm.call(QStringLiteral("ShowReportForm"), {5}); }), Error::TypeMismatch);
}

// ---- stand-ins -------------------------------------------------------------------------

TEST(ReportRegistry, StandInsPutBackWhatTheyReplaced)
{
    const QString cls = QStringLiteral("frmStandInProbe");
    QStringList shown;
    // Each entry writes its own name when shown, so the list tells which registration was in
    // force.
    auto entry = [&shown](const QString& who) {
        core::ReportDialog d;
        d.show = [&shown, who](QWidget*) { shown << who; };
        return d;
    };
    core::registerDialog(cls, entry(QStringLiteral("real")));
    {
        core::ScopedDialogStandIn first(cls, entry(QStringLiteral("first")));
        {
            core::ScopedDialogStandIn absent(cls, {});
            EXPECT_FALSE(core::isDialogRegistered(cls));
            EXPECT_EQ(errorCode([&] { core::reportDialog(cls, QStringLiteral("Probe")); }), Error::NotAvailable);
        }
        core::reportDialog(cls, QStringLiteral("Probe")).show(nullptr);
    }
    core::reportDialog(cls, QStringLiteral("Probe")).show(nullptr);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("first"), QStringLiteral("real")}));
    // There is no fixture here to tidy up, and the probe class would otherwise stay registered for
    // the tests that follow.
    core::unregisterDialog(cls);

    // Over nothing, a stand-in leaves nothing behind.
    {
        core::ScopedDialogStandIn over(cls, entry(QStringLiteral("only")));
        EXPECT_TRUE(core::isDialogRegistered(cls));
    }
    EXPECT_FALSE(core::isDialogRegistered(cls));

    // Layouts the same way.
    FakeLayout real(QStringLiteral("arStandInProbe"), std::make_shared<QStringList>());
    FakeLayout fake(QStringLiteral("arStandInProbe"), std::make_shared<QStringList>());
    core::registerLayout(QStringLiteral("arStandInProbe"), [&]() -> core::NamedLayout& { return real; });
    {
        core::ScopedLayoutStandIn s(QStringLiteral("arStandInProbe"), [&]() -> core::NamedLayout& { return fake; });
        EXPECT_EQ(&core::loadLayout(QStringLiteral("arStandInProbe"), QStringLiteral("P")), &fake);
    }
    EXPECT_EQ(&core::loadLayout(QStringLiteral("arStandInProbe"), QStringLiteral("P")), &real);
    core::unregisterLayout(QStringLiteral("arStandInProbe"));
}

// The error carries both the key that was asked for and the class that is missing. Names used
// nowhere else make sure that nothing is registered for them.
TEST(ReportRegistry, ClassesThatAreNeverRegisteredAreRefusedByName)
{
    try {
        core::reportDialog(QStringLiteral("frmNeverRegistered"), QStringLiteral("NoSuchKey"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::NotAvailable);
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoSuchKey")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("frmNeverRegistered")));
    }
    EXPECT_EQ(errorCode([] { core::loadLayout(QStringLiteral("arNeverRegistered"), QStringLiteral("NoSuchName")); }),
              Error::NotAvailable);
}
