// Every printed text fits its box: each layout of the warehouse documents printed on the sample
// database, through ShowReport as the host prints it, and every text of its pages checked
// against its box. A text that would lose words names its layout, its control and what it
// loses. Every registered layout must have a case here or in its family's fit test.

#include "core/report_registry.h"
#include "documents/azmayesh_layout.h"
#include "documents/ersal_layout.h"
#include "documents/mojavez_layout.h"
#include "documents/resid_ersal_azmayeh.h"
#include "documents/resid_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/fonts.h"
#include "platform/engine/painter.h"
#include "platform/engine/data_source.h"
#include "tests/documents/forms_support.h"
#include "tests/documents/support.h"
#include "tests/support/fit_check.h"
#include "tests/support/testdb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

namespace {

template <class T>
T& loadedLayout()
{
    T* layout = engine::Report::sharedIfLoaded<T>();
    if (!layout)
        throw std::runtime_error("the layout is not loaded");
    return *layout;
}

QString joined(const QStringList& l) { return l.join(u'\n'); }

} // namespace

// arResid over one document of every transaction type of the sample data, one at a time as
// the host prints them.
TEST(Fit, EveryDocumentTypeOfTheSampleData)
{
    Host& h = Host::instance();
    auto db = openTestDatabase();
    db::Recordset rs = db->execute(QStringLiteral(
        "select min(SanadSN) as SanadSN, TarakoneshID from aSanad s "
        "where exists (select 1 from aRadifeSanad r where r.SanadID = s.SanadSN) "
        "group by TarakoneshID order by TarakoneshID"));
    QStringList problems;
    int printed = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QVariant key = rs.value(u"SanadSN");
        const int type = rs.value(u"TarakoneshID").toInt();
        const QString anbar = com::toText(forms::scalar(QStringLiteral("select AnbarID from aSanad where SanadSN = %1").arg(com::toText(key))));
        h.setWarehouse(anbar);
        h.reportManager->call(QStringLiteral("ShowReport"), {QStringLiteral("ResidOrHavaleh"), QString(), QVariantList{key, type}});
        const documents::arResid* layout = loadedResid();
        ASSERT_TRUE(layout);
        problems << fitProblems(layout->pages(), *layout, QStringLiteral("arResid, type %1").arg(type));
        if (type == 5 || type == 7 || type == 101 || type == 106)
            saveScreenshot(layout->pages(), 0, QStringLiteral("fit-arResid-%1.png").arg(type));
        ++printed;
    }
    unloadResid();
    EXPECT_GT(printed, 5);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

