// The sample warehouse database as the reports see it: deterministic data, the conventions of
// keys, codes, dates, names, types and rights, and the scalar functions' documented answers.

#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "tests/sampledb/sample_support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <ostream>
#include <optional>
#include <tuple>

using namespace zt;

namespace {

using namespace test::sample;

class SampleDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = test::openTestDatabase().release(); }
    static void TearDownTestSuite() { delete db_; db_ = nullptr; }
    db::Connection& c() { return *db_; }
    static db::Connection* db_;
};
db::Connection* SampleDb::db_ = nullptr;

} // namespace

// Generating the test scale twice gives the same rows in every table, and the same counts as
// the test database itself. (Two fresh databases, so that tests writing to the test database
// at the same time cannot disturb the comparison.)
TEST_F(SampleDb, DataIsDeterministic)
{
    QList<Digest> digests;
    for (const QString& repeat : {QStringLiteral("zentrove_test_repeat_a"), QStringLiteral("zentrove_test_repeat_b")}) {
        QString out;
        const QString names = qEnvironmentVariableIsEmpty("ZT_PGNAMES") ? QStringLiteral("real") : qEnvironmentVariable("ZT_PGNAMES");
        ASSERT_EQ(createDatabase(repeat, {QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--names"), names,
                                          QStringLiteral("--anchor"), testAnchor()}, &out), 0) << out.toStdString();
        auto conn = openDatabase(repeat);
        digests.append(digest(*conn));
        EXPECT_EQ(scaleRows(*conn), 600) << "the scale's rows, besides the opening receipts'";
        conn->close();
    }
    EXPECT_EQ(digests[0], digests[1]);
    const auto mine = digest(c());
    for (const char* table : {"dbo.aradifesanad", "dbo.asanad", "dbo.akala", "dbo.arialesanad", "pos.invoiced"})
        EXPECT_EQ(mine.value(QLatin1String(table)).first, digests[0].value(QLatin1String(table)).first) << table;
}

// Keys are exact decimals with a fractional part, written back as plain decimal text.
TEST_F(SampleDb, KeysAreExactDecimals)
{
    EXPECT_EQ(rows(c(), QStringLiteral("SELECT NoeAnbarSN FROM aNoeAnbar ORDER BY NoeAnbarSN")),
              (QList<QStringList>{{"1.101"}, {"2.101"}, {"3.101"}, {"4.101"}, {"5.101"}}));
    db::Recordset rs = c().execute(QStringLiteral("SELECT SanadSN, AnbarID FROM aSanad ORDER BY SanadSN"));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.field(0).type, db::FieldType::Currency);
    EXPECT_EQ(rs.value(0).value<com::Currency>().raw(), 11010);
    // A key reaches SQL as its plain decimal text, unquoted.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aAnbar WHERE AnbarSN IN ( 1.101 , 7.101 )")), 2);
    EXPECT_EQ(one(c(), QStringLiteral("SELECT CAST(KalaSN AS varchar(30)) FROM aKala WHERE KalaSN = 3.101")),
              QStringLiteral("3.101"));
}

// Every foreign key of the generated rows points at a row (the loader skips the checks).
TEST_F(SampleDb, ReferencesResolve)
{
    expectReferencesResolve(c());
}

