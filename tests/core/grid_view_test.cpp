// The grid-view wrappers: forwarding by name, the events and the end and release rules, on a
// substitute component that records what it is asked.

#include "core/grid_view.h"
#include "platform/com/variant.h"
#include "platform/grid/flex_grid.h"
#include "platform/inhouse/system.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// A component in place of "Kestrum.CViewer" / "Kestrum.CDataView".
class Component : public com::Object {
public:
    explicit Component(QString prefix) : prefix_(std::move(prefix)) {}
    QString className() const override { return QStringLiteral("Component"); }
    // EventRaiser is answered before the logging, so the log starts with Initialize. Names are
    // compared with regard to case, so a get of "sqlselect" finds its value here only if the
    // wrapper passes on the spelling "SQLSelect".
    QVariant invoke(const QString& name, com::InvokeKind kind, QVariantList& args) override
    {
        if (name == QLatin1String("EventRaiser")) {
            raiser = com::toObject(args.last());
            return {};
        }
        // An entry reads name/kind/argument count: "Initialize/1/1" is Initialize called with kind
        // 1 and one argument.
        log << name + QLatin1Char('/') + QString::number(int(kind)) + QLatin1Char('/') + QString::number(args.size());
        if (name == QLatin1String("Done")) {
            ++dones;
            // Terminated is raised while Done is still running, so the wrapper lets go of its
            // component in the middle of its own call to it.
            if (reportEnd)
                callback(QStringLiteral("Terminated"));
            return {};
        }
        // The get has to be matched before the branch below, which takes any other kind as a write
        // and reads args.last(); a get without arguments has no last one.
        if (name == QLatin1String("SQLSelect") && kind == com::InvokeKind::PropertyGet)
            return sql;
        if (name == QLatin1String("SQLSelect")) {
            sql = args.last().toString();
            return {};
        }
        // Overwrites the caller's argument, so that a test can see whether the wrapper passed the
        // list itself or a copy.
        if (name == QLatin1String("Refresh") && !args.isEmpty())
            args[0] = QStringLiteral("written back");
        if (name == QLatin1String("Parent"))
            parent = args.isEmpty() ? QVariant() : args.last();
        return {};
    }
    // Calls the wrapper's callback <prefix>_<name>; returns the arguments as they came back.
    QVariantList callback(const QString& name, QVariantList args = {})
    {
        // Once the wrapper is released, lock() gives null and the arguments come back unchanged.
        // While it lives, invoke gets this function's own list by reference, so a cancel flag set
        // by a handler is in the list returned.
        if (auto r = raiser.lock())
            r->invoke(prefix_ + QLatin1Char('_') + name, com::InvokeKind::Method, args);
        return args;
    }
    // Weak, because the wrapper owns the component: a strong pointer back would keep both alive,
    // and the release tests would never see the wrapper end.
    std::weak_ptr<com::Object> raiser;
    QStringList log;
    QString sql;
    QVariant parent;
    int dones = 0;
    // False plays a component that counts Done but never reports its end, so the wrapper goes on
    // holding it.
    bool reportEnd = true;

private:
    // The part of a callback's name before the underscore: "Viewer" and "CommandClick" give
    // "Viewer_CommandClick", the form used in the slot tables.
    QString prefix_;
};

// Puts Component behind both class names while it lives. Declare it before the first wrapper: the
// factories capture this object, and the wrappers must be gone before it is.
struct Substitutes {
    // In order of creation, so made[0] belongs to the first wrapper of a test. The shared pointers
    // keep a component readable after its wrapper has dropped it.
    std::vector<std::shared_ptr<Component>> made;
    Substitutes()
    {
        for (const char* id : {"Kestrum.CViewer", "Kestrum.CDataView"}) {
            const QString prefix = QString::fromLatin1(id).endsWith(QLatin1String("CViewer")) ? QStringLiteral("Viewer")
                                                                                                : QStringLiteral("DataView");
            com::Registry::registerClass(QString::fromLatin1(id), [this, prefix] {
                made.push_back(std::make_shared<Component>(prefix));
                return made.back();
            });
        }
    }
    // The factories hold a pointer to this object and must not be called after it is gone, so the
    // real classes are registered again here.
    ~Substitutes() { inhouse::registerClasses(); }
};

} // namespace

TEST(GridViewTables, SlotsAreInOrderAndNameTheCallbacks)
{
    ASSERT_EQ(core::kViewerSlots.size(), 30u);
    // Position and slot number have to agree, so an entry added in the middle means renumbering
    // those after it.
    for (size_t i = 0; i < core::kViewerSlots.size(); ++i)
        EXPECT_EQ(core::kViewerSlots[i].slot, int(i));
    EXPECT_STREQ(core::kViewerSlots[27].member, "Viewer_CommandClick");
    EXPECT_STREQ(core::kViewerSlots[29].member, "Viewer_Terminated");
    for (size_t i = 0; i < core::kDataViewSlots.size(); ++i)
        EXPECT_EQ(core::kDataViewSlots[i].slot, int(i));
    int callbacks = 0;
    for (const auto& s : core::kDataViewSlots)
        callbacks += s.kind == core::GridViewSlot::Callback;
    EXPECT_EQ(callbacks, 8);
}

