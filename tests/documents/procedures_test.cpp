// The row procedures of the receipt and issue documents on the sample database: their
// parameters, the one row shape that arResid binds, and the filters of the print dialog's
// procedure.

#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "tests/documents/support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;

namespace {

// Keeps the field order, so comparing with kResidRowShape checks the position of each column as
// well as its name.
QStringList columns(const db::Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.field(i).name;
    return out;
}

// Reads the first column of the first row, so the query has to return a row, as a plain count(*)
// does.
int count(db::Connection& c, const QString& sql) { return c.execute(sql).value(0).toInt(); }

// The distinct documents of a result, in order.
QStringList documentKeys(db::Recordset rs)
{
    // Merges neighbouring repeats only: rows of documents 5, 5, 7 give 5, 7, but 5, 7, 5 gives all
    // three. A document whose rows are not together therefore shows up as a difference. Reading
    // starts at the current row, so pass a recordset that has not been moved.
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString key = com::toText(rs.value(u"SanadSN"));
        if (out.isEmpty() || out.last() != key)
            out << key;
    }
    return out;
}

// Uses the same text conversion as documentKeys, so keys such as 2.101 compare equal when they
// come from a plain query.
QStringList keysOf(db::Connection& c, const QString& sql)
{
    QStringList out;
    for (db::Recordset rs = c.execute(sql); !rs.isEOF(); rs.MoveNext())
        out << com::toText(rs.value(0));
    return out;
}

// One connection serves the whole suite, which is possible because the tests just read. A test
// that changed data or connection settings would affect those after it.
class Procedures : public ::testing::Test {
protected:
    // release() hands ownership to the raw static pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { conn_ = test::openTestDatabase().release(); }
    static void TearDownTestSuite() { delete conn_; }
    db::Connection& c() { return *conn_; }
    static db::Connection* conn_;
};
db::Connection* Procedures::conn_ = nullptr;

} // namespace

TEST_F(Procedures, ParametersAsTheCallersSetThem)
{
    const QList<db::ProcParam> one = c().procedureParameters(QStringLiteral("spr_ResidOrHavaleh_3"));
    // Six parameters plus the return value, which takes index 0. A parameter's index is therefore
    // its position counted from 1.
    ASSERT_EQ(one.size(), 7);
    EXPECT_EQ(one[0].name, QStringLiteral("@RETURN_VALUE"));
    // The two document keys must be given; the other four may be left out, as the shorter calls in
    // the next test do.
    EXPECT_FALSE(one[1].hasDefault);
    EXPECT_FALSE(one[2].hasDefault);
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(one[i].hasDefault) << i;
    // The print dialog sets 14 parameters by position; every one has a default.
    const QList<db::ProcParam> many = c().procedureParameters(QStringLiteral("spr_ResidOrHavaleh_New"));
    // Again one more than the parameters, because of the return value; the loop starts at 1 to
    // skip it.
    ASSERT_EQ(many.size(), 15);
    for (int i = 1; i < 15; ++i)
        EXPECT_TRUE(many[i].hasDefault) << i;
}

TEST_F(Procedures, OneDocumentInTheRowShapeOfTheLayout)
{
    // Picks the first receipt with three or more rows, so the row count compared below says more
    // than a single row would. The warehouse is fetched along with it, for the call that names it.
    db::Recordset doc = c().execute(QStringLiteral(
        "select s.SanadSN, s.AnbarID, count(*) as n from aSanad s join aRadifeSanad r on r.SanadID = s.SanadSN "
        "where s.TarakoneshID = 1 group by s.SanadSN, s.AnbarID having count(*) >= 3 order by s.SanadSN"));
    ASSERT_FALSE(doc.isEOF());
    const QVariant key = doc.value(u"SanadSN");
    const QString anbar = com::toText(doc.value(u"AnbarID"));
    const int n = doc.value(u"n").toInt();

    // As the report manager calls it: the key twice, the warehouse as text, three zeros.
    db::Recordset rs = c().callProcedure(QStringLiteral("spr_ResidOrHavaleh_3"),
                                         {key, key, anbar, com::int16(0), com::int16(0), com::int16(0)});
    EXPECT_EQ(columns(rs), test::kResidRowShape);
    // The count comes from aRadifeSanad itself, so a join in the procedure that drops or doubles
    // rows is noticed.
    EXPECT_EQ(rs.RecordCount(), n);
    EXPECT_EQ(documentKeys(rs), QStringList{com::toText(key)});
    // documentKeys has read through the result, so the cursor is set back to the first row before
    // the loop.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        EXPECT_EQ(rs.value(u"TarakoneshID").toInt(), 1);
        // A receipt's rows carry the received quantity; the issued one is null.
        EXPECT_TRUE(com::isNull(rs.value(u"MeghdareSadereh")));
        EXPECT_FALSE(com::isNull(rs.value(u"fcode")));
    }
    // Another warehouse finds nothing; '' and '0' stand for every warehouse.
    EXPECT_EQ(c().callProcedure(QStringLiteral("spr_ResidOrHavaleh_3"),
                                {key, key, QStringLiteral("999.101"), com::int16(0), com::int16(0), com::int16(0)})
                  .RecordCount(),
              0);
    // Leaves out the last three arguments too, so their defaults must give the same rows as the
    // zeros passed above.
    for (const QString& any : {QString(), QStringLiteral("0")})
        EXPECT_EQ(c().callProcedure(QStringLiteral("spr_ResidOrHavaleh_3"), {key, key, any}).RecordCount(), n);

    // An issue's rows carry the issued quantity only.
    db::Recordset issue = c().execute(QStringLiteral("select min(SanadSN) from aSanad where TarakoneshID = 105"));
    const QVariant issueKey = issue.value(0);
    db::Recordset rows = c().callProcedure(QStringLiteral("spr_ResidOrHavaleh_3"), {issueKey, issueKey});
    // Fatal, because the next line reads a field of the first row.
    ASSERT_GT(rows.RecordCount(), 0);
    EXPECT_FALSE(com::isNull(rows.value(u"EDAnbar")));
    for (; !rows.isEOF(); rows.MoveNext())
        EXPECT_TRUE(com::isNull(rows.value(u"MeghdareVaredeh")));
}

