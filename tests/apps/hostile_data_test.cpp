// Master data as the schema allows it but no clerk should type it, in a database like the
// demo's own: two items whose codes are not digits ('12A-B', '  7x') and whose names hold
// quotes, moving as the first item moves (its document rows and ordering parameters copied).
// Every key and name prints by the demo's report option as it does on clean data, none fails
// on the odd codes; the odd items print with their codes as they are where no item range
// applies, and an item range leaves them out.

#include "apps/demo/report_render.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/apps/demo_runs.h"
#include "tests/support/testdb.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zt;
using namespace zt::test;

namespace {

const QString kOddItems = QStringLiteral(R"sql(
INSERT INTO dbo.aKala (KalaSN, KalaCode, Dsc, GorooheKalaID, VahedeSanjeshID, NoeKalaID, ManbaeTahiyeh)
SELECT v.sn, v.code, v.dsc, k.GorooheKalaID, k.VahedeSanjeshID, k.NoeKalaID, k.ManbaeTahiyeh
FROM (SELECT * FROM dbo.aKala ORDER BY KalaSN LIMIT 1) k,
     (VALUES (999901.101, '12A-B', 'كالاي ''نقل قول'' آزمايشي'), (999902.101, '  7x', 'كالا با نام "دو نقل قول"')) v(sn, code, dsc);
INSERT INTO dbo.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat)
SELECT (SELECT max(RadifeSanadSN) FROM dbo.aRadifeSanad) + row_number() OVER (ORDER BY v.sn, r.RadifeSanadSN),
       r.SanadID, v.sn, r.MeghdareVaredeh, r.MeghdareSadereh, r.ESVaziyat
FROM dbo.aRadifeSanad r, (VALUES (999901.101), (999902.101)) v(sn)
WHERE r.KalaID = (SELECT min(KalaSN) FROM dbo.aKala);
INSERT INTO dbo.aSefareshParam
SELECT (SELECT max(SefareshParamSN) FROM dbo.aSefareshParam) + row_number() OVER (ORDER BY v.sn, p.SefareshParamSN),
       p.AnbarID, v.sn, p.SefareshDate, p.SefareshOpt, p.MojoodiMin, p.MojoodiMax, p.Etminan, p.SefareshPoint,
       p.LeadTime, p.Matlob
FROM dbo.aSefareshParam p, (VALUES (999901.101), (999902.101)) v(sn)
WHERE p.KalaID = (SELECT min(KalaSN) FROM dbo.aKala);
)sql");

const QString kOddCode = QStringLiteral("12A-B");

demo::HostSettings hostileDatabase()
{
    static const demo::HostSettings settings = makeDemoDatabase(QStringLiteral("zentrove_demo_hostile"), kOddItems);
    return settings;
}

// The smallest and the largest item code of digits: a range over every good item.
std::pair<QString, QString> codeRange()
{
    db::ConnectionParams params = testDatabaseParams();
    params.database = hostileDatabase().database;
    db::pg::PgConnection c;
    c.open(params);
    db::Recordset rs = c.executeNative(QStringLiteral(
        "SELECT min(KalaCode::bigint)::text, max(KalaCode::bigint)::text FROM dbo.aKala WHERE KalaCode ~ '^[0-9]+$'"));
    return {rs.valueAt(0, 0).toString(), rs.valueAt(0, 1).toString()};
}

// The reports that print every item, or the items that moved, under their defaults: the odd
// items print there with their codes as they are.
const std::set<std::string> kShowsTheOddItems{
    "ViewAllAsnad",      "ViewSarjam",      "ViewSarjamRiali",           "ListKala_Grp", "ViewKardexKalaNew",
    "PrintAsnad",        "KardexRialiKala", "ViewAllAsnadRiali",         "Spr_Sarjam_Last_Nerkh",
    "spr_AmalkardRiali", "MojoodieKala",    "spr_GardeshAghlam_Tafsili", "MojoodiAVBSN", "Kardex", "ListKala_2",
};

// Reports of an item range, from the smallest to the largest code of digits.
const char* const kItemRanges[] = {"ListKala_Grp", "ViewKardexKalaNew", "TypeOfNerkh", "ViewAllAsnad"};

// Every case of the clean database, then the item ranges (their bounds are chosen when they run).
const std::vector<Case>& hostileCases()
{
    static const std::vector<Case> all = [] {
        std::vector<Case> out = cases();
        for (const char* key : kItemRanges)
            for (const Case& c : cases())
                if (std::string(c.report) == key && c.outcome == Outcome::Prints && c.choices.isEmpty())
                    out.push_back(c);
        return out;
    }();
    return all;
}

const std::vector<DemoRun>& hostileRuns()
{
    static const std::vector<DemoRun> all = [] {
        std::vector<Case> run = hostileCases();
        const auto [from, to] = codeRange();
        for (size_t i = cases().size(); i < run.size(); ++i)
            run[i].choices << QStringLiteral("dcmbFKala=") + from << QStringLiteral("dcmbTKala=") + to;
        return runAll(hostileDatabase(), QStringLiteral("demo-hostile"), run);
    }();
    return all;
}

class HostileMasterData : public ::testing::TestWithParam<size_t> {};

std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    const Case& c = hostileCases()[info.param];
    QString name = QStringLiteral("%1_%2%3").arg(info.param).arg(QString::fromLatin1(c.report))
                       .arg(info.param >= cases().size() ? QStringLiteral("_item_range") : QString());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return name.toStdString();
}

} // namespace

TEST_P(HostileMasterData, EveryKeyAndNamePrintsAsOnCleanData)
{
    const Case& c = hostileCases()[GetParam()];
    const DemoRun& r = hostileRuns()[GetParam()];
    const bool ranged = GetParam() >= cases().size();
    SCOPED_TRACE(std::string(c.report) + "\n" + r.out.toStdString() + r.err.toStdString());
    // No statement fails on the odd codes.
    EXPECT_FALSE(r.err.contains(QStringLiteral("invalid input syntax")));
    EXPECT_FALSE(r.err.contains(QStringLiteral("انجام نشد")));
    switch (c.outcome) {
    case Outcome::Prints: {
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_GT(r.line("rows").toInt(), 0);
        const QString text = pdfText(r.pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        const bool shows = !ranged && kShowsTheOddItems.count(c.report) > 0;
        EXPECT_EQ(text.contains(kOddCode), shows) << text.left(800).toStdString();
        break;
    }
    case Outcome::Refused:
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.title)));
        break;
    case Outcome::NotOffered:
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.title)));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKeyAndName, HostileMasterData, ::testing::Range<size_t>(0, hostileCases().size()),
                         caseName);