// The sample data has product documents, so their totals print outside a test fixture too.
TEST(Fit, ProductDocumentsPrintTheirTotals)
{
    Host& h = Host::instance();
    const QVariant key = forms::scalar(QStringLiteral(
        "select min(s.SanadSN) from aSanad s join aNoeAnbar n on n.NoeAnbarSN = s.NoeAnbarID "
        "where n.Dsc = N'محصول' and s.TarakoneshID < 100 "
        "and exists (select 1 from aRadifeSanad r where r.SanadID = s.SanadSN and r.MeghdareVaredeh > 0)"));
    ASSERT_FALSE(key.isNull());
    const QString k = com::toText(key);
    h.setWarehouse(com::toText(forms::scalar(QStringLiteral("select AnbarID from aSanad where SanadSN = %1").arg(k))));
    const int type = forms::scalar(QStringLiteral("select TarakoneshID from aSanad where SanadSN = %1").arg(k)).toInt();
    h.reportManager->call(QStringLiteral("ShowReport"), {QStringLiteral("ResidOrHavaleh"), QString(), QVariantList{key, type}});
    const documents::arResid* layout = loadedResid();
    ASSERT_TRUE(layout);
    const QStringList texts = allTexts(layout->pages());
    EXPECT_TRUE(texts.contains(QStringLiteral("مجموع "))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(fitProblems(layout->pages(), *layout, QStringLiteral("arResid")).isEmpty());
    saveScreenshot(layout->pages(), 0, QStringLiteral("resid-product-totals.png"));

    // Its PDF embeds the face the page was laid out with, and the Persian reads back.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    engine::exportPdf(layout->pages(), pdf);
    auto output = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString fonts = output(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(controls::tahomaFace().remove(u' '))) << fonts.toStdString();
    QString text = output(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
                       .normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    EXPECT_TRUE(text.contains(QStringLiteral("مجموع"))) << text.left(400).toStdString();
    unloadResid();
}

TEST(Fit, PermitsInspectionAndDispatchForms)
{
    QStringList problems;
    const QString permits = QStringLiteral("900001.101, 900002.101, 900003.101");
    for (const QString& name : {QStringLiteral("MojavezKoroojAsAnbar"), QStringLiteral("MojavezKoroojAnbar")}) {
        forms::showReport(name, forms::hostQuery(name, name.endsWith(QLatin1String("AsAnbar")) ? permits : QStringLiteral("900011.101")));
        auto& l = loadedLayout<documents::arMojavez>();
        // The cancelled stamp is printed across the header lines of a cancelled permit.
        problems << fitProblems(l.pages(), l, QStringLiteral("arMojavez (%1)").arg(name),
                                {{FitOverlap, QStringLiteral("lblEbtal"), QStringLiteral("the cancelled stamp is printed across the permit's header lines")}});
    }
    const QString first = com::toText(forms::scalar(QStringLiteral("select min(SanadSN) from aSanad where TarakoneshID < 100")));
    forms::showReport(QStringLiteral("Barnameh"), forms::hostQuery(QStringLiteral("Barnameh"), first));
    {
        auto& l = loadedLayout<documents::arAzmayesh>();
        problems << fitProblems(l.pages(), l, QStringLiteral("arAzmayesh"));
    }
    forms::showReport(QStringLiteral("Ersal"), QStringLiteral("900001.101,900002.101"));
    {
        auto& l = loadedLayout<documents::arErsal>();
        problems << fitProblems(l.pages(), l, QStringLiteral("arErsal"));
    }
    for (auto* l : std::initializer_list<engine::Report*>{engine::Report::sharedIfLoaded<documents::arMojavez>(),
                                                          engine::Report::sharedIfLoaded<documents::arAzmayesh>(),
                                                          engine::Report::sharedIfLoaded<documents::arErsal>()})
        if (l)
            l->unload();
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

// The inspection sheet of received documents, over its own rows (the host feeds it a recordset).
TEST(Fit, ReceivedDocumentInspectionSheet)
{
    const QStringList columns = {
        "SanadSN", "RadifeSanadsn", "Tarakonesh", "Shomareh", "MoaserDate", "Anbar", "NoeAnbar", "EDAnbar",
        "EDNoeAnbar", "BarnamehCode", "Shomareh1", "TarafeSanad", "MarjaTarafesanad", "MarjaShomareh", "Tozih",
        "KalaCode", "Kala", "VahedeSanjesh", "MeghdareVaredeh", "MeghdareErsal", "Natijeh", "Darajeh",
        "VazneTaghribi", "EnghezaDate", "NatijehDate", "ErsalDate", "MeghdareSadereh"};
    std::vector<QVariantList> rows;
    for (int radif = 1; radif <= 3; ++radif)
        rows.push_back({1, 100 + radif, QStringLiteral("رسيد خريد"), 4001, QStringLiteral("030701"),
                        QStringLiteral("انبار مركزي"), QStringLiteral("مواد اوليه"), QStringLiteral("انبار فرعي"),
                        QStringLiteral("قطعات"), QStringLiteral("50001"), 7001, QStringLiteral("شركت صنايع نمونه"),
                        QStringLiteral("شركت بازرگاني نمونه"), 3001, QStringLiteral("شرح سند"), QStringLiteral("1%1").arg(radif),
                        QStringLiteral("كالاي %1").arg(radif), QStringLiteral("كيلوگرم"), 1234, 5, 1, 18, 0,
                        QStringLiteral("040101"), QStringLiteral("030720"), QStringLiteral("030709"), 0});
    QStringList problems;
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 81, 101, 103, 104, 105, 106, 107, 109, 112, 181}) {
        auto& layout = engine::Report::shared<documents::ResidErsalAzmayeh>();
        layout.setPublicMember(QStringLiteral("lngTarakoneshID"), type);
        layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(columns, rows));
        layout.run();
        problems << fitProblems(layout.pages(), layout, QStringLiteral("ResidErsalAzmayeh, type %1").arg(type));
        layout.unload();
    }
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

// Every registered layout has its fit case: the documents' here, the other families' in their
// own test folders (listed here as they join).
TEST(Fit, EveryRegisteredLayoutHasACase)
{
    const QStringList covered = {
        // warehouse documents (this file)
        "arResid", "arMojavez", "arAzmayesh", "arErsal", "ResidErsalAzmayeh",
        // the general warehouse report (tests/ledger/general/general_fit_test.cpp)
        "arMoghaEnteAnbTaf", "arMoghaEnteAnbKol", "arMojoodi", "arMojoodiAVBSN", "arKardex", "arAnbarBeAnbar",
        // stock-taking and item master (tests/stocktaking/fit_test.cpp)
        "arShomAnbarGardani", "arShomareshHa", "arShomareshHa_A4", "arBargShomKala", "arBargShomKala_A4", "arListKala_2",
    };
    QStringList missing;
    for (const QString& name : core::registeredLayouts())
        if (!covered.contains(name))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}
