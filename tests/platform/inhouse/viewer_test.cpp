// The grid components: filling, the callbacks to the EventRaiser, the commands, the end.

#include "fake_connection.h"

#include "platform/com/variant.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_object.h"
#include "platform/grid/flex_grid_view.h"
#include "platform/inhouse/system.h"
#include "platform/inhouse/viewer.h"

#include <QAction>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// What the wrappers are to the components: an object whose callbacks are recorded.
class Raiser : public com::Object {
public:
    QString className() const override { return QStringLiteral("Raiser"); }
    // Logs each callback by name, whatever its kind, so the order of the log is the order in which
    // the component raised them. The arguments come by reference: setting args[1] is how the
    // refusal travels back to the component, which must pass at least two arguments to a
    // _CommandClick.
    QVariant invoke(const QString& name, com::InvokeKind, QVariantList& args) override
    {
        log << name;
        if (name.endsWith(QLatin1String("_CommandClick")) && cancel)
            args[1] = true;
        return {};
    }
    QStringList log;
    bool cancel = false;
};

// A connection object as the components read it: its database connection.
class ConnObject : public com::Object {
public:
    explicit ConnObject(std::shared_ptr<db::Connection> c) : db(std::move(c)) {}
    QString className() const override { return QStringLiteral("CConnection"); }
    // The invoke kind is ignored, so Connection answers both as a property and as a call. Another
    // name throws, which makes a component that reads something else from its connection fail the
    // test.
    QVariant invoke(const QString& name, com::InvokeKind, QVariantList&) override
    {
        if (name == QLatin1String("Connection"))
            return QVariant::fromValue(db);
        throw com::Error(com::Error::UnknownName, className(), name);
    }
    std::shared_ptr<db::Connection> db;
};

// Column 0 holds the number and column 1 the text; the tests rely on these positions. The second
// record has a Null text to show how the grid prints it.
db::Recordset twoRows()
{
    return test::makeRecordset({{QStringLiteral("كد"), db::FieldType::Integer}, {QStringLiteral("شرح"), db::FieldType::Text}},
                               {{1, QStringLiteral("پيچ")}, {2, com::null()}});
}

} // namespace

TEST(GridComponents, AreCreatedByProgIdAndFillTheirHostFromARecordset)
{
    inhouse::registerClasses();
    com::ObjectPtr viewer = com::Registry::create(QStringLiteral("Kestrum.CViewer"));
    auto raiser = std::make_shared<Raiser>();
    // Set before Init, yet the log checked below holds a single entry from the filling: Init
    // itself raises nothing to the owner.
    viewer->putRef(QStringLiteral("EventRaiser"), com::toVariant(raiser));
    QWidget form;
    // A child of the form on the stack, so it is deleted with it, and the grid inside it too.
    auto* host = new QWidget(&form);
    viewer->call(QStringLiteral("Init"), {QVariant::fromValue<QObject*>(&form), QVariant::fromValue<QObject*>(host)});
    auto* view = host->findChild<grid::FlexGridView*>();
    ASSERT_NE(view, nullptr) << "the grid lives in the host";
    EXPECT_EQ(viewer->get(QStringLiteral("State")).toInt(), 0);

    // Assigning the record set fills the grid within the assignment, with no separate refresh
    // call, and State goes from 0 to 1.
    viewer->putRef(QStringLiteral("DataSource"), QVariant::fromValue(twoRows()));
    EXPECT_EQ(raiser->log, QStringList{"Viewer_GetGridProperties"}) << "raised after the grid is filled";
    com::ObjectPtr flex = com::toObject(viewer->get(QStringLiteral("FlexGrid")));
    ASSERT_TRUE(flex);
    EXPECT_EQ(flex->get(QStringLiteral("Rows")).toInt(), 3) << "one heading row and two records";
    EXPECT_EQ(flex->get(QStringLiteral("TextMatrix"), {0, 1}).toString(), QStringLiteral("شرح"));
    // Row 0 is the heading, so record n stands at row n and {2, 1} is the text of the second
    // record.
    EXPECT_EQ(flex->get(QStringLiteral("TextMatrix"), {2, 1}).toString(), QString()) << "Null shows empty";
    EXPECT_EQ(flex->get(QStringLiteral("ColIndex"), {QStringLiteral("شرح")}).toInt(), 1);
    // Written by name through the wrapper and read from the view's own grid: both reach the same
    // grid object.
    flex->put(QStringLiteral("FontName"), QStringLiteral("Koodak"));
    EXPECT_EQ(view->grid()->FontName(), "Koodak");
    EXPECT_EQ(viewer->get(QStringLiteral("State")).toInt(), 1);

    // The component in the other order of Init arguments: host first, then nothing.
    com::ObjectPtr second = com::Registry::create(QStringLiteral("Kestrum.CViewer"));
    auto* host2 = new QWidget(&form);
    // This component has no EventRaiser, so Init also has to work without an owner to call back.
    second->call(QStringLiteral("Init"), {QVariant::fromValue<QObject*>(host2), com::toVariant(nullptr)});
    EXPECT_NE(host2->findChild<grid::FlexGridView*>(), nullptr);
}

