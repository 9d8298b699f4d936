/*
 * Renders a grid as one HTML string, turns that string into Windows-1256 bytes in a single pass at
 * the end, and hands the bytes to the file writer. The column widths are summed first, because the
 * table's width and the percentage of each cell are worked out from that sum. Rows and cells then
 * follow in grid order, and every cell is put together from separately guarded parts, so a grid
 * call that throws costs one attribute, cell or row and not the page. The subtotal indentation is
 * the one piece of state carried from row to row.
 */
#include "core/html_table.h"

#include "platform/com/error.h"
#include "platform/runtime/file_writer.h"
#include "platform/grid/flex_grid.h"

#include <QHash>

#include <cmath>
#include <functional>

namespace zt::core {

namespace {

// Unicode of the bytes 0x80 to 0xFF of Windows-1256.
constexpr char16_t kHigh1256[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// The reverse of kHigh1256, built on the first call and shared by later ones. Bytes below 0x80 are
// not in it; toWindows1256 copies those itself.
const QHash<char16_t, char>& encodeTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHigh1256[i], char(0x80 + i));
        // 0xED is already the byte of U+064A, so two characters share it, and a reader of the page
        // gets U+064A back for both.
        t.insert(u'\u06CC', char(0xED)); // Persian yeh as the Arabic yeh
        return t;
    }();
    return table;
}

const QString kCrLf = QStringLiteral("\r\n");

// VB's Val: the number at the start of a text (blanks skipped), 0 when there is none.
double leadingNumber(const QString& text)
{
    QString digits;
    bool point = false;
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        digits += text[i++];
    // Blanks are skipped between digits too, and a second point or any other character ends the
    // number: "12 3a" gives 123, "1.2.3" gives 1.2, "1e5" gives 1.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else if (!c.isSpace())
            break;
    }
    // A text with no digits, such as "" or a lone "-", fails the conversion and counts as 0.
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

// "#%": a whole percentage, no digit at all for zero.
QString percentText(double ratio)
{
    // Rounds the absolute value and puts the sign back, so halves go away from zero: 0.125 gives
    // 12.5, then 13, and -0.125 gives -13. A ratio of 0.004 rounds to 0 and leaves the bare "%".
    const double pct = std::floor(std::abs(ratio) * 100.0 + 0.5) * (ratio < 0 ? -1 : 1);
    if (pct == 0)
        return QStringLiteral("%");
    return QString::number(qint64(pct)) + u'%';
}

// Runs one step of the page; a failing step is skipped.
void step(const std::function<void()>& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

QByteArray toWindows1256(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto& table = encodeTable();
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // u keeps the high half, which the table does not hold, so the lookup below yields the
        // "?". Without the extra ++i the low half would add a second one.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character outside the basic plane: one "?"
        const auto it = table.find(u);
        out.append(it == table.end() ? '?' : it.value());
    }
    return out;
}

namespace MdlFlexGridHtml {

QString HtmlColor(grid::OleColor colour)
{
    const grid::OleColor v = grid::resolveColor(colour);
    // Padding to six digits keeps the three pairs at fixed places: 0x0000FF becomes "0000FF" and
    // comes out as "#FF0000". The quotes are part of the result, so callers append it straight
    // after "BGCOLOR=" and the like.
    const QString hex = QStringLiteral("%1").arg(v & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    // The digits are blue, green, red.
    return u'"' + (u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2)) + u'"';
}

void ReplaceText(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return;
    // The search goes on one character after the start of each replacement; when the
    // replacement itself holds the searched text further on, that would never end, so the
    // search then goes on after the replacement.
    const bool selfFeeding = replacement.indexOf(find, 1) >= 0;
    qsizetype at = text.indexOf(find);
    while (at >= 0) {
        text.replace(at, find.size(), replacement);
        // Going on by one character also finds a match that begins in the replacement and ends in
        // the text after it: "ab" by "xa" turns "abb" into "xab" and then "xxa".
        at = text.indexOf(find, at + (selfFeeding ? replacement.size() : 1));
    }
}

QString HtmlText(const QString& text)
{
    QString t = text;
    // The ampersand has to go first; after the others it would escape their own entities, making
    // "&lt;" into "&amp;lt;".
    ReplaceText(t, QStringLiteral("&"), QStringLiteral("&amp;"));
    ReplaceText(t, QStringLiteral("<"), QStringLiteral("&lt;"));
    ReplaceText(t, QStringLiteral(">"), QStringLiteral("&gt;"));
    // Set after the escaping, so the ampersand of this entity survives.
    if (t.isEmpty())
        t = QStringLiteral("&nbsp;");
    return t;
}

// Looks at the characters, not at a value: "1,250.5" and "-5" pass, "5-" and "1.2.3" do not, and
// no digit is required, so "-" passes as well.
bool IsNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool point = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == u',')
            continue;
        if (c == u'.') {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (c == u'-' && i == 0)
            continue;
        return false;
    }
    return true;
}