// Codes are digit texts, dates six-character solar dates of 1402 and 1403, names Persian with
// the Arabic kaf and yeh.
TEST_F(SampleDb, CodesDatesAndNamesFollowTheConventions)
{
    const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (const char* sql : {"SELECT AnbarCode FROM aAnbar", "SELECT NoeAnbarCode FROM aNoeAnbar",
                            "SELECT KalaCode FROM aKala", "SELECT GorooheKalaCode FROM aGorooheKala",
                            "SELECT TarafeSanadCode FROM aTarafeSanad", "SELECT NoeKalaCode FROM V_aNoeKala",
                            "SELECT Barcode FROM pos.ProductUnit"}) {
        const auto all = rows(c(), QString::fromLatin1(sql));
        EXPECT_FALSE(all.isEmpty()) << sql;
        for (const QStringList& r : all)
            EXPECT_TRUE(digits.match(r[0]).hasMatch()) << sql << ": " << r[0].toStdString();
    }
    // Warehouse codes ordered as integers differ from their text order.
    EXPECT_EQ(one(c(), QStringLiteral("SELECT AnbarCode FROM aAnbar ORDER BY CAST(AnbarCode AS int) DESC")),
              QStringLiteral("12"));
    EXPECT_EQ(one(c(), QStringLiteral("SELECT MAX(AnbarCode) FROM aAnbar")), QStringLiteral("6"));

    expectValidDates(c());
    // The test database is anchored at 1403/12/29: its documents fill 1402 and 1403.
    ASSERT_EQ(testAnchor(), QStringLiteral("14031229"));
    const auto span = rows(c(), QStringLiteral("SELECT MIN(MoaserDate), MAX(MoaserDate) FROM aSanad"));
    EXPECT_EQ(span[0][0], QStringLiteral("020101"));
    EXPECT_EQ(span[0][1], QStringLiteral("031229"));

    const QChar persianYeh(0x06CC), persianKaf(0x06A9);
    for (const char* sql : {"SELECT Dsc FROM aAnbar", "SELECT Dsc FROM aNoeAnbar", "SELECT Dsc FROM aKala",
                            "SELECT Dsc FROM aGorooheKala", "SELECT Dsc FROM aTarakonesh", "SELECT Dsc FROM aTarafeSanad",
                            "SELECT Dsc FROM aVahedeSanjesh", "SELECT Dsc FROM aNoeKala", "SELECT Dsc FROM aAnbarGardani",
                            "SELECT PrefVarCharValue FROM preferences WHERE PrefVarCharValue IS NOT NULL",
                            "SELECT tozih FROM aSanad WHERE tozih IS NOT NULL", "SELECT pName FROM pos.Product"}) {
        for (const QStringList& r : rows(c(), QString::fromLatin1(sql))) {
            EXPECT_FALSE(r[0].contains(persianYeh) || r[0].contains(persianKaf)) << sql << ": " << r[0].toStdString();
        }
    }
    EXPECT_EQ(one(c(), QStringLiteral("SELECT Dsc FROM aAnbar WHERE AnbarSN = 1.101")),
              QString::fromUtf8("انبار مركزي"));
}

// Transaction types: the ranges, the special types, the list order and the disabled types.
TEST_F(SampleDb, TransactionTypes)
{
    QSet<int> ids;
    for (const QStringList& r : rows(c(), QStringLiteral("SELECT TarakoneshID FROM aTarakonesh")))
        ids.insert(r[0].toInt());
    for (int i = 1; i <= 81; ++i)
        EXPECT_TRUE(ids.contains(i) && ids.contains(100 + i)) << i;
    EXPECT_TRUE(ids.contains(255));
    EXPECT_EQ(ids.size(), 163);

    const auto list = rows(c(), QStringLiteral(
        "SELECT TarakoneshID FROM aTarakonesh WHERE Disabled = 0 ORDER BY Tartib"));
    ASSERT_GE(list.size(), 4);
    EXPECT_EQ(list[0][0], QStringLiteral("1"));
    EXPECT_EQ(list[1][0], QStringLiteral("101"));
    EXPECT_LT(list.size(), 163);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE Disabled = 0 "
                                        "AND TarakoneshID IN (5, 105, 116, 81, 181, 255)")), 6);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(DISTINCT Tartib) FROM aTarakonesh")), 163);

    // Documents use receipts, issues, corrections, transfers, sales and the type 255.
    for (int t : {1, 5, 81, 101, 105, 116, 181, 255})
        EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = %1").arg(t)), 0) << t;
    // A transfer names the other warehouse; other documents name none.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID IN (5, 105) "
                                        "AND (EDAnbarID IS NULL OR EDAnbarID = AnbarID)")), 0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID NOT IN (5, 105) "
                                        "AND EDAnbarID IS NOT NULL")), 0);
    // A receipt that answers a transfer names it, and the two name each other's warehouses.
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID = 5 AND MarjaSanadID IS NOT NULL")), 0);
    EXPECT_EQ(count(c(), QStringLiteral(
        "SELECT COUNT(*) FROM aSanad r JOIN aSanad i ON i.SanadSN = r.MarjaSanadID WHERE r.TarakoneshID = 5 "
        "AND NOT (i.TarakoneshID = 105 AND i.EDAnbarID = r.AnbarID AND r.EDAnbarID = i.AnbarID "
        "AND i.NoeAnbarID = r.NoeAnbarID AND i.MoaserDate <= r.MoaserDate)")), 0);
}

