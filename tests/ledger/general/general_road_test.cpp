// The road of each key of the general warehouse report, bound late as the host goes:
// GetReport(0, key, "") on the report manager, the dialog's filters filled for the sample
// data, the Report button; then the procedure and its arguments as the connection received
// them (empty values as the procedure's defaults, Null, 16-bit options), the layout chosen,
// its header fields and rows read back from the rendered pages.

#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/controls/settings_store.h"
#include "tests/ledger/general/general_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::test::ledger;
using zt::ledger::frmReport;

namespace {

// An argument as the test reads it: "~" for a value left empty, "null", "i16:N", or its text.
QString shown(const QVariant& v)
{
    if (com::isMissing(v) || !v.isValid())
        return QStringLiteral("~");
    if (com::isNull(v))
        return QStringLiteral("null");
    if (com::isInt16(v))
        return QStringLiteral("i16:%1").arg(v.value<qint16>());
    return com::toText(v);
}

QStringList shownArgs(const QVariantList& args)
{
    QStringList out;
    for (const QVariant& v : args)
        out << shown(v);
    return out;
}

struct RoadCase {
    const char* key;
    bool yes;          // "بله" selected
    int kind;          // MoghaEnteAnbars: 1 summary, 2 detailed; TahvilBeAnbar: 116 or 105; else 0
    const char* procedure;
    QStringList args;  // after the name
    const char* layout; // the layout printed; nullptr: none
};

const QString P = QStringLiteral("030101"), T = QStringLiteral("031229");

std::vector<RoadCase> roadCases()
{
    const QStringList period = {P, T, "~", "~", "1.101"};
    auto with = [&](QStringList more) { return period + more; };
    return {
        {"MoghaEnteAnbars", true, 1, "spr_MoghaEnteAnbarsNoEslahi", with({"2.101", "i16:1", "i16:1", "1.101", "null"}), "arMoghaEnteAnbKol"},
        {"MoghaEnteAnbars", false, 2, "spr_MoghaEnteAnbars", with({"2.101", "i16:1", "i16:2", "1.101", "null"}), "arMoghaEnteAnbTaf"},
        {"MojoodieKala", true, 0, "spr_MojoodieKala", with({"1.101"}), "arMojoodi"},
        {"MojoodieKala", false, 0, "spr_MojoodieKala", with({"1.101"}), "arMojoodi"},
        {"MojoodiAVBSN", true, 0, "_spr_MojoodiAVBSNNoEslahi", with({"1.101"}), "arMojoodiAVBSN"},
        {"MojoodiAVBSN", false, 0, "_spr_MojoodiAVBSN", with({"1.101"}), "arMojoodiAVBSN"},
        {"Kardex", true, 0, "_spr_Cardex", with({"1.101"}), "arKardex"},
        {"Kardex", false, 0, "_spr_Cardex", with({"1.101"}), "arKardex"},
        {"TahvilBeAnbar", true, 105, "_spr_TahvilBeAnbarNoEslahi_3", with({"1.101", "2.101", "~", "i16:105", "~"}), "arAnbarBeAnbar"},
        {"TahvilBeAnbar", false, 116, "_spr_TahvilBeAnbar_3", with({"1.101", "~", "~", "i16:116", "1.101"}), "arAnbarBeAnbar"},
        {"0", true, 0, "spr_TahvilBeMarkazeKhas", with({"1.101", "~"}), nullptr},
        {"1", false, 0, "spr_TahvileKalayeKhasBeMarakez", with({"1.101", "~"}), nullptr},
        {"2", true, 0, "spr_TahvilBeVahedeKhas", with({"1.101", "~"}), nullptr},
        {"3", false, 0, "spr_TahvileKalayeKhasBeVahedha", with({"1.101", "~"}), nullptr},
    };
}

// The recorded call as PostgreSQL text (every default of these procedures left empty here is
// NULL, so an empty value reads as NULL).
QString sqlCall(const ProcedureCall& call)
{
    QStringList args;
    for (const QVariant& v : call.args) {
        if (com::isMissing(v) || com::isNull(v) || !v.isValid())
            args << QStringLiteral("NULL");
        else if (com::isInt16(v))
            args << QStringLiteral("%1::smallint").arg(v.value<qint16>());
        else
            args << QStringLiteral("'%1'").arg(com::toText(v).replace(u'\'', QStringLiteral("''")));
    }
    return QStringLiteral("%1(%2)").arg(call.name, args.join(QStringLiteral(", ")));
}

engine::Report* loadedLayout(const QString& name)
{
    using namespace zt::ledger;
    if (name == QLatin1String("arMoghaEnteAnbKol")) return engine::Report::sharedIfLoaded<arMoghaEnteAnbKol>();
    if (name == QLatin1String("arMoghaEnteAnbTaf")) return engine::Report::sharedIfLoaded<arMoghaEnteAnbTaf>();
    if (name == QLatin1String("arMojoodi")) return engine::Report::sharedIfLoaded<arMojoodi>();
    if (name == QLatin1String("arMojoodiAVBSN")) return engine::Report::sharedIfLoaded<arMojoodiAVBSN>();
    if (name == QLatin1String("arKardex")) return engine::Report::sharedIfLoaded<arKardex>();
    if (name == QLatin1String("arAnbarBeAnbar")) return engine::Report::sharedIfLoaded<arAnbarBeAnbar>();
    return nullptr;
}

class GeneralRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        host();
        closeAll();
        host().calls->clear();
    }
    void TearDown() override { closeAll(); }

    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedSettingsStore> settings;
};

} // namespace

