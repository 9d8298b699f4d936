// The preferences query of "ResidOrHavaleh" on the real sample database: the query text as
// the system writes it, through the T-SQL bridge, against a preferences table of this
// session (a temporary table in front of the shared one).

#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/core/fakes.h"
#include "tests/core/qt_print.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

TEST(ResidPreferences, TheWeightColumnFollowsThePreferenceRows)
{
    std::shared_ptr<db::Connection> database = openTestDatabase();
    auto* pg = dynamic_cast<db::pg::PgConnection*>(database.get());
    ASSERT_NE(pg, nullptr);
    pg->executeNative(QStringLiteral(
        "create temp table preferences (PrefrenceId integer primary key, PreferenceKey varchar(50) not null, "
        "PrefInt1Value integer, PrefInt2Value integer, PrefVarCharValue varchar(500))"));

    CallLog log = std::make_shared<QStringList>();
    auto conn = std::make_shared<Scripted>(QStringLiteral("Conn1"), log);
    conn->properties.insert(QStringLiteral("Connection"), databaseVariant(database));
    conn->methods.insert(QStringLiteral("SPRecordset"), [](const QVariantList&) {
        return QVariant::fromValue(integerColumn(QStringLiteral("SanadSN"), {1}));
    });
    core::resetSharedStateForTesting();
    core::shared().gReportConn = conn;
    core::shared().gAnbarSN = com::Currency::fromInt(1);
    FakeLayout resid(QStringLiteral("arResid"), log);
    // A stand-in over the real arResid, put back when the test ends.
    core::ScopedLayoutStandIn standIn(QStringLiteral("arResid"), [&]() -> core::NamedLayout& { return resid; });

    struct Case {
        const char* rows; // inserted into preferences, empty: none
        int transaction;
        const char* dataField; // nullptr: left as the layout has it
    };
    const Case cases[] = {
        {"(10, 'Any', 1, null, null)", 105, "fcode"},
        {"(3, 'ForooshCode', 1, null, null)", 105, "fcode"},
        {"(10, 'ForooshCode', 0, null, null)", 105, ""},
        {"(10, 'ForooshCode', null, null, null)", 105, ""},
        {"(4, 'PrintNUm', 1, null, null)", 105, nullptr}, // no matching row
        {"", 105, nullptr},
        {"(10, 'ForooshCode', 1, null, null)", 5, nullptr},
    };
    core::CReportMan rm;
    for (const Case& c : cases) {
        pg->executeNative(QStringLiteral("delete from pg_temp.preferences"));
        if (*c.rows)
            pg->executeNative(QStringLiteral("insert into pg_temp.preferences values ") + QString::fromUtf8(c.rows));
        resid.controls.clear();
        rm.ShowReport(QStringLiteral("ResidOrHavaleh"), QString(), com::SafeArray({7, c.transaction}));
        const QString key = QStringLiteral("fld_VazneTaghribi.DataField");
        if (c.dataField) {
            EXPECT_EQ(resid.controls.value(key), QVariant(QString::fromLatin1(c.dataField))) << c.rows;
        } else {
            EXPECT_FALSE(resid.controls.contains(key)) << c.rows;
        }
        EXPECT_EQ(resid.controls.contains(QStringLiteral("LblVazn.Caption")), c.dataField && *c.dataField) << c.rows;
    }
    EXPECT_EQ(resid.runs, int(std::size(cases)));
    core::resetSharedStateForTesting();
}
