// The warehouse documents on the worst data their columns allow: the receipt and issue
// document for each kind of transaction the captions depend on (receipts, issues, transfers,
// opening receipts and corrections), the exit permits, the permits list, the inspection sheet,
// the document with its test-sample dispatch lines and the dispatch list. Every header name at
// its column's width, a replacement document with a permit, codes of 20 digits, quantities of
// 9,999,999.999 with their totals, a company name of 60 characters; every page checked as a
// reader sees it.

#include "documents/azmayesh_layout.h"
#include "documents/ersal_layout.h"
#include "documents/mojavez_layout.h"
#include "documents/resid_ersal_azmayeh.h"
#include "documents/resid_layout.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

TEST(DocumentWorstFit, EveryKindOfDocumentHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    for (int type : {1, 5, 7, 80, 81, 101, 106, 116, 180, 181}) {
        std::map<QString, QVariant> v = {
            {QStringLiteral("SanadSN"), 1},
            {QStringLiteral("sanadsn"), 1},
            {QStringLiteral("TarakoneshID"), type},
            {QStringLiteral("SanadJaygozin"), 1},
            {QStringLiteral("NoeAnbar"), QStringLiteral("محصول")},
            {QStringLiteral("KalaCode"), maxCode()},
            {QStringLiteral("Shomareh"), maxCode(10)},
            {QStringLiteral("Shomareh1"), maxCode(10)},
            {QStringLiteral("MarjaShomareh"), maxCode(10)},
            {QStringLiteral("JaygozinShomareh"), maxCode(10)},
            {QStringLiteral("MojavezNo"), maxCode(10)},
            {QStringLiteral("BarnamehCode"), maxCode(10)},
            {QStringLiteral("PrintNum"), 999},
            {QStringLiteral("MoaserDate"), QStringLiteral("031229")},
            {QStringLiteral("MarjaDate"), QStringLiteral("031229")},
            {QStringLiteral("JaygozinDate"), QStringLiteral("031229")},
            {QStringLiteral("iTime"), QStringLiteral("23:59")},
            {QStringLiteral("VahedeSanjesh"), worstName(50)},
            {QStringLiteral("Tozih"), worstName(250)},
            {QStringLiteral("VazneTaghribi"), maxQuantity()},
            {QStringLiteral("Darajeh"), 99},
        };
        problems << worstCaseFit<documents::arResid>(QStringLiteral("arResid-%1").arg(type), v, {}, {}, 40).lines();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

namespace {

// The header columns of a permit, an inspection sheet and a dispatch list that are codes,
// numbers, dates and times; every other column the layouts bind holds a name of its column's
// width (worstRows).
std::map<QString, QVariant> formColumns()
{
    return worstColumns({
        {QStringLiteral("SanadSN"), 1},
        {QStringLiteral("RadifeSanadsn"), 1},
        {QStringLiteral("asanad_Shomareh"), maxCode(10)},
        {QStringLiteral("SanadShomareh"), maxCode(10)},
        {QStringLiteral("MarjaShomareh"), maxCode(10)},
        {QStringLiteral("BarnamehCode"), maxCode(10)},
        {QStringLiteral("ShomarehErsal"), maxCode(10)},
        {QStringLiteral("ShomarehGovahinameh"), maxCode(10)},
        {QStringLiteral("aBarnamehDate"), QStringLiteral("031229")},
        {QStringLiteral("SanadDate"), QStringLiteral("1403/12/29")},
        {QStringLiteral("ErsalDate"), QStringLiteral("1403/12/29")},
        {QStringLiteral("NatijehDate"), QStringLiteral("1403/12/29")},
        {QStringLiteral("EnghezaDate"), QStringLiteral("1403/12/29")},
        {QStringLiteral("ErsalTime"), QStringLiteral("23:59")},
        {QStringLiteral("TimeKhorooj"), QStringLiteral("23:59")},
        {QStringLiteral("TimeVorood"), QStringLiteral("23:59")},
        {QStringLiteral("Vaziyat"), 4},
        {QStringLiteral("VahedeSanjesh"), worstName(50)},
        {QStringLiteral("VahedeSanjeshDsc"), worstName(50)},
        {QStringLiteral("Dsc"), worstName(150)},
        {QStringLiteral("KalaDsc"), worstName(150)},
        {QStringLiteral("Kala"), worstName(150)},
        {QStringLiteral("aTarafeSanadDsc"), worstName(150)},
        {QStringLiteral("aTarafeSanad2Dsc"), worstName(150)},
        {QStringLiteral("TarafeSanad"), worstName(150)},
        {QStringLiteral("Tozih"), worstName(250)},
        {QStringLiteral("Meghdar"), maxQuantity()},
        {QStringLiteral("MeghdareVaredeh"), maxQuantity()},
        {QStringLiteral("MeghdareErsal"), maxQuantity()},
        {QStringLiteral("MeghdareSadereh"), maxQuantity()},
        {QStringLiteral("Darajeh"), 99},
        {QStringLiteral("Natijeh"), worstName(50)},
    });
}

// The forms take the title from the company's name when they load; each print here then gets
// the longest title (60 characters) before it runs, and what else `more` sets.
template <class T>
std::function<void(T&)> titled(std::function<void(T&)> more = {})
{
    return [more](T& l) {
        core::shared().gReportTitle = worstName(60, 3);
        if (more)
            more(l);
    };
}

// The cancelled stamp is printed over the middle of a permit's first header lines, as the form
// marks a cancelled paper.
const std::vector<FitException> kStamp = {
    {FitOverlap, QStringLiteral("lblEbtal"), QStringLiteral("the cancelled stamp is printed across the permit's header lines")}};

} // namespace

// The exit permit of warehouse goods and of goods that are not stock (the factory's name in the
// warehouse's place), cancelled, so the stamp prints too.
TEST(DocumentWorstFit, PermitsInspectionSheetsAndDispatchListsHoldTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    const auto v = formColumns();
    problems << worstCaseFit<documents::arMojavez>(QStringLiteral("arMojavez-MojavezKoroojAsAnbar"), v, kStamp, titled<documents::arMojavez>(), 40).lines();
    problems << worstCaseFit<documents::arMojavez>(QStringLiteral("arMojavez-MojavezKoroojAnbar"), v, kStamp,
                                                   titled<documents::arMojavez>([](documents::arMojavez& l) {
                                                       l.ctl(u"lblTitle2").setCaption(QStringLiteral("مجوز خروج كالاي غير انباري"));
                                                       l.ctl(u"lblName").setCaption(QStringLiteral("كارخانه"));
                                                       l.ctl(u"txtName").dataField = QStringLiteral("FactoryDsc");
                                                       l.ctl(u"lblSanadShomareh").visible = false;
                                                   }),
                                                   40)
                        .lines();
    problems << worstCaseFit<documents::arAzmayesh>(QStringLiteral("arAzmayesh"), v, {}, titled<documents::arAzmayesh>(), 4).lines();
    problems << worstCaseFit<documents::arErsal>(QStringLiteral("arErsal"), v, {}, titled<documents::arErsal>(), 60).lines();
    for (int type : {1, 5, 81, 101, 105, 181}) {
        problems << worstCaseFit<documents::ResidErsalAzmayeh>(QStringLiteral("ResidErsalAzmayeh-%1").arg(type), v, {},
                                                               titled<documents::ResidErsalAzmayeh>([type](documents::ResidErsalAzmayeh& l) {
                                                                   l.setPublicMember(QStringLiteral("lngTarakoneshID"), type);
                                                               }),
                                                               20)
                        .lines();
    }
    // The permits list binds no column: its fields show what a caller writes in them.
    problems << worstCaseFit<documents::Rpt_MojavezPrint>(QStringLiteral("Rpt_MojavezPrint"), v, {},
                                                          [](documents::Rpt_MojavezPrint& l) {
                                                              l.ctl(u"lblReportDate").setCaption(QStringLiteral("گزارش مجوزها \r\n شركت ")
                                                                                                 + worstName(60, 3));
                                                              l.ctl(u"lblReporter").setCaption(worstName(50, 2));
                                                              for (const char* f : {"F_MojavezNo", "F_KalaCode"})
                                                                  l.ctl(QString::fromLatin1(f)).setText(maxCode(f[2] == 'M' ? 10 : 20).toString());
                                                              for (const char* f : {"F_FAnbar", "F_NoeAnbar", "F_Taraf", "F_Status"})
                                                                  l.ctl(QString::fromLatin1(f)).setText(worstName(100, f[2]));
                                                              l.ctl(u"F_KalaName").setText(worstName(150));
                                                              for (const char* f : {"F_TedadTanzimi", "F_TedadTasvibi", "F_Mandeh"})
                                                                  l.ctl(QString::fromLatin1(f)).setText(QStringLiteral("9,999,999.999"));
                                                          },
                                                          40)
                    .lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
