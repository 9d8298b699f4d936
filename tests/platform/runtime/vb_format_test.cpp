// Output formats: value x format -> text, against the classic Format function's behaviour.

#include "platform/runtime/vb_format.h"

#include "platform/com/variant.h"

#include <QDateTime>

#include <gtest/gtest.h>

using zt::com::Currency;
using zt::com::formatValue;

namespace {

struct Case {
    QVariant value;
    const char* format;
    const char* expected;
};

QVariant cur(const char* text) { return zt::com::currency(*Currency::parse(std::string_view(text))); }
QVariant txt(const char* utf8) { return QString::fromUtf8(utf8); }

void checkTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const QString got = formatValue(c.value, QString::fromUtf8(c.format));
        EXPECT_EQ(got.toStdString(), std::string(c.expected))
            << "value " << c.value.toString().toStdString() << " (" << c.value.typeName()
            << ") with format \"" << c.format << "\"";
    }
}

} // namespace

TEST(FormatValue, NumberFormatsOfTheLayouts)
{
    checkTable({
        // "#,###": grouped, no decimals, nothing forced
        {1234, "#,###", "1,234"},
        {0, "#,###", ""},
        {0.0, "#,###", ""},
        {1234.4, "#,###", "1,234"},
        {1234.5, "#,###", "1,235"},
        {-1234.5, "#,###", "-1,235"},
        {0.4, "#,###", ""},
        {0.5, "#,###", "1"},
        {-0.4, "#,###", ""},          // rounds to nothing: no lone minus sign
        {999, "#,###", "999"},
        {1000, "#,###", "1,000"},
        {1234567, "#,###", "1,234,567"},
        {txt("1234"), "#,###", "1,234"},
        {txt(" 1234.5 "), "#,###", "1,235"},
        // "#,#" and "#,#.###" (the shared number field format)
        {1234, "#,#", "1,234"},
        {0, "#,#", ""},
        {1234.5678, "#,#", "1,235"},
        {1234.5678, "#,#.###", "1,234.568"},
        {1234.0004, "#,#.###", "1,234."},   // the bare point stays, as in the classic function
        {999.9996, "#,#.###", "1,000."},
        // "0.###"
        {0.25, "0.###", "0.25"},
        {0.0004, "0.###", "0."},
        {0, "0.###", "0."},
        {-1234.5, "0.###", "-1234.5"},
        {-0.0004, "0.###", "0."},
        {1.0005, "0.###", "1.001"},
        {cur("1.101"), "0.###", "1.101"},
        {1.101, "0.###", "1.101"},
        // "#,###.##", "#.###", "###,###", "#,##0"
        {1234.5, "#,###.##", "1,234.5"},
        {1234, "#,###.##", "1,234."},
        {0.004, "#,###.##", "."},
        {-0.126, "#,###.##", "-.13"},
        {1234.5678, "#.###", "1234.568"},
        {0, "#.###", "."},
        {1234567, "###,###", "1,234,567"},
        {12, "###,###", "12"},
        {0, "###,###", ""},
        {0, "#,##0", "0"},
        {1234.5, "#,##0", "1,235"},
        {-7, "#,##0", "-7"},
        // "0", "0.00": half away from zero, on the decimal digits
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {0, "0.00", "0.00"},
        {-1.999, "0.00", "-2.00"},
        {true, "0", "-1"},
        {false, "0", "0"},
    });
}

