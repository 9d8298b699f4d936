// CConnection: the engine chosen by the settings file, the login handed to the database
// layer, stored-procedure values, and the binding of data combos.

#include "platform/controls/data_combo.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/system.h"
#include "tests/platform/inhouse/fake_connection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using inhouse::CConnection;
using test::FakeConnection;

namespace {

// Every connection the objects make is a FakeConnection, kept here for the test to look at.
class Fakes {
public:
    // The factory is shared by all CConnection objects, so the old one is kept and put back at the
    // end. The lambda holds this pointer, which is why the tests declare Fakes before their
    // connections: it is then destroyed after them.
    Fakes()
    {
        previous_ = CConnection::setFactory([this](db::Engine e) {
            auto c = std::make_unique<FakeConnection>(e);
            // The bare pointer is noted before ownership passes to the caller.
            made.append(c.get());
            return c;
        });
    }
    ~Fakes() { CConnection::setFactory(std::move(previous_)); }
    // In order of creation and not owned: an entry may be used only while the connection object
    // that holds the fake still keeps it.
    QList<FakeConnection*> made;

private:
    CConnection::Factory previous_;
};

// Each call in the same directory overwrites the same host.ini. The file is flushed and closed
// when f goes out of scope, so the text is complete on disk before a connection reads it.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("host.ini");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

// One settings file and what must come of it. Port 0 is the expected value when the file gives no
// port.
struct EngineCase {
    const char* ini;         // nullptr: no file at all
    bool sectionHasDbName;
    db::Engine engine;
    int port;
    const char* driver;
};

class EngineChoice : public ::testing::TestWithParam<EngineCase> {};

// Follows the settings from the file to the database layer. The engine is checked twice, once as
// the factory received it and once in the parameters of the open call, because the two could
// differ. The login has to arrive unchanged whatever the file says.
TEST_P(EngineChoice, SettingsFileNamesTheEngine)
{
    const EngineCase& c = GetParam();
    QTemporaryDir dir;
    Fakes fakes;
    CConnection conn("/tmp/pgsocket", "Anbar", "reporter", "s3cret");
    // The directory is new for each case, so missing.ini cannot exist.
    conn.setIniFileName(c.ini ? writeIni(dir, c.ini) : dir.filePath("missing.ini"));
    conn.setIniFileSectionHasDBName(c.sectionHasDbName);
    conn.openConnection();
    // ASSERT and not EXPECT, since the lines below index into the list.
    ASSERT_EQ(fakes.made.size(), 1);
    EXPECT_EQ(fakes.made[0]->engine(), c.engine);
    ASSERT_EQ(fakes.made[0]->opened.size(), 1);
    const db::ConnectionParams& p = fakes.made[0]->opened[0];
    EXPECT_EQ(p.engine, c.engine);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.odbcDriver, QString::fromUtf8(c.driver));
    EXPECT_EQ(p.server, QStringLiteral("/tmp/pgsocket"));
    EXPECT_EQ(p.database, QStringLiteral("Anbar"));
    EXPECT_EQ(p.user, QStringLiteral("reporter"));
    EXPECT_EQ(p.password, QStringLiteral("s3cret"));
}

// No file, or a file without the wanted section, gives SQL Server. Section, key and engine name
// match in any case. The last two rows form a pair in which only the flag decides the section.
// Both expect PostgreSQL, because SQL Server is also the default and would not prove that the
// section was read.
INSTANTIATE_TEST_SUITE_P(
    Ini, EngineChoice,
    ::testing::Values(
        EngineCase{nullptr, false, db::Engine::SqlServer, 0, ""},
        EngineCase{"[Other]\nEngine=PostgreSQL\n", false, db::Engine::SqlServer, 0, ""},
        EngineCase{"[Database]\nEngine=PostgreSQL\nPort=5433\n", false, db::Engine::PostgreSQL, 5433, ""},
        EngineCase{"[database]\nengine=postgresql\n", false, db::Engine::PostgreSQL, 0, ""},
        EngineCase{"[Database]\nEngine=SQLServer\nDriver=FreeTDS\nPort=1433\n", false, db::Engine::SqlServer, 1433, "FreeTDS"},
        // With IniFileSectionHasDBName the section is named as the database.
        EngineCase{"[Database]\nEngine=SQLServer\n[Anbar]\nEngine=PostgreSQL\n", true, db::Engine::PostgreSQL, 0, ""},
        EngineCase{"[Database]\nEngine=PostgreSQL\n[Anbar]\nEngine=SQLServer\n", false, db::Engine::PostgreSQL, 0, ""}));