// Statuses, corrections and null quantities are all present for the reports to tell apart.
TEST_F(SampleDb, StatusesCorrectionsAndNullQuantities)
{
    EXPECT_EQ(rows(c(), QStringLiteral("SELECT DISTINCT Vaziyat FROM aSanad ORDER BY Vaziyat")),
              (QList<QStringList>{{"1"}, {"4"}}));
    const int all = count(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad"));
    const int noCorrections = count(c(), QStringLiteral(
        "SELECT COUNT(*) FROM aRadifeSanad INNER JOIN aSanad ON aSanad.SanadSN = aRadifeSanad.SanadID "
        "WHERE 1 = 1 AND aRadifesanad.ESVaziyat Is  Null AND aSanad.TarakoneshID Not In (81,181)"));
    EXPECT_LT(noCorrections, all);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE ESVaziyat IS NOT NULL")), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareVaredeh IS NULL "
                                        "AND MeghdareSadereh IS NULL")), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareSadereh IS NULL "
                                        "AND MeghdareVaredeh IS NOT NULL")), 0);
    // A sum over rows with null quantities counts them 0 once wrapped; bare SUM ignores them too,
    // but a null row alone sums to NULL.
    EXPECT_EQ(one(c(), QStringLiteral("SELECT SUM(MeghdareVaredeh) FROM aRadifeSanad WHERE MeghdareVaredeh IS NULL")),
              QStringLiteral("\\N"));
    EXPECT_EQ(one(c(), QStringLiteral("SELECT ISNULL(SUM(MeghdareVaredeh), 0) FROM aRadifeSanad "
                                      "WHERE MeghdareVaredeh IS NULL")),
              QStringLiteral("0"));
    // Received minus issued over every row equals the sum of the wrapped quantities row by row.
    EXPECT_EQ(money(one(c(), QStringLiteral("SELECT SUM(ISNULL(MeghdareVaredeh, 0)) - SUM(ISNULL(MeghdareSadereh, 0)) "
                                            "FROM aRadifeSanad"))),
              money(one(c(), QStringLiteral("SELECT SUM(ISNULL(MeghdareVaredeh, 0) - ISNULL(MeghdareSadereh, 0)) "
                                            "FROM aRadifeSanad"))));
    // Receipts carry rial values received, issues rial values issued.
    EXPECT_EQ(count(c(), QStringLiteral(
        "SELECT COUNT(*) FROM aRialeSanad v JOIN aRadifeSanad r ON r.RadifeSanadSN = v.RadifeSanadID "
        "JOIN aSanad s ON s.SanadSN = r.SanadID WHERE (s.TarakoneshID < 100 AND v.GheymateSadereh IS NOT NULL) "
        "OR (s.TarakoneshID > 100 AND v.GheymateVaredeh IS NOT NULL)")), 0);
}

// Rights: user 1 sees every warehouse, user 2 some, user 3 (disabled rows only) and user 4
// (no rows) none; the types offered are those of the current warehouse.
TEST_F(SampleDb, WarehouseRights)
{
    auto warehouses = [&](int user) {
        return count(c(), QStringLiteral(
            "SELECT COUNT(*) FROM aAnbar WHERE AnbarSN IN (SELECT AnbarID FROM aUserAnbar "
            "WHERE UserID = %1 AND Enabled = 1)").arg(user));
    };
    EXPECT_EQ(warehouses(1), count(c(), QStringLiteral("SELECT COUNT(*) FROM aAnbar")));
    EXPECT_EQ(warehouses(2), 4);
    EXPECT_EQ(warehouses(3), 0);
    EXPECT_EQ(warehouses(4), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aUserAnbar WHERE UserID = 3")), 0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aUserAnbar WHERE UserID = 4")), 0);
    EXPECT_EQ(rows(c(), QStringLiteral("SELECT NoeAnbarID FROM aUserAnbar WHERE UserID = 2 AND Enabled = 1 "
                                       "AND AnbarID = 3.101 ORDER BY NoeAnbarID")),
              (QList<QStringList>{{"1.101"}}));
}

