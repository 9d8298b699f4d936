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

    void appendNull(int col);
    void appendInt(int col, std::int64_t v);
    void appendDouble(int col, double v);
    void appendBytes(int col, const char* p, std::size_t n);
    // Text as the PostgreSQL server writes it for the column's type. Returns false when the
    // text does not parse as that type (the caller reports it).
    bool appendServerText(int col, const char* p, std::size_t n);
    void endRow() { ++data_->rows_; }

    // Renames a column (the engines respell names after the fetch).
    void setName(int col, const QString& name);
    const QString& name(int col) const { return data_->columns_[std::size_t(col)].info.name; }

    std::shared_ptr<const RecordsetData> finish();

private:
    void markNull(RecordsetData::Column& c, bool null);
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

} // namespace zt::db
