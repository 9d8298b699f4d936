// Every item range pair of every family, through the dialog as a clerk fills it: a typed
// code names its item, a typed key or foreign text is refused naming the box (or, where the
// dialog reads unlisted text as no filter, sends nothing), and the from-item copied into an
// empty to-item is always an entry the to-list holds - also when the to-list was narrowed to
// one group before.

#include "inputs_support.h"

#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/runtime/vb_runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::inputs;

namespace {

enum class Unlisted { Refused, NoFilter };

struct RangePair {
    const char* key;
    const char* from;
    const char* to;
    const char* fromGroup; // nullptr: the dialog has no group range
    const char* toGroup;
    Unlisted unlisted;
    const char* procedure;   // its calls show what was sent (nullptr: SQL text)
    int fromArgument = -1;   // position of the from-item among the procedure's values
    bool copies = true;      // the dialog copies a from-item into an empty to-item
};

const RangePair kPairs[] = {
    {"ViewAllAsnad", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::NoFilter, "_spr_MorooreTafsiliAsnadNoEslahi_3", 3},
    {"ViewAllAsnadRiali", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::NoFilter, nullptr},
    {"ViewKardexKalaNew", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, nullptr},
    {"KardexRialiKala", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, nullptr},
    {"ListKala", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, nullptr},
    {"ListKala_Grp", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, "spr_ListKala_New", 0},
    {"TypeOfNerkh", "dcmbFKala", "dcmbTKala", nullptr, nullptr, Unlisted::Refused, "spr_TypeOfNerkh4", 5},
    {"spr_AmalkardRiali", "dcmbFKala", "dcmbTKala", nullptr, nullptr, Unlisted::Refused, "spr_AmalkardRiali", 4},
    {"HazineHaml", "dcmbFKala", "dcmbTKala", nullptr, nullptr, Unlisted::NoFilter, "sp_ViewHazineHaml", 4},
    {"RptKartShenasaee", "dcmbFKala", "dcmbTKala", nullptr, nullptr, Unlisted::NoFilter, nullptr, -1, false},
    {"MoghaEnteAnbars", "dcbAzKalaID", "dcbTaKalaID", nullptr, nullptr, Unlisted::Refused, nullptr},
    {"ViewSarjam", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, nullptr},
    {"ViewSarjamRiali", "dcmbFKala", "dcmbTKala", "dcmbFGKala", "dcmbTGKala", Unlisted::Refused, nullptr},
};

std::string nameOf(const ::testing::TestParamInfo<RangePair>& info) { return info.param.key; }

class RangePairs : public InputsTest, public ::testing::WithParamInterface<RangePair> {
protected:
    void SetUp() override
    {
        InputsTest::SetUp();
        openKey(GetParam().key);
        dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        from = combo(GetParam().from);
        to = combo(GetParam().to);
        ASSERT_TRUE(from && to);
        // The general report asks for its warehouse type and receiving warehouse first.
        for (const char* other : {"dcbNoeAnbarID", "dcbEDAnbarID"})
            if (controls::DataCombo* c = combo(other); c && !c->entries().isEmpty())
                c->setBoundText(c->entries().first().bound);
    }

    controls::DataCombo* combo(const char* name) const
    {
        return name ? dialog->findChild<controls::DataCombo*>(QString::fromLatin1(name)) : nullptr;
    }
    // OK as the user presses it; the prompts it raised.
    QString pressOk()
    {
        (*box).clear();
        test::Host::instance().calls->clear();
        // A preview shown modal is closed as soon as it shows.
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [this] { closeLayouts(); });
        closer.start();
        for (const char* name : {"cmdTaeed", "cmdReport"})
            if (auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)); b && b->isVisible()) {
                b->click();
                break;
            }
        closer.stop();
        closeLayouts();
        return prompts().join(QStringLiteral(" | "));
    }
    // The from-item value the procedure received, when the dialog calls one.
    std::optional<QVariant> sentFrom() const
    {
        for (const test::ProcedureCall& c : *test::Host::instance().calls)
            if (GetParam().procedure && c.name == QLatin1String(GetParam().procedure))
                return c.args.value(GetParam().fromArgument);
        return std::nullopt;
    }
    void closeLayouts()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != dialog && w->isVisible() && !qobject_cast<core::ReportDialogFrame*>(w))
                w->close();
    }
    int rowWithCode(const controls::DataCombo* c, const QString& code) const { return entryWithCode(c, code); }
    // A listed to-item (the last one), so that a dialog that asks for both ends reads the from-box.
    void listedToItem()
    {
        if (!to->entries().isEmpty())
            to->setBoundText(to->entries().last().bound);
    }
    bool showsCode(const controls::DataCombo* c, const QString& code) const
    {
        return c->MatchedWithList() && c->matchedRow() == rowWithCode(c, code);
    }

    core::ReportDialogFrame* dialog = nullptr;
    controls::DataCombo* from = nullptr;
    controls::DataCombo* to = nullptr;
};

