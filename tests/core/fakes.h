#pragma once
// Scripted substitutes for the in-house objects, the database connection, the layouts and
// the dialogs, each recording what the report manager asks of it.

#include "core/report_registry.h"
#include "platform/com/object.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/db/recordset_data.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace zt::test {

// How a value reads in the call log: 'text', 7 (Long), 7s (Integer), 1.101c (Currency),
// True/False, Empty, Null, Missing, <Object>.
inline QString describe(const QVariant& v)
{
    using namespace zt::com;
    if (isEmpty(v)) return QStringLiteral("Empty");
    if (isNull(v)) return QStringLiteral("Null");
    if (isMissing(v)) return QStringLiteral("Missing");
    if (isString(v)) return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    if (isBoolean(v)) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isInt16(v)) return QString::number(v.value<qint16>()) + QLatin1Char('s');
    if (isCurrency(v)) return v.value<Currency>().toString() + QLatin1Char('c');
    if (holdsObject(v)) return toObject(v) ? QStringLiteral("<Object>") : QStringLiteral("Nothing");
    if (v.metaType() == QMetaType::fromType<db::Recordset>()) return QStringLiteral("<Recordset>");
    return v.toString();
}

using CallLog = std::shared_ptr<QStringList>;

struct Call {
    QString member;
    QVariantList args;
};

// An object whose properties are a bag and whose methods are scripted functions. Every
// access is written to the shared log as "Class.get Name", "Class.put Name=value" or
// "Class.Name(arg, ...)".
class Scripted : public com::Object {
public:
    Scripted(QString className, CallLog log) : class_(std::move(className)), log_(std::move(log)) {}
    QString className() const override { return class_; }

    QHash<QString, QVariant> properties; // the property names as the system spells them
    QHash<QString, std::function<QVariant(const QVariantList&)>> methods;
    QList<Call> calls;

    QVariant invoke(const QString& name, com::InvokeKind kind, QVariantList& args) override
    {
        switch (kind) {
        case com::InvokeKind::PropertyGet:
            log_->append(class_ + QStringLiteral(".get ") + name);
            if (!properties.contains(name))
                throw com::Error(com::Error::UnknownName, class_, name);
            return properties.value(name);
        case com::InvokeKind::PropertyPut:
        case com::InvokeKind::PropertyPutRef:
            log_->append(class_ + QStringLiteral(".put ") + name + QLatin1Char('=') + describe(args.last()));
            properties.insert(name, args.last());
            return {};
        case com::InvokeKind::Method: {
            QStringList shown;
            for (const QVariant& a : args)
                shown << describe(a);
            log_->append(class_ + QLatin1Char('.') + name + QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')'));
            calls.append({name, args});
            auto m = methods.find(name);
            if (m == methods.end())
                throw com::Error(com::Error::UnknownName, class_, name);
            return (*m)(args);
        }
        }
        return {};
    }

private:
    QString class_;
    CallLog log_;
};

// A database connection that keeps its time-outs and answers queries from a script.
class FakeDatabase : public db::Connection {
public:
    QStringList executed;
    std::function<db::Recordset(const QString&)> answer = [](const QString&) { return db::Recordset(); };

    db::Engine engine() const override { return db::Engine::SqlServer; }
    void open(const db::ConnectionParams&) override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    db::Recordset execute(const QString& sql, long* = nullptr) override
    {
        executed << sql;
        return answer(sql);
    }
    db::Recordset executeParams(const QString& sql, const QList<db::Param>&, long* = nullptr) override
    {
        return execute(sql);
    }
    db::Recordset callProcedure(const QString&, const QVariantList&) override { return {}; }
    QList<db::ProcParam> procedureParameters(const QString&) override { return {}; }

private:
    bool open_ = false;
};

// A one-column recordset of whole numbers (Null where the optional is empty).
inline db::Recordset integerColumn(const QString& name, const QList<std::optional<int>>& values)
{
    db::FieldInfo f;
    f.name = name;
    f.type = db::FieldType::Integer;
    db::RecordsetBuilder b({f}, db::Engine::SqlServer);
    for (const auto& v : values) {
        if (v)
            b.appendInt(0, *v);
        else
            b.appendNull(0);
        b.endRow();
    }
    return db::Recordset(b.finish());
}

inline QVariant databaseVariant(const std::shared_ptr<db::Connection>& c) { return QVariant::fromValue(c); }

// A layout printed by name: records every step and keeps control properties.
class FakeLayout : public core::NamedLayout {
public:
    explicit FakeLayout(QString cls, CallLog log) : class_(std::move(cls)), log_(std::move(log)) {}

    QHash<QString, QVariant> controls; // "lblSubject.Caption" -> value
    QHash<QString, QVariant> members;
    QString source;
    db::Recordset recordset;
    bool hasRecordset = false;
    int runs = 0;

    void setMember(const QString& member, const QVariant& value) override
    {
        log_->append(class_ + QStringLiteral(".member ") + member + QLatin1Char('=') + describe(value));
        members.insert(member, value);
    }
    void setControl(const QString& control, const QString& property, const QVariant& value) override
    {
        log_->append(class_ + QLatin1Char('.') + control + QLatin1Char('.') + property + QLatin1Char('=') + describe(value));
        controls.insert(control + QLatin1Char('.') + property, value);
    }
    QVariant control(const QString& control, const QString& property) const override
    {
        return controls.value(control + QLatin1Char('.') + property);
    }
    void setSource(const QString& sql) override
    {
        log_->append(class_ + QStringLiteral(".Source=") + sql);
        source = sql;
    }
    void setRecordset(const db::Recordset& rs) override
    {
        log_->append(class_ + QStringLiteral(".Recordset"));
        recordset = rs;
        hasRecordset = true;
    }
    void runAndShow() override
    {
        log_->append(class_ + QStringLiteral(".Run+Show"));
        ++runs;
    }

private:
    QString class_;
    CallLog log_;
};

} // namespace zt::test
