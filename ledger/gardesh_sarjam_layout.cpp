/*
 * Builds the page of a cross-tab stock report and computes its total column. The constructor lays
 * out every section from two tables: kCells names the fields, columns and heading of each
 * warehouse cell, and cellLeft gives the cell its place, so headings and values share the same
 * edges. When a detail row is formatted, Detail_Format adds up figures the bound fields already
 * hold, while header and footer handlers fill in the rest. BoundFields reads kCells too, so it
 * follows the bindings made from it.
 */
#include "ledger/gardesh_sarjam_layout.h"

#include "core/report_template.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

const QString kFont = QStringLiteral("Tahoma");
constexpr double kWidth = 20500;
// The columns use up the width exactly: 2600 + 300 + 12 * 1350 + 1400 = 20500. If one width
// changes, another has to give way, or the total column, placed last, no longer starts at 0.
constexpr double kItem = 2600, kMarker = 300, kCell = 1350, kTotal = 1400;
constexpr int kFanFold = 39;

// The left edge of the n-th warehouse cell (0 to 11), right to left after the item and marker.
double cellLeft(int n) { return kWidth - kItem - kMarker - (n + 1) * kCell; }

struct Cell {
    const char *quantityField, *quantityColumn, *rialField, *rialColumn, *heading, *headingCaption;
};
// The position in this table is the position on the page, and each three rows stand under one
// entry of kGroupHeadings. Field numbers do not follow the position: cell 3 holds Field10 and
// Field7.
const Cell kCells[12] = {
    {"Field1", "Mojoodiaval_z1", "Field2", "MojoodiavalRial_z1", "Label1", "زيلمو يك"},
    {"Field3", "Mojoodiaval_z2", "Field4", "MojoodiavalRial_z2", "Label25", "زيلمو دو"},
    {"Field5", "Mojoodiaval_#2", "Field6", "SumGheymateVaredeh1_#2", "Label26", "شماره دو"},
    {"Field10", "Varedeh_z1", "Field7", "VaredehRial_z1", "Label28", "زيلمو يك"},
    {"Field11", "Varedeh_z2", "Field8", "VaredehRial_z2", "Label29", "زيلمو دو"},
    {"Field12", "Varedeh_#2", "Field9", "SumGheymateVaredeh2_#2", "Label30", "شماره دو"},
    {"Field16", "Sadereh_z1", "Field13", "SaderehRial_z1", "Label32", "زيلمو يك"},
    {"Field17", "Sadereh_z2", "Field14", "SaderehRial_z2", "Label33", "زيلمو دو"},
    {"Field18", "Sadereh_#2", "Field15", "SaderehRial_#2", "Label34", "شماره دو"},
    {"Field22", "Mojoodi_z1", "Field19", "MojoodiRial_z1", "Label36", "زيلمو يك"},
    {"Field23", "Mojoodi_z2", "Field20", "MojoodiRial_z2", "Label37", "زيلمو دو"},
    {"Field24", "Mojoodi_#2", "Field21", "MojoodiRial_#1", "Label38", "شماره دو"},
};
const char* const kGroupHeadings[4][2] = {
    {"Label17", "موجودي اول دوره"}, {"Label27", "وارده"}, {"Label31", "صادره"}, {"Label35", "موجودي"}};

// Reads the control's text, not the record, so the field must be filled before the call.
double numberOf(const Control& c) { return com::Val(c.text); }

} // namespace

const std::vector<std::pair<QString, QString>>& arGardesh_SarJam::BoundFields()
{
    // Built on the first call and kept, so the returned reference stays valid. Entry n is the
    // quantity of cell n and entry n + 12 its rial value: entry 0 is Field1, entry 12 is Field2.
    // The item code and description are not listed.
    static const std::vector<std::pair<QString, QString>> fields = [] {
        std::vector<std::pair<QString, QString>> f;
        for (const Cell& c : kCells)
            f.emplace_back(QString::fromLatin1(c.quantityField), QString::fromUtf8(c.quantityColumn));
        for (const Cell& c : kCells)
            f.emplace_back(QString::fromLatin1(c.rialField), QString::fromUtf8(c.rialColumn));
        return f;
    }();
    return fields;
}

