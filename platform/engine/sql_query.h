#pragma once
// What the data control runs: T-SQL text with "?" placeholders and one typed value for each,
// in order, bound by the connection (db::Connection::executeParams). The values never become
// part of the text, so a user's entry cannot change what the statement does.
//
//     engine::SqlQuery q(sql, {{db::FieldType::Integer, fromNumber}, {db::FieldType::Text, fromDate}});
//     layout.dataControl().setSource(q);          // the print runs it
//     flow.query = [q, db] { return q.open(*db); };  // the Excel button runs the same statement

#include "platform/db/connection.h"

#include <QList>
#include <QString>

namespace zt::engine {

struct SqlQuery {
    QString text;
    QList<db::Param> params; // one per "?" of text; none: the text runs as it is

    SqlQuery() = default;
    explicit SqlQuery(QString sql) : text(std::move(sql)) {}
    SqlQuery(QString sql, QList<db::Param> values) : text(std::move(sql)), params(std::move(values)) {}

    bool isEmpty() const { return text.trimmed().isEmpty(); }
    // Runs the statement on the connection: with its values bound when it has any.
    db::Recordset open(db::Connection& connection) const;
};

} // namespace zt::engine
