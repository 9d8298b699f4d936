/*
 * Turns the choices of the stock summary dialog into the T-SQL text of one of five reports; it
 * only composes text and never runs it. workingTexts first makes the shared condition fragments,
 * and sarjamQuery hands them to the builder of the report type. The date fragments open with
 * WHERE, so other conditions follow them with AND. Three reports sum a union of an opening and a
 * period select, the first of them also taking in store sales and returns. Type 3 yields the
 * inside of a quoted procedure argument, which sarjamExcelStatement wraps in the call.
 */
#include "summary/sarjam_query.h"

#include "platform/com/currency.h"

#include <QStringList>

namespace zt::summary {

namespace {

// Keeps a value inside its SQL literal: ab'c becomes ab''c. type3 runs it a second time over the
// whole filter, because there the statement itself sits inside a literal, and that quote ends up
// as four.
QString doubledQuotes(QString text) { return text.replace(QLatin1Char('\''), QStringLiteral("''")); }

// Spaces alone count as no value, so a bound or fragment of blanks adds no condition.
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// Which filters of the transaction frame the report type enables.
bool usesTransactions(int type) { return type == 2 || type == 3; }
// Type 3 filters by transaction but not by party, and types 0 and 1 by neither, so a value left
// over in the choice has no effect there.
bool usesParty(int type) { return type == 2 || type == 4; }
// In type2 the counterpart is a second warehouse, joined there as EDAnbar.
bool usesCounterpart(int type) { return type == 2; }

} // namespace

// Left-pads a code with zeros to 16 characters so that text comparison orders codes as numbers:
// 1234 becomes 0000000000001234 and sorts after 0000000000000999. The column name goes in twice,
// as it stands. Codes must not exceed 16 characters, since Replicate gives NULL for a negative
// count and the whole expression is then NULL.
QString paddedCode(const QString& column)
{
    return QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(%1)))) + Ltrim(rtrim(%1))").arg(column);
}

// Reads a key typed or picked as text and gives it back in the currency type's own decimal form,
// ready to stand unquoted in SQL. An empty result means "no condition" to every caller, so blank
// or unreadable text leaves that filter off.
QString decimalKey(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Only the characters are checked here, so 1,234 and 1e5 are refused before the parse, while a
    // text such as 1-2 passes and is left to the parse to judge.
    for (QChar ch : t)
        if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('-'))
            return {};
    const std::optional<com::Currency> c = com::Currency::parse(t);
    return c ? c->toString() : QString();
}

// Compares keys as numbers, not as text: the list "1.101, 2.1010" holds 2.101, while "12.101" does
// not, though it contains those characters.
bool keyListHolds(const QString& keyList, const QString& key)
{
    // A wanted key that cannot be read is held by no list.
    const std::optional<com::Currency> wanted = com::Currency::parse(key);
    if (!wanted)
        return false;
    for (const QString& part : keyList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<com::Currency> k = com::Currency::parse(part.trimmed());
        // An unreadable entry is skipped and the search goes on with the rest.
        if (k && *k == *wanted)
            return true;
    }
    return false;
}

