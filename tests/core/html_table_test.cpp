// The HTML table writer: the page byte for byte in Windows-1256 (checked against the C
// library's own converter), spans, widths, outline indentation, alignment, fonts, colours,
// and the written file decoded and parsed back by an independent HTML parser (python3's).

#include "core/html_table.h"
#include "platform/grid/flex_grid.h"
#include "tests/support/full_disk.h"
#include "tests/support/python_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iconv.h>

using namespace zt::core;
using namespace zt::core::MdlFlexGridHtml;
using zt::grid::FlexGrid;

// The printers stand in Qt's own namespace, where googletest looks them up by the argument's type,
// also when Qt is built inside a namespace. With them a failed comparison shows readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// UTF-8 to Windows-1256 through iconv.
QByteArray iconv1256(const QString& text)
{
    // iconv_open takes the target encoding first and the source second; page() below opens the
    // opposite direction.
    iconv_t cd = iconv_open("CP1256", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    QByteArray in = text.toUtf8();
    // Room enough: a character takes at least one byte in UTF-8 and exactly one in Windows-1256.
    QByteArray out(in.size() * 2 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = size_t(in.size()), ol = size_t(out.size());
    // iconv moves ip and op forward as it converts, so op minus the start of the buffer is the
    // length written. A character the code page lacks makes it fail, so expected texts must keep
    // to Windows-1256.
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    EXPECT_NE(r, size_t(-1)) << "iconv could not convert " << text.toStdString();
    iconv_close(cd);
    out.truncate(int(op - out.data()));
    return out;
}

QString page(const FlexGrid& g)
{
    const QByteArray bytes = FlexGridHtmlBytes(g);
    // Back to Unicode for the structural checks (every byte is mapped).
    iconv_t cd = iconv_open("UTF-8", "CP1256");
    QByteArray in = bytes;
    // One byte of the code page becomes at most three bytes of UTF-8, so four for each is enough.
    QByteArray out(in.size() * 4 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = size_t(in.size()), ol = size_t(out.size());
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.truncate(int(op - out.data()));
    return QString::fromUtf8(out);
}

// Gives what stands between the row tags, in page order. Hidden rows are not written, so an index
// here can be lower than the grid's row number. Each cell still ends with its line break.
QStringList tableRows(const QString& html)
{
    QStringList rows;
    qsizetype at = 0;
    while ((at = html.indexOf("<TR>\r\n", at)) >= 0) {
        const qsizetype end = html.indexOf("</TR>\r\n", at);
        // 6 is the length of "<TR>\r\n": four characters of tag and two of line break.
        rows << html.mid(at + 6, end - at - 6);
        at = end;
    }
    return rows;
}

// The file decoded from Windows-1256 and parsed by python3's html.parser: the charset and
// direction it declares, and per table row the cells with their attributes (names in small
// letters, as the parser gives them) and their text (entities resolved).
QJsonObject parsedPage(const QString& path)
{
    static const char* script = R"(
import json, sys
from html.parser import HTMLParser

class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.meta, self.body, self.tables = [], None, [], {}, 0
    def handle_starttag(self, tag, attrs):
        a = {k: v for k, v in attrs}
        if tag == 'table': self.tables += 1
        elif tag == 'tr': self.rows.append([])
        elif tag == 'td':
            self.cell = {'attrs': a, 'text': ''}
            self.rows[-1].append(self.cell)
        elif tag == 'meta': self.meta.append(a)
        elif tag == 'body': self.body = a
    def handle_endtag(self, tag):
        if tag == 'td': self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell['text'] += data

raw = open(sys.argv[1], 'rb').read()
text = raw.decode('cp1256')  # strict: every byte must belong to the code page
p = Page()
p.feed(text)
p.close()
print(json.dumps({'rows': p.rows, 'meta': p.meta, 'body': p.body, 'tables': p.tables}))
)";
    // If the script prints no valid JSON the result is an empty object, which the caller's check
    // for a non-empty meta list catches.
    return QJsonDocument::fromJson(zt::test::runPythonReader(QString::fromUtf8(script), path, true)).object();
}

} // namespace

TEST(HtmlTable, SmallGridByteForByte)
{
    FlexGrid g;
    g.setCols(2);
    g.setColWidth(0, 1500);
    g.setColWidth(1, 1500);
    g.setTextMatrix(0, 0, QString::fromUtf8("كد"));
    g.setTextMatrix(0, 1, QString::fromUtf8("نام كالا"));
    g.AddItem("12\ta<b & c");
    // The leading tab leaves the first cell empty. An empty cell is written as &nbsp; and counts
    // as a number, hence its ALIGN=RIGHT in the expected page.
    g.AddItem(QString::fromUtf8("\tی"));

    // The table width below rests on this ratio: (1500 + 1500) * 1.3 / 15 = 260 pixels.
    ASSERT_EQ(FlexGrid::twipsPerPixelX(), 15);
    const QString expected = QString::fromUtf8(
        "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">\r\n"
        "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n"
        "<BODY dir = rtl>\r\n\r\n\r\n"
        "<FONT FACE=\"Tahoma\" SIZE=1>\r\n"
        "<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#C0C0C0\" WIDTH=260>\r\n\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"50%\" BGCOLOR=\"#D4D0C8\" BORDERCOLOR=\"#000000\"><FONT COLOR=\"#000000\">كد</FONT></TD>\r\n"
        "<TD WIDTH=\"50%\" BGCOLOR=\"#D4D0C8\" BORDERCOLOR=\"#000000\"><FONT COLOR=\"#000000\">نام كالا</FONT></TD>\r\n"
        "</TR>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"50%\" ALIGN=RIGHT>12</TD>\r\n"
        "<TD WIDTH=\"50%\">a&lt;b &amp; c</TD>\r\n"
        "</TR>\r\n"
        "<TR>\r\n"
        "<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp;</TD>\r\n"
        "<TD WIDTH=\"50%\">ي</TD>\r\n" // the Persian yeh is written as the Arabic one
        "</TR>\r\n"
        "</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n\r\n");
    const QByteArray bytes = FlexGridHtmlBytes(g);
    EXPECT_EQ(bytes, iconv1256(expected));
    EXPECT_TRUE(bytes.contains("\xDF\xCF")); // كد: kaf 0xDF, dal 0xCF

    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xls");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the page, so a writer that overwrote in place without cutting the file would
    // leave a tail of x behind.
    old.write(QByteArray(5000, 'x'));
    old.close();
    ASSERT_TRUE(FlexGridToHtml(g, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes); // replaced, not appended to
    // A folder that does not exist is reported by the return value, not by an exception.
    EXPECT_FALSE(FlexGridToHtml(g, dir.filePath("no/such/folder/grid.xls")));
}

// On a full disk the page cannot be written whole: the writer says so, the file that was
// there keeps every byte, and no temporary file is left beside it.
TEST(HtmlTable, AFullDiskLeavesTheOldFileWholeAndReportsFailure)
{
    FlexGrid g;
    g.setCols(3);
    for (int r = 0; r < 400; ++r)
        g.AddItem(QStringLiteral("كالاي %1\t%1\tتوضيح").arg(r));
    // The page must be larger than the 8192 bytes allowed below, or the write would succeed and
    // the test would prove nothing.
    ASSERT_GT(FlexGridHtmlBytes(g).size(), 16384);

    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xls");
    const QByteArray before("the page of yesterday");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    {
        // The limit holds to the end of this block; the old file is written before it and the
        // successful retry comes after it.
        zt::test::FullDisk full(8192);
        ASSERT_TRUE(full.active());
        // The disk is full indeed: a plain write past the limit fails.
        QFile probe(dir.filePath("probe"));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        probe.write(QByteArray(16384, 'p'));
        // write() may only fill Qt's buffer, so the failure is looked for at flush(), when the
        // bytes go to the file.
        EXPECT_FALSE(probe.flush());
        probe.close();
        // The probe has to go, since the folder is later expected to hold grid.xls alone.
        QFile::remove(probe.fileName());

        EXPECT_FALSE(FlexGridToHtml(g, path));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"grid.xls"});
    // With room again the same call writes the page.
    EXPECT_TRUE(FlexGridToHtml(g, path));
    // The open handle has been read to its end and may still belong to the file that was replaced,
    // so the path is opened afresh.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FlexGridHtmlBytes(g));
}

TEST(HtmlTable, MergedCellsAreWrittenOnceWithSpans)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(4);
    // The arguments are first row, first column, last row, last column: rows 1 to 2 and columns 0
    // to 2, thus COLSPAN=3 and ROWSPAN=2.
    g.MergeRange(1, 0, 2, 2);
    const QStringList rows = tableRows(page(g));
    ASSERT_EQ(rows.size(), 4);
    // Row 1 has the merged cell and column 3; row 2 has column 3 only, as the merge covers the
    // rest; row 3 has all four. Three of four equal columns make the 75%.
    EXPECT_EQ(rows[1].count("<TD"), 2);
    EXPECT_TRUE(rows[1].startsWith("<TD WIDTH=\"75%\" ALIGN=RIGHT COLSPAN=3 ROWSPAN=2>&nbsp;</TD>")) << rows[1].toStdString();
    EXPECT_EQ(rows[2].count("<TD"), 1);
    EXPECT_EQ(rows[3].count("<TD"), 4);
}

