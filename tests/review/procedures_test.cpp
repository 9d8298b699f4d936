// The review procedures of the sample database against counts and sums taken from the rows
// themselves: each filter of the detailed review, the variants without corrections and by
// party, the permit number shared with the document rows, and the daily receipts' stock.

#include "platform/com/variant.h"
#include "tests/review/review_support.h"

#include <QSet>

using namespace zt;
using namespace zt::test;
using namespace zt::test::review;

namespace {

// The four procedures take the same 18 positions, so one list from defaults() can be passed to
// each of them and only the name changes.
const QString kAll = QStringLiteral("_spr_MorooreTafsiliAsnad_13");
const QString kNoEslahi = QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahi_3");
const QString kOrder = QStringLiteral("_spr_MorooreTafsiliAsnadOrder_13");
const QString kNoEslahiOrder = QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahiOrder_13");

// 18 values, every one without a value but the leading blank.
QVariantList defaults()
{
    // The blank fills index 0 and the loop adds 17 missing values, 18 in all. Tests overwrite
    // single entries by index, which is the parameter's position minus one: position 18, the
    // permit number, is v[17].
    QVariantList v;
    v << QStringLiteral(" ");
    for (int i = 1; i < 18; ++i)
        v << com::missing();
    return v;
}

// Narrowed to int so that it compares directly with the int that rowsWhere() returns.
int rowCount(db::Recordset rs) { return int(rs.RecordCount()); }

db::Recordset call(const QString& name, const QVariantList& values)
{
    return Host::instance().reportConnection().callProcedure(name, values);
}

// Counts document rows with plain SQL, so the expected number doesn't depend on the procedures
// under test. The left joins keep rows whose item has no group or whose document has no party or
// counterpart warehouse; inner joins would lose them and the totals would come out too low. The
// condition is pasted after "where" and may use the aliases s, r, k, g, p and ea; "true" counts
// every row.
int rowsWhere(const QString& condition)
{
    return scalarText(QStringLiteral("select count(*) from aSanad s join aRadifeSanad r on r.SanadID = s.SanadSN "
                                     "join aKala k on k.KalaSN = r.KalaID left join aGorooheKala g on g.GorooheKalaSN = k.GorooheKalaID "
                                     "left join aTarafeSanad p on p.TarafeSanadSN = s.TarafeSanadID "
                                     "left join aAnbar ea on ea.AnbarSN = s.EDAnbarID where ")
                      + condition)
        .toInt();
}

class ReviewProcedures : public ReviewTest {};

} // namespace

TEST_F(ReviewProcedures, ReturnTheLayoutsColumnsSpelledAsTheyBindThem)
{
    // The comparison is exact in order and spelling. The names are written with the Arabic letters
    // "ي" and "ك"; retyping them with the Persian "ی" and "ک" gives different strings and the
    // comparison fails.
    const QStringList expected = {"AnbarSN", "انبار", "نوع انبار", "نوع سند", "وضعيت", "شماره", "تاريخ", "شماره مجوز",
                                  "طرف سند", "انبار گيرنده/فرستنده", "نوع انبار گيرنده/فرستنده", "گروه كالا",
                                  "Shomareh1", "كد كالا", "شرح كالا", "واحد", "وارده", "صادره"};
    for (const QString& name : {kAll, kNoEslahi, kOrder, kNoEslahiOrder}) {
        db::Recordset rs = call(name, defaults());
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.field(i).name;
        EXPECT_EQ(names, expected) << name.toStdString();
        EXPECT_GT(rs.RecordCount(), 0) << name.toStdString();
    }
}