TEST(CConnection, UnknownEngineOrBadPortIsAClearErrorAndOpensNothing)
{
    QTemporaryDir dir;
    Fakes fakes;
    // The second text names a valid engine, so only its port can cause the error.
    for (const char* ini : {"[Database]\nEngine=Oracle\n", "[Database]\nEngine=PostgreSQL\nPort=abc\n"}) {
        CConnection conn("srv", "db", "u", "p");
        conn.setIniFileName(writeIni(dir, ini));
        try {
            conn.openConnection();
            // FAIL returns from the whole test and throws nothing, so the catch below does not
            // swallow it.
            FAIL() << "opened with " << ini;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.code(), com::Error::InvalidArgument);
            EXPECT_EQ(e.source(), QStringLiteral("CConnection"));
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // The settings are checked before the factory is asked, so not even an unopened connection was
    // made in either round.
    EXPECT_TRUE(fakes.made.isEmpty());
}

TEST(CConnection, TimeoutsSetBeforeOpeningSurviveAnEngineChangeOfTheSettings)
{
    QTemporaryDir dir;
    Fakes fakes;
    CConnection conn("srv", "db", "u", "p");
    conn.setIniFileName(writeIni(dir, "[Database]\nEngine=PostgreSQL\n"));
    // Asking for the connection already creates one, for PostgreSQL, and the timeouts are set on
    // that object.
    conn.connection()->setConnectionTimeout(7);
    conn.connection()->setCommandTimeout(600);
    // The path is the same as before and only the text has changed, so the file has to be read
    // again for the new engine to be noticed.
    conn.setIniFileName(writeIni(dir, "[Database]\nEngine=SQLServer\n"));
    conn.openConnection();
    // The second connection replaces the first, which is why the timeouts must be carried over: 7
    // and 600 were set on made[0] but are expected in the parameters that made[1] is opened with.
    ASSERT_EQ(fakes.made.size(), 2);
    EXPECT_EQ(conn.connection()->engine(), db::Engine::SqlServer);
    const db::ConnectionParams& p = fakes.made[1]->opened.at(0);
    EXPECT_EQ(p.connectionTimeout, 7);
    EXPECT_EQ(p.commandTimeout, 600);
}

TEST(CConnection, FailedLoginNamesNoPassword)
{
    Fakes fakes;
    CConnection conn("srv", "db", "u", "VerySecret1");
    // Creates the fake ahead of time, so that it can be told to fail before openConnection uses
    // it.
    conn.connection();
    fakes.made[0]->failOpen = true;
    try {
        conn.openConnection();
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_FALSE(e.description().contains("VerySecret1"));
        // The text of what() is checked as well as the description, since either may end up in a
        // log or a message box.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("VerySecret1"));
    }
}

TEST(CConnection, LateBoundPropertiesAndConnection)
{
    Fakes fakes;
    inhouse::CSystem system;
    // The object comes from CSystem and is used by member name only, as a late-bound caller would.
    // Names match in any case, as sqldatabasename shows.
    com::ObjectPtr conn = com::toObject(system.call("NewConnection", {"srv", "Anbar", "u", "pw"}));
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->get("SQLServerName").toString(), QStringLiteral("srv"));
    EXPECT_EQ(conn->get("sqldatabasename").toString(), QStringLiteral("Anbar"));
    EXPECT_EQ(conn->get("SQLUserId").toString(), QStringLiteral("u"));
    EXPECT_EQ(conn->get("SQLPassword").toString(), QStringLiteral("pw"));
    conn->put("IniFileName", "/nowhere/host.ini");
    conn->put("IniFileSectionHasDBName", false);
    EXPECT_EQ(conn->get("IniFileName").toString(), QStringLiteral("/nowhere/host.ini"));
    EXPECT_FALSE(conn->get("IniFileSectionHasDBName").toBool());
    // A shared pointer, so the test can still ask for the state after Done has let go of the
    // connection.
    auto db = conn->get("Connection").value<std::shared_ptr<db::Connection>>();
    ASSERT_TRUE(db);
    // Set on the object the property returned. The 45 turning up in the open call shows that
    // OpenConnection opens this same object and not a fresh one.
    db->setCommandTimeout(45);
    conn->call("OpenConnection");
    EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(fakes.made.at(0)->opened.at(0).commandTimeout, 45);
    conn->call("Done");
    EXPECT_FALSE(db->isOpen());
}

