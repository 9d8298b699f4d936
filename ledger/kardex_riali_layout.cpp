/*
 * Builds the sections of the item ledger and calculates what its query does not deliver: running
 * balances, average and unit prices. The constructor places the controls and hangs the format
 * handlers on their sections; initialize binds the shared columns. While the report formats,
 * curMande and dblMandeRiali carry the balance: the report header clears them, an item's header
 * loads the opening amounts, each detail row adds its movement, and the item's footer sets
 * blnLoadBefore for the next load. The handlers need this order and one format per row; a second
 * would move the balance twice.
 */
#include "ledger/kardex_riali_layout.h"

#include "core/conventions.h"
#include "core/report_template.h"
#include "ledger/layout_parts.h"
#include "ledger/kardex_layout.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/data_source.h"

#include <cfenv>
#include <cmath>
#include <optional>

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

// The fan-fold sheet: 20400 twips wide, print width 19680 between margins of 360.
constexpr double kWidth = 19680;
constexpr double kMargin = 360;
const QString kFont = QStringLiteral("Tahoma");

// Column widths in twips from the right edge leftwards, in the order of the enum below, which
// indexes them; a new column goes into both at the same place. They add up to 19000, so the last
// column ends 680 twips short of the left edge.
constexpr double kWidths[] = {500, 900, 900, 2000, 2600, 1100, 1700, 1100, 1700, 1100, 1700, 1500, 1400, 800};
enum { cRadif, cDate, cShomareh, cTarakonesh, cTaraf, cVarede, cVaredeR, cSadere, cSadereR, cMande, cMandeR, cMid, cVahed,
       cVaziyat };
// Right edge of column i: the print width less the columns before it. Column cShomareh is number
// 2, so its right edge is 19680 - 500 - 900 = 18280 and its left edge 17380.
double right(int i)
{
    double r = kWidth;
    for (int k = 0; k < i; ++k)
        r -= kWidths[k];
    return r;
}
double left(int i) { return right(i) - kWidths[i]; }

double valueOf(const Control& c) { return com::Val(c.text); }
double dataOf(const Control& c) { return com::isNull(c.dataValue) || !c.dataValue.isValid() ? 0.0 : com::Val(com::toText(c.dataValue)); }
QString textOf(double v) { return com::CStr(v); }
// The text of a total less another, as exact as the totals are: sums of quantities and rial
// values are Currency (ten-thousandths), and their difference is taken in Currency, so that
// 5,000,000.888 less 5,000,000 prints 0.888 and not a double's 0.887999999999977. A total past
// the Currency range is a double, and so is the difference then.
QString differenceOf(const Control& a, const Control& b)
{
    auto exact = [](const Control& c) -> std::optional<com::Currency> {
        if (com::isNull(c.dataValue) || !c.dataValue.isValid())
            return com::Currency();
        return com::Currency::parse(com::toText(c.dataValue));
    };
    const auto x = exact(a), y = exact(b);
    if (x && y)
        return (*x - *y).toString();
    return textOf(dataOf(a) - dataOf(b));
}

// Fields that take the colour of the row. Three of them, txtKalaCode, txtKala and txtVahed, stand
// in the item's header, so GroupHeader1_Format turns the list black again before a new item.
const QStringList kColoured = {"txtVaziyat", "fldRadif", "txtShomare", "txtDate", "txtTarakonesh", "txtKalaCode",
                               "txtKala", "txtMande", "txtSadere", "txtVahed", "txtVarede"};

} // namespace

// The quantity must not be zero. nearbyint follows the current rounding mode, so the mode is set
// to nearest-even for this one call and then put back. 1 / 16 scales to 62.5 and gives 0.062,
// while 3 / 16 scales to 187.5 and gives 0.188.
double UnitPrice(double value, double quantity)
{
    const double scaled = value / quantity * 1000.0;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(mode);
    return rounded / 1000.0;
}

