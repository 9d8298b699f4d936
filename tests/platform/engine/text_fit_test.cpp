// Whether a rendered text fits its box: exact fits, one twip short, Persian with ZWNJ, both
// directions, wrapped and single-line texts, and grown fields.

#include "platform/engine/text_fit.h"
#include "platform/engine/text_layout.h"
#include "engine_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zt::engine;
using namespace zt::engine::test;

namespace {

TextItem boxFor(const QString& text, double width, double height, bool rtl, bool wrap)
{
    TextItem t;
    t.rect = QRectF(0, 0, width, height);
    t.text = text;
    t.rightToLeft = rtl;
    t.wordWrap = wrap;
    t.hAlign = rtl ? HAlign::Right : HAlign::Left;
    return t;
}

struct Case {
    const char* name;
    QString text;
    bool rtl;
};

} // namespace

TEST(TextFit, ABoxOfTheNeededSizeFitsAndOneTwipLessDoesNot)
{
    const FontSpec font;
    const Case cases[] = {
        {"latin", QStringLiteral("Warehouse receipt 1402"), false},
        {"persian", QStringLiteral("واحد برگشت دهنده"), true},
        {"zwnj", QStringLiteral("مي\u200Cشود نمي\u200Cتوان"), true},
        {"digits", QStringLiteral("1,234,567.89"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF need = textExtent(font, c.text, 1e6, false, c.rtl);
        const double w = std::ceil(need.width());
        const double h = std::ceil(need.height());
        // Single line: the box of the whole twips it needs fits, one twip narrower or lower not.
        EXPECT_TRUE(fitOf(font, boxFor(c.text, w, h, c.rtl, false)).fits);
        EXPECT_FALSE(fitOf(font, boxFor(c.text, std::round(need.width()) - 1, h, c.rtl, false)).fits);
        EXPECT_FALSE(fitOf(font, boxFor(c.text, w, std::round(need.height()) - 1, c.rtl, false)).fits);
        // Wrapped in a box one line high and narrower than the text: the second line is lost.
        const TextFit cut = fitOf(font, boxFor(c.text, w * 0.6, h, c.rtl, true));
        EXPECT_FALSE(cut.fits);
        EXPECT_FALSE(cut.lost.isEmpty());
        EXPECT_TRUE(c.text.contains(cut.lost.section(u' ', 0, 0)));
        // Two lines high: it fits again.
        EXPECT_TRUE(fitOf(font, boxFor(c.text, w * 0.6, cut.neededHeight, c.rtl, true)).fits);
    }
}

// A figure in a Persian display face keeps the line of its face whatever signs it carries: what
// the face lacks (the minus sign) comes from Tahoma, not from a taller fallback face.
TEST(TextFit, ANegativeFigureInADisplayFaceIsAsTallAsAPositiveOne)
{
    for (const char* face : {"Koodak", "Titr", "Nazanin", "Traffic"}) {
        for (double size : {8.5, 9.0}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(size));
            FontSpec font;
            font.family = QString::fromLatin1(face);
            font.pointSize = size;
            const QSizeF plus = textExtent(font, QStringLiteral("2,423/159"), 1e6, false, false);
            const QSizeF minus = textExtent(font, QStringLiteral("-2,423/159"), 1e6, false, false);
            EXPECT_EQ(std::ceil(minus.height()), std::ceil(plus.height()));
            EXPECT_EQ(std::ceil(textExtent(font, QStringLiteral("(15)"), 1e6, false, false).height()), std::ceil(plus.height()));
        }
    }
}

TEST(TextFit, TheLostWordsAreThoseBelowTheBox)
{
    const FontSpec font;
    const QString first = QStringLiteral("واحد برگشت");
    const QString text = first + QStringLiteral(" دهنده");
    const QSizeF line = textExtent(font, first, 1e6, false, true);
    const TextFit fit = fitOf(font, boxFor(text, std::ceil(line.width()) + 2, std::ceil(line.height()), true, true));
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.lost, QStringLiteral("دهنده"));
}

TEST(TextFit, GrownFieldsFitAndFixedOnesAreListed)
{
    struct L : Report {
        L()
        {
            auto& d = addDetail(300);
            d.field("txtGrown", 0, 0, 1500, 300, "T").grow();
            d.field("txtFixed", 2000, 0, 1500, 300, "T");
        }
    } r;
    r.load();
    const QString longText = QStringLiteral("اين يك متن بلند فارسي است كه در يك خط جا نمي شود و بايد به چند خط شكسته شود");
    r.dataControl().setDataSource(table({"T"}, {{longText}}));
    r.run();
    const auto over = overflowingTexts(r.pages());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].text.rect.width(), 1500);
    EXPECT_EQ(over[0].text.rect.height(), 300);
    EXPECT_EQ(over[0].text.text, longText);
    EXPECT_FALSE(over[0].fit.lost.isEmpty());
}
