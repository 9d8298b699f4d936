#pragma once
// A database connection that records what the in-house objects ask of it and answers with
// recordsets the test builds.

#include "platform/db/connection.h"
#include "platform/db/recordset_data.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace zt::test {

// A recordset of text and whole-number columns: each row lists the values in column order;
// a QVariant of a number (int/qlonglong) fills an Integer column, a Currency a Currency
// column, anything else text; a com::null() value is NULL.
db::Recordset makeRecordset(const QList<db::FieldInfo>& fields, const QList<QVariantList>& rows);

class FakeConnection : public db::Connection {
public:
    struct ProcedureCall {
        QString name;
        QVariantList args;
    };

    explicit FakeConnection(db::Engine engine) : engine_(engine) {}

    db::Engine engine() const override { return engine_; }
    void open(const db::ConnectionParams& params) override
    {
        opened.append(params);
        if (failOpen)
            throw db::DbError(db::DbError::Kind::ConnectFailed, engine_, QStringLiteral("login failed"));
        open_ = true;
    }
    void close() override { open_ = false; ++closes; }
    bool isOpen() const override { return open_; }
    db::Recordset execute(const QString& sql, long* = nullptr) override
    {
        executed.append(sql);
        if (!results.contains(sql))
            throw db::DbError(db::DbError::Kind::Statement, engine_, QStringLiteral("unexpected statement"), sql);
        return results.value(sql);
    }
    db::Recordset executeParams(const QString& sql, const QList<db::Param>&, long* rows = nullptr) override
    {
        return execute(sql, rows);
    }
    db::Recordset callProcedure(const QString& name, const QVariantList& args) override
    {
        calls.append({name, args});
        return procedureResult;
    }
    QList<db::ProcParam> procedureParameters(const QString&) override { return {}; }

    QHash<QString, db::Recordset> results; // execute(): SQL text -> rows
    db::Recordset procedureResult;
    QList<db::ConnectionParams> opened;
    QStringList executed;
    QList<ProcedureCall> calls;
    bool failOpen = false;
    int closes = 0;

private:
    db::Engine engine_;
    bool open_ = false;
};

} // namespace zt::test
