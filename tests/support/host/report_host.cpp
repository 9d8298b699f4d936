/*
 * Starts a set of late-bound host objects on the test database and reads back what the report
 * library draws and calls. Host's constructor resets shared state, installs a connection factory
 * that wraps the real connections for recording, then builds the system, connection and report
 * manager in that order. Tests reach this one host through Host::instance, so its call record,
 * warehouse and report session carry over from one test to the next. The page helpers flatten a
 * rendered document into sorted items, on which the text helpers filter.
 */
#include "tests/support/host/report_host.h"

#include "core/report_manager.h"
#include "core/report_registry.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/system.h"
#include "platform/engine/painter.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zt::test {

HostObjects startHostObjects(const QTemporaryDir& dir)
{
    const db::ConnectionParams params = testDatabaseParams();
    const QString ini = dir.filePath(QStringLiteral("anbar.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the host's settings file");
    f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(params.port).toUtf8());
    // Closing flushes the buffered text to disk, so the settings are complete before the objects
    // below are given the file's path.
    f.close();

    HostObjects host;
    host.system = com::Registry::create(QStringLiteral("Kestrum.CSystem"));
    host.system->put(QStringLiteral("LogFileName"), dir.filePath(QStringLiteral("anbar.log")));
    host.system->put(QStringLiteral("SetFileName"), ini);
    host.system->put(QStringLiteral("DateFormat"), 2);
    host.connection = com::toObject(host.system->call(QStringLiteral("NewConnection"),
                                                      {params.server, params.database, params.user, params.password}));
    host.connection->put(QStringLiteral("IniFileName"), ini);
    host.connection->put(QStringLiteral("IniFileSectionHasDBName"), false);
    host.connection->call(QStringLiteral("OpenConnection"));
    return host;
}

com::ObjectPtr startReportManager(const HostObjects& host, com::Currency anbarSN)
{
    com::ObjectPtr rm = com::Registry::create(QStringLiteral("Zentrove.CReportMan"));
    rm->putRef(QStringLiteral("Template"), com::toVariant(host.system));
    rm->call(QStringLiteral("DefineConnection"), {com::toVariant(host.connection)});
    rm->call(QStringLiteral("SetUserID"), {1, true, QStringLiteral("1"), test::sampleCompanyName(), QString()});
    rm->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::currency(anbarSN)});
    rm->put(QStringLiteral("rpUserName"), QStringLiteral("مدير انبار"));
    return rm;
}

Host& Host::instance()
{
    // The object is never deleted, so no destructor of the host runs during static destruction at
    // exit. If the constructor throws, the next call tries again.
    static Host* host = new Host; // lives as long as the program
    return *host;
}

Host::Host()
{
    core::resetSharedStateForTesting();
    core::resetManagerServices();
    inhouse::registerClasses();
    // A local copy lets the factory capture the shared pointer instead of `this`; each recording
    // connection then appends to the same vector as Host::calls.
    auto calls = this->calls;
    inhouse::CConnection::setFactory([calls](db::Engine engine) -> std::unique_ptr<db::Connection> {
        return std::make_unique<RecordingConnection>(db::createConnection(engine), calls);
    });
    // The factory has to be in place before this opens a connection, or reportConnection's cast
    // would not find a RecordingConnection.
    host_ = startHostObjects(dir_);
    reportManager = startReportManager(host_, com::Currency::fromInt(1));
}

RecordingConnection& Host::reportConnection()
{
    // Looked up afresh on each call, so it follows whatever gReportConn holds now; the reference
    // cast throws std::bad_cast for any other connection type.
    return dynamic_cast<RecordingConnection&>(*core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn")));
}

db::pg::PgConnection& Host::reportSession() { return reportConnection().pg(); }

void Host::setWarehouse(const QString& anbarSN)
{
    // The text must be one that Currency::parse accepts, as its result is dereferenced directly.
    // The first argument is the same as in startReportManager, so just the warehouse changes.
    reportManager->call(QStringLiteral("InitBaseData"), {com::int16(1403), com::currency(*com::Currency::parse(anbarSN))});
}

std::vector<PlacedItem> placedItems(const engine::Document& doc)
{
    std::vector<PlacedItem> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        for (const engine::Item& item : doc.pages[p].items()) {
            if (const auto* t = std::get_if<engine::TextItem>(&item)) {
                // Empty texts are dropped here, so they count neither in allTexts nor in
                // columnTexts.
                if (!t->text.isEmpty())
                    out.push_back({int(p), t->rect.top(), t->rect.right(), t->rect.left(), t->text, false});
            } else if (const auto* i = std::get_if<engine::ImageItem>(&item)) {
                out.push_back({int(p), i->rect.top(), i->rect.right(), i->rect.left(), QString(), true});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const PlacedItem& a, const PlacedItem& b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Tops at most 1 twip apart count as one line: 300 and 300.8 go on to the tests below,
        // while 300 and 302 are ordered by top.
        if (std::abs(a.top - b.top) > 1)
            return a.top < b.top;
        if (a.image != b.image)
            return a.image; // a title block's logo opens its line
        return a.right > b.right;
    });
    return out;
}

QStringList allTexts(const engine::Document& doc)
{
    QStringList out;
    for (const PlacedItem& p : placedItems(doc))
        if (!p.image)
            out << p.text;
    return out;
}

// The match is strictly within 1 twip: for left 500, a box at 500.9 is taken and one at 501 is
// not.
QStringList columnTexts(const engine::Document& doc, double left)
{
    QStringList out;
    for (const PlacedItem& p : placedItems(doc))
        if (!p.image && std::abs(p.left - left) < 1)
            out << p.text;
    return out;
}

void saveScreenshot(const engine::Document& doc, int index, const QString& name)
{
    const QString build = qEnvironmentVariable("ZT_BINARY_DIR");
    // The negative test comes before the cast, which would turn -1 into a huge unsigned value.
    if (build.isEmpty() || index < 0 || size_t(index) >= doc.pages.size())
        return;
    const QString dir = build + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QImage image = engine::pageImage(doc, index, 110);
    // The image format is chosen from the suffix of `name`, so it has to carry one, such as .png.
    image.save(dir + QLatin1Char('/') + name);
}

void saveWidgetScreenshot(QWidget* widget, const QString& name)
{
    const QString build = qEnvironmentVariable("ZT_BINARY_DIR");
    if (build.isEmpty() || !widget)
        return;
    const QString dir = build + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name);
}

void hidePreferences(db::pg::PgConnection& session, const QStringList& rows)
{
    // Dropping first lets a test call this repeatedly in one session, as the create would fail on
    // an existing table.
    dropPreferences(session);
    session.executeNative(QStringLiteral("create temp table preferences (like dbo.preferences)"));
    // With no rows the temporary table stays empty, which still hides the shared rows from
    // statements that name preferences without a schema.
    if (!rows.isEmpty())
        session.executeNative(QStringLiteral("insert into pg_temp.preferences values ") + rows.join(QStringLiteral(", ")));
}

void dropPreferences(db::pg::PgConnection& session)
{
    // The pg_temp prefix keeps the drop away from dbo.preferences, and "if exists" makes it
    // harmless when nothing was hidden.
    session.executeNative(QStringLiteral("drop table if exists pg_temp.preferences"));
}

} // namespace zt::test
