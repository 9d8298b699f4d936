// How a page keeps its items: every kind and every field back as it was added, in drawing
// order, through the page's own storage and through .rdf files of this version and the last.

#include "engine_support.h"

#include "platform/com/error.h"
#include "platform/engine/rdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using namespace zt::engine;

namespace {

QByteArray picture(QColor colour)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

TextItem text(QRectF rect, const QString& s, int font = 0)
{
    TextItem t;
    t.rect = rect;
    t.text = s;
    t.font = font;
    return t;
}

// Items of every kind with every value their fields take, in whole twips.
std::vector<Item> everyKind(const QByteArray& logo)
{
    std::vector<Item> items;
    int n = 0;
    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right, HAlign::Justify})
        for (VAlign v : {VAlign::Top, VAlign::Middle, VAlign::Bottom})
            for (int flags = 0; flags < 4; ++flags, ++n) {
                TextItem t = text(QRectF(100 * n, -50 + 37 * n, 900 + n, 250 + n % 7),
                                  QStringLiteral("متن %1 كالاي يك").arg(n), n % 2);
                t.hAlign = h;
                t.vAlign = v;
                t.rightToLeft = flags & 1;
                t.wordWrap = flags & 2;
                t.foreColor = std::uint32_t(0x010203 * n) & 0xFFFFFFu;
                t.backColor = n % 3 == 0 ? -1 : n % 3 == 1 ? 0 : 0xFFFFFF;
                items.emplace_back(t);
            }
    for (std::uint8_t s = 0; s <= 4; ++s)
        items.emplace_back(LineItem{QPointF(10 * s, 2000), QPointF(9000, 2000 + 300 * s), 7.5 + s,
                                    0x0000FFu << (8 * (s % 3)), s});
    for (std::uint8_t s = 0; s <= 2; ++s)
        for (std::int64_t line : {std::int64_t(-1), std::int64_t(0), std::int64_t(0xABCDEF)})
            items.emplace_back(ShapeItem{QRectF(500 * s, 4000, 400, 300), s, 15.25 * (s + 1), line,
                                         line == 0 ? -1 : 0xE0E0E0, std::uint8_t(4 - s)});
    for (std::uint8_t m = 0; m <= 2; ++m)
        items.emplace_back(ImageItem{QRectF(1000 * m, 6000, 480, 240), logo, m});
    items.emplace_back(text(QRectF(0, 0, 500, 250), QString()));   // an empty text with a back colour
    std::get<TextItem>(items.back()).backColor = 0x00FF00;
    return items;
}

void expectSameItems(const std::vector<Item>& got, const std::vector<Item>& want, const char* where)
{
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(got[i] == want[i]) << where << ": item " << i;
}

Document documentOf(std::vector<Item> items, const QString& title = QStringLiteral("سند"))
{
    Document d;
    d.title = title;
    d.fonts = {FontSpec{}, FontSpec{QStringLiteral("Tahoma"), 12.5, true, true, true, true}};
    Page p(QSizeF(11906, 16838));
    for (const Item& it : items)
        p.add(it);
    d.pages.push_back(std::move(p));
    return d;
}

QByteArray withPayloadCrc(QByteArray b)
{
    const std::uint32_t c = crc32(b.constData() + 24, b.size() - 24);
    std::memcpy(b.data() + 20, &c, 4);
    return b;
}

} // namespace

