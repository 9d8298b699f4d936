// Query texts as the reports build them (T-SQL, through the database layer and the bridge) run
// on the sample schema and find rows: the tables, columns and functions they name all exist.

#include "platform/db/connection.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace zt;

namespace {

// One case of the suite: the test sends sql through the shared connection and holds the row count
// against minRows. The list at the end of the file fills the members by position, so their order
// must stay name, sql, minRows. The two pointers refer to string literals, which live as long as
// the program, so copies made by GoogleTest need no ownership.
struct ReportQuery {
    // Shown only through PrintTo; the suite is instantiated without a name generator, so
    // GoogleTest numbers the cases and the first one runs as
    // Sample/ReportQueries.RunAndFindRows/0. A case inserted in the middle shifts the numbers of
    // those after it, which matters to saved test filters.
    const char* name;
    // UTF-8 bytes, since several texts carry Persian aliases and values; the build has to keep
    // narrow literals in that encoding. Adjacent literals join with nothing between them, so a
    // fragment must bring its own space where two words would otherwise run together.
    const char* sql;
    // An inclusive lower bound that rests on the sample data. The rial row values ask for dates
    // 020101 to 021229, for example: data anchored at 14031229 begins on 020101 and covers them,
    // while data anchored at 14051006 begins on 040101 and would give no row against the 100
    // wanted. Zero asks only that the query runs, as for the expiring cards, whose window starts
    // at the server's current date and so moves with the day of the run.
    int minRows;
    // GoogleTest finds this friend by argument-dependent lookup when it prints the parameter;
    // without it a case would be shown as the raw bytes of the struct.
    friend void PrintTo(const ReportQuery& q, std::ostream* os) { *os << q.name; }
};

// GoogleTest builds a new fixture object for each case, so the connection sits in a static member
// and is opened once for the whole suite. The cases are plain SELECTs, so none depends on what
// another left behind and they may run in any order or alone. A case that writes, or changes
// session settings, would end that.
class ReportQueries : public ::testing::TestWithParam<ReportQuery> {
protected:
    // Runs once, before the first case. release() takes the connection out of its smart pointer,
    // which would otherwise delete it at the end of this statement; from here db_ owns it.
    static void SetUpTestSuite() { db_ = test::openTestDatabase().release(); }
    // The counterpart of release() above. Resetting to null leaves no dangling pointer between
    // rounds when the suite is repeated in one process, where set-up assigns a new connection
    // without deleting an old one.
    static void TearDownTestSuite() { delete db_; db_ = nullptr; }
    // Owned by the suite and usable only between set-up and tear-down.
    static db::Connection* db_;
};
// A static member that is not inline needs this one definition outside the class, or the program
// does not link.
db::Connection* ReportQueries::db_ = nullptr;

} // namespace

// A case fails in one of three ways: the database layer throws, the recordset is not open, or it
// has fewer rows than the case asks for. Column values are not looked at, so a change of content
// that keeps the row count passes.
TEST_P(ReportQueries, RunAndFindRows)
{
    // fromLatin1 would spoil the Persian text: the four letters of 'موقت' take eight bytes in
    // UTF-8 and would become eight wrong characters.
    const QString sql = QString::fromUtf8(GetParam().sql);
    try {
        db::Recordset rs = db_->execute(sql);
        // ASSERT rather than EXPECT, because it leaves the test at once and the row count is then
        // never asked of a recordset that is not open.
        ASSERT_TRUE(rs.isOpen());
        EXPECT_GE(rs.RecordCount(), GetParam().minRows);
    } catch (const db::DbError& e) {
        // Without this handler GoogleTest would report only an unexpected exception. The server's
        // message and the whole query are printed together, so a missing table, column or function
        // can be traced from the log alone.
        FAIL() << e.serverMessage().toStdString() << "\n" << sql.toStdString();
    }
}

