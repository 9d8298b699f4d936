/*
 * Lays out the printed item ledger in code and works out its running balance while the engine
 * formats the sections. The constructor takes the column positions from one table and hooks the
 * format events; initialize then binds the fields. During a run the report header resets the
 * shared state, the item header loads the opening stock into curMande, the detail rows add and
 * subtract their quantities, and the item footer sets blnLoadBefore so that the next header loads
 * again. The balance is right only when the rows arrive in the query's order, item by item.
 */
#include "ledger/kardex_layout.h"

#include "core/conventions.h"
#include "core/report_dialog.h"
#include "core/report_template.h"
#include "ledger/layout_parts.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"

namespace zt::ledger {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

// Letter, portrait: a print width of 11520 twips (8 inches) between margins of 360.
constexpr double kWidth = 11520;
// Two margins and the print width make 360 + 11520 + 360 = 12240 twips, the full 8.5 inches of the
// sheet, so neither can grow alone.
constexpr double kMargin = 360;
const QString kFont = QStringLiteral("Tahoma");

// The columns of the item header and the detail, right to left: right edge and width.
struct Column {
    double right, width;
    double left() const { return right - width; }
};
// Order and count must match the enum below, whose values index this array. The widths add up to
// 11011, so the last column starts at 509; widening the columns by more than that pushes it past
// the left edge.
constexpr double kColumnWidths[] = {480, 840, 1285, 2406, 720, 1040, 1040, 1880, 1320};
// Walks left from the right edge past the i columns before this one. For cShomareh, i = 2: right =
// 11520 - 480 - 840 = 10200 and left = 10200 - 1285 = 8915. i must lie in 0 to 8, as it indexes
// the table directly.
Column column(int i)
{
    double right = kWidth;
    for (int k = 0; k < i; ++k)
        right -= kColumnWidths[k];
    return {right, kColumnWidths[i]};
}
enum { cRadif, cDate, cShomareh, cTarakonesh, cVaziyat, cVarede, cSadere, cTaraf, cMande };

} // namespace

// The balance is summed in fixed point, so decimal fractions do not drift as they would in a
// double. When fromDouble yields no value the amount counts as 0.
com::Currency CurrencyOf(const QString& text)
{
    return com::Currency::fromDouble(com::Val(text)).value_or(com::Currency());
}

QString TextOf(const QVariant& v) { return !v.isValid() || com::isNull(v) ? QString() : com::toText(v); }

// Cuts by position, so it needs the six bare digits: "140205" gives "14/02/05". A text that
// already has its slashes must not pass through again.
QString SlashDate(const QString& t) { return t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4, 2); }

// Three of the names, txtKalaCode, txtKala and txtVahed, are item header fields, so a row's colour
// reaches them as well and GroupHeader1_Format has to turn them black again. The names are looked
// up with ctl, so a renamed control must be renamed here too.
const QStringList& arKardexNew::StatusColouredFields()
{
    static const QStringList names = {"txtVaziyat", "fldRadif", "txtShomare", "txtDate", "txtTarakonesh", "txtKalaCode",
                                      "txtKala", "txtMande", "txtSadere", "txtVahed", "txtVarede"};
    return names;
}

