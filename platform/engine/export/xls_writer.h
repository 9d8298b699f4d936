#pragma once
// A writer of Excel 97-2003 workbooks (.xls: BIFF8 records in an OLE2 compound file).
//
// A Workbook holds Sheets of cells; a cell is a number (an IEEE double, stored as RK where that
// is exact), a text (kept once in the shared string table as UTF-16, so Persian survives) or a
// blank that only carries a style. Styles are added to the workbook once and referred to by
// index; style 0 is the default one. Colours are Windows BGR values (0x00BBGGRR), -1 meaning
// automatic (fonts) or none (fills), as everywhere in the engine.
//
// Texts are written as well-formed UTF-16: a lone surrogate becomes U+FFFD, and a text is cut
// (at a limit, or across CONTINUE records) between characters, never inside a surrogate pair.
//
// Limits of the file format: 65536 rows and 256 columns per sheet, 32767 characters per text
// (longer texts are cut), sheet names of at most 31 characters without []:*?/\ (other
// characters are replaced by "_", and a repeated name gets " (2)", " (3)", ...), 56 custom
// colours per workbook (further colours are shown as the nearest of those 56), 4000 styles.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace zt::engine::xls {

struct Font {
    QString family = QStringLiteral("Tahoma");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int64_t color = -1;           // BGR, -1 automatic
    bool operator==(const Font&) const = default;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right };

struct CellStyle {
    Font font;
    std::int64_t fill = -1;            // BGR solid fill, -1 none
    HAlign hAlign = HAlign::General;
    bool wrap = false;
    bool rightToLeft = false;          // reading order of the cell's text
    QString numberFormat;              // Excel number format text; empty is "General"
    bool operator==(const CellStyle&) const = default;
};

struct Blank {};
using CellValue = std::variant<Blank, double, QString>;

struct Cell {
    CellValue value;
    int style = 0;
};

class Sheet {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    explicit Sheet(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // Row and column are 0-based; out of range raises com::Error. A cell set twice keeps the
    // last value.
    void setNumber(int row, int column, double value, int style = 0);
    void setText(int row, int column, const QString& text, int style = 0);
    void setBlank(int row, int column, int style);

    // Width in characters of the default font's digit width.
    void setColumnWidth(int column, double characters);
    void setRightToLeft(bool rtl) { rightToLeft_ = rtl; }
    bool rightToLeft() const { return rightToLeft_; }

    const std::map<std::uint32_t, Cell>& cells() const { return cells_; }   // key: row << 8 | col
    const std::map<int, double>& columnWidths() const { return widths_; }

private:
    void put(int row, int column, Cell cell);

    QString name_;
    bool rightToLeft_ = false;
    std::map<std::uint32_t, Cell> cells_;
    std::map<int, double> widths_;
};

class Workbook {
public:
    Workbook();

    // At most this many styles fit the file format (with the fifteen built-in formats); past it
    // addStyle gives the default style 0.
    static constexpr size_t MaxStyles = 4000;

    // Finds or adds a style; returns its index for the cells. Style 0 is CellStyle{}.
    int addStyle(const CellStyle& style);
    const std::vector<CellStyle>& styles() const { return styles_; }

    // Adds a sheet; its name is made valid and unique (see above).
    Sheet& addSheet(const QString& name);
    int sheetCount() const { return int(sheets_.size()); }
    Sheet& sheet(int i) { return *sheets_.at(i); }

    // The whole .xls file.
    QByteArray toBytes() const;
    // Writes the file (replacing it only once it is complete); a failure raises com::Error.
    void save(const QString& path) const;

private:
    std::vector<CellStyle> styles_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

// The OLE2 compound file (version 3, 512-byte sectors) holding one stream named `streamName`.
QByteArray compoundFile(const QString& streamName, const QByteArray& stream);

} // namespace zt::engine::xls
