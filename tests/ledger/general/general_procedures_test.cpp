// The general warehouse report's procedures on the ledger database: their columns in order,
// the variants without corrections, type 255, the balances against sums taken here from the
// rows themselves, the item range compared as numbers, and arguments left empty or Null.

#include "tests/ledger/general/general_support.h"

#include <gtest/gtest.h>

using namespace zt::test::ledger;

namespace {


// The columns of a set-returning function, in order, from the catalog.
QStringList resultColumns(const QString& function)
{
    const QString r = scalar(QStringLiteral(
        "select array_to_string(p.proargnames[p.pronargs + 1:], '|') from pg_proc p "
        "join pg_namespace n on n.oid = p.pronamespace where n.nspname = 'dbo' and p.proname = lower('%1')").arg(function));
    return r.split(u'|');
}

const QString kPeriod = QStringLiteral("'030101', '031229'");

} // namespace

TEST(GeneralProcedures, ColumnsInOrder)
{
    struct Case {
        const char* procedure;
        QStringList columns;
    };
    const QStringList mogha = {"KalaCode", "KalaDsc", "Date", "Shomareh", "MeghdareSadereh", "EDAnbarDsc", "Date2", "Shomareh2",
                               "MeghdareVaredeh", "HAVALEH", "RESID"};
    const QStringList avbsn = {"KalaCode", "KalaDsc", "VahedeSanjesh", "MA", "MV", "MB", "MS", "MN"};
    const QStringList tahvil = {QStringLiteral("انبار تحويل گيرنده/طرف گيرنده"), QStringLiteral("نوع انبار"),
                                QStringLiteral("كد كالا"), QStringLiteral("شرح كالا"), QStringLiteral("واحد سنجش"),
                                QStringLiteral("مقدار تحويلي")};
    const Case cases[] = {
        {"spr_MoghaEnteAnbars", mogha},
        {"spr_MoghaEnteAnbarsNoEslahi", mogha},
        {"spr_MojoodieKala", {"KalaCode", "KalaDsc", "VahedeSanjesh", "AkharinMojoodi"}},
        {"_spr_MojoodiAVBSN", avbsn},
        {"_spr_MojoodiAVBSNNoEslahi", avbsn},
        {"_spr_Cardex", {"KalaCode", "KalaDsc", "VahedeSanjesh", "Shomareh", "NoeSanad", "SanadDate", "TarafeSanad", "MA", "MV",
                         "MS", "MN"}},
        {"_spr_TahvilBeAnbar_3", tahvil},
        {"_spr_TahvilBeAnbarNoEslahi_3", tahvil},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultColumns(QString::fromLatin1(c.procedure)), c.columns) << c.procedure;
    // The Persian names are written with the Arabic kaf and yeh.
    for (const QString& name : tahvil) {
        EXPECT_FALSE(name.contains(QChar(0x06A9)));
        EXPECT_FALSE(name.contains(QChar(0x06CC)));
    }
}

// Every argument may be left without a value: each has a default.
TEST(GeneralProcedures, EveryArgumentHasADefault)
{
    for (const char* p : {"spr_MoghaEnteAnbars", "spr_MoghaEnteAnbarsNoEslahi", "spr_MojoodieKala", "_spr_MojoodiAVBSN",
                          "_spr_MojoodiAVBSNNoEslahi", "_spr_Cardex", "_spr_TahvilBeAnbar_3", "_spr_TahvilBeAnbarNoEslahi_3",
                          "spr_TahvilBeVahedeKhas", "spr_TahvileKalayeKhasBeVahedha", "spr_TahvilBeMarkazeKhas",
                          "spr_TahvileKalayeKhasBeMarakez"}) {
        EXPECT_EQ(scalar(QStringLiteral("select p.pronargs = p.pronargdefaults from pg_proc p join pg_namespace n on "
                                        "n.oid = p.pronamespace where n.nspname = 'dbo' and p.proname = lower('%1')")
                             .arg(QString::fromLatin1(p))),
                  QStringLiteral("True")) << p;
    }
}

