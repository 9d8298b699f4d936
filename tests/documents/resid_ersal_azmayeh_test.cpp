// The document with test-sample dispatch lines, fed as the receipt and issue document is fed:
// rows on DataControl1, the transaction type in lngTarakoneshID, run (and show).

#include "core/report_registry.h"
#include "documents/forms_template.h"
#include "documents/resid_ersal_azmayeh.h"
#include "platform/engine/data_source.h"
#include "tests/documents/forms_support.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::forms;
using documents::ResidErsalAzmayeh;

namespace {

// The forms print on A4 at their design width, centred.
constexpr double kMargin = documents::forms::kA4FormMargin;

// Matched by position with the values line() returns, so a column added, dropped or moved here
// needs the same change there.
const QStringList kColumns = {
    "SanadSN", "RadifeSanadsn", "Tarakonesh", "Shomareh", "MoaserDate", "Anbar", "NoeAnbar", "EDAnbar",
    "EDNoeAnbar", "BarnamehCode", "Shomareh1", "TarafeSanad", "MarjaTarafesanad", "MarjaShomareh", "Tozih",
    "KalaCode", "Kala", "VahedeSanjesh", "MeghdareVaredeh", "MeghdareErsal", "Natijeh", "Darajeh",
    "VazneTaghribi", "EnghezaDate", "NatijehDate", "ErsalDate", "MeghdareSadereh"};

// One dispatch line of document `sanad`, row `radif`.
QVariantList line(int sanad, int radif, const QVariant& natijeh = 1, const QVariant& weight = 0,
                  const QVariant& grade = 18, const QString& ersalDate = QStringLiteral("030709"))
{
    // RadifeSanadsn is built from both numbers, so line(2, 1, 3) and line(2, 1, 0) share 201 and
    // stand for two dispatch lines of one item row, while line(2, 2) gives 202. Grade goes in
    // before weight, the reverse of the parameter order, because Darajeh precedes VazneTaghribi in
    // kColumns.
    return {sanad, sanad * 100 + radif, QStringLiteral("رسيد خريد"), 4000 + sanad, QStringLiteral("030701"),
            QStringLiteral("انبار مركزي"), QStringLiteral("مواد اوليه"), QStringLiteral("انبار فرعي"),
            QStringLiteral("قطعات"), QStringLiteral("50001"), 7001, QStringLiteral("شركت الف"),
            QStringLiteral("شركت ب"), 3001, QStringLiteral("شرح سند"), QStringLiteral("1%1").arg(radif),
            QStringLiteral("كالاي %1").arg(radif), QStringLiteral("كيلوگرم"), 1234, 5, natijeh, grade, weight,
            QStringLiteral("040101"), QStringLiteral("030720"), ersalDate, 0};
}

class SampleDocumentTest : public ::testing::Test {
protected:
    // The shared instance is fetched anew for each test's fixture, after the previous TearDown has
    // unloaded it; inside one test, every print() reruns the same instance.
    ResidErsalAzmayeh& layout = engine::Report::shared<ResidErsalAzmayeh>();

    void TearDown() override { layout.unload(); }

    // Returns a reference to the layout's own pages, so a test that prints again must first copy
    // out the texts it wants to keep.
    const engine::Document& print(int type, std::vector<QVariantList> rows, bool show = false)
    {
        // The type has to be in place before run(), since the expected captions and columns depend
        // on it.
        layout.setPublicMember(QStringLiteral("lngTarakoneshID"), type);
        layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, std::move(rows)));
        layout.run();
        if (show)
            layout.show();
        return layout.pages();
    }
};

} // namespace

TEST(SampleDocumentResult, CodesGiveTheirWords)
{
    // Halves go to the even number: "1.5" and "2.5" both give code 2, where rounding half up would
    // turn "2.5" into 3. Blank, non-numeric and out-of-range codes give an empty word instead of
    // an error, even 99999, which a 16-bit integer could not hold.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "قبول"}, {"2", "مشروط"}, {"3", "رد"}, {"0", ""}, {"4", ""}, {"", ""}, {"abc", ""},
        {"1.4", "قبول"}, {"2.5", "مشروط"}, {"1.5", "مشروط"}, {" 3", "رد"}, {"99999", ""}, {"-1", ""}};
    for (const auto& [code, word] : cases)
        EXPECT_EQ(ResidErsalAzmayeh::resultWord(QString::fromUtf8(code)), QString::fromUtf8(word)) << code;
}

