// The data control fed from the database layer: a recordset built from rows, and SQL text
// run on a connection to the test database when the layout is shown.

#include "engine_support.h"

#include "platform/db/recordset_data.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::engine;
using namespace zt::engine::test;

namespace {

db::Recordset documentRows()
{
    // Persian column names with Arabic kaf and yeh, as the procedures return them.
    db::RecordsetBuilder b({{QStringLiteral("كد سند"), db::FieldType::Integer, 0, 0},
                            {QStringLiteral("كالا"), db::FieldType::Text, 50, 0},
                            {QStringLiteral("مبلغ"), db::FieldType::Currency, 19, 4}},
                           db::Engine::PostgreSQL);
    struct Row { int doc; const char* kala; std::optional<std::int64_t> rial; };
    const std::vector<Row> rows{{1, "ميز", 15000}, {1, "صندلي", std::nullopt}, {2, "كمد", 25000}};
    for (const Row& r : rows) {
        b.appendInt(0, r.doc);
        const QByteArray k = QByteArray(r.kala);
        b.appendBytes(1, k.constData(), size_t(k.size()));
        if (r.rial)
            b.appendInt(2, *r.rial * 10000 + 5000); // x.5 rial
        else
            b.appendNull(2);
        b.endRow();
    }
    return db::Recordset(b.finish());
}

class DocLayout : public Report {
public:
    QStringList footers;
    DocLayout()
    {
        auto [gh, gf] = addGroup("GroupHeader1", QStringLiteral("كد سند"), 300, "GroupFooter1", 300);
        gh->field("txtDoc", 0, 0, 1000, 300, QStringLiteral("كد سند"));
        addDetail(300).field("txtKala", 0, 0, 3000, 300, QStringLiteral("كالا"));
        gf->field("txtJam", 0, 0, 2000, 300).sum(QStringLiteral("مبلغ"), "GroupHeader1");
        gf->onFormat = [this] { footers << ctl(u"txtJam").text; };
    }
};

} // namespace

TEST(EngineData, ARecordsetFeedsTheLayoutAndKeepsItsCursor)
{
    db::Recordset rs = documentRows();
    rs.MoveLast();
    DocLayout r;
    r.load();
    r.dataControl().setRecordset(rs);
    r.run();
    EXPECT_EQ(r.footers, (QStringList{"15000.5", "25000.5"}));
    EXPECT_EQ(allTexts(r.pages()), (QStringList{"1", QStringLiteral("ميز"), QStringLiteral("صندلي"), "15000.5",
                                                "2", QStringLiteral("كمد"), "25000.5"}));
    EXPECT_EQ(rs.AbsolutePosition(), 3);
}

TEST(EngineData, SqlTextRunsOnTheConnectionWhenShown)
{
    auto conn = zt::test::openTestDatabase();
    conn->setCommandTimeout(45);
    struct L : Report {
        L()
        {
            auto [gh, gf] = addGroup("GroupHeader1", "G", 300, "GroupFooter1", 300);
            addDetail(300).field("txtKala", 0, 0, 3000, 300, "Kala");
            gf->field("txtJam", 0, 0, 2000, 300).sum("Qty", "GroupHeader1");
        }
    } r;
    r.load();
    r.dataControl().setConnection(conn.get());
    r.dataControl().commandTimeout = 10000;
    r.dataControl().setSource(QStringLiteral(
        "SELECT 1 AS G, 'a' AS Kala, 5 AS Qty UNION ALL SELECT 1, 'b', NULL UNION ALL SELECT 2, 'c', 7"));
    r.show();
    EXPECT_EQ(allTexts(r.pages()), (QStringList{"a", "b", "5", "c", "7"}));
    EXPECT_EQ(conn->commandTimeout(), 45); // the data control's own time-out was for its query only
    // A failing query reaches the caller; the layout stays usable.
    r.dataControl().setSource(QStringLiteral("SELECT * FROM zt_no_such_table"));
    EXPECT_THROW(r.run(), com::Error);
    EXPECT_FALSE(r.isRunning());
    r.dataControl().setSource(QStringLiteral("SELECT 3 AS G, 'd' AS Kala, 1 AS Qty"));
    r.run();
    EXPECT_EQ(allTexts(r.pages()), (QStringList{"d", "1"}));
    r.unload();
}