// What the user types that is no item: an item's internal key (KalaSN 1.101 is the item of
// code 60001) and text with SQL in it.
TEST_P(RangePairs, AKeyOrForeignTextIsRefusedNamingTheBoxOrSendsNothing)
{
    for (const QString& typed : {QStringLiteral("1.101"), QStringLiteral("'; drop table aSanad; --")}) {
        SCOPED_TRACE(typed.toStdString());
        from->setEditText(typed);
        listedToItem();
        const QString shown = pressOk();
        if (GetParam().unlisted == Unlisted::Refused) {
            EXPECT_TRUE(shown.contains(QStringLiteral("«از كالا»"))) << shown.toStdString();
            EXPECT_FALSE(sentFrom().has_value()) << "a refused box sends nothing";
        } else {
            EXPECT_FALSE(shown.contains(QStringLiteral("«از كالا»"))) << shown.toStdString();
            if (std::optional<QVariant> v = sentFrom()) {
                EXPECT_TRUE(com::isMissing(*v)) << v->toString().toStdString();
            }
        }
        // Never the item whose key was typed.
        EXPECT_FALSE(showsCode(from, QStringLiteral("60001")));
    }
}

TEST_P(RangePairs, ATypedCodeNamesItsItemAndIsSent)
{
    from->setEditText(QStringLiteral("60001"));
    listedToItem();
    const QString shown = pressOk();
    EXPECT_FALSE(shown.contains(QStringLiteral("«از كالا»"))) << shown.toStdString();
    EXPECT_TRUE(showsCode(from, QStringLiteral("60001"))) << from->Text().toStdString();
    if (std::optional<QVariant> v = sentFrom()) {
        EXPECT_EQ(com::Val(*v), 60001.0) << v->toString().toStdString();
    }
}

// The to-list narrowed to one group while the groups were equal, the groups then widened, and
// an item of another group chosen as the from-item: leaving it copies that item into the
// to-box only as an entry of its (bound again) list - a box never shows an item it would not
// send.
TEST_P(RangePairs, TheCopiedToItemIsAlwaysAListedEntry)
{
    controls::DataCombo* fromGroup = combo(GetParam().fromGroup);
    controls::DataCombo* toGroup = combo(GetParam().toGroup);
    if (fromGroup && toGroup) {
        for (controls::DataCombo* g : {fromGroup, toGroup})
            g->setBoundText(QStringLiteral("6"));
        Q_EMIT to->gotFocus(); // bound again: the items of group 6
        toGroup->setBoundText(QStringLiteral("7"));
    }
    Q_EMIT from->gotFocus();
    const int row = rowWithCode(from, QStringLiteral("10012")); // group 1
    ASSERT_GE(row, 0);
    from->setBoundText(from->entries().at(row).bound);
    to->setEditText(QString());
    Q_EMIT from->lostFocus();
    Q_EMIT to->gotFocus(); // the clerk goes on into the to-box
    EXPECT_TRUE(to->Text().isEmpty() || to->MatchedWithList()) << to->Text().toStdString();
    // The groups differ now, so the to-list bound again holds the item: it is copied.
    if (GetParam().copies)
        EXPECT_TRUE(showsCode(to, QStringLiteral("10012"))) << to->Text().toStdString();
    else
        EXPECT_TRUE(to->Text().isEmpty()) << to->Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, RangePairs, ::testing::ValuesIn(kPairs), nameOf);

} // namespace