// Makes every fragment the builders need, each in a fixed form: opening and period begin with
// WHERE, store keeps its leading AND, and filter, transaction, party, counterpart and supplier are
// bare conditions. The builders rely on these forms when they join the fragments, and an unused
// bare condition stays empty.
SarjamTexts workingTexts(const SarjamChoice& c)
{
    SarjamTexts t;
    const int type = c.reportType;

    // Warehouses and warehouse types.
    t.filter += QStringLiteral(" AND (") + QStringLiteral(" AnbarID IN ( ") + c.warehouseKeys + QStringLiteral(")) ");
    // Both key lists go in unchanged and without a test, so each must be a comma-separated list
    // with at least one key: IN () is not valid T-SQL.
    t.filter += QStringLiteral(" AND (") + QStringLiteral(" NoeAnbarID IN (") + c.warehouseTypeKeys + QStringLiteral(")) ");

    // Transaction types: the selected ids, last first.
    if (usesTransactions(type) && !c.transactionIds.isEmpty()) {
        // Each id is put in front of the text so far: 3, 7, 9 grows to "9 , 7 , 3 , ", and the
        // chop removes the last three characters. The test for an empty list above keeps the chop
        // and the IN list from working on nothing.
        QString ids;
        for (qint32 id : c.transactionIds)
            ids = QString::number(id) + QStringLiteral(" , ") + ids;
        ids.chop(3);
        t.transaction = QStringLiteral(" aSanad.TarakoneshID in ( ") + ids + QStringLiteral(")");
    }

    // With partyBoth, documents without a party pass beside those of the chosen one. Otherwise a
    // missing party counts as 0, so only the key 0 would select such documents.
    const QString party = decimalKey(c.party);
    if (usesParty(type) && !party.isEmpty()) {
        t.party = c.partyBoth
            ? QStringLiteral(" (( dbo.aTarafeSanad.TarafeSanadsn  IS NULL ) OR (  dbo.aTarafeSanad.TarafeSanadsn  = ") + party + QStringLiteral(" ))")
            : QStringLiteral(" (  ISNULL(dbo.aTarafeSanad.TarafeSanadsn,0)  = ") + party + QStringLiteral(" )");
    }
    // The supplier applies to every report type. This condition names uni, the union's alias in
    // types 0, 1 and 4; types 2 and 3 have no such alias, so they only test whether it is blank
    // and write their own condition on KalaID.
    const QString supplier = decimalKey(c.supplier);
    if (!supplier.isEmpty())
        t.supplier = QStringLiteral(" uni.KalaID IN (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = ") + supplier + QStringLiteral(")");
    const QString counterpart = decimalKey(c.counterpart);
    // Same two readings as for the party, here on the document's counterpart warehouse: with
    // partyBoth a missing one passes too, otherwise it counts as 0.
    if (usesCounterpart(type) && !counterpart.isEmpty()) {
        t.counterpart = c.partyBoth
            ? QStringLiteral("   (( dbo.aSanad.EDAnbarID IS NULL  ) OR  ( ISNULL(dbo.aSanad.EDAnbarID,0)  = ") + counterpart + QStringLiteral(" ) ) ")
            : QStringLiteral("  (  ISNULL(dbo.aSanad.EDAnbarID,0)  = ") + counterpart + QStringLiteral(" )  ");
    }

    // Date conditions: quoted, or unquoted for the line summary's insert text.
    const QString y = c.fromDate.left(2);
    // The opening runs from the first day of the from date's year up to, but not including, the
    // from date; the period includes both its ends. For 980315 the opening covers 980101 to before
    // 980315 and the period starts at 980315, so no document falls in both. The dates must
    // therefore be six digits with the year first. A from date of 980101 leaves the opening empty.
    if (type == 3) {
        t.opening = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= ") + y + QStringLiteral("0101 AND aSanad.moaserDate < ") + c.fromDate
                    + QStringLiteral(") AND asanad.tarakoneshID <> 255) ");
        t.period = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= ") + c.fromDate + QStringLiteral(" AND aSanad.moaserDate <= ") + c.toDate
                   + QStringLiteral(") AND asanad.tarakoneshID <> 255) ");
    } else {
        // Same ranges as above. Here the text is run directly, so plain quotes around the dates
        // are right; inside the type 3 argument they would end the literal.
        t.opening = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= '") + y + QStringLiteral("0101' AND aSanad.moaserDate < '") + c.fromDate
                    + QStringLiteral("') AND asanad.tarakoneshID <> 255) ");
        t.period = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >= '") + c.fromDate + QStringLiteral("' AND aSanad.moaserDate <= '") + c.toDate
                   + QStringLiteral("') AND asanad.tarakoneshID <> 255) ");
    }

    // Goes on both ranges, so that opening and movement rest on the same set of documents. The
    // corrections and procurement conditions below do the same.
    if (c.finalOnly) {
        t.opening += QStringLiteral(" AND aSanad.Vaziyat = 4 ");
        t.period += QStringLiteral(" AND aSanad.Vaziyat = 4 ");
    }

    // Group codes are compared as integers, so 10 comes after 9. Each bound is written twice
    // because the document tables and the store tables name the group differently: filter uses
    // GorooheKalaCode, store uses CategoryId of the product.
    const QString fromGroup = decimalKey(c.fromGroup);
    if (!fromGroup.isEmpty()) {
        t.filter += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) >= ") + fromGroup + QStringLiteral(")");
        t.store += QStringLiteral(" AND (CONVERT(INT,p.Categoryid) >= ") + fromGroup + QStringLiteral(")");
    }
    // The upper bound stands on its own: either end of the range may be left open.
    const QString toGroup = decimalKey(c.toGroup);
    if (!toGroup.isEmpty()) {
        t.filter += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) <= ") + toGroup + QStringLiteral(")");
        t.store += QStringLiteral(" AND (CONVERT(INT,p.CategoryId) <= ") + toGroup + QStringLiteral(")");
    }

    // Item range on the padded code; the store's barcodes are padded the same way, so that
    // the bounds compare like with like.
    const QString storeCode = paddedCode(QStringLiteral("pu.Barcode"));
    // The column is padded here but the bound is not: it goes in as given, with only its quotes
    // doubled. It must therefore arrive in the 16-character form, or the text comparison sets
    // 0000000000001234 against 1234 and finds it smaller.
    if (!blank(c.fromItem)) {
        t.filter += QStringLiteral(" AND (") + paddedCode(QStringLiteral("KalaCode")) + QStringLiteral(" >= '") + doubledQuotes(c.fromItem) + QStringLiteral("')");
        t.store += QStringLiteral(" AND (") + storeCode + QStringLiteral(" >= '") + doubledQuotes(c.fromItem) + QStringLiteral("')");
    }
    if (!blank(c.toItem)) {
        t.filter += QStringLiteral(" AND (") + paddedCode(QStringLiteral("KalaCode")) + QStringLiteral(" <= '") + doubledQuotes(c.toItem) + QStringLiteral("')");
        t.store += QStringLiteral(" AND (") + storeCode + QStringLiteral(" <= '") + doubledQuotes(c.toItem) + QStringLiteral("')");
    }

    // These conditions name aRadifesanad and aSanad, so they fit only the inner selects that join
    // those tables, not the outer select over uni.
    if (c.withoutCorrections) {
        t.opening += QStringLiteral(" AND aRadifesanad.ESVaziyat Is  Null AND aSanad.TarakoneshID Not In (81,181)   ");
        t.period += QStringLiteral(" AND aRadifesanad.ESVaziyat Is  Null  AND aSanad.TarakoneshID Not In (81,181)   ");
    }

    // Items with value 3 belong to both choices: choice 1 takes 1 and 3, choice 2 takes 2 and 3.
    // Any other choice adds no condition. aKala has to be joined wherever opening or period is
    // used.
    if (c.procurement == 2) {
        t.opening += QStringLiteral(" AND aKala.ManbaeTahiyeh IN (2,3)  ");
        t.period += QStringLiteral(" AND aKala.ManbaeTahiyeh IN (2,3)  ");
    } else if (c.procurement == 1) {
        t.opening += QStringLiteral(" AND aKala.ManbaeTahiyeh IN (1,3)  ");
        t.period += QStringLiteral(" AND aKala.ManbaeTahiyeh IN (1,3)  ");
    }

    // Drops the leading " AND", four characters, so that a builder can put its own AND or HAVING
    // in front. The warehouse condition is added without a test, so the text always begins that
    // way and the filter is never blank.
    t.filter = t.filter.mid(4);
    return t;
}

