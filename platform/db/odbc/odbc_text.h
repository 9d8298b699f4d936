#pragma once
// Pure helpers of the SQL Server engine: the ODBC connection string, the procedure call
// escape, the type mapping, and the scrubbing of the password out of driver messages.

#include "platform/db/connection.h"

#include <QString>

#include <optional>

namespace zt::db::odbc {

// The driver used when ConnectionParams::odbcDriver is empty (tdsodbc registers itself in
// /etc/odbcinst.ini as "FreeTDS").
QString defaultDriver();

// One attribute value of a connection string, in braces when it holds a character that
// would end or confuse the attribute (";", "{", "}", "=", blanks).
QString connectionStringValue(const QString& value);

// The connection string for SQL Server: DRIVER, SERVER (FreeTDS: host and PORT apart,
// "host,port" split), DATABASE, UID, PWD, APP, WSID, and UTF-8 on the wire for FreeTDS.
QString connectionString(const ConnectionParams& params, const QString& workstation);

// The same string with the password replaced, for anything that may be shown or logged.
QString redactedConnectionString(const QString& connectionString);

// The parts of a procedure name ("[dbo].[spr_X]" -> dbo, spr_X) without brackets or quotes;
// an empty part is the default ("db..proc"). nullopt for anything that is not a name.
std::optional<QStringList> procedureNameParts(const QString& name);

// "spr_X" / "dbo.spr_X" / "[dbo].[spr_X]" as a name that can go into a call escape: plain
// parts (letters, digits, "_", "@", "#", "$", not led by a digit) bare, every other part
// quoted with the driver's identifier quotes (the closing one doubled inside). nullopt for
// anything that is not a procedure name.
std::optional<QString> quotedProcedureName(const QString& name, QChar open = QLatin1Char('['),
                                           QChar close = QLatin1Char(']'));

// The ODBC call escape with one marker per argument: {call [dbo].[spr_X](?,?,?)}.
QString callEscape(const QString& quotedName, int argumentCount);

// Field type of a result column from its SQL data type, size and decimal digits.
FieldType fieldTypeOf(int sqlType, qulonglong columnSize, int decimalDigits, int* precision, int* scale);

// A message with every occurrence of the password replaced by asterisks.
QString scrub(QString message, const QString& password);

} // namespace zt::db::odbc
