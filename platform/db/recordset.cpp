/*
 * Turns the text values sent by a server into typed columns and lets callers walk through them row
 * by row. RecordsetBuilder reads a text with the textform parser for its column's type and stores
 * it in blocks of integers, doubles or bytes. finish() then hands the data over as shared and
 * constant, after which the builder holds none. Recordset keeps only a share of that data and a
 * position, which runs from -1 (before the first row) to the row count (after the last). Misuse of
 * a Recordset is reported by throwing DbError through fail().
 */
#include "platform/db/recordset.h"

#include "platform/db/error.h"
#include "platform/db/recordset_data.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace zt::db {

// ---------------------------------------------------------------------------------------
// Text forms

namespace {

// A sign at s[i], which moves past it; true when it is '-'.
bool takeSign(std::string_view s, std::size_t& i)
{
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    return negative;
}

// One more decimal digit of a magnitude accumulated as a negative number (so that INT64_MIN
// fits); false on overflow.
bool addDigit(std::int64_t& acc, int digit)
{
    // acc is overwritten even on overflow, so callers must stop at the first false. The digits 1
    // and 2 take acc from 0 to -1 and then to -12.
    return !__builtin_mul_overflow(acc, 10, &acc) && !__builtin_sub_overflow(acc, digit, &acc);
}

// The value of a magnitude accumulated as a negative number; false when it does not fit.
bool fromNegated(std::int64_t acc, bool negative, std::int64_t& value)
{
    if (!negative) {
        // The lowest value has no positive counterpart in 64 bits, so negating it would overflow.
        if (acc == std::numeric_limits<std::int64_t>::min())
            return false;
        acc = -acc;
    }
    value = acc;
    return true;
}

} // namespace

namespace textform {

// The result is the value times 10000, and it must be exact: 12.5 gives 125000, 1.50000 is
// accepted for its trailing zeros, and 1.23456 is refused. raw is written only on success.
bool parseCurrency(std::string_view s, std::int64_t& raw)
{
    // Fast path: at most 14 whole digits and 4 fraction digits cannot overflow.
    {
        const char* p = s.data();
        const char* e = p + s.size();
        bool neg = false;
        if (p < e && (*p == '-' || *p == '+')) {
            neg = *p == '-';
            ++p;
        }
        const char* wholeStart = p;
        std::int64_t acc = 0;
        // Characters below '0' wrap to large unsigned numbers, so one comparison tests both ends
        // of the digit range.
        while (p < e && unsigned(*p - '0') < 10u)
            acc = acc * 10 + (*p++ - '0');
        const std::ptrdiff_t wholeDigits = p - wholeStart;
        int frac = 0;
        bool fast = wholeDigits <= 14;
        if (fast && p < e && *p == '.') {
            ++p;
            while (p < e && unsigned(*p - '0') < 10u && frac < 4) {
                acc = acc * 10 + (*p++ - '0');
                ++frac;
            }
            // Zeros after the fourth place do not change the value; any other character left over
            // makes p differ from e and sends the text to the slow path.
            while (p < e && *p == '0')
                ++p;
        }
        if (fast && p == e && (wholeDigits > 0 || frac > 0)) {
            static constexpr std::int64_t pow10[] = {10000, 1000, 100, 10, 1};
            // Fills up the places that were not written: 12.5 has acc 125 and frac 1, so it is
            // multiplied by 1000.
            acc *= pow10[frac];
            raw = neg ? -acc : acc;
            return true;
        }
    }

    // Starts again from the first character, for text the fast path did not accept. This is where
    // values near the limits are decided: -922337203685477.5808 fits, while the same number
    // without its sign does not.
    std::size_t i = 0;
    const std::size_t n = s.size();
    const bool negative = takeSign(s, i);
    // Accumulate the magnitude as a negative number so that INT64_MIN fits.
    std::int64_t acc = 0;
    // Counts digits on both sides of the point, so that .5 and 5. pass but a lone sign or point is
    // refused.
    std::size_t digits = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
        if (!addDigit(acc, s[i] - '0'))
            return false;
    }
    int frac = 0;
    if (i < n && s[i] == '.') {
        ++i;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
            if (frac < 4) {
                if (!addDigit(acc, s[i] - '0'))
                    return false;
                ++frac;
            } else if (s[i] != '0') {
                return false; // not exact at four places
            }
        }
    }
    if (i != n || digits == 0)
        return false;
    for (; frac < 4; ++frac) {
        if (__builtin_mul_overflow(acc, 10, &acc))
            return false;
    }
    return fromNegated(acc, negative, raw);
}

