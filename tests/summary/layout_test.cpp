// The four stock summary layouts on rows the test writes: the number shape in the four
// check-box states, the totals, the unit warning, the row numbers, a page per item group, and
// a second run on the same instance that shows nothing of the first.

#include "platform/com/error.h"
#include "platform/engine/document.h"
#include "platform/engine/text_layout.h"
#include "summary/sarjam_layouts.h"
#include "tests/summary/summary_support.h"

#include <QCheckBox>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

class SarjamLayouts : public SummaryTest {
protected:
    // The rows come from literal SQL on the report session, so the layouts are tested on known
    // values without depending on the sample tables.
    static db::Recordset rows(const QString& sql) { return Host::instance().reportSession().executeNative(sql); }

    // Runs a layout on the result of a query. beginRun() comes first, as it puts back the design
    // state, then the data, then the run. The returned object is the shared instance, so a second
    // call for the same type changes what an earlier reference shows.
    template <class T>
    T& runOn(const QString& sql)
    {
        T& r = engine::Report::shared<T>();
        r.beginRun();
        r.dataControl().setRecordset(rows(sql));
        r.run();
        return r;
    }
};

// The first row's unit differs from the other two, which brings up the unit warning. The sumfinal
// column adds up to 1232.5 + 0.25 - 1235.5 = -2.75, printed without decimals as -3.
const QString kStoreRows = QStringLiteral(
    "SELECT * FROM (VALUES ('0000000000000001', 'پيچ', 'عدد', 1234.5, 2.0, 1232.5),"
    " ('0000000000000002', 'مهره', 'متر', 0.25, 0.0, 0.25),"
    " ('0000000000000003', 'واشر', 'متر', -1234.5, 1.0, -1235.5)) AS t(\"KalaCode\", \"KalaDsc\", \"Vahed\", \"sumAnbar\", \"sumSale\", \"sumfinal\")");

