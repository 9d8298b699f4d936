/*
 * Signs a demo user in to the warehouse database and to the report manager, then serves the lists
 * the demo window shows. The constructor does all the sign-in work in a fixed order: settings
 * file, in-house system object, open connection, the user's warehouses and fiscal year, and last
 * the report manager, which is given those results. After that the list methods run SQL through
 * database(), while the report methods forward to the late-bound report manager. currentWarehouse_
 * ties the two sides together: it filters documents() and is what InitBaseData was last given.
 * done() ends the report manager's work and has to come before the host connection is finished, an
 * order the destructor keeps.
 */
#include "apps/demo/demo_host.h"

#include "apps/demo/sample_queries.h"

#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/inhouse/system.h"

#include <QFile>
#include <QWidget>

namespace zt::demo {

namespace {

const QString kHost = QStringLiteral("zentrove-demo");

// An unset variable and one set to nothing both read as empty, so both give the fallback.
QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

// Null becomes an empty string and outer blanks are cut, so callers can test isEmpty() or take
// leading digits directly.
QString text(const db::Recordset& rs, const char* column)
{
    const QVariant v = rs.value(QString::fromLatin1(column));
    return com::isNull(v) ? QString() : com::toText(v).trimmed();
}

com::Currency key(const db::Recordset& rs, const char* column)
{
    return com::toCurrency(rs.value(QString::fromLatin1(column)));
}

// A key as SQL text: the decimal text of a fixed-point value, nothing else.
QString literal(com::Currency c) { return c.toString(); }

} // namespace

HostSettings settingsFromEnvironment()
{
    // The user id has no variable here and keeps the default from HostSettings.
    HostSettings s;
    s.server = envOr("ZT_PGHOST", s.server);
    // The default port goes through text so that one helper serves both cases: 54330 becomes
    // "54330" and is parsed back to 54330.
    s.port = envOr("ZT_PGPORT", QString::number(s.port)).toInt();
    s.database = envOr("ZT_PGDATABASE", s.database);
    s.user = envOr("ZT_PGUSER", s.user);
    s.password = qEnvironmentVariable("ZT_DB_PASSWORD");
    return s;
}

QString DemoHost::companyName() { return QStringLiteral("شركت نمونه"); }

// Any throw in here leaves the object unbuilt, so the destructor body does not run and the members
// already built release themselves. Callers therefore see either a fully signed-in host or an
// exception.
DemoHost::DemoHost(const HostSettings& settings) : settings_(settings)
{
    // QTemporaryDir does not throw when the folder cannot be made; isValid() is the only sign of
    // it, and the paths below depend on the folder.
    if (!configDir_.isValid())
        throw com::Error(com::Error::Failed, kHost, QStringLiteral("پوشه تنظيمات موقت ساخته نشد"));
    if (settings_.port < 0 || settings_.port > 65535)
        throw com::Error(com::Error::InvalidArgument, kHost, QStringLiteral("شماره درگاه پايگاه داده معتبر نيست"));

    // The settings file names the engine; the login stays out of it.
    const QString ini = configDir_.filePath(QStringLiteral("zentrove-demo.ini"));
    {
        // The inner block ends f's life, which flushes and closes the file before its path is
        // handed to the system and connection objects.
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw com::Error(com::Error::Failed, kHost, QStringLiteral("فايل تنظيمات نوشته نشد: %1").arg(ini));
        // The port reaches the connection by this file alone, since NewConnection below takes only
        // server, database, user and password.
        f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(settings_.port).toUtf8());
    }

    // The host's in-house objects, as the warehouse application makes them.
    inhouse::registerClasses();
    // The in-house classes have to be registered first, because create() looks this one up by its
    // ProgID.
    hostSystem_ = com::Registry::create(QString::fromLatin1(inhouse::CSystem::ProgId));
    // The log and the settings file live in configDir_, which deletes its folder when destroyed.
    // It is declared before the object pointers, so it outlives them.
    hostSystem_->put(QStringLiteral("LogFileName"), configDir_.filePath(QStringLiteral("zentrove-demo.log")));
    hostSystem_->put(QStringLiteral("SetFileName"), ini);
    hostSystem_->put(QStringLiteral("DateFormat"), com::int32(2));
    hostConn_ = com::toObject(hostSystem_->call(QStringLiteral("NewConnection"),
        {settings_.server, settings_.database, settings_.user, settings_.password}));
    com::Object& conn = com::require(hostConn_, QStringLiteral("NewConnection"));
    // Both settings-file properties are put before OpenConnection, the call that needs the engine
    // and port.
    conn.put(QStringLiteral("IniFileName"), ini);
    conn.put(QStringLiteral("IniFileSectionHasDBName"), false);
    conn.call(QStringLiteral("OpenConnection"));