// MN is MA + MV + MB - MS; MA and the period sums against the rows themselves; type 255
// never counts; the variant without corrections leaves out the touched rows and types 81/181.
TEST(GeneralProcedures, MovementAgainstTheRows)
{
    const QString sums = QStringLiteral(
        "select k.KalaCode, "
        " coalesce(sum(coalesce(r.MeghdareVaredeh,0) - coalesce(r.MeghdareSadereh,0)) filter (where s.MoaserDate < '030601'), 0), "
        " coalesce(sum(coalesce(r.MeghdareVaredeh,0)) filter (where s.MoaserDate >= '030601' and s.TarakoneshID <> 3), 0), "
        " coalesce(sum(coalesce(r.MeghdareVaredeh,0)) filter (where s.MoaserDate >= '030601' and s.TarakoneshID = 3), 0), "
        " coalesce(sum(coalesce(r.MeghdareSadereh,0)) filter (where s.MoaserDate >= '030601'), 0) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "where s.AnbarID = 1.101 and s.NoeAnbarID = 1.101 and s.MoaserDate between '030101' and '031229' "
        "and s.TarakoneshID <> 255 %1 group by k.KalaSN, k.KalaCode order by k.KalaCode::numeric");
    for (const bool noEslahi : {false, true}) {
        const QStringList expected =
            rows(sums.arg(noEslahi ? QStringLiteral("and r.ESVaziyat is null and s.TarakoneshID not in (81, 181)") : QString()));
        const QStringList got = rows(QStringLiteral("select \"KalaCode\", \"MA\", \"MV\", \"MB\", \"MS\" from %1('030601', '031229', "
                                                    "NULL, NULL, 1.101, 1.101)")
                                         .arg(noEslahi ? QStringLiteral("_spr_MojoodiAVBSNNoEslahi") : QStringLiteral("_spr_MojoodiAVBSN")));
        ASSERT_FALSE(expected.isEmpty());
        auto canon = [](const QStringList& l) {
            QStringList out;
            for (const QString& row : l) {
                QStringList c = row.split(u'|');
                for (int i = 1; i < c.size(); ++i)
                    c[i] = QString::number(c[i].toDouble(), 'f', 3);
                out << c.join(u'|');
            }
            return out;
        };
        EXPECT_EQ(canon(got), canon(expected)) << noEslahi;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1('030601', '031229', NULL, NULL, 1.101, 1.101) where \"MN\" <> "
                                        "\"MA\" + \"MV\" + \"MB\" - \"MS\"")
                             .arg(noEslahi ? QStringLiteral("_spr_MojoodiAVBSNNoEslahi") : QStringLiteral("_spr_MojoodiAVBSN"))),
                  QStringLiteral("0"));
    }
    // The adjustment of 999 (type 255) counts nowhere: the purchase of 1234.5 stays.
    EXPECT_EQ(scalar(QStringLiteral("select \"MV\" from _spr_MojoodiAVBSN(%1, NULL, NULL, 1.101, 1.101) where \"KalaCode\" = "
                                    "(select KalaCode from aKala order by KalaCode::numeric offset 6 limit 1)").arg(kPeriod)),
              QStringLiteral("1234.5"));
    // MA follows fnc_Kala_SumBefore.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from _spr_MojoodiAVBSN('030601', '031229', NULL, NULL, 1.101, 1.101) m "
                                    "join aKala k on k.KalaCode = m.\"KalaCode\" where m.\"MA\" <> "
                                    "coalesce(dbo.fnc_Kala_SumBefore(1.101, 1.101, k.KalaSN, '030601', 1), 0)")),
              QStringLiteral("0"));
}

// The ledger's running balance: MA plus the item's rows so far; the stock list's final stock
// equals the movement summary's MN.
TEST(GeneralProcedures, LedgerBalanceAndStockList)
{
    EXPECT_EQ(scalar(QStringLiteral(
                  "with c as (select *, row_number() over () as n from _spr_Cardex('030601', '031229', NULL, NULL, 1.101, 1.101)) "
                  "select count(*) from c where \"MN\" <> \"MA\" + (select sum(c2.\"MV\" - c2.\"MS\") from c c2 "
                  "where c2.\"KalaCode\" = c.\"KalaCode\" and c2.n <= c.n)")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from _spr_Cardex(%1, NULL, NULL, 1.101, 1.101)").arg(kPeriod)),
              scalar(QStringLiteral("select count(*) from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID where "
                                    "s.AnbarID = 1.101 and s.NoeAnbarID = 1.101 and s.MoaserDate between '030101' and '031229' "
                                    "and s.TarakoneshID <> 255")));
    EXPECT_EQ(rows(QStringLiteral("select \"KalaCode\", \"AkharinMojoodi\" from spr_MojoodieKala(%1, NULL, NULL, 1.101, 1.101)").arg(kPeriod)),
              rows(QStringLiteral("select \"KalaCode\", \"MN\" from _spr_MojoodiAVBSN(%1, NULL, NULL, 1.101, 1.101)").arg(kPeriod)));
}

// Item codes compare as numbers: 9 is below 10, and a range of 10000 to 20000 holds no
// six-digit code; Null leaves an end open.
TEST(GeneralProcedures, ItemRangeAsNumbers)
{
    const QStringList codes = rows(QStringLiteral("select \"KalaCode\" from spr_MojoodieKala(%1, 10000, 20000, 1.101, 1.101)").arg(kPeriod));
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& c : codes) {
        EXPECT_GE(c.toLongLong(), 10000);
        EXPECT_LE(c.toLongLong(), 20000);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_MojoodieKala(%1, 9, 10, 1.101, 1.101)").arg(kPeriod)), QStringLiteral("0"));
    // 9 is below 10012 as a number (as text "9" would come after it and select nothing).
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_MojoodieKala(%1, 9, 20000, 1.101, 1.101)").arg(kPeriod)),
              QString::number(codes.size()));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_MojoodieKala(%1, NULL, NULL, 1.101, 1.101)").arg(kPeriod)),
              scalar(QStringLiteral("select count(*) from spr_MojoodieKala(FromDate => '030101', ToDate => '031229', AnbarID => 1.101, "
                                    "NoeAnbarID => 1.101)")));
    // The order follows the codes as numbers: 110023 after 70044.
    QStringList all = rows(QStringLiteral("select \"KalaCode\" from spr_MojoodieKala(%1, NULL, NULL, 1.101, 1.101)").arg(kPeriod));
    for (int i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].toLongLong(), all[i].toLongLong());
}

