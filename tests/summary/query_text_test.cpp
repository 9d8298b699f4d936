// The query texts of the quantity stock summary as pure functions: each filter puts its
// exact fragment into the text of each report type, both date forms, the doubled quotes of
// the line summary, and the store rows' switches.

#include "summary/sarjam_query.h"

#include <gtest/gtest.h>

using namespace zt::summary;

namespace {

// The valid choice that each test changes in one or a few places. Fields not set keep their
// defaults: corrections are left out, both temporary and final documents count, and no party or
// range is given. The warehouse and type keys reappear literally, blanks included, in expected
// fragments, so they must change together.
SarjamChoice base(int type)
{
    SarjamChoice c;
    c.reportType = type;
    c.fromDate = QStringLiteral("030215");
    c.toDate = QStringLiteral("030930");
    c.fromDateInv = QStringLiteral("030101");
    c.toDateInv = QStringLiteral("031229");
    c.warehouseKeys = QStringLiteral(" 1.101 , 5.101");
    c.warehouseTypeKeys = QStringLiteral(" 1.101 , 2.101");
    return c;
}

// One case changes the base choice and names what the text must contain, what it must not contain,
// or both.
struct FragmentCase {
    const char* name;
    int type;
    // Left empty when the base choice itself is under test. Calling an empty std::function throws,
    // hence the check before the call.
    std::function<void(SarjamChoice&)> set;
    QString present;   // must be in the text
    QString absent;    // must not be (empty: no check)
};

class Fragments : public ::testing::TestWithParam<FragmentCase> {};

// The match is literal, so a single blank more or less in a fragment fails the case. The message
// carries the case name and the full query text, so the difference can be found without a
// debugger.
TEST_P(Fragments, AppearInTheText)
{
    const FragmentCase& k = GetParam();
    SarjamChoice c = base(k.type);
    if (k.set)
        k.set(c);
    const QString q = sarjamQuery(c);
    EXPECT_TRUE(q.contains(k.present)) << k.name << "\n" << q.toStdString();
    if (!k.absent.isEmpty()) {
        EXPECT_FALSE(q.contains(k.absent)) << k.name << "\n" << q.toStdString();
    }
}

// Both ends of the period are included. The text is compared character by character, including the
// mixed spelling of aSanad and asanad.
const QString kPeriodQuoted = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= '030215' AND aSanad.moaserDate <= '030930') AND asanad.tarakoneshID <> 255) ");
// The opening range runs from 030101 and stops before 030215 with "<", so that the first day
// belongs to the period alone.
const QString kOpeningQuoted = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= '030101' AND aSanad.moaserDate < '030215') AND asanad.tarakoneshID <> 255) ");
// Type 3 writes its dates without quotes, since its whole text later stands inside a quoted
// literal.
const QString kPeriodBare = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= 030215 AND aSanad.moaserDate <= 030930) AND asanad.tarakoneshID <> 255) ");
// This and the next fragment differ only in the blanks after "Null". The text of type 0 must
// contain both, so tidying the blanks in the query breaks one of them.
const QString kCorrections = QStringLiteral(" AND aRadifesanad.ESVaziyat Is  Null AND aSanad.TarakoneshID Not In (81,181)   ");
const QString kCorrectionsPeriod = QStringLiteral(" AND aRadifesanad.ESVaziyat Is  Null  AND aSanad.TarakoneshID Not In (81,181)   ");
// ISNULL turns a missing party into 0, so a document without a party does not match the chosen
// key.
const QString kPartyOnly = QStringLiteral(" (  ISNULL(dbo.aTarafeSanad.TarafeSanadsn,0)  = 7.101 )");
// With partyBoth set, documents without a party are kept next to those of the chosen party.
const QString kPartyBoth = QStringLiteral(" (( dbo.aTarafeSanad.TarafeSanadsn  IS NULL ) OR (  dbo.aTarafeSanad.TarafeSanadsn  = 7.101 ))");

