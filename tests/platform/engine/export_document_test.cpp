// Excel, RTF and text exports of a rendered document, each read back by an independent reader
// where one exists (xlrd for .xls, unrtf for RTF).

#include "platform/engine/export/exports.h"

#include "platform/com/error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zt_test {
// Each sheet comes back as one JSON object, from which the tests below read name, rtl, cells and
// widths. The declarations must stay outside the unnamed namespace: inside it they would declare
// different functions local to this file, and the link would fail.
QJsonArray readXls(const QString& path);                       // export_xls_test.cpp
QJsonObject cellAt(const QJsonObject& sheet, int row, int col);
} // namespace zt_test

using namespace zt::engine;

namespace {

// Colours are packed with red in the lowest byte, so 0x0000FFFF is red plus green, that is yellow.
// The xls reader gives them back as RRGGBB text: FF0000 and FFFF00.
constexpr std::uint32_t Red = 0x000000FF, Yellow = 0x0000FFFF;

// Positions are in twips and each item is 300 high. The item itself is marked right to left
// whatever the document says, so the left-to-right tests only have to switch the flag of the
// document.
TextItem text(double left, double top, double width, const QString& s, HAlign align = HAlign::Right,
              int font = 0)
{
    TextItem t;
    t.rect = QRectF(left, top, width, 300);
    t.text = s;
    t.font = font;
    t.hAlign = align;
    t.rightToLeft = true;
    return t;
}

// Four columns aligned on their right edges (11000, 10100, 5900, 3900), read right to left.
void tableRow(Page& page, double top, const QString& a, const QString& b, const QString& c,
              const QString& d)
{
    // The right edges are left plus width, for example 10200 + 800 = 11000. Items are added in
    // reading order, which lets sampleDocument pick cells of the last row by counting back from
    // the end.
    page.add(text(10200, top, 800, a));
    page.add(text(6000, top, 4100, b));
    page.add(text(4000, top, 1900, c));
    page.add(text(2500, top, 1400, d));
}

// Two pages of a Persian stock list, with a title, colours, a line and a frame that the
// text-like exports leave out, and texts that RTF must escape.
Document sampleDocument()
{
    Document doc;
    doc.title = QStringLiteral("ليست كالا");
    doc.fonts = {FontSpec{}, FontSpec{QStringLiteral("Tahoma"), 10, true}};
    Page p1;
    p1.size = QSizeF(11906, 16838);
    p1.add(text(3500, 500, 5000, QStringLiteral("شركت نمونه"), HAlign::Center, 1));
    tableRow(p1, 1200, QStringLiteral("رديف"), QStringLiteral("شرح كالا"), QStringLiteral("مقدار"),
             QStringLiteral("تاريخ"));
    tableRow(p1, 1600, QStringLiteral("1"), QStringLiteral("كالاي يك"), QStringLiteral("1,234"),
             QStringLiteral("02/01/15"));
    tableRow(p1, 2000, QStringLiteral("2"), QStringLiteral("كالاي دو"), QStringLiteral("0.25"),
             QStringLiteral("84/02/15"));
    // Counting from the end, 1 is the date, 2 the quantity and 3 the description of the row just
    // added. This only holds while that row is the last thing on the page, so the calls must come
    // before the line, the frame and the blank text are added.
    auto change = [&p1](int fromEnd, auto how) {   // an item of the last row, changed in place
        Item it = p1.item(p1.itemCount() - fromEnd);
        how(std::get<TextItem>(it));
        p1.replace(p1.itemCount() - fromEnd, it);
    };
    // The date now starts at 2010 while its row starts at 2000. The exports must still put both on
    // one line rather than open a fifth.
    change(1, [](TextItem& t) { t.rect.translate(0, 10); });   // a little lower: same line
    change(2, [](TextItem& t) { t.foreColor = Red; });
    change(3, [](TextItem& t) { t.backColor = Yellow; });
    p1.add(LineItem{QPointF(2500, 1550), QPointF(11000, 1550)});
    p1.add(ShapeItem{QRectF(2400, 1100, 8700, 1300)});
    p1.add(text(9000, 2600, 2000, QStringLiteral("  ")));   // blank: no line of its own

    Page p2;
    p2.size = p1.size;
    tableRow(p2, 1200, QStringLiteral("رديف"), QStringLiteral("شرح كالا"), QStringLiteral("مقدار"),
             QStringLiteral("تاريخ"));
    tableRow(p2, 1600, QStringLiteral("3"), QStringLiteral("كالا {ويژه} \\ ب"),
             QStringLiteral("-1,234.5"), QStringLiteral("020115"));
    // One item with a break inside. Each export treats it differently: a blank in the text file, a
    // newline within the Excel cell, \line in RTF.
    p2.add(text(6000, 2000, 4100, QStringLiteral("خط اول\nخط دوم")));
    p2.add(text(4000, 2000, 1900, QStringLiteral("1.10")));
    p2.add(text(10200, 16000, 800, QStringLiteral("صفحه")));
    p2.add(text(6000, 16000, 4100, QStringLiteral("2")));
    doc.pages = {p1, p2};
    return doc;
}

// A file that cannot be opened gives the same empty result as an empty file, so callers check for
// an expected beginning or content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of unrtf's HTML: tags dropped, entities decoded.
QString htmlToText(const QString& html)
{
    QString body = html.mid(html.indexOf(QStringLiteral("<body")));
    // Tags go before entities are decoded; the other way round, a decoded &lt; would look like the
    // start of a tag and take real text with it.
    body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QString out;
    // Group 2 is filled only for numeric entities. Entities outside this list stay in the text as
    // they are, which is why a caller that expects &zwnj; replaces it beforehand.
    static const QRegularExpression entity(QStringLiteral("&(#(\\d+)|amp|lt|gt|quot|nbsp);"));
    // End of the last entity handled. Each round copies the plain text between it and the next
    // match, and the return adds what follows the last one.
    qsizetype at = 0;
    for (auto it = entity.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += body.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        // A numeric entity is decimal: &#1603; becomes U+0643, the Arabic kaf. The cast to one
        // UTF-16 unit suffices for the characters of these tests, which all lie below U+10000.
        if (!m.captured(2).isEmpty())
            out += QChar(char16_t(m.captured(2).toInt()));
        else
            out += name == u"amp" ? u'&' : name == u"lt" ? u'<' : name == u"gt" ? u'>'
                 : name == u"quot" ? u'"' : u' ';
        at = m.capturedEnd();
    }
    return out + body.mid(at);
}

// unrtf's HTML of an RTF file (its text output is ASCII only; its HTML output keeps every
// character as an entity); false when unrtf is not installed.
bool unrtfHtml(const QString& rtf, QString* html)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        return false;
    QProcess p;
    p.start(unrtf, {QStringLiteral("--html"), rtf});
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a timeout the test is marked failed but still goes on with whatever
    // output there is.
    EXPECT_TRUE(p.waitForFinished(60000));
    *html = QString::fromUtf8(p.readAllStandardOutput());
    // True says that unrtf was found and started, not that it succeeded; the callers judge that by
    // the text.
    return true;
}

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with its
// files when the fixture is destroyed. File names can therefore repeat between tests.
class DocumentExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(DocumentExportTest, TextHasOneLinePerVisualLineReadRightToLeft)
{
    exportText(sampleDocument(), path("list.txt"));
    const QByteArray bytes = readAll(path("list.txt"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the UTF-8 byte order mark, which would otherwise be part of the
    // first line.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // A form feed stands between pages but not after the last one, so two pages split into exactly
    // two parts. The size is asserted because both parts are indexed below.
    const QStringList pages = text.split(u'\f');
    ASSERT_EQ(pages.size(), 2);
    // Four lines only: the lowered date stays in its row, and the line, the frame and the blank
    // item at 2600 leave no trace.
    EXPECT_EQ(pages[0], QStringLiteral("شركت نمونه\r\n"
                                       "رديف\tشرح كالا\tمقدار\tتاريخ\r\n"
                                       "1\tكالاي يك\t1,234\t02/01/15\r\n"
                                       "2\tكالاي دو\t0.25\t84/02/15\r\n"));
    EXPECT_EQ(pages[1], QStringLiteral("رديف\tشرح كالا\tمقدار\tتاريخ\r\n"
                                       "3\tكالا {ويژه} \\ ب\t-1,234.5\t020115\r\n"
                                       "خط اول خط دوم\t1.10\r\n"
                                       "صفحه\t2\r\n"));

    // Left to right: the same lines read from the left.
    Document ltr = sampleDocument();
    // Only the document flag changes. The items keep rightToLeft = true, so this shows that the
    // order of columns follows the document and not its items.
    ltr.rightToLeft = false;
    exportText(ltr, path("ltr.txt"));
    const QString l = QString::fromUtf8(readAll(path("ltr.txt")).mid(3));
    EXPECT_TRUE(l.contains(QStringLiteral("تاريخ\tمقدار\tشرح كالا\tرديف\r\n"))) << l.toStdString();
}

TEST_F(DocumentExportTest, ExcelMapsLinesToRowsAndPositionsToColumns)
{
    exportXls(sampleDocument(), path("list.xls"));
    const QJsonArray sheets = zt_test::readXls(path("list.xls"));
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject s = sheets[0].toObject();
    EXPECT_EQ(s[QStringLiteral("name")].toString(), QStringLiteral("ليست كالا"));
    EXPECT_TRUE(s[QStringLiteral("rtl")].toBool());

    // Columns from the right: 11000, 10100, the centred title at 6000, 5900, 3900.
    struct Expect { int row, col; const char* text; double number; const char* format; };
    // Both pages share one sheet: page one fills rows 0 to 3 and page two goes on at row 4, with
    // its header repeated. A null text means a numeric cell, whose number and format are then
    // checked. The format keeps the look of the text: 1.10 is stored as 1.1 and shown with 0.00,
    // while 020115 stays text so its leading zero survives.
    const Expect cells[] = {
        {0, 2, "شركت نمونه", 0, nullptr},
        {1, 0, "رديف", 0, nullptr},     {1, 1, "شرح كالا", 0, nullptr},
        {1, 3, "مقدار", 0, nullptr},    {1, 4, "تاريخ", 0, nullptr},
        {2, 0, nullptr, 1, "0"},         {2, 1, "كالاي يك", 0, nullptr},
        {2, 3, nullptr, 1234, "#,##0"},  {2, 4, "02/01/15", 0, nullptr},
        {3, 3, nullptr, 0.25, "0.00"},   {3, 4, "84/02/15", 0, nullptr},
        {4, 0, "رديف", 0, nullptr},
        {5, 1, "كالا {ويژه} \\ ب", 0, nullptr},
        {5, 3, nullptr, -1234.5, "#,##0.0"}, {5, 4, "020115", 0, nullptr},
        {6, 1, "خط اول\nخط دوم", 0, nullptr}, {6, 3, nullptr, 1.1, "0.00"},
        {7, 0, "صفحه", 0, nullptr},     {7, 1, nullptr, 2, "0"},
    };
    for (const Expect& e : cells) {
        const QJsonObject c = zt_test::cellAt(s, e.row, e.col);
        SCOPED_TRACE(testing::Message() << "row " << e.row << " col " << e.col);
        if (e.text) {
            // The reader reports 1 for a text cell and 2 for a numeric one.
            EXPECT_EQ(c[QStringLiteral("type")].toInt(), 1);
            EXPECT_EQ(c[QStringLiteral("value")].toString(), QString::fromUtf8(e.text));
        } else {
            EXPECT_EQ(c[QStringLiteral("type")].toInt(), 2);
            EXPECT_EQ(c[QStringLiteral("value")].toDouble(), e.number);
            EXPECT_EQ(c[QStringLiteral("format")].toString(), QString::fromLatin1(e.format));
        }
    }
    // The table lists 19 of 25 cells. The other 6 are the first two of row 3, three headings of
    // row 4 and the row number in row 5. The total also proves that the blank item, the line and
    // the frame made no cells. Adding a row to the table means lowering the 6.
    EXPECT_EQ(s[QStringLiteral("cells")].toArray().size(), int(std::size(cells)) + 6);
    // The title uses font 1, the bold Tahoma; the other items use font 0, which is not bold.
    EXPECT_TRUE(zt_test::cellAt(s, 0, 2)[QStringLiteral("bold")].toBool());
    EXPECT_FALSE(zt_test::cellAt(s, 1, 0)[QStringLiteral("bold")].toBool());
    EXPECT_EQ(zt_test::cellAt(s, 3, 1)[QStringLiteral("fill")].toString(), QStringLiteral("FFFF00"));
    EXPECT_EQ(zt_test::cellAt(s, 3, 3)[QStringLiteral("colour")].toString(), QStringLiteral("FF0000"));
    // 2 is the xls code for right-to-left reading order in a cell, separate from the direction of
    // the sheet checked above.
    EXPECT_EQ(zt_test::cellAt(s, 3, 3)[QStringLiteral("rtl")].toInt(), 2);

    // A left-to-right document reads its columns from the left, on a left-to-right sheet.
    Document ltr = sampleDocument();
    ltr.rightToLeft = false;
    exportXls(ltr, path("ltr.xls"));
    const QJsonObject l = zt_test::readXls(path("ltr.xls"))[0].toObject();
    EXPECT_FALSE(l[QStringLiteral("rtl")].toBool());
    // The same column positions are now counted from the left: 3900, 5900, 6000, 10100, 11000. The
    // date moves to column 0 and the row number to column 4, while the title at 6000 stays in the
    // middle.
    EXPECT_EQ(zt_test::cellAt(l, 1, 0)[QStringLiteral("value")].toString(), QStringLiteral("تاريخ"));
    EXPECT_EQ(zt_test::cellAt(l, 1, 4)[QStringLiteral("value")].toString(), QStringLiteral("رديف"));
    EXPECT_EQ(zt_test::cellAt(l, 0, 2)[QStringLiteral("value")].toString(), QStringLiteral("شركت نمونه"));

    // Widths follow the items, but the centred title's column stays narrow (600 twips).
    const QJsonObject widths = s[QStringLiteral("widths")].toObject();
    // Excel measures widths in 1/256 of a character, and 105 twips count as one character here:
    // 800 / 105 * 256 gives 1950. The title's own 5000 twips would give 12190 and push the columns
    // on either side apart, so its column gets 600 twips, or 1463.
    EXPECT_EQ(widths[QStringLiteral("0")].toInt(), qRound(800 / 105.0 * 256));
    EXPECT_EQ(widths[QStringLiteral("1")].toInt(), qRound(4100 / 105.0 * 256));
    EXPECT_EQ(widths[QStringLiteral("2")].toInt(), qRound(600 / 105.0 * 256));
    EXPECT_EQ(widths[QStringLiteral("4")].toInt(), qRound(1400 / 105.0 * 256));
}

TEST_F(DocumentExportTest, ExcelKeepsAmbiguousNumbersAsText)
{
    // A text becomes a number only if the cell can show it again unchanged. Leading zeros, wrong
    // grouping such as 12,34, a trailing point, Persian digits and exponents stay text. Fifteen
    // digits are accepted and sixteen are not, since Excel keeps only fifteen significant digits.
    const struct { const char* text; bool number; } cases[] = {
        {"1234", true},       {"1,234", true},        {"1,234,567.125", true}, {"0", true},
        {"0.25", true},       {"-5", true},           {"1.10", true},          {"999999999999999", true},
        {"020115", false},    {"02/01/15", false},    {"1,234/5", false},      {"(1,234)", false},
        {"1234.", false},     {"12,34", false},       {"1,2345", false},       {"۱۲۳۴", false},
        {"-0", false},        {"1234567890123456", false}, {"1e5", false},     {"12 كيلو", false},
    };
    Document doc;
    Page page;
    page.size = QSizeF(11906, 16838);
    double top = 0;
    // Tops 400 twips apart put each case on its own line, and equal right edges put them all in
    // column 0. Case number i is thus found in row i, as the loop below relies on.
    for (const auto& c : cases) {
        page.add(text(5000, top, 2000, QString::fromUtf8(c.text)));
        top += 400;
    }
    doc.pages = {page};
    exportXls(doc, path("numbers.xls"));
    const QJsonObject s = zt_test::readXls(path("numbers.xls"))[0].toObject();
    int row = 0;
    for (const auto& c : cases) {
        const QJsonObject cell = zt_test::cellAt(s, row++, 0);
        EXPECT_EQ(cell[QStringLiteral("type")].toInt(), c.number ? 2 : 1) << c.text;
        // For numbers only the cell type is checked here; for texts the content must also be
        // exactly what went in.
        if (!c.number) {
            EXPECT_EQ(cell[QStringLiteral("value")].toString(), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(DocumentExportTest, ExcelItemsOfOneLineInOneColumnShareTheCell)
{
    Document doc;
    Page page;
    page.size = QSizeF(11906, 16838);
    page.add(text(9000, 1000, 2000, QStringLiteral("12")));          // right edge 11000
    // This right edge is 10980, near enough to 11000 to fall in the same column. The two texts are
    // joined with a blank, and the cell becomes text although 12 alone would be a number.
    page.add(text(8980, 1000, 2000, QStringLiteral("كيلو")));        // 20 twips apart
    // Its right edge is 10990, between the other two. Alone on its line, it stays a number.
    page.add(text(7000, 2000, 3990, QStringLiteral("34")));          // next line, same column
    doc.pages = {page};
    exportXls(doc, path("shared.xls"));
    const QJsonObject s = zt_test::readXls(path("shared.xls"))[0].toObject();
    EXPECT_EQ(s[QStringLiteral("cells")].toArray().size(), 2);
    EXPECT_EQ(zt_test::cellAt(s, 0, 0)[QStringLiteral("value")].toString(), QStringLiteral("12 كيلو"));
    EXPECT_EQ(zt_test::cellAt(s, 1, 0)[QStringLiteral("value")].toDouble(), 34);
}

TEST_F(DocumentExportTest, ExcelContinuesOnANewSheetPastTheRowLimit)
{
    Document doc;
    Page page;
    page.size = QSizeF(11906, 16838);
    for (int i = 0; i < 65540; ++i)
        page.add(text(5000, i * 400.0, 2000, QStringLiteral("سطر %1").arg(i)));
    doc.pages = {page};
    exportXls(doc, path("long.xls"));
    const QJsonArray sheets = zt_test::readXls(path("long.xls"));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(zt_test::cellAt(sheets[0].toObject(), 65535, 0)[QStringLiteral("value")].toString(),
              QStringLiteral("سطر 65535"));
    EXPECT_EQ(zt_test::cellAt(sheets[1].toObject(), 3, 0)[QStringLiteral("value")].toString(),
              QStringLiteral("سطر 65539"));
    // The document has no title, so the sheets take a default name, and the second one adds its
    // number.
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("گزارش (2)"));
}

TEST_F(DocumentExportTest, RtfIsWellFormedAndReadsBackWithItsPersianText)
{
    const Document doc = sampleDocument();
    exportRtf(doc, path("list.rtf"));
    const QByteArray rtf = readAll(path("list.rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1256"));
    // Pure ASCII, braces balanced outside escapes, closed at the very end.
    int depth = 0;
    bool closedEarly = false;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "at " << i;
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Depth zero before the end would mean that the outer group closed while content was
            // still to come. Only white space may follow the last brace.
            if (--depth == 0 && rtf.mid(i + 1).trimmed().size() > 0)
                closedEarly = true;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(rtf.count("\\page"), 1);
    // Four lines on each page. The newline in the pattern keeps \pard from being counted as \par.
    EXPECT_EQ(rtf.count("\\par\n"), 4 + 4);
    // All eight lines but the centred title.
    EXPECT_EQ(rtf.count("\\pard\\plain\\rtlpar\\qr"), 7);
    EXPECT_EQ(rtf.count("\\pard\\plain\\rtlpar\\qc"), 1);            // the centred title
    EXPECT_TRUE(rtf.contains("\\fcharset178 Tahoma"));
    // The empty first entry is colour 0, the automatic one. Black is then 1, yellow 2 and red 3,
    // the numbers that \cf and \chcbpat use in the checks below.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;"
                             "\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(rtf.contains("\\cf1\\chshdng0\\chcbpat2 \\u1603?"));   // the yellow cell
    EXPECT_TRUE(rtf.contains("\\cf3 0.25}"));                                // the red one
    // Each letter is written as its decimal code, followed by the ? that a reader without Unicode
    // support shows instead.
    EXPECT_TRUE(rtf.contains("\\u1588?\\u1585?\\u1603?\\u1578?"));   // شركت, with Arabic kaf
    // Braces and the backslash of the text itself are escaped; bare ones would open or close
    // groups and upset the balance checked above.
    EXPECT_TRUE(rtf.contains(" \\{\\u1608?\\u1610?\\u1688?\\u1607?\\} \\\\ "));
    EXPECT_TRUE(rtf.contains("\\line "));

    Document ltr = doc;
    ltr.rightToLeft = false;
    exportRtf(ltr, path("ltr.rtf"));
    const QByteArray l = readAll(path("ltr.rtf"));
    EXPECT_FALSE(l.contains("\\rtldoc"));
    // Right-aligned items now start their lines at the left, so the seven lines turn from \qr to
    // \ql; the centred title is again the eighth.
    EXPECT_EQ(l.count("\\pard\\plain\\ltrpar\\ql"), 7);

    QString html;
    // Skipping leaves the test at this point, so the checks of the raw file above run on every
    // machine and only the reading back depends on unrtf.
    if (!unrtfHtml(path("list.rtf"), &html))
        GTEST_SKIP() << "unrtf is not installed (scripts/bootstrap installs it)";
    const QString back = htmlToText(html);
    for (const char* s : {"شركت نمونه", "كالاي يك", "كالا {ويژه} \\ ب", "1,234", "02/01/15",
                          "-1,234.5", "خط دوم", "صفحه"})
        EXPECT_TRUE(back.contains(QString::fromUtf8(s))) << s << "\n" << back.toStdString();
    // Page one's lines come before page two's, in reading order.
    EXPECT_LT(back.indexOf(QStringLiteral("رديف")), back.indexOf(QStringLiteral("شرح كالا")));
    EXPECT_LT(back.indexOf(QStringLiteral("84/02/15")), back.indexOf(QStringLiteral("020115")));
}

// Breaks and control characters inside a text: the text export and RTF follow one rule, a
// blank where a break or control stood (RTF writes a break as \line), so words never join
// and no control character reaches either file. Joiners stay.
TEST_F(DocumentExportTest, BreaksAndControlsBecomeBlanksInTextAndRtfAlike)
{
    const QString a = QStringLiteral("كالا"), b = QStringLiteral("يك");
    const QString zwnj(QChar(0x200C));
    // The QChar form is needed for NUL, which would end a plain C string. The pair \r\n is a
    // single entry and must give one blank, not two. A tab counts too, because the text export
    // uses tabs to separate columns.
    const QList<QString> stood = {QString(QChar(0)), QStringLiteral("\v"), QString(QChar(0x85)),
                                  QString(QChar(0x2029)), QString(QChar(0x2028)), QStringLiteral("\f"),
                                  QString(QChar(1)), QString(QChar(0x1B)), QString(QChar(0x7F)),
                                  QString(QChar(0x9B)), QStringLiteral("\r\n"), QStringLiteral("\r"),
                                  QStringLiteral("\t")};
    Document doc;
    Page page;
    page.size = QSizeF(11906, 16838);
    // The number is filled in first and the three strings then together in one pass, so nothing
    // inside them is taken for a placeholder.
    for (int i = 0; i < stood.size(); ++i)
        page.add(text(6000, 600 + i * 400, 4100, QStringLiteral("%1 %2%3%4").arg(i).arg(a, stood[i], b)));
    // The zero-width non-joiner is no control character: it shapes the word and has to reach both
    // files unchanged.
    page.add(text(6000, 600 + int(stood.size()) * 400, 4100, u'z' + a + zwnj + b));
    doc.pages = {page};

    exportText(doc, path("controls.txt"));
    const QString txt = QString::fromUtf8(readAll(path("controls.txt")).mid(3));
    QStringList expected;
    for (int i = 0; i < stood.size(); ++i)
        expected << QStringLiteral("%1 %2 %3").arg(i).arg(a, b);
    expected << u'z' + a + zwnj + b;
    EXPECT_EQ(txt, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    exportRtf(doc, path("controls.rtf"));
    const QByteArray rtf = readAll(path("controls.rtf"));
    for (int i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        // Stricter than being ASCII: apart from the newline, only printable characters may appear,
        // so not even a tab or carriage return gets through.
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " at " << i;
    }
    QString html;
    if (!unrtfHtml(path("controls.rtf"), &html))
        GTEST_SKIP() << "unrtf is not installed (scripts/bootstrap installs it)";
    // Breaks come back as br tags. htmlToText would drop them with the other tags and join the
    // words on both sides, so they become blanks first.
    html.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral(" "));
    html.replace(QStringLiteral("&zwnj;"), zwnj);
    // simplified() folds runs of white space into one blank, so line ends in the HTML do not
    // disturb the comparison. The non-joiner is not white space and survives.
    const QString back = htmlToText(html).simplified();
    for (int i = 0; i < stood.size(); ++i) {
        EXPECT_TRUE(back.contains(QStringLiteral("%1 %2 %3").arg(i).arg(a, b))) << i << "\n" << back.toStdString();
        // The two words must not touch anywhere. The last line does not trip this, as the
        // non-joiner stands between them.
        EXPECT_FALSE(back.contains(a + b)) << i;
    }
    EXPECT_TRUE(back.contains(u'z' + a + zwnj + b)) << back.toStdString();
}

TEST_F(DocumentExportTest, EmptyDocumentsGiveValidEmptyFiles)
{
    const Document empty;
    exportText(empty, path("e.txt"));
    // Nothing but the byte order mark: without pages there is no line end and no form feed.
    EXPECT_EQ(readAll(path("e.txt")), QByteArray("\xEF\xBB\xBF"));
    exportRtf(empty, path("e.rtf"));
    EXPECT_TRUE(readAll(path("e.rtf")).startsWith("{\\rtf1"));
    exportXls(empty, path("e.xls"));
    // Even without content the workbook has one sheet, as Excel does not open a workbook that has
    // none.
    EXPECT_EQ(zt_test::readXls(path("e.xls")).size(), 1);
}

TEST_F(DocumentExportTest, UnwritablePathsRaiseAPersianErrorAndKeepTheOldFile)
{
    const Document doc = sampleDocument();
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out"));
    using Export = void (*)(const Document&, const QString&);
    // The three exports share one signature, so one loop holds them all to the same messages. The
    // casts give the list a single element type.
    for (Export ex : {Export(&exportXls), Export(&exportRtf), Export(&exportText)}) {
        try {
            ex(doc, missing);
            // Reached only if the export returned without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const zt::com::Error& e) {
            // The message has two lines, first the path that could not be written, then the cause,
            // here that its folder does not exist.
            EXPECT_EQ(e.description(), QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.\nپوشه اين فايل وجود ندارد.").arg(missing));
        }
        try {
            ex(doc, dir.path());   // a folder, not a file
            ADD_FAILURE() << "no error";
        } catch (const zt::com::Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.\nپوشه اي به همين نام وجود دارد.")
                                           .arg(dir.path()));
        }
    }
    // After three failed exports onto its path, the folder must still be there and not have been
    // replaced by a file.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

} // namespace