// Accepts an optional sign followed by digits only; blanks, a point or a lone sign are refused. v
// is written only on success.
bool parseInt(std::string_view s, std::int64_t& v)
{
    // Fast path: up to 18 digits cannot overflow.
    if (!s.empty() && s.size() <= 18) {
        const char* p = s.data();
        const char* e = p + s.size();
        const bool neg = *p == '-';
        if (neg || *p == '+')
            ++p;
        if (p < e) {
            std::int64_t acc = 0;
            while (p < e && unsigned(*p - '0') < 10u)
                acc = acc * 10 + (*p++ - '0');
            if (p == e) {
                v = neg ? -acc : acc;
                return true;
            }
            return false;
        }
        return false;
    }
    // Reached by empty text, which the test below refuses, and by text longer than 18 characters,
    // where each digit is checked for overflow.
    std::size_t i = 0;
    const std::size_t n = s.size();
    const bool negative = takeSign(s, i);
    if (i == n)
        return false;
    std::int64_t acc = 0;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        if (!addDigit(acc, c - '0'))
            return false;
    }
    return fromNegated(acc, negative, v);
}

bool parseDouble(std::string_view s, double& v)
{
    // Empty text must be refused here, because strtod would consume nothing and the end test below
    // would still hold.
    if (s.empty() || s.size() > 64)
        return false;
    char buf[72];
    // strtod needs a closing zero, which a string_view does not promise, so the text is copied;
    // the limit of 64 leaves room for it in buf.
    std::memcpy(buf, s.data(), s.size());
    buf[s.size()] = 0;
    if (s == "NaN") { v = std::numeric_limits<double>::quiet_NaN(); return true; }
    if (s == "Infinity") { v = std::numeric_limits<double>::infinity(); return true; }
    if (s == "-Infinity") { v = -std::numeric_limits<double>::infinity(); return true; }
    char* end = nullptr;
    v = std::strtod(buf, &end);
    // True only when strtod used the whole text, so 1.5x is refused.
    return end == buf + s.size();
}

bool parseBool(std::string_view s, std::int64_t& v)
{
    if (s == "t" || s == "true" || s == "1") { v = 1; return true; }
    if (s == "f" || s == "false" || s == "0") { v = 0; return true; }
    return false;
}

// Reads exactly count digits at pos; false when the text ends too soon or another character stands
// there, and then out is untouched.
static bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& out)
{
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// Takes only YYYY-MM-DD. The length is tested first, which makes the fixed positions valid to
// read. QDate then refuses days that do not exist, such as 2023-02-30. The result is a Julian day
// number: 1970-01-01 gives 2440588.
bool parseDate(std::string_view s, std::int64_t& julianDay)
{
    int y, m, d;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digitsAt(s, 0, 4, y) || !digitsAt(s, 5, 2, m)
        || !digitsAt(s, 8, 2, d))
        return false;
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    julianDay = date.toJulianDay();
    return true;
}