arKardexRiali::arKardexRiali()
{
    caption = QStringLiteral("كاردكس مقداري/ريالي كالا");
    page().paperSize = core::PlatformPaperCode;
    page().paperWidth = core::PlatformPaperWidth;
    page().paperHeight = core::PlatformPaperHeight;
    page().leftMargin = page().rightMargin = kMargin;
    page().topMargin = page().bottomMargin = 540;
    printWidth = kWidth;

    Section& rh = addReportHeader(0);
    rh.onFormat = [this] { ReportHeader_Format(); };

    Section& ph = addPageHeader(1200);
    ph.label(QStringLiteral("lblTitle"), (kWidth - 6000) / 2, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtname"), (kWidth - 4400) / 2, 450, 4400, 330).fontOf(kFont, 11, true).align(HAlign::Center)
        .textOf(QStringLiteral("كاردكس مقداري/ريالي كالا"));
    AddDateTimeBlock(ph);
    AddLedgerPeriodLine(ph, kWidth, 840, QStringLiteral("اسناد نهايي شده"));
    ph.line(QStringLiteral("Line1"), 0, 1170, kWidth, 1170);

    // Comes before the item group, so that warehouse and type enclose the items. Neither group has
    // a key yet: SetLedgerDataFields sets both from initialize.
    AddWarehouseTypeGroup(*this, kWidth);

    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QString(), 960, QStringLiteral("GroupFooter1"), 330);
    {
        Section& s = *gh1;
        s.repeat();
        PairLine line(s, kWidth, 45, 270, 120, {8, true, 8, false});
        line.add("Label14", QStringLiteral("كد كالا"), 720, "txtKalaCode", 1320).ltr().align(HAlign::Right);
        line.add("Label29", QStringLiteral("نام كالا"), 960, "txtKala", 4000);
        line.add("Label30", QStringLiteral("واحد سنجش"), 1100, "txtVahed", 1200);
        line.add("Label31", QStringLiteral("موجودي قبل دوره"), 1500, "txtBefore", 1300).ltr().align(HAlign::Right);
        line.add("Label44", QStringLiteral("ريال"), 500, "fldBeforeR", 1900).ltr().align(HAlign::Right).bind(QStringLiteral("MojoodiBeforeRiali"));
        // A grey box with its caption centred in it: the 250-twip label starts 145 below the top
        // in a full heading and 10 in a half one.
        auto heading = [&](const char* name, const char* caption, double l, double w, double top, double h, int size = 8) {
            s.shape(QStringLiteral("shp") + QString::fromLatin1(name), l, top, w, h).back(0xE0E0E0);
            s.label(QString::fromLatin1(name), l + 20, top + (h - 250) / 2, w - 40, 250, QString::fromUtf8(caption))
                .fontOf(kFont, size, true).align(HAlign::Center);
        };
        const double top = 390, h = 540, half = 270;
        heading("Label21", "رديف", left(cRadif), kWidths[cRadif], top, h);
        heading("Label28", "تاريخ", left(cDate), kWidths[cDate], top, h);
        heading("Label19", "شماره سند", left(cShomareh), kWidths[cShomareh], top, h, 7);
        heading("Label15", "عنوان سند", left(cTarakonesh), kWidths[cTarakonesh], top, h);
        heading("Label26", "طرف سند/انبار گيرنده", left(cTaraf), kWidths[cTaraf], top, h);
        const std::tuple<const char*, const char*, const char*, const char*, int> pairs[] = {
            {"Label25", "وارده", "Label40", "Label41", cVarede},
            {"Label39", "صادره", "Label37", "Label38", cSadere},
            {"Label42", "مانده", "Label35", "Label36", cMande}};
        // The rial column lies to the left of its quantity column, so the shared heading starts at
        // the left edge of col + 1. For cVarede it runs from 9980 over 1100 + 1700 = 2800 twips to
        // 12780.
        for (const auto& [name, caption, qty, rial, col] : pairs) {
            heading(name, caption, left(col + 1), kWidths[col] + kWidths[col + 1], top, half);
            heading(qty, "مقدار", left(col), kWidths[col], top + half, half);
            heading(rial, "ريال", left(col + 1), kWidths[col + 1], top + half, half);
        }
        heading("Label43", "ميانگين قيمت", left(cMid), kWidths[cMid], top, h);
        heading("Label46", "قيمت", left(cVahed), kWidths[cVahed], top, half);
        heading("Label45", "واحد", left(cVahed), kWidths[cVahed], top + half, half);
        heading("Label34", "وضعيت", left(cVaziyat), kWidths[cVaziyat], top, h);
        s.onFormat = [this] { GroupHeader1_Format(); };
    }

    Section& d = addDetail(330);
    {
        // Each cell sits 20 twips inside its column on both sides. txtMande, fldMandeRiali, fldMid
        // and fld_GheymateVahed are bound to no column; Detail_Format writes them.
        auto cell = [&d](const char* name, int col) -> Control& {
            return d.field(QString::fromLatin1(name), left(col) + 20, 30, kWidths[col] - 40, 270).fontOf(kFont, 8).align(HAlign::Center);
        };
        cell("fldRadif", cRadif).ltr();
        cell("txtDate", cDate).ltr();
        cell("txtShomare", cShomareh).ltr();
        cell("txtTarakonesh", cTarakonesh).align(HAlign::Right).fontOf(kFont, 7).grow();
        cell("txtTarafesanad", cTaraf).align(HAlign::Right).fontOf(kFont, 7).grow();
        cell("txtVarede", cVarede).ltr();
        cell("fldGheymateVaredeh", cVaredeR).ltr().bind(QStringLiteral("GheymateVaredeh"));
        cell("txtSadere", cSadere).ltr();
        cell("fldGheymateSadereh", cSadereR).ltr().bind(QStringLiteral("GheymateSadereh"));
        cell("txtMande", cMande).ltr();
        cell("fldMandeRiali", cMandeR).ltr();
        cell("fldMid", cMid).ltr();
        cell("fld_GheymateVahed", cVahed).ltr();
        cell("txtVaziyat", cVaziyat);
        d.line(QStringLiteral("Line2"), 0, 320, kWidth, 320).pen(5, 0xC0C0C0);
        d.onFormat = [this] { Detail_Format(); };
    }

    {
        Section& s = *gf1;
        // The item's total stays with its last rows.
        s.keepWithRows();
        s.field(QStringLiteral("Field108"), left(cTaraf), 30, right(cRadif) - left(cTaraf), 270).fontOf(kFont, 8, true)
            .align(HAlign::Center).textOf(QStringLiteral("جمع كل"));
        auto total = [&s](const char* name, int col) -> Control& {
            return s.field(QString::fromLatin1(name), left(col) + 20, 30, kWidths[col] - 40, 270).fontOf(kFont, 8, true)
                .align(HAlign::Center).ltr();
        };
        total("txtSumVarede", cVarede);
        total("fldSumGheymateVaredeh", cVaredeR).sum(QStringLiteral("GheymateVaredeh"), QStringLiteral("GroupHeader1"));
        total("txtSumSadere", cSadere);
        total("fldSumGheymateSadereh", cSadereR).sum(QStringLiteral("GheymateSadereh"), QStringLiteral("GroupHeader1"));
        total("txtSumMande", cMande);
        total("fldSumMandeRiali", cMandeR);
        s.field(QStringLiteral("Field105"), left(cMid) + 20, 30, kWidths[cMid] - 40, 270);
        s.line(QStringLiteral("Line3"), 0, 315, kWidth, 315);
        s.onFormat = [this] { GroupFooter1_Format(); };
        // The row numbers restart after the item's total has printed. The item's header repeats,
        // so a reset there would start them again in the middle of an item.
        s.onAfterPrint = [this] { intRadif.reset(); };
    }

    AddReporterFooter(*this, kWidth);
    addReportFooter(0);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };
}