TEST(GridViews, ForwardByNameWithTheArgumentsByReference)
{
    Substitutes subs;
    auto conn = std::make_shared<Component>(QStringLiteral("x"));
    auto viewer = core::NewViewer(conn);
    ASSERT_EQ(subs.made.size(), 1u);
    Component& inner = *subs.made[0];
    EXPECT_EQ(inner.raiser.lock(), viewer) << "the component's EventRaiser is the wrapper";
    // Exactly one entry: creating the wrapper calls Initialize with the connection as its one
    // argument, and nothing else that is logged.
    EXPECT_EQ(inner.log, QStringList{"Initialize/1/1"});

    viewer->setSQLSelect(QStringLiteral("SELECT 1"));
    EXPECT_EQ(viewer->get(QStringLiteral("sqlselect")).toString(), "SELECT 1") << "names without regard to case";
    QVariantList args{QStringLiteral("in")};
    viewer->invoke(QStringLiteral("Refresh"), com::InvokeKind::Method, args);
    EXPECT_EQ(args[0].toString(), "written back");
    EXPECT_EQ(com::toObject(viewer->get(QStringLiteral("Viewer"))).get(), &inner);

    // Parent Set hands over the other wrapper's component.
    auto other = core::NewViewer(conn);
    viewer->putRef(QStringLiteral("Parent"), com::toVariant(other));
    EXPECT_EQ(com::toObject(inner.parent).get(), subs.made[1].get());

    // A member the component lacks fails at the component, not in the wrapper.
    EXPECT_THROW(viewer->call(QStringLiteral("NoSuchMember")), com::Error);
}

TEST(GridViews, EventsReachTheHandlersAndTheCancelFlagGoesBack)
{
    Substitutes subs;
    auto viewer = core::NewViewer(nullptr);
    Component& inner = *subs.made[0];
    QStringList seen;
    QObject::connect(viewer.get(), &core::CXViewer::CommandClick, [&](qint32 cmd, bool& cancel) {
        seen << QStringLiteral("CommandClick %1").arg(cmd);
        // Command 7 is cancelled and command 2 is not, so the two calls below show the flag coming
        // back both ways.
        cancel = cmd == 7;
    });
    QObject::connect(viewer.get(), &core::CXViewer::AfterCommandClick, [&](qint32 cmd) { seen << QStringLiteral("After %1").arg(cmd); });
    QObject::connect(viewer.get(), &core::CXViewer::GetGridProperties, [&] { seen << QStringLiteral("GetGridProperties"); });

    EXPECT_TRUE(inner.callback(QStringLiteral("CommandClick"), {7, false})[1].toBool());
    EXPECT_FALSE(inner.callback(QStringLiteral("CommandClick"), {2, false})[1].toBool());
    inner.callback(QStringLiteral("AfterCommandClick"), {2});
    inner.callback(QStringLiteral("GetGridProperties"));
    EXPECT_EQ(seen, (QStringList{"CommandClick 7", "CommandClick 2", "After 2", "GetGridProperties"}));

    auto dataView = core::NewDataView(nullptr);
    bool cancelled = false;
    // Sets the caller's flag and the local one together: the first shows the way back, the second
    // that the handler ran.
    QObject::connect(dataView.get(), &core::CXDataView::CommandClick, [&](qint32, bool& cancel) { cancel = cancelled = true; });
    EXPECT_TRUE(subs.made[1]->callback(QStringLiteral("CommandClick"), {1, false})[1].toBool());
    EXPECT_TRUE(cancelled);
}

TEST(GridViews, AfterTheComponentEndedDoneDoesNothingAndOtherMembersFail)
{
    Substitutes subs;
    auto viewer = core::NewViewer(nullptr);
    std::shared_ptr<Component> inner = subs.made[0];
    viewer->Done();
    EXPECT_EQ(inner->dones, 1);
    EXPECT_FALSE(viewer->holdsComponent()) << "Terminated dropped the component";
    // The count stays at 1 and nothing is thrown: Done on a wrapper without a component is
    // allowed, unlike the property write below.
    viewer->Done();
    EXPECT_EQ(inner->dones, 1);
    try {
        viewer->setSQLSelect(QStringLiteral("SELECT 1"));
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.code(), com::Error::ObjectNotSet);
    }
    viewer.reset();
    EXPECT_EQ(inner->dones, 1) << "a wrapper without its component calls nothing when released";
}

TEST(GridViews, ReleasingAWrapperThatHoldsItsComponentEndsItOnce)
{
    Substitutes subs;
    {
        auto viewer = core::NewViewer(nullptr);
        auto data = core::NewDataView(nullptr);
        // Done forwarded while held; a component that does not report its end stays held.
        subs.made[0]->reportEnd = false;
        viewer->Done();
        EXPECT_TRUE(viewer->holdsComponent());
    }
    // This component never reported its end, so the wrapper still held it and called Done again on
    // release. The data view was never told Done by the test, so release alone accounts for its
    // single call.
    EXPECT_EQ(subs.made[0]->dones, 2) << "once by Done, once on release";
    EXPECT_EQ(subs.made[1]->dones, 1);
    // The one reference left is the list in Substitutes: release lets go even of a component that
    // never raised Terminated.
    EXPECT_EQ(subs.made[0].use_count(), 1) << "dropped";
}

TEST(GridViews, RealComponentsBehindTheWrappers)
{
    inhouse::registerClasses();
    auto viewer = core::NewViewer(nullptr);
    QWidget form;
    auto* host = new QWidget(&form);
    viewer->Init(&form, host);
    int dressed = 0;
    QObject::connect(viewer.get(), &core::CXViewer::GetGridProperties, [&] {
        ++dressed;
        viewer->FlexGrid()->setFontName(QStringLiteral("Koodak"));
    });
    grid::FlexGrid* g = viewer->FlexGrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Rows(), 1);
    viewer->Done();
    EXPECT_FALSE(viewer->holdsComponent());
    // Neither fetching the grid nor ending the viewer raises GetGridProperties, so the handler
    // that sets the font has not run.
    EXPECT_EQ(dressed, 0);
}
