// The static recordset on its own: cursor movement, fields by name, Null against Empty,
// and the column storage across blocks.

#include "platform/db/recordset.h"
#include "platform/db/recordset_data.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cstring>
#include <functional>

using namespace zt;
using namespace zt::db;

namespace {

// Recordsets are built in memory through RecordsetBuilder and then read back by cursor, by row
// number and by field name, with no connection. Most tests share one three-column fixture whose
// values follow from the row index, so an expected value can be computed for any row. The builder
// is filled column by column, each row is closed with endRow, and finish hands the data to the
// Recordset. The last tests check the text parsers on their own, which report failure by returning
// false.
Recordset makeRecordset(int rows)
{
    RecordsetBuilder b({{QStringLiteral("KalaSN"), FieldType::Currency, 18, 3},
                        {QStringLiteral("نام كالا"), FieldType::Text, 0, 0},
                        {QStringLiteral("Meghdar"), FieldType::Integer, 0, 0}},
                       Engine::PostgreSQL);
    for (int r = 0; r < rows; ++r) {
        // Currency is stored as an integer with four implied decimals: row 0 holds 11010, which
        // reads as 1.101, and row 1 holds 21010.
        b.appendInt(0, (r + 1) * 10000 + 1010);
        const QByteArray name = QStringLiteral("كالاي %1").arg(r).toUtf8();
        // The length is counted in UTF-8 bytes, which for these Persian names is more than the
        // number of characters.
        b.appendBytes(1, name.constData(), std::size_t(name.size()));
        // Odd row indexes hold Null, so the second row is the first one with a Null in column 2.
        if (r % 2)
            b.appendNull(2);
        else
            b.appendInt(2, r);
        b.endRow();
    }
    return Recordset(b.finish());
}

// Folds the cursor state into one number for the step table: -1 before the first row, 99 past the
// last, otherwise the position counted from 1. An empty recordset is at both ends and gives 99, so
// the fixture must stay below 99 rows.
int position(const Recordset& rs)
{
    if (rs.isBOF() && !rs.isEOF())
        return -1;
    if (rs.isEOF())
        return 99;
    return rs.AbsolutePosition();
}

} // namespace

TEST(Recordset, MovesThroughRowsAndStopsAtBothEnds)
{
    Recordset rs = makeRecordset(3);
    EXPECT_EQ(rs.State(), Recordset::Open);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(position(rs), 1);

    struct Step { const char* what; std::function<void(Recordset&)> move; int expected; };
    // The steps run on one recordset, so each expected position depends on the step before it.
    // "move +2" reaches 3 only because the cursor stands on 1; a new step must leave the cursor
    // where the next one expects it.
    const std::vector<Step> steps = {
        {"next", [](Recordset& r) { r.MoveNext(); }, 2},
        {"next", [](Recordset& r) { r.MoveNext(); }, 3},
        {"next to EOF", [](Recordset& r) { r.MoveNext(); }, 99},
        {"previous from EOF", [](Recordset& r) { r.MovePrevious(); }, 3},
        {"first", [](Recordset& r) { r.MoveFirst(); }, 1},
        {"previous to BOF", [](Recordset& r) { r.MovePrevious(); }, -1},
        {"next from BOF", [](Recordset& r) { r.MoveNext(); }, 1},
        {"move +2", [](Recordset& r) { r.Move(2); }, 3},
        {"move -1", [](Recordset& r) { r.Move(-1); }, 2},
        {"move past the end", [](Recordset& r) { r.Move(10); }, 99},
        {"last", [](Recordset& r) { r.MoveLast(); }, 3},
        {"move before the start", [](Recordset& r) { r.Move(-10); }, -1},
        {"absolute 2", [](Recordset& r) { r.setAbsolutePosition(2); }, 2},
    };
    for (const Step& s : steps) {
        s.move(rs);
        EXPECT_EQ(position(rs), s.expected) << s.what;
    }

    rs.MoveLast();
    rs.MoveNext();
    // Stepping onto EOF is allowed once; a further step forward, or a read there, throws.
    EXPECT_THROW(rs.MoveNext(), DbError);
    EXPECT_THROW(rs.value(0), DbError);
    EXPECT_THROW(rs.Move(1), DbError);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_THROW(rs.MovePrevious(), DbError);
    EXPECT_THROW(rs.value(QStringLiteral("KalaSN")), DbError);
    // An absolute position past the three rows throws, unlike Move(10), which stops at EOF.
    EXPECT_THROW(rs.setAbsolutePosition(4), DbError);
}

TEST(Recordset, EmptyResultIsBothBofAndEof)
{
    Recordset rs = makeRecordset(0);
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_EQ(rs.fieldCount(), 3);
    // On an empty result MoveFirst and MoveLast do nothing, while the relative moves below throw.
    rs.MoveFirst();
    rs.MoveLast();
    EXPECT_TRUE(rs.isBOF() && rs.isEOF());
    EXPECT_THROW(rs.MoveNext(), DbError);
    EXPECT_THROW(rs.MovePrevious(), DbError);
    EXPECT_THROW(rs.value(0), DbError);
}