TEST(HtmlTable, WidthsHiddenColumnsAndRows)
{
    FlexGrid g;
    g.setCols(3);
    g.setColWidth(0, 1000);
    g.setColHidden(0, true);
    g.setColWidth(1, 500);
    g.setColWidth(2, 500);
    g.AddItem("a\tb\tc");
    g.AddItem("d\te\tf");
    g.AddItem("g\th\ti");
    g.setRowHidden(2, true);
    // A height of 0 leaves a row out of the page just as hiding it does.
    g.setRowHeight(3, 0);
    const QString html = page(g);
    EXPECT_TRUE(html.contains(" WIDTH=173>")); // (1000 + 500 + 500) * 1.3 / 15, rounded down
    const QStringList rows = tableRows(html);
    ASSERT_EQ(rows.size(), 2); // the heading row and row 1
    // The hidden column still counts in the total: 500 of 1000 + 500 + 500 is 25%, so the shown
    // cells do not add up to 100%.
    EXPECT_EQ(rows[1], "<TD WIDTH=\"25%\">b</TD>\r\n<TD WIDTH=\"25%\">c</TD>\r\n");
}

TEST(HtmlTable, OutlineIndentationFollowsTheLastSubtotal)
{
    FlexGrid g;
    g.setCols(2);
    g.AddItem("first\t1");
    g.AddItem("total\t2");
    g.AddItem("after\t3");
    g.AddItem("hidden\t4");
    g.AddItem("grand\t5");
    // A subtotal takes the indentation of its own level, and the plain rows after it keep that
    // until the next subtotal. Rows before the first one have none, and level 0 in row 5 ends it.
    g.setIsSubtotal(2, true);
    g.setRowOutlineLevel(2, 2);
    g.setIsSubtotal(5, true);
    g.setRowOutlineLevel(5, 0);
    g.setRowOutlineLevel(3, 7); // a level on a plain row changes nothing
    g.setRowHidden(4, true);
    g.setOutlineBar(1);
    g.setOutlineCol(0);
    const QStringList rows = tableRows(page(g));
    ASSERT_EQ(rows.size(), 5);
    // Eight blanks for level 2, four to a level. They are written without the semicolon, which
    // sets them apart from the &nbsp; of an empty cell.
    const QString two = QStringLiteral("&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp");
    EXPECT_TRUE(rows[1].startsWith("<TD WIDTH=\"50%\">first</TD>"));
    EXPECT_TRUE(rows[2].startsWith("<TD WIDTH=\"50%\">" + two + "total</TD>"));
    EXPECT_TRUE(rows[3].startsWith("<TD WIDTH=\"50%\">" + two + "after</TD>"));
    EXPECT_TRUE(rows[4].startsWith("<TD WIDTH=\"50%\">grand</TD>"));
    EXPECT_FALSE(rows[2].contains(two + "<")); // the other column is not indented
    g.setOutlineBar(0);
    EXPECT_FALSE(page(g).contains("&nbsp&nbsp"));
}