// Gives the store part of the type 0 union, or an empty text when neither warehouse type key is
// listed. Every block starts with Union All and must deliver twelve columns in the order of
// type0's inner selects, because a union matches by position and takes its names from the first
// select. The product stands in the place of KalaID, the stock unit in that of VahedeSanjeshID.
QString storeRows(const SarjamChoice& c, const SarjamTexts& t)
{
    const QString& fi = c.fromDateInv;
    const QString& ti = c.toDateInv;
    const QString& keys = c.warehouseKeys;
    QString q;
    // This warehouse type takes the sales and the usable returns, as two blocks with the quantity
    // in different columns: sales in the eleventh, returns in the twelfth.
    if (keyListHolds(c.warehouseTypeKeys, QStringLiteral("2.101"))) {
        q += QStringLiteral("Union All ")
             + QStringLiteral(" Select InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId)GorooheKalaDsc , Pname , gName , 0 As SUMBefore , 0 As SumVarede , 0 As Sumsadere ");
        // The quantity less Eshantion is turned into the item's stock unit through PuAnbar, the
        // unit row that matches StockUnitId: 26 with an Eshantion of 2 and a Ratio of 12 gives 2.
        q += QStringLiteral(" , SUM((Quantity - Isnull(Eshantion ,0) ) / PuAnbar.Ratio * 1.00)   As SumSale , 0 as SumReject From Pos..InvoiceD InvD Inner join Pos..Product P On InvD.ProductId = p.ProductId Inner join Pos..Category As Category On Category.CategoryId = P.categoryId ");
        // Pu is the unit of the invoice line itself. It is joined for t.store, whose item range
        // tests pu.Barcode, while the barcode shown comes from PuAnbar. The ProductId match of
        // PuAnbar stands in the second ON, which binds the same with inner joins.
        q += QStringLiteral(" Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId Inner join Pos..ProductUnit Pu On InvD.punitid  = Pu.pUnitId  And PuAnbar.ProductId = p.ProductId ");
        // Only invoices with a status of at least 3 count, dated within both ends and from stores
        // that belong to a chosen warehouse.
        q += QStringLiteral(" Where InvoiceId in  (Select InvoiceId from Pos..InvoiceH Where Status >= 3 And InvDate >= '") + fi
             + QStringLiteral("' AND InvDate <= '") + ti + QStringLiteral("'  ") + QStringLiteral("    And StoreId In (Select Storeid from pos..store Where AnbarId IN (")
             + keys + QStringLiteral(" )) )");
        // Has to follow the closed invoice subquery, since it names p and pu of the outer select,
        // and brings its own AND.
        q += t.store;
        q += QStringLiteral(" Group By InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId) , Pname , gName  Union All ");
        q += QStringLiteral("  Select RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName , 0  , 0 , 0 , 0 ,  SUM(Quantity / PuAnbar.Ratio * 1.00 )  From Pos..RejectD RejectD Inner join Pos..Product P On RejectD.ProductId = p.ProductId Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId And PuAnbar.ProductId = p.ProductId ");
        q += QStringLiteral("  Inner join Pos..Category As Category On Category.CategoryId = P.categoryId Inner join Pos..ProductUnit Pu On RejectD.punitid  = Pu.pUnitId Where RejectId in  (Select RejectId from Pos..RejectH Where Status >= 3 And RejectId in (Select RejectId from Pos..RejectD Where  Usable = 1 ) ");
        q += QStringLiteral(" And RejDate >= '") + fi + QStringLiteral("' AND RejDate <= '") + ti
             + QStringLiteral("'  And StoreId In (Select Storeid from pos..store Where AnbarId IN (") + keys + QStringLiteral(" ) ))");
        // Each block sums its own lines: a return with usable and unusable lines counts once.
        q += QStringLiteral(" And RejectD.Usable = 1 ");
        q += t.store;
        q += QStringLiteral(" Group By RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName ");
    }
    // This warehouse type takes the unusable returns only. With both types chosen, the Usable test
    // on the lines divides a mixed return between the blocks, so no line is counted twice.
    if (keyListHolds(c.warehouseTypeKeys, QStringLiteral("3.101"))) {
        q += QStringLiteral(" Union All  Select RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName , 0  ");
        q += QStringLiteral(" ,0  , 0 , 0 ,   SUM(Quantity / PuAnbar.Ratio *1.00 ) From Pos..RejectD RejectD Inner join Pos..Product P On RejectD.ProductId = p.ProductId Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId And PuAnbar.ProductId = p.ProductId  ");
        q += QStringLiteral(" Inner join Pos..Category As Category On Category.CategoryId = P.categoryId Inner join Pos..ProductUnit Pu On RejectD.punitid  = Pu.pUnitId Where RejectId in  (Select RejectId from Pos..RejectH Where Status >= 3 And RejectId in (Select RejectId from Pos..RejectD Where  Usable = 0 ) ");
        q += QStringLiteral(" And RejDate >= '") + fi + QStringLiteral("' AND RejDate <= '") + ti
             + QStringLiteral("'  And StoreId In (Select Storeid from pos..store Where AnbarId IN (") + keys + QStringLiteral(" ) ))");
        q += QStringLiteral(" And RejectD.Usable = 0 ");
        // The item and group range hold for the unusable returns as for every other row.
        q += t.store;
        q += QStringLiteral(" Group By RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName  ");
    }
    // The text is closed at both ends, so type0 can append it straight after its two bracketed
    // selects.
    return q;
}

