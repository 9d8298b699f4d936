/*
 * Builds a report layout for tests, with the logo and the rows to print in it. The constructor
 * lays out the sections and hangs format handlers on them; initialize then applies the template's
 * setup and title centring, and the handlers run as sections format. proofData supplies the
 * columns under the names the fields and groups are bound to, so a renamed column has to change in
 * both places. Rows come out already sorted by warehouse and item group, as the nested groups
 * expect.
 */
#include "tests/core/proof_layout.h"

#include "core/report_template.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace zt::test {

using namespace zt::engine;
using namespace zt::core;

// proofData takes warehouse names from this list by index. Beyond its end it makes a numbered
// name, so a fourth warehouse is called by its number 4.
const QStringList kProofWarehouses = {QStringLiteral("انبار مركزي"), QStringLiteral("انبار قطعات يدكي"),
                                      QStringLiteral("انبار محصول نهايي")};
const QStringList kProofItemGroups = {QStringLiteral("مواد اوليه"), QStringLiteral("قطعات"),
                                      QStringLiteral("بسته بندي")};

namespace {

// Taken in turn by row number modulo 8. The values cover thousands, fractions, zero and a
// negative; 1234.0004 differs from 1234 only in the fourth decimal place.
const double kQuantities[] = {1234, 0.25, 1234.5678, 1234.0004, 0, -5, 12, 3.5};

// Print width of A4 with the default margins: 11906 - 2 * 1080.
constexpr double W = 9746;

} // namespace

