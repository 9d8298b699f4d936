/*
 * Turns a Document into bytes and back. The bytes are a 24-byte header, holding the payload's
 * length and checksum, and then the payload: title, fonts, a table of pictures, the pages and the
 * contents entries. encodeBody() produces the payload in pieces for both encodeDocument() and
 * saveDocument(); decodeDocument() checks the header, then reads the payload with a Reader that
 * throws on the first thing that does not fit. Writing and reading follow one field order with no
 * names or offsets in between, so a change to either side needs the same change on the other and a
 * new version number.
 */
#include "platform/engine/rdf.h"

#include "platform/com/error.h"
#include "platform/runtime/file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <functional>
#include <cstring>

namespace zt::engine {

namespace {

const QString kSource = QStringLiteral("Zentrove.ReportDocument");
// The first byte is outside ASCII and the last two are a line end, so a transfer that strips the
// high bit or rewrites line ends already fails the comparison of these bytes.
constexpr char kMagic[8] = {'\x89', 'Z', 'T', 'R', 'D', 'F', '\r', '\n'};
constexpr qsizetype kHeaderSize = 8 + 2 + 2 + 8 + 4; // magic, version, flags, payload length, crc

// Every item kind of version 1 has a tag; a reader meets only tags it knows.
enum Tag : std::uint8_t { TagText = 1, TagLine = 2, TagShape = 3, TagImage = 4 };

[[noreturn]] void refuse(const QString& text)
{
    throw com::Error(com::Error::Failed, kSource, text);
}

const QString kDamaged = QStringLiteral("فايل سند گزارش خراب است و باز نمي شود");
const QString kTruncated = QStringLiteral("فايل سند گزارش ناقص است و باز نمي شود");

class Writer {
public:
    QByteArray out;
    template <class T> void raw(T v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the format is little-endian; so are our machines
        out.append(b, qsizetype(sizeof(T)));
    }
    void u8(std::uint8_t v) { raw(v); }
    void u32(std::uint32_t v) { raw(v); }
    void i64(std::int64_t v) { raw(v); }
    void f64(double v) { raw(v); }
    void str(const QString& s)
    {
        const QByteArray b = s.toUtf8();
        u32(std::uint32_t(b.size()));
        out.append(b);
    }
    void bytes(const QByteArray& b)
    {
        u32(std::uint32_t(b.size()));
        out.append(b);
    }
    template <class T> void array(const std::vector<T>& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        out.append(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(T)));
    }
};

// A forward cursor over bytes it does not own, which must outlive it. Each read compares its size
// with left() before p_ moves, so p_ never passes end_.
class Reader {
public:
    Reader(const char* p, qsizetype n) : p_(p), end_(p + n) {}
    qsizetype left() const { return end_ - p_; }
    template <class T> T raw()
    {
        if (left() < qsizetype(sizeof(T)))
            refuse(kDamaged);
        T v;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    std::uint8_t u8() { return raw<std::uint8_t>(); }
    std::uint32_t u32() { return raw<std::uint32_t>(); }
    std::int64_t i64() { return raw<std::int64_t>(); }
    // Keeps NaN and infinities out of the document. Later range tests rely on it: for NaN both `w
    // <= 0` and `w > 1e6` are false, so it would be taken for a page width.
    double f64()
    {
        double d = raw<double>();
        if (!std::isfinite(d))
            refuse(kDamaged);
        return d;
    }
    // A count of things each at least `minSize` bytes long: never more than the bytes left.
    std::uint32_t count(qsizetype minSize)
    {
        const std::uint32_t n = u32();
        // Dividing the bytes left avoids a product that could overflow. With 100 bytes left and
        // records of at least 19 bytes, 100 / 19 = 5, so a count of 6 is refused before anything
        // is allocated for it.
        if (qsizetype(n) > left() / qMax<qsizetype>(1, minSize))
            refuse(kDamaged);
        return n;
    }
    QByteArray bytes()
    {
        const std::uint32_t n = count(1);
        // A deep copy, as the source may be a mapped file that is gone once loading ends. count(1)
        // has already shown that n bytes are there.
        QByteArray b(p_, qsizetype(n));
        p_ += n;
        return b;
    }
    QString str()
    {
        const QByteArray b = bytes();
        return QString::fromUtf8(b);
    }
    // `n` records of `T` as they lie in the file (the caller has counted them against the bytes).
    template <class T> std::vector<T> array(std::uint32_t n)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (qsizetype(n) > left() / qsizetype(sizeof(T)))
            refuse(kDamaged);
        std::vector<T> v(n);
        if (n == 0)
            return v; // an empty vector has no storage to copy into: memcpy must not see it
        std::memcpy(v.data(), p_, size_t(n) * sizeof(T));
        p_ += qsizetype(n) * qsizetype(sizeof(T));
        return v;
    }
    // Separate declarators are evaluated from left to right; reads placed straight in the
    // constructor's arguments would come in an unspecified order.
    QRectF rect() { double x = f64(), y = f64(), w = f64(), h = f64(); return QRectF(x, y, w, h); }
    QPointF point() { double x = f64(), y = f64(); return QPointF(x, y); }

private:
    const char* p_;
    const char* end_;
};

// Accepts 0 to max. It serves flag bytes too, where max has every defined bit set: 15 admits any
// mix of four flags and refuses 16.
std::uint8_t enumIn(Reader& r, std::uint8_t max)
{
    const std::uint8_t v = r.u8();
    if (v > max)
        refuse(kDamaged);
    return v;
}

} // namespace

