#pragma once
// The warehouse application as it starts the library, for the benchmarks that go through the
// report manager and its dialogs: its in-house system and connection objects (the engine
// named by its settings file), the report manager bound late, the user, the company, the
// year and the current warehouse.

#include "platform/com/currency.h"
#include "platform/com/object.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace zt::bench {

// What the host passes on: the company is "شركت نمونه".
struct HostSettings {
    qint16 year = 1403;                                     // InitBaseData's year
    com::Currency warehouse = com::Currency::fromInt(1);    // the current warehouse
    qint32 userId = 1;
    std::optional<qint32> dateFormat = 2;                   // the system object's DateFormat; none: left as it is
    QString reportingUser = QStringLiteral("مدير انبار");   // rpUserName; empty: not set
};

class HostSession {
public:
    // Connects as bench::connectionParams() names the database.
    explicit HostSession(const HostSettings& settings);

private:
    QTemporaryDir dir_;
    com::ObjectPtr system_, conn_, manager_;
};

// A key list as the dialog frame builds it from a list with nothing selected: every key of
// the column, each after " , ", the first two characters dropped.
QString recordKeyList(db::Recordset rs, const char16_t* column);

} // namespace zt::bench
