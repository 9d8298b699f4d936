// Filling the grid from a recordset.

#include "platform/com/error.h"
#include "platform/db/recordset.h"
#include "platform/grid/flex_grid.h"

#include <QDate>
#include <QDateTime>

namespace zt::grid {

namespace {

// The switch has no default, so a compiler with switch warnings on can point out a FieldType that
// lacks a case. Date and DateTime share TypeDate, so the column type does not tell whether the
// values carry a time.
int dataTypeOf(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Boolean: return TypeBoolean;
    case db::FieldType::SmallInt: return TypeShort;
    case db::FieldType::Integer: return TypeLong;
    case db::FieldType::BigInt: return TypeBigInt;
    case db::FieldType::Currency: return TypeCurrency;
    case db::FieldType::Decimal: return TypeDecimal;
    case db::FieldType::Double: return TypeDouble;
    case db::FieldType::Text: return TypeString;
    case db::FieldType::Date:
    case db::FieldType::DateTime: return TypeDate;
    case db::FieldType::Empty:
    case db::FieldType::Binary: break;
    }
    return TypeEmpty;
}

// The text a cell shows for a recordset value.
QString cellTextOf(const QVariant& v)
{
    if (!v.isValid() || com::isNull(v) || com::isMissing(v))
        return {};
    // Currency is a type of its own inside the variant, so it is picked out before the switch,
    // whose cases cover only Qt's built-in types.
    if (com::isCurrency(v))
        return v.value<com::Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, not
        // 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight counts as no time, so only the date is shown.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return {};
    default:
        return v.toString();
    }
}

} // namespace

void FlexGrid::setDataSource(const db::Recordset& rs)
{
    // Checked before anything is changed, so a closed recordset leaves the old contents in place.
    if (!rs.isOpen())
        throw com::Error(3704, QStringLiteral("FlexGrid"), QStringLiteral("مجموعه ركوردهاي داده شده به جدول بسته است"));
    const int fields = rs.fieldCount();
    const int records = rs.RecordCount();
    const int fixedCols = fixedCols_;
    // The columns get their new size before the rows are made: newRow() takes no width, and the
    // loops below index cells up to fixedCols + fields - 1.
    cols_.assign(std::size_t(fixedCols + fields), ColData{});
    rows_.clear();
    rows_.resize(std::size_t(1 + records), newRow());
    fixedRows_ = 1;
    // Merged ranges and the sort column refer to positions in the old contents, so they are
    // dropped with them.
    merges_.clear();
    sortCol_ = -1;
    for (int f = 0; f < fields; ++f) {
        ColData& col = cols_[std::size_t(fixedCols + f)];
        col.key = rs.field(f).name;
        col.dataType = dataTypeOf(rs.field(f).type);
        rows_[0].cells[std::size_t(fixedCols + f)].text = rs.field(f).name;
    }
    for (int r = 0; r < records; ++r) {
        auto& cells = rows_[std::size_t(1 + r)].cells;
        for (int f = 0; f < fields; ++f)
            cells[std::size_t(fixedCols + f)].text = rs.isNullAt(r, f) ? QString() : cellTextOf(rs.valueAt(r, f));
    }
    row_ = records > 0 ? 1 : 0;
    // With one fixed column and no fields, Cols() is 1 and the current column becomes min(1, 0) =
    // 0, not a column past the end.
    col_ = std::min(fixedCols, std::max(0, Cols() - 1));
    fitColumns();
}

} // namespace zt::grid
