/*
 * Lays out a landscape table of item rates, ten columns from right to left, with a page header, a
 * group on SanadSN and a numbered detail row. The constructor places every control and binds the
 * data columns; the section handlers it installs do the rest while the report runs. Column
 * positions all come from left() and kWidths, so headings, cells and footer stay aligned. The row
 * counter intRadif is shared by three places: initialize resets it, Detail_Format advances it and
 * the group footer resets it after printing.
 */
#include "ledger/rate_types_layout.h"

#include "core/report_template.h"
#include "ledger/layout_parts.h"

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

// A4 landscape (the engine's default paper) with half-inch margins: 15398 twips of print width.
constexpr double kMargin = 720;
constexpr double kWidth = 16838 - 2 * kMargin;
const QString kFont = QStringLiteral("Tahoma");

// The columns right to left, with their widths; the table sits in the middle of the width.
constexpr double kWidths[] = {510, 1400, 3901, 1176, 1219, 1233, 1204, 1205, 1233, 822};
// The sum repeats kWidths by hand, so a changed column width has to be entered in both lines. It
// comes to 13903 twips, which leaves 15398 - 13903 = 1495 for the two sides.
constexpr double kTableWidth = 510 + 1400 + 3901 + 1176 + 1219 + 1233 + 1204 + 1205 + 1233 + 822;
// Half of the 1495 spare twips goes to the right of the table: 15398 - 747.5 = 14650.5.
constexpr double kRight = kWidth - (kWidth - kTableWidth) / 2;
// The values index kWidths and must keep its order: cRadif is the rightmost column, cDevPercent
// the leftmost.
enum { cRadif, cCode, cName, cUnit, cLow, cHigh, cAvg, cLast, cDevRate, cDevPercent };
// Takes the widths of columns 0 to i off the table's right edge, which gives the left edge of
// column i. left(cCode) is 14650.5 - 510 - 1400 = 12740.5, and left(cDevPercent) ends at 747.5,
// the same gap as on the right.
double left(int i)
{
    double right = kRight;
    for (int k = 0; k <= i; ++k)
        right -= kWidths[k];
    return right;
}

} // namespace