TEST(PageStorage, EveryKindAndFieldComesBackInDrawingOrder)
{
    const QByteArray logo = picture(Qt::blue);
    const std::vector<Item> items = everyKind(logo);
    const Document d = documentOf(items);
    const Page& page = d.pages[0];
    ASSERT_EQ(page.itemCount(), int(items.size()));
    expectSameItems(page.items(), items, "items()");
    std::vector<Item> seen;
    page.forEachItem([&seen](const Item& it) { seen.push_back(it); });
    expectSameItems(seen, items, "forEachItem");
    for (int i = 0; i < page.itemCount(); ++i) {
        EXPECT_EQ(int(page.kindAt(i)), int(items[size_t(i)].index())) << i;
        EXPECT_TRUE(page.item(i) == items[size_t(i)]) << i;
    }
    // Styles, pens and the picture are kept once each.
    EXPECT_EQ(page.textStyles().size(), 49u);
    EXPECT_EQ(page.pens().size(), 5u + 9u);
    ASSERT_EQ(page.pictures().size(), 1u);
    EXPECT_EQ(page.pictures()[0].constData(), logo.constData());   // shared, not copied

    // The same through a report document, in memory and in a file.
    expectSameItems(decodeDocument(encodeDocument(d)).pages.at(0).items(), items, "encoded");
    QTemporaryDir dir;
    saveDocument(d, dir.filePath("all.rdf"));
    const Document back = loadDocument(dir.filePath("all.rdf"));
    EXPECT_EQ(back.fonts, d.fonts);
    EXPECT_EQ(back.pages.at(0).size, page.size);
    expectSameItems(back.pages.at(0).items(), items, "saved and loaded");
}

TEST(PageStorage, GeometryIsKeptInWholeTwipsWithSharedEdgesKept)
{
    Page p;
    p.add(text(QRectF(100.4, 200.6, 1999.8, 300.5), QStringLiteral("x")));
    p.add(LineItem{QPointF(-0.5, 10.49), QPointF(20.5, 1e12), 15, 0, 0});
    const auto t = std::get<TextItem>(p.item(0));
    EXPECT_EQ(t.rect, QRectF(100, 201, 2000, 300));           // edges 100..2100, 201..501
    const auto l = std::get<LineItem>(p.item(1));
    EXPECT_EQ(l.from, QPointF(-1, 10));                         // halves away from zero
    EXPECT_EQ(l.to, QPointF(21, 2147483647.0));                 // beyond 32 bits: held at the limit

    // A box that ends where the next one begins still touches it, whatever the fractions.
    std::uint32_t seed = 7;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return double(seed >> 8) / double(1u << 24); };
    Page rows;
    double y = 1440;
    for (int i = 0; i < 500; ++i) {
        const double h = 200 + 300 * next();
        rows.add(text(QRectF(720 + next(), y, 3000 + next(), h), QStringLiteral("سطر")));
        y += h;
    }
    for (int i = 1; i < rows.itemCount(); ++i)
        EXPECT_EQ(std::get<TextItem>(rows.item(i)).rect.top(), std::get<TextItem>(rows.item(i - 1)).rect.bottom()) << i;
}

TEST(PageStorage, PersianAndOtherTextsAreKeptExactly)
{
    const QString texts[] = {
        QString::fromUtf8("مي\u200Cشود و نمي\u200Cتوان"),             // zero-width non-joiner
        QString::fromUtf8("كالاي يدكي ك ي"),                           // Arabic kaf and yeh, as written
        QString::fromUtf8("کالای ی ک"),                                 // and the Persian letters, distinct
        QString::fromUtf8("۱۲۳۴ ٤٥٦ 789 1,234.50 ريال"),
        QString::fromUtf8("\u200Fراست\u200E left \u202Bمتن\u202C"),   // direction marks
        QString::fromUtf8("خط اول\r\nخط دوم\tستون"),
        QString::fromUtf8("😀 𝄞"),                                       // beyond 16 bits
        QString(),
        QString(70000, QChar(0x0643)),                                  // longer than 65535 bytes
    };
    Page p(QSizeF(11906, 16838));
    for (const QString& s : texts)
        p.add(text(QRectF(0, 0, 1000, 300), s));
    Document d = documentOf({});
    d.pages[0] = p;
    const Document back = decodeDocument(encodeDocument(d));
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const QString& want = texts[i];
        for (const Page* page : {static_cast<const Page*>(&p), &back.pages[0]}) {
            const QString got = std::get<TextItem>(page->item(i)).text;
            ASSERT_EQ(got.size(), want.size()) << i;
            EXPECT_EQ(std::memcmp(got.utf16(), want.utf16(), size_t(want.size()) * 2), 0) << i;
            EXPECT_EQ(page->textAt(i), want) << i;
        }
    }
    EXPECT_NE(texts[1], texts[2]);
    // The pool holds UTF-8: the kaf of the long text takes two bytes, not more.
    EXPECT_LT(p.textPool().size(), size_t(70000 * 2 + 400));
}