TEST(Recordset, ClosedRecordsetRefusesTheCursor)
{
    Recordset closed;
    EXPECT_EQ(closed.State(), Recordset::Closed);
    // -1 tells a closed recordset from an open one without rows, which reports 0.
    EXPECT_EQ(closed.RecordCount(), -1);
    EXPECT_EQ(closed.fieldCount(), 0);
    EXPECT_THROW(closed.isEOF(), DbError);
    EXPECT_THROW(closed.MoveFirst(), DbError);

    Recordset rs = makeRecordset(2);
    Recordset copy = rs;
    copy.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 1) << "copies keep their own cursor";
    rs.Close();
    EXPECT_EQ(rs.State(), Recordset::Closed);
    EXPECT_THROW(rs.value(0), DbError);
    // The copy stands on the second row, whose column 2 is Null, and still reads it after rs was
    // closed.
    EXPECT_EQ(copy.value(2), com::null()) << "the copy keeps the rows";
}

TEST(Recordset, FieldsByNameIgnoreAsciiCaseOnly)
{
    Recordset rs = makeRecordset(1);
    struct Case { QString name; int index; };
    const std::vector<Case> cases = {
        {QStringLiteral("KalaSN"), 0},
        {QStringLiteral("kalasn"), 0},
        {QStringLiteral("KALASN"), 0},
        {QStringLiteral("نام كالا"), 1},          // Arabic kaf, as the query wrote it
        {QStringLiteral("نام کالا"), -1},         // Persian keheh is another letter
        {QStringLiteral("نام كالا "), -1},
        {QStringLiteral("meghdar"), 2},
        {QStringLiteral("Meghdar1"), -1},
        {QString(), -1},
    };
    // An unknown name gives -1 here, whereas reading a value by that name throws.
    for (const Case& c : cases)
        EXPECT_EQ(rs.fieldIndex(c.name), c.index) << c.name.toStdString();
    EXPECT_EQ(rs.field(1).name, QStringLiteral("نام كالا"));
    EXPECT_EQ(rs.value(QStringLiteral("نام كالا")).toString(), QStringLiteral("كالاي 0"));
    EXPECT_THROW(rs.value(QStringLiteral("Nope")), DbError);
    EXPECT_THROW(rs.field(3), DbError);
    // Only ASCII letters fold: '@' and '`' sit next to 'A' and 'a' and must not match.
    EXPECT_FALSE(fieldNamesEqual(u"@", u"`"));
    // These two follow 'Z' and 'z' and also differ by 0x20 only, so they check the upper end of
    // the letter range.
    EXPECT_FALSE(fieldNamesEqual(u"[", u"{"));
}

TEST(Recordset, NullIsNotEmptyAndCurrencyIsExact)
{
    Recordset rs = makeRecordset(2);
    const QVariant key = rs.value(0);
    ASSERT_TRUE(com::isCurrency(key));
    EXPECT_EQ(key.value<com::Currency>().raw(), 11010);
    EXPECT_EQ(key.value<com::Currency>().toString(), QStringLiteral("1.101"));
    // Row 0 holds a real zero, which must stay distinct from the Null in the next row.
    EXPECT_EQ(rs.value(2).toInt(), 0);
    rs.MoveNext();
    const QVariant v = rs.value(2);
    EXPECT_TRUE(com::isNull(v));
    EXPECT_FALSE(com::isEmpty(v));
    // Row and column both count from 0 here, while AbsolutePosition counts from 1.
    EXPECT_TRUE(rs.isNullAt(1, 2));
    EXPECT_FALSE(rs.isNullAt(1, 1));
}

TEST(Recordset, StorageSpansBlocksAndKeepsEveryValue)
{
    // Two full blocks and 17 rows of a third, so the samples below fall on both sides of the first
    // block boundary and in a partly filled last block.
    const int rows = int(RecordsetData::BlockRows) * 2 + 17;
    Recordset rs = makeRecordset(rows);
    ASSERT_EQ(rs.RecordCount(), rows);
    for (int r : {0, 1, int(RecordsetData::BlockRows) - 1, int(RecordsetData::BlockRows),
                  int(RecordsetData::BlockRows) + 1, rows - 1}) {
        EXPECT_EQ(rs.valueAt(r, 0).value<com::Currency>().raw(), qint64(r + 1) * 10000 + 1010) << r;
        EXPECT_EQ(rs.valueAt(r, 1).toString(), QStringLiteral("كالاي %1").arg(r)) << r;
        EXPECT_EQ(rs.isNullAt(r, 2), r % 2 == 1) << r;
    }
}

