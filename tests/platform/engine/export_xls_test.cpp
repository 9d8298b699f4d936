// The .xls writer, read back by an independent reader (Python's xlrd).

#include "platform/engine/export/xls_writer.h"

#include "platform/com/error.h"
#include "tests/support/python_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace xls = zt::engine::xls;

namespace zt_test {

// Reads a workbook with xlrd: per sheet its name, direction, column widths and every non-empty
// cell with its value and formatting. Fails the calling test when the reader refuses the file.
QJsonArray readXls(const QString& path)
{
    // The path arrives as argv[1]. formatting_info fills the xf, font and colour tables used
    // below, and ragged_rows ends each row at its own last cell, so row_len(r) bounds the columns.
    // Anything xlrd logs goes to stderr, which leaves stdout as pure JSON. json.dumps escapes
    // non-ASCII text, so Persian survives whatever encoding the console has.
    static const char* script = R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True, ragged_rows=True, logfile=sys.stderr)
out = []
for sh in b.sheets():
    cells = []
    for r in range(sh.nrows):
        for c in range(sh.row_len(r)):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = b.xf_list[cell.xf_index]
            font = b.font_list[xf.font_index]
            fill = None
            if xf.background.fill_pattern == 1:
                fill = '%02X%02X%02X' % b.colour_map[xf.background.pattern_colour_index]
            colour = b.colour_map.get(font.colour_index)
            cells.append(dict(r=r, c=c, type=cell.ctype, value=cell.value,
                bold=font.weight == 700, italic=bool(font.italic), font=font.name,
                size=font.height / 20.0, colour=('%02X%02X%02X' % colour) if colour else None,
                fill=fill, align=xf.alignment.hor_align, rtl=xf.alignment.text_direction,
                format=b.format_map[xf.format_key].format_str))
    out.append(dict(name=sh.name, rtl=bool(sh.columns_from_right_to_left), cells=cells,
        widths={str(k): v.width for k, v in sh.colinfo_map.items()}))
print(json.dumps(out))
)";
    // Output that does not parse as JSON becomes an empty array here, so callers assert the sheet
    // count before they index into the result.
    return QJsonDocument::fromJson(zt::test::runPythonReader(QString::fromUtf8(script), path, true)).array();
}

// Scans the sheet's cells one by one. A cell the reader did not report gives an empty object,
// whose members then read as an empty string, 0 or false.
QJsonObject cellAt(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& v : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonObject c = v.toObject();
        if (c[QStringLiteral("r")].toInt() == row && c[QStringLiteral("c")].toInt() == col)
            return c;
    }
    return {};
}

} // namespace zt_test

namespace {

// The cell type numbers that xlrd reports. A blank (6) is a cell with formatting but no value; it
// differs from an empty one, which the script skips.
constexpr int XlText = 1, XlNumber = 2, XlBlank = 6;

// Each test gets its own fixture object and so its own temporary folder, which goes with its files
// when the test ends.
class XlsWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(XlsWriterTest, CellsStylesAndSheetsSurviveAnIndependentReader)
{
    xls::Workbook book;
    xls::CellStyle bold;
    bold.font.bold = true;
    bold.font.pointSize = 12;
    bold.fill = 0x00FFCC99;          // BGR: light blue 99CCFF
    bold.hAlign = xls::HAlign::Center;
    bold.rightToLeft = true;
    const int boldStyle = book.addStyle(bold);
    // Styles are compared by content: an equal one gives back the index it already has, and that
    // index is what the set calls take.
    EXPECT_EQ(book.addStyle(bold), boldStyle);   // found again, not added twice
    xls::CellStyle grouped;
    grouped.numberFormat = QStringLiteral("#,##0.000");
    grouped.font.color = 0x000000FF;   // red
    const int groupedStyle = book.addStyle(grouped);