// Each case replaces one value of defaults() and expects kAll to return as many rows as the
// equivalent SQL condition counts. Positions 1 to 17 are covered here; position 18, the permit
// number, has a test of its own below.
TEST_F(ReviewProcedures, EachFilterSelectsTheRowsItNames)
{
    // Takes the party from the data, and only one that has a document, so that case 14 has
    // something to find. The cast makes min() compare numbers: as text, "10" would come before
    // "9".
    const QString anyParty = scalarText(QStringLiteral("select min(TarafeSanadCode::int) from aTarafeSanad t where exists "
                                                       "(select 1 from aSanad s where s.TarafeSanadID = t.TarafeSanadSN)"));
    const QString anyRef = scalarText(QStringLiteral("select min(Shomareh1) from aSanad where Shomareh1 is not null"));
    // Keys go as one text with blanks and commas between them, dates as six digits (year, month,
    // day), codes and numbers as doubles. Both ends of a range are inclusive, which is why the
    // conditions use >= and <=.
    struct Case {
        // Counted from 1 like the procedure's parameters; the loop subtracts 1 to reach the list
        // index, so position 11, the status, is v[10].
        int position;
        QVariant value;
        QString condition;
    } cases[] = {
        {1, QStringLiteral(" , 3.101 , 4.101"), QStringLiteral("s.SanadSN in (3.101, 4.101)")},
        {2, QStringLiteral("030101"), QStringLiteral("s.MoaserDate >= '030101'")},
        {3, QStringLiteral("020630"), QStringLiteral("s.MoaserDate <= '020630'")},
        {4, 60000.0, QStringLiteral("k.KalaCode::numeric >= 60000")},
        {5, 60000.0, QStringLiteral("k.KalaCode::numeric <= 60000")},
        {6, 5.0, QStringLiteral("g.GorooheKalaCode::numeric >= 5")},
        {7, 5.0, QStringLiteral("g.GorooheKalaCode::numeric <= 5")},
        {8, QStringLiteral(" 1.101 , 3.101"), QStringLiteral("s.AnbarID in (1.101, 3.101)")},
        {9, QStringLiteral(" 2.101"), QStringLiteral("s.NoeAnbarID = 2.101")},
        {10, QStringLiteral(" 1 , 105"), QStringLiteral("s.TarakoneshID in (1, 105)")},
        {11, com::int16(1), QStringLiteral("s.Vaziyat = 1")},
        {11, com::int16(4), QStringLiteral("s.Vaziyat = 4")},
        {12, 5.0, QStringLiteral("s.Shomareh >= 5")},
        {13, 5.0, QStringLiteral("s.Shomareh <= 5")},
        {14, anyParty.toDouble(), QStringLiteral("p.TarafeSanadCode::numeric = ") + anyParty},
        {15, 3.0, QStringLiteral("ea.AnbarCode::numeric = 3")},
        {16, anyRef, QStringLiteral("s.Shomareh1 = ") + anyRef},
        {17, QStringLiteral("فاكتور"), QStringLiteral("s.tozih like '%فاكتور%'")},
    };
    for (const Case& c : cases) {
        QVariantList v = defaults();
        v[c.position - 1] = c.value;
        const int expected = rowsWhere(c.condition);
        // A condition that matches no row would also agree with a procedure that returns nothing,
        // so each case must select at least one.
        EXPECT_GT(expected, 0) << c.condition.toStdString();
        EXPECT_EQ(rowCount(call(kAll, v)), expected) << "position " << c.position << ": " << c.condition.toStdString();
    }
    // Nothing given: every row.
    EXPECT_EQ(rowCount(call(kAll, defaults())), rowsWhere(QStringLiteral("true")));
}

// A row is kept when its document's type is neither 81 nor 181 and its own ESVaziyat is null. The
// Order variants only arrange rows differently, so each must return the same count as its
// counterpart.
TEST_F(ReviewProcedures, WithoutCorrectionsDropsCorrectiveDocumentsAndTouchedRows)
{
    const int all = rowsWhere(QStringLiteral("true"));
    const int kept = rowsWhere(QStringLiteral("s.TarakoneshID not in (81, 181) and r.ESVaziyat is null"));
    // If the sample held no such rows, both counts would be equal and the comparisons below could
    // not tell the variants apart.
    ASSERT_LT(kept, all) << "the sample holds corrections";
    EXPECT_EQ(rowCount(call(kNoEslahi, defaults())), kept);
    EXPECT_EQ(rowCount(call(kNoEslahiOrder, defaults())), kept);
    EXPECT_EQ(rowCount(call(kOrder, defaults())), all);
    db::Recordset rs = call(kNoEslahi, defaults());
    // Looks for the name of type 81 only; rows of type 181 are covered by the count above.
    for (; !rs.isEOF(); rs.MoveNext())
        EXPECT_NE(com::toText(rs.value(u"نوع سند")), scalarText(QStringLiteral("select Dsc from aTarakonesh where TarakoneshID = 81")));
}

