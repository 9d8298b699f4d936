#pragma once
// A static, fully fetched result: the rows live in memory (column-wise, compact), the
// cursor is this object's own. Copies share the rows and each keeps its own cursor.

#include "platform/com/variant.h"
#include "platform/db/error.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>

namespace zt::db {

enum class FieldType {
    Empty,     // no type (a column of Nulls only)
    Boolean,
    SmallInt,  // 16-bit
    Integer,   // 32-bit
    BigInt,    // 64-bit
    Currency,  // exact decimal, four places or fewer: values are com::Currency
    Decimal,   // exact decimal with more places: values are QString holding the decimal text
    Double,
    Text,
    Date,      // QDate
    DateTime,  // QDateTime
    Binary,    // QByteArray
};

struct FieldInfo {
    QString name;     // as the query wrote it
    FieldType type = FieldType::Empty;
    int precision = 0; // digits for decimals, max length for text (0 unknown)
    int scale = 0;
};

class RecordsetData; // storage, see recordset_data.h

class Recordset {
public:
    enum State { Closed = 0, Open = 1 };

    Recordset(); // closed, no fields
    explicit Recordset(std::shared_ptr<const RecordsetData> data);

    int State() const { return open_ ? Open : Closed; }
    bool isOpen() const { return open_; }
    void Close();

    int RecordCount() const;           // -1 when closed
    // ADO's EOF and BOF (EOF itself is a C macro, so the names carry "is").
    bool isEOF() const;                // past the last row (also when empty)
    bool isBOF() const;                 // before the first row (also when empty)
    void MoveFirst();                  // on an empty recordset: stays at BOF/EOF
    void MoveLast();
    void MoveNext();                   // from EOF: a Usage error
    void MovePrevious();               // from BOF: a Usage error
    void Move(int rows);               // relative; lands on BOF/EOF when it runs out
    int AbsolutePosition() const;      // 1-based, 0 at BOF/EOF
    void setAbsolutePosition(int oneBased);

    int fieldCount() const;
    const FieldInfo& field(int index) const;
    // Index of a field by name: ASCII letters compared without regard to case, every other
    // character exactly (Persian names must match character for character). -1 if none.
    int fieldIndex(QStringView name) const;
    bool hasField(QStringView name) const { return fieldIndex(name) >= 0; }

    // Value of the current row. Null is com::null(); a Usage error at BOF/EOF or on a closed
    // recordset, and for an unknown field name.
    QVariant value(int index) const;
    QVariant value(QStringView name) const;
    // Random access without moving the cursor (row 0-based).
    QVariant valueAt(int row, int index) const;
    bool isNullAt(int row, int index) const;

    // The storage, for engines that read it in bulk (the report engine, the grid).
    const std::shared_ptr<const RecordsetData>& data() const { return data_; }

private:
    void requireOpen() const;
    void requireRow() const;
    [[noreturn]] void fail(const QString& message) const; // a Usage error

    std::shared_ptr<const RecordsetData> data_;
    int pos_ = 0; // 0-based row; -1 = BOF, rowCount = EOF
    bool open_ = false;
    Engine engine_ = Engine::SqlServer; // named in the cursor's errors
};

// Names compared as the recordset compares field names.
bool fieldNamesEqual(QStringView a, QStringView b);

} // namespace zt::db