namespace {

// Pieces the stock total and the party summary share, word for word.
const QString kOpeningJoins = QStringLiteral("FROM         dbo.aKala  with (nolock) LEFT OUTER JOIN ")
    + QStringLiteral("dbo.aGorooheKala  with (nolock) ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN RIGHT OUTER JOIN ")
    + QStringLiteral("dbo.aRadifeSanad  with (nolock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID LEFT OUTER JOIN ")
    + QStringLiteral("dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ");
// Joins the same tables as the opening text. The right join keeps every document line even when
// its item is not found. These constants are built at program start, so no query may be composed
// from the static initializer of another source file.
const QString kPeriodJoins = QStringLiteral("FROM         dbo.aKala with (nolock)  LEFT OUTER JOIN ")
    + QStringLiteral("dbo.aGorooheKala with (nolock)  ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN RIGHT OUTER JOIN ")
    + QStringLiteral("dbo.aRadifeSanad with (nolock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID LEFT OUTER JOIN ")
    + QStringLiteral("dbo.aSanad with (nolock)  ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ");
// Ends with a comma, so a further column must follow it in the select list.
const QString kUniSums = QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) AS sumbefore, ")
    + QStringLiteral("SUM(ISNULL(uni.sumvarede , 0)) AS sumvarede, ")
    + QStringLiteral("SUM(ISNULL(uni.sumsadere , 0 )) AS sumsadere , ");
// Fills only the opening column, with received less issued, and sets the period columns to 0.
// kPeriodSums does the reverse, so the outer sums can add both rows: an opening row of 6, 0, 0 and
// a period row of 0, 5, 3 give 6, 5 and 3.
const QString kOpeningSums = QStringLiteral("dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.Dsc AS GorooheKalaDsc, SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0) ")
    + QStringLiteral("- ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS sumbefore, 0 AS sumvarede, 0 AS sumsadere ");
const QString kPeriodSums = QStringLiteral("dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.Dsc AS GorooheKalaDsc, 0 AS sumbefore, SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0)) ")
    + QStringLiteral("AS sumvarede, SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS sumsadere ");