TEST_F(ReviewProcedures, RowsOfAGroupComeTogether)
{
    // Lists a column's value each time it differs from the row before. Rows A, A, B, A give A, B,
    // A, so a group that is split up shows as a repeated entry.
    auto runs = [](db::Recordset rs, QStringView column) {
        QStringList seen;
        QString last;
        // Needed because last starts empty: without the flag, a first group whose value is empty
        // text would look like no change and be left out.
        bool first = true;
        for (; !rs.isEOF(); rs.MoveNext()) {
            const QVariant value = rs.value(column);
            // A null gets its own mark so that it isn't taken for a group with empty text.
            const QString v = com::isNull(value) ? QStringLiteral("<none>") : com::toText(value);
            if (first || v != last)
                seen << v;
            last = v;
            first = false;
        }
        return seen;
    };
    for (const QString& name : {kAll, kNoEslahi}) {
        const QStringList groups = runs(call(name, defaults()), u"AnbarSN");
        // The set drops repeats, so the sizes agree only when no group comes back after another
        // one has started.
        EXPECT_EQ(groups.size(), QSet<QString>(groups.begin(), groups.end()).size()) << "by warehouse: " << name.toStdString();
    }
    for (const QString& name : {kOrder, kNoEslahiOrder}) {
        const QStringList groups = runs(call(name, defaults()), u"طرف سند");
        EXPECT_EQ(groups.size(), QSet<QString>(groups.begin(), groups.end()).size()) << "by party: " << name.toStdString();
    }
}

TEST_F(ReviewProcedures, PermitNumberIsTheDocumentRowsOneAsNumberOrText)
{
    // The permit the document rows print (spr_ResidOrHavaleh_3) is the review's column.
    const QString sanad = scalarText(QStringLiteral("select min(SanadSN) from aSanad where dbo.fnc_MojavezNo(SanadSN, TarakoneshID) is not null"));
    // Without a document that has a permit, the queries below would be built around an empty key.
    ASSERT_FALSE(sanad.isEmpty());
    const QString permit = scalarText(QStringLiteral("select \"MojavezNo\" from dbo.spr_ResidOrHavaleh_3(%1, %1) limit 1").arg(sanad));
    ASSERT_FALSE(permit.isEmpty());
    // The permit must select exactly this document's rows, so the count also relies on no other
    // document in the sample having the same permit.
    const int rows = rowsWhere(QStringLiteral("s.SanadSN = ") + sanad);

    QVariantList asNumber = defaults();
    // kAll and kOrder get the permit as a number; kNoEslahi gets it as text further down. The type
    // of the value is part of what each procedure expects.
    asNumber[17] = permit.toDouble();
    db::Recordset rs = call(kAll, asNumber);
    EXPECT_EQ(rs.RecordCount(), rows);
    EXPECT_EQ(com::toText(rs.value(u"شماره مجوز")), permit);
    EXPECT_EQ(rowCount(call(kOrder, asNumber)), rows);

    QVariantList asText = defaults();
    asText[17] = permit;
    // This variant still leaves out corrections when a permit is given, so the expected count
    // combines both conditions.
    EXPECT_EQ(rowCount(call(kNoEslahi, asText)),
              rowsWhere(QStringLiteral("s.SanadSN = %1 and s.TarakoneshID not in (81, 181) and r.ESVaziyat is null").arg(sanad)));
    asText[17] = QString();
    EXPECT_EQ(rowCount(call(kNoEslahi, asText)), rowCount(call(kNoEslahi, defaults()))) << "\"\" selects every document";
}