// Draws the picture in memory, so the tests need no image file.
QByteArray proofLogo()
{
    QImage img(160, 80, QImage::Format_RGB32);
    img.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(10, 10, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(QRect(85, 20, 60, 12));
    p.drawRect(QRect(85, 45, 40, 12));
    // The painter has to let go of the image before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The row number n runs on through all groups, while i restarts in each. With the defaults there
// are 3 * 3 * 12 = 108 rows, codes 1000 to 1107, and amounts from 150000 to 1800000 in every
// group.
std::shared_ptr<RowTable> proofData(int warehouses, int items)
{
    auto t = std::make_shared<RowTable>(
        QStringList{"AnbarName", "GorooheKala", "KalaCode", "KalaName", "Meghdar", "Mablagh"});
    int n = 0;
    for (int a = 0; a < warehouses; ++a)
        for (int g = 0; g < kProofItemGroups.size(); ++g)
            for (int i = 0; i < items; ++i, ++n) {
                const QString anbar = a < kProofWarehouses.size() ? kProofWarehouses[a]
                                                                  : QStringLiteral("انبار %1").arg(a + 1);
                t->addRow({anbar, kProofItemGroups[g], QString::number(1000 + n),
                           QStringLiteral("كالاي شماره %1 %2").arg(n + 1).arg(kProofItemGroups[g]),
                           kQuantities[n % 8], qint64(150000) * (i + 1)});
            }
    return t;
}

// Sections are added from the outside in: page header, warehouse, item group, captions, detail.
// Each format handler captures this, so it works on the controls of this very instance.
ProofLayout::ProofLayout()
{
    caption = QStringLiteral("گزارش موجودي كالا به تفكيك انبار");
    const QString persianFont = QStringLiteral("Tahoma");

    preview().contentsEnabled = true;
    preview().contentsVisible = true;

    Section& ph = addPageHeader(1500);
    ph.image("imgLogo", 0, 60, 1600, 800, proofLogo()).sizeMode = 2;
    ph.label("lblTitle", 0, 0, 5000, 560).fontOf(persianFont, 14, true).align(HAlign::Center);
    ph.label("lblSubject", 0, 560, 5000, 420, QStringLiteral("گزارش موجودي كالا به تفكيك انبار"))
        .fontOf(persianFont, 11).align(HAlign::Center);
    ph.label("lblDateCaption", W - 1800, 1020, 1800, 330, QStringLiteral("تاريخ وساعت گزارش"));
    ph.label("lblDate", W - 3000, 1020, 1150, 330).ltr();
    ph.label("lblTime", W - 3700, 1020, 650, 330).ltr();
    ph.line("lnHeader", 0, 1420, W, 1420);
    ph.onFormat = [this] { FillHeaderFurniture(*this); };

    // The first group added is the outer one. Its name, GroupAnbar, is also what the sum in its
    // footer refers to, so the two strings must stay the same.
    auto [ghA, gfA] = addGroup("GroupAnbar", "AnbarName", 450, "GroupAnbarF", 450);
    groupAnbar = ghA;
    ghA->pageBefore();
    ghA->addToContents = true;
    ghA->label("lblAnbarCaption", W - 1200, 60, 1200, 330, QStringLiteral(": انبار")).fontOf(persianFont, 10, true);
    ghA->field("txtAnbar", W - 5200, 60, 3950, 330, "AnbarName").fontOf(persianFont, 10, true);
    gfA->label("lblSumAnbar", W - 4700, 60, 1900, 300, QStringLiteral("جمع انبار :")).fontOf(persianFont, 9, true);
    // Placed at 2746 and 2000 wide, like txtMeghdar in the detail and the other sums, so totals
    // stand under the quantities they add up.
    gfA->field("txtSumAnbar", 2746, 60, 2000, 300).sum("Meghdar", "GroupAnbar").ltr().fontOf(persianFont, 9, true);
    gfA->onFormat = [this] { FormatNumberField(ctl(u"txtSumAnbar"), false, false); };

    auto [ghK, gfK] = addGroup("GroupKala", "GorooheKala", 360, "GroupKalaF", 400);
    groupKala = ghK;
    ghK->addToContents = true;
    ghK->label("lblGroupCaption", W - 1500, 30, 1500, 300, QStringLiteral(": گروه كالا"));
    ghK->field("txtGroup", W - 4500, 30, 2950, 300, "GorooheKala");
    gfK->line("lnGroup", 746, 20, W, 20);
    gfK->label("lblSumKala", W - 4700, 60, 1900, 300, QStringLiteral("جمع گروه :"));
    gfK->field("txtSumKala", 2746, 60, 2000, 300).sum("Meghdar", "GroupKala").ltr();
    gfK->onFormat = [this] { FormatNumberField(ctl(u"txtSumKala"), false, false); };

    // Keyless: once in every item group.
    auto [ghC, gfC] = addGroup("GroupCaptions", QString(), 330, "GroupCaptionsF", 0);
    // The captions share the detail's columns, which join without gaps: 746 + 2000 = 2746, + 2000
    // = 4746, + 3500 = 8246, + 1500 = 9746, the full width W.
    ghC->shape("shpCaptions", 746, 0, W - 746, 330).back(0xE0E0E0);
    ghC->label("lblKalaCode", 8246, 30, 1500, 300, QStringLiteral("كد كالا")).align(HAlign::Center);
    ghC->label("lblKalaName", 4746, 30, 3500, 300, QStringLiteral("نام كالا")).align(HAlign::Center);
    ghC->label("lblMeghdar", 2746, 30, 2000, 300, QStringLiteral("مقدار")).align(HAlign::Center);
    ghC->label("lblMablagh", 746, 30, 2000, 300, QStringLiteral("مبلغ (ريال)")).align(HAlign::Center);
    (void)gfC;

    Section& d = addDetail(300);
    d.field("txtKalaCode", 8246, 0, 1500, 300, "KalaCode").align(HAlign::Center);
    d.field("txtKalaName", 4746, 0, 3500, 300, "KalaName");
    d.field("txtMeghdar", 2746, 0, 2000, 300, "Meghdar").ltr().align(HAlign::Right);
    d.field("txtMablagh", 746, 0, 2000, 300, "Mablagh").format("#,###").ltr().align(HAlign::Right);
    // Runs for each detail row, since the number's appearance depends on the value just bound.
    d.onFormat = [this] { FormatNumberField(ctl(u"txtMeghdar"), false, false); };

    Section& rf = addReportFooter(500);
    rf.label("lblSumKol", W - 4700, 100, 1900, 330, QStringLiteral("جمع كل :")).fontOf(persianFont, 10, true);
    // Without a group name the sum covers the whole report, not one warehouse or item group.
    rf.field("txtSumKol", 2746, 100, 2000, 330).sum("Meghdar").ltr().fontOf(persianFont, 10, true);
    rf.onFormat = [this] { FormatNumberField(ctl(u"txtSumKol"), false, false); };

    Section& pf = addPageFooter(450);
    pf.line("lnFooter", 0, 30, W, 30);
    pf.label("lblPageCaption", W - 900, 90, 900, 300, QStringLiteral(": صفحه "));
    pf.field("txtPageNo", W - 1600, 90, 650, 300).ltr();
    pf.label("lblReporterCaption", 2000, 90, 1700, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label("lblReporter", 0, 90, 1950, 300);
    pf.onFormat = [this] { SetPageNumberField(*this); };
}

void ProofLayout::initialize()
{
    // lblTitle was created without text, and centring names it together with lblSubject, so both
    // labels must keep these names.
    SetReportTitle();
    SetupReport(*this);
    CenterReportTitle(*this, {QStringLiteral("lblTitle"), QStringLiteral("lblSubject")});
}

void ProofLayout::toolbarClick(Tool& tool) { ReportToolbarClick(*this, tool); }

} // namespace zt::test
