// CConnection on the test database: opened through its settings file, combos bound from real
// queries, and stored-procedure values reaching the server.

#include "platform/controls/data_combo.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/system.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// Each test gets its own connection object and fresh temp tables. Temp tables exist only in the
// session that created them, so queries on zt_anbar and zt_kala must go through db or conn; direct
// is another session and sees only the permanent tables.
class TestDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT returns from SetUp and gtest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(dir.isValid());
        const db::ConnectionParams p = test::testDatabaseParams();
        const QString ini = dir.filePath("anbar.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(p.port).toUtf8());
        // Closing flushes the text to disk, so the settings are complete before OpenConnection
        // needs them.
        f.close();
        // The host's objects: a system object by ProgID and a connection it makes.
        inhouse::registerClasses();
        system = com::Registry::create("Kestrum.CSystem");
        conn = com::toObject(system->call("NewConnection", {p.server, p.database, p.user, p.password}));
        ASSERT_TRUE(conn);
        // The file name and section form have to be set before OpenConnection; the section written
        // above is plain [Database], with no database name in it.
        conn->put("IniFileName", ini);
        conn->put("IniFileSectionHasDBName", false);
        conn->call("OpenConnection");
        direct = test::openTestDatabase();
        // Rows of our own, on the connection object's session (temp tables), so that the
        // test does not depend on the sample data's scale.
        db = conn->get("Connection").value<std::shared_ptr<db::Connection>>();
        ASSERT_TRUE(db);
        // The codes all have two characters, so ordering them as text gives the same order as the
        // numbers: 10, 20, 30, 40.
        db->execute("CREATE TEMP TABLE zt_anbar (AnbarSN numeric(18,3), AnbarCode varchar(10), Dsc varchar(100))");
        db->execute(QStringLiteral("INSERT INTO zt_anbar VALUES (1.101, '10', 'انبار مركزي'), (2.101, '20', 'انبار قطعات'), "
                                   "(3.101, '30', 'انبار محصول'), (4.101, '40', 'انبار ضايعات')"));
        db->execute("CREATE TEMP TABLE zt_kala (KalaSN numeric(18,3), KalaCode varchar(20), Dsc varchar(150))");
        db->execute(QStringLiteral("INSERT INTO zt_kala VALUES (1.101, '1001', 'پيچ'), (2.101, '1002', 'مهره'), "
                                   "(3.101, '2001', 'واشر')"));
    }
    void TearDown() override
    {
        // conn is still null when SetUp stopped before making it.
        if (conn)
            conn->call("Done");
    }
    // Wraps the pointer as QObject*, because a QVariant remembers the exact pointer type it was
    // made with.
    QVariant combo(controls::DataCombo* c) { return QVariant::fromValue<QObject*>(c); }

    QTemporaryDir dir;
    com::ObjectPtr system, conn;
    std::unique_ptr<db::Connection> direct; // an independent reader of the sample tables
    std::shared_ptr<db::Connection> db;     // the connection object's own session
};

TEST_F(TestDatabase, OpensTheEngineTheSettingsFileNames)
{
    auto c = conn->get("Connection").value<std::shared_ptr<db::Connection>>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->engine(), db::Engine::PostgreSQL);
    EXPECT_TRUE(c->isOpen());
    db::Recordset rs = c->execute("SELECT COUNT(*) AS n FROM zt_anbar");
    EXPECT_EQ(rs.value(0).toLongLong(), 4);
}