TEST(FormatValue, SectionsLiteralsAndPercent)
{
    checkTable({
        {-1234, "#,#;(#,#)", "(1,234)"},
        {1234, "#,#;(#,#)", "1,234"},
        {0, "#,#;(#,#)", ""},
        {-0.25, "0.##;(0.##)", "(0.25)"},
        {-1234.567, "#,#.##;(#,#.##)", "(1,234.57)"},
        {0, "0;-0;\"صفر\"", "صفر"},
        {-5, "0;;\"zero\"", "-5"},          // an empty negative section borrows the first, with a sign
        {0, "0;;\"zero\"", "zero"},
        {-5, "0;\"neg\"", "neg"},           // a section of literals only shows them alone
        {0, "0;(0);\"-\";\"n/a\"", "-"},
        {zt::com::null(), "0;(0);\"-\";\"n/a\"", "n/a"},
        {zt::com::null(), "#,###", ""},
        {QVariant(), "#,###", ""},
        {QVariant(), "0.00", ""},
        {0.25, "#%", "25%"},
        {0.333, "#%", "33%"},
        {0.12345, "0.00%", "12.35%"},
        {5, "\\#0", "#5"},
        {1500, "\"Rial \"#,###", "Rial 1,500"},
        {1500, "#,### ريال", "1,500 ريال"},
        {1234567, "#,##0,", "1,235"},        // a comma after the digits divides by 1000
        {-5, "$0", "-$5"},
        {12.5, ".00", "12.50"},
    });
}

TEST(FormatValue, ExactLargeAndCurrencyValues)
{
    checkTable({
        {cur("123456789012345"), "#,###", "123,456,789,012,345"},
        {cur("922337203685477.5807"), "#,###.####", "922,337,203,685,477.5807"},
        {cur("-922337203685477.5808"), "#,###.##", "-922,337,203,685,477.58"},
        {cur("1.10"), "0.###", "1.1"},
        {cur("0.0005"), "0.000", "0.001"},
        {cur("2.5"), "0", "3"},
        {QVariant::fromValue(qlonglong(9007199254740993LL)), "#,###", "9,007,199,254,740,993"},
        {QVariant::fromValue(qulonglong(18446744073709551615ULL)), "#,###", "18,446,744,073,709,551,615"},
        {1e20, "#,###", "100,000,000,000,000,000,000"},
        {123456789012345.0, "#,###", "123,456,789,012,345"},
        {cur("1.101"), "", "1.101"},
        {1234.5, "", "1234.5"},
        {1234.5, "General Number", "1234.5"},
        {txt("1,234"), "General Number", "1234"},
        {txt("1,234"), "", "1,234"},
        {true, "", "True"},
    });
}

TEST(FormatValue, TextValuesUnderNumberFormats)
{
    checkTable({
        {txt("020115"), "##/##/##", "02/01/15"},      // a solar date of 1402 keeps its leading zero
        {txt("840215"), "##/##/##", "84/02/15"},
        {txt("13840215"), "####/##/##", "1384/02/15"},
        {840215, "##/##/##", "84/02/15"},
        {20115, "##/##/##", "2/01/15"},                // a number has no leading zero to keep
        {5, "##/##/##", "//5"},                        // literals show without digits beside them
        {1234567, "##/##/##", "123/45/67"},            // extra digits go with the first place
        {5, "0##", "005"},
        {txt("abc"), "##/##/##", "abc"},
        {txt(""), "##/##/##", ""},
        {txt("84/02/15"), "##/##/##", "84/02/15"},
        {zt::com::null(), "##/##/##", ""},
        {txt("كالاي شماره ۱۲۳"), "#,###", "كالاي شماره ۱۲۳"},  // Persian text untouched
        {txt("۱۲۳۴"), "#,###", "۱۲۳۴"},             // Persian digits are text
        {txt("12abc"), "0", "12abc"},
        {txt("1,234.5"), "0.00", "1234.50"},
        {txt("12,34"), "0", "12,34"},
        {txt("-0012"), "0", "-12"},
    });
}

TEST(FormatValue, TextFormats)
{
    checkTable({
        {txt("ab"), "@@@@", "  ab"},
        {txt("ab"), "&&&&", "ab"},
        {txt("ab"), "!@@@@", "ab  "},
        {txt("abcdef"), "@@@", "abcdef"},
        {txt("5551234567"), "(@@@) @@@-@@@@", "(555) 123-4567"},
        {txt("abc"), ">", "ABC"},
        {txt("ABC"), "<", "abc"},
        {txt("abc"), ">@@@", "ABC"},
        {txt(""), "@;\"خالي\"", "خالي"},
        {zt::com::null(), "@;\"خالي\"", "خالي"},
        {zt::com::null(), "@@", ""},
        {txt("كالا"), "@", "كالا"},
        {1234, "@@@@@@", "  1234"},
    });
}