TEST(PageStorage, AThousandsOfItemsPageTakesChangesInPlace)
{
    // 30,000 items: texts in more colours than the style search looks at, lines and pictures.
    const QByteArray a = picture(Qt::red), b = picture(Qt::green);
    std::vector<Item> want;
    for (int i = 0; i < 30000; ++i) {
        if (i % 10 == 9) {
            want.emplace_back(LineItem{QPointF(0, i), QPointF(9000, i), 15, std::uint32_t(i % 3), 0});
        } else if (i % 1000 == 500) {
            want.emplace_back(ImageItem{QRectF(0, i, 480, 240), i % 2000 == 500 ? a : b, 1});
        } else {
            TextItem t = text(QRectF(i % 7 * 1000, i, 1000, 250), QStringLiteral("رديف %1").arg(i));
            t.foreColor = std::uint32_t(i % 500);
            want.emplace_back(t);
        }
    }
    Page p;
    for (const Item& it : want)
        p.add(it);
    p.squeeze();
    expectSameItems(p.items(), want, "added");
    EXPECT_EQ(p.pictures().size(), 2u);
    EXPECT_LE(p.textStyles().size(), 600u);
    // Records, styles and texts: well under the 88 bytes a variant slot took before its text.
    EXPECT_LT(p.storageBytes(), size_t(30000 * 40));

    // Replacing keeps the place; erasing keeps the order of the rest and gives back the texts.
    Item changed = text(QRectF(1, 2, 3, 4), QStringLiteral("جاي ديگر"));
    p.replace(123, changed);
    want[123] = changed;
    const size_t poolBefore = p.textPool().size();
    p.erase(1000, 21000);
    want.erase(want.begin() + 1000, want.begin() + 21000);
    expectSameItems(p.items(), want, "changed");
    EXPECT_LT(p.textPool().size(), poolBefore / 2);
    expectSameItems(decodeDocument(encodeDocument(documentOf(want))).pages[0].items(), want, "saved");
    p.erase(0, p.itemCount());
    EXPECT_TRUE(p.isEmpty());
    EXPECT_TRUE(p.textPool().empty());
}

// The bytes a set of distinct texts takes in a pool: each its LEB128 length and its UTF-8.
size_t poolBytesOf(const std::vector<QString>& texts)
{
    std::vector<QByteArray> distinct;
    for (const QString& t : texts) {
        const QByteArray b = t.toUtf8();
        if (std::find(distinct.begin(), distinct.end(), b) == distinct.end())
            distinct.push_back(b);
    }
    size_t n = 0;
    for (const QByteArray& b : distinct)
        n += size_t(b.size()) + (b.size() < 128 ? 1 : b.size() < 16384 ? 2 : 3);
    return n;
}

std::vector<QString> textsOf(const std::vector<Item>& items)
{
    std::vector<QString> out;
    for (const Item& it : items)
        if (const auto* t = std::get_if<TextItem>(&it))
            out.push_back(t->text);
    return out;
}