    // What the host knows of the signed-in user: the warehouses granted to them, the fiscal
    // year of the newest document.
    {
        db::Recordset rs = database()->execute(QStringLiteral(
            "SELECT a.AnbarSN, a.AnbarCode, a.Dsc FROM aAnbar a WHERE a.AnbarSN IN "
            "(SELECT u.AnbarID FROM aUserAnbar u WHERE u.UserID = %1 AND u.Enabled = 1) "
            "ORDER BY a.AnbarCode").arg(settings_.userId));
        // The query's order may be textual, which puts "10" before "2", so the rows are sorted
        // again by the code's number. A code that is not a number counts as 0 and comes first; the
        // stable sort keeps the query's order among equals.
        QList<std::pair<int, Warehouse>> byCode;
        for (; !rs.isEOF(); rs.MoveNext()) {
            Warehouse w{key(rs, "AnbarSN"), text(rs, "AnbarCode"), text(rs, "Dsc")};
            byCode.append({w.code.toInt(), w});
        }
        std::stable_sort(byCode.begin(), byCode.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [code, w] : byCode)
            warehouses_.append(w);
    }
    {
        // MAX gives one row even for an empty table, with a null that text() turns into an empty
        // string. The first two digits are the year within the century: "041225" gives 4 and so
        // 1404. Without a number there, the year is 1403.
        db::Recordset rs = database()->execute(QStringLiteral("SELECT MAX(MoaserDate) AS LastDate FROM aSanad"));
        const QString last = rs.isEOF() ? QString() : text(rs, "LastDate");
        bool ok = false;
        const int yy = last.left(2).toInt(&ok);
        fiscalYear_ = std::int16_t(ok ? 1400 + yy : 1403);
    }
    reporterName_ = QStringLiteral("كاربر %1").arg(settings_.userId);
    // With no granted warehouse the current one keeps its default value, and sign-in still goes
    // on.
    if (!warehouses_.isEmpty())
        currentWarehouse_ = warehouses_.first().key;

    // The report manager, late-bound from here on.
    reportMan_ = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
    // The report manager comes last because it is handed the open connection, the fiscal year and
    // the current warehouse, all settled above.
    reportMan_->putRef(QStringLiteral("Template"), com::toVariant(hostSystem_));
    reportMan_->call(QStringLiteral("DefineConnection"), {com::toVariant(hostConn_)});
    reportMan_->call(QStringLiteral("SetUserID"),
                     {com::int32(settings_.userId), true, QString::fromLatin1(kCompanyId), companyName(),
                      settings_.server});
    reportMan_->call(QStringLiteral("InitBaseData"), {com::int16(fiscalYear_), com::currency(currentWarehouse_)});
    reportMan_->put(QStringLiteral("rpUserName"), reporterName_);
}

// An exception leaving a destructor ends the program, so both steps swallow theirs. The report
// manager finishes first because it was given this connection; a failure there does not keep the
// connection's own Done from running.
DemoHost::~DemoHost()
{
    try {
        done();
    } catch (const std::exception&) {
        // Nothing to report to at this point.
    }
    if (hostConn_) {
        try {
            hostConn_->call(QStringLiteral("Done"));
        } catch (const std::exception&) {
        }
    }
}

// Asks the connection object for its database handle on each call instead of keeping a copy. A
// property of another type yields an empty pointer, which becomes the ObjectNotSet error, so
// callers can use the result without a test.
std::shared_ptr<db::Connection> DemoHost::database() const
{
    auto c = com::require(hostConn_, QStringLiteral("CConnection"))
                 .get(QStringLiteral("Connection"))
                 .value<std::shared_ptr<db::Connection>>();
    if (!c)
        throw com::Error(com::Error::ObjectNotSet, kHost, QStringLiteral("اتصال پايگاه داده برقرار نيست"));
    return c;
}

void DemoHost::setCurrentWarehouse(com::Currency warehouse)
{
    // The member changes only after the call succeeds; if it throws, documents() goes on listing
    // the previous warehouse.
    reportMan_->call(QStringLiteral("InitBaseData"), {com::int16(fiscalYear_), com::currency(warehouse)});
    currentWarehouse_ = warehouse;
}

QList<Document> DemoHost::documents(int limit) const
{
    QList<Document> out;
    // A limit below 1 is raised to 1, so 0 still asks for one row. The inner joins drop a document
    // whose type or warehouse row is absent.
    db::Recordset rs = database()->execute(QStringLiteral(
        "SELECT TOP %1 s.SanadSN, s.Shomareh, s.MoaserDate, s.TarakoneshID, t.Dsc AS TarakoneshDsc, a.Dsc AS AnbarDsc "
        "FROM aSanad s INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
        "INNER JOIN aAnbar a ON a.AnbarSN = s.AnbarID "
        "WHERE s.AnbarID = %2 ORDER BY s.SanadSN DESC").arg(qMax(1, limit)).arg(literal(currentWarehouse_)));
    for (; !rs.isEOF(); rs.MoveNext()) {
        Document d;
        d.key = key(rs, "SanadSN");
        d.number = text(rs, "Shomareh");
        d.date = text(rs, "MoaserDate");
        d.type = com::toInt32(rs.value(QStringLiteral("TarakoneshID")));
        d.typeName = text(rs, "TarakoneshDsc");
        d.warehouseName = text(rs, "AnbarDsc");
        out.append(d);
    }
    return out;
}