// --- stored procedures -----------------------------------------------------------------

TEST(SPRecordset, PassesZeroOneAndSeventeenValuesInOrder)
{
    Fakes fakes;
    CConnection conn("srv", "db", "u", "p");
    conn.connection();
    FakeConnection* fake = fakes.made[0];
    // The fake answers procedure calls with this recordset, which lets the test follow the result
    // back to the caller.
    fake->procedureResult = test::makeRecordset({{"KalaCode", db::FieldType::Text}}, {{"0001"}});

    // Odd places hold texts and even places 16-bit integers: v1, 2, v3, 4 and so on up to v17. A
    // swapped or converted value would show in the comparison.
    QVariantList seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen << (i % 2 ? QVariant(QStringLiteral("v%1").arg(i)) : QVariant::fromValue(qint16(i)));
    // Through the member table, as the dialogs call it.
    QVariant none = conn.call("SPRecordset", {"spr_A"});
    // One text with a comma and blanks in it must stay one value, neither split nor trimmed.
    QVariant one = conn.call("SPRecordset", {"spr_B", " 1.101 , 2.101"});
    // The procedure name comes first and the list is appended item by item, giving 18 entries.
    QVariantList all{"spr_C"};
    all << seventeen;
    QVariant many = conn.call("SPRecordset", all);

    ASSERT_EQ(fake->calls.size(), 3);
    EXPECT_EQ(fake->calls[0].name, QStringLiteral("spr_A"));
    EXPECT_TRUE(fake->calls[0].args.isEmpty());
    EXPECT_EQ(fake->calls[1].args, QVariantList{" 1.101 , 2.101"});
    EXPECT_EQ(fake->calls[2].args, seventeen);
    // Place 1 holds the 16-bit 2. Comparing values alone could miss a change of integer type, so
    // the type is checked too.
    EXPECT_EQ(fake->calls[2].args[1].metaType(), QMetaType::fromType<qint16>());
    // The result is the procedure's open recordset.
    db::Recordset rs = many.value<db::Recordset>();
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.value(u"kalacode").toString(), QStringLiteral("0001"));

    // Seventeen values are the limit. One more is refused before it reaches the database, so the
    // fake still counts three calls.
    all << "eighteenth";
    EXPECT_THROW(conn.call("SPRecordset", all), com::Error);
    EXPECT_EQ(fake->calls.size(), 3);
}