// Stock and store sales per item: opening, period and store rows are united as uni and then
// summed. The texts come by value because the filter is appended to them here, ahead of the
// grouping.
QString type0(const SarjamChoice& c, SarjamTexts t)
{
    if (!blank(t.filter)) {
        t.opening += QStringLiteral(" AND ") + t.filter;
        t.period += QStringLiteral(" AND ") + t.filter;
    }
    // SumAnbar is opening plus received less issued, and sumfinal then takes off the sales and
    // adds the returns: 6 + 5 - 3 = 8 in the warehouse, and with 3 sold and 1 returned 6 remain.
    QString q = QStringLiteral("SELECT uni.KalaID, uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode))as KalaCode, uni.GorooheKalaCode, uni.KalaDsc as KalaDsc, ")
        + QStringLiteral("uni.GorooheKalaDsc as GorooheKalaDsc,dbo.aVahedeSanjesh.Dsc AS Vahed , ")
        + kUniSums
        + QStringLiteral("Sum (SumSale) As SumSale , ")
        + QStringLiteral("Sum (SumReject) As SumReject , ")
        + QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) As SumAnbar , ")
        + QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) - SUM(ISNULL(uni.sumsale , 0 )) + Sum (ISNULL(SumReject,0)) AS sumfinal ");
    // Has no leading space, so the condition text before it must end in a bracket or a space, as
    // all the fragments from workingTexts do.
    const QString grouping = QStringLiteral("GROUP BY dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, ")
        + QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc ");
    q += QStringLiteral(" FROM  (");
    q += QStringLiteral("(SELECT     dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as KalaCode, dbo.aGorooheKala.GorooheKalaCode , ")
        + kOpeningSums + QStringLiteral(", 0 AS Sumsale , 0 AS SumReject ")
        + kOpeningJoins
        + t.opening + grouping + QStringLiteral(")");
    // UNION drops equal rows, which does no harm here: each select is grouped by all its other
    // columns, so an opening and a period row can be equal only when all their sums are 0. The
    // same holds in types 1 and 4.
    q += QStringLiteral(" UNION ");
    q += QStringLiteral("(SELECT     dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))as Kalacode, dbo.aGorooheKala.GorooheKalaCode, ")
        + kPeriodSums + QStringLiteral(", 0 AS SumSale , 0 AS SumReject ")
        + kPeriodJoins
        + t.period + grouping + QStringLiteral(")");
    q += storeRows(c, t);
    q += QStringLiteral(") as uni LEFT OUTER JOIN dbo.aVahedeSanjesh ON ") + QStringLiteral("uni.VahedesanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN ");
    // Works on the united rows, so it limits the store rows too, by the product key that stands in
    // their KalaID.
    if (!blank(t.supplier))
        q += QStringLiteral(" Where  ") + t.supplier;
    // A store row joins the warehouse row of its item only when keys, codes, names and unit all
    // agree. The code is padded once more because the store barcodes come in unpadded; for a code
    // already 16 long the padding adds nothing.
    q += QStringLiteral("GROUP BY uni.KalaID,uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)),uni.GorooheKalaCode,  uni.KalaDsc, uni.GorooheKalaDsc , dbo.aVahedeSanjesh.Dsc  ")
         + QStringLiteral("ORDER BY Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), convert(int,uni.GorooheKalaCode)  ");
    return q;
}