TEST_F(GeneralRoad, EachKeyRunsItsProcedureAndPrintsItsLayout)
{
    for (const RoadCase& c : roadCases()) {
        SCOPED_TRACE(std::string(c.key) + (c.yes ? " yes " : " no ") + std::to_string(c.kind));
        closeAll();
        host().calls->clear();
        box->clear();
        frmReport& d = openByKey(QString::fromLatin1(c.key));
        fillSample(d);
        (c.yes ? d.optYes : d.optNo)->setChecked(true);
        if (c.kind == 2)
            d.optNoeRep2->setChecked(true);
        if (c.kind == 116)
            d.optNoeRep0->setChecked(true);
        // Sales go to a party, transfers to the receiving warehouse.
        if (c.kind == 116)
            d.dcbTarafeSanadID->setBoundText(QStringLiteral("1.101"));
        else
            d.dcbEDAnbarID->setBoundText(receiverWarehouse());
        d.cmdReport_Click();

        ASSERT_FALSE(host().calls->empty()) << box->shown().size();
        const ProcedureCall& call = host().calls->back();
        EXPECT_EQ(call.name, QString::fromLatin1(c.procedure));
        EXPECT_EQ(shownArgs(call.args), c.args);
        // The 16-bit options, the dates as yymmdd texts.
        if (!c.layout) {
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt, zt::ledger::report_text::NoLayout);
            continue;
        }
        EXPECT_TRUE(box->shown().isEmpty()) << box->shown().value(0).request.prompt.toStdString();
        engine::Report* layout = loadedLayout(QString::fromLatin1(c.layout));
        ASSERT_TRUE(layout) << c.layout;
        const QStringList texts = pageTexts(*layout);
        EXPECT_TRUE(texts.contains(QStringLiteral("03/01/01"))) << texts.join(u' ').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("03/12/29")));
        EXPECT_TRUE(texts.contains(d.dcbAnbarID->Text())) << d.dcbAnbarID->Text().toStdString();
        // The rows of the procedure's result are on the pages: its first and last item codes.
        const QString column = QLatin1String(c.key) == QLatin1String("TahvilBeAnbar") ? QStringLiteral("كد كالا") : QStringLiteral("KalaCode");
        const QStringList codes = rows(QStringLiteral("select \"%1\" from %2").arg(column, sqlCall(call)));
        ASSERT_FALSE(codes.isEmpty());
        EXPECT_TRUE(texts.contains(codes.first())) << codes.first().toStdString();
        EXPECT_TRUE(texts.contains(codes.last())) << codes.last().toStdString();
        if (QLatin1String(c.key) == QLatin1String("TahvilBeAnbar")) {
            EXPECT_EQ(texts.contains(zt::ledger::anbar_be_anbar_text::SalesName), c.kind == 116);
            EXPECT_EQ(texts.contains(zt::ledger::anbar_be_anbar_text::TransferName), c.kind == 105);
        }
        saveScreenshot(layout->pages(), int(layout->pages().pages.size()) - 1,
                       QStringLiteral("ledger-%1-%2-%3.png").arg(QString::fromLatin1(c.layout)).arg(c.yes ? 1 : 0).arg(c.kind));
    }
}
