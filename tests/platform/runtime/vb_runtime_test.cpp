// Val, CStr, CInt/CLng and the 16-bit counter, against the host language's behaviour.

#include "platform/runtime/vb_runtime.h"

#include "platform/com/error.h"
#include "tests/support/error_code.h"

#include <gtest/gtest.h>

using namespace zt::com;
using zt::test::errorCode;

TEST(VbRuntime, ValReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"123", 123},
        {"  -1.5abc", -1.5},
        {"1 2 3", 123},                  // blanks inside the number are skipped
        {"\t\n 42", 42},
        // Only the space, the tab and the line feed are blanks: any other white space ends
        // the reading before a number, as it ends a whole-number box's digits.
        {"\r1", 0},
        {"\v00099", 0},
        {"\f4", 0},
        {"\u20004", 0},                 // EN QUAD
        {"\u200a4", 0},                 // HAIR SPACE
        {"\u00a04", 0},                 // NO-BREAK SPACE
        {"4\r5", 4},
        {"12.5.6", 12.5},               // the second point ends it
        {".5", 0.5},
        {"+7", 7},
        {"1e3", 1000},
        {"2.5D-1", 0.25},
        {"1e", 1},                      // an exponent without digits is not read
        {"1e-999", 0},                  // too small for a double
        {"1e+x", 1},
        {"1,234", 1},                   // "," is no part of a number
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"۱۲۳", 123},                   // Persian digits are the digits they show
        {"١٢٣", 123},                   // Arabic-Indic digits too
        {"12كالا", 12},
        {"&HFF", 255},
        {"&hffff", -1},                 // four hex digits read as a 16-bit value
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},             // more as a 32-bit value
        {"&O17", 15},
        {"&O8", 0},
        {"&X1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(trimValBlanks(QStringLiteral(" \t\n12 \n")), QStringLiteral("12"));
    EXPECT_EQ(trimValBlanks(QStringLiteral("\r12\f")), QStringLiteral("\r12\f"));
    EXPECT_EQ(trimValBlanks(QStringLiteral(" \t ")), QString());

    EXPECT_EQ(Val(QVariant(2.5)), 2.5);
    EXPECT_EQ(Val(QVariant()), 0);
    EXPECT_EQ(Val(currency(Currency::fromRaw(11010))), 1.101);
    EXPECT_EQ(errorCode([] { Val(null()); }), Error::InvalidUseOfNull);
    EXPECT_EQ(errorCode([] { Val(QStringLiteral("1e999")); }), Error::Overflow);
    EXPECT_EQ(errorCode([] { Val(QStringLiteral("&H100000000")); }), Error::Overflow);
}

TEST(VbRuntime, CStrPrintsAsTheHostLanguage)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {-1234.5, "-1234.5"},
        {0.1 + 0.2, "0.3"},                       // fifteen significant digits
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000012345, "1.2345E-05"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1.5e300, "1.5E+300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromLatin1(c.text)) << c.text;

    EXPECT_EQ(CStr(Currency::fromRaw(11010)), "1.101");
    EXPECT_EQ(CStr(Currency::fromRaw(-5000)), "-0.5");
    EXPECT_EQ(CStr(*Currency::parse(std::string_view("922337203685477.5807"))), "922337203685477.5807");
    EXPECT_EQ(CStr(QVariant(1e20)), "1E+20");
    EXPECT_EQ(CStr(QVariant(float(0.1f))), "0.1");   // a Single: seven digits
    EXPECT_EQ(CStr(int16(-7)), "-7");
    EXPECT_EQ(CStr(QVariant(false)), "False");
}

TEST(VbRuntime, CIntAndCLngRoundHalvesToEven)
{
    const struct {
        double value;
        int rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}};
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(CLng(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(CInt(QVariant(QStringLiteral(" 4.5 "))), 4);
    EXPECT_EQ(CInt(Val(QStringLiteral("2.5 kg"))), 2);
    EXPECT_EQ(CInt(currency(*Currency::parse(std::string_view("-32768.5")))), -32768);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);

    EXPECT_EQ(errorCode([] { CInt(32767.5); }), Error::Overflow);    // rounds to 32768
    EXPECT_EQ(errorCode([] { CInt(-32768.6); }), Error::Overflow);
    EXPECT_EQ(errorCode([] { CLng(2147483647.5); }), Error::Overflow);
    EXPECT_EQ(errorCode([] { CInt(QVariant(QStringLiteral("abc"))); }), Error::ConversionFailed);
}

TEST(VbRuntime, Int16CounterOverflowsPast32767)
{
    Int16Counter rows;
    EXPECT_EQ(rows.value(), 0);
    ++rows;
    ++rows;
    EXPECT_EQ(rows.text(), "2");
    rows.reset();
    EXPECT_EQ(rows.value(), 0);

    Int16Counter top(32766);
    ++top;
    EXPECT_EQ(top.value(), 32767);
    EXPECT_EQ(errorCode([&] { ++top; }), Error::Overflow);
    EXPECT_EQ(top.value(), 32767);   // the failed step leaves the counter as it was

    Int16Counter bottom(-32767);
    bottom += -1;
    EXPECT_EQ(bottom.text(), "-32768");
    EXPECT_EQ(errorCode([&] { bottom += -1; }), Error::Overflow);
}
