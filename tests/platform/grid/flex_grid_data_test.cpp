// Filling the grid from a recordset: one heading row of the field names, one row per
// record, keys for ColIndex, types for the columns, values as texts; built in memory and
// fetched from the test database.

#include "platform/com/error.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_data.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"
#include "tests/support/testdb.h"
#include "qt_print.h"

#include <QDate>
#include <QTemporaryDir>
#include <QFile>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::grid;

namespace {

// Builds two records over seven fields of different types, so that one fill shows how each type
// turns into text and how nulls do. Each record gives every column one append, a value or a null,
// before endRow closes it.
db::Recordset sample()
{
    using db::FieldType;
    std::vector<db::FieldInfo> fields = {
        {QString::fromUtf8("كد كالا"), FieldType::Text},
        {QString::fromUtf8("شرح"), FieldType::Text},
        {"AnbarSN", FieldType::Currency},
        {"Meghdar", FieldType::Double},
        {"Tedad", FieldType::Integer},
        {"Disabled", FieldType::Boolean},
        {"Tarikh", FieldType::Date},
    };
    db::RecordsetBuilder b(fields, db::Engine::PostgreSQL);
    // The length passed is the count of UTF-8 bytes, not of characters: the three Persian letters
    // of the second field take six bytes.
    auto text = [&](int col, const QString& s) {
        const QByteArray u = s.toUtf8();
        b.appendBytes(col, u.constData(), std::size_t(u.size()));
    };
    text(0, "0012");
    text(1, QString::fromUtf8("پيچ"));
    // Currency goes in as a whole number of ten-thousandths: 11010 reads back as 1.101, and the
    // 20000 of the second record as 2, with no trailing zeros.
    b.appendInt(2, 11010); // 1.101
    b.appendDouble(3, 2.5);
    b.appendInt(4, 7);
    // A boolean goes in as 1 or 0, but the grid shows true as -1 and false as 0.
    b.appendInt(5, 1);
    // A date goes in as its Julian day number and comes out as year/month/day text.
    b.appendInt(6, QDate(2024, 3, 20).toJulianDay());
    b.endRow();
    text(0, "0013");
    b.appendNull(1);
    b.appendInt(2, 20000);
    b.appendDouble(3, 0.1);
    b.appendNull(4);
    b.appendInt(5, 0);
    b.appendNull(6);
    b.endRow();
    return db::Recordset(b.finish());
}

} // namespace

// The grid starts with a heading text and a merge of its own, so the checks below also show that a
// fill replaces the old heading.
TEST(FlexGridData, RecordsetUnderOneHeadingRow)
{
    FlexGrid g;
    g.setRows(1);
    g.setCols(1);
    g.setTextMatrix(0, 0, "old");
    g.MergeRange(0, 0, 0, 0);
    db::Recordset rs = sample();
    g.setDataSource(rs);
    rs.Close(); // the grid keeps its own copy

    // One heading row and two records make three rows. The single column the grid had is not
    // fixed, so the seven fields take its place rather than follow it.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 7);
    EXPECT_EQ(g.FixedRows(), 1);
    const QStringList heading = {QString::fromUtf8("كد كالا"), QString::fromUtf8("شرح"), "AnbarSN", "Meghdar", "Tedad",
                                 "Disabled", "Tarikh"};
    // Each field name serves twice, as the heading text and as the key ColIndex looks up.
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), heading[c]);
        EXPECT_EQ(g.ColKey(c), heading[c]);
    }
    const QStringList row1 = {"0012", QString::fromUtf8("پيچ"), "1.101", "2.5", "7", "-1", "2024/03/20"};
    // The three nulls of the second record show as empty texts, while its false is a 0 and so can
    // be told from a null.
    const QStringList row2 = {"0013", "", "2", "0.1", "", "0", ""};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g.TextMatrix(1, c), row1[c]) << c;
        EXPECT_EQ(g.TextMatrix(2, c), row2[c]) << c;
    }
    // Keys are found whatever their case: "anbarsn" finds AnbarSN.
    EXPECT_EQ(g.ColIndex("anbarsn"), 2);
    EXPECT_EQ(g.ColIndex(QString::fromUtf8("كد كالا")), 0);
    EXPECT_EQ(g.ColDataType(2), TypeCurrency);
    EXPECT_EQ(g.ColDataType(5), TypeBoolean);
    EXPECT_EQ(g.ColDataType(6), TypeDate);
    EXPECT_EQ(g.ColDataType(1), TypeString);
    // After a fill the current row is the first record, not the heading.
    EXPECT_EQ(g.Row(), 1);
    // The totals of the line summary: sums of the numeric columns over every row.
    g.setRows(g.Rows() + 1);
    // The range runs from the heading to the blank row just added. Neither holds a number, so the
    // sum is 2.5 + 0.1 = 2.6.
    EXPECT_DOUBLE_EQ(g.Aggregate(AggregateSum, 0, 3, g.Rows() - 1, 3), 2.6);

    // Saved with the heading row, Persian names intact.
    QTemporaryDir dir;
    // Takes the blank summary row off again, so that the saved file ends with the second record.
    g.setRows(3);
    g.SaveGrid(dir.filePath("r.xls"), 4, true);
    QFile f(dir.filePath("r.xls"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Skips the three bytes of the UTF-8 byte order mark, which would otherwise stand before the
    // first heading.
    const QString text = QString::fromUtf8(f.readAll().mid(3));
    EXPECT_TRUE(text.startsWith(heading.join('\t') + "\r\n"));
    // The last cell of this record is empty, so its line ends in a tab and then the line break;
    // the tab must not be trimmed.
    EXPECT_TRUE(text.endsWith(row2.join('\t') + "\r\n"));
}

TEST(FlexGridData, FixedColumnStaysEmptyAndViewShowsNames)
{
    FlexGrid g;
    g.setCols(1);
    g.setFixedCols(1);
    g.setDataSource(sample());
    // The fixed column is kept and the fields start after it: 1 + 7 = 8 columns, with every field
    // one column further right than its place in the recordset.
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    EXPECT_EQ(g.TextMatrix(1, 1), "0012");
    EXPECT_EQ(g.ColIndex(QString::fromUtf8("شرح")), 2);
    FlexGridView view(&g);
    // The view's model leaves the fixed cells out, so its column 0 is grid column 1, and its two
    // rows are the records without the heading.
    EXPECT_EQ(view.gridModel()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("كد كالا"));
    EXPECT_EQ(view.gridModel()->rowCount(), 2);
    // A second data source replaces the first.
    g.setDataSource(sample());
    // A fill that added to the earlier one would leave five rows here.
    EXPECT_EQ(g.Rows(), 3);
}

// A default-constructed recordset is a closed one. The refusal must come before the grid is
// touched, so the row added beforehand is still there at the end.
TEST(FlexGridData, ClosedRecordsetIsRefused)
{
    FlexGrid g;
    g.setCols(2);
    g.AddItem("a\tb");
    try {
        g.setDataSource(db::Recordset());
        FAIL() << "a closed recordset was accepted";
    } catch (const com::Error& e) {
        // 3704 is the code ADO gives for an operation on a closed object.
        EXPECT_EQ(e.code(), 3704);
    }
    EXPECT_EQ(g.TextMatrix(1, 1), "b"); // nothing lost
}

TEST(FlexGridData, FromTheTestDatabase)
{
    // A temporary table belongs to its session, so creating, filling and reading it must all go
    // through this one connection.
    auto conn = test::openTestDatabase();
    conn->execute(QString::fromUtf8(
        "CREATE TEMP TABLE zt_grid_fill (\"كد\" varchar(10), \"نام انبار\" varchar(40), sn numeric(18,3))"));
    conn->execute(QString::fromUtf8(
        "INSERT INTO zt_grid_fill VALUES ('01', 'انبار مركزي', 1.101), ('02', NULL, 2.101)"));
    // SQL promises no row order without ORDER BY, and the checks below name their rows by number.
    db::Recordset rs = conn->execute(QString::fromUtf8("SELECT * FROM zt_grid_fill ORDER BY 1"));
    FlexGrid g;
    g.setDataSource(rs);
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), QString::fromUtf8("نام انبار"));
    EXPECT_EQ(g.TextMatrix(1, 1), QString::fromUtf8("انبار مركزي"));
    // A NULL fetched from the database ends as an empty text, like one appended in memory.
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_EQ(g.TextMatrix(1, 2), "1.101");
    EXPECT_EQ(g.ColIndex(QString::fromUtf8("كد")), 0);
}