namespace {
// CRC-32 over pieces.
struct Crc {
    std::uint32_t state = 0xFFFFFFFFu;
    void add(const char* data, qsizetype size);
    std::uint32_t value() const { return state ^ 0xFFFFFFFFu; }
};

// Eight tables: t[0] is the byte-wise table, t[k][i] the remainder of byte i followed by k
// zero bytes, so that eight bytes are taken at a time.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

const CrcTables& crcTables()
{
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        // t[0] has to be complete first, as it is looked up at any index, and k runs upwards
        // because each table comes from the one before.
        for (std::uint32_t i = 0; i < 256; ++i)
            for (size_t k = 1; k < 8; ++k)
                t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
        return t;
    }();
    return tables;
}
} // namespace

// Continues from `state`, so the result is the same however the data is cut into pieces. That lets
// saveDocument() checksum the body as it is written.
void Crc::add(const char* data, qsizetype size)
{
    const CrcTables& t = crcTables();
    std::uint32_t c = state;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        std::uint32_t lo, hi;   // little-endian, as the rest of the format
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The running value enters through the first four bytes only. The first byte has seven
        // more behind it in the block and so uses t[7]; the eighth has none and uses t[0].
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; size > 0; --size, ++p)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    state = c;
}

std::uint32_t crc32(const char* data, qsizetype size)
{
    Crc c;
    c.add(data, size);
    return c.value();
}

