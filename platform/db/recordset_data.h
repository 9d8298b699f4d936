#pragma once
// Storage of a static recordset: column-wise, in blocks of rows.
//
// Every column keeps its values in one typed form:
//   Int64   Boolean, SmallInt, Integer, BigInt, Currency (ten-thousandths), Date (Julian
//           day), DateTime (milliseconds since the Julian day 0, local wall time)
//   Double  Double
//   Bytes   Text (UTF-8), Decimal (the decimal text), Binary (raw bytes)
// plus one null bit per row. Rows are stored in blocks of BlockRows; a block's values are
// one fixed-size array (Int64, Double) or one byte buffer with the end offset of every row
// (Bytes), so that no large array is ever reallocated and copied while a result arrives.
// The engines fill a RecordsetBuilder row by row; the result is immutable afterwards and
// shared by every copy of the Recordset.

#include "platform/db/error.h"
#include "platform/db/recordset.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt::db {

class RecordsetData {
public:
    static constexpr int BlockShift = 12;
    static constexpr std::size_t BlockRows = std::size_t(1) << BlockShift;
    static constexpr std::size_t BlockMask = BlockRows - 1;

    enum class Storage { Int64, Double, Bytes };
    static Storage storageOf(FieldType t);

    struct BytesBlock {
        std::unique_ptr<std::uint32_t[]> ends; // end offset of row i in bytes
        std::string bytes;
    };

    struct Column {
        FieldInfo info;
        Storage storage = Storage::Bytes;
        std::vector<std::unique_ptr<std::int64_t[]>> ints;
        std::vector<std::unique_ptr<double[]>> doubles;
        std::vector<BytesBlock> bytes;
        std::vector<std::uint64_t> nulls; // bit set: NULL
        std::size_t count = 0;

        bool isNull(std::size_t row) const { return (nulls[row >> 6] >> (row & 63)) & 1u; }
        std::int64_t intAt(std::size_t row) const { return ints[row >> BlockShift][row & BlockMask]; }
        double doubleAt(std::size_t row) const { return doubles[row >> BlockShift][row & BlockMask]; }
        std::string_view bytesAt(std::size_t row) const
        {
            const BytesBlock& b = bytes[row >> BlockShift];
            const std::size_t i = row & BlockMask;
            const std::uint32_t begin = i == 0 ? 0 : b.ends[i - 1];
            return std::string_view(b.bytes.data() + begin, b.ends[i] - begin);
        }
        std::size_t memoryUsed() const;
    };

    std::size_t rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    const Column& column(int i) const { return columns_[std::size_t(i)]; }
    const std::vector<FieldInfo>& fields() const { return fields_; }

    QVariant value(std::size_t row, int col) const;
    bool isNull(std::size_t row, int col) const { return columns_[std::size_t(col)].isNull(row); }

    // Bytes held by the rows (for the benchmarks and for diagnostics).
    std::size_t memoryUsed() const;

    // The engine that produced the rows (named in the errors of the cursor).
    Engine engine() const { return engine_; }

private:
    friend class RecordsetBuilder;
    Engine engine_ = Engine::SqlServer;
    std::vector<Column> columns_;
    std::vector<FieldInfo> fields_;
    std::size_t rows_ = 0;
};

// Fills a RecordsetData row by row. For every row, call one append per column in column
// order, then endRow(). Values arrive either typed (ODBC) or as the server's text (libpq).
class RecordsetBuilder {
public:
    RecordsetBuilder(std::vector<FieldInfo> fields, Engine engine);

    int columnCount() const { return int(data_->columns_.size()); }
    std::size_t rowCount() const { return data_->rows_; }
    FieldType type(int col) const { return data_->columns_[std::size_t(col)].info.type; }

    inline void appendNull(int col);
    inline void appendInt(int col, std::int64_t v);
    inline void appendDouble(int col, double v);
    inline void appendBytes(int col, const char* p, std::size_t n);
    // Text as the PostgreSQL server writes it for the column's type. Returns false when the
    // text does not parse as that type (the caller reports it).
    inline bool appendServerText(int col, const char* p, std::size_t n);
    void endRow() { ++data_->rows_; }

    // Renames a column (the engines respell names after the fetch).
    void setName(int col, const QString& name);
    const QString& name(int col) const { return data_->columns_[std::size_t(col)].info.name; }