TEST(PageStorage, EqualTextsAreKeptOnceWhereverTheyAreShown)
{
    // A report's columns repeat row after row; 1,200 distinct texts (past what the first text
    // index holds), each shown three times among lines, with texts that begin or end another,
    // a long one, an empty one with a back colour, and a text in two scripts.
    const QString longText = QString(300, QChar(0x643));
    std::vector<QString> kinds = {QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("1"), QStringLiteral("انبار مركزي"),
                                  QStringLiteral("انبار"), longText, QString(), QStringLiteral("02/01/01 كالا")};
    for (int i = 0; i < 1200; ++i)
        kinds.push_back(QStringLiteral("كالا %1").arg(i));
    std::vector<Item> want;
    for (int round = 0; round < 3; ++round)
        for (size_t k = 0; k < kinds.size(); ++k) {
            TextItem t = text(QRectF(double(k % 19) * 700, double(round * 40 + k % 37) * 280, 700, 280), kinds[k], int(k % 2));
            if (kinds[k].isEmpty())
                t.backColor = 0xE0E0E0;
            want.emplace_back(t);
            if (k % 50 == 0)
                want.emplace_back(LineItem{QPointF(0, double(k)), QPointF(9000, double(k)), 15, 0, 0});
        }
    Document d = documentOf(want);
    Page& p = d.pages[0];
    expectSameItems(p.items(), want, "added");
    EXPECT_EQ(p.textPool().size(), poolBytesOf(kinds));

    // The file keeps the shared texts as they are, and a page read back shares too.
    Document back = decodeDocument(encodeDocument(d));
    expectSameItems(back.pages[0].items(), want, "saved");
    p.squeeze();
    for (Page* page : {&p, &back.pages[0]}) {
        const size_t before = page->textPool().size();
        page->add(text(QRectF(0, 0, 100, 100), QStringLiteral("كالا 7")));
        page->add(text(QRectF(0, 0, 100, 100), longText));
        EXPECT_EQ(page->textPool().size(), before);
        page->add(text(QRectF(0, 0, 100, 100), QStringLiteral("كالا 1200")));
        EXPECT_GT(page->textPool().size(), before);
        EXPECT_EQ(page->textAt(page->itemCount() - 2), longText);
    }
    want.emplace_back(text(QRectF(0, 0, 100, 100), QStringLiteral("كالا 7")));
    want.emplace_back(text(QRectF(0, 0, 100, 100), longText));
    want.emplace_back(text(QRectF(0, 0, 100, 100), QStringLiteral("كالا 1200")));
    expectSameItems(p.items(), want, "added after squeezing");
    expectSameItems(back.pages[0].items(), want, "added after loading");

    // Replacing or erasing an item leaves the others that show its text as they were.
    p.replace(3, text(QRectF(1, 2, 3, 4), QStringLiteral("12")));
    want[3] = text(QRectF(1, 2, 3, 4), QStringLiteral("12"));
    p.erase(10, 1400);
    want.erase(want.begin() + 10, want.begin() + 1400);
    expectSameItems(p.items(), want, "changed");
    EXPECT_EQ(p.textPool().size(), poolBytesOf(textsOf(want)));
    p.add(text(QRectF(0, 0, 100, 100), QStringLiteral("انبار مركزي")));
    want.emplace_back(text(QRectF(0, 0, 100, 100), QStringLiteral("انبار مركزي")));
    EXPECT_EQ(p.textPool().size(), poolBytesOf(textsOf(want)));
    expectSameItems(decodeDocument(encodeDocument(documentOf(want))).pages[0].items(), want, "saved after changes");
    // Squeezed, the page keeps no text index.
    p.squeeze();
    EXPECT_EQ(p.storageBytes(), p.slots().size() * sizeof(Page::Slot) + p.textPool().size() +
                                    p.textStyles().size() * sizeof(Page::TextStyle) + p.pens().size() * sizeof(Page::Pen));
}

TEST(PageStorage, APoolThatKeepsEqualTextsTwiceIsRead)
{
    // Files written before texts were shared keep each item's text apart: they load, and what
    // is added to such a page shares the first copy.
    auto slot = [](std::uint32_t ref, std::int32_t y) { return Page::Slot{0, y, 100, y + 100, ref, 0}; };
    const std::vector<char> pool = {2, 'a', 'b', 2, 'a', 'b', 0};
    Page p;
    ASSERT_TRUE(p.assign({slot(0, 0), slot(3, 100), slot(6, 200)}, {Page::TextStyle{}}, {}, {}, pool));
    p.add(text(QRectF(0, 300, 100, 100), QStringLiteral("ab")));
    p.add(text(QRectF(0, 400, 100, 100), QString()));
    EXPECT_EQ(p.textPool().size(), pool.size());
    for (int i = 0; i < p.itemCount(); ++i)
        EXPECT_EQ(p.textAt(i), i == 2 || i == 4 ? QString() : QStringLiteral("ab")) << i;
    p.erase(0, 1);
    EXPECT_EQ(p.textPool().size(), size_t(4));
}

