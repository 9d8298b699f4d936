/*
 * Lays out an inspection form in code: the constructor adds the sections and places their controls
 * by hand in a space 10080 twips wide, measured from the left although the text reads from the
 * right. Bound fields name a recordset column, while the title and the document number have none
 * and are written by format handlers during the run. The numbering rests on one counter, cleared
 * by reportStart() and advanced by the group header, so the start of a run has to come before its
 * first header. A static initializer enters the class in the layout registry by name.
 */
#include "documents/azmayesh_layout.h"

#include "core/layout_adapter.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "documents/forms_template.h"

namespace zt::documents {

using engine::Control;
using engine::HAlign;

arAzmayesh::arAzmayesh()
{
    caption = QStringLiteral("آزمايشگاه");
    // Sets the print width of 10080 that the coordinates below count on: the title, the rules and
    // the table frames run from 0 to 10080.
    forms::fitFormToA4(*this);

    auto& ph = addPageHeader(1000);
    ph.label(QStringLiteral("lblTitle"), 0, 0, 10080, 400).fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("lblTitle2"), 2700, 450, 4680, 450, QStringLiteral("فرم بررسي اقلام ورودي"))
        .fontOf(QStringLiteral("Tahoma"), 12, true).align(HAlign::Center);
    ph.label(QStringLiteral("Label1"), 1200, 500, 1300, 300, QStringLiteral(":شماره  فرم "));
    ph.label(QStringLiteral("lblFormNo"), 0, 500, 1200, 300, QStringLiteral("ST-FO-20-04")).ltr();
    // The title is read when the header is formatted, not copied here, because initialize() runs
    // the title refresh after this constructor has finished.
    ph.onFormat = [this] { ctl(u"lblTitle").setCaption(core::shared().gReportTitle); };

    auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("SanadSN"), 800,
                             QStringLiteral("GroupFooter1"), 0);
    gh->label(QStringLiteral("Label2"), 8880, 0, 1200, 300, QStringLiteral("اطلاعيه ورود"));
    gh->label(QStringLiteral("Label3"), 8080, 0, 800, 300, QStringLiteral(":شماره"));
    gh->field(QStringLiteral("txtShomareh"), 6580, 0, 1500, 300, QStringLiteral("Shomareh"));
    gh->label(QStringLiteral("Label4"), 5580, 0, 900, 300, QStringLiteral(":تاريـخ"));
    gh->field(QStringLiteral("txtDate"), 4080, 0, 1500, 300, QStringLiteral("aBarnamehDate")).format(QStringLiteral("##/##/##"));
    gh->label(QStringLiteral("Label5"), 1000, 0, 800, 300, QStringLiteral(":رديف"));
    // Has no column: GroupHeader1_Format() writes the document's number into it.
    gh->field(QStringLiteral("fldRadif"), 0, 0, 1000, 300);
    gh->label(QStringLiteral("lblSanadShomareh"), 8080, 400, 2000, 300, QStringLiteral(":شماره رسيد انبار")).hidden();
    gh->field(QStringLiteral("txtSanadShomareh"), 6580, 400, 1500, 300, QStringLiteral("asanad_Shomareh")).hidden();
    gh->onFormat = [this] { GroupHeader1_Format(); };

    // One item's particulars and its blank inspection form: most of a page.
    auto& d = addDetail(11000);
    d.label(QStringLiteral("Label6"), 8080, 0, 2000, 300, QStringLiteral(":مشخصات كالا")).fontOf(QStringLiteral("Tahoma"), 9, true);
    struct Particular { const char* no; const char* caption; const char* field; const char* column; };
    // The order of the entries is the order down the page. The texts are narrow literals, so they
    // go through fromUtf8 below to keep the Persian captions intact.
    const Particular particulars[] = {
        {"-1", ":نام كالا", "fldKalaCode", "KalaCode"},
        {"-2", ":شرح كالا", "fldDsc", "KalaDsc"},
        {"-3", ":نام توليد كننده", "Field1", "aTarafeSanadDsc"},
        {"-4", ":حجم محموله", "fldMeghdar", "MeghdareVaredeh"},
        {"-5", ":تاريخ ورود", "Field2", "Date2"},
        {"-6", ":ساعت ورود", "Field3", "TimeVorood"},
    };
    // Rows are 330 apart, so the six tops are 350, 680, 1010, 1340, 1670 and 2000.
    double top = 350;
    int n = 7;
    for (const Particular& p : particulars) {
        d.label(QStringLiteral("Label%1").arg(n++), 9780, top, 300, 300, QString::fromUtf8(p.no));
        d.label(QStringLiteral("Label%1").arg(n++), 7980, top, 1800, 300, QString::fromUtf8(p.caption));
        Control& f = d.field(QString::fromUtf8(p.field), 3980, top, 4000, 300, QString::fromUtf8(p.column));
        if (QLatin1String(p.field) == QLatin1String("Field2"))
            f.format(QStringLiteral("##/##/##"));
        top += 330;
    }
    // The unit belongs beside the quantity, the fourth entry of the table: 350 + 3 * 330 = 1340.
    // Reordering the table means changing this factor, and likewise the 5 of the signature
    // caption, which stands on the sixth row at 2000.
    d.field(QStringLiteral("Field4"), 2480, 350 + 3 * 330, 1500, 300, QStringLiteral("VahedeSanjeshDsc"));
    d.label(QStringLiteral("Label19"), 1500, 350 + 5 * 330, 2400, 300, QStringLiteral(": امضاء مسئول انبار "));
    d.line(QStringLiteral("Line1"), 0, 2450, 10080, 2450);

    // From here on top is a running cursor. The helpers below capture it by reference and place
    // controls at its current value without moving it, so calls between two increments share a
    // row.
    top = 2600;
    auto label = [&](const QString& text, double left, double width, bool bold = false) -> Control& {
        Control& c = d.label(QStringLiteral("Label%1").arg(n++), left, top, width, 300, text);
        if (bold)
            c.fontOf(QStringLiteral("Tahoma"), 9, true);
        return c;
    };
    int boxes = 1;
    // Numbers the boxes in call order: the two verdicts become Check1 and Check2, and the two
    // yes/no sections take Check3 to Check6. Inserting a box shifts the names of those after it.
    auto check = [&](const QString& text, double left, double width) {
        d.checkBox(QStringLiteral("Check%1").arg(boxes++), left, top, width, 300, text);
    };
    label(QStringLiteral(": نتيجه بررسي بر اساس فرم ثبت نتايج آزمايشگاهي به شماره/تاريخ "), 4580, 5500);
    label(QStringLiteral("........................................"), 0, 4500).ltr();
    top += 400;
    check(QStringLiteral("اقلام مشروحه فوق مورد تائيد است "), 5580, 4500);
    check(QStringLiteral("اقلام مشروحه فوق مورد تائيد نيست"), 580, 4500);
    top += 400;
    label(QStringLiteral(":علت عدم انطباق"), 8080, 2000);
    top += 500;
    label(QStringLiteral(":مشخصات ويژگي كيفي نامنطبق"), 6580, 3500, true);
    top += 350;
    {
        const QString cols[] = {QStringLiteral("AQL"), QStringLiteral("(حجم نمونه)n"), QStringLiteral("تعداد نقص"),
                                QStringLiteral("نوع نقص")};
        // Four columns of 2520 fill the width of 10080, with left edges at 0, 2520, 5040 and 7560.
        // The inner dividers start at i = 1 because the frame already draws the outer edges.
        for (int i = 0; i < 4; ++i)
            label(cols[i], 2520.0 * i, 2520).align(HAlign::Center);
        d.shape(QStringLiteral("Shape1"), 0, top, 10080, 1200);
        for (int i = 1; i < 4; ++i)
            d.line(QStringLiteral("LineQ%1").arg(i), 2520.0 * i, top, 2520.0 * i, top + 1200);
        d.line(QStringLiteral("LineQ4"), 0, top + 300, 10080, top + 300);
        // The frame's height of 1200 plus a gap of 100; a taller frame needs the same amount added
        // here.
        top += 1300;
    }
    label(QStringLiteral(":مشخصات ويژگي كمي نامنطبق"), 6580, 3500, true);
    top += 350;
    {
        // Two halves of 5040 with one divider between them; the rule 300 below the top parts the
        // headings from the writing space.
        label(QStringLiteral("حدود قابل قبول"), 5040, 5040).align(HAlign::Center);
        label(QStringLiteral("نتيجه آزمايش"), 0, 5040).align(HAlign::Center);
        d.shape(QStringLiteral("Shape2"), 0, top, 10080, 1200);
        d.line(QStringLiteral("LineK1"), 5040, top, 5040, top + 1200);
        d.line(QStringLiteral("LineK2"), 0, top + 300, 10080, top + 300);
        top += 1300;
    }
    label(QStringLiteral(": نام و امضاء تاييد کننده "), 6580, 3500);
    // A section under a rule: its heading, a yes/no question, the amount when yes, the signer.
    int rules = 2;
    // Moves the cursor down by 1750 per call. It enters the first call at 7200 and puts the last
    // signer at 10700, whose height of 300 ends exactly at the detail's 11000. Another row or a
    // larger step therefore needs a taller detail section.
    auto yesNoSection = [&](const QString& heading, const QString& question, const QString& amount,
                            const QString& signer) {
        top += 500;
        d.line(QStringLiteral("Line%1").arg(rules++), 0, top, 10080, top);
        top += 100;
        label(heading, 8080, 2000, true);
        top += 350;
        label(question, 5080, 5000);
        check(QStringLiteral("بله"), 3580, 1200);
        check(QStringLiteral("خير"), 2080, 1200);
        top += 400;
        label(amount, 5080, 5000);
        top += 400;
        label(signer, 6080, 4000);
    };
    yesNoSection(QStringLiteral(":ترخيص اضطراري"), QStringLiteral("آيا مجوز ترخيص اضطراري وجود دارد ؟"),
                 QStringLiteral(": در صورت پاسخ مثبت.مقدار ترخيص اضطراري"), QStringLiteral(" :نام و امضاء مرجع مجوز دهنده"));
    yesNoSection(QStringLiteral(" :اجازه مشروط"), QStringLiteral("آيا كالاي ورودي با اجازه مشروط پذيرفته شود ؟"),
                 QStringLiteral(": در صورت پاسخ مثبت.مقدار ترخيص چقدر است"), QStringLiteral(" :نام و امضاء مجوز دهنده"));

    addPageFooter(0);
    // Comes last, when the sections and their controls are in place.
    core::ApplyFitRule(*this);
}

void arAzmayesh::initialize() { forms::setUpDocumentForm(*this); }

void arAzmayesh::reportStart()
{
    // The documents of every run are numbered from 1: a second run of an instance still open,
    // and the run the preview makes of SQL text, start again.
    documentNo_.reset();
}

void arAzmayesh::toolbarClick(engine::Tool& tool) { forms::toolbarClick(*this, tool); }

// Takes the next number from the counter as a document's header is formatted; a document with
// several items still gets one number for the group.
void arAzmayesh::GroupHeader1_Format() { ctl(u"fldRadif").setText(documentNo_.next()); }

namespace {

// The variable exists for its initializer, which registers the layout during static
// initialization, before a caller can ask for it by name.
const bool registered = [] {
    core::registerReportLayout<arAzmayesh>(QStringLiteral("arAzmayesh"));
    return true;
}();

} // namespace

} // namespace zt::documents