namespace {

// The body of a document, handed to `sink` in pieces of about a megabyte, so that a report of
// any length is written without a second copy of it in memory.
void encodeBody(const Document& doc, const std::function<void(const QByteArray&)>& sink)
{
    Writer w;
    // Tested only after a page, so a piece grows past the limit by whatever the last page added,
    // and the fonts and the whole picture table leave with the first piece.
    auto flush = [&](bool force) {
        if (force || w.out.size() > (1 << 20)) {
            sink(w.out);
            w.out.clear();
        }
    };
    w.str(doc.title);
    w.u8(doc.rightToLeft ? 1 : 0);
    w.u32(std::uint32_t(doc.fonts.size()));
    for (const FontSpec& f : doc.fonts) {
        w.str(f.family);
        w.f64(f.pointSize);
        w.u8(std::uint8_t((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (f.strikeOut ? 8 : 0)));
    }
    // Pictures once each, however many pages show them.
    std::vector<QByteArray> images;
    QHash<const char*, std::uint32_t> imageIndex;
    // Finds a picture first by the address of its bytes, which is quick for pages sharing one
    // buffer, then by comparing contents, so equal pictures in separate buffers still get one
    // index. The second address is then remembered as well. The addresses hold because `doc` is
    // not changed while it is encoded.
    auto imageOf = [&](const QByteArray& b) -> std::uint32_t {
        auto it = imageIndex.find(b.constData());
        if (it != imageIndex.end())
            return *it;
        for (std::uint32_t i = 0; i < images.size(); ++i)
            if (images[i] == b)
                return imageIndex[b.constData()] = i;
        images.push_back(b);
        return imageIndex[b.constData()] = std::uint32_t(images.size() - 1);
    };
    // All pictures are gathered before their count is written. The calls to imageOf() in the page
    // loop then only look up and no longer extend the table already written.
    for (const Page& p : doc.pages)
        for (const QByteArray& b : p.pictures())
            imageOf(b);
    w.u32(std::uint32_t(images.size()));
    for (const QByteArray& b : images)
        w.bytes(b);
    // Pages as they are kept: their styles, pens, pictures (as indices into the table above),
    // text pool and item records.
    w.u32(std::uint32_t(doc.pages.size()));
    for (const Page& p : doc.pages) {
        w.f64(p.size.width());
        w.f64(p.size.height());
        w.u32(std::uint32_t(p.textStyles().size()));
        for (const Page::TextStyle& st : p.textStyles()) {
            w.u32(std::uint32_t(st.font));
            w.u32(st.foreColor);
            w.i64(st.backColor);
            w.u8(st.hAlign);
            w.u8(st.vAlign);
            w.u8(st.flags);
        }
        w.u32(std::uint32_t(p.pens().size()));
        for (const Page::Pen& pen : p.pens()) {
            w.f64(pen.width);
            w.i64(pen.lineColor);
            w.i64(pen.fillColor);
            w.u8(pen.style);
            w.u8(pen.shape);
        }
        w.u32(std::uint32_t(p.pictures().size()));
        for (const QByteArray& b : p.pictures())
            w.u32(imageOf(b));
        w.u32(std::uint32_t(p.textPool().size()));
        w.array(p.textPool());
        w.u32(std::uint32_t(p.slots().size()));
        // The records go out as they lie in memory, 24 bytes each, so the in-memory layout of
        // Page::Slot is part of the format.
        w.array(p.slots());
        flush(false);
    }
    w.u32(std::uint32_t(doc.contents.size()));
    for (const ContentsEntry& e : doc.contents) {
        w.str(e.text);
        w.u32(std::uint32_t(e.page));
        w.u32(std::uint32_t(e.level));
    }
    flush(true);
}

QByteArray header(std::uint64_t length, std::uint32_t crc)
{
    Writer file;
    file.out.append(kMagic, 8);
    file.raw<std::uint16_t>(kRdfVersion);
    file.raw<std::uint16_t>(0);
    file.raw<std::uint64_t>(length);
    file.u32(crc);
    return file.out;
}

} // namespace

namespace {

static_assert(sizeof(Page::Slot) == 24 && std::is_standard_layout_v<Page::Slot>,
              "an item record is six 32-bit fields, as the file keeps it");

// Version 2: the page's parts as they are kept; Page::assign checks that they fit together.
void readItems(Reader& r, const Document& doc, const std::vector<QByteArray>& images, Page& page)
{
    // 19 is the size of one style in the file: 4 + 4 + 8 for font and colours, then three single
    // bytes. Likewise 26 below is 8 + 8 + 8 + 1 + 1 for a pen.
    const std::uint32_t styleCount = r.count(19);
    std::vector<Page::TextStyle> styles(styleCount);
    for (Page::TextStyle& st : styles) {
        const std::uint32_t font = r.u32();
        if (font >= doc.fonts.size())
            refuse(kDamaged);
        st.font = std::int32_t(font);
        st.foreColor = r.u32();
        st.backColor = r.i64();
        st.hAlign = enumIn(r, 3);
        st.vAlign = enumIn(r, 2);
        st.flags = enumIn(r, 3);
    }
    const std::uint32_t penCount = r.count(26);
    std::vector<Page::Pen> pens(penCount);
    for (Page::Pen& pen : pens) {
        pen.width = r.f64();
        pen.lineColor = r.i64();
        pen.fillColor = r.i64();
        pen.style = enumIn(r, 4);
        pen.shape = enumIn(r, 2);
    }
    const std::uint32_t pictureCount = r.count(4);
    std::vector<QByteArray> pictures;
    pictures.reserve(pictureCount);
    for (std::uint32_t i = 0; i < pictureCount; ++i) {
        const std::uint32_t index = r.u32();
        if (index >= images.size())
            refuse(kDamaged);
        pictures.push_back(images[index]);
    }
    std::vector<char> pool = r.array<char>(r.count(1));
    std::vector<Page::Slot> slots = r.array<Page::Slot>(r.count(24));
    if (!page.assign(std::move(slots), std::move(styles), std::move(pens), std::move(pictures), std::move(pool)))
        refuse(kDamaged);
}

// Version 1: one record per item, with a tag, rectangles in f64.
void readItemsV1(Reader& r, const Document& doc, const std::vector<QByteArray>& images, Page& page)
{
    // A loose lower bound: the shortest record, an image, takes 1 + 32 + 4 + 1 = 38 bytes. It
    // limits the loop, and each field read below is still checked by itself.
    const std::uint32_t items = r.count(18);
    for (std::uint32_t ii = 0; ii < items; ++ii) {
        switch (r.u8()) {
        case TagText: {
            TextItem t;
            t.rect = r.rect();
            t.text = r.str();
            const std::uint32_t font = r.u32();
            if (font >= doc.fonts.size())
                refuse(kDamaged);
            t.font = int(font);
            t.foreColor = r.u32();
            t.backColor = r.i64();
            t.hAlign = HAlign(enumIn(r, 3));
            t.vAlign = VAlign(enumIn(r, 2));
            const std::uint8_t flags = enumIn(r, 3);
            t.rightToLeft = flags & 1;
            t.wordWrap = flags & 2;
            page.add(t);
            break;
        }
        case TagLine: {
            LineItem l;
            l.from = r.point();
            l.to = r.point();
            l.width = r.f64();
            l.color = r.u32();
            l.style = enumIn(r, 4);
            page.add(l);
            break;
        }
        case TagShape: {
            ShapeItem s;
            s.rect = r.rect();
            s.shape = enumIn(r, 2);
            s.lineWidth = r.f64();
            s.lineColor = r.i64();
            s.fillColor = r.i64();
            s.lineStyle = enumIn(r, 4);
            page.add(s);
            break;
        }
        case TagImage: {
            ImageItem im;
            im.rect = r.rect();
            const std::uint32_t index = r.u32();
            if (index >= images.size())
                refuse(kDamaged);
            im.data = images[index];
            im.sizeMode = enumIn(r, 2);
            page.add(im);
            break;
        }
        // An item carries no length, so an unknown one cannot be stepped over and the file is
        // refused.
        default:
            refuse(kDamaged);
        }
    }
    page.squeeze();
}

} // namespace

// The header stands first but needs the body's length and checksum, so the body is collected
// whole. saveDocument() avoids that by going back in the file.
QByteArray encodeDocument(const Document& doc)
{
    QByteArray body;
    encodeBody(doc, [&](const QByteArray& piece) { body.append(piece); });
    return header(std::uint64_t(body.size()), crc32(body.constData(), body.size())) + body;
}

// Checks from the outside in: magic, header size, version, length, checksum, and only then the
// payload. On any failure it throws, so the caller never gets a partly filled document.
Document decodeDocument(const QByteArray& bytes)
{
    // Fewer than 8 bytes cannot be told from a foreign file and get that message; with the right
    // magic, 8 to 23 bytes count as truncated.
    if (bytes.size() < 8 || std::memcmp(bytes.constData(), kMagic, 8) != 0)
        refuse(QStringLiteral("فايل انتخاب شده سند گزارش نيست"));
    if (bytes.size() < kHeaderSize)
        refuse(kTruncated);
    Reader h(bytes.constData() + 8, kHeaderSize - 8);
    const auto version = h.raw<std::uint16_t>();
    h.raw<std::uint16_t>(); // flags, none defined
    const auto length = h.raw<std::uint64_t>();
    const auto crc = h.u32();
    if (version == 0 || version > kRdfVersion)
        refuse(QStringLiteral("نسخه فايل سند گزارش (%1) با اين برنامه خوانده نمي شود").arg(version));
    const qsizetype have = bytes.size() - kHeaderSize;
    // If the header promises 1000 bytes, 900 present means truncated and 1100 means damaged. After
    // both tests `have` equals `length`, and the checksum covers the entire payload.
    if (length > std::uint64_t(have))
        refuse(kTruncated);
    if (length < std::uint64_t(have))
        refuse(kDamaged);
    const char* payload = bytes.constData() + kHeaderSize;
    if (crc32(payload, have) != crc)
        refuse(kDamaged);

    Reader r(payload, have);
    Document doc;
    doc.title = r.str();
    doc.rightToLeft = enumIn(r, 1) == 1;
    const std::uint32_t fonts = r.count(13);
    doc.fonts.reserve(fonts);
    for (std::uint32_t i = 0; i < fonts; ++i) {
        FontSpec f;
        f.family = r.str();
        f.pointSize = r.f64();
        const std::uint8_t flags = enumIn(r, 15);
        f.bold = flags & 1;
        f.italic = flags & 2;
        f.underline = flags & 4;
        f.strikeOut = flags & 8;
        if (f.pointSize <= 0 || f.pointSize > 2000)
            refuse(kDamaged);
        doc.fonts.push_back(f);
    }
    const std::uint32_t imageCount = r.count(4);
    std::vector<QByteArray> images;
    images.reserve(imageCount);
    for (std::uint32_t i = 0; i < imageCount; ++i)
        images.push_back(r.bytes());
    // A page is at least its size and five counts (version 2) or its size and a count (1).
    const std::uint32_t pageCount = r.count(version == 1 ? 20 : 36);
    doc.pages.reserve(pageCount);
    for (std::uint32_t pi = 0; pi < pageCount; ++pi) {
        Page page;
        const double w = r.f64(), hgt = r.f64();
        if (w <= 0 || hgt <= 0 || w > 1e6 || hgt > 1e6)
            refuse(kDamaged);
        page.size = QSizeF(w, hgt);
        if (version == 1)
            readItemsV1(r, doc, images, page);
        else
            readItems(r, doc, images, page);
        doc.pages.push_back(std::move(page));
    }
    const std::uint32_t entries = r.count(12);
    for (std::uint32_t i = 0; i < entries; ++i) {
        ContentsEntry e;
        e.text = r.str();
        const std::uint32_t page = r.u32(), level = r.u32();
        // With three pages, 0 to 2 are valid. Without pages 0 is still accepted, because
        // Report::addContentsEntry() records page 0 for an entry made before the first page.
        if (page >= std::max<std::uint32_t>(1, pageCount) || level > 64)
            refuse(kDamaged);
        e.page = int(page);
        e.level = int(level);
        doc.contents.push_back(std::move(e));
    }
    if (r.left() != 0)
        refuse(kDamaged);
    return doc;
}

// Writes a placeholder header, the body in pieces, then the real header over the placeholder. Any
// step that fails clears `ok`, which skips the remaining writes and the commit and ends in an
// exception.
void saveDocument(const Document& doc, const QString& path)
{
    com::FileWriter f(path);
    bool ok = f.open();
    // The header is written again once the body's length and checksum are known.
    ok = ok && f.write(header(0, 0)) == kHeaderSize;
    Crc crc;
    std::uint64_t length = 0;
    if (ok)
        encodeBody(doc, [&](const QByteArray& piece) {
            crc.add(piece.constData(), piece.size());
            length += std::uint64_t(piece.size());
            if (ok && f.write(piece) != piece.size())
                ok = false;
        });
    ok = ok && f.seek(0) && f.write(header(length, crc.value())) == kHeaderSize;
    if (!ok || !f.commit())
        throw com::Error(com::Error::Failed, kSource, f.failureText());
}

Document loadDocument(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw com::Error(com::Error::Failed, kSource,
                         QStringLiteral("فايل \"%1\" باز نشد").arg(QFileInfo(path).fileName()));
    // A report document is never near this size; refusing early keeps memory safe.
    if (f.size() > qint64(2) * 1024 * 1024 * 1024)
        refuse(kDamaged);
    // Read in place from the mapped file where the system allows, else into memory.
    if (uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr) {
        // fromRawData() does not copy, so the mapping must last until decodeDocument() has
        // finished. The guard removes it after the result is built, and also when decoding throws;
        // the document keeps only copies of the bytes.
        struct Unmap { QFile& f; uchar* p; ~Unmap() { f.unmap(p); } } unmap{f, mapped};
        return decodeDocument(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(f.size())));
    }
    return decodeDocument(f.readAll());
}

} // namespace zt::engine