TEST_F(SarjamLayouts, StockTotalWarnsOfMixedUnitsAndStartsEachRunAfresh)
{
    arMojoodiNew_Store& r = runOn<arMojoodiNew_Store>(kStoreRows);
    QStringList texts = allTexts(r.pages());
    EXPECT_TRUE(texts.contains(arMojoodiNew_Store::UnitWarning));
    EXPECT_EQ(r.ctl(u"lblJam").foreColor, 0x00FF00u);
    // Quantities in the dialog's shape (the defaults with the dialog closed), totals grouped.
    EXPECT_TRUE(texts.contains(QStringLiteral("1,234/5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0/25")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-1,234/5"))) << "a negative number keeps its grouping";
    EXPECT_TRUE(texts.contains(QStringLiteral("0"))) << "a zero sale still prints";
    EXPECT_TRUE(texts.contains(QStringLiteral("1"))) << "row numbers";
    EXPECT_TRUE(texts.contains(QStringLiteral("3")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-3"))) << "total of sumfinal, whole";
    EXPECT_EQ(int(r.pages().contents.size()), 3) << "a contents entry per item code";
    saveScreenshot(r.pages(), 0, QStringLiteral("sarjam-store-layout.png"));

    // One row, one unit: no warning, numbering from 1 again, and a null unit read as empty.
    r.ctl(u"lblJam").caption += QStringLiteral(" و چيزي ديگر");
    r.caption += QStringLiteral(" بيشتر");
    arMojoodiNew_Store& again = runOn<arMojoodiNew_Store>(QStringLiteral(
        "SELECT '0000000000000009' AS \"KalaCode\", 'x' AS \"KalaDsc\", NULL::text AS \"Vahed\", 5 AS \"sumAnbar\", 0 AS \"sumSale\", 5 AS \"sumfinal\""));
    texts = allTexts(again.pages());
    EXPECT_FALSE(texts.contains(arMojoodiNew_Store::UnitWarning));
    EXPECT_TRUE(texts.contains(QStringLiteral("مجموع مانده")));
    EXPECT_FALSE(again.caption.contains(QStringLiteral("بيشتر")));
    EXPECT_EQ(again.rowNumber(), 0) << "reset after the total";
    EXPECT_TRUE(texts.contains(QStringLiteral("1")));
    // With one row, a 2 could appear only if the numbering had gone on from the run before.
    EXPECT_FALSE(texts.contains(QStringLiteral("2")));
}

// A row's name (Tahoma) and its codes and figures ('Koodak', drawn with Noto Naskh Arabic) stand
// on one baseline, as designed, though the faces' ascents differ.
TEST_F(SarjamLayouts, ARowsNameStandsOnTheBaselineOfItsFigures)
{
    arMojoodiNew_Store& r = runOn<arMojoodiNew_Store>(kStoreRows);
    const engine::Document& doc = r.pages();
    // The baseline of a text is the top of its box plus the ascent of the font it is drawn with.
    // Comparing the tops would not do, since the two faces have different ascents.
    auto baselineOf = [&](const QString& text) -> double {
        const engine::Page& page = doc.pages.at(0);
        for (int i = 0; i < page.itemCount(); ++i)
            if (page.kindAt(i) == engine::ItemKind::Text) {
                const auto t = std::get<engine::TextItem>(page.item(i));
                if (t.text == text)
                    return t.rect.top() + QFontMetricsF(engine::fontFor(doc.fonts.at(size_t(t.font)))).ascent();
            }
        // The ASSERT macros cannot be used in a function that returns a value, so a missing text
        // is recorded as a failure and 0 is returned.
        ADD_FAILURE() << text.toStdString() << " is not on the page";
        return 0;
    };
    const struct {
        const char16_t* name;
        const char* code;
    } rows[] = {{u"پيچ", "0000000000000001"}, {u"مهره", "0000000000000002"}, {u"واشر", "0000000000000003"}};
    for (const auto& row : rows)
        EXPECT_NEAR(baselineOf(QString::fromUtf16(row.name)), baselineOf(QString::fromLatin1(row.code)), 1.0) << row.code;
}

// 1234.5 under the four states of the dialog's check boxes, in every shaped layout.
TEST_F(SarjamLayouts, NumbersFollowTheDialogsCheckBoxes)
{
    // The dialog has to be open here, because the layouts take the number shape from its check
    // boxes and fall back to the defaults when it is closed.
    ffRsarjam& d = open();
    struct State {
        bool sep, eslash;
        QString text;
    } states[] = {{true, true, QStringLiteral("1,234/5")}, {false, true, QStringLiteral("1234/5")},
                  {true, false, QStringLiteral("1,234.5")}, {false, false, QStringLiteral("1234.5")}};
    for (const State& s : states) {
        SCOPED_TRACE(s.text.toStdString());
        d.ChkSep->setChecked(s.sep);
        d.chkEslash->setChecked(s.eslash);
        auto& tara = runOn<arSarjamTara>(QStringLiteral(
            "SELECT 'الف' AS \"نام انبار\", 'سالم' AS \"نوع انبار\", '0000000000000001' AS \"KalaCode\", 'پيچ' AS \"نام كالا\","
            " 'رسيد' AS \"نوع تراكنش\", 'شركت' AS \"طرف سند\", 1234.5 AS \"مقدار وارده\", 0.25 AS \"مقدار صادره\""));
        QStringList t = allTexts(tara.pages());
        // There is one row, so its total has the same value and the text appears twice.
        EXPECT_EQ(t.count(s.text), 2) << "the row and its total";
        EXPECT_TRUE(t.contains(s.eslash ? QStringLiteral("0/25") : QStringLiteral("0.25")));
        auto& ts = runOn<arMojoodiNew_TS>(QStringLiteral(
            "SELECT 'شركت' AS t_Dsc, 'الف' AS a_Dsc, 'سالم' AS n_Dsc, '0000000000000001' AS \"KalaCode\", 'پيچ' AS \"KalaDsc\","
            " 'عدد' AS \"Vahed\", 1234.5 AS sumvarede, 1234.5 AS sumsadere"));
        // The totals of this layout are hidden by design, so the two matches are the received and
        // the issued quantity, both 1234.5.
        EXPECT_EQ(allTexts(ts.pages()).count(s.text), 2) << "received and issued alike";
        auto& sarjam = runOn<arSarjam>(QStringLiteral(
            "SELECT '1' AS \"GorooheKalaCode\", 'گروه' AS \"GorooheKalaDsc\", '0000000000000001' AS \"KalaCode\", 'پيچ' AS \"KalaDsc\","
            " 'عدد' AS vahed, 'الف' AS \"AnbarDsc\", 'سالم' AS \"NoeAnbarDsc\", 1234.5 AS sumbefore, 0 AS sumvarede, 0 AS sumsadere,"
            " 1234.5 AS sumfinal"));
        // Opening and closing stock are 1234.5 and the movements are 0, so the four matches are
        // these two and the item and group totals of the single row.
        EXPECT_EQ(allTexts(sarjam.pages()).count(s.text), 4) << "opening, closing, item and group totals";
    }
}

TEST_F(SarjamLayouts, EveryItemGroupButTheFirstStartsAPage)
{
    // Three groups of two items in two warehouses give 12 rows. Item 1 of group 2 gets code 201,
    // padded to 16 digits. The ordering keeps the rows of a group and of an item together, which
    // the group breaks rely on.
    const QString sql = QStringLiteral(
        "SELECT g::text AS \"GorooheKalaCode\", 'گروه ' || g AS \"GorooheKalaDsc\", lpad((g * 100 + i)::text, 16, '0') AS \"KalaCode\","
        " 'كالا ' || i AS \"KalaDsc\", 'عدد' AS vahed, 'انبار ' || a AS \"AnbarDsc\", 'سالم' AS \"NoeAnbarDsc\", 10 AS sumbefore,"
        " 5 AS sumvarede, 2 AS sumsadere, 13 AS sumfinal"
        " FROM generate_series(1, 3) g, generate_series(1, 2) i, generate_series(1, 2) a ORDER BY 1, 3, 6");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto& r = runOn<arSarjam>(sql);
        ASSERT_EQ(int(r.pages().pages.size()), 3);
        for (int p = 0; p < 3; ++p) {
            engine::Document one;
            // Collects the texts of one page; allTexts() takes the whole document and could not
            // show which page a group is on.
            const QStringList t = [&] {
                QStringList out;
                for (const engine::Item& item : r.pages().pages[size_t(p)].items())
                    if (const auto* ti = std::get_if<engine::TextItem>(&item))
                        out << ti->text;
                return out;
            }();
            EXPECT_TRUE(t.contains(QStringLiteral("گروه %1").arg(p + 1)));
            EXPECT_FALSE(t.contains(QStringLiteral("گروه %1").arg(p + 2)));
            // Each item has a closing stock of 13 in two warehouses, so its total is 26. Two items
            // make the 52 of the group.
            EXPECT_EQ(t.count(QStringLiteral("26")), 2) << "two item totals of 13 + 13";
            EXPECT_TRUE(t.contains(QStringLiteral("52"))) << "the group total";
            EXPECT_TRUE(t.contains(QString::number(p + 1))) << "the page's own number";
        }
        if (run == 0)
            saveScreenshot(r.pages(), 0, QStringLiteral("sarjam-by-warehouse-layout.png"));
    }
}

TEST_F(SarjamLayouts, PartySummaryNumbersEachPartyFromOne)
{
    // Two parties with three items make six rows. Numbering that ran on would print a 4 on the
    // second party's first row.
    auto& r = runOn<arMojoodiNew_TS>(QStringLiteral(
        "SELECT 'طرف ' || p AS t_Dsc, 'الف' AS a_Dsc, 'سالم' AS n_Dsc, lpad(i::text, 16, '0') AS \"KalaCode\", 'كالا' AS \"KalaDsc\","
        " 'عدد' AS \"Vahed\", 3 AS sumvarede, 1 AS sumsadere FROM generate_series(1, 2) p, generate_series(1, 3) i ORDER BY 1, 4"));
    const QStringList t = allTexts(r.pages());
    EXPECT_EQ(t.count(QStringLiteral("طرف 1")), 1);
    EXPECT_EQ(t.count(QStringLiteral("طرف 2")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("4"))) << "row numbers restart per party";
    EXPECT_FALSE(t.contains(QStringLiteral("مجموع "))) << "the totals are hidden by design";
    saveScreenshot(r.pages(), 0, QStringLiteral("sarjam-party-layout.png"));
    r.beginRun();
    // The section is shown after beginRun(), which would hide it again; that is why this run does
    // not go through runOn().
    r.sectionNamed(u"GroupFooter2").visible = true;
    r.dataControl().setRecordset(rows(QStringLiteral(
        "SELECT 'طرف' AS t_Dsc, 'الف' AS a_Dsc, 'سالم' AS n_Dsc, '1' AS \"KalaCode\", 'كالا' AS \"KalaDsc\", 'عدد' AS \"Vahed\","
        " 3 AS sumvarede, 1 AS sumsadere")));
    r.run();
    EXPECT_TRUE(allTexts(r.pages()).contains(QStringLiteral("مجموع ")));
    // No data is needed here: beginRun() alone must bring the section back to hidden.
    r.beginRun();
    EXPECT_FALSE(r.sectionNamed(u"GroupFooter2").visible) << "hidden again for the next run";
}

TEST_F(SarjamLayouts, AGroupOfFortyThousandLinesPrintsWhole)
{
    auto& r = engine::Report::shared<arMojoodiNew_Store>();
    r.beginRun();
    // 40000 rows exceed 32767, the largest signed 16-bit number, so a row counter or line count of
    // that size would fail on this data.
    r.dataControl().setRecordset(rows(QStringLiteral(
        "SELECT lpad(i::text, 16, '0') AS \"KalaCode\", 'x' AS \"KalaDsc\", 'عدد' AS \"Vahed\", 1 AS \"sumAnbar\", 0 AS \"sumSale\","
        " 1 AS \"sumfinal\" FROM generate_series(1, 40000) i")));
    r.run();
    const QStringList t = allTexts(r.pages());
    // These can only be row numbers: item codes are padded with zeros to 16 digits, and totals are
    // printed with grouping. 32768 is the first number past the 16-bit range.
    EXPECT_TRUE(t.contains(QStringLiteral("32768")) && t.contains(QStringLiteral("40000")));
    EXPECT_TRUE(t.contains(QStringLiteral("0000000000040000"))) << "the last line printed";
}

} // namespace