TEST(FormatValue, DatesTimesAndNamedFormats)
{
    const QDateTime dt(QDate(2024, 3, 1), QTime(14, 7, 9));
    checkTable({
        {QTime(9, 5), "HH:mm", "09:05"},
        {dt, "HH:mm", "14:07"},
        {dt, "HH:MM", "14:07"},
        {dt, "hh:nn:ss", "14:07:09"},
        {dt, "yyyy/mm/dd", "2024/03/01"},
        {QDate(2024, 3, 1), "yy/m/d", "24/3/1"},
        {dt, "h:nn AM/PM", "2:07 PM"},
        {1234.5, "HH:mm", "1234.5"},
        {1234.567, "Fixed", "1234.57"},
        {1234.567, "Standard", "1,234.57"},
        {0.5, "Percent", "50.00%"},
        {-1234.5, "Currency", "(1,234.50)"},
        {1234.5, "currency", "1,234.50"},
    });
}

TEST(FormatValue, ArbitraryFormatsNeverFail)
{
    // Formats assembled from every special character: no crash, no hang, and a text value that
    // is no number comes back unchanged under any number format.
    const QString alphabet = QStringLiteral("0#.,;%@&<>!\\\"E+-/:() hmsdyn$ريال");
    const QVariant values[] = {QVariant(0), QVariant(-1234.5678), QVariant(1e300),
                               zt::com::currency(Currency::fromRaw(-9223372036854775807LL - 1)),
                               QVariant(QStringLiteral("020115")), QVariant(QStringLiteral("كالا")),
                               zt::com::null(), QVariant(), QVariant(QTime(23, 59)), QVariant(true)};
    std::uint32_t seed = 12345;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 3000; ++i) {
        QString f;
        const int len = int(next() % 12);
        for (int k = 0; k < len; ++k)
            f += alphabet[int(next() % alphabet.size())];
        for (const QVariant& v : values)
            (void)formatValue(v, f);
        if (!f.contains(u'@') && !f.contains(u'&') && !f.contains(u'<') && !f.contains(u'>')
            && !f.contains(u'!')) {
            EXPECT_EQ(formatValue(QStringLiteral("كالا"), f), QStringLiteral("كالا")) << f.toStdString();
        }
    }
}

// Each format text is read once per thread and remembered: one text gives the same result for
// every kind of value in any order, and more distinct texts than the memo keeps (formats built
// from data) still format right, before and after it is emptied.
TEST(FormatValue, RememberedFormatsGiveTheSameResultsInAnyOrder)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(formatValue(1234.5, QStringLiteral("#,#.##")), "1,234.5");
        EXPECT_EQ(formatValue(QStringLiteral("كالا"), QStringLiteral("#,#.##")), "كالا");
        EXPECT_EQ(formatValue(QVariant::fromValue(Currency::fromInt(0)), QStringLiteral("#,#.##")), ".");
        EXPECT_EQ(formatValue(when, QStringLiteral("yyyy/mm/dd")), "2024/03/05");
        EXPECT_EQ(formatValue(12.0, QStringLiteral("yyyy/mm/dd")), "12");
        EXPECT_EQ(formatValue(0.256, QStringLiteral("Percent")), "25.60%");
        EXPECT_EQ(formatValue(QStringLiteral("ab"), QStringLiteral("@@@@")), "  ab");
    }
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(formatValue(i, QStringLiteral("0\"-%1\"").arg(i)), QStringLiteral("%1-%1").arg(i)) << i;
        ASSERT_EQ(formatValue(1234.5, QStringLiteral("#,#.##")), "1,234.5") << i;
    }
}