TEST(PageStorage, VersionOneDocumentsAreStillRead)
{
    // A file written by the version 1 writer: one tagged record per item, geometry in f64.
    QFile f(QStringLiteral(ZT_ENGINE_TEST_DATA "/document_v1.rdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    std::uint16_t version = 0;
    std::memcpy(&version, bytes.constData() + 8, 2);
    ASSERT_EQ(version, 1);
    const Document d = decodeDocument(bytes);

    EXPECT_EQ(d.title, QString::fromUtf8("سند نسخه يك"));
    EXPECT_EQ(d.fonts, (std::vector<FontSpec>{FontSpec{}, FontSpec{QStringLiteral("Tahoma"), 12.5, true, true, true, true}}));
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.pages[0].size, QSizeF(11906, 16838));
    EXPECT_EQ(d.pages[1].size, QSizeF(16838, 11906));
    const QByteArray png = picture(QColor(0, 0, 255));

    std::vector<Item> first;
    TextItem a = text(QRectF(1000, 720, 9000, 400), QString::fromUtf8("گزارش موجودي كالا مي\u200Cشود"), 1);
    a.foreColor = 0x00112233;
    a.backColor = 0x00C0FFEE;
    a.hAlign = HAlign::Center;
    a.vAlign = VAlign::Middle;
    a.rightToLeft = true;
    a.wordWrap = false;
    first.emplace_back(a);
    TextItem b = text(QRectF(100, 201, 2000, 300), QStringLiteral("1,234.50"));   // f64 100.4, 200.6, 1999.8, 300
    b.hAlign = HAlign::Right;
    b.vAlign = VAlign::Bottom;
    first.emplace_back(b);
    TextItem c = text(QRectF(0, 0, 500, 250), QString());
    c.backColor = 0;
    c.hAlign = HAlign::Justify;
    first.emplace_back(c);
    for (std::uint8_t s = 0; s <= 4; ++s)
        first.emplace_back(LineItem{QPointF(100, 1000 + s * 100), QPointF(9000, 1000 + s * 100 + 50), 15.0 + s,
                                    0x000000FFu << (s % 3 * 8), s});
    for (std::uint8_t s = 0; s <= 2; ++s)
        first.emplace_back(ShapeItem{QRectF(200 * s, 2000, 150, 100), s, 10.0 + s,
                                     s == 1 ? -1 : 0x00ABCDEF, s == 2 ? -1 : 0x00E0E0E0, std::uint8_t(s + 1)});
    first.emplace_back(ImageItem{QRectF(5000, 5000, 480, 240), png, 2});
    expectSameItems(d.pages[0].items(), first, "page 1");

    std::vector<Item> second;
    TextItem t2 = text(QRectF(720, 720, 4000, 600), QString::fromUtf8("سطر اول\nسطر دوم ي ك"));
    t2.rightToLeft = true;
    second.emplace_back(t2);
    second.emplace_back(ImageItem{QRectF(0, 0, 1440, 720), png, 1});
    expectSameItems(d.pages[1].items(), second, "page 2");
    // The picture of both pages is one picture again.
    EXPECT_EQ(d.pages[0].pictures()[0].constData(), d.pages[1].pictures()[0].constData());

    ASSERT_EQ(d.contents.size(), 2u);
    EXPECT_EQ(d.contents[0].text, QString::fromUtf8("گروه يك"));
    EXPECT_EQ(d.contents[1].page, 1);
    EXPECT_EQ(d.contents[1].level, 1);

    // Saved again, it is a file of this version with the same items.
    const QByteArray again = encodeDocument(d);
    std::memcpy(&version, again.constData() + 8, 2);
    EXPECT_EQ(version, kRdfVersion);
    expectSameItems(decodeDocument(again).pages[0].items(), first, "saved again");

    // The checksum reads eight bytes at a time: the same CRC-32 as byte by byte, at every length.
    EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
    for (qsizetype n = 0; n <= 40; ++n) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (qsizetype i = 0; i < n; ++i) {
            c ^= std::uint8_t(bytes[i]);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        EXPECT_EQ(crc32(bytes.constData(), n), c ^ 0xFFFFFFFFu) << n;
    }

    // Cut short or with a flipped byte, the old file is refused like a new one.
    EXPECT_THROW(decodeDocument(bytes.left(bytes.size() - 1)), zt::com::Error);
    QByteArray flipped = bytes;
    flipped[200] = char(flipped[200] ^ 1);
    EXPECT_THROW(decodeDocument(flipped), zt::com::Error);
}

// Pages with nothing in one of their buffers: no items at all, no texts (an empty text pool),
// only an empty text. Loading them once copied from a null pointer (undefined behaviour that
// the sanitizers report); each comes back as it was written.
TEST(PageStorage, PagesWithNoItemsOrNoTextsComeBack)
{
    Document d = documentOf({});
    d.pages.emplace_back(QSizeF(16838, 11906));
    d.pages.back().add(LineItem{QPointF(0, 0), QPointF(100, 100), 15, 0, 0});
    d.pages.back().add(ShapeItem{QRectF(0, 0, 500, 500), 0, 15, 0, -1, 0});
    d.pages.emplace_back(QSizeF(11906, 16838));
    d.pages.back().add(text(QRectF(0, 0, 500, 250), QString()));
    const Document back = decodeDocument(encodeDocument(d));
    ASSERT_EQ(back.pages.size(), d.pages.size());
    for (size_t i = 0; i < d.pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.pages[i].itemCount(), d.pages[i].itemCount());
        EXPECT_EQ(back.pages[i].size, d.pages[i].size);
        std::vector<Item> got, want;
        back.pages[i].forEachItem([&](const Item& it) { got.push_back(it); });
        d.pages[i].forEachItem([&](const Item& it) { want.push_back(it); });
        expectSameItems(got, want, "page");
    }
}

