/*
 * Supplies the pieces that stock-taking layouts are assembled from: paper settings by platform,
 * column rows, the period header block, the reporter footer and the signature row. The functions
 * keep no state of their own and write straight into the report or section they are given.
 * Positions are worked out from the right edge leftwards, as the text reads, so widths passed in
 * have to leave room for the fixed blocks.
 */
#include "stocktaking/stocktaking_common.h"

#include "core/conventions.h"
#include "core/form_services.h"
#include "core/report_template.h"
#include "core/shared_state.h"

#include <QDate>
#include <QTime>

namespace zt::stocktaking {

// Catches exceptions of every type, including the one thrown by an empty function object. The
// caller is not told of a failure, and whatever the step had changed before it threw stays
// changed.
void tryStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
    }
}

void applyPlatformPage(engine::Report& rpt, PlatformPage kind)
{
    engine::PageSettings& page = rpt.page();
    // Read once, so all settings of one call follow the same platform branch.
    const bool nineFive = core::GetOSPlatform() == 1;
    auto setupValues = [&](int a, int b) {
        page.options.insert(QStringLiteral("PageSetup1"), a);
        page.options.insert(QStringLiteral("PageSetup2"), b);
    };
    auto quality = [&] { page.options.insert(QStringLiteral("PrintQuality"), -2); };
    switch (kind) {
    case PlatformPage::FanFold:
    case PlatformPage::TagSheet:
        // PageByPlatform receives the paper code for the platforms other than 1: A3 for the tag
        // sheet, 39 for fan-fold.
        core::PageByPlatform(page, kind == PlatformPage::TagSheet ? core::A3PaperCode : 39);
        if (nineFive) {
            setupValues(100, 20);
            quality();
        } else if (kind == PlatformPage::TagSheet) {
            page.orientation = 2; // four tags side by side across the A3 sheet
        }
        break;
    case PlatformPage::FanFoldHeight:
    case PlatformPage::HeightOnly:
        // On other platforms HeightOnly matches neither branch, so the page keeps the settings it
        // came with.
        if (nineFive) {
            page.paperHeight = core::PlatformPaperHeight;
            quality();
            setupValues(100, 20);
        } else if (kind == PlatformPage::FanFoldHeight) {
            page.paperSize = 39;
        }
        break;
    case PlatformPage::ParamList:
        if (nineFive) {
            page.paperHeight = core::PlatformPaperHeight;
            quality();
            setupValues(0, 0);
        } else {
            page.paperSize = 39;
        }
        break;
    }
}

void placeColumns(engine::Section& head, double headTop, double headHeight, engine::Section& detail,
                  double detailHeight, double right, std::initializer_list<Column> columns)
{
    // Each text keeps clear of its neighbours: two headings side by side never read as one.
    constexpr double inset = 30;
    // x is the left edge of the column last placed. With right 10000 and widths 1000 and 2000, the
    // columns start at 9000 and 7000; their texts start at 9030 and 7030 and are 940 and 1940
    // wide, which leaves 60 between neighbours.
    double x = right;
    for (const Column& c : columns) {
        x -= c.width;
        // A null or empty label name leaves out the heading only; the column still takes its width
        // and gets its detail field.
        if (c.label && *c.label)
            head.label(QString::fromLatin1(c.label), x + inset, headTop, c.width - 2 * inset, headHeight, c.caption)
                .align(engine::HAlign::Center).pen(15);
        engine::Control& f = detail.field(QString::fromLatin1(c.field), x + inset, 0, c.width - 2 * inset, detailHeight, c.dataField)
                                 .align(engine::HAlign::Center);
        // The item's name and unit (the lists' fields "anbartype" and "tarakonesh") and the
        // other descriptions wrap and their row grows; codes, tag numbers and quantities keep
        // to one line, left to right, shrunk to fit.
        const bool name = qstrcmp(c.field, "anbartype") == 0 || qstrcmp(c.field, "tarakonesh") == 0
            || c.dataField.endsWith(QLatin1String("Dsc"));
        // The suffix test is case-sensitive: a column bound to aAnbarDsc wraps, while one ending
        // in dsc would be shrunk to one line.
        if (name)
            f.grow();
        else
            f.ltr().noWrap().shrink();
    }
}