TEST(HtmlTable, CellFontsColoursBooleansAndDates)
{
    FlexGrid g;
    g.setCols(4);
    // In body rows a Boolean column shows -1 as Y and 0 as an empty cell, both centred.
    g.setColDataType(1, zt::grid::TypeBoolean);
    g.setColDataType(2, zt::grid::TypeDate);
    g.setTextMatrix(0, 1, "-1"); // the heading row of a Boolean column keeps its text
    g.AddItem("x\t-1\t1402/01/05\t5");
    g.AddItem("y\t0\t12\t6");
    g.setCell(zt::grid::CellFontName, 1, 0, "Koodak");
    // The lowest byte of a colour is red, so 255 becomes #FF0000.
    g.setCell(zt::grid::CellForeColor, 1, 0, 255u);
    g.setCell(zt::grid::CellFontBold, 1, 0, true);
    g.setCell(zt::grid::CellFontItalic, 1, 0, true);
    g.setCell(zt::grid::CellFontUnderline, 1, 0, true);
    g.setCell(zt::grid::CellBackColor, 2, 3, zt::grid::rgb(128, 128, 128));
    g.setCell(zt::grid::CellBackColor, 0, 3, 0xFFFFFFu);
    g.setColFormat(3, "###,###");
    const QStringList rows = tableRows(page(g));
    ASSERT_EQ(rows.size(), 3);
    // Each cell is on a line of its own, so after the split the index is the column number.
    const QStringList r0 = rows[0].split("\r\n"), r1 = rows[1].split("\r\n"), r2 = rows[2].split("\r\n");
    EXPECT_EQ(r0[1], "<TD WIDTH=\"25%\" BGCOLOR=\"#D4D0C8\" ALIGN=CENTER BORDERCOLOR=\"#000000\"><FONT COLOR=\"#000000\">-1</FONT></TD>");
    // A background set on the cell replaces the heading grey. The empty text counts as a number in
    // the heading row too, hence ALIGN=RIGHT.
    EXPECT_EQ(r0[3], "<TD WIDTH=\"25%\" BGCOLOR=\"#FFFFFF\" ALIGN=RIGHT BORDERCOLOR=\"#000000\"><FONT COLOR=\"#000000\">&nbsp;</FONT></TD>");
    EXPECT_EQ(r1[0], "<TD WIDTH=\"25%\"><FONT FACE=\"Koodak\" COLOR=\"#FF0000\"><B><I><U>x</B></I></U></FONT></TD>");
    EXPECT_EQ(r1[1], "<TD WIDTH=\"25%\" ALIGN=CENTER>Y</TD>");
    EXPECT_EQ(r1[2], "<TD WIDTH=\"25%\">1402/01/05</TD>");
    EXPECT_EQ(r1[3], "<TD WIDTH=\"25%\" ALIGN=RIGHT>5</TD>");
    EXPECT_EQ(r2[1], "<TD WIDTH=\"25%\" ALIGN=CENTER>&nbsp;</TD>");
    EXPECT_EQ(r2[2], "<TD WIDTH=\"25%\">12</TD>"); // a date column is not aligned as a number
    EXPECT_EQ(r2[3], "<TD WIDTH=\"25%\" BGCOLOR=\"#808080\" ALIGN=RIGHT>6</TD>");
}