// Values are rewritten on their way into the text. Group "012" becomes the integer 12;
// transactions {1, 5, 101} come out as "101 , 5 , 1"; the item 1'2 is written '1''2'; in type 3
// the quotes around an item are doubled once more. The "disabled" cases set a field that the
// report type does not use and require that no trace of it appears.
INSTANTIATE_TEST_SUITE_P(
    Filters, Fragments,
    ::testing::Values(
        FragmentCase{"quoted dates type 0", 0, {}, kPeriodQuoted + QStringLiteral(" AND aRadifesanad"), {}},
        FragmentCase{"quoted opening type 1", 1, {}, kOpeningQuoted, {}},
        FragmentCase{"quoted dates type 2", 2, {}, kPeriodQuoted, {}},
        FragmentCase{"quoted dates type 4", 4, {}, kOpeningQuoted, {}},
        FragmentCase{"bare dates type 3", 3, {}, kPeriodBare, QStringLiteral("'030215'")},
        FragmentCase{"warehouses and types", 1, {},
                     QStringLiteral(" HAVING  ( AnbarID IN (  1.101 , 5.101))  AND ( NoeAnbarID IN ( 1.101 , 2.101)) "), {}},
        FragmentCase{"final only", 0, [](SarjamChoice& c) { c.finalOnly = true; }, QStringLiteral("<> 255)  AND aSanad.Vaziyat = 4 "), {}},
        FragmentCase{"temporary and final", 0, {}, QString(), QStringLiteral("Vaziyat = 4")},
        FragmentCase{"corrections left out", 0, {}, kCorrections, {}},
        FragmentCase{"corrections left out, period", 0, {}, kCorrectionsPeriod, {}},
        FragmentCase{"corrections kept", 0, [](SarjamChoice& c) { c.withoutCorrections = false; }, QString(), QStringLiteral("ESVaziyat")},
        FragmentCase{"procurement internal", 1, [](SarjamChoice& c) { c.procurement = 1; }, QStringLiteral(" AND aKala.ManbaeTahiyeh IN (1,3)  "), {}},
        FragmentCase{"procurement external", 1, [](SarjamChoice& c) { c.procurement = 2; }, QStringLiteral(" AND aKala.ManbaeTahiyeh IN (2,3)  "), {}},
        FragmentCase{"procurement all", 1, {}, QString(), QStringLiteral("ManbaeTahiyeh")},
        FragmentCase{"group range as integers", 1, [](SarjamChoice& c) { c.fromGroup = QStringLiteral("012"); c.toGroup = QStringLiteral("15"); },
                     QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) >= 12) AND (CONVERT(INT,GorooheKalaCode) <= 15)"), {}},
        FragmentCase{"padded item range", 2, [](SarjamChoice& c) { c.fromItem = QStringLiteral("0000000000010001"); },
                     QStringLiteral(" AND (Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) >= '0000000000010001')"), {}},
        FragmentCase{"item quotes doubled", 2, [](SarjamChoice& c) { c.toItem = QStringLiteral("1'2"); }, QStringLiteral("<= '1''2')"), {}},
        FragmentCase{"type 3 quotes doubled again", 3, [](SarjamChoice& c) { c.fromItem = QStringLiteral("0000000000010001"); },
                     QStringLiteral(" AND (Replicate(''0'',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) >= ''0000000000010001'')"), {}},
        FragmentCase{"transactions reversed", 2, [](SarjamChoice& c) { c.transactionIds = {1, 5, 101}; },
                     QStringLiteral(" AND  aSanad.TarakoneshID in ( 101 , 5 , 1)"), {}},
        FragmentCase{"transactions in type 3", 3, [](SarjamChoice& c) { c.transactionIds = {116}; }, QStringLiteral(" AND  aSanad.TarakoneshID in ( 116)"), {}},
        FragmentCase{"transactions disabled for type 1", 1, [](SarjamChoice& c) { c.transactionIds = {116}; }, QString(), QStringLiteral("TarakoneshID in")},
        FragmentCase{"party alone, type 2", 2, [](SarjamChoice& c) { c.party = QStringLiteral("7.101"); }, QStringLiteral(" AND ") + kPartyOnly, {}},
        FragmentCase{"party or none, type 2", 2, [](SarjamChoice& c) { c.party = QStringLiteral("7.101"); c.partyBoth = true; }, kPartyBoth, {}},
        FragmentCase{"party in type 4's outer where", 4, [](SarjamChoice& c) { c.party = QStringLiteral("7.101"); },
                     QStringLiteral(" Where 1=1  And  ") + kPartyOnly, {}},
        FragmentCase{"party disabled for type 3", 3, [](SarjamChoice& c) { c.party = QStringLiteral("7.101"); }, QString(), QStringLiteral("aTarafeSanad")},
        FragmentCase{"party disabled for type 0", 0, [](SarjamChoice& c) { c.party = QStringLiteral("7.101"); }, QString(), QStringLiteral("aTarafeSanad")},
        FragmentCase{"counterpart alone", 2, [](SarjamChoice& c) { c.counterpart = QStringLiteral("3.101"); },
                     QStringLiteral(" AND   (  ISNULL(dbo.aSanad.EDAnbarID,0)  = 3.101 )  "), {}},
        FragmentCase{"counterpart or none", 2, [](SarjamChoice& c) { c.counterpart = QStringLiteral("3.101"); c.partyBoth = true; },
                     QStringLiteral("   (( dbo.aSanad.EDAnbarID IS NULL  ) OR  ( ISNULL(dbo.aSanad.EDAnbarID,0)  = 3.101 ) ) "), {}},
        FragmentCase{"counterpart disabled for type 3", 3, [](SarjamChoice& c) { c.counterpart = QStringLiteral("3.101"); }, QString(), QStringLiteral("EDAnbarID")},
        FragmentCase{"supplier, type 0", 0, [](SarjamChoice& c) { c.supplier = QStringLiteral("4.101"); },
                     QStringLiteral(" Where   uni.KalaID IN (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = 4.101)"), {}},
        FragmentCase{"supplier, type 2", 2, [](SarjamChoice& c) { c.supplier = QStringLiteral("4.101"); },
                     QStringLiteral(" And KalaID In (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = 4.101)"), {}},
        FragmentCase{"supplier, type 3", 3, [](SarjamChoice& c) { c.supplier = QStringLiteral("4.101"); },
                     QStringLiteral(" AND KalaID In (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = 4.101)"), {}},
        FragmentCase{"type 4 leaves transfers out", 4, {}, QStringLiteral(" And asanad.tarakoneshID not in (80,255,5,105,14,114) AND  ("), {}},
        FragmentCase{"type 2 Persian columns", 2, {}, QStringLiteral("AS [مقدار وارده]"), {}},
        FragmentCase{"a key that is no number goes nowhere", 2, [](SarjamChoice& c) { c.party = QStringLiteral("1 or 1=1"); }, QString(),
                     QStringLiteral("1=1")}),
    [](const ::testing::TestParamInfo<FragmentCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a generated name, and names
        // must be unique. "party alone, type 2" becomes "party_alone__type_2", so two names that
        // differ only in punctuation would collide.
        std::string s = info.param.name;
        // The cast to unsigned char below matters: isalnum is undefined for negative values, which
        // a plain char can hold.
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// Walks one choice through several type lists. Key 2.101 switches on sales and usable returns, key
// 3.101 switches on unusable returns only, and a list with neither leaves the store tables out of
// the text.
TEST(SarjamText, StoreRowsFollowTheTypeKeysAsKeys)
{
    SarjamChoice c = base(0);
    c.warehouseTypeKeys = QStringLiteral(" 1.101 , 5.101");
    EXPECT_FALSE(sarjamQuery(c).contains(QStringLiteral("Pos..")));
    // 12.101 holds the characters "2.101" but is another type.
    c.warehouseTypeKeys = QStringLiteral(" 1.101 , 12.101");
    EXPECT_FALSE(sarjamQuery(c).contains(QStringLiteral("Pos..")));
    c.warehouseTypeKeys = QStringLiteral(" 2.101");
    QString q = sarjamQuery(c);
    EXPECT_TRUE(q.contains(QStringLiteral("Pos..InvoiceD")));
    EXPECT_TRUE(q.contains(QStringLiteral("Usable = 1 ")));
    EXPECT_FALSE(q.contains(QStringLiteral("Usable = 0 ")));
    // Store documents use the Inv dates of the choice, 030101 to 031229, and not the period 030215
    // to 030930.
    EXPECT_TRUE(q.contains(QStringLiteral("InvDate >= '030101' AND InvDate <= '031229'")));
    // The chosen warehouses limit the store rows as well.
    EXPECT_TRUE(q.contains(QStringLiteral("Where AnbarId IN ( 1.101 , 5.101 ))")));
    c.warehouseTypeKeys = QStringLiteral(" 3.101");
    q = sarjamQuery(c);
    EXPECT_FALSE(q.contains(QStringLiteral("Pos..InvoiceD")));
    EXPECT_TRUE(q.contains(QStringLiteral("Usable = 0 ")));
    // Only store rows of type 0.
    c.reportType = 1;
    // The type list still holds 3.101 from the step before, so it is the report type alone that
    // removes the store rows here.
    EXPECT_FALSE(sarjamQuery(c).contains(QStringLiteral("Pos..")));
}

// Choosing both store types yields three blocks: sales, usable returns and unusable returns. Each
// needs its own copy of the range conditions, so a count of 2 would mean that one block lets items
// outside the range through.
TEST(SarjamText, StoreFilterPadsTheBarcodeAndHoldsForEveryBlock)
{
    SarjamChoice c = base(0);
    c.warehouseTypeKeys = QStringLiteral(" 2.101 , 3.101");
    c.fromItem = QStringLiteral("0000000000010001");
    c.fromGroup = QStringLiteral("1");
    const QString q = sarjamQuery(c);
    // The store side has a barcode in place of an item code. It is padded to 16 in the same way,
    // so barcode "10001" compares equal to the bound "0000000000010001".
    const QString cond = QStringLiteral(" AND (Replicate('0',16-Len(Ltrim(rtrim(pu.Barcode)))) + Ltrim(rtrim(pu.Barcode)) >= '0000000000010001')");
    EXPECT_EQ(q.count(cond), 3) << "sales, usable and unusable returns";
    // The group bound is compared as an integer with the store's category id, the counterpart of
    // GorooheKalaCode in the stock rows.
    EXPECT_EQ(q.count(QStringLiteral(" AND (CONVERT(INT,p.Categoryid) >= 1)")), 3);
}

// The text is written to be placed between single quotes, so the quotes within it are already
// doubled when sarjamQuery returns it. Whoever wraps it must not double them again.
TEST(SarjamText, TypeThreeIsOneInsertInsideTheViewerStatement)
{
    SarjamChoice c = base(3);
    const QString q = sarjamQuery(c);
    EXPECT_TRUE(q.startsWith(QStringLiteral("insert into #Sarjam select Replicate(''0'',16-")));
    EXPECT_TRUE(q.endsWith(QStringLiteral(" group by  aTarakonesh.Dsc ,Replicate(''0'',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), aKala.Dsc,aTarakonesh.Tartib ")));
    // The blank after "<" matters: the period's own "moaserDate <= 030930" does not contain this
    // text, while an opening range would.
    EXPECT_FALSE(q.contains(QStringLiteral("moaserDate < "))) << "no opening balance";
    // The query is inserted unchanged between the quotes. The name of the quantity column follows
    // as a second argument, without quotes.
    EXPECT_EQ(sarjamExcelStatement(c), QStringLiteral("exec sp_RptSarjamMojodi'") + q + QStringLiteral("',موجودي"));
}

// decimalKey trims blanks and drops zeros that carry no value, so " 012 " gives "12" and "1.1010"
// gives "1.101". Equal keys thus get equal text.
TEST(SarjamText, KeysAreWrittenAsPlainDecimals)
{
    EXPECT_EQ(decimalKey(QStringLiteral(" 012 ")), QStringLiteral("12"));
    EXPECT_EQ(decimalKey(QStringLiteral("1.1010")), QStringLiteral("1.101"));
    // Input with anything besides a number is dropped as a whole; it is not cut down to its
    // leading digits 12.
    EXPECT_EQ(decimalKey(QStringLiteral("12a")), QString());
    EXPECT_EQ(decimalKey(QStringLiteral("1;drop")), QString());
    // Each key of the list is compared as a whole, whatever blanks surround it.
    EXPECT_TRUE(keyListHolds(QStringLiteral(" 1.101 , 2.101"), QStringLiteral("2.101")));
    EXPECT_FALSE(keyListHolds(QStringLiteral(" 12.101"), QStringLiteral("2.101")));
}

} // namespace
