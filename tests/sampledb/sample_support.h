#pragma once
// What the sample database tests share: values as exact texts, one-value and all-rows queries,
// a digest of every table, and databases of their own made with sampledb/cluster at a chosen
// scale and anchor in the test cluster.

#include "platform/com/currency.h"
#include "platform/db/connection.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <ostream>

// Readable QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os);

namespace zt::test::sample {

// A value as exact text: currency values as their decimal text, Null as \N.
QString text(const QVariant& v);

// A numeric value as currency (numeric columns come back as Currency, or as decimal text when
// they carry more places); nullopt for Null.
std::optional<com::Currency> money(const QVariant& v);

// The first value of the first row (a test failure when there is none).
QString one(db::Connection& c, const QString& sql);
int count(db::Connection& c, const QString& sql);

// Every row of a query, as texts.
QList<QStringList> rows(db::Connection& c, const QString& sql);
// The same for PostgreSQL's own text, run past the T-SQL bridge (window functions, character
// counts).
QList<QStringList> nativeRows(db::Connection& c, const QString& sql);

// Per table of the schemas dbo and pos, the number of rows and a digest of all of them in key
// order.
using Digest = QMap<QString, QPair<int, QByteArray>>;
Digest digest(db::Connection& c);

// The opening receipts that start each year (type 80, described "موجودي اول دوره سال …"), as a
// condition on the document `s`; they come on top of the scale's rows.
QString openingReceipt();

// The scale's own documents and rows: all but the opening receipts'.
int scaleDocuments(db::Connection& c);
int scaleRows(db::Connection& c);

// Every foreign key of the generated rows points at a row (the loader skips the checks).
void expectReferencesResolve(db::Connection& c);

// Whether a date text is a six-character solar date yymmdd as the application's date helpers
// read it (the year 13yy).
bool validSixCharacterDate(const QString& d);

// Every date column the generator fills holds such dates.
void expectValidDates(db::Connection& c);

// The anchor the test database was generated at (ZT_PGANCHOR), yyyymmdd.
QString testAnchor();

// Runs `sampledb/cluster create` for a database `name` of the test cluster; extra arguments
// follow (--scale, --anchor). Returns the exit code and puts the output in `output`.
int createDatabase(const QString& name, const QStringList& args, QString* output = nullptr);

// An open connection to another database of the test cluster.
std::unique_ptr<db::Connection> openDatabase(const QString& name);

} // namespace zt::test::sample