// Balance per warehouse, warehouse type and item, from the same kind of opening and period union
// as type 0 but without store rows.
QString type1(const SarjamTexts& t)
{
    QString q = QStringLiteral("SELECT uni.AnbarID,uni.NoeAnbarID,uni.KalaID,uni.GorooheKalaID,")
        + QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as Kalacode, uni.GorooheKalaCode, dbo.aAnbar.Dsc as AnbarDsc, ")
        + QStringLiteral("dbo.aNoeAnbar.Dsc as NoeAnbarDsc, uni.KalaDsc as KalaDsc,uni.GorooheKalaDsc as GorooheKalaDsc,")
        + QStringLiteral("dbo.aVahedeSanjesh.Dsc AS Vahed , ")
        + QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) AS sumbefore,SUM(ISNULL(uni.sumvarede , 0)) AS sumvarede, ")
        + QStringLiteral("SUM(ISNULL(uni.sumsadere , 0 )) AS sumsadere , ")
        + QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) as sumfinal ");
    // The joins are nested: each RIGHT OUTER JOIN waits for its ON, and these follow after uni,
    // innermost first. The united rows are the side that is kept, so a balance appears even if its
    // warehouse or type has no name row.
    q += QStringLiteral(" FROM dbo.aAnbar with (nolock)  RIGHT OUTER JOIN dbo.aNoeAnbar  with (nolock) RIGHT OUTER JOIN (");
    const QString grouping = QStringLiteral("GROUP BY dbo.aSanad.AnbarID, dbo.aSanad.NoeAnbarID, ")
        + QStringLiteral("dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, ")
        + QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc ");
    // The filter works after grouping here, so it may name only grouped columns or expressions.
    // The item range passes because paddedCode writes the same expression as the grouping; change
    // one and the other must follow.
    const QString having = blank(t.filter) ? QString() : QStringLiteral(" HAVING ") + t.filter;
    q += QStringLiteral("(SELECT dbo.aSanad.AnbarID, dbo.aSanad.NoeAnbarID, dbo.aRadifeSanad.KalaID, ")
        + QStringLiteral("dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID ,Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as KalaCode, dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc AS KalaDsc ,dbo.aGorooheKala.Dsc AS GorooheKalaDsc, ")
        + QStringLiteral("SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh , 0) - ISNULL(dbo.aRadifeSanad.MeghdareSadereh , 0)) AS sumbefore, ")
        + QStringLiteral("0 AS sumvarede, 0 AS sumsadere ")
        + QStringLiteral("FROM dbo.aKala with (nolock)  LEFT OUTER JOIN dbo.aGorooheKala ON ")
        + QStringLiteral("dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN ")
        + QStringLiteral("RIGHT OUTER JOIN dbo.aRadifeSanad  with (nolock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID ")
        + QStringLiteral("LEFT OUTER JOIN dbo.aSanad  with (nolock) ON  dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ")
        + t.opening + grouping + having + QStringLiteral(")");
    q += QStringLiteral(" UNION ");
    q += QStringLiteral("(SELECT dbo.aSanad.AnbarID, dbo.aSanad.NoeAnbarID,dbo.aRadifeSanad.KalaID, ")
        + QStringLiteral("dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID ,Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))as KalaCode, dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc AS KalaDsc ,dbo.aGorooheKala.Dsc AS GorooheKalaDsc, ")
        + QStringLiteral("0 AS sumbefore,SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh , 0)) AS sumvarede , ")
        + QStringLiteral("SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh , 0)) AS sumsadere ")
        + QStringLiteral("FROM dbo.aKala with (nolock)  LEFT OUTER JOIN dbo.aGorooheKala with (nolock)  ON ")
        + QStringLiteral("dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN ")
        + QStringLiteral("RIGHT OUTER JOIN dbo.aRadifeSanad  with (nolock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID ")
        + QStringLiteral("LEFT OUTER JOIN dbo.aSanad with (nolock)   ON  dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ")
        + t.period + grouping + having + QStringLiteral(")");
    // Closes the nested joins from the inside out: unit, warehouse type, warehouse. Their order
    // cannot be changed freely.
    q += QStringLiteral(") as uni LEFT OUTER JOIN dbo.aVahedeSanjesh ON ") + QStringLiteral("uni.VahedesanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN ON ")
         + QStringLiteral("dbo.aNoeAnbar.NoeAnbarSN = uni.NoeAnbarID ON dbo.aAnbar.AnbarSN = uni.AnbarID ");
    if (!blank(t.supplier))
        q += QStringLiteral(" Where  ") + t.supplier;
    // The item group leads the order, then the item, so that the rows of each stand together for
    // the layout's group and item totals.
    q += QStringLiteral("GROUP BY uni.AnbarID,uni.NoeAnbarID,uni.KalaID,uni.GorooheKalaID, ")
         + QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)),uni.GorooheKalaCode, dbo.aAnbar.Dsc , ")
         + QStringLiteral("dbo.aNoeAnbar.Dsc, uni.KalaDsc, uni.GorooheKalaDsc , dbo.aVahedeSanjesh.Dsc ")
         + QStringLiteral("ORDER BY uni.GorooheKalaCode,Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode)) ,AnbarID,NoeAnbarID ");
    return q;
}

