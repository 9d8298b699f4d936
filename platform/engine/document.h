#pragma once
// The rendered document: what a report run produces and what the painter, the preview,
// printing, saving (.rdf) and every export read. Geometry is in twips (1/1440 inch) from
// the page's top left corner; colours are Windows BGR values (0x00BBGGRR).

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <variant>
#include <vector>

namespace zt::engine {

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontSpec&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right, Justify };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextItem {
    QRectF rect;
    QString text;
    int font = 0;                      // index into Document::fonts
    std::uint32_t foreColor = 0;       // BGR
    std::int64_t backColor = -1;       // BGR, -1 transparent
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool rightToLeft = false;
    bool wordWrap = true;
};

struct LineItem {
    QPointF from, to;
    double width = 15;                 // twips
    std::uint32_t color = 0;
    std::uint8_t style = 0;            // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
};

struct ShapeItem {
    QRectF rect;
    std::uint8_t shape = 0;            // 0 rectangle, 1 ellipse, 2 rounded rectangle
    double lineWidth = 15;
    std::int64_t lineColor = 0;        // BGR, -1 no border
    std::int64_t fillColor = -1;       // BGR, -1 transparent
    std::uint8_t lineStyle = 0;
};

struct ImageItem {
    QRectF rect;
    QByteArray data;                   // the encoded picture (PNG or JPEG) as embedded
    std::uint8_t sizeMode = 0;         // 0 clip, 1 stretch, 2 zoom (keep aspect)
};

using Item = std::variant<TextItem, LineItem, ShapeItem, ImageItem>;

struct Page {
    QSizeF size;                       // twips
    std::vector<Item> items;
};

// One entry of the contents pane: a text a layout added while formatting, and the page
// (0-based) that was being filled when it was added.
struct ContentsEntry {
    QString text;
    int page = 0;
    int level = 0;                     // 0 top level, 1 below it, ...
};

struct Document {
    QString title;                     // the preview window's caption
    std::vector<FontSpec> fonts;       // shared by every page
    std::vector<Page> pages;
    bool rightToLeft = true;
    std::vector<ContentsEntry> contents;

    int fontIndex(const FontSpec& f);  // finds or adds
};

} // namespace zt::engine