TEST(Recordset, UndeclaredScaleTurnsDecimalWhenAValueNeedsMorePlaces)
{
    // The column starts as Currency with precision and scale 0. "1.5000000" still fits four places
    // once its zeros are dropped, but "0.33333333333" needs eleven, so the whole column turns
    // Decimal, including the rows already stored.
    RecordsetBuilder b({{QStringLiteral("v"), FieldType::Currency, 0, 0}}, Engine::PostgreSQL);
    const char* values[] = {"1.5000000", nullptr, "0.33333333333", "-2"};
    for (const char* v : values) {
        // A null pointer stands for a Null value and must not reach strlen.
        if (v)
            ASSERT_TRUE(b.appendServerText(0, v, std::strlen(v)));
        else
            b.appendNull(0);
        b.endRow();
    }
    Recordset rs(b.finish());
    EXPECT_EQ(rs.field(0).type, FieldType::Decimal);
    EXPECT_EQ(rs.valueAt(0, 0).toString(), QStringLiteral("1.5"));
    EXPECT_TRUE(com::isNull(rs.valueAt(1, 0)));
    EXPECT_EQ(rs.valueAt(2, 0).toString(), QStringLiteral("0.33333333333"));
    EXPECT_EQ(rs.valueAt(3, 0).toString(), QStringLiteral("-2"));
}

TEST(TextForm, CurrencyParsesExactlyOrNotAtAll)
{
    struct Case { const char* text; bool ok; std::int64_t raw; };
    // The raw value is the amount times 10000 and must fit 64 bits: 922337203685477.5807 is the
    // largest, and one unit more fails. Places past the fourth are accepted only when they are
    // zeros, so 1.10100000 passes and 1.10101 does not. Leading zeros do not count towards the
    // size.
    const std::vector<Case> cases = {
        {"1.101", true, 11010},
        {"5.101", true, 51010},
        {"0", true, 0},
        {"-0.5", true, -5000},
        {"12345678901234.5678", true, 123456789012345678LL},
        {"922337203685477.5807", true, 9223372036854775807LL},
        {"-922337203685477.5808", true, -9223372036854775807LL - 1},
        {"922337203685477.5808", false, 0},
        {"1.10100000", true, 11010},
        {"1.10101", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1e5", false, 0},
        {"NaN", false, 0},
        {".5", true, 5000},
        {"1.", true, 10000},
        {"+7.25", true, 72500},
        {"1.1010000x", false, 0},
        {"00000000000000000000001.5", true, 15000},
        {"99999999999999.9999", true, 999999999999999999LL},
    };
    for (const Case& c : cases) {
        std::int64_t raw = -1;
        EXPECT_EQ(textform::parseCurrency(c.text, raw), c.ok) << c.text;
        // The output is compared only after success; what it holds after a failure is not part of
        // the check.
        if (c.ok) {
            EXPECT_EQ(raw, c.raw) << c.text;
        }
    }
}

TEST(TextForm, IntegersParseWholeOrNotAtAll)
{
    struct Case { const char* text; bool ok; std::int64_t v; };
    // Both ends of the 64-bit range parse, one past the top fails, and any leftover character such
    // as the "a" in "12a" rejects the whole text.
    const std::vector<Case> cases = {
        {"0", true, 0}, {"-42", true, -42}, {"+7", true, 7},
        {"999999999999999999", true, 999999999999999999LL},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"-9223372036854775808", true, -9223372036854775807LL - 1},
        {"9223372036854775808", false, 0},
        {"", false, 0}, {"-", false, 0}, {"1.5", false, 0}, {"12a", false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t v = -1;
        EXPECT_EQ(textform::parseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
}

TEST(TextForm, DatesAndTimes)
{
    std::int64_t v = 0;
    ASSERT_TRUE(textform::parseDate("2026-03-21", v));
    // A date is held as its Julian day number, which QDate turns back into a calendar date.
    EXPECT_EQ(QDate::fromJulianDay(v), QDate(2026, 3, 21));
    EXPECT_FALSE(textform::parseDate("2026-02-30", v));
    // PostgreSQL can send "infinity" as a date, but it has no day number.
    EXPECT_FALSE(textform::parseDate("infinity", v));
    ASSERT_TRUE(textform::parseDateTime("2026-03-21 10:20:30.5", v));
    // The remainder by one day leaves the time of day: 10:20:30.5 is 37230500 milliseconds.
    EXPECT_EQ(v % textform::MsecsPerDay, ((10 * 60 + 20) * 60 + 30) * 1000 + 500);
    EXPECT_FALSE(textform::parseDateTime("2026-03-21 25:00:00", v));
    std::string bytes;
    ASSERT_TRUE(textform::parseByteaHex("\\x00ff41", bytes));
    // The length 3 is given because the first byte is zero and would end a C string. The literal
    // is split so that "A" is not read as another hex digit of \xff.
    EXPECT_EQ(bytes, std::string("\0\xff" "A", 3));
}