TEST(HtmlTable, ColumnAlignments)
{
    // The index is the alignment value: a / 3 picks left, centre or right, and a % 3 top, middle
    // or bottom. Left and middle write no attribute, so 1 gives nothing and 4 only ALIGN=CENTER.
    const char* expected[] = {" VALIGN=TOP", "", " VALIGN=BOTTOM", " ALIGN=CENTER VALIGN=TOP", " ALIGN=CENTER",
                              " ALIGN=CENTER VALIGN=BOTTOM", " ALIGN=RIGHT VALIGN=TOP", " ALIGN=RIGHT",
                              " ALIGN=RIGHT VALIGN=BOTTOM"};
    for (int a = 0; a <= 8; ++a) {
        FlexGrid g;
        g.setCols(1);
        g.AddItem("text");
        g.setColAlignment(0, a);
        EXPECT_EQ(tableRows(page(g))[1], QString("<TD WIDTH=\"100%\"%1>text</TD>\r\n").arg(expected[a])) << a;
    }
}

TEST(HtmlTable, Helpers)
{
    EXPECT_EQ(HtmlColor(0xFFFFFF), "\"#FFFFFF\"");
    EXPECT_EQ(HtmlColor(255), "\"#FF0000\"");
    EXPECT_EQ(HtmlColor(0x808080), "\"#808080\"");
    EXPECT_EQ(HtmlColor(0xC0FFFF), "\"#FFFFC0\"");
    // Three different bytes show the order: blue 12, green 34 and red 56 are turned round to
    // #563412. The quotes are part of the result.
    EXPECT_EQ(HtmlColor(0x123456), "\"#563412\"");
    // With the high bit set the low part is an index into the system colours, not a colour; an
    // index outside the table gives black.
    EXPECT_EQ(HtmlColor(0x8000000F), "\"#D4D0C8\""); // button face
    EXPECT_EQ(HtmlColor(0x80000005), "\"#FFFFFF\""); // window
    EXPECT_EQ(HtmlColor(0x80000002), "\"#0A246A\""); // active caption
    EXPECT_EQ(HtmlColor(0x800000FE), "\"#000000\""); // no such system colour

    EXPECT_EQ(HtmlText(""), "&nbsp;");
    EXPECT_EQ(HtmlText("a<b & c"), "a&lt;b &amp; c");
    EXPECT_EQ(HtmlText("<&>\""), "&lt;&amp;&gt;\"");

    // Accepted are commas, one point, a minus in front, blanks around the number, and empty text.
    // A second point, a plus, a letter, a minus behind or a blank inside makes it text. The answer
    // decides whether a cell is aligned right.
    struct {
        const char* text;
        bool number;
    } numbers[] = {{"1,234.50", true}, {"12", true},   {"-5", true},   {"", true},    {"  7  ", true},
                   {"1.2.3", false},   {"+5", false},  {"12a", false}, {"5-", false}, {"1 2", false}};
    for (const auto& n : numbers)
        EXPECT_EQ(IsNumber(n.text), n.number) << n.text;

    // An empty search text changes nothing. In "aaa" the match at 0 gives "ba", and the search
    // from 1 finds no further "aa". In "baa" the first replacement gives "aba", whose new "ba" at
    // 1 is found in turn, giving "aab".
    struct {
        const char *text, *find, *with, *result;
    } replaces[] = {
        {"a&b&&c", "&", "&amp;", "a&amp;b&amp;&amp;c"},
        {"abc", "", "x", "abc"},
        {"aaa", "aa", "b", "ba"},
        {"baa", "ba", "ab", "aab"},  // the search goes on one character after each start
        {"aXa", "a", "aa", "aaXaa"}, // would never end by that rule; goes on after the replacement
        {"none", "z", "y", "none"},
    };
    for (const auto& r : replaces) {
        QString t = r.text;
        ReplaceText(t, r.find, r.with);
        EXPECT_EQ(t, r.result) << r.text << " " << r.find << " " << r.with;
    }
}

