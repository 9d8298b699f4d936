/*
 * Builds the whole RTF document as one byte string in memory and hands it to com::writeFile in a
 * single call at the end. Two passes over the items come before any paragraph, one for the colour
 * table and one for the margins, because RTF wants both ahead of the text. The body then walks the
 * visual lines page by page and turns positions into space before a paragraph and tab stops. Runs
 * refer to fonts and colours by their place in the header tables, so tables and lookups must keep
 * the same order.
 */
#include "platform/engine/export/exports.h"

#include "platform/runtime/file_writer.h"
#include "platform/engine/export/visual_lines.h"

#include <algorithm>
#include <cmath>

namespace zt::engine {
namespace {

// Text for RTF: the RTF specials escaped, ASCII as it is, everything else as \uN? (N the
// signed 16-bit UTF-16 unit, "?" the stand-in for readers without Unicode). The characters the
// text export flattens (exporting::charKind) follow the same rule here: a tab is \tab, a break
// (CR LF once) \line, any other control character a blank, so words never join.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const exporting::CharKind kind = exporting::charKind(c);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (kind == exporting::CharKind::Tab) {
            // The blank ends the control word and is swallowed by the reader; without it a
            // following letter would be read as part of the word.
            out += "\\tab ";
        } else if (kind == exporting::CharKind::Break) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += "\\line ";
        } else if (kind == exporting::CharKind::Control) {
            out += ' ';
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += "\\u";
            out += QByteArray::number(int(std::int16_t(c)));
            out += '?';
        }
    }
    return out;
}

// RTF parameters are integers, so values are rounded, halves away from zero.
QByteArray num(double v) { return QByteArray::number(qlonglong(std::llround(v))); }

} // namespace