arKardexNew::arKardexNew()
{
    caption = QStringLiteral("كاردكس كالا");
    page().paperSize = 1;
    page().leftMargin = page().rightMargin = kMargin;
    page().topMargin = page().bottomMargin = 720;
    printWidth = kWidth;

    // The section has no height; it is there for its format event, which prepares the run.
    Section& rh = addReportHeader(0);
    rh.onFormat = [this] { ReportHeader_Format(); };

    Section& ph = addPageHeader(1500);
    ph.label(QStringLiteral("lblTitle"), 2760, 60, 6000, 360).fontOf(kFont, 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtname"), 3960, 450, 3600, 330).fontOf(kFont, 11, true).align(HAlign::Center)
        .textOf(QStringLiteral("كاردكس كالا"));
    AddDateTimeBlock(ph);
    AddLedgerPeriodLine(ph, kWidth, 900, QStringLiteral(" اسناد نهايي شده"));
    ph.line(QStringLiteral("Line1"), 0, 1440, kWidth, 1440);

    AddWarehouseTypeGroup(*this, kWidth);

    // Added after the warehouse type group, in line with the query's sort by warehouse, type and
    // then item.
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QString(), 900, QStringLiteral("GroupFooter1"), 330);
    {
        Section& s = *gh1;
        // A repeated header is formatted again in the middle of an item, which is why the opening
        // stock is loaded under blnLoadBefore and not on every call.
        s.repeat();
        PairLine line(s, kWidth, 45, 270, 0, {8, true, 8, false});
        line.add("Label14", QStringLiteral("كد كالا"), 720, "txtKalaCode", 1320).ltr().align(HAlign::Right);
        // The name wraps; its 2,800 twips leave the unit clear of the opening stock's caption.
        line.add("Label29", QStringLiteral("نام كالا"), 960, "txtKala", 2800).grow();
        line.add("Label30", QStringLiteral("واحد سنجش"), 1100, "txtVahed", 1100);
        // The opening stock over the balance column.
        s.label(QStringLiteral("Label31"), column(cMande).left() + 1320, 45, 1600, 270, QStringLiteral(" موجودي قبل دوره"))
            .fontOf(kFont, 8, true);
        s.field(QStringLiteral("txtBefore"), column(cMande).left(), 45, column(cMande).width, 270).fontOf(kFont, 8).ltr().align(HAlign::Right);
        struct Heading {
            const char* name;
            const char* caption;
            int col;
        };
        const Heading headings[] = {{"Label21", "رديف", cRadif},       {"Label28", "تاريخ", cDate},
                                    {"Label15", "عنوان سند", cTarakonesh}, {"Label34", "وضعيت", cVaziyat},
                                    {"Label25", "وارده", cVarede},     {"Label27", "صادره", cSadere},
                                    {"Label26", "طرف سند/انبار گيرنده", cTaraf}, {"Label20", "مانده", cMande}};
        for (const Heading& h : headings) {
            const Column c = column(h.col);
            s.shape(QStringLiteral("shp") + QString::fromLatin1(h.name), c.left(), 390, c.width, 480).back(0xE0E0E0);
            s.label(QString::fromLatin1(h.name), c.left() + 20, 480, c.width - 40, 300, QString::fromUtf8(h.caption))
                .fontOf(kFont, 8, true).align(HAlign::Center);
        }
        // This heading has two lines, like the two numbers stacked in the detail cell: 400 to 630
        // and 630 to 860, inside the box of 390 to 870.
        const Column n = column(cShomareh);
        s.shape(QStringLiteral("shpLabel19"), n.left(), 390, n.width, 480).back(0xE0E0E0);
        s.label(QStringLiteral("Label19"), n.left() + 20, 400, n.width - 40, 230, QStringLiteral("شماره سند")).fontOf(kFont, 7, true).align(HAlign::Center);
        s.label(QStringLiteral("Label35"), n.left() + 20, 630, n.width - 40, 230, QStringLiteral("شماره ارجاع")).fontOf(kFont, 7, true).align(HAlign::Center);
        s.onFormat = [this] { GroupHeader1_Format(); };
    }

    Section& d = addDetail(480);
    {
        // Keeps each field 20 twips off both edges of its column. The default top and height suit
        // a single line; the two numbers under cShomareh use 10 to 240 and 240 to 470, ending
        // where Line2 runs.
        auto cell = [&d](const char* name, int col, double top = 90, double height = 270) -> Control& {
            const Column c = column(col);
            return d.field(QString::fromLatin1(name), c.left() + 20, top, c.width - 40, height).fontOf(kFont, 8).align(HAlign::Center);
        };
        cell("fldRadif", cRadif).ltr();
        cell("txtDate", cDate).ltr();
        cell("txtShomare", cShomareh, 10, 230).ltr();
        cell("Field109", cShomareh, 240, 230).ltr().bind(QStringLiteral("Shomareh1"));
        cell("txtTarakonesh", cTarakonesh).align(HAlign::Right);
        cell("txtVaziyat", cVaziyat);
        cell("txtVarede", cVarede).ltr();
        cell("txtSadere", cSadere).ltr();
        cell("txtTarafesanad", cTaraf).align(HAlign::Right).fontOf(kFont, 7).grow();
        cell("txtMande", cMande).ltr();
        d.line(QStringLiteral("Line2"), 0, 470, kWidth, 470).pen(5, 0xC0C0C0);
        d.onFormat = [this] { Detail_Format(); };
    }

    {
        Section& s = *gf1;
        // The item's total stays with its last rows.
        s.keepWithRows();
        // The caption spans the first five columns, from 5789 to 11520, and so ends where the
        // received column begins.
        double right = column(cVaziyat).left();
        s.field(QStringLiteral("Field108"), right, 30, kWidth - right, 270).fontOf(kFont, 8, true).align(HAlign::Center)
            .textOf(QStringLiteral("جمع كل"));
        s.field(QStringLiteral("txtSumVarede"), column(cVarede).left() + 20, 30, column(cVarede).width - 40, 270)
            .fontOf(kFont, 8, true).align(HAlign::Center).ltr();
        s.field(QStringLiteral("txtSumSadere"), column(cSadere).left() + 20, 30, column(cSadere).width - 40, 270)
            .fontOf(kFont, 8, true).align(HAlign::Center).ltr();
        s.field(QStringLiteral("Field105"), column(cTaraf).left() + 20, 30, column(cTaraf).width - 40, 270);
        s.field(QStringLiteral("txtSumMande"), column(cMande).left() + 20, 30, column(cMande).width - 40, 270)
            .fontOf(kFont, 8, true).align(HAlign::Center).ltr();
        s.line(QStringLiteral("Line3"), 0, 315, kWidth, 315);
        s.onFormat = [this] { GroupFooter1_Format(); };
        // Row numbers start again with the next item, once this item's footer has been printed.
        s.onAfterPrint = [this] { intRadif.reset(); };
    }

    AddReporterFooter(*this, kWidth);
    addReportFooter(0);
    ph.onFormat = [this] { core::FillHeaderFurniture(*this); };
}

