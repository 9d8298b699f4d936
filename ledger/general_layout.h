#pragma once
// What the six layouts of the general warehouse report (frmReport) share: the set-up of their
// initialisation (errors there are skipped), the toolbar, the header furniture, the row number
// of their detail lines, the contents entry of a detail line, their numbers in the shared
// number form with "/" for the decimal point, and tables of columns whose headings stand over
// their fields.
//
// One separator per layout: every quantity a layout prints, in rows and totals, goes through
// FormatNumberField and then "." -> "/", so a layout never mixes 12.5 and 12/5.

#include "core/conventions.h"
#include "platform/engine/report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zt::ledger {

// One column of a table: the heading label over it and the detail field under it, the same
// left edge and width.
struct LayoutColumn {
    const char* heading;       // label name in the heading section
    QString caption;           // heading text
    const char* field;         // field name in the detail section (nullptr: no field)
    QString dataField;         // bound column ("" for a field set at format)
    double width;              // twips
    bool number = false;       // left to right, centred
};

// A4 with half-inch margins, the page of most of these layouts.
inline constexpr double kA4Margin = 720;
inline constexpr double kA4PrintWidth = 11906 - 2 * kA4Margin; // 10466 twips

class GeneralLayout : public engine::Report {
public:
    void toolbarClick(engine::Tool& tool) override;
    void reportStart() override;

    std::int16_t rowNumber() const { return rows_.value(); }

    // The left edge (twips from the print area's left) and width of a column's field.
    struct Placed {
        double left, width;
    };
    Placed placed(const QString& control) const;

protected:
    // The initialisation steps: (the report title), SetupReport, the layout option, the centred
    // labels. Each failing step is skipped.
    void setUp(bool refreshTitle, const QStringList& centred);
    // Both table-of-contents options of the preview on.
    void contentsOn();

    // The page header of the stock, ledger and delivery layouts: the centred title, the print
    // date and time, the report name txtTarakonesh and the page number; the header furniture
    // at format. `subjects` adds the hidden lblTitle2 and lblSubject.
    engine::Section& addTitledPageHeader(double height, const QString& reportName, bool subjects = false);
    // The page footer with the reporter's name; it writes the page number.
    engine::Section& addReporterFooter();

    // Lays the columns out from the right edge of the print area: headings in `head` at
    // `headTop` (height `headHeight`, boxed), fields in `detail` at `fieldTop`.
    void placeColumns(engine::Section& head, double headTop, double headHeight, engine::Section& detail,
                      double fieldTop, double fieldHeight, const std::vector<LayoutColumn>& columns);

    // The next row number as text.
    QString nextRow() { return rows_.next(); }
    void resetRows() { rows_.reset(); }
    // An entry of the table of contents from the current record's column, while the data
    // control is not at its end.
    void contentsEntryFrom(const QString& column);
    // FormatNumberField on each field from its data value (whole-number form off).
    void formatNumbers(const QStringList& fields);
    // "." -> "/" in the shown text of each field.
    void persianDecimals(const QStringList& fields);
    // The header furniture (date, time, title, reporter) of the controls the layout has.
    void headerFurniture();

private:
    core::GroupRowCounter rows_;
};

// The header-text conventions of the layouts' captions.
inline constexpr std::uint32_t kRed = 0x0000FF;  // BGR
inline constexpr std::uint32_t kBlue = 0xFF0000;

} // namespace zt::ledger