QByteArray FlexGridHtmlBytes(const grid::FlexGrid& g)
{
    using namespace grid;
    QString page;
    auto piece = [&](const QString& s) { page += s + kCrLf; };

    // The charset named here must stay the one toWindows1256 writes, or a browser would decode the
    // bytes wrongly.
    piece(QStringLiteral("<HTML>\r\n<HEAD>\r\n"
                         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">\r\n"
                         "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n"
                         "<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n<BODY dir = rtl>\r\n\r\n"));

    double allWidths = 0;
    step([&] {
        for (int c = 0; c < g.Cols(); ++c)
            allWidths += g.ColWidth(c);
    });
    step([&] {
        // Twips to pixels, widened by 30 percent: at 15 twips per pixel, columns of 3000 twips in
        // all give 3900 / 15 = 260.
        const qint64 tableWidth = qint64(std::floor(allWidths * 1.3 / FlexGrid::twipsPerPixelX()));
        piece(QStringLiteral("<FONT FACE=\"") + g.FontName() + QStringLiteral("\" SIZE=1>\r\n")
              + QStringLiteral("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER")
              + QStringLiteral(" BGCOLOR=") + HtmlColor(g.BackColor())
              + QStringLiteral(" BORDERCOLOR=") + HtmlColor(g.GridColor())
              + QStringLiteral(" WIDTH=") + QString::number(tableWidth) + QStringLiteral(">\r\n"));
    });

    // Lives outside the row loop so that the rows under a subtotal row take over its indentation;
    // rows before the first one have none.
    QString indent; // of the last subtotal row written
    for (int r = 0; r < g.Rows(); ++r) {
        // Stays false when a grid call throws, so such a row is left out.
        bool shown = false;
        step([&] { shown = !g.RowHidden(r) && g.RowHeight(r) != 0; });
        if (!shown)
            continue;
        piece(QStringLiteral("<TR>"));
        for (int c = 0; c < g.Cols(); ++c) {
            // Inside this lambda a return only skips the current cell. The cell reaches the page
            // in the last statement, so one that fails on the way leaves no half-written tag.
            step([&] {
                if (g.ColHidden(c) || g.ColWidth(c) == 0)
                    return;
                const CellRange m = g.GetMergedRange(r, c);
                // Only the top left cell of a merged range is written; its COLSPAN and ROWSPAN
                // cover the others. A range over columns 2 to 4 gives COLSPAN=3.
                if (r != m.row1 || c != m.col1)
                    return;
                const bool fixed = r < g.FixedRows() || c < g.FixedCols();
                const int type = g.ColDataType(c);

                QString span;
                step([&] {
                    if (m.col2 > c)
                        span += QStringLiteral(" COLSPAN=") + QString::number(m.col2 - c + 1);
                    if (m.row2 > r)
                        span += QStringLiteral(" ROWSPAN=") + QString::number(m.row2 - r + 1);
                });

                QString width;
                step([&] {
                    double w = 0;
                    // A merged cell takes the share of all its columns: 600 of 2400 twips gives
                    // "25%". With a total of 0 the division is skipped and the width stays empty.
                    for (int k = m.col1; k <= m.col2; ++k)
                        w += g.ColWidth(k);
                    if (allWidths != 0)
                        width = u'"' + percentText(w / allWidths) + u'"';
                });

                // Kept apart from text, because the alignment below tests the cell as the grid
                // shows it, before "Y", entities or indentation are put in. This read has no guard
                // of its own, so a failure drops the whole cell.
                const QString shownText = g.Cell(CellTextDisplay, r, c).toString();
                QString text = shownText;
                step([&] {
                    // Below the fixed rows, "-1" or "1" becomes "Y", while "0" becomes empty and
                    // then "&nbsp;". Headings of a boolean column keep their text.
                    if (type == TypeBoolean && r >= g.FixedRows())
                        text = leadingNumber(text) != 0 ? QStringLiteral("Y") : QString();
                    text = HtmlText(text);
                });

                step([&] {
                    if (g.OutlineBar() > 0 && c == g.OutlineCol()) {
                        // Four spaces per level, so level 2 gives eight; a negative level counts
                        // as 0. The prefix is added after HtmlText, which would otherwise escape
                        // its ampersands.
                        if (g.IsSubtotal(r))
                            indent = QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(std::max(0, g.RowOutlineLevel(r)));
                        text = indent + text;
                    }
                });

                QString background;
                step([&] {
                    // A value of 0 is taken as no colour of the cell's own: a fixed cell then gets
                    // the grid's fixed colour, and other cells write no BGCOLOR and show the
                    // table's. The font colour below follows the same rule.
                    const OleColor own = OleColor(g.Cell(CellBackColor, r, c).toLongLong());
                    if (own != 0)
                        background = QStringLiteral(" BGCOLOR=") + HtmlColor(own);
                    else if (fixed)
                        background = QStringLiteral(" BGCOLOR=") + HtmlColor(g.BackColorFixed());
                });

                QString border;
                if (fixed)
                    step([&] { border = QStringLiteral(" BORDERCOLOR=") + HtmlColor(g.GridColorFixed()); });

                QString fontAttrs;
                step([&] {
                    const QString face = g.Cell(CellFontName, r, c).toString();
                    // The FONT tag ahead of the table already names the grid's font, so only a
                    // different face is written.
                    if (face != g.FontName())
                        fontAttrs += QStringLiteral(" FACE=\"") + face + u'"';
                    const OleColor fore = OleColor(g.Cell(CellForeColor, r, c).toLongLong());
                    if (fore != 0)
                        fontAttrs += QStringLiteral(" COLOR=") + HtmlColor(fore);
                    else if (fixed)
                        fontAttrs += QStringLiteral(" COLOR=") + HtmlColor(g.ForeColorFixed());
                });

                QString open, close;
                step([&] {
                    const bool b = g.Cell(CellFontBold, r, c).toBool();
                    const bool i = g.Cell(CellFontItalic, r, c).toBool();
                    const bool u = g.Cell(CellFontUnderline, r, c).toBool();
                    if (b) { open += QStringLiteral("<B>"); close += QStringLiteral("</B>"); }
                    if (i) { open += QStringLiteral("<I>"); close += QStringLiteral("</I>"); }
                    if (u) { open += QStringLiteral("<U>"); close += QStringLiteral("</U>"); }
                });

                QString align;
                step([&] {
                    switch (g.ColAlignment(c)) {
                    case AlignLeftTop: align = QStringLiteral(" VALIGN=TOP"); break;
                    case AlignLeftCenter: break;
                    case AlignLeftBottom: align = QStringLiteral(" VALIGN=BOTTOM"); break;
                    case AlignCenterTop: align = QStringLiteral(" ALIGN=CENTER VALIGN=TOP"); break;
                    case AlignCenterCenter: align = QStringLiteral(" ALIGN=CENTER"); break;
                    case AlignCenterBottom: align = QStringLiteral(" ALIGN=CENTER VALIGN=BOTTOM"); break;
                    case AlignRightTop: align = QStringLiteral(" ALIGN=RIGHT VALIGN=TOP"); break;
                    case AlignRightCenter: align = QStringLiteral(" ALIGN=RIGHT"); break;
                    case AlignRightBottom: align = QStringLiteral(" ALIGN=RIGHT VALIGN=BOTTOM"); break;
                    // With no explicit alignment the content decides: booleans are centred, and a
                    // text like "1,250" goes right. Date columns are kept out of the number test
                    // and get no attribute.
                    default:
                        if (type == TypeBoolean)
                            align = QStringLiteral(" ALIGN=CENTER");
                        else if (type != TypeDate && IsNumber(shownText))
                            align = QStringLiteral(" ALIGN=RIGHT");
                        break;
                    }
                });

                QString cell = QStringLiteral("<TD WIDTH=") + width + background + align + border + span + u'>';
                if (!fontAttrs.isEmpty())
                    cell += QStringLiteral("<FONT") + fontAttrs + u'>';
                cell += open + text + close;
                if (!fontAttrs.isEmpty())
                    cell += QStringLiteral("</FONT>");
                cell += QStringLiteral("</TD>");
                piece(cell);
            });
        }
        piece(QStringLiteral("</TR>"));
    }

    piece(QStringLiteral("</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n"));
    return toWindows1256(page);
}

bool FlexGridToHtml(const grid::FlexGrid& grid, const QString& path, QString* failure)
{
    // Through the one file writer: on a full disk the old file stays whole and the caller
    // hears of the failure.
    try {
        // The page is complete in memory before writeFile is entered. Only com::Error becomes a
        // false result; another exception passes on to the caller.
        com::writeFile(path, FlexGridHtmlBytes(grid), QStringLiteral("MdlFlexGridHtml"));
        return true;
    } catch (const com::Error& e) {
        if (failure)
            *failure = e.description();
        return false;
    }
}

} // namespace MdlFlexGridHtml

} // namespace zt::core