void addPeriodHeader(engine::Section& ph, double width, double top, const PeriodHeader& h)
{
    using engine::HAlign;
    // Names wrap into a grown header (what lies below moves down with them).
    auto field = [&](const QString& name, double right, double w, double t, const QString& column) -> engine::Control& {
        // Takes the right edge and derives the left one. Unbound fields are still created with
        // their name and place, but with an empty column name.
        return ph.field(name, right - w, t, w, 300, h.bound ? column : QString()).grow();
    };
    // Line 1, right to left: code, name (the widest), start date.
    double x = width;
    ph.label(QStringLiteral("Label30"), x - 1100, top, 1100, 300, h.codeCaption);
    x -= 1100;
    field(QStringLiteral("fldDoreh"), x, 900, top, QStringLiteral("AnbarGardaniCode")).ltr().shrink();
    x -= 900;
    ph.label(QStringLiteral("Label38"), x - 1000, top, 1000, 300, h.nameCaption);
    x -= 1000;
    // Space kept at the left for the date and its caption. The name field gets the rest, width
    // minus 5200 in all: at width 11000 it runs from 2200 to 8000. The width therefore has to
    // exceed 5200.
    const double dateBlock = 1100 + 1100;
    field(QString::fromLatin1(h.nameField), x, x - dateBlock, top, QStringLiteral("aAnbarGardaniDsc"));
    ph.label(QStringLiteral("Label22"), dateBlock - 1100, top, 1100, 300, QStringLiteral("تاريـخ شروع"));
    field(QStringLiteral("fldDate"), 1100, 1100, top, QStringLiteral("Date")).format(QStringLiteral("##/##/##")).ltr().shrink();
    // Line 2: warehouse, warehouse type, status.
    const double t2 = top + 400;
    // The leftmost 3000 belong to the status and the remainder is split in two. At width 11000
    // each half is 4000: a caption of 1100 and a field of 2900, the second field ending at 3000.
    const double half = (width - 3000) / 2;
    ph.label(QStringLiteral("lblAnbarID"), width - 1100, t2, 1100, 300, QStringLiteral("انبار"));
    field(QStringLiteral("fldAnbar"), width - 1100, half - 1100, t2, QStringLiteral("aAnbarDsc"));
    ph.label(QStringLiteral("Label29"), width - half - 1100, t2, 1100, 300, QStringLiteral("نوع انبار"));
    field(QStringLiteral("fldNoeAnbar"), width - half - 1100, half - 1100, t2, QStringLiteral("aNoeAnbarDsc"));
    if (h.statusCaption)
        ph.label(QStringLiteral("Label39"), 2300, t2, 700, 300, QStringLiteral("وضعيت"));
    // The status label and its frame are drawn even without the caption, so the block keeps its
    // shape.
    ph.label(QStringLiteral("lblVaziyat"), 100, t2, 2100, 300, QStringLiteral("------------")).align(HAlign::Center);
    ph.shape(QStringLiteral("Shape1"), 50, t2 - 40, 2200, 380);
}

engine::Section& addReporterFooter(engine::Report& rpt, double width, double height)
{
    auto& rf = rpt.addReportFooter(height);
    // A footer of 600 or less starts its line at 100, which keeps the 300-high labels inside it
    // from a height of 400 upwards.
    const double top = height > 600 ? 200 : 100;
    rf.label(QStringLiteral("Label25"), width - 1800, top, 1800, 300, QStringLiteral(" : گزارش گيرنده "));
    rf.label(QStringLiteral("lblReporter"), width - 4800, top, 3000, 300);
    return rf;
}

void addSignatures(engine::Section& pf, double width, double top, const std::vector<Signature>& signatures,
                   bool withCaptions)
{
    // An empty list draws nothing: the floating-point division by zero raises no error and the
    // loop does not run.
    const double slot = width / double(signatures.size());
    for (size_t i = 0; i < signatures.size(); ++i) {
        const double right = width - double(i) * slot;
        pf.label(QString::fromLatin1(signatures[i].number), right - 350, top, 350, 300, QStringLiteral("-%1").arg(i + 1));
        // The caption ends where the number begins, 350 from the slot's right edge. With width
        // 12000 and three signatures, the first slot is 8000 to 12000, its number starts at 11650
        // and its caption spans 8050 to 11650.
        if (withCaptions)
            pf.label(QString::fromLatin1(signatures[i].label), right - slot + 50, top, slot - 400, 560, signatures[i].caption)
                .lines();
    }
}

// Callers can pass a code straight from the data: an unknown one gives an empty text, not an
// error.
QString periodStatusText(qint64 code)
{
    switch (code) {
    case 1: return QStringLiteral("موقت");
    case 2: return QStringLiteral("در حال اجرا");
    case 3: return QStringLiteral("ابطال");
    case 4: return QStringLiteral("پايان انبار گرداني");
    case 5: return QStringLiteral("ثبت سند اصلاحيه");
    default: return {};
    }
}

} // namespace zt::stocktaking