QList<com::Currency> DemoHost::sampleKeys(const QString& name) const
{
    QString sql;
    if (name == QLatin1String("MojavezKoroojAsAnbar") || name == QLatin1String("MojavezKoroojAnbar"))
        sql = QStringLiteral("SELECT TOP 3 MojavezSN FROM aMojavezKhorooj WHERE NoeMojavez = %1 ORDER BY MojavezSN DESC")
                  .arg(name == QLatin1String("MojavezKoroojAsAnbar") ? 1 : 2);
    else if (name == QLatin1String("Barnameh"))
        sql = QStringLiteral("SELECT TOP 2 SanadSN FROM aSanad WHERE TarakoneshID = 1 ORDER BY SanadSN DESC");
    else
        return {};
    QList<com::Currency> keys;
    // The queries return the newest key first and prepend() reverses them: rows 9, 8, 7 become the
    // list 7, 8, 9.
    for (db::Recordset rs = database()->execute(sql); !rs.isEOF(); rs.MoveNext())
        keys.prepend(com::toCurrency(rs.value(0)));
    return keys;
}

QString DemoHost::sampleDispatch() const
{
    db::Recordset rs = database()->execute(QStringLiteral("SELECT TOP 1 ErsalSN FROM aErsal ORDER BY ErsalSN"));
    return rs.isEOF() ? QString() : com::toCurrency(rs.value(0)).toString();
}

QList<Period> DemoHost::periods() const
{
    QList<Period> out;
    // Three tables have a Dsc column, so two get aliases to be readable by name. The subquery
    // yields null for a period with no tags, which is stored below as firstTag 0.
    db::Recordset rs = database()->execute(QStringLiteral(
        "SELECT g.AnbarGardaniSN, g.AnbarGardaniCode, g.Dsc, g.AnbarID, g.[Date] AS StartDate, g.Vaziyat4, "
        "a.Dsc AS AnbarDsc, n.Dsc AS NoeAnbarDsc, "
        "(SELECT MIN(b.ShomarehBarg) FROM aBargShomaresh b WHERE b.AnbarGardaniID = g.AnbarGardaniSN) AS FirstTag "
        "FROM aAnbarGardani g INNER JOIN aAnbar a ON a.AnbarSN = g.AnbarID "
        "INNER JOIN aNoeAnbar n ON n.NoeAnbarSN = g.NoeAnbarID "
        "ORDER BY g.AnbarID, g.[Date], g.AnbarGardaniSN"));
    for (; !rs.isEOF(); rs.MoveNext()) {
        Period p;
        p.key = key(rs, "AnbarGardaniSN");
        p.warehouse = key(rs, "AnbarID");
        p.code = text(rs, "AnbarGardaniCode");
        p.name = text(rs, "Dsc");
        p.date = text(rs, "StartDate");
        p.warehouseName = text(rs, "AnbarDsc");
        p.warehouseTypeName = text(rs, "NoeAnbarDsc");
        const QVariant status = rs.value(QStringLiteral("Vaziyat4"));
        p.status = com::isNull(status) ? QString() : com::toText(status);
        const QVariant firstTag = rs.value(QStringLiteral("FirstTag"));
        p.firstTag = com::isNull(firstTag) ? 0 : com::toInt32(firstTag);
        out.append(p);
    }
    return out;
}

void DemoHost::showReport(const QString& name, const QString& commandText, const com::SafeArray& params)
{
    reportMan_->call(QStringLiteral("ShowReport"), {name, commandText, com::toVariant(params)});
}

void DemoHost::getReport(const QString& key)
{
    reportMan_->call(QStringLiteral("GetReport"), {com::currency(com::Currency()), key, QString()});
}

void DemoHost::showReportForm(QWidget* owner)
{
    // The widget is wrapped as a QObject pointer, so the receiver has to read that exact type from
    // the variant.
    reportMan_->call(QStringLiteral("ShowReportForm"), {QVariant::fromValue<QObject*>(owner)});
}

void DemoHost::done()
{
    if (done_ || !reportMan_)
        return;
    // Set before the call, so a Done that throws is not tried again by the destructor, and a
    // second call returns at once.
    done_ = true;
    reportMan_->call(QStringLiteral("Done"));
}


} // namespace zt::demo
