/*
 * Builds an Excel workbook in memory as a stream of records inside a compound file. Sheets gather
 * cells under a combined row and column key, each cell with an index into the workbook's styles.
 * toBytes first turns styles and texts into tables of colours, fonts, formats and shared strings,
 * then writes the global records, which refer to those tables by index, and after them one block
 * of records per sheet. Sheet offsets are known only at that stage, so they are patched into the
 * global part before compoundFile wraps the stream in sectors.
 */
#include "platform/engine/export/xls_writer.h"

#include "platform/com/error.h"
#include "platform/runtime/file_writer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zt::engine::xls {
namespace {

const QString Source = QStringLiteral("Zentrove.ExcelExport");

// ---------------------------------------------------------------------------------------------
// Little-endian byte building.

struct Bytes {
    QByteArray d;
    // Keeps the low 8 bits and drops the rest without notice, as u16 does above 16 bits, so
    // callers bring values into range first.
    void u8(unsigned v) { d.append(char(v & 0xFF)); }
    void u16(unsigned v) { u8(v); u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    // Takes the bits of the double as an integer and writes the low half first, so the result does
    // not depend on the machine's byte order.
    void f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(std::uint32_t(bits));
        u32(std::uint32_t(bits >> 32));
    }
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void raw(const QByteArray& b) { d.append(b); }
    int size() const { return int(d.size()); }
};

// The text as well-formed UTF-16, at most `limit` units: a lone surrogate (a high one not
// followed by a low one, a low one not after a high one) becomes U+FFFD, and a cut falls before
// a surrogate pair rather than between its halves. Readers refuse a whole workbook for one
// ill-formed string.
QString wellFormed(const QString& s, qsizetype limit)
{
    QString t;
    const qsizetype n = s.size();
    t.reserve(std::min(n, limit));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode());
        const qsizetype width = pair ? 2 : 1;
        // Checked before appending, so a pair is taken whole or not at all: with a limit of 3, two
        // letters followed by a pair give 2 units.
        if (t.size() + width > limit)
            break;
        if (pair) {
            t.append(s[i]);
            t.append(s[++i]);
        } else if (QChar::isSurrogate(u)) {
            t.append(QChar(QChar::ReplacementCharacter));
        } else {
            t.append(s[i]);
        }
    }
    return t;
}

