// The report manager printing through real engine layouts plugged in with
// registerReportLayout: the recordset of the procedure reaches the rendered pages, and the
// preview opens modeless without owner.

#include "core/layout_adapter.h"
#include "core/report_manager.h"
#include "core/shared_state.h"
#include "platform/engine/document.h"
#include "platform/engine/preview.h"
#include "tests/core/fakes.h"
#include "tests/core/qt_print.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

#include <variant>

using namespace zt;
using namespace zt::test;

namespace {

// An item list: one bound field per row.
class ItemList : public engine::Report {
public:
    // The field is bound to KalaCode, so a recordset with that column is all the layout needs to
    // print one number per row.
    ItemList()
    {
        caption = QStringLiteral("ليست كالا");
        addPageHeader(400).label(QStringLiteral("lblTitle"), 0, 0, 4000, 300, QStringLiteral("عنوان"));
        addDetail(300).field(QStringLiteral("fldKala"), 0, 0, 3000, 300, QStringLiteral("KalaCode"));
    }
};

// A count-tag sheet with three public texts printed in its header.
class CountTags : public engine::Report {
public:
    QString strNoeAnbar, strDoreh, strDorehDsc;
    CountTags()
    {
        auto& header = addPageHeader(400);
        header.field(QStringLiteral("fldHeader"), 0, 0, 6000, 300);
        // The three texts are read when the header formats, not when they are set, so they must be
        // in place before the run. They are joined as strDoreh|strDorehDsc|strNoeAnbar.
        header.onFormat = [this] {
            ctl(u"fldHeader").setText(strDoreh + QLatin1Char('|') + strDorehDsc + QLatin1Char('|') + strNoeAnbar);
        };
        addDetail(300).field(QStringLiteral("fldKala"), 0, 0, 3000, 300, QStringLiteral("KalaCode"));
    }
    // Stores a value by member name, as text. A name outside the three throws UnknownName, so a
    // misspelt member fails instead of being dropped.
    void setPublicMember(const QString& name, const QVariant& value)
    {
        if (name == QLatin1String("strNoeAnbar")) strNoeAnbar = value.toString();
        else if (name == QLatin1String("strDoreh")) strDoreh = value.toString();
        else if (name == QLatin1String("strDorehDsc")) strDorehDsc = value.toString();
        else throw com::Error(com::Error::UnknownName, QStringLiteral("arBargShomKala"), name);
    }
};

// Collects the printed texts page by page in item order. An item that is not a TextItem makes
// get_if return null and is passed over.
QStringList texts(const engine::Document& doc)
{
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items())
            if (const auto* t = std::get_if<engine::TextItem>(&item))
                out << t->text;
    return out;
}

// Puts a scripted connection and two small layouts in the places the report manager looks in.
// ShowReport then runs its usual path, from procedure call to pages and preview, without a
// database.
class EngineLayoutTest : public ::testing::Test {
protected:
    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<Scripted> conn = std::make_shared<Scripted>(QStringLiteral("Conn1"), log);
    db::Recordset rows = integerColumn(QStringLiteral("KalaCode"), {101, 102, 103});

    void SetUp() override
    {
        core::resetSharedStateForTesting();
        // Answers with rows whatever procedure and arguments are asked for. The member is read at
        // call time, so a test could change it after SetUp.
        conn->methods.insert(QStringLiteral("SPRecordset"), [this](const QVariantList&) { return QVariant::fromValue(rows); });
        core::shared().gReportConn = conn;
        // Stand-ins for the real layouts of these names, put back at teardown.
        itemList.emplace(QStringLiteral("arListKala_2"), core::reportLayoutLoader<ItemList>());
        countTags.emplace(QStringLiteral("arBargShomKala"), core::reportLayoutLoader<CountTags>());
    }
    void TearDown() override
    {
        for (auto* r : std::initializer_list<engine::Report*>{engine::Report::sharedIfLoaded<ItemList>(),
                                                              engine::Report::sharedIfLoaded<CountTags>()})
            if (r)
                r->unload();
        itemList.reset();
        countTags.reset();
        core::resetSharedStateForTesting();
    }
    std::optional<core::ScopedLayoutStandIn> itemList, countTags;
};

} // namespace

TEST_F(EngineLayoutTest, ProcedureRowsReachThePagesAndThePreviewOpens)
{
    core::CReportMan rm;
    // The array is allocated but has no elements. This report reads none, yet an unallocated array
    // would be refused.
    rm.ShowReport(QStringLiteral("ListKala_2"), QString(), com::SafeArray::allocatedEmpty());
    ItemList* layout = engine::Report::sharedIfLoaded<ItemList>();
    ASSERT_NE(layout, nullptr);
    // The first and last of the rows 101, 102 and 103 are looked for on the pages, which shows
    // that the recordset was read to its end.
    const QStringList shown = texts(layout->pages());
    EXPECT_TRUE(shown.contains(QStringLiteral("101")) && shown.contains(QStringLiteral("103"))) << shown.join(u',').toStdString();
    ASSERT_NE(layout->previewWindow(), nullptr);
    EXPECT_TRUE(layout->previewWindow()->isVisible());
    EXPECT_EQ(layout->previewWindow()->parentWidget(), nullptr); // modeless, without owner

    // A second print uses the same open instance.
    rm.ShowReport(QStringLiteral("ListKala_2"), QString(), com::SafeArray::allocatedEmpty());
    EXPECT_EQ(engine::Report::sharedIfLoaded<ItemList>(), layout);
}

