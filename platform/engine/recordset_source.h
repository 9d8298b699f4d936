#pragma once
// A recordset as the engine's data source. The rows are shared with the recordset (no copy);
// the engine keeps its own cursor, so the caller's recordset cursor is left where it was.

#include "platform/db/recordset.h"
#include "platform/engine/data_source.h"

namespace zt::engine {

class RecordsetSource final : public DataSource {
public:
    explicit RecordsetSource(db::Recordset rs) : rs_(std::move(rs)) {}
    int rowCount() const override { return rs_.isOpen() ? rs_.RecordCount() : 0; }
    int columnCount() const override { return rs_.isOpen() ? rs_.fieldCount() : 0; }
    QString columnName(int column) const override { return rs_.field(column).name; }
    int columnIndex(QStringView name) const override { return rs_.isOpen() ? rs_.fieldIndex(name) : -1; }
    QVariant value(int row, int column) const override { return rs_.valueAt(row, column); }
    const db::Recordset& recordset() const { return rs_; }

private:
    db::Recordset rs_;
};

} // namespace zt::engine