// Movements of the period only, in one flat select without opening or union. The bracketed aliases
// are the column names of the result, so whatever reads it by name depends on their exact
// spelling. The last column shows the party's name or, where there is none, that of the
// counterpart warehouse.
QString type2(const SarjamChoice& c, const SarjamTexts& t)
{
    QString q = QStringLiteral(" SELECT   dbo.aAnbar.Dsc AS [نام انبار], dbo.aNoeAnbar.Dsc AS [نوع انبار], dbo.aGorooheKala.GorooheKalaCode, ")
        + QStringLiteral("        dbo.aGorooheKala.Dsc AS [گروه كالا], Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))as KalaCode, dbo.aKala.Dsc AS [نام كالا], dbo.aTarakonesh.Dsc AS [نوع تراكنش],  ")
        + QStringLiteral("        SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0)) AS [مقدار وارده] , SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS [مقدار صادره],  ")
        + QStringLiteral("        dbo.aVahedeSanjesh.Dsc, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc) AS [طرف سند]  ");
    // Inner joins drop lines without an item, document, warehouse, type, transaction or unit.
    // Party, item group and counterpart warehouse are optional, hence the outer joins.
    q += QStringLiteral(" FROM         dbo.aKala  with (nolock) INNER JOIN  ")
         + QStringLiteral("         dbo.aRadifeSanad with (nolock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN ")
         + QStringLiteral("         dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN INNER JOIN ")
         + QStringLiteral("         dbo.aNoeAnbar  with (nolock) ON dbo.aSanad.NoeAnbarID = dbo.aNoeAnbar.NoeAnbarSN INNER JOIN ")
         + QStringLiteral("         dbo.aAnbar  with (nolock) ON dbo.aSanad.AnbarID = dbo.aAnbar.AnbarSN INNER JOIN ")
         + QStringLiteral("         dbo.aTarakonesh  with (nolock) ON dbo.aSanad.TarakoneshID = dbo.aTarakonesh.TarakoneshID INNER JOIN ")
         + QStringLiteral("         dbo.aVahedeSanjesh  with (nolock) ON dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN ")
         + QStringLiteral("         dbo.aTarafeSanad  with (nolock) ON dbo.aSanad.TarafeSanadID = dbo.aTarafeSanad.TarafeSanadSN LEFT OUTER JOIN ")
         + QStringLiteral("         dbo.aGorooheKala  with (nolock) ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN   LEFT OUTER JOIN  ")
         + QStringLiteral("         dbo.aAnbar EDAnbar with (nolock) ON dbo.aSanad.EDAnbarID = EDAnbar.AnbarSN ");
    q += t.period;
    if (!blank(t.filter))
        q += QStringLiteral(" AND ") + t.filter;
    // Conditions that were not chosen are blank and are passed over; the WHERE is already open
    // through t.period.
    for (const QString* cond : {&t.transaction, &t.party, &t.counterpart})
        if (!blank(*cond))
            q += QStringLiteral(" AND ") + *cond;
    // A key that could not be read has left t.supplier blank, so decimalKey gives a usable number
    // here.
    if (!blank(t.supplier))
        q += QStringLiteral(" And KalaID In (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = ") + decimalKey(c.supplier) + QStringLiteral(")");
    // Tartib is not shown, but it must be grouped because the order uses it. Transactions with the
    // same name and different Tartib therefore stay on separate rows.
    q += QStringLiteral(" GROUP BY dbo.aAnbar.Dsc, dbo.aNoeAnbar.Dsc, dbo.aGorooheKala.Dsc, dbo.aKala.Dsc, dbo.aTarakonesh.Dsc, ")
         + QStringLiteral("                       dbo.aGorooheKala.GorooheKalaCode , Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aVahedeSanjesh.Dsc, dbo.aTarakonesh.Tartib, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc)   ")
         + QStringLiteral(" ORDER BY dbo.aAnbar.Dsc, dbo.aNoeAnbar.Dsc, dbo.aGorooheKala.GorooheKalaCode, KalaCode, dbo.aTarakonesh.Tartib, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc )  ");
    return q;
}

// Net movement per item and transaction, written as an insert that will sit inside a quoted
// procedure argument. Every quote in it is therefore doubled already, as in ''0''. The insert
// names no columns, so the five values must keep the column order of #Sarjam, which has to exist
// when the text is run.
QString type3(const SarjamChoice& c, const SarjamTexts& t)
{
    QString q = QStringLiteral("insert into #Sarjam select Replicate(''0'',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), aKala.Dsc as KalaDesc,aTarakonesh.Dsc as TarakoneshDsc ,")
        + QStringLiteral(" aTarakonesh.Tartib,SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0))-SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0))as Mojodi ")
        + QStringLiteral("  from dbo.aKala  with (nolock) INNER JOIN dbo.aRadifeSanad with (nolock)")
        + QStringLiteral(" ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN ")
        + QStringLiteral(" dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ")
        + QStringLiteral(" INNER JOIN          dbo.aTarakonesh  with (nolock) ON dbo.aSanad.TarakoneshID = dbo.aTarakonesh.TarakoneshID ")
        + QStringLiteral("INNER JOIN aGorooheKala ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN ");
    q += t.period;
    // The filter carries quotes from the padding and the item bounds, so it is doubled as a whole:
    // '0' becomes ''0''. The transaction and supplier conditions hold only numbers and can go in
    // as they are.
    if (!blank(t.filter))
        q += QStringLiteral(" AND ") + doubledQuotes(t.filter);
    // The party and the counterpart warehouse are disabled for this type and take no part.
    if (!blank(t.transaction))
        q += QStringLiteral(" AND ") + t.transaction;
    if (!blank(t.supplier))
        q += QStringLiteral(" AND KalaID In (Select KalaId from vw_KalaPeymankar Where TarafeGharardadid = ") + decimalKey(c.supplier) + QStringLiteral(")");
    // Groups by the same padded expression as the select list, again with doubled quotes.
    q += QStringLiteral(" group by  aTarakonesh.Dsc ,Replicate(''0'',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), aKala.Dsc,aTarakonesh.Tartib ");
    return q;
}

