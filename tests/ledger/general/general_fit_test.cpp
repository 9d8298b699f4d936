// Every text of the general warehouse report's six layouts fits its box: each layout printed
// through its dialog on the ledger database's sample transfers and movements, and every text
// of its pages checked against its box.

#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/controls/settings_store.h"
#include "tests/ledger/general/general_support.h"
#include "tests/support/fit_check.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::test::ledger;

// Opens the dialog for each case, makes the choices that lead to one layout, clicks Report and
// hands the printed pages to fitProblems. Everything is closed at the start of a case, so the
// layout found afterwards comes from this run and not an earlier one. Misfits are gathered over
// all cases and judged once at the end, so one bad layout does not hide the others.
TEST(GeneralFit, EveryLayoutOnTheSampleData)
{
    host();
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedSettingsStore> settings;
    struct Case {
        const char* key;
        // Kinds 1 and 105 are what the dialog prints without a further choice; 2 and 116 need a
        // button set below, and 0 marks keys without kinds.
        int kind;
        const char* layout;
    };
    const Case cases[] = {{"MoghaEnteAnbars", 1, "arMoghaEnteAnbKol"}, {"MoghaEnteAnbars", 2, "arMoghaEnteAnbTaf"},
                          {"MojoodieKala", 0, "arMojoodi"},           {"MojoodiAVBSN", 0, "arMojoodiAVBSN"},
                          {"Kardex", 0, "arKardex"},                  {"TahvilBeAnbar", 105, "arAnbarBeAnbar"},
                          {"TahvilBeAnbar", 116, "arAnbarBeAnbar"}};
    QStringList problems;
    for (const Case& c : cases) {
        closeAll();
        zt::ledger::frmReport& d = openByKey(QString::fromLatin1(c.key));
        fillSample(d);
        d.optNo->setChecked(true);
        if (c.kind == 2)
            d.optNoeRep2->setChecked(true);
        // Kind 116 delivers to a party; the other cases get a receiving warehouse, which keys that
        // do not show that filter ignore.
        if (c.kind == 116) {
            d.optNoeRep0->setChecked(true);
            d.dcbTarafeSanadID->setBoundText(QStringLiteral("1.101"));
        } else {
            d.dcbEDAnbarID->setBoundText(receiverWarehouse());
        }
        d.cmdReport_Click();
        EXPECT_TRUE(box->shown().isEmpty()) << c.layout;
        box->clear();
        engine::Report* l = nullptr;
        using namespace zt::ledger;
        const QString name = QString::fromLatin1(c.layout);
        // The last branch takes any other name as arAnbarBeAnbar, so a new layout needs its own
        // line here.
        if (name == QLatin1String("arMoghaEnteAnbKol")) l = engine::Report::sharedIfLoaded<arMoghaEnteAnbKol>();
        else if (name == QLatin1String("arMoghaEnteAnbTaf")) l = engine::Report::sharedIfLoaded<arMoghaEnteAnbTaf>();
        else if (name == QLatin1String("arMojoodi")) l = engine::Report::sharedIfLoaded<arMojoodi>();
        else if (name == QLatin1String("arMojoodiAVBSN")) l = engine::Report::sharedIfLoaded<arMojoodiAVBSN>();
        else if (name == QLatin1String("arKardex")) l = engine::Report::sharedIfLoaded<arKardex>();
        else l = engine::Report::sharedIfLoaded<arAnbarBeAnbar>();
        ASSERT_TRUE(l) << c.layout;
        // Without pages there would be no text to check and the case would pass unseen.
        ASSERT_GT(l->pages().pages.size(), 0u);
        problems << fitProblems(l->pages(), *l, QStringLiteral("%1 (%2)").arg(name).arg(c.kind));
        // The kind keeps the two arAnbarBeAnbar pictures apart.
        saveScreenshot(l->pages(), 0, QStringLiteral("fit-%1-%2.png").arg(name).arg(c.kind));
    }
    closeAll();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