    xls::Sheet& s = book.addSheet(QStringLiteral("گزارش"));
    s.setRightToLeft(true);
    s.setText(0, 0, QStringLiteral("كالاي شماره يك"), boldStyle);
    s.setText(0, 1, QStringLiteral("Item"));
    s.setText(1, 0, QStringLiteral("كالاي شماره يك"));   // shared string used twice
    s.setNumber(1, 1, 1234);                                // RK integer
    // No RK form holds this value: times 100 it is 123456.8, not a whole number, and its binary
    // fraction runs past the high 30 bits of the double that RK keeps.
    s.setNumber(1, 2, 1234.568, groupedStyle);              // NUMBER
    s.setNumber(1, 3, -12.25);                              // RK from the double's high bits
    s.setNumber(1, 4, 1.01);                                // RK hundredths
    // An odd number of 50 significant bits, too large for RK's 30-bit integer and too precise for
    // its shortened double, so it needs all eight bytes.
    s.setNumber(1, 5, 922337203685477.0);                   // beyond RK
    s.setNumber(2, 0, 0);
    s.setBlank(2, 1, boldStyle);
    // Columns 0 to 255 and rows 0 to 65535 are the whole grid of an .xls sheet; this cell and the
    // next sit on its two far edges.
    s.setText(3, 255, QStringLiteral("last column"));
    s.setText(65535, 0, QStringLiteral("last row"));
    s.setColumnWidth(0, 30);
    s.setColumnWidth(2, 12.5);

    xls::Sheet& second = book.addSheet(QStringLiteral("گزارش"));   // same name
    second.setText(0, 0, QStringLiteral("ltr"));
    // Each of the seven characters not allowed in a sheet name becomes an underscore, and the
    // result is cut to 31 units, which ends it at "beyon".
    book.addSheet(QStringLiteral("a/b:c*d?e[f]g\\h long name beyond the limit"));

    book.save(path("book.xls"));
    const QJsonArray sheets = zt_test::readXls(path("book.xls"));
    ASSERT_EQ(sheets.size(), 3);
    const QJsonObject s0 = sheets[0].toObject();
    EXPECT_EQ(s0[QStringLiteral("name")].toString(), QStringLiteral("گزارش"));
    EXPECT_TRUE(s0[QStringLiteral("rtl")].toBool());
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("گزارش (2)"));
    EXPECT_FALSE(sheets[1].toObject()[QStringLiteral("rtl")].toBool());
    EXPECT_EQ(sheets[2].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("a_b_c_d_e_f_g_h long name beyon"));