void exportRtf(const Document& document, const QString& path)
{
    const bool rtl = document.rightToLeft;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1\n{\\fonttbl";
    // At least one font is kept, so the fallback to fonts[0] below is valid even for a document
    // without fonts.
    const std::vector<FontSpec> fonts = document.fonts.empty() ? std::vector<FontSpec>{FontSpec{}}
                                                               : document.fonts;
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil\\fcharset178 "
               + rtfText(fonts[i].family) + ";}";
    out += "}\n";

    // Colour table: entry 0 is the reader's automatic colour, then every text and back colour
    // in use.
    std::vector<std::uint32_t> colours;
    auto useColour = [&colours](std::uint32_t c) {
        if (std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    };
    // Adds one for the automatic entry 0. The colour must already have gone through useColour, or
    // the result points past the table.
    auto colourIndex = [&colours](std::uint32_t c) {
        return QByteArray::number(
            qlonglong(std::find(colours.begin(), colours.end(), c) - colours.begin()) + 1);
    };
    for (const Page& page : document.pages)
        page.forEachItem([&useColour](const Item& item) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                useColour(t->foreColor);
                if (t->backColor >= 0)
                    useColour(std::uint32_t(t->backColor));
            }
        });
    out += "{\\colortbl;";
    // The low byte is red: 0x000000FF becomes \red255\green0\blue0.
    for (std::uint32_t bgr : colours)
        out += "\\red" + QByteArray::number(bgr & 0xFF) + "\\green"
               + QByteArray::number((bgr >> 8) & 0xFF) + "\\blue"
               + QByteArray::number((bgr >> 16) & 0xFF) + ";";
    out += "}\n";
    if (!document.title.isEmpty())
        out += "{\\info{\\title " + rtfText(document.title) + "}}\n";

    // Paper from the first page; margins from where the text stands on all pages.
    const QSizeF paper = document.pages.empty() ? QSizeF(11906, 16838) : document.pages[0].size;
    // The starting values are the far edges, so a document without text ends up with margins of a
    // quarter of the paper.
    double minLeft = paper.width(), maxRight = 0, minTop = paper.height();
    for (const Page& page : document.pages)
        page.forEachItem([&](const Item& item) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                minLeft = std::min(minLeft, t->rect.left());
                maxRight = std::max(maxRight, t->rect.right());
                minTop = std::min(minTop, t->rect.top());
            }
        });
    // Equal side margins keep the page's middle where it was, for centred lines.
    const double side = std::clamp(std::min(minLeft, paper.width() - maxRight), 0.0, paper.width() / 4);
    const double marginLeft = side, marginRight = side;
    const double marginTop = std::clamp(minTop, 0.0, paper.height() / 4);
    out += "\\paperw" + num(paper.width()) + "\\paperh" + num(paper.height());
    if (paper.width() > paper.height())
        out += "\\landscape";
    out += "\\margl" + num(marginLeft) + "\\margr" + num(marginRight) + "\\margt"
           + num(marginTop) + "\\margb" + num(std::min(720.0, paper.height() / 8));
    if (rtl)
        out += "\\rtldoc";
    out += "\n";

    // Offsets grow in reading direction from this edge, so the same tab stop logic serves both
    // directions.
    const double leadingEdge = rtl ? paper.width() - marginRight : marginLeft;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            out += "\\page\n";
        double previousBottom = marginTop;
        for (const exporting::VisualLine& line :
             exporting::visualLines(document.pages[p], rtl)) {
            // A line of one centred item (a title) is a centred paragraph.
            const bool centred = line.items.size() == 1 && line.items[0].hAlign == HAlign::Center;
            // Clears the tab stops and character formatting of the paragraph before, which would
            // otherwise carry over.
            out += "\\pard\\plain";
            out += rtl ? "\\rtlpar" : "\\ltrpar";
            out += centred ? "\\qc" : rtl ? "\\qr" : "\\ql";
            // The gap to the line above; lines that overlap get 0 instead of a negative space.
            out += "\\sb" + num(std::max(0.0, line.top - previousBottom)) + "\\sa0";
            // A tab stop where each item starts, measured from the leading margin.
            QByteArray stops, runs;
            double lastStop = 0;
            for (const TextItem& it : line.items) {
                const TextItem* item = &it;
                const double offset = rtl ? leadingEdge - item->rect.right()
                                          : item->rect.left() - leadingEdge;
                const bool first = runs.isEmpty();
                if (centred) {
                    // no tab: the paragraph centres it
                } else if (offset > lastStop + 30) {
                    stops += "\\tx" + num(offset);
                    runs += "\\tab ";
                    lastStop = offset;
                } else if (!first) {
                    runs += ' ';
                }
                const FontSpec font = item->font >= 0 && size_t(item->font) < fonts.size()
                                          ? fonts[size_t(item->font)]
                                          : fonts[0];
                const QByteArray f = QByteArray::number(item->font >= 0 && size_t(item->font) < fonts.size()
                                                            ? item->font
                                                            : 0);
                // \fs and \afs count half points: 8 points become 16, and 8.25 become 17.
                const QByteArray size = num(font.pointSize * 2);
                // The group keeps this item's formatting from reaching the next one.
                runs += "{";
                runs += item->rightToLeft ? "\\rtlch" : "\\ltrch";
                runs += "\\f" + f + "\\af" + f + "\\fs" + size + "\\afs" + size;
                if (font.bold)
                    runs += "\\b\\ab";
                if (font.italic)
                    runs += "\\i\\ai";
                if (font.underline)
                    runs += "\\ul";
                if (font.strikeOut)
                    runs += "\\strike";
                runs += "\\cf" + colourIndex(item->foreColor);
                if (item->backColor >= 0)
                    runs += "\\chshdng0\\chcbpat" + colourIndex(std::uint32_t(item->backColor));
                // The blank ends the last control word; without it a text "25" after \cf1 would
                // read as \cf125.
                runs += " " + rtfText(item->text) + "}";
            }
            out += stops + " " + runs + "\\par\n";
            previousBottom = line.bottom;
        }
    }
    out += "}\n";
    com::writeFile(path, out, QStringLiteral("Zentrove.RtfExport"));
}

} // namespace zt::engine