TEST_F(ReviewProcedures, DailyReceiptsListReceiptsWithTheirStock)
{
    // The checks further down change three of these by index: 3 is the list of document
    // warehouses, 5 the item types and 7 the status. Status 1 doesn't narrow the result here, as
    // the expected count has no status condition; status 4 does.
    const QVariantList v = {QStringLiteral("020101"), QStringLiteral("020331"), QStringLiteral("1"), QString(),
                            QStringLiteral("1.101"), QString(), QString(), com::int16(1)};
    db::Recordset rs = Host::instance().reportConnection().callProcedure(QStringLiteral("spr_ResidhaRozane4"), v);
    // Both ends of "between" count, so documents of type 81 are receipts here, and so are those
    // dated on the first and the last day.
    const int receipts = rowsWhere(QStringLiteral("s.TarakoneshID between 1 and 81 and s.MoaserDate between '020101' and '020331'"));
    ASSERT_GT(receipts, 0);
    EXPECT_EQ(rs.RecordCount(), receipts);
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    EXPECT_EQ(names, (QStringList{"Date", "Shomareh", "Vaziyat", "KalaCode", "aKalaDsc", "aTarafeSanadDsc",
                                  "MeghdareVaredeh", "Mojoodi"}));

    // "Mojoodi" against a sum taken from the rows: the stock of warehouse-type 1.101 of the
    // item in the document's warehouse, from the year's first day through the document.
    QStringList stocks;
    // A second call gives this loop a recordset of its own, while rs is kept for the loop further
    // down. Both lists pass through double and back to text, so that "5.00" and "5" compare equal.
    for (db::Recordset r = Host::instance().reportConnection().callProcedure(QStringLiteral("spr_ResidhaRozane4"), v); !r.isEOF(); r.MoveNext())
        stocks << QString::number(com::toText(r.value(u"Mojoodi")).toDouble());
    QStringList sums;
    // The pair (date, key) puts documents in order: of two on the same day with keys 3.101 and
    // 4.101, the first sees only its own movements and the second sees both. All rows of one
    // document share the same stock, since the limit is the document and not the row. The final
    // "order by" must match the order of the procedure's rows, because the two lists are compared
    // entry by entry.
    for (const QString& s : column(QStringLiteral(
             "select (select coalesce(sum(coalesce(r2.MeghdareVaredeh, 0) - coalesce(r2.MeghdareSadereh, 0)), 0) "
             " from aSanad s2 join aRadifeSanad r2 on r2.SanadID = s2.SanadSN"
             " where s2.AnbarID = s.AnbarID and s2.NoeAnbarID = 1.101 and r2.KalaID = r.KalaID and s2.TarakoneshID <> 255"
             " and s2.MoaserDate >= '020101' and (s2.MoaserDate, s2.SanadSN) <= (s.MoaserDate, s.SanadSN))"
             " from aSanad s join aRadifeSanad r on r.SanadID = s.SanadSN"
             " where s.TarakoneshID between 1 and 81 and s.MoaserDate between '020101' and '020331'"
             " order by s.MoaserDate, s.Shomareh, s.SanadSN, r.RadifeSanadSN")))
        sums << QString::number(s.toDouble());
    EXPECT_EQ(stocks, sums) << "every row's stock is the sum of its item's rows up to its document";
    // Two lists of zeros would also be equal, so at least one stock has to be above zero.
    bool positive = false;
    for (; !rs.isEOF(); rs.MoveNext())
        positive = positive || com::toText(rs.value(u"Mojoodi")).toDouble() > 0;
    EXPECT_TRUE(positive);

    // Final documents only; one warehouse; one item type.
    QVariantList finalOnly = v;
    finalOnly[7] = com::int16(4);
    EXPECT_EQ(Host::instance().reportConnection().callProcedure(QStringLiteral("spr_ResidhaRozane4"), finalOnly).RecordCount(),
              rowsWhere(QStringLiteral("s.TarakoneshID between 1 and 81 and s.MoaserDate between '020101' and '020331' and s.Vaziyat = 4")));
    QVariantList oneWarehouse = v;
    oneWarehouse[3] = QStringLiteral(" 2.101");
    EXPECT_EQ(Host::instance().reportConnection().callProcedure(QStringLiteral("spr_ResidhaRozane4"), oneWarehouse).RecordCount(),
              rowsWhere(QStringLiteral("s.TarakoneshID between 1 and 81 and s.MoaserDate between '020101' and '020331' and s.AnbarID = 2.101")));
    QVariantList oneType = v;
    // The procedure takes the type's code, while the item row holds the type's key. The subquery
    // in the expected count turns the same smallest code into that key.
    oneType[5] = QStringLiteral(" ") + scalarText(QStringLiteral("select min(NoeKalaCode) from aNoeKala"));
    EXPECT_EQ(Host::instance().reportConnection().callProcedure(QStringLiteral("spr_ResidhaRozane4"), oneType).RecordCount(),
              rowsWhere(QStringLiteral("s.TarakoneshID between 1 and 81 and s.MoaserDate between '020101' and '020331' and "
                                       "k.NoeKalaID = (select NoeKalaSN from aNoeKala where NoeKalaCode = (select min(NoeKalaCode) from aNoeKala))")));
}
