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

namespace zt::bench {

class HostSession {
public:
    // Connects as bench::connectionParams() names the database; user userId, "شركت نمونه",
    // "مدير انبار" as the reporting user.
    HostSession(qint16 year, const com::Currency& warehouse, qint32 userId = 1);

private:
    QTemporaryDir dir_;
    com::ObjectPtr system_, conn_, manager_;
};

// A key list as the dialog frame builds it from a list with nothing selected: every key of
// the column, each after " , ", the first two characters dropped.
QString recordKeyList(db::Recordset rs, const char16_t* column);

} // namespace zt::bench
