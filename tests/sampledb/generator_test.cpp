// The data generator at chosen anchors: the documents lie from the first day of the solar year
// before the anchor's up to the anchor, yesterday and today included; every year holds every
// kind of document the reports tell apart; the same anchor and scale give the same data, and
// a bad anchor is refused before anything is dropped.

#include "platform/db/connection.h"
#include "tests/sampledb/sample_support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QDate>

#include <map>
#include <memory>
#include <ostream>

using namespace zt;
using namespace zt::test::sample;

namespace {

struct AnchorCase {
    const char* anchor;    // yyyymmdd
    const char* database;  // "" for the test database itself
    const char* first;     // the first day of the previous year, yymmdd
    const char* yesterday; // the day before the anchor
    const char* today;     // the anchor, yymmdd
    friend void PrintTo(const AnchorCase& a, std::ostream* os) { *os << a.anchor; }
};

// The test database (pinned by the CTest fixture); a day in the middle of a year; the first
// day of a year, so that the anchor's year has one day and yesterday lies in the year before.
const AnchorCase kAnchors[] = {
    {"14031229", "", "020101", "031228", "031229"},
    {"14051006", "zentrove_gen_14051006", "040101", "051005", "051006"},
    {"14050101", "zentrove_gen_14050101", "040101", "041229", "050101"},
};

class Generator : public ::testing::TestWithParam<AnchorCase> {
protected:
    // One database per anchor for the whole run, made on first use.
    static db::Connection& database(const AnchorCase& a)
    {
        static std::map<QString, std::unique_ptr<db::Connection>> open;
        const QString name = QString::fromLatin1(a.database);
        auto it = open.find(name);
        if (it == open.end()) {
            if (name.isEmpty()) {
                EXPECT_EQ(testAnchor(), QLatin1String(a.anchor));
                it = open.emplace(name, test::openTestDatabase()).first;
            } else {
                QString out;
                EXPECT_EQ(createDatabase(name, {QStringLiteral("--scale"), QStringLiteral("test"),
                                                QStringLiteral("--anchor"), QString::fromLatin1(a.anchor)},
                                         &out),
                          0)
                    << out.toStdString();
                it = open.emplace(name, openDatabase(name)).first;
            }
        }
        return *it->second;
    }
    db::Connection& c() { return database(GetParam()); }
    QString first() const { return QString::fromLatin1(GetParam().first); }
    QString today() const { return QString::fromLatin1(GetParam().today); }
};

} // namespace

// The documents run from the first day of the previous year to the anchor, dated in key order;
// every other dated row lies within the same days; every reference resolves.
TEST_P(Generator, DocumentsSpanThePreviousYearToTheAnchor)
{
    const auto span = rows(c(), QStringLiteral("SELECT MIN(MoaserDate), MAX(MoaserDate) FROM aSanad"));
    EXPECT_EQ(span[0][0], first());
    EXPECT_EQ(span[0][1], today());
    expectValidDates(c());
    // Later documents never carry earlier dates (so a receipt answering a transfer is never
    // dated before it).
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad a JOIN aSanad b ON b.SanadSN > a.SanadSN "
                                        "AND b.MoaserDate < a.MoaserDate")),
              0);
    for (const char* sql : {"SELECT COUNT(*) FROM pos.InvoiceH WHERE InvDate < '%1' OR InvDate > '%2'",
                            "SELECT COUNT(*) FROM pos.RejectH WHERE RejDate < '%1' OR RejDate > '%2'",
                            "SELECT COUNT(*) FROM aBarnameh WHERE BarnamehDate < '%1' OR BarnamehDate > '%2'",
                            "SELECT COUNT(*) FROM pos.AutomaticDemands WHERE DemandDate < '%1' OR DemandDate > '%2'",
                            "SELECT COUNT(*) FROM aAnbarGardani WHERE Date < '%1' OR Date > '%2'",
                            "SELECT COUNT(*) FROM aSefareshParam WHERE SefareshDate < '%1' OR SefareshDate > '%2'"})
        EXPECT_EQ(count(c(), QString::fromLatin1(sql).arg(first(), today())), 0) << sql;
    // Sales and ordering parameters reach into the anchor's year as well.
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSefareshParam WHERE SefareshDate > '%1'")
                             .arg(first().left(2) + QLatin1String("1229"))),
              0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(DISTINCT Date) FROM aAnbarGardani")), 2);
    // Identity cards of the period, some expired by the anchor and some still valid.
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE ShExpireDate > '%1'").arg(today())), 0);
    expectReferencesResolve(c());
}

