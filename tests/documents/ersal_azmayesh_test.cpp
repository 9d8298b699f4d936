// The dispatch list ("Ersal") and the inspection form ("Barnameh") through ShowReport,
// late-bound, on the sample database.

#include "documents/forms_template.h"
#include "documents/azmayesh_layout.h"
#include "documents/ersal_layout.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"
#include "tests/documents/forms_support.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::forms;

namespace {

// Page positions are in twips, 1440 to the inch, as the Letter size of 12240 by 15840 below shows;
// the margin is three quarters of an inch.
constexpr double kMargin = 1080;

// Keeps the texts made of digits alone, so that headings and labels found at the same column
// position drop out of the comparison.
QStringList numbers(const QStringList& l) { return l.filter(QRegularExpression(QStringLiteral("^\\d+$"))); }

// Fetches the open shared instance without creating one, so it has to follow a showReport. If
// nothing is loaded it throws, and the test fails there instead of going through a null pointer.
template <class T> T& loaded()
{
    T* layout = engine::Report::sharedIfLoaded<T>();
    if (!layout)
        throw std::runtime_error("layout not loaded");
    return *layout;
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { reportManager(); }
    // The layouts are shared instances that outlive a test. Those still loaded are unloaded so
    // that the next test begins with a fresh one.
    void TearDown() override
    {
        if (auto* l = engine::Report::sharedIfLoaded<documents::arErsal>())
            l->unload();
        if (auto* l = engine::Report::sharedIfLoaded<documents::arAzmayesh>())
            l->unload();
    }
};

} // namespace

TEST_F(FormsTest, DispatchListNumbersTheDocumentsOfEachDispatchFromOne)
{
    for (int run = 0; run < 2; ++run) { // the second run reuses the open instance
        // Two dispatches in one key list: the first has four documents and the second two, hence
        // the expected run 1, 2, 3, 4, 1, 2.
        showReport(QStringLiteral("Ersal"), QStringLiteral("900001.101,900002.101"));
        auto& layout = loaded<documents::arErsal>();
        const engine::Document& doc = layout.pages();
        EXPECT_EQ(doc.title, QStringLiteral("ارسال اسناد "));
        saveScreenshot(doc, 0, QStringLiteral("ersal.png"));
        ASSERT_FALSE(doc.pages.empty());
        EXPECT_EQ(doc.pages[0].size, QSizeF(12240, 15840)); // Letter
        const QStringList all = allTexts(doc);
        EXPECT_EQ(numbers(columnTexts(doc, kMargin + 9080)), (QStringList{"1", "2", "3", "4", "1", "2"}))
            << all.join(u'|').toStdString();
        // One signature line for each of the two dispatches.
        EXPECT_EQ(all.count(QStringLiteral("امضاء مسئول انبار")), 2);
        EXPECT_TRUE(all.contains(QStringLiteral("71")) && all.contains(QStringLiteral("72")));
        EXPECT_TRUE(all.contains(QStringLiteral("مدير انبار")));  // the reporter
        EXPECT_FALSE(all.contains(QStringLiteral(":شماره  فرم "))); // no form number, no page number
    }
}

TEST_F(FormsTest, DispatchKeysThatAreNotNumbersAreRefused)
{
    // A key list carrying a piece of SQL must raise an exception and not select more documents.
    EXPECT_THROW(showReport(QStringLiteral("Ersal"), QStringLiteral("1) or (1=1")), std::exception);
}

TEST_F(FormsTest, InspectionFormNumbersEachDocumentOfARunFromOne)
{
    const QVariant first = scalar(QStringLiteral(
        "select min(SanadSN) from aSanad where TarakoneshID < 100"));
    // min() over no rows gives null, so sample data without such a document stops the test here,
    // before an empty key gets into the queries below.
    ASSERT_TRUE(first.isValid() && !first.isNull());
    const QString firstKey = com::toText(first);
    const QString secondKey = com::toText(scalar(QStringLiteral(
        "select min(SanadSN) from aSanad where TarakoneshID < 100 and SanadSN > %1").arg(firstKey)));
    // Counted directly from the tables, this is the number of item labels the report must print
    // for both documents.
    const int items = scalar(QStringLiteral("select count(*) from aRadifeSanad where SanadID in (%1, %2)").arg(firstKey, secondKey)).toInt();
    ASSERT_GT(items, 1);

    for (int run = 0; run < 2; ++run) { // a rerun of the open instance starts again at 1
        showReport(QStringLiteral("Barnameh"), hostQuery(QStringLiteral("Barnameh"), firstKey + QStringLiteral(", ") + secondKey));
        auto& layout = loaded<documents::arAzmayesh>();
        const engine::Document& doc = layout.pages();
        EXPECT_EQ(doc.title, QStringLiteral("آزمايشگاه"));
        saveScreenshot(doc, 0, QStringLiteral("azmayesh.png"));
        const QStringList all = allTexts(doc);
        // Only the first two numbers of the column are compared. A counter carried over from the
        // first run would show here as 3 and 4.
        EXPECT_EQ(numbers(columnTexts(doc, documents::forms::kA4FormMargin + 0)).mid(0, 2), (QStringList{"1", "2"})) << all.join(u'|').toStdString();
        // This label is expected once for each document, the next one once for each item.
        EXPECT_EQ(all.count(QStringLiteral(":رديف")), 2);
        EXPECT_EQ(all.count(QStringLiteral(":مشخصات كالا")), items);
        EXPECT_TRUE(all.contains(QStringLiteral("ST-FO-20-04")));
        EXPECT_TRUE(all.contains(QStringLiteral("فرم بررسي اقلام ورودي")));
        EXPECT_FALSE(all.contains(QStringLiteral(":شماره رسيد انبار"))); // the receipt number never prints
        EXPECT_FALSE(all.contains(QStringLiteral("مدير انبار")));        // nor the reporter
    }
}

// A dispatch of more than 32767 documents prints every one, numbered on; the next run numbers
// from 1 again.
TEST_F(FormsTest, RowCounterCountsPast32767AndTheNextRunStartsAgain)
{
    const QStringList columns{"SanadSN", "Shomareh"};
    auto big = std::make_shared<engine::RowTable>(columns);
    // Every row has the same SanadSN, 1, so all 40000 belong to one dispatch and the number never
    // restarts. A 16-bit counter would end at 32767.
    for (int i = 0; i < 40000; ++i)
        big->addRow({1, i});
    auto& layout = engine::Report::shared<documents::arErsal>();
    // The table in memory takes the place of the database query, and must be set before run().
    layout.dataControl().setDataSource(big);
    layout.run();
    const QStringList numbered = numbers(columnTexts(layout.pages(), kMargin + 9080));
    // Stops the test on a wrong count, so that back() below is not called on an empty list.
    ASSERT_EQ(numbered.size(), 40000);
    EXPECT_EQ(numbered.back(), QStringLiteral("40000"));
    // Two rows with the same SanadSN as before: the count must start again because a new run
    // begins, not because the key changed.
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(columns, std::vector<QVariantList>{{1, 5}, {1, 6}}));
    layout.run();
    EXPECT_EQ(numbers(columnTexts(layout.pages(), kMargin + 9080)), (QStringList{"1", "2"}));
}
