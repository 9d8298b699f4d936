/*
 * Builds a printed warehouse receipt or issue report with one group per document, one per item
 * inside it, and a detail line for each test dispatch of the item. The constructor creates every
 * section and control under a fixed name, and the later methods find those controls again by that
 * name. The transaction type, handed in as a public member, decides which header rows, captions
 * and signatures appear; it is applied when the run starts and again on activation. While rows are
 * formatted, handlers number the items and turn raw result codes, weights and dates into what is
 * printed. A single row counter is shared by the item header, the document footer and the run
 * start.
 */
#include "documents/resid_ersal_azmayeh.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/solar_date.h"
#include "documents/forms_common.h"
#include "documents/forms_template.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"

#include <cmath>

namespace zt::documents {

using engine::HAlign;

namespace {

// Design captions of the rows that the transaction type changes.
const QString kParty = QStringLiteral("طرف حساب");
const QString kReference = QStringLiteral("شماره ");
const QString kReferenceDocument = QStringLiteral("شماره سند مرجع");
const QString kCounterpart = QStringLiteral("انبار دريافت");
// Signature captions of the document footer. They are used both when the labels are built and when
// a type is applied, so the wording of one type does not linger after a change to another.
const QString kTahvilGir = QStringLiteral("تحويل گيرنده ");
const QString kModir = QStringLiteral("مدير كارخانه");
const QString kTadarokat = QStringLiteral("تداركات");
const QString kHesabdar = QStringLiteral("حسابداري انبار");

// One transaction type's header rows. A null caption means the row stays hidden, because
// ApplySanadTypeLayout hides them all before it reads the table. The captions are narrow literals
// decoded with fromUtf8, so they must be compiled as UTF-8.
struct TypeRow {
    int type;
    const char* party;              // caption; nullptr: row untouched
    const char* reference;          // caption; nullptr: row untouched
    const char* referenceDocument;  // caption; nullptr: row untouched
    const char* counterpart;        // caption; nullptr: row untouched
};

// By transaction type: the rows shown and their captions.
const TypeRow kTypes[] = {
    {1, "فرستنده", "شماره درخواست خريد", nullptr, nullptr},
    {2, "فرستنده", "شماره درخواست خريد", nullptr, nullptr},
    {3, "فرستنده", nullptr, nullptr, nullptr},
    {4, "فرستنده", nullptr, "شماره سند مرجع", nullptr},
    {5, nullptr, "شماره حواله انبارفرستنده", nullptr, "انبار فرستنده"},
    {6, "واحد فرستنده", nullptr, "شماره سند مرجع", nullptr},
    {7, "واحد فرستنده", nullptr, "شماره سند مرجع", nullptr},
    {8, "واحد فرستنده", "شماره دستور ساخت", nullptr, nullptr},
    {9, "واحد فرستنده", nullptr, "شماره سند مرجع", nullptr},
    {10, "واحد فرستنده", "شماره دستور ساخت", nullptr, nullptr},
    {11, "واحد فرستنده", "شماره دستور تحويل", nullptr, nullptr},
    {12, "واحد فرستنده", "شماره درخواست خريد", nullptr, nullptr},
    {81, nullptr, nullptr, "شماره سند مرجع", nullptr},
    {101, "واحد برگشت دهنده", nullptr, "شماره سند مرجع", nullptr},
    {103, "طرف حساب", nullptr, "شماره سند مرجع", nullptr},
    {104, "تحويل گيرنده", nullptr, nullptr, nullptr},
    {105, nullptr, nullptr, nullptr, "انبار گيرنده"},
    {106, "واحد تحويل گيرنده", nullptr, nullptr, nullptr},
    {107, "تحويل گيرنده", nullptr, nullptr, nullptr},
    {109, "تحويل گيرنده", nullptr, nullptr, nullptr},
    {112, nullptr, nullptr, nullptr, "انبار گيرنده"},
    {181, nullptr, nullptr, "شماره سند مرجع", nullptr},
};

} // namespace

// Positions are absolute and the full width is 10080: a column's left plus its width must meet the
// left of its right-hand neighbour. Renaming a control here also means changing the ctl() lookups
// in the other methods, which are plain text and not checked by the compiler.
ResidErsalAzmayeh::ResidErsalAzmayeh()
{
    caption = QStringLiteral("رسيد و حواله");
    forms::fitFormToA4(*this);

    auto& ph = addPageHeader(1300);
    ph.label(QStringLiteral("lblTitle"), 0, 0, 10080, 400).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), 2700, 450, 4680, 450, QStringLiteral("Tarakonesh"))
        .fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label1"), 0, 450, 2200, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1100, 750, 1100, 300).align(HAlign::Center);
    ph.label(QStringLiteral("lblTime"), 0, 750, 1100, 300).align(HAlign::Center);
    // lblSubject and lblTitle2 share one position and both start hidden, so showing the two
    // together would print one over the other.
    ph.label(QStringLiteral("lblSubject"), 2700, 950, 4680, 300).align(HAlign::Center).hidden();
    ph.label(QStringLiteral("lblTitle2"), 2700, 950, 4680, 300).align(HAlign::Center).hidden();
    ph.onFormat = [this] { forms::fillHeaderFurniture(*this); };

    // Outer group: one per SanadSN, that is, per document. Its header holds four rows 350 apart,
    // the last from 1050 to 1350 within the height of 1500.
    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 1500,
                             QStringLiteral("GroupFooter1"), 800);
    gh->label(QStringLiteral("Label2"), 9080, 0, 1000, 300, QStringLiteral("شماره سند"));
    gh->field(QStringLiteral("txtShomareh"), 7580, 0, 1500, 300, QStringLiteral("Shomareh"));
    gh->label(QStringLiteral("Label3"), 6580, 0, 900, 300, QStringLiteral("تاريـخ"));
    gh->field(QStringLiteral("txtFactorDate"), 5080, 0, 1500, 300, QStringLiteral("MoaserDate")).format(QStringLiteral("##/##/##"));
    gh->label(QStringLiteral("lblAnbarID"), 4080, 0, 900, 300, QStringLiteral("انبار"));
    gh->field(QStringLiteral("txtAnbar"), 1500, 0, 2580, 300, QStringLiteral("Anbar"));
    gh->label(QStringLiteral("Label4"), 9080, 350, 1000, 300, QStringLiteral("نوع انبار"));
    gh->field(QStringLiteral("txtNoeAnbar"), 6580, 350, 2500, 300, QStringLiteral("NoeAnbar"));
    // The rows that depend on the type are built hidden, from here to the reference document pair.
    // ApplySanadTypeLayout turns them on as label and field together.
    gh->label(QStringLiteral("lblEDAnbarID"), 5580, 350, 1000, 300, kCounterpart).hidden();
    gh->field(QStringLiteral("txtEDAnbarID"), 3580, 350, 2000, 300, QStringLiteral("EDAnbar")).hidden();
    gh->label(QStringLiteral("lblEDNoeAnbarID"), 2580, 350, 1000, 300, QStringLiteral("نوع انبار")).hidden();
    gh->field(QStringLiteral("txtEDNoeAnbarID"), 0, 350, 2580, 300, QStringLiteral("EDNoeAnbar")).hidden();
    gh->label(QStringLiteral("lblTarafeSanadID"), 8680, 700, 1400, 300, kParty).hidden();
    gh->field(QStringLiteral("txtTarafeSanadID"), 6080, 700, 2600, 300, QStringLiteral("TarafeSanad")).hidden();
    gh->label(QStringLiteral("lblShomareh1"), 4280, 700, 1800, 300, kReference).hidden();
    gh->field(QStringLiteral("txtShomareh1"), 3080, 700, 1200, 300, QStringLiteral("Shomareh1")).hidden();
    gh->label(QStringLiteral("lblMarjaSanadID"), 1500, 700, 1500, 300, kReferenceDocument).hidden();
    gh->field(QStringLiteral("txtMarjaSanadID"), 0, 700, 1500, 300, QStringLiteral("MarjaShomareh")).hidden();
    gh->label(QStringLiteral("lblBarnamehID"), 9080, 1050, 1000, 300, QStringLiteral("شماره بارنامه")).hidden();
    gh->field(QStringLiteral("txtBarnamehID"), 7580, 1050, 1500, 300, QStringLiteral("BarnamehCode")).hidden();
    gh->label(QStringLiteral("lblTozih"), 6580, 1050, 900, 300, QStringLiteral("توضيحات"));
    // The description is the one header field marked to grow, and it sits in the last row, so no
    // other header row lies below it.
    gh->field(QStringLiteral("txtTozih"), 0, 1050, 6500, 300, QStringLiteral("Tozih")).grow();

    // Inner group: one per RadifeSanadsn, an item of the document. Field captions sit at 0, values
    // at 320 and the captions of the dispatch lines at 680, ending at 980 within the height of
    // 1000.
    auto [rh, rf] = addGroup(QStringLiteral("GrpHad_RadifeSanad"), QStringLiteral("RadifeSanadsn"), 1000,
                             QStringLiteral("GrpFtr_RadifeSanad"), 0);
    // The five item arrays are read by the same index and must stay equally long and in the same
    // order. Columns run from right to left without gaps: 9280 + 800 = 10080, then 7480 + 1800 =
    // 9280.
    const double itemLeft[] = {9280, 7480, 3280, 1680, 0};
    const double itemWidth[] = {800, 1800, 4200, 1600, 1680};
    const QString itemCaption[] = {QStringLiteral("رديف"), QStringLiteral("كد كالا"), QStringLiteral("شرح كالا"),
                                   QStringLiteral("واحد سنجش"), QStringLiteral("مقدار")};
    const QString itemField[] = {QStringLiteral("txtNo"), QStringLiteral("txtPlackNo"), QStringLiteral("txtKalaSharh"),
                                 QStringLiteral("txtVahedeSanjesh"), QStringLiteral("txtMeghdareVaredeh")};
    // The first column is empty because the row number comes from no data column; the header's
    // format handler writes it.
    const QString itemColumn[] = {QString(), QStringLiteral("KalaCode"), QStringLiteral("Kala"),
                                  QStringLiteral("VahedeSanjesh"), QStringLiteral("MeghdareVaredeh")};
    for (int i = 0; i < 5; ++i) {
        rh->label(QStringLiteral("Label%1").arg(10 + i), itemLeft[i], 0, itemWidth[i], 300, itemCaption[i]).align(HAlign::Center);
        rh->field(itemField[i], itemLeft[i], 320, itemWidth[i], 300, itemColumn[i]).align(HAlign::Center);
    }
    // Looked up by name, so this has to follow the loop that creates the field.
    ctl(u"txtMeghdareVaredeh").format(QStringLiteral("#,###"));
    // Dispatch line captions, from the right; the weight/grade column is wide enough for its
    // two-part caption on one line.
    const double lineLeft[] = {9000, 7560, 6120, 4680, 2880, 1440, 0};
    const double lineWidth[] = {1080, 1440, 1440, 1440, 1800, 1440, 1440};
    const QString lineCaption[] = {QStringLiteral("آزمايش"), QStringLiteral("تاريخ ارسال"), QStringLiteral("تاريخ نتيجه"),
                                   QStringLiteral("تاريخ انقضاء"), QStringLiteral("وزن تقريبي /درجه خلوص"),
                                   QStringLiteral("نتيجه"), QStringLiteral("مقدار ارسال")};
    // Creates Label20 to Label26; the item captions above took Label10 to Label14, so the two
    // series do not collide.
    for (int i = 0; i < 7; ++i)
        rh->label(QStringLiteral("Label%1").arg(20 + i), lineLeft[i], 680, lineWidth[i], 300, lineCaption[i]).align(HAlign::Center);
    // Takes the next number each time an item header is formatted, so items are counted, not
    // dispatch lines.
    rh->onFormat = [this] { ctl(u"txtNo").setText(intRowNo.next()); };

    auto& d = addDetail(320);
    // The detail fields repeat the left and width values of lineLeft and lineWidth from the second
    // entry on. Moving a column means changing both places, or values no longer stand under their
    // captions.
    d.field(QStringLiteral("fld_ErsalDate"), 7560, 0, 1440, 300, QStringLiteral("ErsalDate")).align(HAlign::Center);
    d.field(QStringLiteral("fld_NatijehDate"), 6120, 0, 1440, 300, QStringLiteral("NatijehDate")).align(HAlign::Center);
    d.field(QStringLiteral("fld_EnghezaDate"), 4680, 0, 1440, 300, QStringLiteral("EnghezaDate")).align(HAlign::Center);
    d.field(QStringLiteral("fld_Darajeh"), 2880, 0, 1800, 300, QStringLiteral("Darajeh")).align(HAlign::Center);
    d.field(QStringLiteral("fld_Natijeh"), 1440, 0, 1440, 300, QStringLiteral("Natijeh")).align(HAlign::Center);
    d.field(QStringLiteral("fld_MeghdareErsal"), 0, 0, 1440, 300, QStringLiteral("MeghdareErsal"))
        .format(QStringLiteral("#,###")).align(HAlign::Center);
    d.onFormat = [this] { Detail_Format(); };

    gf->field(QStringLiteral("txtJam"), 0, 0, 1680, 300).sum(QStringLiteral("MeghdareSadereh"), QStringLiteral("GroupHeader1"));
    gf->label(QStringLiteral("lblJam"), 1680, 0, 1000, 300, QStringLiteral("مجموع "));
    // Four signature places of 2520 each fill the width of 10080. All start hidden;
    // applyTypeSettings chooses which appear.
    gf->label(QStringLiteral("lblTahvilGir"), 7560, 400, 2520, 300, kTahvilGir).align(HAlign::Center).hidden();
    gf->label(QStringLiteral("lblModir"), 5040, 400, 2520, 300, kModir).align(HAlign::Center).hidden();
    gf->label(QStringLiteral("lblTadarokat"), 2520, 400, 2520, 300, kTadarokat).align(HAlign::Center).hidden();
    gf->label(QStringLiteral("lblHesabdar"), 0, 400, 2520, 300, kHesabdar).align(HAlign::Center).hidden();
    // Restarts the numbering once a document's footer is printed, so the items of the next
    // document count from the beginning.
    gf->onAfterPrint = [this] { intRowNo.reset(); };

    auto& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label30"), 9080, 0, 1000, 300, QStringLiteral(": صفحه ")).hidden();
    pf.field(QStringLiteral("txtPageNo"), 8280, 0, 800, 300).hidden();
    pf.label(QStringLiteral("Label31"), 1800, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده ")).hidden();
    pf.label(QStringLiteral("lblReporter"), 0, 0, 1800, 300).hidden();
    pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
    core::ApplyFitRule(*this);
}