// Preferences as the reports read them.
TEST_F(SampleDb, Preferences)
{
    EXPECT_EQ(one(c(), QStringLiteral(
        "select PrefInt1Value from preferences where PrefrenceId=10 or PreferenceKey='ForooshCode' ")),
              QStringLiteral("1"));
    EXPECT_EQ(one(c(), QStringLiteral("SELECT PrefInt1Value FROM preferences WHERE PreferenceKey = 'PrintNUm'")),
              QStringLiteral("1"));
    for (const char* sel : {"PrefInt1Value=1 and PrefInt2Value=1", "PrefInt1Value=1 and PrefInt2Value=2",
                            "PrefInt1Value=106 and PrefInt2Value=1", "PrefInt1Value=106 and PrefInt2Value=2"}) {
        const QString titles = one(c(), QStringLiteral("select PrefVarCharValue from preferences where "
                                                       "preferencekey='SharhEmza' and %1 ").arg(QLatin1String(sel)));
        EXPECT_GE(titles.split(QLatin1Char(',')).size(), 2) << sel;
    }
}

// The spelling dictionary covers every column of the schema, as the application spells it.
TEST_F(SampleDb, ColumnSpellingDictionary)
{
    EXPECT_EQ(count(c(), QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.columns c WHERE c.table_schema IN ('dbo', 'pos') "
        "AND NOT EXISTS (SELECT 1 FROM dbo.sys_column_names n WHERE n.name_lower = c.column_name)")), 0);
    const QMap<QString, QString> expected{
        {"moaserdate", "MoaserDate"}, {"prefrenceid", "PrefrenceId"}, {"radifesanadsn", "RadifeSanadSN"},
        {"karteshenasaeesn1", "KarteShenasaeeSN1"}, {"tarafegharardadid", "TarafeGharardadId"},
        {"pname", "pName"}, {"gname", "gName"}, {"esvaziyat", "ESVaziyat"}, {"dsc", "Dsc"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(one(c(), QStringLiteral("SELECT name FROM dbo.sys_column_names WHERE name_lower = '%1'").arg(it.key())),
                  it.value());
}

// ---------------------------------------------------------------------------------------------
// Scalar functions.

struct DateCase {
    const char* call;
    const char* expected;
    friend void PrintTo(const DateCase& c, std::ostream* os) { *os << c.call; }
};

class SampleDbDates : public SampleDb, public ::testing::WithParamInterface<DateCase> {};

TEST_P(SampleDbDates, Answers)
{
    EXPECT_EQ(one(c(), QStringLiteral("SELECT %1").arg(QLatin1String(GetParam().call))),
              QString::fromLatin1(GetParam().expected))
        << GetParam().call;
}

INSTANTIATE_TEST_SUITE_P(Calendar, SampleDbDates, ::testing::Values(
    DateCase{"dbo.JAddDay('020630', 1, '')", "020631"},        // month 6 has 31 days
    DateCase{"dbo.JAddDay('020631', 1, '')", "020701"},
    DateCase{"dbo.JAddDay('020730', 1, '')", "020801"},        // month 7 has 30
    // Six characters: the year is 13yy.
    DateCase{"dbo.JAddDay('021229', 1, '')", "030101"},        // 1302 is not leap
    DateCase{"dbo.JAddDay('031229', 1, '')", "040101"},        // nor 1303
    DateCase{"dbo.JAddDay('091229', 1, '')", "091230"},        // 1309 is leap
    DateCase{"dbo.JAddDay('091230', 1, '')", "100101"},
    DateCase{"dbo.JAddDay('100101', -1, '')", "091230"},
    DateCase{"dbo.JAddDay('030101', -1, '')", "021229"},
    DateCase{"dbo.JAddDay('000101', -1, '')", "991229"},       // into 1299
    DateCase{"dbo.JAddDay('090101', 366, '')", "100101"},
    DateCase{"dbo.JAddDay('030101', 365, '')", "040101"},
    DateCase{"dbo.JAddDay('021215', 0, '')", "021215"},
    DateCase{"dbo.JAddDay('021230', 0, '')", "030101"},        // a day past the month's end counts on
    DateCase{"dbo.JAddDay('021225', 30, '')", "030126"},
    DateCase{"dbo.JAddDay('091229', 1, 'LONG')", "13091230"},
    // Eight characters: the year as written.
    DateCase{"dbo.JAddDay('14031229', 1, '')", "031230"},      // 1403 is leap
    DateCase{"dbo.JAddDay('14031230', 1, 'long')", "14040101"},
    DateCase{"dbo.JAddDay('14040101', -1, 'LONG')", "14031230"},
    DateCase{"dbo.JToday('2024-03-20', '')", "030101"},
    DateCase{"dbo.JToday('2024-03-20', 'LONG')", "14030101"},
    DateCase{"dbo.JToday('2025-03-20', '')", "031230"},
    DateCase{"dbo.JToday('2025-03-21', '')", "040101"},
    DateCase{"dbo.JToday('2023-03-21', '')", "020101"},
    DateCase{"dbo.FormatDate('030105')", "03/01/05"},
    DateCase{"dbo.FormatDate('14030105')", "1403/01/05"},
    DateCase{"dbo.FormatDate('')", ""},
    DateCase{"dbo.FormatDate(NULL)", "\\N"}));

// Today's solar date moves with the Gregorian calendar.
TEST_F(SampleDb, JTodayFollowsTheClock)
{
    const int days = QDate(2024, 3, 20).daysTo(QDate::currentDate());
    const QString today = one(c(), QStringLiteral("SELECT dbo.JToday(CURRENT_TIMESTAMP, '')"));
    const QString expected = one(c(), QStringLiteral("SELECT dbo.JAddDay('14030101', %1, '')").arg(days));
    if (QDate::currentDate() == QDate(2024, 3, 20).addDays(days)) { // no midnight in between
        EXPECT_EQ(today, expected);
    }
    EXPECT_EQ(today.size(), 6);
}

// The opening balance functions against sums taken here from the rows themselves.
TEST_F(SampleDb, OpeningBalancesMatchDirectSums)
{
    struct Row {
        QString date;
        int status, type;
        com::Currency in, out, rialIn, rialOut;
        bool hasRial;
    };
    using Key = std::tuple<qint64, qint64, qint64>;
    std::map<Key, QList<Row>> byItem;
    db::Recordset rs = c().execute(QStringLiteral(
        "SELECT s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat, s.TarakoneshID, r.MeghdareVaredeh, "
        "r.MeghdareSadereh, v.GheymateVaredeh, v.GheymateSadereh, v.RadifeSanadID "
        "FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
        "LEFT JOIN aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        const Key k{money(rs.value(0))->raw(), money(rs.value(1))->raw(), money(rs.value(2))->raw()};
        byItem[k].append({rs.value(3).toString(), rs.value(4).toInt(), rs.value(5).toInt(),
                          money(rs.value(6)).value_or(com::Currency()), money(rs.value(7)).value_or(com::Currency()),
                          money(rs.value(8)).value_or(com::Currency()), money(rs.value(9)).value_or(com::Currency()),
                          !com::isNull(rs.value(10))});
    }
    ASSERT_GT(byItem.size(), 20u);

    int nonEmpty = 0;
    for (const QString& date : {QStringLiteral("020101"), QStringLiteral("020701"), QStringLiteral("021229"),
                               QStringLiteral("030101"), QStringLiteral("030815")}) {
        for (int status : {4, 1}) {
            db::Recordset f = c().execute(QStringLiteral(
                "SELECT t.AnbarID, t.NoeAnbarID, t.KalaID, "
                "dbo.fnc_Kala_SumBefore(t.AnbarID, t.NoeAnbarID, t.KalaID, '%1', %2), "
                "dbo.fnc_Kala_SumBeforeRiali(t.AnbarID, t.NoeAnbarID, t.KalaID, '%1', %2) "
                "FROM (SELECT DISTINCT s.AnbarID, s.NoeAnbarID, r.KalaID FROM aRadifeSanad r "
                "JOIN aSanad s ON s.SanadSN = r.SanadID) t").arg(date).arg(status));
            int seen = 0;
            for (; !f.isEOF(); f.MoveNext(), ++seen) {
                const Key k{money(f.value(0))->raw(), money(f.value(1))->raw(), money(f.value(2))->raw()};
                std::optional<com::Currency> qty, rial;
                for (const Row& r : byItem[k]) {
                    if (r.date < date.left(2) + QLatin1String("0101") || r.date >= date || r.type == 255)
                        continue;
                    if (status == 4 ? r.status != 4 : (r.status != 1 && r.status != 4))
                        continue;
                    qty = qty.value_or(com::Currency()) + r.in - r.out;
                    if (r.hasRial)
                        rial = rial.value_or(com::Currency()) + (r.type < 100 ? r.rialIn : -r.rialOut);
                }
                EXPECT_EQ(money(f.value(3)), qty) << date.toStdString() << " " << status;
                EXPECT_EQ(money(f.value(4)), rial) << date.toStdString() << " " << status;
                if (qty)
                    ++nonEmpty;
            }
            EXPECT_EQ(seen, int(byItem.size()));
        }
    }
    EXPECT_GT(nonEmpty, 50);
    // The reports wrap the call: an item without rows before the date gives 0.
    EXPECT_EQ(one(c(), QStringLiteral("SELECT COALESCE(dbo.fnc_Kala_SumBefore(1.101, 1.101, 1.101, '020101', 4), 0)")),
              QStringLiteral("0"));
}

// A row's rial values, and a row without any.
TEST_F(SampleDb, RowRialValues)
{
    const auto withValues = rows(c(), QStringLiteral(
        "SELECT r.RadifeSanadSN, v.GheymateVaredeh, v.GheymateSadereh, "
        "dbo.fnc_SumRialeRadifeSanad_Varedeh(r.RadifeSanadSN), dbo.fnc_SumRialeRadifeSanad_Sadereh(r.RadifeSanadSN), "
        "dbo.fnc_SumRialeRadifeSanad(r.RadifeSanadSN) "
        "FROM aRadifeSanad r JOIN aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN"));
    ASSERT_GT(withValues.size(), 100);
    for (const QStringList& r : withValues) {
        EXPECT_EQ(money(r[3]), money(r[1])) << r[0].toStdString();
        EXPECT_EQ(money(r[4]), money(r[2])) << r[0].toStdString();
        EXPECT_EQ(money(r[5]), r[1] != QLatin1String("\\N") ? money(r[1]) : money(r[2])) << r[0].toStdString();
    }
    const auto without = rows(c(), QStringLiteral(
        "SELECT dbo.fnc_SumRialeRadifeSanad(r.RadifeSanadSN), "
        "COALESCE(dbo.fnc_SumRialeRadifeSanad_Varedeh(r.RadifeSanadSN), 0) FROM aRadifeSanad r "
        "WHERE NOT EXISTS (SELECT 1 FROM aRialeSanad v WHERE v.RadifeSanadID = r.RadifeSanadSN)"));
    ASSERT_FALSE(without.isEmpty());
    for (const QStringList& r : without) {
        EXPECT_EQ(r[0], QStringLiteral("\\N"));
        EXPECT_EQ(r[1], QStringLiteral("0"));
    }
}

// The quantity issued against an identity card: the issue rows of its card number, 0 when none.
TEST_F(SampleDb, IdentityCardIssues)
{
    const auto cards = rows(c(), QStringLiteral(
        "SELECT c.KarteShenasaeeSN1, dbo.GetsumSadereh(c.KarteShenasaeeSN1), "
        "(SELECT COALESCE(SUM(i.MeghdareSadereh), 0) FROM aKarteShenasaee1 i WHERE i.ShomarehKart = c.ShomarehKart "
        " AND i.MeghdareSadereh IS NOT NULL AND i.Ebtal IS NULL) "
        "FROM aKarteShenasaee1 c WHERE c.MeghdareSadereh IS NULL"));
    ASSERT_FALSE(cards.isEmpty());
    int issued = 0, untouched = 0;
    for (const QStringList& r : cards) {
        EXPECT_EQ(money(r[1]), money(r[2])) << r[0].toStdString();
        (money(r[1])->raw() == 0 ? untouched : issued)++;
    }
    EXPECT_GT(issued, 0);
    EXPECT_GT(untouched, 0);
}