// The result counts milliseconds from Julian day 0 in wall time, with no zone kept. Text without
// an offset is taken as it stands; text with one is converted to the local time of this machine,
// so the same text can give different numbers on machines in different zones.
bool parseDateTime(std::string_view s, std::int64_t& msecs)
{
    std::int64_t jd;
    // The minimum length of 19 covers the date and hh:mm:ss, so the fixed positions read below
    // exist.
    if (s.size() < 19 || !parseDate(s.substr(0, 10), jd) || (s[10] != ' ' && s[10] != 'T'))
        return false;
    int h, mi, se;
    if (s[13] != ':' || s[16] != ':' || !digitsAt(s, 11, 2, h) || !digitsAt(s, 14, 2, mi)
        || !digitsAt(s, 17, 2, se) || h > 23 || mi > 59 || se > 59)
        return false;
    std::size_t i = 19;
    int ms = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        // The scale runs 100, 10, 1 and then 0, so digits beyond milliseconds are read but add
        // nothing: .123456 gives 123.
        int scale = 100;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            ms += (s[i] - '0') * scale;
            scale /= 10;
        }
    }
    std::int64_t wall = jd * MsecsPerDay + ((h * 60 + mi) * 60 + se) * 1000 + ms;
    if (i == s.size()) {
        msecs = wall;
        return true;
    }
    // A zone offset (timestamp with time zone): convert to this machine's wall time.
    if (s[i] != '+' && s[i] != '-')
        return false;
    const int sign = s[i] == '-' ? -1 : 1;
    // The offset may be hours alone, hours and minutes, or hours, minutes and seconds, as in +02,
    // +05:30 or +01:02:03. Parts not written stay 0.
    int oh = 0, om = 0, os = 0;
    if (!digitsAt(s, i + 1, 2, oh))
        return false;
    i += 3;
    if (i < s.size() && s[i] == ':') {
        if (!digitsAt(s, i + 1, 2, om))
            return false;
        i += 3;
        if (i < s.size() && s[i] == ':') {
            if (!digitsAt(s, i + 1, 2, os))
                return false;
            i += 3;
        }
    }
    if (i != s.size())
        return false;
    // The sign applies to the whole offset: -05:30 is minus 19800000 milliseconds. Subtracting the
    // offset from the wall time gives UTC.
    const std::int64_t offset = sign * ((oh * 60 + om) * 60 + os) * 1000LL;
    const std::int64_t epochJd = 2440588; // 1970-01-01
    const std::int64_t utcMsecs = wall - offset - epochJd * MsecsPerDay;
    // Qt needs milliseconds since 1970, so the Julian count is shifted by epochJd before the
    // conversion and rebuilt from the local date and time after it.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::LocalTime);
    msecs = local.date().toJulianDay() * MsecsPerDay + local.time().msecsSinceStartOfDay();
    return true;
}

// Reads the form that starts with \x and has two hex digits per byte: \x01ab gives the bytes 01
// AB, and \x alone gives no bytes. On false, out may already hold the bytes before the bad digit.
bool parseByteaHex(std::string_view s, std::string& out)
{
    if (s.size() < 2 || s[0] != '\\' || s[1] != 'x' || (s.size() % 2) != 0)
        return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    out.reserve((s.size() - 2) / 2);
    for (std::size_t i = 2; i < s.size(); i += 2) {
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(char(hi * 16 + lo));
    }
    return true;
}

} // namespace textform

// ---------------------------------------------------------------------------------------
// Storage

RecordsetData::Storage RecordsetData::storageOf(FieldType t)
{
    // Dates and times are held as counts and Currency as its raw number, so they share the integer
    // blocks. Decimal stays text, which keeps every digit.
    switch (t) {
    case FieldType::Boolean:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::DateTime:
        return Storage::Int64;
    case FieldType::Double:
        return Storage::Double;
    case FieldType::Empty:
    case FieldType::Decimal:
    case FieldType::Text:
    case FieldType::Binary:
        return Storage::Bytes;
    }
    return Storage::Bytes;
}

std::size_t RecordsetData::Column::memoryUsed() const
{
    std::size_t total = nulls.capacity() * sizeof(std::uint64_t);
    // A block is allocated whole, so it counts in full even when only a few of its rows are used.
    total += ints.size() * BlockRows * sizeof(std::int64_t);
    total += doubles.size() * BlockRows * sizeof(double);
    for (const BytesBlock& b : bytes)
        total += BlockRows * sizeof(std::uint32_t) + b.bytes.capacity();
    return total;
}

std::size_t RecordsetData::memoryUsed() const
{
    std::size_t total = 0;
    for (const Column& c : columns_)
        total += c.memoryUsed();
    return total;
}