TEST_F(TestDatabase, ComboBoundFromARealQueryListsEveryRowInOrder)
{
    const QString sql = QStringLiteral("SELECT AnbarSN, AnbarCode, Dsc From zt_anbar ORDER BY AnbarCode");
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* dbcAnbarED = new controls::DataCombo(&form);
    dbcAnbarED->setObjectName("dbcAnbarED");
    auto* next = new QLineEdit(&form);
    layout->addWidget(dbcAnbarED);
    layout->addWidget(next);
    conn->call("BindComponent", {combo(dbcAnbarED), sql, "AnbarSN", "Dsc", "AnbarCode"});

    db::Recordset expected = db->execute(sql);
    ASSERT_EQ(expected.RecordCount(), 4);
    // Fatal on a mismatch, so the loop below compares rows only when both sides have the same
    // number.
    ASSERT_EQ(dbcAnbarED->count(), expected.RecordCount());
    for (int r = 0; r < expected.RecordCount(); ++r)
        EXPECT_EQ(dbcAnbarED->itemText(r), expected.valueAt(r, 2).toString());

    // Choosing by bound value, and the record behind the choice.
    const QString second = expected.valueAt(1, 0).value<com::Currency>().toString();
    // Row 1 is the warehouse with code 20: its AnbarSN 2.101, as Currency text, must select the
    // Dsc of the same row.
    dbcAnbarED->setBoundText(second);
    EXPECT_EQ(dbcAnbarED->Text(), expected.valueAt(1, 2).toString());
    db::Recordset rec = conn->call("ComponentCurrentRecord", {combo(dbcAnbarED)}).value<db::Recordset>();
    // The column is asked for in lower case though the query writes AnbarCode, so the lookup must
    // not depend on the query's spelling.
    EXPECT_EQ(rec.value(u"anbarcode").toString(), expected.valueAt(1, 1).toString());

    // The user types the last warehouse's code and leaves the combo.
    form.show();
    QApplication::setActiveWindow(&form);
    // Without an active window the focus changes and key presses below would not behave as they do
    // for a user.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dbcAnbarED->setFocus(Qt::TabFocusReason);
    // The combo still shows the second warehouse; selecting its text makes the typed code replace
    // it instead of adding to it.
    dbcAnbarED->lineEdit()->selectAll();
    const int last = expected.RecordCount() - 1;
    // Types 40, a code and not the displayed Dsc. Leaving the combo must turn it into a match,
    // with 4.101 as the bound value.
    QTest::keyClicks(dbcAnbarED, expected.valueAt(last, 1).toString());
    QTest::keyClick(dbcAnbarED, Qt::Key_Tab);
    QApplication::processEvents();
    // Tab order follows creation order, so the line edit made after the combo receives the focus.
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(dbcAnbarED->MatchedWithList());
    EXPECT_EQ(dbcAnbarED->BoundText(), expected.valueAt(last, 0).value<com::Currency>().toString());

    conn->call("UnboundComponent", {combo(dbcAnbarED)});
    EXPECT_EQ(dbcAnbarED->count(), 0);
}

TEST_F(TestDatabase, ItemComboGivesTheItemCodeOfItsRecordAndATableNameListsTheTable)
{
    controls::DataCombo dcmbFKala, dcbEDNoeAnbarID;
    const QString items = QStringLiteral("SELECT KalaSN, KalaCode, Dsc From zt_kala ORDER BY KalaSN");
    // Here the bound column is KalaCode, not the serial number, so setBoundText takes the item
    // code itself; the code column argument is passed as missing.
    conn->call("BindComponent", {combo(&dcmbFKala), items, "KalaCode", "Dsc", com::missing(), qint16(3), qint16(3)});
    db::Recordset all = db->execute(items);
    ASSERT_EQ(all.RecordCount(), 3);
    const QString code = all.valueAt(2, 1).toString();
    // Row 2 holds code 2001, and the current record must lead back to that code.
    dcmbFKala.setBoundText(code);
    db::Recordset rec = conn->call("ComponentCurrentRecord", {combo(&dcmbFKala)}).value<db::Recordset>();
    EXPECT_EQ(rec.value(u"kalaCode").toString(), code);

    // The source is a bare table name instead of a SELECT. The expected count is read through the
    // separate session, so it holds for any size of sample data.
    conn->call("BindComponent", {combo(&dcbEDNoeAnbarID), "aNoeAnbar", "NoeAnbarSN", "Dsc", "NoeAnbarCode"});
    EXPECT_EQ(dcbEDNoeAnbarID.count(), direct->execute("SELECT * FROM aNoeAnbar").RecordCount());
}

TEST_F(TestDatabase, ProcedureValuesNullAndMissingReachTheServerApart)
{
    // args is taken by value, so putting the procedure name in front leaves the caller's list
    // alone.
    auto result = [&](QVariantList args) {
        args.prepend("JAddDay");
        db::Recordset rs = conn->call("SPRecordset", args).value<db::Recordset>();
        EXPECT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.RecordCount(), 1);
        return rs.value(0);
    };
    // A six-character date is read as 1300 + yy by the server's calendar functions.
    // Missing leaves the format to its default (the six-character form); Null is NULL.
    EXPECT_EQ(result({"030101", -1, com::missing()}).toString(), QStringLiteral("021229"));
    // Leaving the last argument out must equal passing missing: one day before 1303/01/01 is
    // 1302/12/29, hence 021229.
    EXPECT_EQ(result({"030101", -1}).toString(), QStringLiteral("021229"));
    EXPECT_EQ(result({"030101", -1, "LONG"}).toString(), QStringLiteral("13021229"));
    // Were Null sent as missing, this would give 021229; were missing sent as Null, the first call
    // would give no date.
    EXPECT_TRUE(com::isNull(result({"030101", -1, com::null()})));
}

} // namespace
