#include "platform/engine/document.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zt::engine {

namespace {

// Whether two fonts are one: the sizes and styles first, then the family — by its characters
// only when the two names are not one shared string (a control's font and the document's copy
// of it share theirs, and a shared string cannot change under either).
bool sameFont(const FontSpec& a, const FontSpec& b)
{
    if (a.pointSize != b.pointSize || a.bold != b.bold || a.italic != b.italic || a.underline != b.underline ||
        a.strikeOut != b.strikeOut || a.family.size() != b.family.size())
        return false;
    return a.family.constData() == b.family.constData() || a.family == b.family;
}

} // namespace

int Document::fontIndex(const FontSpec& f)
{
    // Layouts use a handful of fonts; a linear search from the end finds the recent one first.
    for (int i = int(fonts.size()) - 1; i >= 0; --i)
        if (sameFont(fonts[size_t(i)], f))
            return i;
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

namespace {

// The nearest whole twip (halves away from zero), within what 32 bits hold.
std::int32_t twips(double v)
{
    if (!(v == v))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(std::round(v), lo, hi));
}

QRectF rectOf(const Page::Slot& s)
{
    return QRectF(double(s.x1), double(s.y1), double(std::int64_t(s.x2) - s.x1), double(std::int64_t(s.y2) - s.y1));
}

void setRect(Page::Slot& s, const QRectF& r)
{
    s.x1 = twips(r.x());
    s.y1 = twips(r.y());
    s.x2 = twips(r.x() + r.width());
    s.y2 = twips(r.y() + r.height());
}

// A palette is searched linearly while it is short (a page uses a handful of styles); past
// that, through a hash index of its own that the page keeps only while it is being filled.
constexpr size_t kLinear = 32;

std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t hashOf(const Page::TextStyle& s)
{
    std::uint64_t h = mix(0, std::uint64_t(s.backColor));
    h = mix(h, s.foreColor);
    h = mix(h, std::uint32_t(s.font));
    return mix(h, std::uint64_t(s.hAlign) | std::uint64_t(s.vAlign) << 8 | std::uint64_t(s.flags) << 16);
}

std::uint64_t hashOf(const Page::Pen& p)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p.width, sizeof bits);
    std::uint64_t h = mix(0, bits);
    h = mix(h, std::uint64_t(p.lineColor));
    h = mix(h, std::uint64_t(p.fillColor));
    return mix(h, std::uint64_t(p.style) | std::uint64_t(p.shape) << 8);
}

// `index` is open addressing over `v`: entries are positions in v plus one, 0 is free.
template <class T> void reindex(const std::vector<T>& v, std::vector<std::uint32_t>& index)
{
    size_t size = 64;
    while (size < v.size() * 4)
        size *= 2;
    index.assign(size, 0);
    for (size_t i = 0; i < v.size(); ++i) {
        size_t h = size_t(hashOf(v[i])) & (size - 1);
        while (index[h])
            h = (h + 1) & (size - 1);
        index[h] = std::uint32_t(i + 1);
    }
}

template <class T> std::uint32_t findOrAdd(std::vector<T>& v, std::vector<std::uint32_t>& index, const T& value)
{
    if (v.size() < kLinear) {
        for (size_t i = v.size(); i > 0; --i)
            if (v[i - 1] == value)
                return std::uint32_t(i - 1);
        v.push_back(value);
        return std::uint32_t(v.size() - 1);
    }
    if (index.empty())
        reindex(v, index);
    const size_t mask = index.size() - 1;
    size_t h = size_t(hashOf(value)) & mask;
    for (; index[h]; h = (h + 1) & mask)
        if (v[index[h] - 1] == value)
            return index[h] - 1;
    v.push_back(value);
    if (v.size() * 2 > index.size())
        reindex(v, index);
    else
        index[h] = std::uint32_t(v.size());
    return std::uint32_t(v.size() - 1);
}

// Pictures are few; a page showing a great many distinct ones may keep one twice.
constexpr size_t kPictureSearch = 64;