// Yesterday and today (the anchor) have documents, receipts and issues among them.
TEST_P(Generator, YesterdayAndTodayHoldDocuments)
{
    const QString yesterday = QString::fromLatin1(GetParam().yesterday);
    EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE MoaserDate = '%1'").arg(yesterday)), 1);
    EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE MoaserDate = '%1'").arg(today())), 2);
    EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID "
                                        "WHERE s.MoaserDate >= '%1'").arg(yesterday)),
              3);
}

// Each of the two years holds every kind of document the reports tell apart.
TEST_P(Generator, EveryKindInEachYear)
{
    struct Kind {
        const char* name;
        const char* where; // a condition on aSanad s
    };
    static const Kind kinds[] = {
        {"receipt", "s.TarakoneshID < 100"},
        {"issue", "s.TarakoneshID BETWEEN 101 AND 199"},
        {"temporary receipt", "s.TarakoneshID < 100 AND s.Vaziyat = 1"},
        {"temporary issue", "s.TarakoneshID BETWEEN 101 AND 199 AND s.Vaziyat = 1"},
        {"final receipt", "s.TarakoneshID < 100 AND s.Vaziyat = 4"},
        {"final issue", "s.TarakoneshID BETWEEN 101 AND 199 AND s.Vaziyat = 4"},
        {"receipt with a party", "s.TarakoneshID < 100 AND s.TarafeSanadID IS NOT NULL"},
        {"receipt without a party", "s.TarakoneshID < 100 AND s.TarafeSanadID IS NULL"},
        {"issue with a party", "s.TarakoneshID BETWEEN 101 AND 199 AND s.TarafeSanadID IS NOT NULL"},
        {"issue without a party", "s.TarakoneshID BETWEEN 101 AND 199 AND s.TarafeSanadID IS NULL"},
        {"transfer answered by a receipt",
         "s.TarakoneshID = 105 AND EXISTS (SELECT 1 FROM aSanad r WHERE r.TarakoneshID = 5 "
         "AND r.MarjaSanadID = s.SanadSN AND r.AnbarID = s.EDAnbarID AND LEFT(r.MoaserDate, 2) = LEFT(s.MoaserDate, 2))"},
        {"temporary transfer", "s.TarakoneshID = 105 AND s.Vaziyat = 1"},
        {"purchase", "s.TarakoneshID = 1"},
        {"consumption", "s.TarakoneshID = 101"},
        {"sale", "s.TarakoneshID = 116"},
        {"return from sale", "s.TarakoneshID = 3"},
        {"receipt correction", "s.TarakoneshID = 81 AND s.MarjaSanadID IS NOT NULL"},
        {"issue correction", "s.TarakoneshID = 181 AND s.MarjaSanadID IS NOT NULL"},
        {"rows touched by a correction",
         "EXISTS (SELECT 1 FROM aRadifeSanad r WHERE r.SanadID = s.SanadSN AND r.ESVaziyat = 1)"},
        {"type 255", "s.TarakoneshID = 255"},
        {"rows with rial values",
         "EXISTS (SELECT 1 FROM aRadifeSanad r JOIN aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN "
         "WHERE r.SanadID = s.SanadSN)"},
    };
    const QString years[] = {first().left(2), today().left(2) == first().left(2) ? QString() : today().left(2)};
    ASSERT_FALSE(years[1].isEmpty());
    for (const QString& yy : years) {
        for (const Kind& k : kinds) {
            EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM aSanad s WHERE LEFT(s.MoaserDate, 2) = '%1' AND %2")
                                     .arg(yy, QLatin1String(k.where))),
                      0)
                << k.name << " in " << yy.toStdString();
        }
        // The shops' settled sales and returns with usable goods.
        EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM pos.InvoiceH h JOIN pos.InvoiceD d ON d.InvoiceId = h.InvoiceId "
                                            "WHERE h.Status >= 3 AND LEFT(h.InvDate, 2) = '%1'").arg(yy)),
                  0)
            << yy.toStdString();
        EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM pos.RejectH h JOIN pos.RejectD d ON d.RejectId = h.RejectId "
                                            "WHERE h.Status >= 3 AND d.Usable = 1 AND LEFT(h.RejDate, 2) = '%1'").arg(yy)),
                  0)
            << yy.toStdString();
        // Several item types and warehouse types among the year's rows.
        EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(DISTINCT k.NoeKalaID) FROM aRadifeSanad r "
                                            "JOIN aSanad s ON s.SanadSN = r.SanadID JOIN aKala k ON k.KalaSN = r.KalaID "
                                            "WHERE LEFT(s.MoaserDate, 2) = '%1'").arg(yy)),
                  3)
            << yy.toStdString();
        EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(DISTINCT NoeAnbarID) FROM aSanad WHERE LEFT(MoaserDate, 2) = '%1'")
                                 .arg(yy)),
                  3)
            << yy.toStdString();
        EXPECT_GE(count(c(), QStringLiteral("SELECT COUNT(DISTINCT AnbarID) FROM aSanad WHERE LEFT(MoaserDate, 2) = '%1'")
                                 .arg(yy)),
                  4)
            << yy.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, Generator, ::testing::ValuesIn(kAnchors));

