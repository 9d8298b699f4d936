// The data control's ties to the database layer, kept in their own unit so that code that
// feeds the engine from other sources does not need the database layer linked in.

#include "platform/db/connection.h"
#include "platform/engine/recordset_source.h"
#include "platform/engine/report.h"

namespace zt::engine {

namespace {

std::shared_ptr<const DataSource> openSql(db::Connection* c, const SqlQuery& query, int commandTimeout)
{
    // The data control's own command time-out applies to its query; the connection keeps its own.
    const int saved = c->commandTimeout();
    c->setCommandTimeout(commandTimeout);
    struct Restore {
        db::Connection* c; int t;
        ~Restore() { c->setCommandTimeout(t); }
    } restore{c, saved};
    return std::make_shared<RecordsetSource>(query.open(*c));
}

} // namespace

db::Recordset SqlQuery::open(db::Connection& connection) const
{
    if (params.isEmpty())
        return connection.execute(text);
    return connection.executeParams(text, params);
}

void DataControl::setConnection(db::Connection* c)
{
    connection_ = c;
    sqlOpener = &openSql;
}

void DataControl::setRecordset(const db::Recordset& rs)
{
    data_ = std::make_shared<RecordsetSource>(rs);
    fromSource_ = false;
    ++generation_;
}

} // namespace zt::engine
