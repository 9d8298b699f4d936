/*
 * Gives the stock-taking tests their way in and out of the program. Reports are started by method
 * name through the host's report manager, and the procedure calls this causes are read back from
 * the host's shared list. Expected values come from direct queries on the test database, and
 * results from the pages and message boxes. The list keeps growing, so a test clears it before the
 * step it wants to check.
 */
#include "tests/stocktaking/support.h"

#include "platform/com/variant.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QRegularExpression>

namespace zt::test::st {

Host& host() { return Host::instance(); }

void showReport(const QString& name, const QString& commandText, const QVariantList& params)
{
    host().reportManager->call(QStringLiteral("ShowReport"), {name, commandText, params});
}

void getReport(const QString& key)
{
    host().reportManager->call(QStringLiteral("GetReport"), {com::currency(com::Currency::fromInt(0)), key, QString()});
}

QString hostQuery(const QString& name, const QString& periodKey, int count)
{
    // With ZT_SOURCE_DIR unset the path starts at /sampledb, so the query is normally not found
    // and the function throws.
    QFile f(qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/host_queries/%1.sql").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the host query " + name.toStdString());
    QString sql = QString::fromUtf8(f.readAll());
    sql.replace(QStringLiteral("@Key"), periodKey);
    sql.replace(QStringLiteral("@Count"), QString::number(count));
    return sql;
}

QVariant scalar(const QString& sql)
{
    auto c = openTestDatabase();
    db::Recordset rs = c->execute(sql);
    // No row gives an invalid QVariant, which toInt() turns into 0.
    return rs.isEOF() ? QVariant() : rs.value(0);
}

QStringList column(const QString& sql)
{
    auto c = openTestDatabase();
    db::Recordset rs = c->execute(sql);
    QStringList out;
    while (!rs.isEOF()) {
        out << com::toText(rs.value(0));
        rs.MoveNext();
    }
    return out;
}

std::vector<ProcedureCall>& calls() { return *host().calls; }
void clearCalls() { host().calls->clear(); }

std::vector<ProcedureCall> callsOf(const QString& procedure)
{
    // The matches are copies and stay valid after clearCalls().
    std::vector<ProcedureCall> out;
    for (const ProcedureCall& c : calls())
        if (c.name == procedure)
            out.push_back(c);
    return out;
}

QString prompts(const controls::ScriptedMessageBox& box)
{
    QStringList out;
    for (const auto& s : box.shown())
        out << s.request.prompt;
    return out.join(QStringLiteral(" | "));
}

QStringList pageTexts(const engine::Document& doc, int page)
{
    engine::Document one;
    // A page outside the document gives an empty list, not an error.
    if (page < 0 || size_t(page) >= doc.pages.size())
        return {};
    // allTexts reads whole documents, so the page is copied into one of its own.
    one.pages.push_back(doc.pages[size_t(page)]);
    return allTexts(one);
}

void screenshot(const engine::Document& doc, const QString& name)
{
    saveScreenshot(doc, 0, QStringLiteral("stocktaking-%1.png").arg(name));
}

} // namespace zt::test::st

#include <QDir>
#include <QWidget>

namespace zt::test::st {

void dialogScreenshot(QWidget& dialog, const QString& name)
{
    const QString build = qEnvironmentVariable("ZT_BINARY_DIR");
    // Without a build folder no picture is saved and the test goes on.
    if (build.isEmpty())
        return;
    QDir().mkpath(build + QStringLiteral("/screenshots"));
    dialog.adjustSize();
    dialog.grab().save(build + QStringLiteral("/screenshots/stocktaking-%1.png").arg(name));
}

} // namespace zt::test::st