TEST(GridComponents, CommandsAskTheOwnerFirstAndACancelStopsThem)
{
    inhouse::registerClasses();
    auto fake = std::make_shared<test::FakeConnection>(db::Engine::PostgreSQL);
    const QString sql = QStringLiteral("SELECT a FROM t WHERE a > 1 ORDER BY a");
    // The rows are stored under the exact text of the statement, so the viewer has to assemble it
    // letter for letter.
    fake->results.insert(sql, twoRows());
    // Made directly instead of by ProgID, because the test needs the typed methods init,
    // commandClick, view and flexGrid.
    auto viewer = std::make_shared<inhouse::CViewer>();
    auto raiser = std::make_shared<Raiser>();
    viewer->setEventRaiser(raiser);
    viewer->call(QStringLiteral("Initialize"), {com::toVariant(std::make_shared<ConnObject>(fake))});
    viewer->put(QStringLiteral("SQLSelect"), QStringLiteral("SELECT a FROM t"));
    viewer->put(QStringLiteral("SQLWhere"), QStringLiteral("a > 1"));
    viewer->put(QStringLiteral("SQLOrderBy"), QStringLiteral("a"));
    // The keywords WHERE and ORDER BY are added by the component; the parts are given without
    // them.
    EXPECT_EQ(viewer->get(QStringLiteral("SQL")).toString(), sql);
    // Declared after the viewer and so destroyed before it: the host takes the grid view with it
    // while the component is still alive.
    QWidget host;
    viewer->init(nullptr, &host);
    ASSERT_EQ(viewer->view()->actions().size(), 2) << "refresh and print on the context menu";

    raiser->cancel = true;
    // The refusal comes back as false and ends the command at once: no query, no filling and no
    // AfterCommandClick, so the log holds the question alone.
    EXPECT_FALSE(viewer->commandClick(inhouse::GridComponent::CommandRefresh));
    EXPECT_TRUE(fake->executed.isEmpty()) << "cancelled: the query did not run";
    EXPECT_EQ(raiser->log, QStringList{"Viewer_CommandClick"});

    raiser->cancel = false;
    // Emptied because the comparison below is with the whole log, in order.
    raiser->log.clear();
    // Triggering the menu action takes the same path as commandClick: ask the owner, run the
    // query, fill the grid, then report the end. When AfterCommandClick arrives, the owner can
    // already read the new rows.
    viewer->view()->actions().at(0)->trigger();
    EXPECT_EQ(fake->executed, QStringList{sql});
    EXPECT_EQ(raiser->log, (QStringList{"Viewer_CommandClick", "Viewer_GetGridProperties", "Viewer_AfterCommandClick"}));
    EXPECT_EQ(viewer->flexGrid()->Rows(), 3);
}

