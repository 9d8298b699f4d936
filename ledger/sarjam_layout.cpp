/*
 * Lays out a portrait stock valuation in seven columns and computes the value of each row and
 * their total while it runs. The constructor places and binds the controls and installs the
 * handlers. A report header without height clears the row counter and the total; Detail_Format
 * then multiplies stock by rate, shows the product and adds it to dblSumGheymat, and
 * GroupFooter1_Format prints that sum. The rows must therefore be formatted before the footer that
 * follows them.
 */
#include "ledger/sarjam_layout.h"

#include "core/report_template.h"
#include "ledger/kardex_layout.h"
#include "ledger/layout_parts.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

// The layout sets no paper, so it prints on A4: A4's width less the quarter-inch margins.
constexpr double kMargin = 360;
constexpr double kWidth = 11906 - 2 * kMargin; // 11186 twips
const QString kFont = QStringLiteral("Tahoma");

// The columns, right to left: row, code, name, unit, stock, rate, value. The name wraps.
constexpr double kColumnWidths[] = {600, 1400, 3186, 1200, 1400, 1600, 1800};
// Takes the widths of columns 0 to i off the right edge: columnLeft(1) is 11186 - 600 - 1400 =
// 9186. The seven widths add up to exactly kWidth, so columnLeft(6) is 0; widening one column
// without narrowing another would push the last one past the left edge.
double columnLeft(int i)
{
    double right = kWidth;
    for (int k = 0; k <= i; ++k)
        right -= kColumnWidths[k];
    return right;
}

} // namespace

arSarjam_Last_Nerkh::arSarjam_Last_Nerkh()
{
    caption = QStringLiteral("گزارش آخرين مقدار و آخرين نرخ");
    page().leftMargin = page().rightMargin = kMargin;
    page().topMargin = page().bottomMargin = 720;
    printWidth = kWidth;

    // Each run starts its numbering and its total afresh.
    Section& rh = addReportHeader(0);
    // The section has no height and is there for this handler, which runs ahead of the first row.
    // Without it a second run of the same layout would add to the old total.
    rh.onFormat = [this] {
        intRadif.reset();
        dblSumGheymat = 0;
    };

    Section& ph = addPageHeader(1560);
    ph.label(QStringLiteral("lblTitle"), (kWidth - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), (kWidth - 4800) / 2, 450, 4800, 330).fontOf(kFont, 11, true)
        .align(HAlign::Center).textOf(QStringLiteral(" گزارش آخرين مقدار و آخرين نرخ"));
    AddDateTimeBlock(ph);
    ph.label(QStringLiteral("lblBarnamehID"), kWidth - 700, 900, 700, 270, QStringLiteral("تاريخ")).fontOf(kFont, 8, true);
    ph.label(QStringLiteral("lblTDate"), kWidth - 1900, 900, 1150, 270).fontOf(kFont, 8).ltr().align(HAlign::Right);
    ph.label(QStringLiteral("Label24"), kWidth - 700, 1200, 700, 270, QStringLiteral("انبار")).fontOf(kFont, 8, true);
    // Two label and field pairs share this row. From the left, the type names take 0 to 3850 and
    // their label 3900 to 4800; the warehouse names take 4886 to 10436 and their label 10486 to
    // 11186.
    ph.field(QStringLiteral("txtAnbar"), kWidth - 6300, 1200, 5550, 270).fontOf(kFont, 8).grow();
    ph.label(QStringLiteral("Label32"), 3900, 1200, 900, 270, QStringLiteral("نوع انبار")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtNoeAnbar"), 0, 1200, 3850, 270).fontOf(kFont, 8).grow();

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 540, QStringLiteral("GroupFooter1"), 420);
    {
        Section& s = *gh1;
        s.repeat();
        const std::pair<const char*, const char*> headings[] = {
            {"Label21", "رديف"}, {"Label14", "كد كالا"}, {"Label15", "شرح كالا"}, {"Label19", "واحد سنجش"},
            {"Label20", "موجودي"}, {"Label22", "نرخ واحد   ريال"}, {"Label23", "قيمت كل   ريال"}};
        // Headings are matched to columns by position alone, so the list, kColumnWidths and the
        // count 7 have to change together.
        for (int i = 0; i < 7; ++i) {
            const double left = columnLeft(i), width = kColumnWidths[i];
            s.shape(QStringLiteral("shp") + QString::fromLatin1(headings[i].first), left, 60, width, 420).back(0xE0E0E0);
            s.label(QString::fromLatin1(headings[i].first), left + 20, 135, width - 40, 270, QString::fromUtf8(headings[i].second))
                .fontOf(kFont, 8, true).align(HAlign::Center);
        }
    }

    Section& d = addDetail(330);
    {
        auto cell = [&d](const char* name, int col) -> Control& {
            return d.field(QString::fromLatin1(name), columnLeft(col) + 20, 30, kColumnWidths[col] - 40, 270)
                .fontOf(kFont, 8).align(HAlign::Center);
        };
        cell("Field1", 0).ltr();
        cell("Field2", 1).ltr().bind(QStringLiteral("KalaCode"));
        cell("Field3", 2).align(HAlign::Right).bind(QStringLiteral("aKalaDsc")).grow();
        cell("Field4", 3).bind(QStringLiteral("aVahedeSanjeshDsc"));
        cell("fldSarJam", 4).ltr().bind(QStringLiteral("SarJam")).format(QStringLiteral("#,###"));
        cell("fldLastNerkh", 5).ltr().bind(QStringLiteral("LastNerkh")).format(QStringLiteral("#,###"));
        // Left unbound, as the value is no column of the recordset here: Detail_Format works it
        // out from the two cells before it.
        cell("fldGheymat", 6).ltr();
        d.line(QStringLiteral("Line2"), 0, 320, kWidth, 320).pen(5, 0xC0C0C0);
        d.onFormat = [this] { Detail_Format(); };
    }

    {
        Section& s = *gf1;
        // Covers every column but the last, from 1800 to the right edge, so the sum stands beside
        // it under the value column.
        s.label(QStringLiteral("lblJam"), columnLeft(5), 75, kWidth - columnLeft(5), 270, QStringLiteral("جمع كل       ريال"))
            .fontOf(kFont, 9, true).align(HAlign::Center);
        s.field(QStringLiteral("fldSumGheymat"), columnLeft(6) + 20, 75, kColumnWidths[6] - 40, 270).fontOf(kFont, 9, true)
            .align(HAlign::Center).ltr();
        s.line(QStringLiteral("Line3"), 0, 30, kWidth, 30);
        s.onFormat = [this] { GroupFooter1_Format(); };
        // Only the row numbers start over here, once the footer has printed.
        s.onAfterPrint = [this] { intRadif.reset(); };
    }

    AddReporterFooter(*this, kWidth);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };

    addReportFooter(0);
}