arTypeOfNerkh::arTypeOfNerkh()
{
    caption = QStringLiteral(" گزارش انواع نرخ");
    page().orientation = 2;
    page().leftMargin = page().rightMargin = kMargin;
    page().topMargin = page().bottomMargin = 540;
    printWidth = kWidth;

    Section& ph = addPageHeader(1920);
    ph.label(QStringLiteral("lblTitle"), (kWidth - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), (kWidth - 3600) / 2, 450, 3600, 330).fontOf(kFont, 11, true).align(HAlign::Center)
        .textOf(QStringLiteral(" گزارش انواع نرخ"));
    AddDateTimeBlock(ph);
    ph.label(QStringLiteral("Label24"), kWidth - 900, 780, 900, 270, QStringLiteral("انبار")).fontOf(kFont, 8, true);
    // The names of every warehouse may take two lines.
    ph.field(QStringLiteral("txtAnbar"), 2400, 780, kWidth - 3360, 480).fontOf(kFont, 8);
    ph.label(QStringLiteral("Label32"), kWidth - 900, 1290, 900, 270, QStringLiteral("نوع انبار")).fontOf(kFont, 8, true);
    // Starts at 2400 and ends at 2400 + kWidth - 3360 = kWidth - 960, 60 twips short of its label.
    // A wider field would run into the label.
    ph.field(QStringLiteral("txtNoeAnbar"), 2400, 1290, kWidth - 3360, 270).fontOf(kFont, 8);
    ph.label(QStringLiteral("Label33"), kWidth - 900, 1590, 900, 270, QStringLiteral("از تاريـخ")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtFromDate"), kWidth - 2000, 1590, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("lblBarnamehID"), kWidth - 2800, 1590, 760, 270, QStringLiteral("لغايت")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtToDate"), kWidth - 3900, 1590, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 600, QStringLiteral("GroupFooter1"), 360);
    {
        Section& s = *gh1;
        s.repeat();
        struct Heading {
            const char* name;
            const char* caption;
            int col;
        };
        // Only the eight columns with a heading of their own are listed; the two deviation columns
        // share a box and follow below. The captions are read back with fromUtf8, so these
        // literals must be compiled as UTF-8.
        const Heading headings[] = {{"Label21", "رديف", cRadif},          {"Label14", "كد كالا", cCode},
                                    {"Label15", "شرح كالا", cName},       {"Label19", "واحد سنجش", cUnit},
                                    {"Label20", "پايين ترين نرخ", cLow}, {"Label22", "بالاترين نرخ", cHigh},
                                    {"Label23", "ميانگين نرخ", cAvg},    {"Label37", "آخرين نرخ", cLast}};
        for (const Heading& h : headings) {
            // The box takes the full column width so that neighbours touch, while the text is
            // inset by 20 twips on each side: 470 of 510 for cRadif.
            s.shape(QStringLiteral("shp") + QString::fromLatin1(h.name), left(h.col), 30, kWidths[h.col], 540).back(0xE0E0E0);
            s.label(QString::fromLatin1(h.name), left(h.col) + 20, 165, kWidths[h.col] - 40, 270, QString::fromUtf8(h.caption))
                .fontOf(kFont, 8, true).align(HAlign::Center);
        }
        // Columns run right to left, so the pair begins at the left edge of the later one,
        // cDevPercent. The box is 1233 + 822 = 2055 twips wide; its common caption takes the upper
        // half, from 40 to 290, and the two column captions the lower, from 300 to 550.
        const double devLeft = left(cDevPercent), devWidth = kWidths[cDevRate] + kWidths[cDevPercent];
        s.shape(QStringLiteral("shpLabel34"), devLeft, 30, devWidth, 540).back(0xE0E0E0);
        s.label(QStringLiteral("Label34"), devLeft + 20, 40, devWidth - 40, 250, QStringLiteral("انحراف")).fontOf(kFont, 8, true).align(HAlign::Center);
        s.label(QStringLiteral("Label35"), left(cDevRate) + 20, 300, kWidths[cDevRate] - 40, 250, QStringLiteral("نرخ"))
            .fontOf(kFont, 8, true).align(HAlign::Center);
        s.label(QStringLiteral("Label36"), left(cDevPercent) + 20, 300, kWidths[cDevPercent] - 40, 250, QStringLiteral("درصد"))
            .fontOf(kFont, 8, true).align(HAlign::Center);
    }

    Section& d = addDetail(330);
    {
        // Makes one centred cell in the given column and binds it when a data column is named;
        // without one the cell stays unbound, as Field1 does. The returned reference lets a caller
        // override a setting, as Field3 does with its alignment.
        auto cell = [&d](const char* name, int col, const char* column = nullptr) -> Control& {
            Control& c = d.field(QString::fromLatin1(name), left(col) + 20, 30, kWidths[col] - 40, 270).fontOf(kFont, 8).align(HAlign::Center);
            if (column)
                c.bind(QString::fromLatin1(column));
            return c;
        };
        cell("Field1", cRadif).ltr();
        cell("Field2", cCode, "KalaCode").ltr();
        cell("Field3", cName, "aKalaDsc").align(HAlign::Right);
        cell("Field4", cUnit, "aVahedeSanjeshDsc");
        // Each rate sits under its heading: the field named for the highest carries the lowest.
        cell("fldMAXGheymateVaredeh", cLow, "MINGheymateVaredeh").format(QStringLiteral("#,###")).ltr();
        cell("fldMINGheymateVaredeh", cHigh, "MAXGheymateVaredeh").format(QStringLiteral("#,###")).ltr();
        cell("fldAVGGheymateVaredeh", cAvg, "AVGGheymateVaredeh").ltr();
        cell("fldLastNarkh", cLast, "LastNerkh").ltr();
        cell("fldEnherafTedad", cDevRate, "EnherafTedad").ltr();
        cell("fldEnherafdarsad", cDevPercent, "Enherafdarsad").ltr();
        d.line(QStringLiteral("Line2"), left(cDevPercent), 320, kRight, 320).pen(5, 0xC0C0C0);
        // The handler holds this, so it is valid only as long as the layout stays at its address.
        d.onFormat = [this] { Detail_Format(); };
    }

    {
        Section& s = *gf1;
        // Spans the four rightmost columns, 510 + 1400 + 3901 + 1176 = 6987 twips, and ends where
        // the rate columns begin.
        s.label(QStringLiteral("lblJam"), left(cUnit), 45, kRight - left(cUnit), 270, QStringLiteral("جمع كل       ريال"))
            .fontOf(kFont, 8, true).align(HAlign::Center);
        s.field(QStringLiteral("fldSumGheymat"), left(cHigh), 45, kWidths[cLow] + kWidths[cHigh], 270)
            .fontOf(kFont, 8, true).format(QStringLiteral("#,###")).align(HAlign::Center).ltr();
        s.line(QStringLiteral("Line3"), left(cDevPercent), 340, kRight, 340);
        // Waits until the footer has printed, when the group's last row has its number, so the
        // next group counts from the start again.
        s.onAfterPrint = [this] { intRadif.reset(); };
    }

    AddReporterFooter(*this, kWidth);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };
}

void arTypeOfNerkh::initialize()
{
    InitializeLayout(*this, true);
    // Set again after InitializeLayout, so the page is landscape whatever that call leaves in the
    // page settings.
    page().orientation = 2;
    intRadif.reset();
}

void arTypeOfNerkh::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arTypeOfNerkh::Detail_Format()
{
    // Each call uses up a number, so this handler has to run once per row; a second call for the
    // same row would leave a gap.
    ctl(u"Field1").setText(intRadif.next());
    for (const char16_t* name : {u"fldMAXGheymateVaredeh", u"fldMINGheymateVaredeh", u"fldAVGGheymateVaredeh",
                                 u"fldEnherafTedad", u"fldEnherafdarsad"})
        core::FormatNumberField(ctl(name), false, false);
}

} // namespace zt::ledger