TEST_F(SampleDocumentTest, RowsNumberedPerDocumentEachFollowedByItsDispatchLines)
{
    // Six dispatch lines but five item rows: 101 and 102 in document 1, then 201 twice, 202 and
    // 203 in document 2. Numbering advances per item row and restarts with the document, hence 1,
    // 2, 1, 2, 3.
    const engine::Document& doc = print(1, {line(1, 1), line(1, 2, 2), line(2, 1, 3), line(2, 1, 0), line(2, 2), line(2, 3)});
    EXPECT_EQ(doc.title, QStringLiteral("رسيد و حواله"));
    const QStringList numbers = columnTexts(doc, kMargin + 9280).filter(QRegularExpression(QStringLiteral("^\\d+$")));
    EXPECT_EQ(numbers, (QStringList{"1", "2", "1", "2", "3"}));
    // Keeps only texts without a digit; the three words for code 1 come from rows 101, 202 and
    // 203, which use the default result.
    const QStringList results = columnTexts(doc, kMargin + 1440).filter(QRegularExpression(QStringLiteral("^\\D+$")));
    EXPECT_EQ(results.count(QStringLiteral("قبول")), 3); // code 0 prints nothing
    EXPECT_EQ(results.count(QStringLiteral("مشروط")), 1);
    EXPECT_EQ(results.count(QStringLiteral("رد")), 1);
    const QStringList all = allTexts(doc);
    // One date per dispatch line, including the second line of row 201 that has no result word.
    EXPECT_EQ(all.count(QStringLiteral("03/07/09")), 6);
    EXPECT_FALSE(all.contains(QStringLiteral("مجموع "))); // no total
}

TEST_F(SampleDocumentTest, WeightReplacesTheGradeUnlessZeroOrNull)
{
    // Weight 0 falls back to grade 18, weight 2.5 wins over its grade, and a null weight falls
    // back to 17, a grade used by the third row alone so that it can't be mistaken for the first
    // row's.
    const engine::Document& doc =
        print(1, {line(1, 1, 1, 0, 18), line(1, 2, 1, QStringLiteral("2.5"), 18), line(1, 3, 1, QVariant::fromValue(nullptr), 17, QStringLiteral("  "))});
    const QStringList grades = columnTexts(doc, kMargin + 2880);
    EXPECT_TRUE(grades.contains(QStringLiteral("18")));
    EXPECT_TRUE(grades.contains(QStringLiteral("2.5")));
    EXPECT_TRUE(grades.contains(QStringLiteral("17")));
    EXPECT_EQ(allTexts(doc).count(QStringLiteral("03/07/09")), 2); // the blank dispatch date prints empty
}

TEST_F(SampleDocumentTest, TypeSettingsPrintInTheRunItselfAndDoNotCarryOver)
{
    // Issue 102: no item quantity; signatures "تحويل دهنده" and "مدير كارخانه".
    QStringList all = allTexts(print(102, {line(1, 1)}));
    // The received quantity 1234 is in every row from line(), so its absence comes from the type
    // and not from the data.
    EXPECT_FALSE(all.contains(QStringLiteral("1,234")));
    EXPECT_TRUE(all.contains(QStringLiteral("تحويل دهنده")));
    EXPECT_TRUE(all.contains(QStringLiteral("مدير كارخانه")));
    EXPECT_FALSE(all.contains(QStringLiteral("تداركات")));

    // 103: the corrected document's party, under "طرف حساب".
    all = allTexts(print(103, {line(1, 1)}));
    EXPECT_TRUE(all.contains(QStringLiteral("طرف حساب")));
    // Both parties are in the row; type 103 prints MarjaTarafesanad in place of TarafeSanad.
    EXPECT_TRUE(all.contains(QStringLiteral("شركت ب")));
    EXPECT_FALSE(all.contains(QStringLiteral("شركت الف")));

    // 5, then 1 on the same instance: the counterpart warehouse of 5 is gone, 1 has its own rows.
    all = allTexts(print(5, {line(1, 1)}, true));
    EXPECT_TRUE(all.contains(QStringLiteral("انبار فرستنده")));
    EXPECT_TRUE(all.contains(QStringLiteral("شماره حواله انبارفرستنده")));
    EXPECT_TRUE(all.contains(QStringLiteral("1,234"))); // a receipt shows its quantity
    all = allTexts(print(1, {line(1, 1)}, true));
    EXPECT_FALSE(all.contains(QStringLiteral("انبار فرستنده")));
    // This is the row's EDAnbar value, still supplied under type 1, so the layout itself must
    // leave it out.
    EXPECT_FALSE(all.contains(QStringLiteral("انبار فرعي")));
    EXPECT_TRUE(all.contains(QStringLiteral("شماره درخواست خريد")));
    // contains() on a string list compares whole texts, so a leftover "انبار فرستنده" would not
    // satisfy this check.
    EXPECT_TRUE(all.contains(QStringLiteral("فرستنده")));
    EXPECT_TRUE(all.contains(QStringLiteral("مدير واحد")));
    EXPECT_TRUE(all.contains(QStringLiteral("حسابداري انبار")));
}

TEST_F(SampleDocumentTest, ReachableByItsClassName)
{
    EXPECT_TRUE(core::isLayoutRegistered(QStringLiteral("ResidErsalAzmayeh")));
    // Loading by name must hand back the instance the fixture already holds: the 105 set through
    // the named interface is read back through the typed reference.
    core::NamedLayout& named = core::loadLayout(QStringLiteral("ResidErsalAzmayeh"), QStringLiteral("ResidErsalAzmayeh"));
    named.setMember(QStringLiteral("lngTarakoneshID"), 105);
    EXPECT_EQ(layout.lngTarakoneshID, 105);
}