arGardesh_SarJam::arGardesh_SarJam()
{
    caption = QStringLiteral("گزارش گردش اقلام انبارها    سرجمع");
    page().leftMargin = page().rightMargin = 400;
    page().topMargin = page().bottomMargin = 500;
    printWidth = kWidth;

    Section& rh = addReportHeader(720);
    rh.label(QStringLiteral("lblTitle"), (kWidth - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    rh.label(QStringLiteral("Label24"), 0, 60, 2100, 270, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kFont, 8).align(HAlign::Center);
    rh.label(QStringLiteral("lblDate"), 1080, 360, 1020, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();
    rh.label(QStringLiteral("lblTime"), 0, 360, 1020, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();
    rh.onFormat = [this] { core::FillHeaderFurniture(*this); };

    Section& ph = addPageHeader(420);
    ph.label(QStringLiteral("Label19"), (kWidth - 5400) / 2, 45, 5400, 330, QStringLiteral("گزارش گردش اقلام انبارها    سرجمع"))
        .fontOf(kFont, 11, true).align(HAlign::Center);
    ph.label(QStringLiteral("lblFDate"), kWidth - 2000, 75, 2000, 270, QStringLiteral("از تاريخ  :   ")).fontOf(kFont, 8).ltr()
        .align(HAlign::Right);
    ph.label(QStringLiteral("lblTDate"), kWidth - 4200, 75, 2000, 270, QStringLiteral("لغايت  :  ")).fontOf(kFont, 8).ltr()
        .align(HAlign::Right);
    ph.label(QStringLiteral("lblPage"), 1200, 75, 900, 270, QStringLiteral(": صفحه ")).fontOf(kFont, 8);
    ph.field(QStringLiteral("txtPageNo"), 0, 75, 1140, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();

    // The group names no grouping column; it is there to carry the column headings, which repeat.
    auto [gh, gf] = addGroup(QStringLiteral("GroupAnbarH"), QString(), 720, QStringLiteral("GroupAnbarF"), 0);
    {
        Section& s = *gh;
        s.repeat();
        auto heading = [&](const QString& name, double left, double top, double width, double height, const QString& text) {
            s.shape(QStringLiteral("shp") + name, left, top, width, height).back(0xE0E0E0);
            s.label(name, left + 20, top + (height - 270) / 2, width - 40, 270, text).fontOf(kFont, 8, true).align(HAlign::Center);
        };
        heading(QStringLiteral("Label8"), kWidth - kItem, 0, kItem, 360, QStringLiteral("كد كالا"));
        heading(QStringLiteral("Label9"), kWidth - kItem, 360, kItem, 360, QStringLiteral("شرح كالا"));
        // Cells run right to left, so a group starts at the left edge of its last cell: for g = 0
        // that is cellLeft(2) = 17600 - 3 * 1350 = 13550, and its width of 4050 ends at 17600,
        // where the marker column begins.
        for (int g = 0; g < 4; ++g)
            heading(QString::fromLatin1(kGroupHeadings[g][0]), cellLeft(3 * g + 2), 0, 3 * kCell, 360,
                    QString::fromUtf8(kGroupHeadings[g][1]));
        for (int n = 0; n < 12; ++n)
            heading(QString::fromLatin1(kCells[n].heading), cellLeft(n), 360, kCell, 360, QString::fromUtf8(kCells[n].headingCaption));
        heading(QStringLiteral("Label39"), cellLeft(11) - kTotal, 0, kTotal, 720, QStringLiteral("موجودي"));
    }

    Section& d = addDetail(600);
    {
        auto cell = [&d](const QString& name, double left, double width, double top) -> Control& {
            return d.field(name, left + 20, top, width - 40, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();
        };
        // Despite their names, anbartype and anbar show the item's code and description.
        cell(QStringLiteral("anbartype"), kWidth - kItem, kItem, 15).align(HAlign::Right).bind(QStringLiteral("KalaCode"));
        d.field(QStringLiteral("anbar"), kWidth - kItem + 20, 300, kItem - 40, 270).fontOf(kFont, 7).align(HAlign::Right)
            .bind(QStringLiteral("aKalaDsc"));
        cell(QStringLiteral("Field28"), kWidth - kItem - kMarker, kMarker, 15).textOf(QStringLiteral("م"));
        cell(QStringLiteral("Field27"), kWidth - kItem - kMarker, kMarker, 300).textOf(QStringLiteral("ر"));
        for (int n = 0; n < 12; ++n) {
            cell(QString::fromLatin1(kCells[n].quantityField), cellLeft(n), kCell, 15).bind(QString::fromUtf8(kCells[n].quantityColumn));
            cell(QString::fromLatin1(kCells[n].rialField), cellLeft(n), kCell, 300).bind(QString::fromUtf8(kCells[n].rialColumn));
        }
        // Neither total is bound to a column; Detail_Format writes both for each row.
        cell(QStringLiteral("Field25"), cellLeft(11) - kTotal, kTotal, 15);
        cell(QStringLiteral("Field26"), cellLeft(11) - kTotal, kTotal, 300);
        d.line(QStringLiteral("Line2"), cellLeft(11) - kTotal, 590, kWidth, 590).pen(5, 0xC0C0C0);
        d.onFormat = [this] { Detail_Format(); };
    }

    // The section has no height; it is added for its format event, which sets the page number.
    Section& pf = addPageFooter(0);
    pf.onFormat = [this] { core::SetPageNumberField(*this); };

    Section& rf = addReportFooter(420);
    rf.label(QStringLiteral("Label23"), kWidth - 1500, 90, 1500, 270, QStringLiteral(" : گزارش گيرنده ")).fontOf(kFont, 8);
    rf.label(QStringLiteral("lblReporter"), kWidth - 5100, 90, 3600, 270).fontOf(kFont, 8);
    rf.onFormat = [this] { ctl(u"lblReporter").setCaption(core::shared().gReportUserName); };
}

void arGardesh_SarJam::initialize()
{
    core::ApplyFitRule(*this);
    core::SetupReport(*this);
    try {
        // Set after SetupReport, so the shared set-up cannot replace it. If the assignment throws
        // a standard exception, the report goes on with the size it had; exceptions from the two
        // calls above are not caught here.
        page().paperSize = kFanFold;
    } catch (const std::exception&) {
    }
}

void arGardesh_SarJam::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arGardesh_SarJam::Detail_Format()
{
    // Field22 to Field24 are the quantities of cells 9 to 11, and Field19 to Field21 their rial
    // values. The names are written out here, so renaming them in kCells means changing them here
    // too. Quantities of 5, empty and 7 give 12.
    ctl(u"Field25").setText(com::toText(QVariant(numberOf(ctl(u"Field22")) + numberOf(ctl(u"Field23")) + numberOf(ctl(u"Field24")))));
    ctl(u"Field26").setText(com::toText(QVariant(numberOf(ctl(u"Field19")) + numberOf(ctl(u"Field20")) + numberOf(ctl(u"Field21")))));
}

} // namespace zt::ledger
