/*
 * Brings the report manager up through calls by name and lists a recordset's keys. The HostSession
 * constructor writes a settings file into its own temporary folder, has the system object make a
 * connection, opens it, and only then gives both objects to the manager. The folder is declared
 * before the objects, so it is removed after their pointers are released.
 */
#include "bench/support/bench_host.h"

#include "bench/support/bench_connection.h"
#include "core/conventions.h"
#include "platform/com/variant.h"
#include "platform/inhouse/system.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace zt::bench {

HostSession::HostSession(const HostSettings& settings)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the host's settings");
    const db::ConnectionParams p = connectionParams();
    const QString ini = dir_.filePath(QStringLiteral("anbar.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the host's settings file");
    // Only the engine and the port travel in this file; server, database, user and password go
    // straight to NewConnection.
    f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(p.port).toUtf8());
    // Closing writes out the buffered text, so the file is complete before its path is handed on.
    f.close();

    inhouse::registerClasses();
    system_ = com::Registry::create(QStringLiteral("Kestrum.CSystem"));
    system_->put(QStringLiteral("LogFileName"), dir_.filePath(QStringLiteral("anbar.log")));
    system_->put(QStringLiteral("SetFileName"), ini);
    if (settings.dateFormat)
        system_->put(QStringLiteral("DateFormat"), *settings.dateFormat);
    conn_ = com::toObject(system_->call(QStringLiteral("NewConnection"), {p.server, p.database, p.user, p.password}));
    conn_->put(QStringLiteral("IniFileName"), ini);
    conn_->put(QStringLiteral("IniFileSectionHasDBName"), false);
    conn_->call(QStringLiteral("OpenConnection"));

    manager_ = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
    manager_->putRef(QStringLiteral("Template"), com::toVariant(system_));
    manager_->call(QStringLiteral("DefineConnection"), {com::toVariant(conn_)});
    manager_->call(QStringLiteral("SetUserID"), {settings.userId, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
    manager_->call(QStringLiteral("InitBaseData"), {com::int16(settings.year), com::currency(settings.warehouse)});
    if (!settings.reportingUser.isEmpty())
        manager_->put(QStringLiteral("rpUserName"), settings.reportingUser);
}

QString recordKeyList(db::Recordset rs, const char16_t* column)
{
    QStringList keys;
    // Rewinds first, so the list starts at the first record wherever the recordset stood.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        keys << com::toText(rs.value(column));
    return core::KeyListText(keys);
}

} // namespace zt::bench