// Accepts a single name, in upper or lower case, and throws UnknownName for others. Setting the
// type changes nothing on the layout by itself: it shows only after reportStart or activate has
// applied it.
void ResidErsalAzmayeh::setPublicMember(const QString& name, const QVariant& value)
{
    if (name.compare(QLatin1String("lngTarakoneshID"), Qt::CaseInsensitive) == 0)
        lngTarakoneshID = com::toInt32(value);
    else
        throw com::Error(com::Error::UnknownName, caption, QStringLiteral("عضوي به نام «%1» در اين گزارش نيست").arg(name));
}

void ResidErsalAzmayeh::initialize()
{
    forms::setUpDocumentForm(*this);
    forms::tryStep([this] { forms::centerTitles(*this, {QStringLiteral("lblTitle2"), QStringLiteral("lblSubject")}); });
    // Sets the same grouping columns that the constructor passed to addGroup. A change of grouping
    // has to be made in both places, since this later assignment replaces the earlier one.
    forms::tryStep([this] { sectionNamed(u"GroupHeader1").groupColumn = QStringLiteral("SanadSN"); });
    forms::tryStep([this] { sectionNamed(u"GrpHad_RadifeSanad").groupColumn = QStringLiteral("RadifeSanadsn"); });
}

void ResidErsalAzmayeh::reportStart()
{
    // The footer handler resets the counter only after a document is finished, so a run that
    // stopped in the middle of one would otherwise pass its count on to the next run.
    intRowNo.reset();
    applyTypeSettings();
}

