// Master data as the schema allows it but no clerk should type it: an item code with letters
// and a dash, an item name with quotes. Every dialog of every report key opens on it, shows
// the item as it is, and a range bound on it is refused by name instead of failing the run.
//
// The rows live in temporary tables of the library's own sessions, so the shared sample
// database - and every other test's counts - stay as they are.

#include "inputs_support.h"

#include "core/report_manager.h"
#include "platform/controls/data_combo.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::inputs;

namespace {

class HostileMasterData : public InputsTest {
protected:
    void SetUp() override
    {
        InputsTest::SetUp();
        hideItems({QStringLiteral("(999901.101, '12A-B', 'كالاي ''نقل قول'' آزمايشي', %1)"),
                   QStringLiteral("(999902.101, '  7x', 'كالا با نام \"دو نقل قول\"', %1)")});
    }
    void TearDown() override
    {
        closeEverything();
        dropHiddenItems();
        InputsTest::TearDown();
    }
};

TEST_F(HostileMasterData, EveryDialogOfEveryKeyOpensAndListsTheItemAsItIs)
{
    int listing = 0;
    for (const core::ReportKey& k : core::kReportKeys) {
        SCOPED_TRACE(k.key);
        (*box).clear();
        EXPECT_NO_THROW(openKey(k.key));
        core::ReportDialogFrame* d = openDialog();
        if (!d) {
            ADD_FAILURE() << "no dialog is open";
            continue;
        }
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QStringLiteral(" | ")).toStdString();
        // Every item combo of the dialog lists the odd items with their names as they are.
        for (controls::DataCombo* c : d->findChildren<controls::DataCombo*>()) {
            const int row = entryWithCode(c, QStringLiteral("12A-B"));
            if (row >= 0) {
                ++listing;
                EXPECT_TRUE(c->entries().at(row).text.contains(QStringLiteral("'نقل قول'"))) << c->objectName().toStdString();
            }
        }
        closeEverything();
    }
    EXPECT_GE(listing, 20); // the item combos of the dialogs that open with their lists bound
}

// The odd item chosen as a range bound: refused naming the box, no statement fails on it.
TEST_F(HostileMasterData, TheOddCodeAsARangeBoundIsRefusedByName)
{
    const struct {
        const char* key;
        const char* from;
        const char* button;
    } cases[] = {
        {"ViewAllAsnad", "dcmbFKala", "cmdTaeed"},    {"ViewKardexKalaNew", "dcmbFKala", "cmdTaeed"},
        {"ListKala_Grp", "dcmbFKala", "cmdTaeed"},    {"TypeOfNerkh", "dcmbFKala", "cmdTaeed"},
        {"MoghaEnteAnbars", "dcbAzKalaID", "cmdReport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        openKey(c.key);
        core::ReportDialogFrame* d = openDialog();
        ASSERT_NE(d, nullptr);
        for (const char* other : {"dcbNoeAnbarID", "dcbEDAnbarID", "dcbTaKalaID"})
            if (auto* o = d->findChild<controls::DataCombo*>(QString::fromLatin1(other)); o && !o->entries().isEmpty())
                o->setBoundText(o->entries().first().bound);
        auto* from = d->findChild<controls::DataCombo*>(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr);
        const int row = entryWithCode(from, QStringLiteral("12A-B"));
        ASSERT_GE(row, 0);
        from->setBoundText(from->entries().at(row).bound);
        (*box).clear();
        d->findChild<QAbstractButton*>(QString::fromLatin1(c.button))->click();
        const QString shown = prompts().join(QStringLiteral(" | "));
        EXPECT_TRUE(shown.contains(QStringLiteral("12A-B")) && shown.contains(QStringLiteral("«از كالا»"))) << shown.toStdString();
        closeEverything();
    }
}

} // namespace