// The reconciliation: unanswered, over-received, an item twice in one transfer, the exact
// discrepancy, both kinds, the status rule.
TEST(GeneralProcedures, TransferReconciliation)
{
    const QString detail = QStringLiteral(
        "select \"Shomareh\", \"MeghdareSadereh\", coalesce(\"Date2\", '-'), coalesce(\"MeghdareVaredeh\"::text, '-') from "
        "spr_MoghaEnteAnbars(%1, NULL, NULL, 1.101, 2.101, 4::smallint, 2::smallint, NULL, NULL) where \"Shomareh\" >= 9000 "
        "order by \"Shomareh\", \"MeghdareSadereh\"").arg(kPeriod);
    const QStringList d = rows(detail);
    ASSERT_EQ(d.size(), 7) << d.join(u'\n').toStdString();
    EXPECT_TRUE(d[0].endsWith(QLatin1String("|-|-"))) << d[0].toStdString();              // unanswered, 2.5
    EXPECT_TRUE(d[1].endsWith(QLatin1String("|-|-"))) << d[1].toStdString();              // unanswered, 5
    EXPECT_TRUE(d[2].startsWith(QLatin1String("9002|10"))) << d[2].toStdString();         // over-received
    EXPECT_TRUE(d[2].endsWith(QLatin1String("|12.000"))) << d[2].toStdString();
    EXPECT_TRUE(d[3].startsWith(QLatin1String("9003|0.3"))) << d[3].toStdString();        // 0.1 + 0.2
    EXPECT_TRUE(d[3].endsWith(QLatin1String("|0.300"))) << d[3].toStdString();
    EXPECT_TRUE(d[4].startsWith(QLatin1String("9003|10"))) << d[4].toStdString();         // 4 + 6, once
    EXPECT_TRUE(d[4].endsWith(QLatin1String("|10.000"))) << d[4].toStdString();
    // Summary: per item and receiving warehouse.
    const QString kol = QStringLiteral(
        "select count(*) from spr_MoghaEnteAnbars(%1, NULL, NULL, 1.101, 2.101, 1::smallint, 1::smallint, NULL, NULL) "
        "where \"HAVALEH\" is null or \"RESID\" is null or \"Shomareh\" is not null").arg(kPeriod);
    EXPECT_EQ(scalar(kol), QStringLiteral("0"));
    // A receiving type that matches nothing selects nothing; Null every type.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from spr_MoghaEnteAnbars(%1, NULL, NULL, 1.101, 2.101, 1::smallint, "
                                    "2::smallint, NULL, 5.101)").arg(kPeriod)),
              QStringLiteral("0"));
}

TEST(GeneralProcedures, DeliveriesByKind)
{
    // 116: the sale of 3 to the party; 105: the transfers to the receiving warehouse.
    EXPECT_EQ(rows(QStringLiteral("select \"مقدار تحويلي\" from _spr_TahvilBeAnbar_3(%1, NULL, NULL, 1.101, 1.101, NULL, NULL, "
                                  "116::smallint, (select min(TarafeSanadSN) from aTarafeSanad))").arg(kPeriod)),
              QStringList{QStringLiteral("3")});
    EXPECT_GT(scalar(QStringLiteral("select count(*) from _spr_TahvilBeAnbar_3(%1, NULL, NULL, 1.101, 1.101, 2.101, NULL, "
                                    "105::smallint, NULL)").arg(kPeriod)).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from _spr_TahvilBeAnbar_3(%1, NULL, NULL, 1.101, 1.101, NULL, NULL, "
                                    "0::smallint, NULL)").arg(kPeriod)),
              QStringLiteral("0"));
    for (const char* p : {"spr_TahvilBeVahedeKhas", "spr_TahvileKalayeKhasBeVahedha", "spr_TahvilBeMarkazeKhas",
                          "spr_TahvileKalayeKhasBeMarakez"})
        EXPECT_GT(scalar(QStringLiteral("select count(*) from %1(%2, NULL, NULL, 1.101, 1.101, NULL)").arg(QString::fromLatin1(p), kPeriod)).toInt(), 0) << p;
}