TEST(PageStorage, PartsThatDoNotFitTogetherAreRefused)
{
    // One page of one text "ab" in style 0 of font 0. The page ends: pool (count 4, 3 bytes),
    // item count (4), the record (24: edges 16, text offset 4, tag 4); then the contents count.
    Document d = documentOf({text(QRectF(0, 0, 100, 100), QStringLiteral("ab"))});
    const QByteArray good = encodeDocument(d);
    ASSERT_NO_THROW(decodeDocument(good));
    const qsizetype itemAt = good.size() - 4 - 24, poolAt = itemAt - 4 - 3;
    ASSERT_EQ(good.mid(poolAt, 3), QByteArray("\x02" "ab"));
    struct Case { const char* what; qsizetype at; char value; };
    const Case cases[] = {
        {"a text longer than the pool", poolAt, char(3)},
        {"a length running into the text", poolAt, char(0x82)},
        {"a text starting past the pool", itemAt + 16, char(3)},
        {"a style that is not there", itemAt + 20, char(4)},      // kind text, style 1
        {"a picture that is not there", itemAt + 20, char(3)},    // kind picture, picture 0 of none
        {"a line with a style of its own", itemAt + 20, char(1 | 1 << 2)},
    };
    for (const Case& c : cases) {
        QByteArray b = good;
        b[c.at] = c.value;
        try {
            decodeDocument(withPayloadCrc(b));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const zt::com::Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("خراب"))) << c.what;
        }
    }
    // A style naming a font the document does not have.
    Document bad = d;
    bad.fonts.resize(1);
    Page p(QSizeF(100, 100));
    p.add(text(QRectF(0, 0, 1, 1), QStringLiteral("x"), 1));
    bad.pages[0] = p;
    EXPECT_THROW(decodeDocument(encodeDocument(bad)), zt::com::Error);
    // And a version this reader does not know, older or newer.
    for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(kRdfVersion + 1)}) {
        QByteArray b = good;
        std::memcpy(b.data() + 8, &v, 2);
        try {
            decodeDocument(b);
            ADD_FAILURE() << v;
        } catch (const zt::com::Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("نسخه"))) << v;
        }
    }
}
