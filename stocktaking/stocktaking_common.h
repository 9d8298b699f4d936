#pragma once
// What the stock-taking and item-master layouts share among themselves: the page settings
// they choose by platform, the column rows they are drawn with, and the set-up steps whose
// failures a layout's initialisation skips.

#include "platform/engine/report.h"

#include <QString>

#include <functional>
#include <optional>
#include <initializer_list>

namespace zt::stocktaking {

// The page settings a layout takes by GetOSPlatform.
enum class PlatformPage {
    FanFold,        // 1: user sheet 256, 20400 x 15874 twips (core::PageByPlatform), quality -2,
                    //    values 100 and 20; else 39
    FanFoldHeight,  // 1: paper height 15874, quality -2, values 100 and 20; else 39
    HeightOnly,     // 1: paper height 15874, quality -2, values 100 and 20; else the default paper
    TagSheet,       // 1: as FanFold, quality -2; else 8 (A3)
    ParamList,      // 1: paper height 15874, quality -2, two values 0; else 39
};
// GetOSPlatform decides (tests reach both branches with core::ScopedOSPlatform).
void applyPlatformPage(engine::Report& rpt, PlatformPage kind);

// Runs one set-up step; a failing step is skipped.
void tryStep(const std::function<void()>& step);

// One column of a heading row and its detail field.
struct Column {
    const char* label;   // heading label name ("" for none)
    QString caption;     // heading text
    const char* field;   // detail field name
    QString dataField;   // bound column
    double width;
};
// Places the columns from the right edge `right` leftwards: each heading in `head` at top
// `headTop`, each field in `detail` at top 0, with the same left and width.
void placeColumns(engine::Section& head, double headTop, double headHeight, engine::Section& detail,
                  double detailHeight, double right, std::initializer_list<Column> columns);

// The period block of a page header, two lines from `top`: code, name and start date; then
// warehouse, warehouse type and the status in its frame (with the caption "وضعيت" when
// statusCaption). Fields are bound to the start list's columns when `bound`.
struct PeriodHeader {
    QString codeCaption;      // "دوره", "كد دوره", "شماره دوره"
    QString nameCaption;      // " نام دوره"
    const char* nameField;    // "fldAnbarGardaniDsc", "fldDorehDsc", "Field10"
    bool bound = true;
    bool statusCaption = true;
};
void addPeriodHeader(engine::Section& ph, double width, double top, const PeriodHeader& h);

// The report footer with the reporter line: Label25 " : گزارش گيرنده " and lblReporter.
engine::Section& addReporterFooter(engine::Report& rpt, double width, double height);

// The numbered signature captions of a page footer, right to left in `count` equal slots;
// captions empty: numbers only.
struct Signature {
    const char* number;
    const char* label;
    QString caption;
};
void addSignatures(engine::Section& pf, double width, double top, const std::vector<Signature>& signatures,
                   bool withCaptions);

// The status text of a stock-taking period's code (1 to 5), or an empty text for any other.
QString periodStatusText(qint64 code);

// The message-box buttons of a refusal: right-to-left reading, right-aligned.
constexpr qint32 kRefusalButtons = 0x180000;

} // namespace zt::stocktaking
