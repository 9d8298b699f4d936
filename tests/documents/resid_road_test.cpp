// The road of one request: the host asks CReportMan, bound late, for ShowReport
// ("ResidOrHavaleh", "", {key, type}); the report manager runs spr_ResidOrHavaleh_3 on the
// report connection, arResid prints the document, and its pages are read back.

#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/engine/preview.h"
#include "tests/documents/support.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

namespace {

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

struct Sanad {
    QVariant key;
    QString keyText, anbar, noeAnbar, type, tarakonesh, shomareh, date;
    int rows = 0;
};

// The first document of a transaction type with at least `minRows` rows.
db::Recordset native(db::Connection& c, const QString& sql)
{
    return dynamic_cast<db::pg::PgConnection&>(c).executeNative(sql);
}

Sanad findSanad(db::Connection& c, int type, int minRows)
{
    db::Recordset rs = native(c, QStringLiteral(
        "select s.SanadSN, s.AnbarID, s.NoeAnbarID, t.Dsc, s.Shomareh, s.MoaserDate, count(*) as n "
        "from aSanad s join aRadifeSanad r on r.SanadID = s.SanadSN join aTarakonesh t on t.TarakoneshID = s.TarakoneshID "
        "where s.TarakoneshID = %1 group by s.SanadSN, s.AnbarID, s.NoeAnbarID, t.Dsc, s.Shomareh, s.MoaserDate "
        "having count(*) >= %2 order by s.SanadSN limit 1").arg(type).arg(minRows));
    if (rs.isEOF())
        throw std::runtime_error("no document of that type in the sample data");
    Sanad s;
    s.key = rs.value(u"SanadSN");
    s.keyText = com::toText(s.key);
    s.anbar = com::toText(rs.value(u"AnbarID"));
    s.noeAnbar = com::toText(rs.value(u"NoeAnbarID"));
    s.type = QString::number(type);
    s.tarakonesh = com::toText(rs.value(u"Dsc"));
    s.shomareh = com::toText(rs.value(u"Shomareh"));
    const QString d = com::toText(rs.value(u"MoaserDate"));
    s.date = d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 2);
    s.rows = rs.value(u"n").toInt();
    return s;
}

QStringList column(db::Connection& c, const QString& sql)
{
    QStringList out;
    for (db::Recordset rs = native(c, sql); !rs.isEOF(); rs.MoveNext())
        out << com::toText(rs.value(0));
    return out;
}

void showResid(const Sanad& s)
{
    Host& h = Host::instance();
    h.setWarehouse(s.anbar);
    h.reportManager->call(QStringLiteral("ShowReport"),
                          {QStringLiteral("ResidOrHavaleh"), QString(), QVariantList{s.key, s.type.toInt()}});
}

class ResidRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::instance();
        db_ = openTestDatabase();
    }
    void TearDown() override
    {
        unloadResid();
        dropPreferences(Host::instance().reportSession());
        Host::instance().reportSession().executeNative(QStringLiteral("drop table if exists pg_temp.anoeanbar"));
    }
    std::unique_ptr<db::Connection> db_;
};

} // namespace

