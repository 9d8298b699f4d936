/*
 * Prints forms through a late-bound report manager on the test database and reads back the texts
 * they rendered. The first showReport or reportManager call builds one host, which registers the
 * in-house classes, seeds the sample rows and then starts the manager; later calls share it.
 * scalar opens its own connection and does not trigger that seeding, so a query on the sample
 * permits needs reportManager first.
 */
#include "tests/documents/forms_support.h"

#include "core/shared_state.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/inhouse/system.h"
#include "tests/support/testdb.h"


#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace zt::test::forms {

namespace {

struct Host {
    QTemporaryDir dir;
    HostObjects objects;
    com::ObjectPtr rm;

    Host()
    {
        inhouse::registerClasses();
        objects = startHostObjects(dir);

        // The sample permits and dispatches.
        auto seed = openTestDatabase();
        // Runs as PostgreSQL's own SQL, unlike the T-SQL given to scalar; the reference cast
        // throws std::bad_cast on any other engine.
        dynamic_cast<db::pg::PgConnection&>(*seed).executeNative(sourceFile(QStringLiteral("sampledb/host_queries/forms_sample.sql")));

        rm = startReportManager(objects, com::Currency::fromRaw(11010));
    }
};

} // namespace

com::ObjectPtr reportManager()
{
    static Host* host = new Host; // kept for the test program's life
    return host->rm;
}

void showReport(const QString& name, const QString& commandText)
{
    reportManager()->call(QStringLiteral("ShowReport"), {name, commandText, QVariantList{}});
}

QString hostQuery(const QString& name, const QString& keys)
{
    QString sql = sourceFile(QStringLiteral("sampledb/host_queries/%1.sql").arg(name));
    // Plain text substitution without quoting: keys must already be a valid SQL list, such as
    // "900001.101, 900002.101".
    sql.replace(QStringLiteral("@Keys"), keys);
    return sql;
}

QVariant scalar(const QString& sql)
{
    auto c = openTestDatabase();
    db::Recordset rs = c->execute(sql);
    return rs.isEOF() ? QVariant() : rs.value(0);
}

std::vector<PlacedText> placedTexts(const engine::Document& doc)
{
    std::vector<PlacedText> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        std::vector<PlacedText> page;
        for (const auto& item : doc.pages[p].items())
            if (const auto* t = std::get_if<engine::TextItem>(&item))
                page.push_back({int(p), t->rect.left(), t->rect.top(), t->text});
        // Tops at most 1 apart count as one line, read right to left: at tops 100 and 100.6, the
        // text with left 500 comes before the one with left 200.
        std::stable_sort(page.begin(), page.end(), [](const PlacedText& a, const PlacedText& b) {
            return a.top < b.top - 1 || (std::abs(a.top - b.top) <= 1 && a.left > b.left);
        });
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

QStringList allTexts(const engine::Document& doc)
{
    QStringList out;
    for (const PlacedText& t : placedTexts(doc))
        out << t.text;
    return out;
}

} // namespace zt::test::forms