    using zt_test::cellAt;
    const QJsonObject title = cellAt(s0, 0, 0);
    EXPECT_EQ(title[QStringLiteral("type")].toInt(), XlText);
    EXPECT_EQ(title[QStringLiteral("value")].toString(), QStringLiteral("كالاي شماره يك"));
    EXPECT_TRUE(title[QStringLiteral("bold")].toBool());
    EXPECT_EQ(title[QStringLiteral("size")].toDouble(), 12);
    // The style set no font name, so this is the writer's default.
    EXPECT_EQ(title[QStringLiteral("font")].toString(), QStringLiteral("Tahoma"));
    EXPECT_EQ(title[QStringLiteral("fill")].toString(), QStringLiteral("99CCFF"));
    // In xlrd's numbering 2 is centred here, and 2 for the text direction below is right to left.
    EXPECT_EQ(title[QStringLiteral("align")].toInt(), 2);
    EXPECT_EQ(title[QStringLiteral("rtl")].toInt(), 2);
    EXPECT_FALSE(cellAt(s0, 0, 1)[QStringLiteral("bold")].toBool());
    // The script's None arrives as JSON null. A missing member would be undefined, for which
    // isNull() is false, so this also proves that the cell was read.
    EXPECT_TRUE(cellAt(s0, 0, 1)[QStringLiteral("fill")].isNull());
    EXPECT_EQ(cellAt(s0, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("كالاي شماره يك"));

    const struct { int col; double value; } numbers[] = {
        {1, 1234}, {2, 1234.568}, {3, -12.25}, {4, 1.01}, {5, 922337203685477.0}};
    for (const auto& n : numbers) {
        const QJsonObject c = cellAt(s0, 1, n.col);
        EXPECT_EQ(c[QStringLiteral("type")].toInt(), XlNumber) << n.col;
        // Compared without a tolerance: whichever record form was chosen, the reader must rebuild
        // the same double, as 101 / 100 does for 1.01.
        EXPECT_EQ(c[QStringLiteral("value")].toDouble(), n.value) << n.col;
    }
    EXPECT_EQ(cellAt(s0, 1, 2)[QStringLiteral("format")].toString(), QStringLiteral("#,##0.000"));
    // The colour was given as BGR, 0x000000FF, and the script prints RRGGBB, so red comes back as
    // FF0000.
    EXPECT_EQ(cellAt(s0, 1, 2)[QStringLiteral("colour")].toString(), QStringLiteral("FF0000"));
    EXPECT_EQ(cellAt(s0, 2, 0)[QStringLiteral("value")].toDouble(), 0);
    EXPECT_EQ(cellAt(s0, 2, 1)[QStringLiteral("type")].toInt(), XlBlank);
    EXPECT_EQ(cellAt(s0, 3, 255)[QStringLiteral("value")].toString(), QStringLiteral("last column"));
    EXPECT_EQ(cellAt(s0, 65535, 0)[QStringLiteral("value")].toString(), QStringLiteral("last row"));

    // The file holds widths in 1/256 of a character, so 12.5 becomes 3200. The script turns column
    // numbers into strings because JSON keys must be strings.
    const QJsonObject widths = s0[QStringLiteral("widths")].toObject();
    EXPECT_EQ(widths[QStringLiteral("0")].toInt(), 30 * 256);
    EXPECT_EQ(widths[QStringLiteral("2")].toInt(), 3200);
}

TEST_F(XlsWriterTest, LargeTablesSpanContinueRecordsAndManySectors)
{
    // Enough distinct strings to need CONTINUE records (long Persian ones split mid-text) and a
    // stream long enough for more than 109 FAT sectors, so the DIFAT sectors are used too.
    xls::Workbook book;
    xls::Sheet& s = book.addSheet(QStringLiteral("Data"));
    const QString persian = QStringLiteral("شرح كالاي انبار مركزي ");
    for (int r = 0; r < 60000; ++r) {
        s.setText(r, 0, persian + QString::number(r));
        s.setNumber(r, 1, r * 1.5);
        // Too large for an RK integer and too precise for its short double on every row, yet below
        // 2^53, so each sum is exact and the reader must return it unchanged.
        s.setNumber(r, 2, 1e15 + r);
        s.setText(r, 3, QStringLiteral("row %1").arg(r));
    }
    // 20000 UTF-16 units take 40000 bytes, and a BIFF8 record holds at most 8224 bytes of data, so
    // this text spans at least five records.
    s.setText(0, 4, QString(20000, QChar(0x0645)));   // one text longer than a record
    book.save(path("large.xls"));
    // The file header lists 109 FAT sectors, each mapping 128 sectors of 512 bytes: 7143424 bytes
    // in all. A smaller file would leave the DIFAT path untested.
    EXPECT_GT(QFileInfo(path("large.xls")).size(), 109 * 128 * 512);

    const QJsonArray sheets = zt_test::readXls(path("large.xls"));
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject s0 = sheets[0].toObject();
    // A sample including the first and last rows; cellAt walks the whole list of some 240000 cells
    // on each call.
    for (int r : {0, 1, 4095, 30000, 59999}) {
        EXPECT_EQ(zt_test::cellAt(s0, r, 0)[QStringLiteral("value")].toString(),
                  persian + QString::number(r));
        EXPECT_EQ(zt_test::cellAt(s0, r, 1)[QStringLiteral("value")].toDouble(), r * 1.5);
        EXPECT_EQ(zt_test::cellAt(s0, r, 2)[QStringLiteral("value")].toDouble(), 1e15 + r);
        EXPECT_EQ(zt_test::cellAt(s0, r, 3)[QStringLiteral("value")].toString(),
                  QStringLiteral("row %1").arg(r));
    }
    EXPECT_EQ(zt_test::cellAt(s0, 0, 4)[QStringLiteral("value")].toString(),
              QString(20000, QChar(0x0645)));
}

// A reader refuses the whole workbook for one ill-formed UTF-16 string: lone surrogates are
// written as U+FFFD, and no cut (the cell limit, a sheet name, a CONTINUE record) splits a pair.
TEST_F(XlsWriterTest, LoneSurrogatesAndCutPairsNeverReachTheFile)
{
    const QChar high(0xD83D), low(0xDE00), fffd(QChar::ReplacementCharacter);
    const QString pair = QString(high) + low; // U+1F600
    struct Case {
        QString text, expected;
    };
    // 32767 UTF-16 units is the most a cell can hold.
    const QString full(32767, u'a');
    // Case i is written to row i of column 0. The limit counts units: 32766 letters leave room for
    // half a pair, so the whole pair is dropped, while 32765 leave room for both halves. A lone
    // surrogate is replaced one for one, so the length does not change.
    const QList<Case> cases = {
        {u'a' + QString(high) + u'b', u'a' + QString(fffd) + u'b'},
        {QString(low) + u'x', QString(fffd) + u'x'},
        {QString(low) + high, QString(fffd) + fffd}, // a pair the wrong way round
        {QStringLiteral("انبار") + high, QStringLiteral("انبار") + fffd},
        {QStringLiteral("كالا ") + pair, QStringLiteral("كالا ") + pair},
        {QString(32766, u'a') + pair + u'z', QString(32766, u'a')}, // the limit falls inside the pair
        {QString(32765, u'a') + pair + u'z', QString(32765, u'a') + pair},
        {full + u'z', full},
        {full.left(32766) + low, full.left(32766) + fffd},
    };
    xls::Workbook book;
    // The pair would take units 31 and 32 of a name limited to 31, so both halves go and 30
    // letters remain.
    xls::Sheet& s = book.addSheet(QString(30, QChar(0x0634)) + pair); // 32 units
    for (int i = 0; i < cases.size(); ++i)
        s.setText(i, 0, cases[i].text);
    // Long texts of pairs that cross CONTINUE records at every offset.
    QStringList long_;
    // Each k moves the pairs one unit further from the start of the text. At most 18003 units, the
    // texts stay under the cell limit and must come back whole.
    for (int k = 0; k < 4; ++k) {
        long_ << QString(k, u'x') + pair.repeated(9000);
        s.setText(k, 1, long_.back());
    }
    book.addSheet(QStringLiteral("بد") + high);
    book.save(path("surrogates.xls"));

    const QJsonArray sheets = zt_test::readXls(path("surrogates.xls"));
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s0 = sheets[0].toObject();
    EXPECT_EQ(s0[QStringLiteral("name")].toString(), QString(30, QChar(0x0634)));
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("بد") + fffd);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QString back = zt_test::cellAt(s0, i, 0)[QStringLiteral("value")].toString();
        EXPECT_EQ(back.size(), cases[i].expected.size());
        // A plain comparison keeps a mismatch from printing texts of up to 32767 characters; the
        // size check above still shows where the lengths differ.
        EXPECT_TRUE(back == cases[i].expected);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(zt_test::cellAt(s0, k, 1)[QStringLiteral("value")].toString() == long_[k]) << k;
}