TEST_F(EngineLayoutTest, PublicMembersAndControlsReachTheLayout)
{
    core::CReportMan rm;
    // Elements 0, 1 and 2 become strDoreh, strDorehDsc and strNoeAnbar; element 3 goes to the
    // procedure. The header therefore reads 0312, then the second text, then the third.
    rm.ShowReport(QStringLiteral("BargShomKala"), QStringLiteral("5"),
                  com::SafeArray({QStringLiteral("0312"), QStringLiteral("دوره سوم"), QStringLiteral("مواد"), 2}));
    CountTags* layout = engine::Report::sharedIfLoaded<CountTags>();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(texts(layout->pages()).contains(QStringLiteral("0312|دوره سوم|مواد")));

    // A separate adapter is bound to the layout that is already loaded, with no member setter.
    // Controls can be reached through it, while setMember has nothing to call.
    core::EngineLayout adapter;
    adapter.bind(*layout, {});
    // An empty DataField takes the binding away altogether; it does not leave the field bound to a
    // column with an empty name.
    adapter.setControl(QStringLiteral("fldKala"), QStringLiteral("DataField"), QString());
    EXPECT_FALSE(layout->ctl(u"fldKala").isBound());
    adapter.setControl(QStringLiteral("fldHeader"), QStringLiteral("Visible"), false);
    EXPECT_EQ(adapter.control(QStringLiteral("fldHeader"), QStringLiteral("Visible")), QVariant(false));
    // An unknown control and an unknown property of a known control both throw, so neither kind of
    // misspelling passes unnoticed.
    EXPECT_THROW(adapter.setControl(QStringLiteral("lblNone"), QStringLiteral("Caption"), QString()), com::Error);
    EXPECT_THROW(adapter.setControl(QStringLiteral("fldKala"), QStringLiteral("Colour"), 1), com::Error);
    EXPECT_THROW(adapter.setMember(QStringLiteral("strDoreh"), QString()), com::Error); // no setter bound
}

namespace {

// Writes down its report events and the rows it formats.
class EventList : public engine::Report {
public:
    // One list takes both the report events and the formatted rows, so their order relative to
    // each other can be compared.
    QStringList log;
    EventList()
    {
        auto& d = addDetail(300);
        d.field(QStringLiteral("fldKala"), 0, 0, 3000, 300, QStringLiteral("KalaCode"));
        // The field's text is read while the detail formats, when it already holds the row's
        // value: a row with 7 writes "Detail 7".
        d.onFormat = [this] { log << QStringLiteral("Detail ") + ctl(u"fldKala").text; };
    }
    void reportStart() override { log << QStringLiteral("ReportStart"); }
    void activate() override { log << QStringLiteral("Activate"); }
    void reportEnd() override { log << QStringLiteral("ReportEnd"); }
};

} // namespace

// Follows one layout through four showings: a first query, a repeated show, a second query into
// the open preview and a ready recordset. The event log and the count of statements tell a real
// run from a mere showing.
TEST(EngineLayoutPrint, AHostQueryIsSentOnceAndEachEventRaisedOnce)
{
    FakeDatabase db;
    // Gives the same two rows for any statement; the fake's executed list keeps the statement
    // texts.
    db.answer = [](const QString&) { return integerColumn(QStringLiteral("KalaCode"), {7, 8}); };
    EventList layout;
    layout.load();
    layout.dataControl().setConnection(&db);
    core::EngineLayout adapter;
    adapter.bind(layout, {});
    const QString sql = QStringLiteral("select KalaCode from aKala");

    adapter.setSource(sql);
    adapter.runAndShow();
    EXPECT_EQ(db.executed, QStringList{sql});
    // The whole list is compared, so a second run, a doubled event or Activate coming after a
    // detail would each fail here.
    EXPECT_EQ(layout.log, (QStringList{"ReportStart", "Activate", "Detail 7", "Detail 8", "ReportEnd"}));
    ASSERT_NE(layout.previewWindow(), nullptr);
    EXPECT_TRUE(layout.previewWindow()->isVisible());

    // The preview shown again with unchanged data sends nothing and raises nothing.
    layout.log.clear();
    layout.show();
    EXPECT_EQ(db.executed.size(), 1);
    EXPECT_TRUE(layout.log.isEmpty()) << layout.log.join(u',').toStdString();

    // A second print into the open preview: its statement once more, one run, Activate again
    // before anything formats.
    layout.log.clear();
    adapter.setSource(sql);
    adapter.runAndShow();
    // The count runs on from the first print: one statement then, one now. The log was cleared, so
    // it holds the second run alone.
    EXPECT_EQ(db.executed.size(), 2);
    EXPECT_EQ(layout.log, (QStringList{"ReportStart", "Activate", "Detail 7", "Detail 8", "ReportEnd"}));

    // A procedure's recordset: one run as well.
    layout.log.clear();
    adapter.setRecordset(integerColumn(QStringLiteral("KalaCode"), {9}));
    adapter.runAndShow();
    // Still 2, because the rows came with the recordset and no statement was needed.
    EXPECT_EQ(db.executed.size(), 2);
    EXPECT_EQ(layout.log, (QStringList{"ReportStart", "Activate", "Detail 9", "ReportEnd"}));
    layout.unload();
}