TEST(SPRecordset, NullStaysNullWhileMissingAndEmptyLeaveTheDefault)
{
    Fakes fakes;
    CConnection conn("srv", "db", "u", "p");
    conn.connection();
    // Five kinds of value in one call: Null, a left-out argument, an empty variant, a currency and
    // an empty text. Null goes through as it is, while the empty variant becomes a left-out
    // argument, so that the procedure's own default applies.
    conn.spRecordset("spr_SarJamRiali_1", {com::null(), com::missing(), QVariant(), com::currency(com::Currency::fromRaw(11010)), ""});
    const QVariantList& a = fakes.made[0]->calls.at(0).args;
    ASSERT_EQ(a.size(), 5);
    EXPECT_TRUE(com::isNull(a[0]));
    EXPECT_TRUE(com::isMissing(a[1]));
    EXPECT_TRUE(com::isMissing(a[2]));
    EXPECT_EQ(a[3].value<com::Currency>(), com::Currency::fromRaw(11010));
    EXPECT_EQ(a[4].toString(), QString()); // an empty text is a value
    // A left-out value could also read as empty text, so the check above is not enough to tell the
    // two apart.
    EXPECT_FALSE(com::isMissing(a[4]));
}

// --- data combos -------------------------------------------------------------------------

const QString ItemSql = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");

// Raw currency counts ten-thousandths, so 11010 is 1.101. The serial, the code and the shown text
// differ in every row, which makes it plain which column a check has read.
db::Recordset items()
{
    return test::makeRecordset({{"KalaSN", db::FieldType::Currency}, {"KalaCode", db::FieldType::Text}, {"Dsc", db::FieldType::Text}},
                               {{com::currency(com::Currency::fromRaw(11010)), "1001", QStringLiteral("1001 - پيچ")},
                                {com::currency(com::Currency::fromRaw(21010)), "1002", QStringLiteral("1002 - مهره")},
                                {com::currency(com::Currency::fromRaw(31010)), "2001", QStringLiteral("2001 - واشر")}});
}

TEST(BindComponent, FillsTheComboAndGivesTheCurrentRecord)
{
    Fakes fakes;
    // Two connection objects on purpose: the combo is bound through lookup, then read and released
    // through report. The binding must therefore be found from the combo and not from the object
    // that made it.
    CConnection lookup("srv", "db", "u", "p"), report("srv", "db", "u", "p");
    lookup.connection();
    // The fake finds its answer by the statement text, so the combo has to be filled with exactly
    // this query.
    fakes.made[0]->results[ItemSql] = items();
    controls::DataCombo combo;
    combo.setObjectName("dcmbFKala");
    // The item combos' call: the fifth value left out, then 3 and 3.
    lookup.call("BindComponent", {QVariant::fromValue<QObject*>(&combo), ItemSql, "KalaCode", "Dsc", com::missing(),
                                  qint16(3), qint16(3)});
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("2001 - واشر"));
    EXPECT_EQ(combo.searchMinChars(), 3);
    EXPECT_EQ(combo.searchMode(), 3);
    // The left-out fifth value is the code column, so typed codes have no column to be looked up
    // in.
    EXPECT_EQ(combo.codeColumn(), QString());

    // Nothing chosen: no current record.
    EXPECT_FALSE(lookup.call("ComponentCurrentRecord", {QVariant::fromValue<QObject*>(&combo)}).isValid());
    // The bound column is KalaCode and the list column Dsc: setting the one makes the combo show
    // the other.
    combo.setBoundText("1002");
    EXPECT_EQ(combo.Text(), QStringLiteral("1002 - مهره"));
    QVariant rec = report.call("ComponentCurrentRecord", {QVariant::fromValue<QObject*>(&combo)});
    ASSERT_TRUE(rec.canConvert<db::Recordset>());
    db::Recordset rs = rec.value<db::Recordset>();
    EXPECT_EQ(rs.value(u"kalaCode").toString(), QStringLiteral("1002"));
    // KalaSN is neither bound nor listed, so the record must be the whole row of the query.
    EXPECT_EQ(rs.value(u"KalaSN").value<com::Currency>(), com::Currency::fromRaw(21010));

    // A typed item code that matches no entry: no record (the caller reads the text).
    combo.setText("1002");
    // "1002" is a valid code, but the entry's text is "1002 - مهره". Typing it also drops the
    // earlier choice; otherwise the old record would come back here.
    EXPECT_FALSE(report.componentCurrentRecord(&combo).has_value());

    // Released through the other connection object.
    report.call("UnboundComponent", {QVariant::fromValue<QObject*>(&combo)});
    EXPECT_FALSE(combo.isBound());
    EXPECT_EQ(combo.count(), 0);
    // Asking a released combo gives no record and no error.
    EXPECT_FALSE(report.componentCurrentRecord(&combo).has_value());
}