// Balance per party, warehouse, warehouse type and item. The list of excluded transaction ids is
// added together with the filter and so depends on the filter never being blank, which
// workingTexts ensures.
QString type4(SarjamTexts t)
{
    if (!blank(t.filter)) {
        t.opening += QStringLiteral(" And asanad.tarakoneshID not in (80,255,5,105,14,114) AND ") + t.filter;
        t.period += QStringLiteral(" AND asanad.tarakoneshID not in (80,255,5,105,14,114) And ") + t.filter;
    }
    QString q = QStringLiteral("SELECT dbo.atarafesanad.dsc as t_Dsc,dbo.aanbar.dsc as a_Dsc,dbo.anoeanbar.dsc as n_Dsc,uni.KalaID, uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode))as KalaCode, uni.GorooheKalaCode, uni.KalaDsc as KalaDsc, ")
        + QStringLiteral("uni.GorooheKalaDsc as GorooheKalaDsc,dbo.aVahedeSanjesh.Dsc AS Vahed , ")
        + kUniSums
        + QStringLiteral("SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) as sumfinal ");
    // The three document keys lead the grouping and must also stand first in both selects, since
    // the outer query looks up the names by them.
    const QString grouping = QStringLiteral("GROUP BY dbo.asanad.tarafesanadid,dbo.asanad.anbarid,dbo.asanad.noeanbarid,dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, ")
        + QStringLiteral("Replicate('0',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc ");
    q += QStringLiteral(" FROM  (");
    q += QStringLiteral("(SELECT     dbo.asanad.tarafesanadid,dbo.asanad.anbarid,dbo.asanad.noeanbarid,dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode))as Kalacode, dbo.aGorooheKala.GorooheKalaCode , ")
        + kOpeningSums
        + kOpeningJoins
        + t.opening + grouping + QStringLiteral(")");
    q += QStringLiteral(" UNION ");
    // The code column needs no alias here, as the union takes its column names from the first
    // select.
    q += QStringLiteral("(SELECT     dbo.asanad.tarafesanadid,dbo.asanad.anbarid,dbo.asanad.noeanbarid,dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), dbo.aGorooheKala.GorooheKalaCode, ")
        + kPeriodSums
        + kPeriodJoins
        + t.period + grouping + QStringLiteral(")");
    q += QStringLiteral(") as uni LEFT OUTER JOIN dbo.aVahedeSanjesh ON ")
         + QStringLiteral("uni.VahedesanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN  left outer join dbo.atarafesanad on uni.tarafesanadid=atarafesanad.tarafesanadsn ")
         + QStringLiteral(" left outer join aanbar on uni.anbarid=aanbar.anbarsn left outer join anoeanbar on uni.noeanbarid=anoeanbar.noeanbarsn ")
         + QStringLiteral(" Where 1=1 ");
    // The party is tested out here because its table is joined to uni, not to the inner selects.
    // The 1=1 above opens the WHERE, so each optional condition can start with And whether or not
    // the other is present.
    if (!blank(t.party))
        q += QStringLiteral(" And  ") + t.party;
    if (!blank(t.supplier))
        q += QStringLiteral(" And ") + t.supplier;
    // The names of party, warehouse and type lead the order, so the rows of one party stand
    // together; the code follows in its padded form.
    q += QStringLiteral("GROUP BY dbo.atarafesanad.dsc,dbo.aanbar.dsc,dbo.anoeanbar.dsc,uni.KalaID,uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode)),uni.GorooheKalaCode,  uni.KalaDsc, uni.GorooheKalaDsc , dbo.aVahedeSanjesh.Dsc  ")
         + QStringLiteral("ORDER BY dbo.atarafesanad.dsc,dbo.aanbar.dsc,dbo.anoeanbar.dsc,KalaCode, convert(int,uni.GorooheKalaCode)  ");
    return q;
}

} // namespace

// Types 0 and 4 extend their own copy of the texts. A type outside 0 to 4 gives an empty text,
// which the caller has to expect. The text for type 3 is not a statement to run directly: it needs
// lineSummaryStatement around it.
QString sarjamQuery(const SarjamChoice& c)
{
    const SarjamTexts t = workingTexts(c);
    switch (c.reportType) {
    case 0: return type0(c, t);
    case 1: return type1(t);
    case 2: return type2(c, t);
    case 3: return type3(c, t);
    case 4: return type4(t);
    default: return {};
    }
}

// insertText must come with its quotes already doubled, as type3 writes it, because a single quote
// would end the argument. kind goes in without quotes, which T-SQL accepts as a text argument only
// for a plain word without spaces or punctuation.
QString lineSummaryStatement(const QString& insertText, const QString& kind)
{
    return QStringLiteral("exec sp_RptSarjamMojodi'") + insertText + QStringLiteral("',") + kind;
}

// The export runs the report's own query, so both show the same figures; only type 3 is wrapped in
// the procedure call.
QString sarjamExcelStatement(const SarjamChoice& c)
{
    const QString q = sarjamQuery(c);
    return c.reportType == 3 ? lineSummaryStatement(q, QStringLiteral("موجودي")) : q;
}

} // namespace zt::summary
