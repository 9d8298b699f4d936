/*
 * Lays out the freight cost report: title block, page header with page number and period, an outer
 * group on Dsc, an inner group on noeanbar with the column headings, the detail rows and the inner
 * group's totals. Headings, row fields and totals all take their positions from kWidths and
 * left(), so a column is resized in one place. When the report runs, the report header's format
 * handler decides first whether there is anything to print and fills the header only then.
 */
#include "ledger/freight_layout.h"

#include "core/conventions.h"
#include "core/report_template.h"
#include "ledger/layout_parts.h"

namespace zt::ledger {

using engine::HAlign;
using engine::Section;

namespace {

// A4 portrait (the engine's default paper): 10800 twips of print width between margins of 553.
constexpr double kWidth = 10800;
const QString kFont = QStringLiteral("Tahoma");

// The columns right to left: item name, item code, document number, quantity, freight cost.
constexpr double kWidths[] = {3900, 1500, 1500, 1800, 2100};
// The names index kWidths, and the headings and fields tables in the constructor follow the same
// order. Moving a column means moving it in all four.
enum { cKala, cCode, cShomareh, cMVaredeh, cHHaml };
// The left edge of column i, found by taking the widths of columns 0 to i from the right edge. For
// cCode that is 10800 - 3900 - 1500 = 5400. The widths add up to exactly 10800, so the last column
// starts at 0; a larger sum would push it off the paper's print area.
double left(int i)
{
    double r = kWidth;
    for (int k = 0; k <= i; ++k)
        r -= kWidths[k];
    return r;
}

} // namespace

ARpt_HazineHaml::ARpt_HazineHaml()
{
    caption = QStringLiteral("گزارش هزينه حمل كالاها");
    page().leftMargin = page().rightMargin = 553;
    page().topMargin = page().bottomMargin = 720;
    printWidth = kWidth;

    Section& rh = addReportHeader(1000);
    // Centred by halving what is left over: (10800 - 6000) / 2 = 2400 units on each side.
    rh.label(QStringLiteral("lblTitle"), (kWidth - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    rh.field(QStringLiteral("txtname"), (kWidth - 4000) / 2, 480, 4000, 330).fontOf(kFont, 11, true).align(HAlign::Center)
        .textOf(QStringLiteral("گزارش هزينه حمل كالاها"));
    AddDateTimeBlock(rh, false);
    rh.onFormat = [this] { ReportHeader_Format(); };

    Section& ph = addPageHeader(400);
    AddPageNumber(ph, 60);
    ph.label(QStringLiteral("Label22"), kWidth - 1000, 60, 1000, 270, QStringLiteral(":از تاريـخ")).fontOf(kFont, 8, true);
    // Each box ends 20 units short of the label to its right: this one starts at 8700, is 1080
    // wide and ends at 9780, and the label starts at 9800.
    ph.field(QStringLiteral("txtFromDate"), kWidth - 2100, 60, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("lblBarnamehID"), kWidth - 2900, 60, 760, 270, QStringLiteral(":لغايت")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtToDate"), kWidth - 4000, 60, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
    // Set while each page header is formatted, as the page number differs from page to page.
    ph.onFormat = [this] { core::SetPageNumberField(*this); };

    // The outer group has no totals: its footer has height 0 and gets no controls.
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("Dsc"), 360, QStringLiteral("GroupFooter1"), 0);
    gh1->label(QStringLiteral("Label24"), kWidth - 720, 45, 720, 270, QStringLiteral(":انبار")).fontOf(kFont, 9, true);
    gh1->field(QStringLiteral("txtAnbar"), kWidth - 5000, 45, 4220, 270, QStringLiteral("Dsc")).fontOf(kFont, 9, true);

    // The headings sit in this group's header, so they are printed again for each warehouse type.
    auto [gh2, gf2] = addGroup(QStringLiteral("GroupHeader2"), QStringLiteral("noeanbar"), 900, QStringLiteral("GroupFooter2"), 360);
    {
        Section& s = *gh2;
        s.label(QStringLiteral("Label33"), kWidth - 1000, 45, 1000, 270, QStringLiteral(":نوع انبار")).fontOf(kFont, 9, true);
        s.field(QStringLiteral("txtNoeAnbar"), kWidth - 5000, 45, 3920, 270, QStringLiteral("noeanbar")).fontOf(kFont, 9, true);
        const std::pair<const char*, const char*> headings[] = {
            {"Label29", "نام كالا"}, {"Label14", "كد كالا"}, {"Label19", "شماره سند"}, {"Label31", "مقدار وارده"}, {"Label32", "هزينه حمل"}};
        for (int i = 0; i < 5; ++i) {
            // The grey box fills the whole column, while the heading in it stays 20 units clear of
            // either side, as the detail fields do.
            s.shape(QStringLiteral("shp") + QString::fromLatin1(headings[i].first), left(i), 390, kWidths[i], 450).back(0xE0E0E0);
            s.label(QString::fromLatin1(headings[i].first), left(i) + 20, 480, kWidths[i] - 40, 270, QString::fromUtf8(headings[i].second))
                .fontOf(kFont, 8, true).align(HAlign::Center);
        }
    }

    Section& d = addDetail(330);
    {
        const std::pair<const char*, const char*> fields[] = {
            {"txtKala", "kalaname"}, {"txtKalaCode", "KalaCode"}, {"txtShomare", "Shomareh"}, {"txtMVarede", "MVaredeh"}, {"txtHazineHaml", "HHaml"}};
        for (int i = 0; i < 5; ++i) {
            engine::Control& c = d.field(QString::fromLatin1(fields[i].first), left(i) + 20, 30, kWidths[i] - 40, 270,
                                         QString::fromLatin1(fields[i].second))
                                     .fontOf(kFont, 8).align(HAlign::Center);
            // Only the item name is running Persian text, so it is set to the right; codes,
            // numbers and amounts stay centred and read from left to right.
            if (i == cKala)
                c.align(HAlign::Right);
            else
                c.ltr();
        }
        d.line(QStringLiteral("Line2"), left(cHHaml), 320, kWidth, 320).pen(5, 0xC0C0C0);
    }

    // The second argument names the group that the sum belongs to, so the total starts afresh with
    // each warehouse type. If GroupHeader2 is renamed, both sums must follow.
    gf2->field(QStringLiteral("Field2"), left(cMVaredeh) + 20, 45, kWidths[cMVaredeh] - 40, 270)
        .sum(QStringLiteral("MVaredeh"), QStringLiteral("GroupHeader2")).fontOf(kFont, 8, true).align(HAlign::Center).ltr();
    gf2->field(QStringLiteral("Field1"), left(cHHaml) + 20, 45, kWidths[cHHaml] - 40, 270)
        .sum(QStringLiteral("HHaml"), QStringLiteral("GroupHeader2")).fontOf(kFont, 8, true).align(HAlign::Center).ltr();
    gf2->line(QStringLiteral("Line3"), left(cHHaml), 345, kWidth, 345);
    gf2->keepWithRows();

    AddReporterFooter(*this, kWidth, false);
    addReportFooter(0);
}

void ARpt_HazineHaml::initialize()
{
    InitializeLayout(*this, false, {QStringLiteral("lblTitle"), QStringLiteral("txtname")});
    // No gutter and no mirrored margins.
    page().options.insert(QStringLiteral("Gutter"), 0);
    page().options.insert(QStringLiteral("MirrorMargins"), 0);
}

void ARpt_HazineHaml::activate() { preview().zoom = 100; }

void ARpt_HazineHaml::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void ARpt_HazineHaml::ReportHeader_Format()
{
    // An empty report is closing at this point, so nothing more may be filled in.
    if (core::CloseWhenEmpty(*this))
        return;
    // Set once: the title block prints on the first page, the reporter in every page footer.
    core::FillHeaderFurniture(*this);
}

} // namespace zt::ledger