void arKardexRiali::SetKardexDataFields()
{
    SetLedgerDataFields(*this);
}

void arKardexRiali::initialize()
{
    InitializeLayout(*this, false);
    // Set after InitializeLayout so that this paper stands whatever SetupReport has put on the
    // page.
    page().paperSize = core::PlatformPaperCode;
    page().paperWidth = core::PlatformPaperWidth;
    page().paperHeight = core::PlatformPaperHeight;
    try {
        SetKardexDataFields();
    } catch (const std::exception&) {
    }
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
    blnLoadBefore = true;
}

void arKardexRiali::activate()
{
    preview().zoom = 100;
    page().paperSize = core::PlatformPaperCode;
}

void arKardexRiali::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arKardexRiali::ReportHeader_Format()
{
    // Each run starts with the first item's opening balances.
    blnLoadBefore = true;
    intRadif.reset();
    curMande = {};
    dblMandeRiali = 0;
    core::CloseWhenEmpty(*this);
}

void arKardexRiali::GroupHeader1_Format()
{
    for (const QString& name : kColoured)
        ctl(name).foreColor = kRowBlack;
    // Only the first header of an item loads the opening amounts; when the header repeats, the
    // flag is off and the running balance goes on. The quantity comes from the text, the rial
    // value from the bound data.
    if (blnLoadBefore) {
        curMande = CurrencyOf(ctl(u"txtBefore").text);
        dblMandeRiali = dataOf(ctl(u"fldBeforeR"));
        blnLoadBefore = false;
        core::FormatNumberField(ctl(u"fldBeforeR"), false, false);
    }
    ctl(u"fldMid").setText(QStringLiteral("0"));
}