namespace {

// One text column filled with the given texts under the given heading.
db::Recordset oneColumn(const QString& heading, const QStringList& texts)
{
    db::RecordsetBuilder b({{heading, db::FieldType::Text}}, db::Engine::PostgreSQL);
    for (const QString& s : texts) {
        const QByteArray u = s.toUtf8();
        b.appendBytes(0, u.constData(), std::size_t(u.size()));
        b.endRow();
    }
    return db::Recordset(b.finish());
}

// Gives the width in twips a text needs: its advance in the font of the heading cell plus 8
// pixels. The fill test takes it as a lower bound, not as the exact width.
int widthOf(const FlexGrid& g, const QString& text)
{
    return (QFontMetrics(g.cellFont(0, 0)).horizontalAdvance(text) + 8) * FlexGrid::twipsPerPixelX();
}

} // namespace

// A fill sizes each column to its heading and its widest text, up to the cap; the whole text
// of a capped cell is its tooltip. Long grids are measured by their longest texts.
TEST(FlexGridData, FillSizesColumnsToHeadingAndWidestText)
{
    const QString longName = QString::fromUtf8("پيچ ").repeated(40).trimmed(); // 119 characters
    const QString name = QString::fromUtf8("واشر فولادي تخت نمره ۱۲");
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QString::number(i % 10);
    // The other 4,999 texts are single digits, so a fill that measured only the first rows would
    // make this column too narrow.
    many[4321] = name;
    struct Case {
        const char* what;
        QString heading;
        QStringList texts;
        QString widest;   // the text the column must hold whole
        bool capped;
    } cases[] = {
        {"heading wider than the texts", QString::fromUtf8("وضعيت انبار گرداني"), {"1", "22"}, QString::fromUtf8("وضعيت انبار گرداني"), false},
        {"a text wider than its heading", "KalaDsc", {"1", name}, name, false},
        {"a name past the cap", "Dsc", {longName}, longName, true},
        {"the widest of 5,000 rows, far down", "Dsc", many, name, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlexGrid g;
        g.setDataSource(oneColumn(c.heading, c.texts));
        if (c.capped) {
            // Past the cap the width is exactly the cap, and the whole text must be had from the
            // tooltip. Row 0 of the model is the first record, not the heading.
            EXPECT_EQ(g.ColWidth(0), FlexGrid::FitCapTwips);
            FlexGridModel model(&g);
            EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), c.widest);
        } else {
            EXPECT_GE(g.ColWidth(0), widthOf(g, c.widest));
            // Staying under the cap shows that the width came from the measured text and not from
            // the limit.
            EXPECT_LT(g.ColWidth(0), FlexGrid::FitCapTwips);
        }
    }
}