void arKardexNew::SetKardexDataFields()
{
    SetLedgerDataFields(*this);
    ctl(u"Field109").bind(QStringLiteral("Shomareh1"));
}

void arKardexNew::initialize()
{
    InitializeLayout(*this, true);
    // A standard exception from the binding stops here, so the preview settings and blnLoadBefore
    // below are set either way.
    try {
        SetKardexDataFields();
    } catch (const std::exception&) {
    }
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
    blnLoadBefore = true;
}

void arKardexNew::activate()
{
    options.insert(QStringLiteral("ContentsOnActivate"), true);
    options.insert(QStringLiteral("ContentsByItem"), true);
}

void arKardexNew::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void arKardexNew::ReportHeader_Format()
{
    // Each run starts with the first item's opening stock.
    blnLoadBefore = true;
    intRadif.reset();
    curMande = {};
    core::CloseWhenEmpty(*this);
}

void arKardexNew::GroupHeader1_Format()
{
    for (const QString& name : StatusColouredFields())
        ctl(name).foreColor = kRowBlack;
    // Set only for an item's first header. With an opening stock of 100 and 30 issued, loading
    // again on the next page would throw the balance from 70 back to 100.
    if (blnLoadBefore) {
        curMande = CurrencyOf(ctl(u"txtBefore").text);
        blnLoadBefore = false;
    }
}

void arKardexNew::Detail_Format()
{
    ctl(u"fldRadif").setText(intRadif.next());
    const engine::DataControl& data = dataControl();
    if (!data.isEOF())
        addContentsEntry(TextOf(data.value(u"kalaCode")));
    Control& date = ctl(u"txtDate");
    date.setText(SlashDate(date.text));
    // From an opening stock of 10, receiving 5 gives 15 and issuing 20 then gives -5. An item
    // without documents in the period still gets one row; its empty quantities count as 0, so it
    // shows the opening stock unchanged.
    curMande += CurrencyOf(ctl(u"txtVarede").text) - CurrencyOf(ctl(u"txtSadere").text);
    ctl(u"txtMande").setText(curMande.toString());
    // Each row overwrites this footer field, so after the item's last row it holds the closing
    // balance.
    ctl(u"txtSumMande").setText(ctl(u"txtMande").text);
    // The word must stay the same as the one kD107 selects for status 1. Red wins over green when
    // a temporary row also leaves a negative balance, and a balance of exactly 0 stays black.
    const bool temporary = !data.isEOF() && TextOf(data.value(u"Vaziyat")) == QStringLiteral("موقت");
    const std::uint32_t colour = temporary ? kRowRed : (curMande < com::Currency() ? kRowGreen : kRowBlack);
    for (const QString& name : StatusColouredFields())
        ctl(name).foreColor = colour;
}

void arKardexNew::GroupFooter1_Format() { blnLoadBefore = true; }

} // namespace zt::ledger