// A text in the pool: its UTF-8 length as LEB128, then the bytes. Returns false when the
// reference does not lead to a whole text inside the pool.
bool poolText(const std::vector<char>& pool, std::uint32_t ref, const char** bytes, std::uint32_t* length)
{
    std::uint64_t n = 0;
    size_t at = ref;
    for (int shift = 0;; shift += 7) {
        if (at >= pool.size() || shift > 28)
            return false;
        const auto b = std::uint8_t(pool[at++]);
        n |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    if (n > pool.size() - at)
        return false;
    *bytes = pool.data() + at;
    *length = std::uint32_t(n);
    return true;
}

constexpr std::uint32_t kindOf(const Page::Slot& s) { return s.tag & 3u; }

// A quick hash of a text's bytes (most are a few bytes long: numbers, dates, names): a multiply
// for each eight bytes, the last up to eight read as two overlapping halves.
std::uint64_t hashBytes(const char* p, size_t n)
{
    auto load32 = [](const char* q) {
        std::uint32_t v;
        std::memcpy(&v, q, 4);
        return std::uint64_t(v);
    };
    std::uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    for (; n > 8; p += 8, n -= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    std::uint64_t v = 0;
    if (n >= 4)
        v = load32(p) | load32(p + n - 4) << 32;
    else if (n > 0)
        v = std::uint64_t(std::uint8_t(p[0])) | std::uint64_t(std::uint8_t(p[n / 2])) << 8 |
            std::uint64_t(std::uint8_t(p[n - 1])) << 16;
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

// The buffers of the page filled last, given back when it was squeezed to its exact size: the
// next page to be filled starts in them instead of growing its own from nothing, so a run
// allocates each page's records and texts once, at their size, and frees nothing on the way.
struct Spare {
    std::vector<Page::Slot> slots;
    std::vector<char> pool;
    std::vector<char> scratch;   // compacting a pool
    std::vector<Page::TextEntry> textIndex;
};

Spare& spare()
{
    thread_local Spare s;
    return s;
}

template <class T> void takeSpare(std::vector<T>& v, std::vector<T>& from)
{
    if (v.capacity() == 0 && from.capacity() != 0) {
        v.swap(from);
        v.clear();
    }
}

// Past this a buffer is not kept for the next page: an unusually large page leaves nothing
// behind.
constexpr size_t kSpareBytes = 256 * 1024;

template <class T> void keepExact(std::vector<T>& v, std::vector<T>& to)
{
    if (v.capacity() == v.size())
        return;
    std::vector<T> exact(v.begin(), v.end());
    v.swap(exact);
    if (exact.capacity() > to.capacity() && exact.capacity() * sizeof(T) <= kSpareBytes) {
        exact.clear();
        to.swap(exact);
    }
}

} // namespace

std::uint32_t Page::appendText(const QString& text)
{
    takeSpare(pool_, spare().pool);
    const auto ref = std::uint32_t(pool_.size());
    // Encoded straight behind room for the longest length prefix, then moved up behind the
    // real one: no string of its own per text.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype room = utf8.requiredSpace(text.size());
    pool_.resize(pool_.size() + 5 + size_t(room));
    char* start = pool_.data() + ref + 5;
    char* end = utf8.appendToBuffer(start, text);
    auto n = std::uint32_t(end - start);
    char prefix[5];
    int p = 0;
    do {
        prefix[p++] = char((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        n >>= 7;
    } while (n);
    const size_t bytes = size_t(end - start);
    std::memcpy(pool_.data() + ref, prefix, size_t(p));
    std::memmove(pool_.data() + ref + p, start, bytes);
    pool_.resize(ref + size_t(p) + bytes);
    return shareLast(pool_, ref);
}

// Equal texts on a page are kept once: a report repeats its warehouse, document type, date and
// unit row after row, and each item refers to the one copy. While a page is filled, an open
// addressing index over the pool (offsets plus one, 0 free, and the text's hash; at most half
// taken) finds a text already there; it is built again from the items when a page that was
// squeezed, loaded or compacted is added to.
std::uint32_t Page::shareLast(std::vector<char>& pool, std::uint32_t ref)
{
    if (textIndex_.empty())
        indexTexts(ref);
    const std::uint32_t at = indexText(pool, ref);
    if (at != ref)
        pool.resize(ref);   // the same text is there already: the item refers to it
    return at;
}

std::uint32_t Page::indexText(const std::vector<char>& pool, std::uint32_t ref)
{
    const char* bytes = nullptr;
    std::uint32_t n = 0;
    poolText(pool, ref, &bytes, &n);
    const auto hash = std::uint32_t(hashBytes(bytes, n));
    const size_t mask = textIndex_.size() - 1;
    size_t h = hash & mask;
    for (; textIndex_[h].ref; h = (h + 1) & mask) {
        const std::uint32_t other = textIndex_[h].ref - 1;
        if (other == ref)
            return ref;
        if (textIndex_[h].hash != hash)
            continue;
        const char* otherBytes = nullptr;
        std::uint32_t otherLength = 0;
        poolText(pool, other, &otherBytes, &otherLength);
        if (otherLength == n && std::memcmp(otherBytes, bytes, n) == 0)
            return other;
    }
    textIndex_[h] = TextEntry{ref + 1, hash};
    if (++indexedTexts_ * 2 > textIndex_.size())
        rehashTexts(textIndex_.size() * 2);
    return ref;
}

void Page::emptyTextIndex()
{
    // Sized for the page's texts, or for as many as the page filled before this one had.
    size_t texts = 0;
    for (const Slot& s : slots_)
        texts += kindOf(s) == std::uint32_t(ItemKind::Text);
    size_t size = 256;
    while (size < texts * 2 + 2 || size * 2 <= spare().textIndex.capacity())
        size *= 2;
    takeSpare(textIndex_, spare().textIndex);
    textIndex_.assign(size, TextEntry{});
    indexedTexts_ = 0;
}

void Page::indexTexts(std::uint32_t end)
{
    emptyTextIndex();
    for (const Slot& s : slots_)
        if (kindOf(s) == std::uint32_t(ItemKind::Text) && s.ref < end)
            indexText(pool_, s.ref);
}

void Page::rehashTexts(size_t size)
{
    // Each entry keeps its text's hash: the texts are not read again.
    std::vector<TextEntry> old(size, TextEntry{});
    old.swap(textIndex_);
    const size_t mask = size - 1;
    for (const TextEntry& e : old) {
        if (!e.ref)
            continue;
        size_t h = e.hash & mask;
        while (textIndex_[h].ref)
            h = (h + 1) & mask;
        textIndex_[h] = e;
    }
}

void Page::forgetTexts()
{
    textIndex_.clear();
    indexedTexts_ = 0;
}

std::uint32_t Page::styleIndex(const TextStyle& s) { return findOrAdd(styles_, styleIndex_, s); }
std::uint32_t Page::penIndex(const Pen& p) { return findOrAdd(pens_, penIndex_, p); }

std::uint32_t Page::pictureIndex(const QByteArray& data)
{
    const size_t stop = pictures_.size() > kPictureSearch ? pictures_.size() - kPictureSearch : 0;
    for (size_t i = pictures_.size(); i > stop; --i) {
        const QByteArray& b = pictures_[i - 1];
        if (b.constData() == data.constData() || b == data)
            return std::uint32_t(i - 1);
    }
    pictures_.push_back(data);
    return std::uint32_t(pictures_.size() - 1);
}

Page::Slot Page::encode(const Item& item)
{
    Slot s;
    if (const auto* t = std::get_if<TextItem>(&item)) {
        setRect(s, t->rect);
        TextStyle st;
        st.backColor = t->backColor;
        st.foreColor = t->foreColor;
        st.font = std::int32_t(t->font);
        st.hAlign = std::uint8_t(t->hAlign);
        st.vAlign = std::uint8_t(t->vAlign);
        st.flags = std::uint8_t((t->rightToLeft ? 1 : 0) | (t->wordWrap ? 2 : 0));
        s.ref = appendText(t->text);
        s.tag = std::uint32_t(ItemKind::Text) | styleIndex(st) << 2;
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        s.x1 = twips(l->from.x());
        s.y1 = twips(l->from.y());
        s.x2 = twips(l->to.x());
        s.y2 = twips(l->to.y());
        Pen p;
        p.width = l->width;
        p.lineColor = l->color;
        p.style = l->style;
        s.ref = penIndex(p);
        s.tag = std::uint32_t(ItemKind::Line);
    } else if (const auto* sh = std::get_if<ShapeItem>(&item)) {
        setRect(s, sh->rect);
        Pen p;
        p.width = sh->lineWidth;
        p.lineColor = sh->lineColor;
        p.fillColor = sh->fillColor;
        p.style = sh->lineStyle;
        p.shape = sh->shape;
        s.ref = penIndex(p);
        s.tag = std::uint32_t(ItemKind::Shape);
    } else if (const auto* im = std::get_if<ImageItem>(&item)) {
        setRect(s, im->rect);
        s.ref = pictureIndex(im->data);
        s.tag = std::uint32_t(ItemKind::Image) | std::uint32_t(im->sizeMode) << 2;
    }
    return s;
}

void Page::decodeInto(const Slot& s, Item& out) const
{
    switch (ItemKind(kindOf(s))) {
    case ItemKind::Text: {
        TextItem* t = std::get_if<TextItem>(&out);
        if (!t)
            t = &out.emplace<TextItem>();
        t->rect = rectOf(s);
        const TextStyle& st = styles_[s.tag >> 2];
        t->font = st.font;
        t->foreColor = st.foreColor;
        t->backColor = st.backColor;
        t->hAlign = HAlign(st.hAlign);
        t->vAlign = VAlign(st.vAlign);
        t->rightToLeft = st.flags & 1;
        t->wordWrap = st.flags & 2;
        const char* bytes = nullptr;
        std::uint32_t n = 0;
        poolText(pool_, s.ref, &bytes, &n);
        if (n == 0) {
            t->text.resize(0);
            break;
        }
        // Decoded into the string's own buffer when it has one to spare (forEachItem reuses
        // one item), else into a new one.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const qsizetype room = utf8.requiredSpace(qsizetype(n));
        t->text.resize(room);
        QChar* begin = t->text.data();
        QChar* end = utf8.appendToBuffer(begin, QByteArrayView(bytes, qsizetype(n)));
        t->text.truncate(end - begin);
        break;
    }
    case ItemKind::Line: {
        const Pen& p = pens_[s.ref];
        out = LineItem{QPointF(s.x1, s.y1), QPointF(s.x2, s.y2), p.width, std::uint32_t(p.lineColor), p.style};
        break;
    }
    case ItemKind::Shape: {
        const Pen& p = pens_[s.ref];
        out = ShapeItem{rectOf(s), p.shape, p.width, p.lineColor, p.fillColor, p.style};
        break;
    }
    case ItemKind::Image:
        out = ImageItem{rectOf(s), pictures_[s.ref], std::uint8_t(s.tag >> 2)};
        break;
    }
}

Item Page::item(int i) const
{
    Item out;
    decodeInto(slots_.at(size_t(i)), out);
    return out;
}

std::vector<Item> Page::items() const
{
    std::vector<Item> out(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        decodeInto(slots_[i], out[i]);
    return out;
}

QString Page::textAt(int i) const
{
    const Slot& s = slots_.at(size_t(i));
    if (kindOf(s) != std::uint32_t(ItemKind::Text))
        return QString();
    const char* bytes = nullptr;
    std::uint32_t n = 0;
    poolText(pool_, s.ref, &bytes, &n);
    return QString::fromUtf8(bytes, qsizetype(n));
}

void Page::add(const Item& item)
{
    takeSpare(slots_, spare().slots);
    slots_.push_back(encode(item));
}

void Page::replace(int i, const Item& item)
{
    Slot& old = slots_.at(size_t(i));
    const bool hadText = kindOf(old) == std::uint32_t(ItemKind::Text);
    const Slot s = encode(item);
    slots_[size_t(i)] = s;
    if (hadText)
        compactPool();
}

void Page::erase(int first, int last)
{
    first = std::clamp(first, 0, itemCount());
    last = std::clamp(last, first, itemCount());
    if (first == last)
        return;
    bool texts = false;
    for (int i = first; i < last && !texts; ++i)
        texts = kindOf(slots_[size_t(i)]) == std::uint32_t(ItemKind::Text);
    slots_.erase(slots_.begin() + first, slots_.begin() + last);
    if (texts)
        compactPool();
}

void Page::clear()
{
    forgetTexts();
    styleIndex_.clear();
    penIndex_.clear();
    slots_.clear();
    styles_.clear();
    pens_.clear();
    pictures_.clear();
    pool_.clear();
}

void Page::compactPool()
{
    // The texts still referred to, in the order of their items, each once, copied back into
    // the pool's own buffer; the text index is built anew over them.
    std::vector<char>& pool = spare().scratch;
    pool.clear();
    emptyTextIndex();
    for (Slot& s : slots_) {
        if (kindOf(s) != std::uint32_t(ItemKind::Text))
            continue;
        const char* bytes = nullptr;
        std::uint32_t n = 0;
        poolText(pool_, s.ref, &bytes, &n);
        const char* from = pool_.data() + s.ref;
        const auto ref = std::uint32_t(pool.size());
        pool.insert(pool.end(), from, bytes + n);
        s.ref = shareLast(pool, ref);
    }
    pool_.assign(pool.begin(), pool.end());
}

void Page::squeeze()
{
    // The palettes' search indexes serve filling only; another add() builds them again.
    // (Swapped with empty vectors: assigning {} would keep their buffers.)
    std::vector<std::uint32_t>().swap(styleIndex_);
    std::vector<std::uint32_t>().swap(penIndex_);
    if (textIndex_.capacity() > spare().textIndex.capacity() && textIndex_.capacity() * sizeof(TextEntry) <= kSpareBytes)
        textIndex_.swap(spare().textIndex);
    std::vector<TextEntry>().swap(textIndex_);
    indexedTexts_ = 0;
    keepExact(slots_, spare().slots);
    keepExact(pool_, spare().pool);
    styles_.shrink_to_fit();
    pens_.shrink_to_fit();
    pictures_.shrink_to_fit();
}

size_t Page::storageBytes() const
{
    return slots_.capacity() * sizeof(Slot) + styles_.capacity() * sizeof(TextStyle) +
           pens_.capacity() * sizeof(Pen) + pictures_.capacity() * sizeof(QByteArray) + pool_.capacity() +
           (styleIndex_.capacity() + penIndex_.capacity()) * sizeof(std::uint32_t) + textIndex_.capacity() * sizeof(TextEntry);
}

bool Page::assign(std::vector<Slot> slots, std::vector<TextStyle> styles, std::vector<Pen> pens,
                  std::vector<QByteArray> pictures, std::vector<char> pool)
{
    auto refuse = [this] {
        clear();
        return false;
    };
    if (pool.size() > std::numeric_limits<std::uint32_t>::max())
        return refuse();
    for (const TextStyle& st : styles)
        if (st.hAlign > 3 || st.vAlign > 2 || st.flags > 3 || st.font < 0)
            return refuse();
    for (const Pen& p : pens)
        if (!std::isfinite(p.width) || p.style > 4 || p.shape > 2)
            return refuse();
    for (const Slot& s : slots) {
        const std::uint32_t extra = s.tag >> 2;
        switch (ItemKind(kindOf(s))) {
        case ItemKind::Text: {
            const char* bytes = nullptr;
            std::uint32_t n = 0;
            if (extra >= styles.size() || !poolText(pool, s.ref, &bytes, &n))
                return refuse();
            break;
        }
        case ItemKind::Line:
        case ItemKind::Shape:
            if (extra != 0 || s.ref >= pens.size())
                return refuse();
            break;
        case ItemKind::Image:
            if (extra > 2 || s.ref >= pictures.size())
                return refuse();
            break;
        }
    }
    styleIndex_.clear();
    penIndex_.clear();
    forgetTexts();
    slots_ = std::move(slots);
    styles_ = std::move(styles);
    pens_ = std::move(pens);
    pictures_ = std::move(pictures);
    pool_ = std::move(pool);
    return true;
}

} // namespace zt::engine