TEST(HtmlTable, Windows1256AgreesWithTheCLibrary)
{
    // Every byte of the code page decodes (through iconv) to a character we encode back to it.
    for (int b = 0x20; b <= 0xFF; ++b) {
        // 0x7F is the delete control character and is left out, like those below 0x20.
        if (b == 0x7F)
            continue;
        iconv_t cd = iconv_open("UTF-8", "CP1256");
        char in[1] = {char(b)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << b;
        iconv_close(cd);
        const QString ch = QString::fromUtf8(out, int(op - out));
        // The round trip has to give the same byte, so two bytes of the page can't share one
        // character in our table.
        EXPECT_EQ(toWindows1256(ch), QByteArray(1, char(b))) << "byte " << b;
    }
    // The Arabic and the Persian yeh both become 0xED, but the two kafs stay apart: Arabic 0xDF,
    // Persian 0x98. Text with a Persian yeh therefore reads back with the Arabic one.
    EXPECT_EQ(toWindows1256(QString::fromUtf8("كيکی")), QByteArray("\xDF\xED\x98\xED"));
    // Persian and Arabic digits have no place in the code page; each character without one becomes
    // a single question mark.
    EXPECT_EQ(toWindows1256(QString::fromUtf8("۱٢✓")), QByteArray("???"));
    // Two UTF-16 units in a QString, but one character, so one question mark and not two.
    EXPECT_EQ(toWindows1256(QString::fromUtf8("😀")), QByteArray("?"));
}

TEST(HtmlTable, AnIndependentParserReadsTheTableBack)
{
    // A hidden column of 1000 twips and three shown ones of 1000: every shown cell 25%. A
    // merge over two rows and three columns, escaped text, an empty cell, Persian text.
    FlexGrid g;
    g.setCols(4);
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, 1000);
    g.setColHidden(0, true);
    g.setTextMatrix(0, 0, "hidden");
    g.setTextMatrix(0, 1, QString::fromUtf8("كد"));
    g.setTextMatrix(0, 2, QString::fromUtf8("نام كالا"));
    g.setTextMatrix(0, 3, QString::fromUtf8("توضيح"));
    // "junk" fills the cells the merge will cover, and "hidden", x, y, z and w the hidden column;
    // if any of them is written, the comparison of texts or cell counts fails.
    g.AddItem(QString::fromUtf8("x\tجمع كل\tjunk\tjunk"));
    g.AddItem("y\tjunk\tjunk\tjunk");
    g.MergeRange(1, 1, 2, 3);
    // The trailing tab leaves the last cell empty; it is expected as a no-break space, aligned
    // right.
    g.AddItem("z\t12\ta<b & c\t");
    g.AddItem(QString::fromUtf8("w\tكالاي سالم و معيوب\t-5\t1.2.3"));

    QTemporaryDir dir;
    const QString path = dir.filePath("grid.xls");
    ASSERT_TRUE(FlexGridToHtml(g, path));
    const QJsonObject page = parsedPage(path);

    const QJsonArray meta = page["meta"].toArray();
    ASSERT_FALSE(meta.isEmpty());
    EXPECT_EQ(meta[0].toObject()["content"].toString(), "text/html;charset=windows-1256");
    EXPECT_EQ(page["body"].toObject()["dir"].toString(), "rtl");
    EXPECT_EQ(page["tables"].toInt(), 1);

    struct Cell {
        QString text;
        QString width;
        QString align; // "" when the cell has none
        int colspan = 1, rowspan = 1;
    };
    // The parser resolves &nbsp; to the character U+00A0, so an empty cell does not read back as
    // empty text.
    const QString nbsp(QChar(0xA0));
    const QList<QList<Cell>> expected = {
        {{QString::fromUtf8("كد"), "25%", "", 1, 1},
         {QString::fromUtf8("نام كالا"), "25%", "", 1, 1},
         {QString::fromUtf8("توضيح"), "25%", "", 1, 1}},
        {{QString::fromUtf8("جمع كل"), "75%", "", 3, 2}}, // the merge, written once
        {},                                                // wholly covered by it
        {{"12", "25%", "right", 1, 1}, {"a<b & c", "25%", "", 1, 1}, {nbsp, "25%", "right", 1, 1}},
        {{QString::fromUtf8("كالاي سالم و معيوب"), "25%", "", 1, 1},
         {"-5", "25%", "right", 1, 1},
         {"1.2.3", "25%", "", 1, 1}},
    };
    const QJsonArray rows = page["rows"].toArray();
    // Must stop the test on a difference, because the loop below uses the same index for expected.
    ASSERT_EQ(rows.size(), expected.size());
    // Rows and columns the cells cover, rowspans included: a whole rectangle of 5 x 3.
    QList<QList<int>> covered(rows.size(), QList<int>(3, 0));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        ASSERT_EQ(cells.size(), expected[r].size()) << "row " << r;
        int col = 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " cell " << c);
            const QJsonObject cell = cells[c].toObject();
            const QJsonObject a = cell["attrs"].toObject();
            const Cell& e = expected[r][c];
            EXPECT_EQ(cell["text"].toString(), e.text);
            EXPECT_EQ(a["width"].toString(), e.width);
            EXPECT_EQ(a["align"].toString().toLower(), e.align);
            const int colspan = a.contains("colspan") ? a["colspan"].toString().toInt() : 1;
            const int rowspan = a.contains("rowspan") ? a["rowspan"].toString().toInt() : 1;
            EXPECT_EQ(colspan, e.colspan);
            EXPECT_EQ(rowspan, e.rowspan);
            // Places cells as a browser does: columns taken by a rowspan from above are passed
            // over before the cell is laid down.
            while (col < 3 && covered[r][col])
                ++col;
            for (int dr = 0; dr < rowspan && r + dr < rows.size(); ++dr)
                for (int dc = 0; dc < colspan && col + dc < 3; ++dc)
                    ++covered[r + dr][col + dc];
            col += colspan;
        }
    }
    for (qsizetype r = 0; r < covered.size(); ++r)
        EXPECT_EQ(covered[r], QList<int>(3, 1)) << "row " << r;
}