// Converts a stored cell back to the variant for its column's type. Neither row nor col is checked
// here; the Recordset methods do that before they call.
QVariant RecordsetData::value(std::size_t row, int col) const
{
    const Column& c = columns_[std::size_t(col)];
    if (c.isNull(row))
        return com::null();
    switch (c.info.type) {
    case FieldType::Empty:
        return com::null();
    case FieldType::Boolean:
        return QVariant(c.intAt(row) != 0);
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QVariant(int(c.intAt(row)));
    case FieldType::BigInt:
        return QVariant(qlonglong(c.intAt(row)));
    case FieldType::Currency:
        return com::currency(com::Currency::fromRaw(c.intAt(row)));
    case FieldType::Double:
        return QVariant(c.doubleAt(row));
    case FieldType::Date:
        return QVariant(QDate::fromJulianDay(c.intAt(row)));
    case FieldType::DateTime: {
        const std::int64_t v = c.intAt(row);
        // Plain division rounds toward zero, so counts before Julian day 0 are rounded down by
        // hand to keep the time of day from going negative. For v = -1, jd is -1 and ms is the
        // last millisecond of that day.
        const std::int64_t jd = v >= 0 ? v / textform::MsecsPerDay : -((-v + textform::MsecsPerDay - 1) / textform::MsecsPerDay);
        const int ms = int(v - jd * textform::MsecsPerDay);
        return QVariant(QDateTime(QDate::fromJulianDay(jd), QTime::fromMSecsSinceStartOfDay(ms)));
    }
    case FieldType::Decimal:
    case FieldType::Text: {
        const std::string_view s = c.bytesAt(row);
        // Decimal comes back as a string too, since a double could lose digits.
        return QVariant(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    case FieldType::Binary: {
        const std::string_view s = c.bytesAt(row);
        return QVariant(QByteArray(s.data(), qsizetype(s.size())));
    }
    }
    return com::null();
}

// Takes over the field list and fixes each column's storage from its type. That storage changes
// later only if a Currency column has to become Decimal.
RecordsetBuilder::RecordsetBuilder(std::vector<FieldInfo> fields, Engine engine)
    : data_(std::make_unique<RecordsetData>())
{
    data_->engine_ = engine;
    data_->columns_.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        RecordsetData::Column& c = data_->columns_[i];
        c.info = std::move(fields[i]);
        c.storage = RecordsetData::storageOf(c.info.type);
    }
    bytesHint_.assign(fields.size(), 4096);
}

// Adds room for BlockRows more rows. The integer, double and end-offset arrays are left
// uninitialised, so a slot has no meaning until a row is written to it.
void RecordsetBuilder::newBlock(RecordsetData::Column& c, std::size_t hint)
{
    switch (c.storage) {
    case RecordsetData::Storage::Int64:
        c.ints.push_back(std::unique_ptr<std::int64_t[]>(new std::int64_t[RecordsetData::BlockRows]));
        break;
    case RecordsetData::Storage::Double:
        c.doubles.push_back(std::unique_ptr<double[]>(new double[RecordsetData::BlockRows]));
        break;
    case RecordsetData::Storage::Bytes: {
        if (!c.bytes.empty()) {
            // Size the next block from the one just filled, and trim that one when it
            // reserved much more than it used.
            std::string& last = c.bytes.back().bytes;
            const std::size_t used = last.size();
            // Allows about a sixteenth more than the last block used: 16000 bytes used gives a
            // hint of 17064, and the old block is trimmed if it had reserved more than 18064.
            hint = used + used / 16 + 64;
            // The column's index is worked out from its address, so c must be an element of
            // data_->columns_ and not a copy.
            bytesHint_[std::size_t(&c - data_->columns_.data())] = hint;
            if (last.capacity() > used + used / 8 + 64)
                last.shrink_to_fit();
        }
        RecordsetData::BytesBlock b;
        b.ends.reset(new std::uint32_t[RecordsetData::BlockRows]);
        b.bytes.reserve(hint);
        c.bytes.push_back(std::move(b));
        break;
    }
    }
}

void RecordsetBuilder::tooLarge() const
{
    // The ends of the values in a block are 32-bit offsets, which cannot address more than 4 GB.
    throw DbError(DbError::Kind::Usage, data_->engine_, QStringLiteral("A block of the result exceeds 4 GB."));
}

void RecordsetBuilder::spillCurrencyToDecimal(RecordsetData::Column& c)
{
    // A column of undeclared scale held a value that is not exact at four places: keep the
    // whole column as decimal text instead.
    std::vector<std::unique_ptr<std::int64_t[]>> ints = std::move(c.ints);
    std::vector<std::uint64_t> nulls = std::move(c.nulls);
    const std::size_t count = c.count;
    // The column must look empty and already be of the new type before the loop, because the rows
    // are appended to it again from row 0.
    c.ints.clear();
    c.nulls.clear();
    c.count = 0;
    c.storage = RecordsetData::Storage::Bytes;
    c.info.type = FieldType::Decimal;
    const int col = int(&c - data_->columns_.data());
    for (std::size_t r = 0; r < count; ++r) {
        // One bit per row, 64 to a word: row 130 is bit 2 of word 2.
        if ((nulls[r >> 6] >> (r & 63)) & 1u) {
            appendNull(col);
        } else {
            const QByteArray t = com::Currency::fromRaw(ints[r >> RecordsetData::BlockShift][r & RecordsetData::BlockMask])
                                     .toString()
                                     .toLatin1();
            appendBytes(col, t.constData(), std::size_t(t.size()));
        }
    }
}

// Parses a value by the column's current type and appends it; false means the text does not fit
// that type and no row was added.
bool RecordsetBuilder::appendOtherText(int col, const char* p, std::size_t n)
{
    RecordsetData::Column& c = data_->columns_[std::size_t(col)];
    const std::string_view s(p, n);
    std::int64_t v = 0;
    switch (c.info.type) {
    case FieldType::Boolean:
        if (!textform::parseBool(s, v)) return false;
        appendInt(col, v);
        return true;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        if (!textform::parseInt(s, v)) return false;
        appendInt(col, v);
        return true;
    case FieldType::Currency:
        if (textform::parseCurrency(s, v)) {
            appendInt(col, v);
            return true;
        }
        // NaN does not turn a Currency column into Decimal; it is refused like other unreadable
        // text.
        if (s == "NaN")
            return false;
        // Earlier rows must be rewritten before this one is added, so that the row order holds.
        // After 1.23456 arrives, the column's type is Decimal and later values are stored as text
        // without parsing.
        spillCurrencyToDecimal(c);
        appendBytes(col, p, n);
        return true;
    case FieldType::Double: {
        double d;
        if (!textform::parseDouble(s, d)) return false;
        appendDouble(col, d);
        return true;
    }
    case FieldType::Date:
        if (!textform::parseDate(s, v)) return false;
        appendInt(col, v);
        return true;
    case FieldType::DateTime:
        if (!textform::parseDateTime(s, v)) return false;
        appendInt(col, v);
        return true;
    case FieldType::Binary: {
        // Decoded into a separate string first, so a bad digit halfway leaves the column
        // untouched.
        std::string bytes;
        if (!textform::parseByteaHex(s, bytes)) return false;
        appendBytes(col, bytes.data(), bytes.size());
        return true;
    }
    case FieldType::Empty:
    case FieldType::Decimal:
    case FieldType::Text:
        appendBytes(col, p, n);
        return true;
    }
    return false;
}

void RecordsetBuilder::setName(int col, const QString& name)
{
    data_->columns_[std::size_t(col)].info.name = name;
}

std::shared_ptr<const RecordsetData> RecordsetBuilder::finish()
{
    for (RecordsetData::Column& c : data_->columns_) {
        if (c.storage == RecordsetData::Storage::Bytes && !c.bytes.empty()) {
            std::string& last = c.bytes.back().bytes;
            if (last.capacity() > last.size() + last.size() / 8 + 64)
                last.shrink_to_fit();
        }
        // The field list is copied only now, because setName() and a change from Currency to
        // Decimal can alter a column's info while rows are being added.
        data_->fields_.push_back(c.info);
    }
    return std::shared_ptr<const RecordsetData>(std::move(data_));
}

// ---------------------------------------------------------------------------------------
// Recordset

bool fieldNamesEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y || x < 'a' || x > 'z')
            return false;
    }
    return true;
}