// No sheet is added, yet the reader must find one, because a workbook file needs at least one
// sheet.
TEST_F(XlsWriterTest, EmptyWorkbookIsStillAWorkbook)
{
    xls::Workbook book;
    book.save(path("empty.xls"));
    const QJsonArray sheets = zt_test::readXls(path("empty.xls"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].toObject()[QStringLiteral("cells")].toArray().isEmpty());
}

TEST_F(XlsWriterTest, OutOfRangeCellsAndUnwritablePathsRaiseClearErrors)
{
    xls::Workbook book;
    xls::Sheet& s = book.addSheet(QStringLiteral("S"));
    // 65536 and 256 are the first row and column past the grid; a negative index is refused as
    // well.
    EXPECT_THROW(s.setText(65536, 0, QStringLiteral("x")), zt::com::Error);
    EXPECT_THROW(s.setNumber(0, 256, 1), zt::com::Error);
    EXPECT_THROW(s.setNumber(-1, 0, 1), zt::com::Error);

    // A failing save names the path in Persian and leaves an existing file as it was.
    const QString target = path("kept.xls");
    {
        // The inner scope closes the file, so its content is on disk before the folder's
        // permissions change.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    // Only the folder loses its write permission; kept.xls itself stays writable. The save is thus
    // expected to fail because it cannot create a file in the folder. The execute bit keeps the
    // files inside reachable.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool canStillWrite = QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (!canStillWrite) {   // a privileged user writes anyway; the missing-folder case below holds
        try {
            book.save(target);
            // Reached only when save returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const zt::com::Error& e) {
            EXPECT_TRUE(e.description().contains(target));
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous"));
    }
    // Write permission must be back before the fixture ends, or the temporary folder could not
    // delete its contents.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/book.xls"));
    try {
        book.save(missing);
        ADD_FAILURE() << "no error";
    } catch (const zt::com::Error& e) {
        // The whole message is compared, so save must name the path exactly as it was given and
        // add the reason on a second line.
        EXPECT_EQ(e.description(), QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.\nپوشه اين فايل وجود ندارد.").arg(missing));
    }
}

} // namespace