// New cases go into this list and need no other code. Dates in the texts are six digits, yymmdd,
// and compare as strings, so month and day need their leading zeros. In the store query the branch
// with WHERE 1 = 0 adds no rows: as the first of the UNION ALL it names the columns, which is why
// later branches may leave theirs unnamed, but all three must keep the same twelve columns in the
// same order. Sales arrive with 0 in SumReject and returns with 0 in SumSale, so an item with 7
// sold and 2 returned ends as one row of 7 and 2.
INSTANTIATE_TEST_SUITE_P(Sample, ReportQueries, ::testing::Values(
    ReportQuery{"warehouse_rights",
        "SELECT AnbarSN, AnbarCode, Dsc FROM aAnbar WHERE AnbarSN IN (SELECT AnbarID FROM aUserAnbar "
        "WHERE UserID = 1 AND Enabled = 1) ORDER BY CONVERT(int, AnbarCode)", 8},
    ReportQuery{"warehouse_types_of_current_warehouse",
        "SELECT NoeAnbarSN, NoeAnbarCode, Dsc FROM aNoeAnbar WHERE NoeAnbarSN IN (SELECT NoeAnbarID FROM aUserAnbar "
        "WHERE UserID = 2 AND AnbarID = 1.101 AND Enabled = 1)", 2},
    ReportQuery{"transaction_types",
        "SELECT TarakoneshID, Dsc FROM aTarakonesh WHERE Disabled = 0 ORDER BY Tartib", 80},
    ReportQuery{"suppliers", "select Distinct TarafeGharardadId , TarafeGharardad from vw_KalaPeymankar", 5},
    ReportQuery{"items_padded_code",
        "SELECT KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode, Dsc "
        "FROM aKala with (nolock) ORDER BY KalaCode", 60},
    ReportQuery{"stock_taking_periods",
        "    SELECT AnbarGardaniSN AS HiddenAnbarGardaniSN,aAnbarGardani.Dsc  AS 'نام دوره', AnbarGardaniCode AS 'كد دوره',aAnbar.Dsc AS 'نام انبار', "
        "        aNoeAnbar.Dsc AS 'نوع انبار', "
        "        Left(aAnbarGardani.Date,2) + '/' + SubString(aAnbarGardani.Date,3,2) + '/' + Right(aAnbarGardani.Date,2)  AS 'تاريخ شروع' ,"
        "        'وضعيت انبار گرداني' =CASE Vaziyat4 "
        "              WHEN '1' THEN 'موقت'  "
        "              WHEN '2' THEN 'در حال اجرا'  "
        "              WHEN '3' THEN 'ابطال'  "
        "              WHEN '4' THEN 'پايان انبار گرداني'  "
        "              WHEN '5' THEN 'ثبت سند اصلاحيه'  "
        "              Else 'Not yet categorized'  "
        "           End  "
        " FROM aAnbarGardani INNER JOIN "
        "      aAnbar    ON  aAnbarGardani.AnbarID  =  aAnbar.AnbarSN INNER JOIN "
        "      aNoeAnbar ON  aAnbarGardani.NoeAnbarID  = aNoeAnbar.NoeAnbarSN  "
        " ORDER BY AnbarGardaniSN  ", 16},
    ReportQuery{"ordering_parameters",
        "SELECT dbo.aSefareshParam.SefareshParamSN,Matlob, "
        "dbo.aSefareshParam.AnbarID, dbo.aKala.KalaSN, dbo.aSefareshParam.SefareshDate , "
        "dbo.aSefareshParam.SefareshOpt , dbo.aSefareshParam.MojoodiMin , dbo.aSefareshParam.MojoodiMax , "
        "dbo.aSefareshParam.Etminan , dbo.aSefareshParam.SefareshPoint , dbo.aSefareshParam.LeadTime , "
        "dbo.aKala.KalaCode , dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.GorooheKalaCode, "
        "dbo.aGorooheKala.Dsc AS GorooheKalaDsc, dbo.aVahedeSanjesh.Dsc AS VahedDsc, dbo.aKala.NoeKalaID, "
        "dbo.aNoeKala.Dsc AS NoeKalaDsc "
        "FROM dbo.aNoeKala INNER JOIN dbo.aKala ON "
        "dbo.aNoeKala.NoeKalaSN = dbo.aKala.NoeKalaID INNER JOIN dbo.aGorooheKala ON "
        "dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN INNER JOIN dbo.aVahedeSanjesh ON "
        "dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN INNER JOIN  "
        "dbo.aSefareshParam INNER JOIN "
        "(SELECT MAX(SefareshDate) AS maxsefdate, KalaID From dbo.aSefareshParam GROUP BY AnbarID, KalaID) sef2 "
        "ON dbo.aSefareshParam.SefareshDate = sef2.maxsefdate AND dbo.aSefareshParam.KalaID = sef2.KalaID "
        "ON dbo.aKala.KalaSN = dbo.aSefareshParam.KalaID "
        " ORDER BY CONVERT(bigINT,dbo.aKala.KalaCode)", 20},
    ReportQuery{"identity_cards_in_stock",
        "Select  asanad.MoaserDate ,MeghdareVaredeh,dbo.GetsumSadereh(KarteShenasaeeSN1)as MeghdareSadereh ,aKarteShenasaee1.SanadId,RadifeSanadID,Kalaid "
        ",ShomarehKart,dbo.FormatDate (ShExpireDate)as ShExpireDate,MExpireDate,BatchNum,aKala.Dsc,KalaCode"
        " From aKarteShenasaee1, aSanad,aKala "
        " Where aKarteShenasaee1.SanadID = aSanad.SanadSN And aKarteShenasaee1.KalaID = aKala.KalaSN And vaziyat = 4 And MeghdareSadereh Is Null"
        " and MeghdareVaredeh - (dbo.GetsumSadereh(KarteShenasaeeSN1)) > 0 "
        " order by ShExpireDate,MExpireDate", 5},
    ReportQuery{"identity_cards_expiring",
        "SELECT aKarteShenasaee1.SanadID, aKarteShenasaee1.RadifeSanadID, aKala.Dsc,KalaCode, aKarteShenasaee1.ShomarehKart,"
        " dbo.FormatDate (ShExpireDate)AS ShExpireDate, MExpireDate, aKarteShenasaee1.BatchNum"
        " FROM         aKarteShenasaee1 , aSanad,aKala "
        " Where aKarteShenasaee1.KalaID = aKala.KalaSN and aKarteShenasaee1.SanadID = aSanad.SanadSN "
        " And Ebtal Is Null "
        " and ShExpireDate>= dbo.JToday(Getdate(),'') And ShExpireDate<=  dbo.JAddDay( dbo.JToday(Getdate(),''),36500,'')", 0},
    ReportQuery{"rial_row_values",
        "SELECT aSanad.Shomareh AS [شماره], aSanad.MoaserDate AS [تاريخ], "
        "(Case aSanad.Vaziyat When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS [وضعيت], "
        "ISNULL(aRadifeSanad.MeghdareVaredeh, 0) AS [وارده], ISNULL(aRadifeSanad.MeghdareSadereh, 0) AS [صادره], "
        "ISNULL(dbo.fnc_SumRialeRadifeSanad_Varedeh(RadifeSanadSN), 0) AS [قيمت وارده], "
        "ISNULL(dbo.fnc_SumRialeRadifeSanad_Sadereh(RadifeSanadSN), 0) AS [قيمت صادره] "
        "FROM aRadifeSanad LEFT OUTER JOIN aSanad ON aSanad.SanadSN = aRadifeSanad.SanadID "
        "LEFT OUTER JOIN aSanadeMali ON aSanadeMali.SanadID = aSanad.SanadSN "
        "WHERE aSanad.MoaserDate >= '020101' AND aSanad.MoaserDate <= '021229' AND aSanad.TarakoneshID <> 255", 100},
    ReportQuery{"opening_balance",
        "SELECT DISTINCT dbo.aAnbar.AnbarSN, dbo.aAnbar.Dsc AS Anbar, dbo.aNoeAnbar.NoeAnbarSN, dbo.aNoeAnbar.Dsc AS Noeanbar, dbo.aKala.KalaSN, "
        "dbo.aKala.KalaCode, dbo.aKala.Dsc AS Kala, dbo.aGorooheKala.GorooheKalaCode, dbo.aGorooheKala.Dsc AS GKala, dbo.aVahedeSanjesh.Dsc as Vahed , "
        "ISNULL(dbo.fnc_Kala_SumBefore(dbo.aAnbar.AnbarSN, dbo.aNoeAnbar.NoeAnbarSN, dbo.aKala.KalaSN, '030601', 4 ), 0) AS MojoodiBefore ,"
        "ISNULL(dbo.fnc_Kala_SumBeforeRiali(dbo.aAnbar.AnbarSN, dbo.aNoeAnbar.NoeAnbarSN, dbo.aKala.KalaSN, '030601', 4 ), 0) AS RialiBefore "
        "FROM         dbo.aKala INNER JOIN dbo.aRadifeSanad With(NoLock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID "
        "INNER JOIN dbo.aSanad ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN "
        "INNER JOIN dbo.aAnbar ON dbo.aSanad.AnbarID = dbo.aAnbar.AnbarSN "
        "INNER JOIN dbo.aNoeAnbar ON dbo.aSanad.NoeAnbarID = dbo.aNoeAnbar.NoeAnbarSN "
        "INNER JOIN dbo.aGorooheKala ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN "
        "INNER JOIN dbo.aVahedeSanjesh ON dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN "
        "WHERE dbo.aAnbar.AnbarSN IN ( 1.101 , 2.101 ) AND asanad.tarakoneshID <> 255", 10},
    ReportQuery{"store_sales_and_returns",
        "SELECT uni.KalaID, SUM(uni.SumSale) AS SumSale, SUM(uni.SumReject) AS SumReject FROM ( "
        "SELECT KalaSN AS KalaID, GorooheKalaID, VahedeSanjeshID, KalaCode, 0 AS GorooheKalaCode, Dsc AS KalaDsc, "
        "'' AS GorooheKalaDsc, 0 AS sumbefore, 0 AS sumvarede, 0 AS sumsadere, 0 AS SumSale, 0 AS SumReject FROM aKala WHERE 1 = 0 "
        "Union All "
        " Select InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId)GorooheKalaDsc , Pname , gName , 0 As SUMBefore , 0 As SumVarede , 0 As Sumsadere "
        " , SUM((Quantity - Isnull(Eshantion ,0) ) / PuAnbar.Ratio * 1.00)   As SumSale , 0 as SumReject From Pos..InvoiceD InvD Inner join Pos..Product P On InvD.ProductId = p.ProductId Inner join Pos..Category As Category On Category.CategoryId = P.categoryId "
        " Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId Inner join Pos..ProductUnit Pu On InvD.punitid  = Pu.pUnitId  And PuAnbar.ProductId = p.ProductId "
        " Where InvoiceId in  (Select InvoiceId from Pos..InvoiceH Where Status >= 3 And InvDate >= '020101' AND InvDate <= '031229'      And StoreId In (Select Storeid from pos..store Where AnbarId IN ( 5.101 , 6.101 , 3.101 )) )"
        " Group By InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId) , Pname , gName  Union All "
        "  Select RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName , 0  , 0 , 0 , 0 ,  SUM(Quantity / PuAnbar.Ratio * 1.00 )  From Pos..RejectD RejectD Inner join Pos..Product P On RejectD.ProductId = p.ProductId Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId And PuAnbar.ProductId = p.ProductId "
        "  Inner join Pos..Category As Category On Category.CategoryId = P.categoryId Inner join Pos..ProductUnit Pu On RejectD.punitid  = Pu.pUnitId Where RejectId in  (Select RejectId from Pos..RejectH Where Status >= 3 And RejectId in (Select RejectId from Pos..RejectD Where  Usable = 1 ) "
        " And RejDate >= '020101' AND RejDate <= '031229'  And StoreId In (Select Storeid from pos..store Where AnbarId IN ( 5.101 , 6.101 , 3.101 ) ))"
        " Group By RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName "
        " ) as uni GROUP BY uni.KalaID", 5},
    ReportQuery{"preferences_print_log",
        "SELECT PrefInt1Value FROM preferences WHERE PreferenceKey = 'PrintNUm'", 1}));
