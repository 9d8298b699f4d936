#pragma once
// The rendered document: what a report run produces and what the painter, the preview,
// printing, saving (.rdf) and every export read. Geometry is in twips (1/1440 inch) from
// the page's top left corner; colours are Windows BGR values (0x00BBGGRR).
//
// A page keeps its items compactly: each item is a fixed record of 24 bytes (its edges as
// whole twips and two references), the texts of the page follow one another in one UTF-8
// buffer, each distinct text once however many items show it, and the styles (font, colours, alignment, direction, wrap), pens and pictures that
// the items use are kept once per page. Items are written with add() and read decoded, as the
// plain structs below, with item(i), items() or forEachItem().

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <utility>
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

// Rectangles and points are kept in whole twips: each edge is rounded to the nearest twip when
// the item is added (so an item that ends where the next begins still touches it).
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
    bool operator==(const TextItem&) const = default;
};

struct LineItem {
    QPointF from, to;
    double width = 15;                 // twips
    std::uint32_t color = 0;
    std::uint8_t style = 0;            // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    bool operator==(const LineItem&) const = default;
};

struct ShapeItem {
    QRectF rect;
    std::uint8_t shape = 0;            // 0 rectangle, 1 ellipse, 2 rounded rectangle
    double lineWidth = 15;
    std::int64_t lineColor = 0;        // BGR, -1 no border
    std::int64_t fillColor = -1;       // BGR, -1 transparent
    std::uint8_t lineStyle = 0;
    bool operator==(const ShapeItem&) const = default;
};

struct ImageItem {
    QRectF rect;
    QByteArray data;                   // the encoded picture (PNG or JPEG) as embedded; shared
    std::uint8_t sizeMode = 0;         // 0 clip, 1 stretch, 2 zoom (keep aspect)
    bool operator==(const ImageItem&) const = default;
};

using Item = std::variant<TextItem, LineItem, ShapeItem, ImageItem>;

// The kind of an item: the index of its alternative in Item.
enum class ItemKind : std::uint8_t { Text = 0, Line = 1, Shape = 2, Image = 3 };

class Page {
public:
    // The stored parts of a page, as they are kept (the .rdf format writes them as they are).
    struct Slot {                      // one item
        std::int32_t x1 = 0, y1 = 0;   // the rectangle's top left corner, or the line's start
        std::int32_t x2 = 0, y2 = 0;   // its bottom right corner (right/bottom edge), or the line's end
        std::uint32_t ref = 0;         // text: offset of its text in the pool; line, shape: pen; image: picture
        std::uint32_t tag = 0;         // bits 0-1 the kind; text: style index << 2; image: size mode << 2
        bool operator==(const Slot&) const = default;
    };
    struct TextStyle {
        std::int64_t backColor = -1;
        std::uint32_t foreColor = 0;
        std::int32_t font = 0;
        std::uint8_t hAlign = 0, vAlign = 0;
        std::uint8_t flags = 0;        // 1 right to left, 2 word wrap
        bool operator==(const TextStyle&) const = default;
    };
    struct Pen {                       // of a line (colour in lineColor) or of a shape
        double width = 15;
        std::int64_t lineColor = 0;
        std::int64_t fillColor = -1;
        std::uint8_t style = 0;
        std::uint8_t shape = 0;
        bool operator==(const Pen&) const = default;
    };

    // An entry of the text index that a page keeps while it is filled.
    struct TextEntry {
        std::uint32_t ref = 0;         // the text's offset in the pool plus one; 0 free
        std::uint32_t hash = 0;
    };

    QSizeF size;                       // twips

    Page() = default;
    explicit Page(QSizeF s) : size(s) {}

    // ---- reading
    int itemCount() const { return int(slots_.size()); }
    bool isEmpty() const { return slots_.empty(); }
    ItemKind kindAt(int i) const { return ItemKind(slots_.at(size_t(i)).tag & 3u); }
    Item item(int i) const;
    // Every item, decoded, in drawing order.
    std::vector<Item> items() const;
    // Calls f(const Item&) for each item in drawing order, decoding one at a time.
    template <class F> void forEachItem(F&& f) const
    {
        Item it;
        for (size_t i = 0; i < slots_.size(); ++i) {
            decodeInto(slots_[i], it);
            f(std::as_const(it));
        }
    }
    // A text item's text, decoded, without the rest of the item; empty for other kinds.
    QString textAt(int i) const;

    // ---- writing
    void add(const Item& item);
    void replace(int i, const Item& item);   // keeps the item's place in the drawing order
    void erase(int first, int last);         // items first..last-1
    void clear();
    // Gives back what growing left over; the runner calls it when a page is complete.
    void squeeze();

    // ---- the stored form (the .rdf format, the benchmarks)
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<TextStyle>& textStyles() const { return styles_; }
    const std::vector<Pen>& pens() const { return pens_; }
    const std::vector<QByteArray>& pictures() const { return pictures_; }
    const std::vector<char>& textPool() const { return pool_; }
    // Bytes held by the page's own buffers (their capacity), pictures not counted.
    size_t storageBytes() const;
    // A page from stored parts: false (and the page left empty) when they do not fit together:
    // a kind, style, pen, picture, size mode or text reference out of range, or a pool that does
    // not hold the texts its items point at.
    bool assign(std::vector<Slot> slots, std::vector<TextStyle> styles, std::vector<Pen> pens,
                std::vector<QByteArray> pictures, std::vector<char> pool);

private:
    void decodeInto(const Slot& s, Item& out) const;
    Slot encode(const Item& item);
    std::uint32_t styleIndex(const TextStyle& s);
    std::uint32_t penIndex(const Pen& p);
    std::uint32_t pictureIndex(const QByteArray& data);
    std::uint32_t appendText(const QString& text);
    std::uint32_t shareLast(std::vector<char>& pool, std::uint32_t ref);
    std::uint32_t indexText(const std::vector<char>& pool, std::uint32_t ref);
    void emptyTextIndex();
    void indexTexts(std::uint32_t end);
    void rehashTexts(size_t size);
    void forgetTexts();
    void compactPool();

    std::vector<Slot> slots_;
    std::vector<TextStyle> styles_;
    std::vector<Pen> pens_;
    std::vector<QByteArray> pictures_;
    std::vector<char> pool_;           // texts: a length (LEB128) and the UTF-8 bytes, one after another
    std::vector<std::uint32_t> styleIndex_, penIndex_;   // while filling: hash indexes of long palettes
    std::vector<TextEntry> textIndex_;                   // while filling: the pool's texts, to share equal ones
    size_t indexedTexts_ = 0;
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
