/*
 * Lays out and prints warehouse receipts and issues, one outer group for each document number,
 * with its item rows inside. The constructor builds the whole design once, with the optional
 * header rows, signatures and copy labels hidden. While printing, GroupHeader2_Format takes the
 * transaction type from the current row and ApplySanadTypeLayout resets the type-dependent
 * controls, then shows and captions them from that type's settings. Because one set of controls
 * serves every document, whatever a type changes must also be reset there. The row counter, the
 * signature text cache and the print log are shared by the events and are renewed in reportStart.
 */
#include "documents/resid_layout.h"

#include "documents/forms_template.h"
#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/engine/value_text.h"

#include <QFile>

#include <limits>
#include <memory>

namespace zt::documents {

using engine::Control;
using engine::HAlign;
using engine::Section;

namespace {

// Design captions that the transaction type changes.
const QString kTahvilGir = QStringLiteral("تحويل گيرنده ");
// The captions lblModir, lblTadarokat and lblHesabdar carry in the design. The constructor and
// resetTypeDependentControls use the same constants, so the reset restores exactly what was built.
const QString kModir = QStringLiteral("مدير كارخانه/انبار");
const QString kTadarokat = QStringLiteral("مدير تداركات");
const QString kHesabdar = QStringLiteral("حسابداري انبار");
const QString kShomareh1 = QStringLiteral("شماره ");
const QString kTarafeSanad = QStringLiteral("طرف حساب");
const QString kMarjaSanad = QStringLiteral("شماره سند مورد اصلاح");
const QString kEDAnbar = QStringLiteral("انبار دريافت");
// The same text stands as a literal in the constructor's column table. Change both together, since
// reportEnd puts this one back into LblVazn after a run.
const QString kVazn = QStringLiteral("وزن/خلوص");
// Entry i here belongs to entry i of kCopyCaptions. The constructor, ApplySanadTypeLayout and
// applyCopies walk both arrays with one index, so their order and length must stay the same.
const char* const kCopyLabels[5] = {"lbl_ver1", "lbl_ver2", "lbl_ver3", "lbl_ver4", "lbl_ver5"};
const QString kCopyCaptions[5] = {QStringLiteral("نسخه اول"), QStringLiteral("نسخه دوم"), QStringLiteral("نسخه سوم"),
                                  QStringLiteral("نسخه چهارم"), QStringLiteral("نسخه پنجم")};

// Signature captions.
const QString kDeliverer = QStringLiteral("تحويل دهنده");
const QString kKeeper = QStringLiteral("مسئول انبار");
// The words of kTahvilGir without its trailing space. That constant is the design caption of
// lblTahvilGir; this one is the second signature, which applySignatures writes into lblModir.
const QString kReceiver = QStringLiteral("تحويل گيرنده");

// The numeric value of a value: its leading decimal number, 0 when it has none (Null too).
double numericValue(const QVariant& v) { return engine::numberOf(v).value_or(0); }

// A number 0 is not empty here, and neither is a text made of blanks. Only an invalid value, a
// Null or a string of length zero counts as missing, so a quantity of 0 is still a quantity in
// Detail_Format.
bool nullOrEmptyText(const QVariant& v)
{
    return !v.isValid() || com::isNull(v) || (com::isString(v) && v.toString().isEmpty());
}

// Geometry of the page: Letter, portrait, half-inch margins.
constexpr double kMargin = 720;
constexpr double kWidth = 12240 - 2 * kMargin; // 10800 twips

} // namespace

// The connection is looked up in the shared state at each call instead of being kept, so a
// connection replaced between two runs is picked up. The result is dereferenced, so the shared
// connection has to be set before this is called.
db::Connection& reportDatabase()
{
    return *core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
}

// The resource is read at the first call and kept for the life of the process, so all instances
// use the same bytes. If it does not open, the empty array is kept as well and no later call tries
// again.
QByteArray arResid::logoPicture()
{
    static const QByteArray bytes = [] {
        QFile f(QStringLiteral(":/documents/images/company_logo.png"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The design is built here, once for each instance; the format events later change only texts,
// captions and visibility. The print log receives a function that finds the connection, not a
// connection fixed at construction.
arResid::arResid() : printLog_([]() -> db::Connection& { return reportDatabase(); })
{
    caption = QStringLiteral("رسيد و حواله");
    page().paperSize = 1;
    page().leftMargin = page().rightMargin = kMargin;
    page().topMargin = page().bottomMargin = kMargin;
    printWidth = kWidth;

    // The page header has no height. Titles and column captions sit in the group headers, so they
    // belong to a document and not to a page.
    addPageHeader(0);

    // Title block, once per document.
    auto [gh1, gf1] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 1710,
                               QStringLiteral("GroupFooter1"), 0);
    gh1->image(QStringLiteral("Image1"), 0, 60, 2000, 1317, logoPicture()).sizeMode = 2;
    gh1->label(QStringLiteral("lblTitle"), 2400, 60, 6000, 400).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    gh1->field(QStringLiteral("txtTarakonesh"), 2400, 480, 6000, 420, QStringLiteral("Tarakonesh"))
        .fontOf(QStringLiteral("Tahoma"), 13, true)
        .align(HAlign::Center);
    gh1->label(QStringLiteral("Label1"), 2400, 960, 6000, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    gh1->label(QStringLiteral("lblDate"), 5400, 1280, 1500, 300).align(HAlign::Center).ltr();
    gh1->label(QStringLiteral("lblTime"), 3900, 1280, 1500, 300).align(HAlign::Center).ltr();
    gh1->label(QStringLiteral("Label2"), 8700, 200, 2100, 300, QStringLiteral(":شماره  فرم ")).align(HAlign::Center);
    gh1->label(QStringLiteral("lblFormNo"), 8700, 540, 2100, 300).align(HAlign::Center).ltr();
    gh1->field(QStringLiteral("FldSanad"), 8700, 1300, 1200, 300, QStringLiteral("sanadsn")).hidden();
    gh1->label(QStringLiteral("lblSubject"), 0, 1000, 6000, 300).align(HAlign::Center).hidden();
    gh1->label(QStringLiteral("lblTitle2"), 0, 1300, 6000, 300).align(HAlign::Center).hidden();
    gh1->line(QStringLiteral("Line1"), 0, 1680, kWidth, 1680);
    // The handlers of the sections capture this, so the report must stay at the same address for
    // as long as its sections can be formatted.
    gh1->onFormat = [this] { GroupHeader1_Format(); };

    // Document header, once per document, after the title block.
    auto [gh2, gf2] = addGroup(QStringLiteral("GroupHeader2"), QString(), 3075, QStringLiteral("GroupFooter2"), 1545);
    {
        // A plain reference is taken because gh2 is a structured binding, which a lambda cannot
        // capture in C++17.
        Section& s = *gh2;
        const double fieldFont = 9;
        // Places a label and its field leftwards from a right edge, to suit right-to-left reading.
        // With right 10800, label width 1100 and field width 2500, the label covers 9700 to 10800
        // and the field 7200 to 9700, which fills one place of 3600 exactly. Wider values run into
        // the next place. Both controls are returned so that a caller can go on to set a format.
        auto pair = [&s, fieldFont](const char* label, const QString& caption, const char* field, const QString& column,
                                    double right, double top, double labelWidth, double fieldWidth, bool shown) {
            // This reference is still used after the field has been added, so a section must keep
            // its existing controls in place when it gets a new one.
            Control& l = s.label(QString::fromLatin1(label), right - labelWidth, top, labelWidth, 300, caption);
            Control& f = s.field(QString::fromLatin1(field), right - labelWidth - fieldWidth, top, fieldWidth, 300, column);
            f.fontOf(QStringLiteral("Tahoma"), fieldFont, true);
            if (!shown) {
                l.hidden();
                f.hidden();
            }
            return std::pair<Control*, Control*>(&l, &f);
        };
        // Lines from the top, each read from right to left; three places of 3600 twips.
        const double r1 = kWidth, r2 = kWidth - 3600, r3 = kWidth - 7200;
        double top = 60;
        pair("lblAnbarID", QStringLiteral("انبار"), "txtAnbar", QStringLiteral("Anbar"), r1, top, 1100, 2500, true);
        pair("Label25", QStringLiteral("نوع انبار"), "txtNoeAnbar", QStringLiteral("NoeAnbar"), r2, top, 1100, 2500, true);
        pair("Label23", QStringLiteral("شماره سند"), "txtShomareh", QStringLiteral("Shomareh"), r3, top, 1100, 2500, true);
        top += 340;
        pair("lblEDAnbarID", kEDAnbar, "txtEDAnbarID", QStringLiteral("EDAnbar"), r1, top, 1100, 2500, false);
        pair("lblEDNoeAnbarID", QStringLiteral("نوع انبار"), "txtEDNoeAnbarID", QStringLiteral("EDNoeAnbar"), r2, top, 1100, 2500, false);
        pair("Label22", QStringLiteral("تاريـخ"), "txtFactorDate", QStringLiteral("MoaserDate"), r3, top, 700, 1100, true)
            .second->format(QStringLiteral("##/##/##"));
        // Date and time share the third place: the date pair takes 1800 to 3600, and this one
        // starts at 1800 and ends at 200.
        pair("Label33", QStringLiteral("ساعت"), "Field5", QStringLiteral("iTime"), r3 - 1800, top, 600, 1000, true);
        top += 340;
        pair("lblTarafeSanadID", kTarafeSanad, "txtTarafeSanadID", QStringLiteral("TarafeSanad"), r1, top, 1400, 2200, false);
        // Fills the middle place of this line, 3600 to 7200, and stays hidden until
        // GroupHeader2_Format finds SanadJaygozin equal to 1 in the document's row.
        s.label(QStringLiteral("lblSanadJaygozin"), r2 - 3600, top, 3600, 300, QStringLiteral("سند جايگزين"))
            .fontOf(QStringLiteral("Tahoma"), 10, true)
            .align(HAlign::Center)
            .hidden();
        pair("lblBarnamehID", QStringLiteral("شماره بارنامه"), "txtBarnamehID", QStringLiteral("BarnamehCode"), r3, top, 1100, 2500, false);
        top += 340;
        pair("lblMarjaSanadID", kMarjaSanad, "txtMarjaSanadID", QStringLiteral("MarjaShomareh"), r1, top, 1700, 1900, false);
        // The spelling fldMarjaDtae is the control's real name. ApplySanadTypeLayout and
        // applyCorrection look it up by this string, so a rename has to be made in all three
        // places.
        pair("lblMarjaDate", QStringLiteral("تاريـخ"), "fldMarjaDtae", QStringLiteral("MarjaDate"), r2, top, 1100, 2500, false)
            .second->format(QStringLiteral("##/##/##"));
        pair("lblMarjaTarakoneshid", QStringLiteral("نوع سند"), "fldMarjaTarakoneshid", QStringLiteral("MarjaTarakoneshid"), r3, top, 1100,
             2500, false);
        top += 340;
        pair("Label29", QStringLiteral("شماره درخواست"), "Field3", QStringLiteral("DarkhastDsc"), r1, top, 1300, 2300, false);
        pair("lblJaygozinDate", QStringLiteral("تاريـخ"), "fldJaygozinDate", QStringLiteral("JaygozinDate"), r2, top, 1100, 2500, false)
            .second->format(QStringLiteral("##/##/##"));
        pair("lblJaygozinTarakoneshid", QStringLiteral("نوع سند"), "fldJaygozinTarakoneshid", QStringLiteral("JaygozinTarakoneshid"), r3,
             top, 1100, 2500, false);
        top += 340;
        // The permit number, the secondary number and the replacement document's number. A
        // document may carry a permit and a replacement number at once, so each has its own
        // place. "شماره سند جايگزين" takes 1,600 twips on one line; the numbers keep 2,000.
        pair("Label30", QStringLiteral("شماره مجوز"), "Field4", QStringLiteral("MojavezNo"), r1, top, 1600, 2000, false);
        pair("lblShomareh1", kShomareh1, "txtShomareh1", QStringLiteral("Shomareh1"), r2, top, 1900, 1700, false);
        pair("lblJaygozinShomareh", QStringLiteral("شماره سند جايگزين"), "fldJaygozinShomareh", QStringLiteral("JaygozinShomareh"), r3, top,
             1600, 2000, false);
        top += 340;
        // The remarks run over two places: 1100 for the label and 6100 for the field make 7200,
        // which ends at 3600, where the print number pair begins. This last line lies at 2100 and
        // is 300 high, so it ends above the column captions at 2550.
        pair("lblTozih", QStringLiteral("توضيحات"), "txtTozih", QStringLiteral("Tozih"), r1, top, 1100, 6100, true);
        pair("Label32", QStringLiteral(":چاپ شماره "), "FldPrintNum", QStringLiteral("PrintNum"), r3, top, 1100, 1000, true)
            .second->textOf(QStringLiteral("999"));
        // Column captions of the rows.
        const double capTop = 2550, capHeight = 450;
        struct Column {
            const char* name;
            const char* caption;
            double right, width;
        };
        // Each right edge is the one before it less that column's width: 10800, 10100, 8500, 4200,
        // 2800, 1400. The widths add up to 10800, the full print width. The detail cells repeat
        // these numbers, so a column must be moved or resized in both places to keep captions
        // above their values.
        const Column columns[] = {
            {"LblRadif", "رديف", kWidth, 700},         {"LblCode", "كد كالا", kWidth - 700, 1600},
            {"LblNameKala", "شرح كالا", kWidth - 2300, 4300}, {"LblVahed", "واحد سنجش", kWidth - 6600, 1400},
            {"LblVazn", "وزن/خلوص", kWidth - 8000, 1400},   {"LblQuantity", "مقدار", kWidth - 9400, 1400},
        };
        for (const Column& c : columns) {
            s.shape(QStringLiteral("shp") + QString::fromLatin1(c.name), c.right - c.width, capTop, c.width, capHeight).back(0xE0E0E0);
            // The captions of the table are plain narrow literals decoded as UTF-8, so this source
            // has to be compiled with UTF-8 as its execution character set. The control names are
            // ASCII, for which Latin-1 is enough.
            s.label(QString::fromLatin1(c.name), c.right - c.width, capTop + 60, c.width, capHeight - 100, QString::fromUtf8(c.caption))
                .fontOf(QStringLiteral("Tahoma"), 9, true)
                .align(HAlign::Center);
        }
        s.onFormat = [this] { GroupHeader2_Format(); };
    }

    // Item rows.
    Section& d = addDetail(405);
    {
        // Draws the frame at full column width and insets the text by 40 on both sides. For txtNo
        // the frame covers 10100 to 10800, and the field starts at 10140 with a width of 620. The
        // frame is named after the field with "shp" in front, which keeps the two names distinct.
        auto cell = [&d](const char* name, double right, double width, const QString& column) -> Control& {
            d.shape(QStringLiteral("shp") + QString::fromLatin1(name), right - width, 0, width, 405);
            return d.field(QString::fromLatin1(name), right - width + 40, 60, width - 80, 300, column)
                .fontOf(QStringLiteral("Tahoma"), 9)
                .align(HAlign::Center);
        };
        // Has no column behind it: Detail_Format writes the row number from intRowNo.
        cell("txtNo", kWidth, 700, QString());
        cell("txtPlackNo", kWidth - 700, 1600, QStringLiteral("KalaCode")).ltr();
        cell("txtKalaSharh", kWidth - 2300, 4300, QStringLiteral("Kala")).align(HAlign::Right);
        cell("txtVahedeSanjesh", kWidth - 6600, 1400, QStringLiteral("VahedeSanjesh"));
        // Left unbound in the design. Detail_Format takes that as the sign to choose between
        // weight and grade itself, while a column bound by a caller is left alone.
        cell("fld_VazneTaghribi", kWidth - 8000, 1400, QString()).ltr();
        cell("txtMeghdareVaredeh", kWidth - 9400, 1400, QStringLiteral("MeghdareVaredeh")).ltr();
        // The issued quantity lies on the received one: the row formatting shows one of them.
        d.field(QStringLiteral("txtMeghdareSadereh"), 40, 60, 1320, 300, QStringLiteral("MeghdareSadereh"))
            .fontOf(QStringLiteral("Tahoma"), 9)
            .align(HAlign::Center)
            .ltr();
        d.onFormat = [this] { Detail_Format(); };
    }

    // Document footer: total, signatures, copies.
    {
        Section& f = *gf2;
        f.label(QStringLiteral("lblJam"), 1400, 60, 1400, 320, QStringLiteral("مجموع ")).fontOf(QStringLiteral("Tahoma"), 9, true);
        // Both totals are scoped to GroupHeader1, so they cover one document. They occupy the same
        // rectangle as each other, and GroupFooter2_Format blanks a zero one so that it does not
        // print over the other.
        f.field(QStringLiteral("txtJam"), 0, 60, 1400, 320).sum(QStringLiteral("MeghdareSadereh"), QStringLiteral("GroupHeader1"))
            .fontOf(QStringLiteral("Tahoma"), 9, true)
            .align(HAlign::Center)
            .ltr();
        f.field(QStringLiteral("txtJamVared"), 0, 60, 1400, 320)
            .sum(QStringLiteral("MeghdareVaredeh"), QStringLiteral("GroupHeader1"))
            .fontOf(QStringLiteral("Tahoma"), 9, true)
            .align(HAlign::Center)
            .ltr();
        // lblTahvilGir spans the line: a preference text carries the whole signature line.
        f.label(QStringLiteral("lblTahvilGir"), 0, 500, kWidth, 320, kTahvilGir).fontOf(QStringLiteral("Tahoma"), 9, true).hidden();
        f.label(QStringLiteral("lblModir"), 5000, 500, 2600, 320, kModir).fontOf(QStringLiteral("Tahoma"), 9, true).align(HAlign::Center).hidden();
        f.label(QStringLiteral("lblTadarokat"), 2500, 500, 2400, 320, kTadarokat).fontOf(QStringLiteral("Tahoma"), 9, true).align(HAlign::Center).hidden();
        f.label(QStringLiteral("lblHesabdar"), 0, 500, 2400, 320, kHesabdar).fontOf(QStringLiteral("Tahoma"), 9, true).align(HAlign::Center).hidden();
        f.label(QStringLiteral("Label31"), kWidth - 3200, 860, 3200, 300, QStringLiteral("مهر و امضاء مسئول انبار ")).hidden();
        // lbl_ver1 spans the line: a preference text carries the whole copy line.
        f.label(QString::fromLatin1(kCopyLabels[0]), 0, 1200, kWidth, 300, kCopyCaptions[0]).hidden();
        // The second copy's box is the widest: its longest recipient ("تداركات داخلي/خارجي")
        // needs it; the fifth copy's recipients are short.
        const double copyWidth[5] = {2160, 2500, 2160, 2160, 1820};
        // The first copy keeps the rightmost 2160, so the second starts from 8640 and covers 6140
        // to 8640. The rest follow leftwards, and the fifth ends exactly at 0 because the five
        // widths add up to 10800. A wider copy therefore has to take its width from another.
        double right = kWidth - copyWidth[0];
        for (int i = 1; i < 5; ++i) {
            f.label(QString::fromLatin1(kCopyLabels[i]), right - copyWidth[i], 1200, copyWidth[i], 300, kCopyCaptions[i]).hidden();
            right -= copyWidth[i];
        }
        f.onFormat = [this] { GroupFooter2_Format(); };
        // The total and the signatures close the rows above them: never a page of their own.
        f.keepWithRows();
    }
    // Runs once the outer footer has printed, that is, after the last row of a document, so the
    // next document's rows are numbered from 1 again.
    gf1->onAfterPrint = [this] { intRowNo.reset(); };

    Section& pf = addPageFooter(705);
    pf.label(QStringLiteral("Label12"), kWidth - 1000, 200, 1000, 300, QStringLiteral(": صفحه ")).hidden();
    pf.field(QStringLiteral("txtPageNo"), kWidth - 1800, 200, 800, 300).ltr().hidden();
    pf.label(QStringLiteral("Label11"), 1800, 200, 1700, 300, QStringLiteral(" : گزارش گيرنده ")).hidden();
    pf.label(QStringLiteral("lblReporter"), 0, 200, 1800, 300).hidden();
    pf.onFormat = [this] { PageFooter_Format(); };

    // Names wrap and the header lines below them move down; figures and codes shrink to fit.
    core::ApplyFitRule(*this);
}

void arResid::setPublicMember(const QString& name, const QVariant& value)
{
    // The name is matched without regard to case. This is the one member that can be set by name;
    // other names raise UnknownName, so a misspelt one does not pass unnoticed.
    if (name.compare(QLatin1String("lngTarakoneshID"), Qt::CaseInsensitive) == 0) {
        lngTarakoneshID = com::toInt32(value);
        return;
    }
    throw com::Error(com::Error::UnknownName, caption, QStringLiteral("عضوي به نام «%1» در اين گزارش نيست").arg(name));
}

// ---- template services --------------------------------------------------------------

void arResid::templateSetup()
{
    // Report title, preview position, DataControl1 on the report connection, the toolbar.
    forms::setUpForm(*this, true);
}

void arResid::templateToolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

// ---- report events ----------------------------------------------------------------------

void arResid::initialize()
{
    // Every step is tried on its own: a failing one is skipped and the next runs.
    auto attempt = [](auto&& step) {
        // Only com::Error and standard exceptions are swallowed; an exception of another type
        // still leaves initialize and skips the remaining steps.
        try {
            step();
        } catch (const com::Error&) {
        } catch (const std::exception&) {
        }
    };
    attempt([this] { page().paperSize = 1; });
    attempt([this] { templateSetup(); });
    // The document layouts' further engine setting.
    attempt([this] { options.insert(QStringLiteral("DocumentLayout"), true); });
    attempt([this] { CenterReportTitle(); });
    // Opens the log for the instance. reportStart then begins each run in it, printProgress
    // reports the pages, and terminate ends it.
    attempt([this] { printLog_.start(core::shared().gUserID); });
}

void arResid::reportStart()
{
    // Every run numbers its documents' rows from 1 and reads the preferences afresh, however
    // the run before it ended.
    intRowNo.reset();
    // The cache also remembers preferences that were not found, so without this a text entered
    // between two runs would stay unseen by a reused instance.
    sharhEmzaCache_.clear();
    printLog_.beginRun(core::shared().gUserID);
}

// Uses the type the caller put in lngTarakoneshID. This is a first state only: GroupHeader2_Format
// overwrites the type from the row and applies the layout again for each document.
void arResid::activate() { ApplySanadTypeLayout(); }

void arResid::printProgress(int pageNumber)
{
    // The date comes from the label's caption, so the log is given the same text that the title
    // block shows.
    printLog_.pagePrinted(pageNumber, ctl(u"lblDate").caption, core::shared().gUserID);
}

void arResid::reportEnd()
{
    // A caller's binding of the weight column (the sales code) served this run only.
    ctl(u"fld_VazneTaghribi").dataField.clear();
    ctl(u"LblVazn").caption = kVazn;
}

void arResid::terminate() { printLog_.end(core::shared().gUserID); }

void arResid::toolbarClick(engine::Tool& tool) { templateToolbarClick(tool); }

void arResid::CenterReportTitle()
{
    forms::centerTitles(*this, {QStringLiteral("lblTitle2"), QStringLiteral("lblSubject")});
}

// ---- sections ---------------------------------------------------------------------------

void arResid::GroupHeader1_Format()
{
    forms::fillHeaderFurniture(*this); // lblDate, lblTime, lblTitle, lblReporter
    // Only the warehouse type "محصول" prints a total (the header field holds this document's
    // value already: the engine binds every header that starts before the first formats).
    const bool totals = ctl(u"txtNoeAnbar").text == QStringLiteral("محصول");
    for (const char16_t* name : {u"txtJam", u"txtJamVared", u"lblJam"})
        ctl(name).visible = totals;
    // The title block prints before the document's header sets the captions of its type:
    // its form number is this document's, from the group's first row.
    const engine::DataControl& data = dataControl();
    if (!data.isEOF()) {
        // A Null type is looked up as 0, just as in GroupHeader2_Format, so both headers of a
        // document use the same settings.
        const QVariant type = data.value(u"TarakoneshID");
        const SanadTypeSettings& settings = sanadTypeSettings(com::isNull(type) ? 0 : com::toInt32(type));
        ctl(u"lblFormNo").caption = settings.formNo.value_or(QString());
    }
}

// Makes the layout follow the data: the type of the document's first row replaces the one the
// caller set. It must be stored before ApplySanadTypeLayout, which reads lngTarakoneshID. Without
// a current row the layout stays as it was last applied.
void arResid::GroupHeader2_Format()
{
    const engine::DataControl& data = dataControl();
    if (data.isEOF())
        return;
    const QVariant type = data.value(u"TarakoneshID");
    lngTarakoneshID = com::isNull(type) ? 0 : com::toInt32(type);
    ctl(u"lblSanadJaygozin").visible = com::equalsNumber(data.value(u"SanadJaygozin"), 1);
    ApplySanadTypeLayout();
}

void arResid::Detail_Format()
{
    ctl(u"txtNo").setText(intRowNo.next());

    const engine::DataControl& data = dataControl();
    Control& weight = ctl(u"fld_VazneTaghribi");
    // The weight goes first and the purity grade stands in for it. A weight of 12.5 prints 12.5
    // whatever the grade is; a Null or 0 weight with a grade of 750 prints 750; with neither, the
    // cell stays blank. The text is cleared beforehand because the control still holds the value
    // of the previous row.
    if (!weight.isBound()) {
        weight.setText(QString());
        if (!data.isEOF()) {
            const QVariant vazn = data.value(u"VazneTaghribi");
            const QVariant darajeh = data.value(u"Darajeh");
            if (numericValue(vazn) != 0)
                weight.setValue(vazn);
            else if (numericValue(darajeh) != 0)
                weight.setValue(darajeh);
            // This tests the text as it will be printed, not the column's value, so a value whose
            // text comes out as zero is blanked too.
            if (numericValue(weight.text) == 0)
                weight.setText(QString());
        }
    }
    // One quantity per row, whichever column the weight place shows.
    if (!data.isEOF()) {
        Control& issued = ctl(u"txtMeghdareSadereh");
        Control& received = ctl(u"txtMeghdareVaredeh");
        const QVariant sadereh = data.value(u"MeghdareSadereh");
        const QVariant varedeh = data.value(u"MeghdareVaredeh");
        // The issued quantity takes precedence, and the received one is looked at only when the
        // issued one is missing. With issued Null and received 5 the cell prints 5. Both fields
        // lie on the same spot, so each branch has to hide one as it shows the other.
        if (!nullOrEmptyText(sadereh)) {
            issued.setValue(sadereh);
            issued.visible = true;
            received.visible = false;
        } else if (!nullOrEmptyText(varedeh)) {
            received.setValue(varedeh);
            issued.visible = false;
            received.visible = true;
        }
        // Called for each formatted row, with the document number and the current page, and only
        // when print numbering is on.
        if (printLog_.blnPrintNum())
            printLog_.documentRow(data.value(u"sanadsn"), pageNumber(), core::shared().gUserID);
    }
}

void arResid::GroupFooter2_Format()
{
    // A document that only receives goods has an issued sum of 0. With 30 received, txtJam is
    // blanked and txtJamVared prints 30 in the same place.
    for (const char16_t* name : {u"txtJamVared", u"txtJam"}) {
        Control& c = ctl(name);
        if (numericValue(c.text) == 0)
            c.setText(QString());
    }
}

void arResid::PageFooter_Format() { ctl(u"txtPageNo").setText(QString::number(pageNumber())); }

// ---- captions by transaction type -------------------------------------------------------

void arResid::setShown(const char* name, bool visible) { ctl(QString::fromLatin1(name)).visible = visible; }

void arResid::setCaptionOf(const char* name, const QString& text) { ctl(QString::fromLatin1(name)).caption = text; }

// Looks at the control's text, not at the recordset, so the answer fits the document only once the
// header holds its values. Hiding a control does not matter here, and a text of blanks counts as
// filled.
bool arResid::fieldEmpty(const char* name) const { return ctl(QString::fromLatin1(name)).text.isEmpty(); }

// Returns the signature or copy text kept as a preference, or no value when the built-in captions
// should print. Only the first record is used. If the query throws, nothing is cached and the next
// call asks again.
std::optional<QString> arResid::sharhEmza(int prefInt1, int prefInt2)
{
    // Joins the two numbers into one key: (1, 1) gives 11 and (106, 2) gives 1062. The second
    // number must stay between 0 and 9, since (1, 11) and (2, 1) would both give 21.
    const int key = prefInt1 * 10 + prefInt2;
    auto it = sharhEmzaCache_.find(key);
    if (it != sharhEmzaCache_.end())
        return *it;
    std::optional<QString> found;
    db::Recordset rs = reportDatabase().execute(sharhEmzaQuery(prefInt1, prefInt2));
    if (rs.isOpen() && !rs.isBOF() && !rs.isEOF()) {
        const QVariant v = rs.value(0);
        // A row without a text counts as no row: the built-in captions print.
        if (v.isValid() && !com::isNull(v))
            found = com::toText(v).replace(QLatin1Char(','), QString(sharhEmzaSpaces(prefInt1, prefInt2), QLatin1Char(' ')));
    }
    // A miss is stored as well, so documents of the same type do not repeat a query that has no
    // answer within one run.
    sharhEmzaCache_.insert(key, found);
    return found;
}

// Restores the design captions and hides the signatures and the reporter. Any further control
// whose caption a type changes has to be added here or in ApplySanadTypeLayout, or the next
// document inherits it.
void arResid::resetTypeDependentControls()
{
    setCaptionOf("lblFormNo", QString());
    setCaptionOf("lblShomareh1", kShomareh1);
    setCaptionOf("lblTarafeSanadID", kTarafeSanad);
    setCaptionOf("lblMarjaSanadID", kMarjaSanad);
    setCaptionOf("lblEDAnbarID", kEDAnbar);
    const std::pair<const char*, const QString*> signatures[] = {
        {"lblTahvilGir", &kTahvilGir}, {"lblModir", &kModir}, {"lblTadarokat", &kTadarokat}, {"lblHesabdar", &kHesabdar}};
    for (const auto& [name, design] : signatures) {
        setCaptionOf(name, *design);
        setShown(name, false);
    }
    setShown("Label11", false);
    setShown("lblReporter", false);
}

// Works in layers, and their order matters: reset, then the rows that depend on whether their
// field has text, then the type's settings, then the correction, which overrides some captions. It
// does not rely on the state left by the document before, so it may run any number of times.
void arResid::ApplySanadTypeLayout()
{
    // Every document starts from the design state of what its type sets.
    resetTypeDependentControls();
    const bool printNum = printLog_.blnPrintNum();
    setShown("FldPrintNum", printNum);
    setShown("Label32", printNum);

    const bool tozih = !fieldEmpty("txtTozih");
    setShown("txtTozih", tozih);
    setShown("lblTozih", tozih);

    // applyCopies only ever shows labels, so all five are hidden here first. Otherwise a type with
    // two copies printed after one with five would keep the last three.
    for (int i = 0; i < 5; ++i) {
        setShown(kCopyLabels[i], false);
        setCaptionOf(kCopyLabels[i], kCopyCaptions[i]);
    }
    setShown("Label31", false);

    const SanadTypeSettings& settings = sanadTypeSettings(lngTarakoneshID);
    applySignatures(settings);

    const bool shomareh1 = !fieldEmpty("txtShomareh1");
    setShown("lblShomareh1", shomareh1);
    setShown("txtShomareh1", shomareh1);

    for (const char* name : {"lblMarjaSanadID", "lblMarjaDate", "lblMarjaTarakoneshid", "txtMarjaSanadID", "fldMarjaDtae",
                             "fldMarjaTarakoneshid", "txtBarnamehID", "lblBarnamehID", "txtTarafeSanadID", "lblTarafeSanadID",
                             "txtEDNoeAnbarID", "lblEDNoeAnbarID", "txtEDAnbarID", "lblEDAnbarID"})
        setShown(name, false);

    // Permit, secondary number and replacement number show when they have text, whatever the type
    // is; the type changes at most the caption of the secondary number.
    const bool permit = !fieldEmpty("Field4");
    setShown("Label30", permit);
    setShown("Field4", permit);

    setShown("Label29", false);
    setShown("Field3", false);

    const bool replacement = !fieldEmpty("fldJaygozinShomareh");
    setShown("lblJaygozinShomareh", replacement);
    setShown("fldJaygozinShomareh", replacement);
    for (const char* name : {"lblJaygozinDate", "fldJaygozinDate", "lblJaygozinTarakoneshid", "fldJaygozinTarakoneshid"})
        setShown(name, false);

    // The settings of the type. A header row that the type names shows with the type's caption.
    auto showRow = [this](const char* label, const char* field, const std::optional<QString>& caption) {
        if (!caption)
            return;
        setCaptionOf(label, *caption);
        setShown(label, true);
        setShown(field, true);
    };
    if (settings.formNo)
        setCaptionOf("lblFormNo", *settings.formNo);
    showRow("lblTarafeSanadID", "txtTarafeSanadID", settings.party);
    // Changes the caption only. Whether the row shows was settled above by the text of
    // txtShomareh1.
    if (settings.reference)
        setCaptionOf("lblShomareh1", *settings.reference);
    showRow("lblMarjaSanadID", "txtMarjaSanadID", settings.refDocument);
    if (settings.counterpart) {
        setCaptionOf("lblEDAnbarID", *settings.counterpart);
        for (const char* name : {"lblEDAnbarID", "txtEDAnbarID", "lblEDNoeAnbarID", "txtEDNoeAnbarID"})
            setShown(name, true);
    }
    // Always prints the request row even without a number; WhenNotEmpty prints it only when Field3
    // has text. Any other setting leaves it hidden, as set above.
    if (settings.request == RequestRow::Always || (settings.request == RequestRow::WhenNotEmpty && !fieldEmpty("Field3"))) {
        setShown("Label29", true);
        setShown("Field3", true);
    }
    applyCopies(settings);
    if (settings.correction)
        applyCorrection();
    // The reset hid the reporter in the page footer, and this is the one branch that shows it
    // again.
    if (settings.unlisted) {
        setShown("lblTahvilGir", true);
        setShown("Label11", true);
        setShown("lblReporter", true);
    }
}

// Sets the signature line for the type. It relies on the reset having hidden all four captions:
// None adds nothing, and the other cases show only what they need.
void arResid::applySignatures(const SanadTypeSettings& settings)
{
    auto both = [this](const QString& first, const QString& second) {
        setShown("lblTahvilGir", true);
        setShown("lblModir", true);
        setCaptionOf("lblTahvilGir", first);
        setCaptionOf("lblModir", second);
    };
    switch (settings.signatures) {
    case Signatures::None:
        break;
    case Signatures::DelivererOrPref:
        // With a preference text lblModir is shown but emptied, so that its own caption does not
        // print over the long line, which spans the full width.
        if (const auto text = sharhEmza(1, 1)) {
            both(*text, QString()); // the preference text carries the whole line
        } else {
            both(kDeliverer, kKeeper);
        }
        break;
    case Signatures::DelivererOrWaste:
        // The keeper's and deliverer's captions print in either case; this warehouse type adds the
        // procurement manager. The match is by exact characters, so the name written with a
        // Persian yeh would not be recognised.
        if (ctl(u"txtNoeAnbar").text == QStringLiteral("ضايعات")) {
            setShown("lblTadarokat", true);
            setCaptionOf("lblTadarokat", kTadarokat);
        }
        both(kDeliverer, kKeeper);
        break;
    case Signatures::Deliverer:
        both(kDeliverer, kKeeper);
        break;
    case Signatures::Keeper:
        both(kKeeper, kReceiver);
        break;
    case Signatures::KeeperOrPref:
        if (const auto text = sharhEmza(106, 1)) {
            // The preference text carries the whole line; the second caption stays hidden.
            setCaptionOf("lblTahvilGir", *text);
            setShown("lblTahvilGir", true);
        } else {
            both(kKeeper, kReceiver);
        }
        break;
    }
}

// A preference number of 0 means that the type has none. A preference text takes over the whole
// line through the first label, and the return keeps the separate copies from printing over it.
// The second key number is 2 for copies and 1 for signatures.
void arResid::applyCopies(const SanadTypeSettings& settings)
{
    if (settings.copiesPreference != 0) {
        if (const auto text = sharhEmza(settings.copiesPreference, 2)) {
            setCaptionOf(kCopyLabels[0], *text);
            setShown(kCopyLabels[0], true);
            return;
        }
    }
    // Recipient i goes to copy i, joined as caption, " : " and recipient. Three recipients show
    // the first three labels and leave two hidden; recipients beyond the fifth are not printed.
    for (int i = 0; i < settings.copies.size() && i < 5; ++i) {
        setShown(kCopyLabels[i], true);
        setCaptionOf(kCopyLabels[i], kCopyCaptions[i] + QStringLiteral(" : ") + settings.copies.at(i));
    }
}

// Has to run after the type's rows and signatures, because it replaces captions that they may have
// set. The date and type rows it shows were hidden earlier in ApplySanadTypeLayout.
void arResid::applyCorrection()
{
    setCaptionOf("lblFormNo", QString());
    setCaptionOf("lblMarjaSanadID", kMarjaSanad);
    for (const char* name : {"lblMarjaSanadID", "txtMarjaSanadID", "lblMarjaDate", "fldMarjaDtae", "lblMarjaTarakoneshid",
                             "fldMarjaTarakoneshid", "lblJaygozinDate", "fldJaygozinDate", "lblJaygozinTarakoneshid",
                             "fldJaygozinTarakoneshid"})
        setShown(name, true);
    // The warehouse keeper signs a correction, with the manager and warehouse accounting.
    setCaptionOf("lblTahvilGir", kKeeper);
    setShown("lblTahvilGir", true);
    setShown("lblModir", true);
    setShown("lblHesabdar", true);
}

// ---- registration -----------------------------------------------------------------------

namespace {
// The variable exists so that its initializer registers the layout under this name while the
// program loads, before main. The registry must therefore be usable during static initialization.
const bool registered = [] {
    core::registerReportLayout<arResid>(QStringLiteral("arResid"));
    return true;
}();
} // namespace

} // namespace zt::documents
