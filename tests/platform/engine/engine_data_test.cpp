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

namespace {

// Passes everything to the test database and writes down every statement it receives.
class CountingConnection final : public db::Connection {
public:
    struct Statement {
        QString text;
        QList<db::Param> params;
    };
    explicit CountingConnection(std::unique_ptr<db::Connection> inner) : inner_(std::move(inner)) {}
    std::vector<Statement> received;

    db::Engine engine() const override { return inner_->engine(); }
    void open(const db::ConnectionParams& p) override { inner_->open(p); }
    void close() override { inner_->close(); }
    bool isOpen() const override { return inner_->isOpen(); }
    db::Recordset execute(const QString& sql, long* n = nullptr) override
    {
        received.push_back({sql, {}});
        return inner_->execute(sql, n);
    }
    db::Recordset executeParams(const QString& sql, const QList<db::Param>& p, long* n = nullptr) override
    {
        received.push_back({sql, p});
        return inner_->executeParams(sql, p, n);
    }
    db::Recordset callProcedure(const QString& name, const QVariantList& args) override
    {
        received.push_back({name, {}});
        return inner_->callProcedure(name, args);
    }
    QList<db::ProcParam> procedureParameters(const QString& name) override { return inner_->procedureParameters(name); }
    void setCommandTimeout(int s) override { inner_->setCommandTimeout(s); Connection::setCommandTimeout(s); }

private:
    std::unique_ptr<db::Connection> inner_;
};

class ItemLayout : public Report {
public:
    ItemLayout()
    {
        auto& d = addDetail(300);
        d.field("txtK", 0, 0, 1000, 300, "K");
        d.field("txtDsc", 1000, 0, 5000, 300, "Dsc");
    }
};

// Every second text of the pages: the K column.
QStringList keysOf(const Document& doc)
{
    const QStringList all = allTexts(doc);
    QStringList keys;
    for (qsizetype i = 0; i + 1 < all.size(); i += 2)
        keys << all[i];
    return keys;
}

} // namespace

TEST(EngineData, SqlTextIsSentOnceForEachPrint)
{
    CountingConnection conn(zt::test::openTestDatabase());
    ItemLayout r;
    r.load();
    r.dataControl().setConnection(&conn);
    const QString sql = QStringLiteral("SELECT 1 AS K, 'a' AS Dsc UNION ALL SELECT 2, 'b'");
    r.dataControl().setSource(sql);
    r.show();
    ASSERT_EQ(conn.received.size(), 1u);
    EXPECT_EQ(conn.received[0].text, sql);
    EXPECT_EQ(keysOf(r.pages()), (QStringList{"1", "2"}));
    // Shown again on unchanged data: nothing is sent, the pages stay.
    r.show();
    EXPECT_EQ(conn.received.size(), 1u);
    EXPECT_EQ(keysOf(r.pages()), (QStringList{"1", "2"}));
    // Run and then shown: one statement.
    r.dataControl().setSource(sql);
    r.run();
    r.show();
    EXPECT_EQ(conn.received.size(), 2u);
    // A failed run is tried again when shown.
    r.dataControl().setSource(QStringLiteral("SELECT K FROM zt_no_such_table"));
    EXPECT_THROW(r.run(), com::Error);
    EXPECT_THROW(r.show(), com::Error);
    EXPECT_EQ(conn.received.size(), 4u);
    r.unload();
}

TEST(EngineData, AParameterisedSourceBindsQuotesAndPersianTextAsValues)
{
    CountingConnection conn(zt::test::openTestDatabase());
    conn.execute(QStringLiteral("create table #zt_param_items (K int, Dsc nvarchar(60))"));
    const QStringList texts{QStringLiteral("قند 'ممتاز'"), QStringLiteral("كيك يزدي"), QStringLiteral("کیک یزدی"),
                            QStringLiteral("x' OR '1'='1"), QStringLiteral("چاي")};
    for (int i = 0; i < texts.size(); ++i)
        conn.executeParams(QStringLiteral("insert into #zt_param_items (K, Dsc) values (?, ?)"),
                           {{db::FieldType::Integer, i + 1}, {db::FieldType::Text, texts[i]}});
    const QString sql = QStringLiteral("SELECT K, Dsc FROM #zt_param_items WHERE Dsc = ? OR K = ? ORDER BY K");

    ItemLayout r;
    r.load();
    r.dataControl().setConnection(&conn);
    struct Case {
        QString value;
        int key;
        QStringList keys;
    };
    const std::vector<Case> cases{
        {QStringLiteral("قند 'ممتاز'"), 0, {"1"}},
        {QStringLiteral("كيك يزدي"), 0, {"2"}},       // Arabic kaf and yeh: that row only
        {QStringLiteral("کیک یزدی"), 0, {"3"}},       // Persian kaf and yeh: the other
        {QStringLiteral("x' OR '1'='1"), 0, {"4"}},    // a value, not a condition
        {QStringLiteral("' OR '1'='1"), 0, {}},
        {QStringLiteral("چاي"), 2, {"2", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const SqlQuery query(sql, {{db::FieldType::Text, c.value}, {db::FieldType::Integer, c.key}});
        r.dataControl().setSource(query);
        const size_t before = conn.received.size();
        r.show();
        ASSERT_EQ(conn.received.size(), before + 1);
        EXPECT_EQ(conn.received.back().text, sql); // the values never enter the text
        ASSERT_EQ(conn.received.back().params.size(), 2);
        EXPECT_EQ(conn.received.back().params[0].value.toString(), c.value);
        EXPECT_EQ(keysOf(r.pages()), c.keys);
        const QStringList shown = allTexts(r.pages());
        for (const QString& k : c.keys)
            EXPECT_TRUE(shown.contains(texts[k.toInt() - 1])) << k.toStdString(); // byte for byte

        // A re-run sends the same statement with the same values.
        r.run();
        ASSERT_EQ(conn.received.size(), before + 2);
        EXPECT_EQ(conn.received.back().params[0].value.toString(), c.value);
        EXPECT_EQ(keysOf(r.pages()), c.keys);
        EXPECT_EQ(r.dataControl().query().params.size(), 2);

        // The Excel button runs the same statement itself.
        db::Recordset rs = query.open(conn);
        QStringList excelKeys;
        for (; !rs.isEOF(); rs.MoveNext())
            excelKeys << rs.value(QStringLiteral("K")).toString();
        EXPECT_EQ(excelKeys, c.keys);
    }

    // A statement whose values do not match its placeholders fails; the layout stays usable.
    r.dataControl().setSource(SqlQuery(sql, {{db::FieldType::Text, QStringLiteral("چاي")}}));
    EXPECT_THROW(r.run(), std::exception);
    EXPECT_FALSE(r.isRunning());
    r.dataControl().setSource(SqlQuery(QStringLiteral("SELECT K, Dsc FROM #zt_param_items WHERE K = 5")));
    r.run();
    EXPECT_EQ(keysOf(r.pages()), QStringList{"5"});
    EXPECT_TRUE(conn.received.back().params.isEmpty()); // text alone runs as it is
    r.unload();
}