void ResidErsalAzmayeh::activate()
{
    // Made again for the type now held; the same settings as at the start of the run.
    applyTypeSettings();
}

void ResidErsalAzmayeh::toolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

// Can be run repeatedly: apart from the signatures of type 100, each step sets its full state
// again instead of building on the last type. Steps 1 to 4 are wrapped one by one in tryStep, so
// each stands apart from the others.
void ResidErsalAzmayeh::applyTypeSettings()
{
    const qint32 t = lngTarakoneshID;
    // 1. Party column: the corrected document's party for type 103.
    forms::tryStep([&] { ctl(u"txtTarafeSanadID").dataField = t == 103 ? QStringLiteral("MarjaTarafesanad") : QStringLiteral("TarafeSanad"); });
    // 2. Quantity of the item row: receipts only.
    forms::tryStep([&] { ctl(u"txtMeghdareVaredeh").visible = t < 100; });
    // 3. No document prints a total.
    forms::tryStep([&] {
        // The constructor builds both total controls visible, so this step is what keeps them off
        // the page.
        ctl(u"txtJam").visible = false;
        ctl(u"lblJam").visible = false;
    });
    // 4. Signature captions, from the design.
    forms::tryStep([&] {
        engine::Control& tahvil = ctl(u"lblTahvilGir");
        engine::Control& modir = ctl(u"lblModir");
        engine::Control& tadarokat = ctl(u"lblTadarokat");
        engine::Control& hesabdar = ctl(u"lblHesabdar");
        // Type 100 leaves before anything is changed: captions and visibility stay as they were,
        // which is hidden if no other type was applied before.
        if (t == 100)
            return;
        // Common starting point: design captions, with the receiver and manager places shown and
        // the other two hidden. The branches below state only what differs, and a type below 100
        // without a branch of its own, such as 5, keeps exactly this.
        tahvil.setCaption(kTahvilGir);
        modir.setCaption(kModir);
        tadarokat.setCaption(kTadarokat);
        hesabdar.setCaption(kHesabdar);
        tahvil.visible = modir.visible = true;
        tadarokat.visible = hesabdar.visible = false;
        if (t == 1 || t == 2) {
            // Types 1 and 2 print all four signatures, with the manager's caption changed.
            modir.setCaption(QStringLiteral("مدير واحد"));
            tadarokat.visible = hesabdar.visible = true;
        } else if (t == 6 || t == 10) {
            tadarokat.setCaption(QStringLiteral("تحويل دهنده"));
            tadarokat.visible = true;
        } else if (t < 100) {
        } else if (t == 101 || t == 106 || t == 107 || t == 108 || t == 109) {
            // For these types the first place becomes the deliverer and the receiver moves to the
            // third. Type 106, for example, prints deliverer, manager and receiver, and no
            // warehouse accounting.
            tahvil.setCaption(QStringLiteral("تحويل دهنده"));
            tadarokat.setCaption(QStringLiteral("تحويل گيرنده"));
            tadarokat.visible = true;
        } else {
            // Remaining types above 100, such as 103 or 105: two signatures, the first recaptioned
            // as deliverer.
            tahvil.setCaption(QStringLiteral("تحويل دهنده"));
        }
    });
    // 5. The header rows of the type; a failure here goes to the engine.
    ApplySanadTypeLayout();
}