// Decides between one and two bytes per character for a whole string: a single character above
// U+00FF makes all of it wide.
bool fitsLatin1(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The flag byte written before the characters must agree with wide. Narrow output keeps only the
// low byte of each unit, so it is right only for text that passes fitsLatin1.
void chars(Bytes& b, const QString& s, bool wide)
{
    if (wide)
        b.utf16(s);
    else
        for (QChar c : s)
            b.u8(c.unicode());
}

// ShortXLUnicodeString: 1-byte length, flags, characters.
void shortString(Bytes& b, const QString& s)
{
    const QString t = wellFormed(s, 255);
    const bool wide = !fitsLatin1(t);
    // The length counts UTF-16 units, not bytes, and the cut at 255 keeps it within its single
    // byte.
    b.u8(t.size());
    b.u8(wide ? 1 : 0);
    chars(b, t, wide);
}

// XLUnicodeString: 2-byte length, flags, characters.
void longString(Bytes& b, const QString& text)
{
    const QString s = wellFormed(text, 65535);
    const bool wide = !fitsLatin1(s);
    b.u16(s.size());
    b.u8(wide ? 1 : 0);
    chars(b, s, wide);
}

// The most data one record may carry. record() does not check it; writeSst is the one that splits
// its data by this limit.
constexpr int MaxRecordData = 8224;

void record(Bytes& out, unsigned type, const QByteArray& data)
{
    out.u16(type);
    out.u16(data.size());
    out.raw(data);
}

// ---------------------------------------------------------------------------------------------
// Colours: the 56 slots of the workbook palette (indexes 8 to 63).

const std::uint32_t DefaultPalette[56] = {   // 0xRRGGBB
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Swaps the outer bytes and leaves green in place: 0x0000FF, red in BGR, becomes 0xFF0000. Style
// colours are BGR while Palette works in RGB, so they pass through here both when collected and
// when looked up.
std::uint32_t bgrToRgb(std::uint32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Maps RGB colours to workbook colour indexes. The first 56 distinct wanted colours overwrite the
// default slots from the front; later ones get no slot of their own and indexOf gives them the
// nearest match. The same object must serve the fonts, the fills and the palette record, or the
// indexes would point at other colours.
class Palette {
public:
    explicit Palette(const std::vector<std::uint32_t>& wantedRgb)
    {
        std::copy(std::begin(DefaultPalette), std::end(DefaultPalette), slots_);
        int next = 0;
        for (std::uint32_t c : wantedRgb) {
            if (next < 56 && !index_.contains(c)) {
                slots_[next] = c;
                index_.insert(c, 8 + next);
                ++next;
            }
        }
    }
    int indexOf(std::uint32_t rgb) const
    {
        if (auto it = index_.find(rgb); it != index_.end())
            return *it;
        // No exact slot: take the smallest squared distance over red, green and blue. On a tie the
        // lower slot wins, since only a strictly smaller distance replaces the best one.
        int best = 0;
        long bestDist = -1;
        for (int i = 0; i < 56; ++i) {
            const long dr = long((slots_[i] >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
            const long dg = long((slots_[i] >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
            const long db = long(slots_[i] & 0xFF) - long(rgb & 0xFF);
            const long dist = dr * dr + dg * dg + db * db;
            if (bestDist < 0 || dist < bestDist) {
                bestDist = dist;
                best = i;
            }
        }
        return 8 + best;
    }
    QByteArray record() const
    {
        Bytes b;
        b.u16(56);
        for (std::uint32_t c : slots_) {
            b.u8(c >> 16);
            b.u8(c >> 8);
            b.u8(c);
            b.u8(0);
        }
        return b.d;
    }

private:
    std::uint32_t slots_[56];
    QHash<std::uint32_t, int> index_;
};

// ---------------------------------------------------------------------------------------------
// Number formats: the built-in ones by index, the others written as FORMAT records.

int builtInFormat(const QString& f)
{
    // The -1 for a format not listed here tells toBytes to write it as a custom format numbered
    // from 164.
    static const QHash<QString, int> builtIn = {
        {QString(), 0},          {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1},
        {QStringLiteral("0.00"), 2}, {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4},
        {QStringLiteral("0%"), 9}, {QStringLiteral("0.00%"), 10}, {QStringLiteral("@"), 49},
    };
    return builtIn.value(f, -1);
}

QByteArray fontRecord(const Font& f, const Palette& palette)
{
    Bytes b;
    // The size is stored in twentieths of a point: 11 points give 220. The clamp keeps the result
    // between 20 and 8180, well inside 16 bits.
    b.u16(unsigned(std::lround(std::clamp(f.pointSize, 1.0, 409.0) * 20)));
    b.u16((f.bold ? 0x01 : 0) | (f.italic ? 0x02 : 0) | (f.strikeOut ? 0x08 : 0));   // bit 0: older readers' bold
    // A negative colour means none was chosen, so a fixed value is written instead of a palette
    // index. toBytes leaves such colours out of the palette by the same test.
    b.u16(f.color < 0 ? 0x7FFF : palette.indexOf(bgrToRgb(std::uint32_t(f.color))));
    b.u16(f.bold ? 700 : 400);
    b.u16(0);                         // no super- or subscript
    b.u8(f.underline ? 1 : 0);
    b.u8(0);                          // family
    b.u8(178);                        // Arabic character set: Persian fonts chosen as such
    b.u8(0);
    shortString(b, f.family);
    return b.d;
}

// One XF record. `style` XFs are the fifteen built-in style records every workbook carries.
QByteArray xfRecord(int font, int format, bool style, const CellStyle* cs, const Palette& palette)
{
    Bytes b;
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);   // locked; a style XF has no parent (0xFFF)
    unsigned align = 0;
    unsigned order = 0;
    // cs is null for the style XFs, which therefore get neutral alignment and no fill. The numeric
    // value of hAlign goes straight into the low three bits, below the wrap bit, so the enum's
    // values are part of the file format and must not be renumbered.
    if (cs) {
        align = unsigned(cs->hAlign) | (cs->wrap ? 0x08 : 0);
        order = cs->rightToLeft ? 2 : 0;
    }
    b.u8(align | (2 << 4));          // vertical: bottom
    b.u8(0);                          // no rotation
    b.u8(order << 6);
    b.u8(style ? 0x00 : 0xFC);        // the attributes this XF sets
    b.u32(0);                         // no borders
    const bool filled = cs && cs->fill >= 0;
    b.u32(filled ? (1u << 26) : 0);   // solid pattern when filled
    // Palette indexes run from 8 to 63 and so fit the 7 bits below the background index; 64 is
    // used when there is no fill.
    const unsigned fore = filled ? palette.indexOf(bgrToRgb(std::uint32_t(cs->fill))) : 64;
    b.u16(fore | (65u << 7));
    return b.d;
}

// Shared string table with its CONTINUE records, then the EXTSST index into it.
void writeSst(Bytes& out, const QStringList& strings, std::uint32_t totalRefs)
{
    const int base = out.size();
    std::vector<QByteArray> records(1);
    records[0].reserve(MaxRecordData);
    {
        Bytes h;
        h.u32(totalRefs);
        h.u32(std::uint32_t(strings.size()));
        records[0] = h.d;
    }
    // One index entry covers dsst strings, at least 8, chosen so that there are at most 128
    // entries: 2000 strings give 16 per entry and 125 entries. That keeps the index within one
    // record.
    const int dsst = std::max(8, int((strings.size() + 127) / 128));
    struct Bucket { std::uint32_t streamPos; unsigned inRecord; };
    std::vector<Bucket> buckets;
    int recordStart = base;   // stream offset of the current record's header
    auto newRecord = [&] {
        // Adds the 4-byte header and the data of the record being closed, so it must run before
        // the new record is appended.
        recordStart += 4 + records.back().size();
        records.emplace_back();
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString& s = strings[i];
        const bool wide = !fitsLatin1(s);
        const int charSize = wide ? 2 : 1;
        // The 3-byte string header and the first character must share a record. With 8220 bytes
        // used, a narrow string still fits its 3 + 1 bytes, while a wide one needs 3 + 2 and
        // starts a new record.
        if (records.back().size() + 3 + (s.isEmpty() ? 0 : charSize) > MaxRecordData)
            newRecord();
        if (i % dsst == 0) {
            const int at = records.back().size();
            // Both positions count the 4-byte record header: one from the start of the stream, the
            // other from the start of the record. The first string follows the two counts, so it
            // lies at base + 12 and at 12.
            buckets.push_back({std::uint32_t(recordStart + 4 + at), unsigned(4 + at)});
        }
        Bytes h;
        // The length must fit 16 bits; Sheet::setText has already cut texts to 32767 units and
        // made them well-formed.
        h.u16(s.size());
        h.u8(wide ? 1 : 0);
        records.back().append(h.d);
        int done = 0;
        while (done < s.size()) {
            int room = (MaxRecordData - records.back().size()) / charSize;
            // A reader decodes each record's characters on their own: a surrogate pair never
            // straddles two records.
            const bool pairAhead = room == 1 && s[done].isHighSurrogate();
            // The pair test is also what keeps the loop moving: with room for one unit before a
            // pair, the check below would reduce n to 0 and nothing would ever be consumed.
            if (room <= 0 || pairAhead) {
                newRecord();
                records.back().append(char(wide ? 1 : 0));   // continued characters' flags
                // The flag byte takes one byte of the new record, which leaves 8223 narrow or 4111
                // wide characters.
                room = (MaxRecordData - 1) / charSize;
            }
            int n = std::min(room, int(s.size()) - done);
            // The cut would fall inside a pair, so the high half waits for the next record
            // together with its low half.
            if (done + n < s.size() && s[done + n - 1].isHighSurrogate())
                --n;
            Bytes c;
            chars(c, s.mid(done, n), wide);
            records.back().append(c.d);
            done += n;
        }
    }
    for (size_t r = 0; r < records.size(); ++r)
        record(out, r == 0 ? 0x00FC : 0x003C, records[r]);
    Bytes ext;
    ext.u16(dsst);
    for (const Bucket& bk : buckets) {
        ext.u32(bk.streamPos);
        ext.u16(bk.inRecord);
        ext.u16(0);
    }
    record(out, 0x00FF, ext.d);
}

// Replaces characters not allowed in a sheet name with an underscore, so "a/b" becomes "a_b", and
// cuts to 31 units. A name of nothing but blanks becomes "Sheet". Uniqueness is left to
// Workbook::addSheet.
QString validSheetName(const QString& name)
{
    QString n = name;
    for (QChar& c : n)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    n = wellFormed(n, 31);
    if (n.trimmed().isEmpty())
        n = QStringLiteral("Sheet");
    return n;
}

// RK form of a number when it is exact, else nothing.
bool toRk(double v, std::uint32_t* rk)
{
    // Whole numbers in the signed 30-bit range are shifted left by two and tagged 2: 5 gives 22.
    if (std::isfinite(v) && v == std::floor(v) && v >= -536870912.0 && v <= 536870911.0) {
        *rk = (std::uint32_t(std::int32_t(v)) << 2) | 0x2;
        return true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // When the low 34 bits of the double are zero, its upper 30 bits hold the full value and the
    // tag is 0: 0.5 gives 0x3FE00000.
    if ((bits & 0x3FFFFFFFFULL) == 0) {
        *rk = std::uint32_t(bits >> 32) & 0xFFFFFFFCu;
        return true;
    }
    // Last comes a whole number of hundredths, tagged 3: 0.01 gives 7. The product is rounded, so
    // dividing back must return v itself. 1.1 * 100 is not whole in binary, so 1.1 goes out as a
    // NUMBER record.
    const double h = v * 100;
    if (std::isfinite(h) && h == std::floor(h) && h >= -536870912.0 && h <= 536870911.0
        && double(std::int32_t(h)) / 100 == v) {
        *rk = (std::uint32_t(std::int32_t(h)) << 2) | 0x3;
        return true;
    }
    return false;
}

// Writes the records of one sheet, from its opening record to EOF. xfOfStyle and sst must be built
// from the same workbook, as cells store only a style index and the text itself.
QByteArray sheetStream(const Sheet& sheet, bool first, const std::vector<int>& xfOfStyle,
                       const QHash<QString, int>& sst)
{
    Bytes out;
    {
        Bytes b;
        b.u16(0x0600);
        b.u16(0x0010);   // worksheet
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x06);
        record(out, 0x0809, b.d);
    }
    {
        Bytes b;
        b.u16(8);
        record(out, 0x0055, b.d);   // DEFCOLWIDTH
    }
    for (const auto& [col, width] : sheet.columnWidths()) {
        Bytes b;
        b.u16(col);
        b.u16(col);
        // Widths are stored in 1/256 of a character: 10.5 gives 2688. The clamp at 255 gives at
        // most 65280, which still fits 16 bits.
        b.u16(unsigned(std::lround(std::clamp(width, 0.0, 255.0) * 256)));
        b.u16(15);
        b.u16(0);
        b.u16(0);
        record(out, 0x007D, b.d);
    }
    {
        int rowMin = 0, rowMax = 0, colMin = 0, colMax = 0;
        // The maxima are one past the last used row and column, and an empty sheet gives four
        // zeros. The row range comes from the first and last key, which relies on cells() being
        // ordered by key; columns need the full scan.
        if (!sheet.cells().empty()) {
            rowMin = int(sheet.cells().begin()->first >> 8);
            rowMax = int(sheet.cells().rbegin()->first >> 8) + 1;
            colMin = 255;
            for (const auto& [key, cell] : sheet.cells()) {
                colMin = std::min(colMin, int(key & 0xFF));
                colMax = std::max(colMax, int(key & 0xFF) + 1);
            }
        }
        Bytes b;
        b.u32(rowMin);
        b.u32(rowMax);
        b.u16(colMin);
        b.u16(colMax);
        b.u16(0);
        record(out, 0x0200, b.d);   // DIMENSIONS
    }
    for (const auto& [key, cell] : sheet.cells()) {
        const unsigned row = key >> 8, col = key & 0xFF;
        // at() throws for a style index the workbook does not have, so a bad index stops the
        // export instead of pointing at a missing format.
        const unsigned xf = xfOfStyle.at(cell.style);
        Bytes b;
        b.u16(row);
        b.u16(col);
        b.u16(xf);
        if (const auto* text = std::get_if<QString>(&cell.value)) {
            // value() would return 0 for an unknown text and show the wrong string; toBytes
            // prevents that by entering the texts of all sheets into sst first.
            b.u32(sst.value(*text));
            record(out, 0x00FD, b.d);   // LABELSST
        } else if (const auto* num = std::get_if<double>(&cell.value)) {
            std::uint32_t rk;
            if (toRk(*num, &rk)) {
                b.u32(rk);
                record(out, 0x027E, b.d);   // RK
            } else {
                b.f64(*num);
                record(out, 0x0203, b.d);   // NUMBER
            }
        } else {
            record(out, 0x0201, b.d);   // BLANK
        }
    }
    {
        Bytes b;
        unsigned flags = 0x0002 | 0x0004 | 0x0010 | 0x0020 | 0x0080;
        if (sheet.rightToLeft())
            flags |= 0x0040;
        // toBytes passes true for the first sheet alone, so exactly one sheet carries these bits.
        if (first)
            flags |= 0x0200 | 0x0400;
        b.u16(flags);
        b.u16(0);
        b.u16(0);
        b.u16(64);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        record(out, 0x023E, b.d);   // WINDOW2
    }
    record(out, 0x000A, {});   // EOF
    return out.d;
}

} // namespace

// ---------------------------------------------------------------------------------------------

void Sheet::put(int row, int column, Cell cell)
{
    // A cell outside the sheet is an error, unlike a width in setColumnWidth, because dropping it
    // would lose data. The message counts rows and columns from 1.
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        throw com::Error(com::Error::InvalidArgument, Source,
                         QStringLiteral("خانه (%1، %2) بيرون از محدوده برگه Excel است.")
                             .arg(row + 1)
                             .arg(column + 1));
    // The column takes the low 8 bits of the key and the row those above: row 2, column 3 gives
    // 515. sheetStream takes keys apart the same way. A second put at the same place replaces the
    // first cell.
    cells_[(std::uint32_t(row) << 8) | std::uint32_t(column)] = std::move(cell);
}

void Sheet::setNumber(int row, int column, double value, int style)
{
    put(row, column, {value, style});
}

void Sheet::setText(int row, int column, const QString& text, int style)
{
    // Cut here rather than on output, so the text stored in the cell is the very key toBytes and
    // sheetStream use for the shared strings.
    put(row, column, {wellFormed(text, 32767), style});
}

void Sheet::setBlank(int row, int column, int style)
{
    put(row, column, {Blank{}, style});
}

void Sheet::setColumnWidth(int column, double characters)
{
    // A column outside the sheet is ignored, since a width carries no data.
    if (column >= 0 && column < MaxColumns)
        widths_[column] = characters;
}

// Style 0 exists from the start, so cells can use it without addStyle; its font also becomes the
// workbook's default font.
Workbook::Workbook() : styles_{CellStyle{}} {}

// Returns the index of an equal style if there is one, so repeated calls with the same look add
// nothing. Indexes stay valid because styles are only appended here.
int Workbook::addStyle(const CellStyle& style)
{
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == style)
            return int(i);
    if (styles_.size() >= MaxStyles)
        return 0;   // the file format's limit of cell formats: the text stays, its look is plain
    styles_.push_back(style);
    return int(styles_.size() - 1);
}

Sheet& Workbook::addSheet(const QString& name)
{
    const QString base = validSheetName(name);
    QString n = base;
    auto taken = [this](const QString& candidate) {
        for (const auto& s : sheets_)
            if (s->name().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Names are compared without regard to case, and counting starts at 2: a second "Data" becomes
    // "Data (2)". The base is shortened to make room for the suffix, to 27 units for " (2)", so
    // the name stays within 31.
    for (int k = 2; taken(n); ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        n = wellFormed(base, 31 - suffix.size()) + suffix;
    }
    // Each sheet is allocated on its own, so the returned reference stays valid when further
    // sheets are added.
    sheets_.push_back(std::make_unique<Sheet>(n));
    return *sheets_.back();
}

QByteArray Workbook::toBytes() const
{
    // A workbook needs a sheet: an empty one stands in when none was added.
    const Sheet emptySheet(QStringLiteral("Sheet1"));
    // These pointers own nothing; emptySheet is declared before them and lives until the function
    // returns.
    std::vector<const Sheet*> sheets;
    for (const auto& sh : sheets_)
        sheets.push_back(sh.get());
    if (sheets.empty())
        sheets.push_back(&emptySheet);

    // Colours in order of first use, so the common ones get exact palette slots.
    std::vector<std::uint32_t> colours;
    for (const CellStyle& s : styles_) {
        if (s.font.color >= 0)
            colours.push_back(bgrToRgb(std::uint32_t(s.font.color)));
        if (s.fill >= 0)
            colours.push_back(bgrToRgb(std::uint32_t(s.fill)));
    }
    const Palette palette(colours);

    // Fonts: the default one four times (indexes 0-3; index 4 does not exist), then the others.
    std::vector<Font> fonts{styles_[0].font};
    std::vector<int> fontOfStyle;
    for (const CellStyle& s : styles_) {
        auto it = std::find(fonts.begin(), fonts.end(), s.font);
        // Taken before push_back, which may move the elements and invalidate the iterator. For a
        // font not listed yet it is already the index the font will get.
        int idx = int(it - fonts.begin());
        if (it == fonts.end())
            fonts.push_back(s.font);
        fontOfStyle.push_back(idx == 0 ? 0 : idx + 4);   // record 4 + k is index 5 + k
    }
    // Number formats.
    QStringList customFormats;
    std::vector<int> formatOfStyle;
    for (const CellStyle& s : styles_) {
        int f = builtInFormat(s.numberFormat);
        if (f < 0) {
            int k = int(customFormats.indexOf(s.numberFormat));
            if (k < 0) {
                customFormats << s.numberFormat;
                k = int(customFormats.size() - 1);
            }
            f = 164 + k;
        }
        formatOfStyle.push_back(f);
    }
    // Cell XFs follow the fifteen style XFs; style 0 is XF 15.
    std::vector<int> xfOfStyle;
    for (size_t i = 0; i < styles_.size(); ++i)
        xfOfStyle.push_back(15 + int(i));

    // Shared strings.
    QStringList strings;
    QHash<QString, int> sst;
    std::uint32_t refs = 0;
    for (const Sheet* sh : sheets)
        for (const auto& [key, cell] : sh->cells())
            if (const auto* t = std::get_if<QString>(&cell.value)) {
                // refs counts every text cell and strings only the distinct texts: cells "a", "a"
                // and "b" give 3 and 2. The position in strings is the index the cells write.
                ++refs;
                if (!sst.contains(*t)) {
                    sst.insert(*t, int(strings.size()));
                    strings << *t;
                }
            }

    Bytes g;
    {
        Bytes b;
        b.u16(0x0600);
        b.u16(0x0005);   // workbook globals
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x06);
        record(g, 0x0809, b.d);
    }
    {
        Bytes b;
        b.u16(1200);   // UTF-16
        record(g, 0x0042, b.d);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x3A5C);
        b.u16(0x23BE);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(g, 0x003D, b.d);   // WINDOW1
    }
    {
        Bytes b;
        b.u16(0);
        record(g, 0x0022, b.d);   // DATEMODE: 1900
    }
    // The order of the font records defines their indexes, so it must match fontOfStyle: four
    // copies of the default, then the others from fonts[1], whose index is 5.
    for (int i = 0; i < 4; ++i)
        record(g, 0x0031, fontRecord(fonts[0], palette));
    for (size_t i = 1; i < fonts.size(); ++i)
        record(g, 0x0031, fontRecord(fonts[i], palette));
    for (int k = 0; k < customFormats.size(); ++k) {
        Bytes b;
        b.u16(164 + k);
        longString(b, customFormats[k]);
        record(g, 0x041E, b.d);
    }
    for (int i = 0; i < 15; ++i)
        record(g, 0x00E0, xfRecord(0, 0, true, nullptr, palette));
    // Written in the order of styles_ right after the fifteen style XFs, which is what makes 15 +
    // i in xfOfStyle correct.
    for (size_t i = 0; i < styles_.size(); ++i)
        record(g, 0x00E0, xfRecord(fontOfStyle[i], formatOfStyle[i], false, &styles_[i], palette));
    {
        Bytes b;
        b.u16(0x8000);   // built-in style on XF 0
        b.u8(0);         // Normal
        b.u8(0xFF);
        record(g, 0x0293, b.d);
    }
    record(g, 0x0092, palette.record());
    std::vector<int> boundSheetAt;
    for (const Sheet* sh : sheets) {
        // The offset field is the first thing in the record's data, 4 bytes past the record's
        // start because of the type and size.
        boundSheetAt.push_back(g.size() + 4);
        Bytes b;
        b.u32(0);   // patched below
        b.u16(0);
        shortString(b, sh->name());
        record(g, 0x0085, b.d);
    }
    // writeSst takes g.size() as a position in the whole stream, which holds because g is placed
    // at the very start of it.
    writeSst(g, strings, refs);
    record(g, 0x000A, {});

    QByteArray stream = g.d;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The sheet begins where the stream ends now, so the size is read before appending. The
        // four bytes are overwritten in place, which leaves the offsets stored earlier correct.
        const std::uint32_t at = std::uint32_t(stream.size());
        for (int k = 0; k < 4; ++k)
            stream[boundSheetAt[i] + k] = char((at >> (8 * k)) & 0xFF);
        stream.append(sheetStream(*sheets[i], i == 0, xfOfStyle, sst));
    }
    return compoundFile(QStringLiteral("Workbook"), stream);
}

void Workbook::save(const QString& path) const
{
    // The bytes are complete before writeFile is called, so an exception while building them never
    // reaches the file.
    com::writeFile(path, toBytes(), Source);
}

// ---------------------------------------------------------------------------------------------
// The compound file: [stream sectors][directory sector][FAT sectors][DIFAT sectors].

QByteArray compoundFile(const QString& streamName, const QByteArray& content)
{
    constexpr std::uint32_t Free = 0xFFFFFFFF, End = 0xFFFFFFFE, FatSect = 0xFFFFFFFD,
                            DifSect = 0xFFFFFFFC, NoStream = 0xFFFFFFFF;
    QByteArray stream = content;
    if (stream.size() < 4096)   // below the cut-off a stream would belong to the mini stream
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const std::uint32_t nStream = std::uint32_t((stream.size() + 511) / 512);
    // Fills the last 512-byte sector: 5000 bytes need 10 sectors and grow to 5120. The directory
    // entry still records 5000.
    stream.append(QByteArray(int(nStream * 512 - stream.size()), '\0'));
    const std::uint32_t nDir = 1;
    std::uint32_t nFat = 1, nDifat = 0;
    // The FAT must also describe its own sectors and the DIFAT's, so the counts are repeated until
    // they settle. With 127 stream sectors the first total is 129, which needs 2 FAT sectors; the
    // next total of 130 still needs 2.
    for (;;) {
        const std::uint32_t total = nStream + nDir + nFat + nDifat;
        const std::uint32_t fat = (total + 127) / 128;
        // The header lists 109 FAT sectors, and each DIFAT sector adds 127 more plus a link: 110
        // FAT sectors need one DIFAT sector.
        const std::uint32_t difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == nFat && difat == nDifat)
            break;
        nFat = fat;
        nDifat = difat;
    }
    // Sector numbers count from just after the header. They must follow the order in which the
    // parts are appended at the end.
    const std::uint32_t dirAt = nStream, fatAt = nStream + nDir, difatAt = fatAt + nFat;

    // One entry per sector: a stream sector names the next one, the last is marked End, and
    // entries beyond the end of the file stay Free.
    std::vector<std::uint32_t> fat(nFat * 128, Free);
    for (std::uint32_t i = 0; i < nStream; ++i)
        fat[i] = i + 1 < nStream ? i + 1 : End;
    fat[dirAt] = End;
    for (std::uint32_t i = 0; i < nFat; ++i)
        fat[fatAt + i] = FatSect;
    for (std::uint32_t i = 0; i < nDifat; ++i)
        fat[difatAt + i] = DifSect;

    Bytes h;
    h.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    h.raw(QByteArray(16, '\0'));
    h.u16(0x003E);
    h.u16(0x0003);
    h.u16(0xFFFE);
    h.u16(9);
    h.u16(6);
    h.raw(QByteArray(6, '\0'));
    h.u32(0);          // directory sectors (always 0 in version 3)
    h.u32(nFat);
    h.u32(dirAt);
    h.u32(0);
    h.u32(4096);
    h.u32(End);        // no mini FAT
    h.u32(0);
    h.u32(nDifat ? difatAt : End);
    h.u32(nDifat);
    // These 109 entries bring the header to exactly 512 bytes; unused ones must still be written,
    // or the sectors behind it would shift.
    for (std::uint32_t i = 0; i < 109; ++i)
        h.u32(i < nFat ? fatAt + i : Free);

    Bytes dir;
    auto entry = [&dir](const QString& name, unsigned type, std::uint32_t child,
                        std::uint32_t start, std::uint32_t size) {
        const QString n = name.left(31);
        Bytes e;
        e.utf16(n);
        e.raw(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and includes a closing zero: "Workbook" gives 18. With at most 31
        // units the name takes 62 of the field's 64 bytes, so the zero fits.
        e.u16(name.isEmpty() ? 0 : unsigned(n.size() + 1) * 2);
        e.u8(type);
        e.u8(type ? 1 : 0);   // black
        e.u32(NoStream);
        e.u32(NoStream);
        e.u32(child);
        e.raw(QByteArray(16 + 4 + 16, '\0'));   // class id, state, times
        e.u32(start);
        e.u32(size);
        e.u32(0);
        dir.raw(e.d);
    };
    entry(QStringLiteral("Root Entry"), 5, 1, End, 0);
    // The recorded size leaves out the sector padding but includes the filling up to 4096, so a
    // short stream is not taken for a mini stream.
    entry(streamName, 2, NoStream, 0, std::uint32_t(content.size() < 4096 ? 4096 : content.size()));
    // An entry takes 128 bytes, so two empty ones complete the directory's single sector.
    entry(QString(), 0, NoStream, 0, 0);
    entry(QString(), 0, NoStream, 0, 0);

    QByteArray out = h.d;
    out.append(stream);
    out.append(dir.d);
    Bytes f;
    for (std::uint32_t v : fat)
        f.u32(v);
    out.append(f.d);
    for (std::uint32_t s = 0; s < nDifat; ++s) {
        Bytes d;
        for (std::uint32_t k = 0; k < 127; ++k) {
            // Continues the list where the header stopped: the first entry of the first DIFAT
            // sector stands for FAT sector 109, counted from 0.
            const std::uint32_t idx = 109 + s * 127 + k;
            d.u32(idx < nFat ? fatAt + idx : Free);
        }
        // The last four bytes link to the next DIFAT sector, or hold End in the last one.
        d.u32(s + 1 < nDifat ? difatAt + s + 1 : End);
        out.append(d.d);
    }
    return out;
}

} // namespace zt::engine::xls