TEST(GridComponents, DoneEndsTheComponentAndReportsItOnce)
{
    inhouse::registerClasses();
    com::ObjectPtr view = com::Registry::create(QStringLiteral("Kestrum.CDataView"));
    auto raiser = std::make_shared<Raiser>();
    view->putRef(QStringLiteral("EventRaiser"), com::toVariant(raiser));
    QWidget host;
    // The general warehouse report's call: the host, three empty references and 127.
    view->call(QStringLiteral("Init"), {QVariant::fromValue<QObject*>(&host), com::toVariant(nullptr),
                                        com::toVariant(nullptr), com::toVariant(nullptr), 127});
    view->putRef(QStringLiteral("DataSource"), QVariant::fromValue(twoRows()));
    // Callback names start with the component's own prefix, DataView_ here and Viewer_ above, so
    // an owner can tell them apart.
    EXPECT_EQ(raiser->log, QStringList{"DataView_GetGridProperties"});
    // Members the data view does not provide say so.
    try {
        // The line after the call records a failure if nothing is thrown. The error must carry the
        // code and also the member's name, so the caller can see what is not provided.
        view->call(QStringLiteral("AddNew"));
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.code(), com::Error::NotImplemented);
        EXPECT_TRUE(e.description().contains(QStringLiteral("AddNew")));
    }
    view->call(QStringLiteral("Done"));
    // A second Done must neither throw nor report again: the count of DataView_Terminated stays at
    // 1.
    view->call(QStringLiteral("Done"));
    EXPECT_EQ(raiser->log.count(QStringLiteral("DataView_Terminated")), 1);
    EXPECT_EQ(host.findChild<grid::FlexGridView*>(), nullptr) << "the grid is gone with the component";
    try {
        // After Done the component still answers, but with ObjectNotSet instead of handing out a
        // grid that no longer exists.
        view->get(QStringLiteral("FlexGrid"));
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.code(), com::Error::ObjectNotSet);
    }
}

TEST(FlexGridObject, ReachesTheGridByNameAndFailsOnceTheGridIsGone)
{
    // Has no parent and belongs to the test, which deletes it below; the wrapper refers to it
    // without owning it.
    auto* g = new grid::FlexGrid;
    QVariant v = grid::FlexGridObject::wrap(g);
    com::ObjectPtr o = com::toObject(v);
    o->put(QStringLiteral("Cols"), 3);
    o->put(QStringLiteral("Rows"), 3);
    // In a property put the new value follows the indexes: row 1, column 2, then the text. invoke
    // takes the list by reference, so it needs a named variable.
    QVariantList args{1, 2, QStringLiteral("12")};
    o->invoke(QStringLiteral("TextMatrix"), com::InvokeKind::PropertyPut, args);
    EXPECT_EQ(g->TextMatrix(1, 2), "12");
    o->put(QStringLiteral("Row"), 2);
    o->put(QStringLiteral("Col"), 1);
    // Applies to the current cell, which is why Row and Col are set first; the check reads the
    // same cell by its explicit position 2, 1.
    o->put(QStringLiteral("CellBackColor"), 0x00FFFF);
    EXPECT_EQ(g->Cell(grid::CellBackColor, 2, 1).toLongLong(), 0x00FFFF);
    QVariantList fmt{2, QStringLiteral("###,###")};
    o->invoke(QStringLiteral("ColFormat"), com::InvokeKind::PropertyPut, fmt);
    EXPECT_EQ(g->ColFormat(2), "###,###");
    EXPECT_EQ(grid::FlexGridObject::gridOf(v), g);
    // The wrapper outlives its grid here. It has to notice the deletion and answer with
    // ObjectNotSet, not reach through a dangling pointer.
    delete g;
    try {
        o->get(QStringLiteral("Rows"));
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.code(), com::Error::ObjectNotSet);
    }
}