void Recordset::fail(const QString& message) const
{
    throw DbError(DbError::Kind::Usage, engine_, message);
}

Recordset::Recordset() = default;

// Starts on the first row, or closed when data is null. open_ tests the member and not the
// moved-from parameter, so data_ must stay declared before open_.
Recordset::Recordset(std::shared_ptr<const RecordsetData> data)
    : data_(std::move(data)), pos_(0), open_(data_ != nullptr)
{
    if (data_)
        engine_ = data_->engine();
}

void Recordset::Close()
{
    // Only this recordset's share of the data is released. engine_ is kept, so errors raised after
    // closing still name the engine.
    open_ = false;
    data_.reset();
    pos_ = 0;
}

void Recordset::requireOpen() const
{
    if (!open_)
        fail(QStringLiteral("The operation is not allowed when the recordset is closed."));
}

void Recordset::requireRow() const
{
    requireOpen();
    if (pos_ < 0 || pos_ >= int(data_->rowCount()))
        fail(QStringLiteral("There is no current record: the recordset is at its beginning or its end."));
}

int Recordset::RecordCount() const
{
    // -1 marks a closed recordset, as distinct from 0 for an open one without rows.
    return open_ ? int(data_->rowCount()) : -1;
}

bool Recordset::isEOF() const
{
    requireOpen();
    // Without rows, isEOF() and isBOF() are both true whatever pos_ holds, so pos_ may rest at 0
    // on an empty recordset.
    return data_->rowCount() == 0 || pos_ >= int(data_->rowCount());
}

