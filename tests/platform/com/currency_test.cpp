/*
 * Checks the fixed-point Currency type and the Variant states around it. A value is a 64-bit count
 * of ten-thousandths, so 1.101 is raw 11010. The tests go from text to raw, from raw to text and
 * from double to raw, with the limits and roundings of each, and end by telling Empty, Null,
 * Missing and Currency variants apart.
 */
#include "platform/com/currency.h"
#include "platform/com/variant.h"

#include <gtest/gtest.h>

using zt::com::Currency;

struct ParseCase {
    const char* text;
    bool ok;
    // The value times 10,000; it is not compared when ok is false.
    std::int64_t raw;
};

class CurrencyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, ReadsPlainDecimalText)
{
    const auto& c = GetParam();
    auto v = Currency::parse(std::string_view(c.text));
    // Fatal, so that v is not dereferenced when a text that should parse was refused.
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
}

// The largest raw value is written 922337203685477.5807; the next whole number up does not fit and
// has to be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyParse, ::testing::Values(
    ParseCase{"1.101", true, 11010},
    ParseCase{"  5.101 ", true, 51010},
    ParseCase{"\t5.101\n", true, 51010},  // Val's blanks around it, and no other
    ParseCase{"\r5.101", false, 0},
    ParseCase{"5.101\r", false, 0},
    ParseCase{"\f5", false, 0},
    ParseCase{"\v5", false, 0},
    ParseCase{"-0.5", true, -5000},
    ParseCase{"12", true, 120000},
    ParseCase{".25", true, 2500},
    ParseCase{"3.", true, 30000},
    ParseCase{"0.00005", true, 1},      // fifth place rounds half away from zero
    ParseCase{"-0.00005", true, -1},
    ParseCase{"0.00004999", true, 0},
    ParseCase{"922337203685477.5807", true, INT64_MAX},
    ParseCase{"922337203685478", false, 0},
    ParseCase{"", false, 0},
    ParseCase{"-", false, 0},
    ParseCase{".", false, 0},
    ParseCase{"1,5", false, 0},
    ParseCase{"1e3", false, 0},
    ParseCase{"12a", false, 0}));

TEST(Currency, WritesPlainDecimalText)
{
    EXPECT_EQ(Currency::fromRaw(11010).toString(), QStringLiteral("1.101"));
    EXPECT_EQ(Currency::fromRaw(50000).toString(), QStringLiteral("5"));
    EXPECT_EQ(Currency::fromRaw(-5000).toString(), QStringLiteral("-0.5"));
    EXPECT_EQ(Currency::fromRaw(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(Currency::fromRaw(-1).toString(), QStringLiteral("-0.0001"));
    // The lowest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(), QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, DoubleRoundsToFourPlaces)
{
    EXPECT_EQ(Currency::fromDouble(1.101)->raw(), 11010);
    // This is -20000.5 ten-thousandths, and half away from zero gives -20001.
    EXPECT_EQ(Currency::fromDouble(-2.00005)->raw(), -20001);
    EXPECT_FALSE(Currency::fromDouble(1e300).has_value());
}

TEST(Variant, NullEmptyAndMissingAreDistinct)
{
    using namespace zt::com;
    const QVariant e, n = null(), m = missing(), c = currency(Currency::fromRaw(11010));
    EXPECT_TRUE(isEmpty(e));
    EXPECT_FALSE(isNull(e));
    EXPECT_TRUE(isNull(n));
    EXPECT_FALSE(isEmpty(n));
    EXPECT_TRUE(isMissing(m));
    EXPECT_FALSE(isNull(m));
    ASSERT_TRUE(isCurrency(c));
    EXPECT_EQ(c.value<Currency>().raw(), 11010);
}