TEST(BindComponent, TableNameCodeColumnAndMissingColumns)
{
    Fakes fakes;
    CConnection conn("srv", "db", "u", "p");
    conn.connection();
    FakeConnection* fake = fakes.made[0];
    // bindComponent accepts a bare table name and turns it into a SELECT of all columns, the text
    // under which the fake keeps this result.
    fake->results["SELECT * FROM aNoeAnbar"] = test::makeRecordset(
        {{"NoeAnbarSN", db::FieldType::Currency}, {"NoeAnbarCode", db::FieldType::Text}, {"Dsc", db::FieldType::Text}},
        {{com::currency(com::Currency::fromRaw(11010)), "5", QStringLiteral("مواد اوليه")},
         {com::currency(com::Currency::fromRaw(21010)), "7", QStringLiteral("كالاي ساخته شده")}});
    controls::DataCombo combo;
    conn.bindComponent(&combo, "aNoeAnbar", "NoeAnbarSN", "Dsc", "NoeAnbarCode");
    EXPECT_EQ(fake->executed.last(), QStringLiteral("SELECT * FROM aNoeAnbar"));
    EXPECT_EQ(combo.codeColumn(), QStringLiteral("NoeAnbarCode"));
    // The table has the code as "7". A leading zero must not prevent the match, and the bound
    // value becomes that row's serial, raw 21010, as the text 2.101.
    combo.setText("07");
    EXPECT_TRUE(combo.resolveTypedCode());
    EXPECT_EQ(combo.BoundText(), QStringLiteral("2.101"));

    // A code column the query does not return is no error; it just is not offered.
    const QString rights = QStringLiteral("SELECT anbarsn,Dsc From aAnbar WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 5 And Enabled = 1 )");
    fake->results[rights] = test::makeRecordset({{"anbarsn", db::FieldType::Currency}, {"Dsc", db::FieldType::Text}},
                                                {{com::currency(com::Currency::fromRaw(11010)), QStringLiteral("مركزي")}});
    // Binding the same combo again replaces the earlier binding. Its code column has to be cleared
    // too, or NoeAnbarCode would still be searched. AnbarSN finds anbarsn because column names
    // match in any case.
    conn.bindComponent(&combo, rights, "AnbarSN", "Dsc", "AnbarCode");
    EXPECT_EQ(combo.codeColumn(), QString());
    combo.setBoundText("1.101");
    EXPECT_EQ(combo.Text(), QStringLiteral("مركزي"));

    // A bound or list column the query does not return is.
    try {
        // Without a list column there would be nothing to show, so this is an error, and its text
        // has to name the column that was not found.
        conn.bindComponent(&combo, rights, "AnbarSN", "Name");
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_TRUE(e.description().contains("Name"));
    }
    // Not a data combo.
    QObject plain;
    EXPECT_THROW(conn.call("BindComponent", {QVariant::fromValue(&plain), rights, "AnbarSN", "Dsc"}), com::Error);
    // Component, query and bound column alone are too few: the list column is required, and only
    // the values after it may be left out.
    EXPECT_THROW(conn.call("BindComponent", {QVariant::fromValue<QObject*>(&combo), rights, "AnbarSN"}), com::Error);
}

} // namespace