TEST_F(Procedures, ThePrintDialogsFilters)
{
    const QString p = QStringLiteral("spr_ResidOrHavaleh_New");
    // M leaves a parameter to its default, while N passes an explicit null. The cases need both,
    // since the filters are set by position and those before a wanted one must be filled.
    const QVariant M = com::missing();
    const QVariant N = com::null();
    // Every filter empty, as the dialog sends it by default: every document row.
    db::Recordset all = c().callProcedure(p, {QString(), QStringLiteral("000101"), QStringLiteral("991229"), QString(),
                                              QString(), QString(), N, N, M, M, N, N, QStringLiteral("00:00"),
                                              QStringLiteral("24:00")});
    EXPECT_EQ(columns(all), test::kResidRowShape);
    // Equal to the plain row count of the table, so with no filter the procedure neither loses
    // rows nor repeats them.
    EXPECT_EQ(all.RecordCount(), count(c(), QStringLiteral("select count(*) from aRadifeSanad")));
    EXPECT_EQ(documentKeys(all), keysOf(c(), QStringLiteral("select distinct SanadID from aRadifeSanad order by 1")));

    // The argument list may be shorter than 14; the parameters left off at the end take their
    // defaults. The expected documents come from independent SQL over the tables.
    struct Case {
        const char* what;
        QVariantList args;
        const char* expected; // the documents, as SQL
    };
    // Key lists start with " , " here, while the dialog sends a leading blank; the procedure has
    // to take both forms. Codes and numbers are doubles as the dialog sends them, so 1.0 must
    // match the code text '1'.
    const Case cases[] = {
        {"key lists of types and warehouses",
         {QString(), M, M, QStringLiteral(" , 3.101 , 6.101"), QString(), QStringLiteral(" , 5 , 105")},
         "select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
         "where s.TarakoneshID in (5, 105) and s.AnbarID in (3.101, 6.101) order by 1"},
        {"dates and warehouse types",
         {QString(), QStringLiteral("020301"), QStringLiteral("020615"), QString(), QStringLiteral(" , 2.101")},
         "select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
         "where s.MoaserDate between '020301' and '020615' and s.NoeAnbarID = 2.101 order by 1"},
        {"document numbers",
         {QString(), M, M, QString(), QString(), QStringLiteral(" , 1"), 2.0, 4.0},
         "select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
         "where s.TarakoneshID = 1 and s.Shomareh between 2 and 4 order by 1"},
        {"party and receiving warehouse by code",
         {QString(), M, M, QString(), QString(), QString(), N, N, M, 1.0},
         "select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
         "join aAnbar a on a.AnbarSN = s.EDAnbarID where a.AnbarCode = '1' order by 1"},
        {"reference number with blanks around it",
         {QString(), M, M, QString(), QString(), QString(), N, N, M, M, QStringLiteral("  7692 ")},
         "select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
         "where s.Shomareh1 = 7692 order by 1"},
        {"a document key list",
         {QStringLiteral(" , 2.101 , 9.101")},
         "select distinct SanadID from aRadifeSanad where SanadID in (2.101, 9.101) order by 1"},
    };
    for (const Case& k : cases) {
        const QStringList expected = keysOf(c(), QString::fromUtf8(k.expected));
        // Without this a filter that matches nothing would agree with an empty expectation and the
        // case would prove nothing.
        EXPECT_FALSE(expected.isEmpty()) << k.what;
        EXPECT_EQ(documentKeys(c().callProcedure(p, k.args)), expected) << k.what;
    }
    // A party code: the documents of that party.
    db::Recordset party = c().execute(QStringLiteral(
        "select top 1 t.TarafeSanadCode from aSanad s join aTarafeSanad t on t.TarafeSanadSN = s.TarafeSanadID "
        "order by s.SanadSN"));
    const QString code = com::toText(party.value(0));
    EXPECT_EQ(documentKeys(c().callProcedure(p, {QString(), M, M, QString(), QString(), QString(), N, N, code.toDouble()})),
              keysOf(c(), QStringLiteral("select distinct SanadID from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
                                         "join aTarafeSanad t on t.TarafeSanadSN = s.TarafeSanadID "
                                         "where t.TarafeSanadCode = '%1' order by 1").arg(code)));
    // Times: a window of the day keeps only the documents registered in it.
    db::Recordset timed = c().callProcedure(p, {QString(), M, M, QString(), QString(), QString(), N, N, M, M, N, N,
                                                QStringLiteral("09:00"), QStringLiteral("10:30")});
    // More than none and fewer than all: the window must both keep and drop rows, otherwise the
    // check in the loop could pass without any filtering.
    ASSERT_GT(timed.RecordCount(), 0);
    EXPECT_LT(timed.RecordCount(), all.RecordCount());
    for (; !timed.isEOF(); timed.MoveNext()) {
        const QString t = com::toText(timed.value(u"iTime"));
        // Comparing as text works because the times are zero-padded to two digits, so "09:00"
        // sorts before "10:30". Both ends belong to the window.
        EXPECT_TRUE(t >= QLatin1String("09:00") && t <= QLatin1String("10:30")) << t.toStdString();
    }
}