// The counter and the total are not touched here; the report header's handler clears both.
void arSarjam_Last_Nerkh::initialize() { InitializeLayout(*this, true); }

void arSarjam_Last_Nerkh::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arSarjam_Last_Nerkh::Detail_Format()
{
    ctl(u"Field1").setText(intRadif.next());
    Control& sarjam = ctl(u"fldSarJam");
    Control& nerkh = ctl(u"fldLastNerkh");
    Control& gheymat = ctl(u"fldGheymat");
    // At the end of the data there is no current row to value, so the product and the total are
    // left alone.
    if (!dataControl().isEOF()) {
        // Reads the bound value and not the displayed text, which carries thousands separators:
        // Val stops at the first character that is no part of a number, so "1,234" would count as
        // 1.
        const double s = com::Val(TextOf(sarjam.dataValue));
        const double r = com::Val(TextOf(nerkh.dataValue));
        gheymat.setText(com::toText(QVariant(s * r)));
        // Adds the full product, not the formatted text, so display rounding does not build up in
        // the total. A stock of 12.5 at a rate of 4000 adds 50000.
        dblSumGheymat += s * r;
    }
    // Formatting comes last because it works on the cells as filled above.
    core::FormatNumberField(sarjam, false, false);
    core::FormatNumberField(nerkh, false, false);
    core::FormatNumberField(gheymat, true, false);
}

void arSarjam_Last_Nerkh::GroupFooter1_Format()
{
    // The total is only read here, so formatting the footer again gives the same figure. It uses
    // the same format flags as the row values, which keeps both in one style.
    Control& sum = ctl(u"fldSumGheymat");
    sum.setText(com::toText(QVariant(dblSumGheymat)));
    core::FormatNumberField(sum, true, false);
}

} // namespace zt::ledger