// Hides the type-dependent rows, then shows those the table names for the current type. A type
// without an entry, such as 108, ends with all of them hidden. Type 5 shows its reference number,
// the sending warehouse and that warehouse's type, but no party.
void ResidErsalAzmayeh::ApplySanadTypeLayout()
{
    // From the design first: rows hidden, design captions.
    const char16_t* rows[] = {u"lblTarafeSanadID", u"txtTarafeSanadID", u"lblShomareh1", u"txtShomareh1",
                              u"lblMarjaSanadID", u"txtMarjaSanadID", u"lblEDAnbarID", u"txtEDAnbarID",
                              u"lblEDNoeAnbarID", u"txtEDNoeAnbarID", u"lblBarnamehID", u"txtBarnamehID"};
    for (const char16_t* r : rows)
        ctl(r).visible = false;
    ctl(u"lblTarafeSanadID").setCaption(kParty);
    ctl(u"lblShomareh1").setCaption(kReference);
    ctl(u"lblMarjaSanadID").setCaption(kReferenceDocument);
    ctl(u"lblEDAnbarID").setCaption(kCounterpart);

    for (const TypeRow& row : kTypes) {
        if (row.type != lngTarakoneshID)
            continue;
        auto show = [this](const char16_t* label, const char16_t* field, const char* text) {
            if (!text)
                return;
            ctl(label).setCaption(QString::fromUtf8(text));
            ctl(label).visible = true;
            ctl(field).visible = true;
        };
        show(u"lblTarafeSanadID", u"txtTarafeSanadID", row.party);
        show(u"lblShomareh1", u"txtShomareh1", row.reference);
        show(u"lblMarjaSanadID", u"txtMarjaSanadID", row.referenceDocument);
        if (row.counterpart) {
            show(u"lblEDAnbarID", u"txtEDAnbarID", row.counterpart);
            // The counterpart's warehouse type has no caption in the table; it follows the
            // counterpart row and keeps its design caption.
            ctl(u"lblEDNoeAnbarID").visible = true;
            ctl(u"txtEDNoeAnbarID").visible = true;
        }
        break;
    }
}