// The same anchor and scale give the same rows in every table; another anchor moves the dates
// and nothing of the masters.
TEST(GeneratorAnchors, SameAnchorSameData)
{
    const QStringList a = {QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--anchor"),
                           QStringLiteral("1405/10/06")};
    const QStringList b = {QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--anchor"),
                           QStringLiteral("14021105")};
    QList<Digest> digests;
    QList<QPair<int, int>> sizes; // the scale's rows and documents (the opening receipts follow the stock)
    for (const auto& [name, args] : {std::pair{QStringLiteral("zentrove_gen_same_a"), a},
                                     std::pair{QStringLiteral("zentrove_gen_same_b"), a},
                                     std::pair{QStringLiteral("zentrove_gen_other"), b}}) {
        QString out;
        ASSERT_EQ(createDatabase(name, args, &out), 0) << out.toStdString();
        auto conn = openDatabase(name);
        digests.append(digest(*conn));
        if (name.endsWith(QLatin1String("other"))) {
            EXPECT_EQ(one(*conn, QStringLiteral("SELECT MAX(MoaserDate) FROM aSanad")), QStringLiteral("021105"));
        }
        sizes.append({scaleRows(*conn), scaleDocuments(*conn)});
        conn->close();
    }
    EXPECT_EQ(digests[0], digests[1]);
    for (const char* table : {"dbo.akala", "dbo.atarafesanad", "dbo.aanbar", "dbo.atarakonesh", "dbo.auseranbar"})
        EXPECT_EQ(digests[0].value(QLatin1String(table)), digests[2].value(QLatin1String(table))) << table;
    EXPECT_EQ(sizes[0], sizes[2]);
    EXPECT_EQ(sizes[0].first, 600);
    EXPECT_NE(digests[0].value(QStringLiteral("dbo.asanad")), digests[2].value(QStringLiteral("dbo.asanad")));
}

// Without an anchor the data ends today, the machine's local date as the dialogs see it.
TEST(GeneratorAnchors, DefaultAnchorIsToday)
{
    const QDate before = QDate::currentDate();
    QString out;
    ASSERT_EQ(createDatabase(QStringLiteral("zentrove_gen_today"), {QStringLiteral("--scale"), QStringLiteral("test")}, &out),
              0)
        << out.toStdString();
    if (QDate::currentDate() != before)
        GTEST_SKIP() << "midnight passed while the database was made";
    auto conn = openDatabase(QStringLiteral("zentrove_gen_today"));
    const QString today = one(*conn, QStringLiteral("SELECT dbo.JToday(CAST('%1' AS date), 'LONG')")
                                         .arg(before.toString(Qt::ISODate)));
    ASSERT_EQ(today.size(), 8);
    const auto span = rows(*conn, QStringLiteral("SELECT MIN(MoaserDate), MAX(MoaserDate) FROM aSanad"));
    EXPECT_EQ(span[0][0], QString::number(today.left(4).toInt() - 1).right(2) + QLatin1String("0101"));
    // Esfand 30 of a year whose six-character reading is not leap carries no documents.
    if (validSixCharacterDate(today.right(6))) {
        EXPECT_EQ(span[0][1], today.right(6));
    }
    EXPECT_TRUE(out.contains(QLatin1String("anchor today"))) << out.toStdString();
}

// A date that does not exist, a year that would share its two digits with another century, or
// text that is no date is refused before the database is dropped.
TEST(GeneratorAnchors, BadAnchorsAreRefused)
{
    const QString name = QStringLiteral("zentrove_gen_refused");
    QString out;
    ASSERT_EQ(createDatabase(name, {QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--anchor"),
                                    QStringLiteral("14051006")},
                             &out),
              0)
        << out.toStdString();
    for (const char* bad : {"14041230", "14050132", "14051300", "14050000", "14001005", "1405106", "1405-10-06", "x"}) {
        EXPECT_NE(createDatabase(name, {QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--anchor"),
                                        QString::fromLatin1(bad)},
                                 &out),
                  0)
            << bad;
        EXPECT_TRUE(out.contains(QLatin1String("--anchor"))) << bad << ": " << out.toStdString();
    }
    auto conn = openDatabase(name);
    EXPECT_EQ(one(*conn, QStringLiteral("SELECT MAX(MoaserDate) FROM aSanad")), QStringLiteral("051006"));
    EXPECT_EQ(scaleRows(*conn), 600);
}
