#pragma once
// What the report engine reads rows from: a static table of rows and named columns. The data
// control wraps a recordset in one (recordset_source.h); tests and tools build a RowTable.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace zt::engine {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Index of a column by name: ASCII letters without regard to case, every other character
    // exactly (Persian names match character for character); -1 when there is none.
    virtual int columnIndex(QStringView name) const;
    virtual QVariant value(int row, int column) const = 0;
};

// Names compared as column names are compared everywhere in the engine: the database layer's
// rule for field names (db::fieldNamesEqual).
bool columnNamesEqual(QStringView a, QStringView b);

// Rows held in memory, built in code.
class RowTable final : public DataSource {
public:
    RowTable() = default;
    explicit RowTable(QStringList columns) : columns_(std::move(columns)) {}
    RowTable(QStringList columns, std::vector<QVariantList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    void addRow(QVariantList row) { rows_.push_back(std::move(row)); }

    int rowCount() const override { return int(rows_.size()); }
    int columnCount() const override { return int(columns_.size()); }
    QString columnName(int column) const override { return columns_.value(column); }
    QVariant value(int row, int column) const override
    {
        const auto& r = rows_[size_t(row)];
        return column < r.size() ? r[column] : QVariant();
    }

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
};

} // namespace zt::engine