    std::shared_ptr<const RecordsetData> finish();

private:
    [[gnu::always_inline]] static void markNull(RecordsetData::Column& c, bool null)
    {
        const std::size_t row = c.count;
        if ((row & 63) == 0)
            c.nulls.push_back(0);
        if (null)
            c.nulls.back() |= std::uint64_t(1) << (row & 63);
    }
    void newBlock(RecordsetData::Column& c, std::size_t hint); // the block of row c.count
    [[gnu::always_inline]] void ensureBlock(RecordsetData::Column& c, std::size_t hint)
    {
        if ((c.count & RecordsetData::BlockMask) == 0)
            newBlock(c, hint);
    }
    bool appendOtherText(int col, const char* p, std::size_t n);
    [[noreturn]] void tooLarge() const;
    void spillCurrencyToDecimal(RecordsetData::Column& c);
    std::unique_ptr<RecordsetData> data_;
    std::vector<std::size_t> bytesHint_; // expected bytes per block, per column
};

// Parsers of the server's text forms, shared by the engines (and tested on their own).
namespace textform {
// Exact decimal to ten-thousandths: false when there are non-zero digits beyond the fourth
// place, or when the value does not fit in 64 bits.
bool parseCurrency(std::string_view s, std::int64_t& raw);
bool parseInt(std::string_view s, std::int64_t& v);
bool parseDouble(std::string_view s, double& v);
bool parseBool(std::string_view s, std::int64_t& v);
bool parseDate(std::string_view s, std::int64_t& julianDay);        // yyyy-mm-dd
bool parseDateTime(std::string_view s, std::int64_t& msecs);        // yyyy-mm-dd hh:mm:ss[.fff][+tz]
bool parseByteaHex(std::string_view s, std::string& out);            // \x0a1b...
constexpr std::int64_t MsecsPerDay = 86400000;
} // namespace textform

// The appends run once per value of a result: kept inline.

inline void RecordsetBuilder::appendNull(int col)
{
    RecordsetData::Column& c = data_->columns_[std::size_t(col)];
    ensureBlock(c, bytesHint_[std::size_t(col)]);
    markNull(c, true);
    const std::size_t i = c.count & RecordsetData::BlockMask;
    switch (c.storage) {
    case RecordsetData::Storage::Int64: c.ints.back()[i] = 0; break;
    case RecordsetData::Storage::Double: c.doubles.back()[i] = 0; break;
    case RecordsetData::Storage::Bytes: {
        RecordsetData::BytesBlock& b = c.bytes.back();
        b.ends[i] = std::uint32_t(b.bytes.size());
        break;
    }
    }
    ++c.count;
}

inline void RecordsetBuilder::appendInt(int col, std::int64_t v)
{
    RecordsetData::Column& c = data_->columns_[std::size_t(col)];
    ensureBlock(c, 0);
    markNull(c, false);
    c.ints.back()[c.count & RecordsetData::BlockMask] = v;
    ++c.count;
}

inline void RecordsetBuilder::appendDouble(int col, double v)
{
    RecordsetData::Column& c = data_->columns_[std::size_t(col)];
    ensureBlock(c, 0);
    markNull(c, false);
    c.doubles.back()[c.count & RecordsetData::BlockMask] = v;
    ++c.count;
}

inline void RecordsetBuilder::appendBytes(int col, const char* p, std::size_t n)
{
    RecordsetData::Column& c = data_->columns_[std::size_t(col)];
    ensureBlock(c, bytesHint_[std::size_t(col)]);
    markNull(c, false);
    RecordsetData::BytesBlock& b = c.bytes.back();
    if (b.bytes.size() + n > 0xFFFFFFF0u)
        tooLarge();
    b.bytes.append(p, n);
    b.ends[c.count & RecordsetData::BlockMask] = std::uint32_t(b.bytes.size());
    ++c.count;
}

inline bool RecordsetBuilder::appendServerText(int col, const char* p, std::size_t n)
{
    std::int64_t v = 0;
    switch (data_->columns_[std::size_t(col)].info.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        if (!textform::parseInt(std::string_view(p, n), v))
            return false;
        appendInt(col, v);
        return true;
    case FieldType::Currency:
        if (!textform::parseCurrency(std::string_view(p, n), v))
            return appendOtherText(col, p, n);
        appendInt(col, v);
        return true;
    case FieldType::Empty:
    case FieldType::Decimal:
    case FieldType::Text:
        appendBytes(col, p, n);
        return true;
    default:
        return appendOtherText(col, p, n);
    }
}

} // namespace zt::db