// Turns a result code into the printed word: 1 accepted, 2 conditional, 3 rejected. Other codes
// print as blank.
QString ResidErsalAzmayeh::resultWord(const QString& code)
{
    // The range test is written as a negation so that a NaN is refused too; it also keeps the int
    // conversion below within range.
    const double v = forms::leadingNumber(code);
    if (!(v >= -32768.5 && v <= 32767.5))
        return QString(); // no 16-bit result code: nothing printed
    // With the default rounding mode 1.5 and 2.5 both become 2, while 3.5 becomes 4 and so prints
    // nothing.
    const double r = std::nearbyint(v); // halves to the even neighbour
    switch (int(r)) {
    case 1: return QStringLiteral("قبول");
    case 2: return QStringLiteral("مشروط");
    case 3: return QStringLiteral("رد");
    default: return QString();
    }
}

// Runs for each dispatch line and rewrites the bound texts in place, so it expects the fields to
// hold the raw column values when it starts.
void ResidErsalAzmayeh::Detail_Format()
{
    engine::Control& natijeh = ctl(u"fld_Natijeh");
    natijeh.setText(resultWord(natijeh.text));

    const engine::DataControl& data = dataControl();
    // The column is tested first, so a recordset without it is not asked for its value.
    const QVariant weight = data.hasField(u"VazneTaghribi") ? data.value(u"VazneTaghribi") : QVariant();
    // Weight and grade share one printed column. A weight other than 0 replaces the grade already
    // bound to the field; with a weight of 0 the grade stays.
    if (forms::leadingNumber(weight) != 0)
        ctl(u"fld_Darajeh").setText(com::toText(weight));

    for (const char16_t* name : {u"fld_ErsalDate", u"fld_NatijehDate", u"fld_EnghezaDate"}) {
        engine::Control& f = ctl(name);
        const QString shown = f.text.trimmed();
        // A date of blanks only becomes an empty text and skips the slash formatting; other texts
        // are passed on untrimmed.
        f.setText(shown.isEmpty() ? QString() : core::date::FormatDateSlash(f.text));
    }
}

namespace {

// Registers the layout under its name during static initialisation, so no explicit call is needed.
// The constant exists only to give the lambda a place to run. In a static library the linker may
// drop an object file that nothing refers to, and the registration with it.
const bool registered = [] {
    core::registerReportLayout<ResidErsalAzmayeh>(QStringLiteral("ResidErsalAzmayeh"));
    return true;
}();

} // namespace

} // namespace zt::documents
