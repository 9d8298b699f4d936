#pragma once
// Pure helpers of the PostgreSQL engine: placeholder numbering, names, procedure calls,
// type mapping and the text form of parameter values. No connection needed.

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace zt::db::pg {

// "?" placeholders outside literals, quoted identifiers and comments become $1..$n.
// count receives n.
QString numberPlaceholders(const QString& sql, int* count);

// The value of the libpq "options" keyword: the session identity GUCs (host_name(),
// host_id() on the server) and the command time-out, each "-c name=value" with blanks and
// backslashes escaped as libpq expects.
QByteArray sessionOptions(const QString& workstation, qint64 processId, int statementTimeoutMs);

// A double-quoted identifier, quotes doubled.
QString quoteIdentifier(const QString& name);

// A procedure name as the T-SQL writes it ("spr_X", "dbo.spr_X", "[dbo].[spr_X]"):
// schema (dbo when none) and name, folded to lower case for ASCII letters as PostgreSQL
// folds unquoted names.
struct ProcedureName {
    QString schema;
    QString name;
    QString qualified() const { return quoteIdentifier(schema) + QLatin1Char('.') + quoteIdentifier(name); }
};
std::optional<ProcedureName> parseProcedureName(const QString& text);

// The call of a procedure: positional for the leading given values, named notation
// (name => $k) after the first Missing one; Missing values are left out so that the
// function's own default applies. params is the input parameter list (without the return
// value); it is needed only when a Missing value is followed by a given one, and it is then
// used for the names and to report a Missing parameter that has no default.
struct ProcedureCall {
    QString sql;
    std::vector<int> argIndex; // the argument behind $1, $2, ...
};
bool callNeedsParameterNames(const QVariantList& args);
// questionMarks: "?" markers in place of $1..$n (the text goes through an ODBC driver).
ProcedureCall buildProcedureCall(const ProcedureName& name, const QVariantList& args,
                                 const QList<ProcParam>* params, bool questionMarks = false);

// Field type of a result column from its type OID and modifier.
FieldType fieldTypeOf(unsigned oid, int typmod, int* precision, int* scale);
// OID of a parameter of that type (0: let the server infer it).
unsigned parameterOid(FieldType type);
// The text form of a value for the server; nullopt for NULL (Null and Empty). Missing is
// the caller's to refuse.
std::optional<QByteArray> parameterText(const QVariant& value, FieldType type);

constexpr unsigned VoidOid = 2278;

} // namespace zt::db::pg