TEST_F(ResidRoad, ShowReportPrintsOneReceiptFromTheProcedure)
{
    Host& h = Host::instance();
    const Sanad s = findSanad(*db_, 1, 3);
    h.calls->clear();
    showResid(s);

    // The procedure, with the key twice, the current warehouse as text and three zeros.
    ASSERT_EQ(h.calls->size(), 1u);
    const ProcedureCall& call = h.calls->front();
    EXPECT_EQ(call.name, QStringLiteral("spr_ResidOrHavaleh_3"));
    ASSERT_EQ(call.args.size(), 6);
    EXPECT_EQ(com::toText(call.args[0]), s.keyText);
    EXPECT_EQ(com::toText(call.args[1]), s.keyText);
    EXPECT_TRUE(com::isString(call.args[2]));
    EXPECT_EQ(call.args[2].toString(), s.anbar);
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(com::isInt16(call.args[i])) << i;
        EXPECT_EQ(call.args[i].toInt(), 0) << i;
    }

    documents::arResid* r = loadedResid();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->previewWindow(), nullptr);
    EXPECT_EQ(r->previewWindow()->windowTitle(), QStringLiteral("رسيد و حواله"));
    EXPECT_EQ(r->lngTarakoneshID, 1);
    const engine::Document& doc = r->pages();
    ASSERT_GE(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].size, QSizeF(12240, 15840)); // Letter, portrait
    saveScreenshot(doc, 0, QStringLiteral("resid_receipt.png"));
    const std::vector<QStringList> docs = documentTexts(doc);
    ASSERT_EQ(docs.size(), 1u);
    const QStringList& t = docs[0];

    // Title block: company, the transaction type's name, the form number.
    EXPECT_TRUE(t.contains(QStringLiteral("شركت نمونه")));
    EXPECT_TRUE(t.contains(s.tarakonesh));
    EXPECT_TRUE(t.contains(QStringLiteral(":شماره  فرم ")));
    EXPECT_TRUE(t.contains(QStringLiteral("ST-FO-01-01")));
    // Header rows.
    const QString anbarName = column(*db_, QStringLiteral("select Dsc from aAnbar where AnbarSN = %1").arg(s.anbar)).value(0);
    EXPECT_TRUE(t.contains(anbarName));
    EXPECT_TRUE(t.contains(s.shomareh));
    EXPECT_TRUE(t.contains(s.date));
    EXPECT_TRUE(t.contains(QStringLiteral("فرستنده"))); // the party's caption of a purchase receipt
    EXPECT_TRUE(t.contains(QStringLiteral(":چاپ شماره "))); // the print log is on in the sample
    // Numbered rows with their items and received quantities.
    EXPECT_EQ(columnTexts(doc, kResidRowNumberColumn), numbers(1, s.rows));
    const QStringList codes = column(*db_, QStringLiteral("select k.KalaCode from aRadifeSanad r join aKala k on k.KalaSN = r.KalaID "
                                                          "where r.SanadID = %1 order by r.RadifeSanadSN").arg(s.keyText));
    for (const QString& code : codes)
        EXPECT_TRUE(t.contains(code)) << code.toStdString();
    EXPECT_EQ(columnTexts(doc, kResidQuantityColumn),
              column(*db_, QStringLiteral("select trim_scale(MeghdareVaredeh)::text from aRadifeSanad where SanadID = %1 "
                                          "and MeghdareVaredeh is not null order by RadifeSanadSN").arg(s.keyText)));
    // Signatures and copies of a type 1 document come from the 'SharhEmza' rows of the sample.
    EXPECT_TRUE(t.contains(QStringLiteral("تحويل دهنده") + QString(30, QLatin1Char(' ')) + QStringLiteral("تحويل گيرنده")
                           + QString(30, QLatin1Char(' ')) + QStringLiteral("انباردار") + QString(30, QLatin1Char(' '))
                           + QStringLiteral("مدير انبار")));
    EXPECT_TRUE(t.contains(QStringLiteral("نسخه انبار") + QString(30, QLatin1Char(' ')) + QStringLiteral("نسخه حسابداري")
                           + QString(30, QLatin1Char(' ')) + QStringLiteral("نسخه فروشنده")));
    // Not the warehouse type "محصول": no total.
    EXPECT_FALSE(t.contains(QStringLiteral("مجموع ")));
    // The logo.
    bool logo = false;
    for (const engine::Item& item : doc.pages[0].items())
        if (const auto* i = std::get_if<engine::ImageItem>(&item))
            logo = logo || !i->data.isEmpty();
    EXPECT_TRUE(logo);

    // The same document of the warehouse type "محصول" prints its total; the open preview's
    // instance runs again.
    Host::instance().reportSession().executeNative(QStringLiteral(
        "create temp table anoeanbar as select * from dbo.anoeanbar; "
        "update pg_temp.anoeanbar set dsc = 'محصول' where noeanbarsn = %1").arg(s.noeAnbar));
    showResid(s);
    EXPECT_EQ(loadedResid(), r);
    const QStringList again = documentTexts(r->pages()).at(0);
    EXPECT_TRUE(again.contains(QStringLiteral("مجموع ")));
    const QString total = column(*db_, QStringLiteral("select trim_scale(sum(MeghdareVaredeh))::text from aRadifeSanad "
                                                      "where SanadID = %1").arg(s.keyText)).value(0);
    EXPECT_TRUE(again.contains(total)) << total.toStdString();
    // Rows numbered from 1 again.
    EXPECT_EQ(columnTexts(r->pages(), kResidRowNumberColumn), numbers(1, s.rows));

    // "بازگشت" on the preview's toolbar closes it and discards the instance; the print log's
    // working rows of this station go with it.
    const QString station = r->printLog().strStationID();
    const QString hostId = r->printLog().strHostID();
    auto working = [&] {
        return Host::instance().reportSession().executeNative(QStringLiteral(
            "select count(*) from dbo.aprint_asnad_temp where stationid = '%1' and hostid = '%2'").arg(station, hostId))
            .value(0).toInt();
    };
    EXPECT_EQ(working(), 1);
    // The template's toolbar, the host having granted the access right.
    QStringList tools;
    for (int i = 0; i < r->preview().toolCount(); ++i)
        tools << r->preview().tool(i).caption;
    EXPECT_EQ(tools.mid(3), (QStringList{"ذخيره", "بازيابي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"}));
    const int close = int(tools.indexOf(QStringLiteral("بازگشت")));
    ASSERT_GE(close, 0);
    r->raiseToolbarClick(close);
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedResid(), nullptr);
    EXPECT_EQ(working(), 0);
}