bool Recordset::isBOF() const
{
    requireOpen();
    return data_->rowCount() == 0 || pos_ < 0;
}

void Recordset::MoveFirst()
{
    requireOpen();
    pos_ = 0;
}

void Recordset::MoveLast()
{
    requireOpen();
    pos_ = data_->rowCount() == 0 ? 0 : int(data_->rowCount()) - 1;
}

void Recordset::MoveNext()
{
    // Stepping from the last row to the end is allowed; only a further step fails. isEOF() also
    // refuses a closed recordset.
    if (isEOF())
        fail(QStringLiteral("MoveNext past the end of the recordset."));
    ++pos_;
}

void Recordset::MovePrevious()
{
    if (isBOF())
        fail(QStringLiteral("MovePrevious before the beginning of the recordset."));
    --pos_;
    if (pos_ < 0)
        pos_ = -1;
}

void Recordset::Move(int rows)
{
    requireOpen();
    if (rows == 0)
        return;
    if (rows > 0 && isEOF())
        fail(QStringLiteral("Move forward past the end of the recordset."));
    if (rows < 0 && isBOF())
        fail(QStringLiteral("Move backward before the beginning of the recordset."));
    // Added in 64 bits so that a large step cannot overflow. The result is then held between -1
    // and n: with 10 rows, 5 forward from position 8 ends at 10, and 5 back from position 2 ends
    // at -1.
    const qint64 target = qint64(pos_) + rows;
    const qint64 n = qint64(data_->rowCount());
    pos_ = target < 0 ? -1 : target >= n ? int(n) : int(target);
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    // 0 stands for no current row, at either end or without rows; real positions start at 1.
    if (pos_ < 0 || pos_ >= int(data_->rowCount()))
        return 0;
    return pos_ + 1;
}

void Recordset::setAbsolutePosition(int oneBased)
{
    requireOpen();
    if (oneBased < 1 || oneBased > int(data_->rowCount()))
        fail(QStringLiteral("Record position %1 is outside the recordset.").arg(oneBased));
    pos_ = oneBased - 1;
}

int Recordset::fieldCount() const
{
    return open_ ? data_->columnCount() : 0;
}

const FieldInfo& Recordset::field(int index) const
{
    requireOpen();
    if (index < 0 || index >= data_->columnCount())
        fail(QStringLiteral("There is no field number %1 in the recordset.").arg(index));
    return data_->fields()[std::size_t(index)];
}

// Gives the first match when several fields share a name, and -1 when there is none or the
// recordset is closed.
int Recordset::fieldIndex(QStringView name) const
{
    if (!open_)
        return -1;
    const std::vector<FieldInfo>& f = data_->fields();
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (fieldNamesEqual(f[i].name, name))
            return int(i);
    }
    return -1;
}

QVariant Recordset::value(int index) const
{
    requireRow();
    if (index < 0 || index >= data_->columnCount())
        fail(QStringLiteral("There is no field number %1 in the recordset.").arg(index));
    return data_->value(std::size_t(pos_), index);
}

QVariant Recordset::value(QStringView name) const
{
    // Checked first because fieldIndex() answers -1 when closed, which would be reported as an
    // unknown field.
    requireOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        fail(QStringLiteral("There is no field named \"%1\" in the recordset.").arg(name.toString()));
    return value(index);
}

// Reads any row directly; the current position is neither needed nor moved. Rows count from 0
// here, unlike AbsolutePosition().
QVariant Recordset::valueAt(int row, int index) const
{
    requireOpen();
    if (row < 0 || row >= int(data_->rowCount()) || index < 0 || index >= data_->columnCount())
        fail(QStringLiteral("Row %1, field %2 is outside the recordset.").arg(row).arg(index));
    return data_->value(std::size_t(row), index);
}

bool Recordset::isNullAt(int row, int index) const
{
    requireOpen();
    if (row < 0 || row >= int(data_->rowCount()) || index < 0 || index >= data_->columnCount())
        fail(QStringLiteral("Row %1, field %2 is outside the recordset.").arg(row).arg(index));
    return data_->isNull(std::size_t(row), index);
}

} // namespace zt::db