void arKardexRiali::Detail_Format()
{
    ctl(u"fldRadif").setText(intRadif.next());
    const engine::DataControl& data = dataControl();
    if (!data.isEOF())
        addContentsEntry(TextOf(data.value(u"kalaCode")));
    Control& date = ctl(u"txtDate");
    date.setText(SlashDate(date.text));

    // Received less issued, in quantity and in rial, whatever the signs: a row that carries
    // both moves the balance by both.
    const double S = valueOf(ctl(u"txtSadere")), R = valueOf(ctl(u"txtVarede"));
    const double rialIn = dataOf(ctl(u"fldGheymateVaredeh")), rialOut = dataOf(ctl(u"fldGheymateSadereh"));
    // The quantity adds up in Currency, exact to four decimals, the rial balance in double. With
    // 10 in stock worth 1000, a receipt of 5 for 800 gives 15 worth 1800, an average of 120 and a
    // unit price of 160.
    curMande += CurrencyOf(ctl(u"txtVarede").text) - CurrencyOf(ctl(u"txtSadere").text);
    dblMandeRiali += rialIn - rialOut;

    ctl(u"fld_GheymateVahed").setText(R > 0 ? textOf(UnitPrice(rialIn, R)) : QString());
    ctl(u"fldMid").setText(QStringLiteral("0"));
    if (curMande > com::Currency()) {
        ctl(u"txtMande").setText(curMande.toString());
        ctl(u"fldMandeRiali").setText(textOf(dblMandeRiali));
        // The average needs a positive balance, which rules out dividing by zero, and a row with a
        // positive quantity in or out; otherwise the "0" set above stays.
        if (S > 0 || R > 0)
            ctl(u"fldMid").setText(textOf(dblMandeRiali / curMande.toDouble()));
    } else {
        // Only the printed text is zero: curMande and dblMandeRiali keep their values, so a
        // balance of -3 followed by a receipt of 5 prints 2.
        ctl(u"txtMande").setText(QStringLiteral("0"));
        ctl(u"fldMandeRiali").setText(QStringLiteral("0"));
    }
    core::FormatNumberField(ctl(u"fldGheymateSadereh"), false, false);
    core::FormatNumberField(ctl(u"fldMandeRiali"), true, false);
    core::FormatNumberField(ctl(u"fldGheymateVaredeh"), false, false);
    core::FormatNumberField(ctl(u"fld_GheymateVahed"), true, false);

    const bool temporary = !data.isEOF() && TextOf(data.value(u"Vaziyat")) == QStringLiteral("موقت");
    // A temporary document is red even when the balance is negative; green is for the remaining
    // rows below zero. A balance of exactly zero stays black.
    const std::uint32_t colour = temporary ? kRowRed : (curMande < com::Currency() ? kRowGreen : kRowBlack);
    for (const QString& name : kColoured)
        ctl(name).foreColor = colour;
}

void arKardexRiali::GroupFooter1_Format()
{
    // The net of the period only, without the opening stock: with 10 at the start, 5 received and
    // 3 issued, the last row shows 12 and the footer 2.
    const QString net = differenceOf(ctl(u"txtSumVarede"), ctl(u"txtSumSadere"));
    ctl(u"txtSumMande").setText(net);
    // A net quantity of zero prints no rial value either: 5 received for 800 and 5 issued for 750
    // show 0, not 50.
    if (com::Val(net) == 0)
        ctl(u"fldSumMandeRiali").setText(QStringLiteral("0"));
    else
        ctl(u"fldSumMandeRiali").setText(differenceOf(ctl(u"fldSumGheymateVaredeh"), ctl(u"fldSumGheymateSadereh")));
    core::FormatNumberField(ctl(u"fldSumGheymateSadereh"), false, false);
    core::FormatNumberField(ctl(u"fldSumMandeRiali"), true, false);
    core::FormatNumberField(ctl(u"fldSumGheymateVaredeh"), false, false);
    blnLoadBefore = true;
}

} // namespace zt::ledger