// The sales code in place of the weight column: only for an issue to another warehouse (105)
// with the preference's PrefInt1Value 1; the same open instance printing the next document
// gives the weight column back.
TEST_F(ResidRoad, SalesCodeColumnForTransfers)
{
    const Sanad transfer = findSanad(*db_, 105, 2);
    const Sanad receipt = findSanad(*db_, 5, 2);
    const QString weights = QStringLiteral(
        "select case when \"VazneTaghribi\" <> 0 then trim_scale(\"VazneTaghribi\")::text "
        "when \"Darajeh\" <> 0 then trim_scale(\"Darajeh\")::text end "
        "from spr_ResidOrHavaleh_3(%1, %1) where \"VazneTaghribi\" <> 0 or \"Darajeh\" <> 0");
    const QString salesCodes = QStringLiteral("select \"fcode\" from spr_ResidOrHavaleh_3(%1, %1)");
    struct Case {
        const char* what;
        const Sanad* sanad;
        QStringList preferences;
        bool salesCode;
    };
    const Case cases[] = {
        {"105 with the preference 1", &transfer, {QStringLiteral("(10, 'ForooshCode', 1, null, null)")}, true},
        {"5 after it, preference 1", &receipt, {QStringLiteral("(10, 'ForooshCode', 1, null, null)")}, false},
        {"105 by key name, preference 1", &transfer, {QStringLiteral("(3, 'ForooshCode', 1, null, null)")}, true},
        {"105 with the preference 0", &transfer, {QStringLiteral("(10, 'ForooshCode', 0, null, null)")}, false},
        {"105 again with 1", &transfer, {QStringLiteral("(10, 'ForooshCode', 1, null, null)")}, true},
        {"105 without preferences", &transfer, {}, false},
    };
    for (const Case& c : cases) {
        hidePreferences(Host::instance().reportSession(), c.preferences);
        showResid(*c.sanad);
        documents::arResid* r = loadedResid();
        ASSERT_NE(r, nullptr) << c.what;
        const engine::Document& doc = r->pages();
        if (c.sanad == &transfer && c.salesCode)
            saveScreenshot(doc, 0, QStringLiteral("resid_issue_105.png"));
        const QStringList weightColumn = columnTexts(doc, kResidWeightColumn);
        const QString sql = (c.salesCode ? salesCodes : weights).arg(c.sanad->keyText);
        db::Recordset expected = Host::instance().reportSession().executeNative(sql);
        QStringList want;
        for (; !expected.isEOF(); expected.MoveNext())
            want << com::toText(expected.value(0));
        EXPECT_EQ(weightColumn, want) << c.what;
        const QStringList texts = allTexts(doc);
        EXPECT_EQ(texts.contains(QStringLiteral("كد فروش")), c.salesCode) << c.what;
        EXPECT_EQ(texts.contains(QStringLiteral("وزن/خلوص")), !c.salesCode) << c.what;
        // One quantity per row whichever column the weight place shows.
        const QString quantity = c.sanad == &transfer ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh");
        EXPECT_EQ(columnTexts(doc, kResidQuantityColumn),
                  column(*db_, QStringLiteral("select trim_scale(%1)::text from aRadifeSanad where SanadID = %2 "
                                              "and %1 is not null order by RadifeSanadSN").arg(quantity, c.sanad->keyText)))
            << c.what;
    }
}
