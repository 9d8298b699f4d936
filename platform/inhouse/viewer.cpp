/*
 * Shows a recordset in a grid inside a host widget and reports to a callback object. The base
 * class owns the grid, which holds the data, and a view on it that init places in the host; the
 * data comes from a given recordset or from the query refresh builds, and both ways meet in fill.
 * Menu commands pass through commandClick, where the callback object may stop them. After done,
 * guarded calls fail with an error. The two concrete classes differ in event prefix and member
 * table, one of them adding names that only report themselves as unsupported.
 */
#include "platform/inhouse/viewer.h"

#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_object.h"
#include "platform/grid/flex_grid_view.h"
#include "platform/inhouse/args.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

namespace zt::inhouse {

namespace {

using K = com::InvokeKind;
// The invoke kinds as plain integers, so that the member table can combine them with |.
constexpr int Get = int(K::PropertyGet);
constexpr int Put = int(K::PropertyPut);
constexpr int PutRef = int(K::PropertyPutRef);
constexpr int Method = int(K::Method);

// The value of a property put is the last argument; a call without arguments yields Missing
// instead of reading an empty list.
QVariant lastArg(const QVariantList& a) { return a.isEmpty() ? com::missing() : a.last(); }

} // namespace

GridComponent::GridComponent(QString callbackPrefix) : prefix_(std::move(callbackPrefix)) {}

// Runs before the members are destroyed, so the view goes while the grid it shows still exists.
// The host may have deleted its child view earlier, hence the test.
GridComponent::~GridComponent()
{
    if (view_)
        delete view_.data();
}

// Guards the calls that need a living component. It also keeps flexGrid from quietly making a new
// grid after done has released the old one.
void GridComponent::requireAlive() const
{
    if (done_)
        throw com::Error(com::Error::ObjectNotSet, className(),
                         QStringLiteral("جدول %1 پايان يافته است (Object variable not set)").arg(className()));
}

void GridComponent::initialize(const com::ObjectPtr& connection)
{
    requireAlive();
    // Only kept here; refresh is the first to use it.
    connection_ = connection;
}

void GridComponent::init(QWidget* form, QWidget* host)
{
    requireAlive();
    // With a single widget given as the form, that widget becomes the host.
    if (!host)
        std::swap(form, host);
    if (!host)
        args::fail(com::Error::ObjectRequired, className(), QStringLiteral("محل نمايش جدول داده نشده است"));
    // Without a separate form, the window containing the host takes its place.
    form_ = form ? form : host->window();
    // An existing grid is kept, so data and settings made before init, or before a second init,
    // appear in the new view.
    if (!grid_)
        grid_ = std::make_unique<grid::FlexGrid>();
    delete view_.data();
    view_ = new grid::FlexGridView(grid_.get(), host);
    view_->setObjectName(QStringLiteral("FlexGrid"));
    // The tool tip events of a scroll area arrive at its viewport, so the filter sits there and
    // not on the view.
    view_->viewport()->installEventFilter(this);
    // A host that already has a layout keeps it and gets the view as one more item.
    if (!host->layout()) {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(view_);
    // Needs the view, since the actions are attached to it; a mask set before init takes effect
    // here.
    buildCommands();
    view_->show();
}

void GridComponent::buildCommands()
{
    // The mask is already stored, and init calls again once there is a view.
    if (!view_)
        return;
    for (QAction* a : view_->actions())
        view_->removeAction(a);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto add = [this](int command, const QString& caption) {
        // Command n is shown when bit n-1 of the mask is set: command 1 tests the value 1, command
        // 2 the value 2, command 3 the value 4.
        if (!(commandMask_ & (1 << (command - 1))))
            return;
        auto* action = new QAction(caption, view_);
        action->setObjectName(QStringLiteral("Command%1").arg(command));
        // The menu takes the same way as a direct call, so the callback object can stop it just as
        // well.
        connect(action, &QAction::triggered, this, [this, command] { commandClick(command); });
        view_->addAction(action);
    };
    add(CommandRefresh, QStringLiteral("بازخواني"));
    add(CommandPrint, QStringLiteral("چاپ"));
}

void GridComponent::setCommandMask(int mask)
{
    commandMask_ = mask;
    buildCommands();
}

grid::FlexGrid* GridComponent::flexGrid() const
{
    requireAlive();
    // Made on demand, so the grid can be set up or filled before init has given it a view.
    if (!grid_)
        const_cast<GridComponent*>(this)->grid_ = std::make_unique<grid::FlexGrid>();
    return grid_.get();
}

void GridComponent::fill(const db::Recordset& recordset)
{
    flexGrid()->setDataSource(recordset);
    // Set before the event, so a handler that reads State already sees 1, with the new rows in the
    // grid.
    state_ = 1;
    QVariantList none;
    raise(QStringLiteral("GetGridProperties"), none);
}

void GridComponent::setDataSource(const db::Recordset& recordset)
{
    requireAlive();
    fill(recordset);
}

// Joins the parts as they stand: "SELECT a FROM t", "a > 1" and "a" give "SELECT a FROM t WHERE a
// > 1 ORDER BY a". The keywords are added here, so the fields must not contain them; a blank part
// is left out with its keyword.
QString GridComponent::sql() const
{
    QString s = sqlSelect_;
    if (!sqlWhere_.trimmed().isEmpty())
        s += QStringLiteral(" WHERE ") + sqlWhere_;
    if (!sqlOrderBy_.trimmed().isEmpty())
        s += QStringLiteral(" ORDER BY ") + sqlOrderBy_;
    return s;
}

void GridComponent::refresh()
{
    requireAlive();
    if (sqlSelect_.trimmed().isEmpty())
        args::fail(com::Error::InvalidArgument, className(), QStringLiteral("پرسش جدول (SQLSelect) تعيين نشده است"));
    com::Object& conn = com::require(connection_, QStringLiteral("Connection"));
    // The connection object is asked by property name, so its class need not be known here. A
    // value of another type converts to a null pointer and is caught below.
    const auto db = conn.get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
    if (!db)
        args::fail(com::Error::ObjectNotSet, className(), QStringLiteral("اتصال جدول به پايگاه داده برقرار نيست"));
    fill(db->openRecordset(sql(), db::adOpenStatic, db::adLockReadOnly));
}

void GridComponent::raise(const QString& name, QVariantList& args)
{
    // The callback object is held weakly: the component does not keep it alive, and once it is
    // gone events are dropped. Locking keeps it in existence for the length of the call.
    if (com::ObjectPtr r = raiser_.lock())
        r->invoke(prefix_ + QLatin1Char('_') + name, K::Method, args);
}

bool GridComponent::commandClick(int command)
{
    requireAlive();
    // The second value is the cancel flag. The list is passed by reference, so what the handler
    // writes into it can be read back.
    QVariantList before{qint32(command), false};
    raise(QStringLiteral("CommandClick"), before);
    // A stopped command has no effect and raises no AfterCommandClick.
    if (com::toBoolean(before.value(1)))
        return false;
    switch (command) {
    case CommandRefresh:
        // A grid filled through DataSource may have no query; the command then does nothing, where
        // refresh itself would throw.
        if (!sqlSelect_.trimmed().isEmpty())
            refresh();
        break;
    case CommandPrint:
        flexGrid()->PrintGrid(viewName_, true);
        break;
    // Other numbers have no action of their own but still raise both events, so the callback
    // object can carry them out.
    default: break;
    }
    QVariantList after{qint32(command)};
    raise(QStringLiteral("AfterCommandClick"), after);
    return true;
}

void GridComponent::done()
{
    if (done_)
        return;
    // Set before anything is released, so a handler of Terminated that calls Done again returns at
    // once.
    done_ = true;
    // The view goes before the grid it displays.
    delete view_.data();
    grid_.reset();
    connection_.reset();
    state_ = 0;
    QVariantList none;
    // Raised last, when the grid and the connection are already released; a handler calling a
    // guarded member gets the ObjectNotSet error.
    raise(QStringLiteral("Terminated"), none);
}

bool GridComponent::eventFilter(QObject* watched, QEvent* event)
{
    if (cellTextInTooltip_ && view_ && watched == view_->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event was sent to the viewport, so its position is already in the coordinates
        // indexAt expects.
        const QModelIndex index = view_->indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, view_->viewport());
        // Handled here, so the view does not go on to show a tool tip of its own.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Builds the member table shared by both classes. Ids are dealt out from 1 in the order of the add
// calls, so a member inserted in the middle renumbers those after it. The handlers keep a plain
// pointer to this component and must not outlive it.
QList<com::Member> GridComponent::commonMembers()
{
    auto* self = this;
    QList<com::Member> m;
    int id = 1;
    auto add = [&](const char* name, int kinds, std::function<QVariant(K, QVariantList&)> h) {
        m.append(com::Member{QString::fromLatin1(name), id++, kinds, std::move(h)});
    };
    // One handler serves the text properties, with a pointer to member naming the field.
    auto text = [&](const char* name, QString GridComponent::*field) {
        add(name, Get | Put, [self, field](K k, QVariantList& a) -> QVariant {
            self->requireAlive();
            if (k == K::PropertyGet)
                return self->*field;
            self->*field = args::text(lastArg(a));
            return {};
        });
    };
    add("Initialize", Method, [self](K, QVariantList& a) -> QVariant {
        self->initialize(com::toObject(args::at(a, 0)));
        return {};
    });
    // Calls done without the guard, so a repeated Done is ignored instead of failing.
    add("Done", Method, [self](K, QVariantList&) -> QVariant { self->done(); return {}; });
    add("EventRaiser", Get | Put | PutRef, [self](K k, QVariantList& a) -> QVariant {
        if (k == K::PropertyGet)
            return com::toVariant(self->eventRaiser());
        self->setEventRaiser(com::toObject(lastArg(a)));
        return {};
    });
    add("Parent", Get | Put | PutRef, [self](K k, QVariantList& a) -> QVariant {
        self->requireAlive();
        if (k == K::PropertyGet)
            return self->parent_;
        self->parent_ = lastArg(a);
        return {};
    });
    text("SQLSelect", &GridComponent::sqlSelect_);
    text("SQLWhere", &GridComponent::sqlWhere_);
    text("SQLOrderBy", &GridComponent::sqlOrderBy_);
    text("SQLRows", &GridComponent::sqlRows_);
    text("ViewName", &GridComponent::viewName_);
    add("SQL", Get, [self](K, QVariantList&) -> QVariant { self->requireAlive(); return self->sql(); });
    add("Grid", Get, [self](K, QVariantList&) -> QVariant {
        self->requireAlive();
        // Null until Init has made the view.
        return QVariant::fromValue<QObject*>(self->view_.data());
    });
    add("FlexGrid", Get, [self](K, QVariantList&) -> QVariant { return grid::FlexGridObject::wrap(self->flexGrid()); });
    add("State", Get, [self](K, QVariantList&) -> QVariant { self->requireAlive(); return qint32(self->state_); });
    add("AccessRight", Get | Put, [self](K k, QVariantList& a) -> QVariant {
        self->requireAlive();
        if (k == K::PropertyGet)
            return self->accessRight_;
        self->accessRight_ = qint32(args::number(lastArg(a), self->className(), QStringLiteral("AccessRight")));
        return {};
    });
    add("CellTextInTooltip", Get | Put, [self](K k, QVariantList& a) -> QVariant {
        self->requireAlive();
        if (k == K::PropertyGet)
            return self->cellTextInTooltip_;
        self->cellTextInTooltip_ = args::boolean(lastArg(a));
        return {};
    });
    add("Init", Method, [self](K, QVariantList& a) -> QVariant {
        // The form and the host: the last widget given is the host.
        QList<QWidget*> widgets;
        for (const QVariant& v : a)
            if (QWidget* w = args::widget(v))
                widgets.append(w);
        QWidget* host = widgets.isEmpty() ? nullptr : widgets.last();
        // Two or more widgets give the first as form and the last as host; with one, init finds
        // the form itself.
        QWidget* form = widgets.size() > 1 ? widgets.first() : nullptr;
        // A plain number among the arguments is the command mask; of several, the last one counts.
        // It is set before init, which builds the menu from it.
        for (const QVariant& v : a)
            if (!args::absent(v) && !args::object(v) && !com::holdsObject(v) && com::isNumeric(v))
                self->setCommandMask(int(com::toInt32(v)));
        self->init(form, host);
        return {};
    });
    add("Refresh", Method, [self](K, QVariantList&) -> QVariant { self->refresh(); return {}; });
    add("DataSource", Put | PutRef, [self](K, QVariantList& a) -> QVariant {
        const QVariant v = lastArg(a);
        // The type must match exactly; anything else is refused before the grid is touched.
        if (v.metaType() != QMetaType::fromType<db::Recordset>())
            args::fail(com::Error::TypeMismatch, self->className(), QStringLiteral("منبع داده جدول بايد يك مجموعه ركورد باشد"));
        self->setDataSource(v.value<db::Recordset>());
        return {};
    });
    add("PrintGrid", Method, [self](K, QVariantList&) -> QVariant {
        // Prints as the menu command does, but without raising the two command events.
        return self->flexGrid()->PrintGrid(self->viewName_, true);
    });
    return m;
}

CViewer::CViewer() : GridComponent(QStringLiteral("Viewer")) {}

const QList<com::Member>& CViewer::members() const
{
    // Filled at first use and not in the constructor; commonMembers is not const because its
    // handlers change the component.
    if (members_.isEmpty())
        members_ = const_cast<CViewer*>(this)->commonMembers();
    return members_;
}

CDataView::CDataView() : GridComponent(QStringLiteral("DataView")) {}

// The names CDataView recognises only to refuse, so a caller gets an error naming the member and
// the class.
const QStringList& CDataView::unsupportedMembers()
{
    static const QStringList names = {
        QStringLiteral("InsertSPName"), QStringLiteral("UpdateSPName"), QStringLiteral("DeleteSPName"),
        QStringLiteral("picDetails"), QStringLiteral("IgnoreDefaultAction"), QStringLiteral("DetailsNormalColor"),
        QStringLiteral("DetailsDeleteColor"), QStringLiteral("DetailsEditColor"), QStringLiteral("DetailsNewColor"),
        QStringLiteral("FetchInterval"), QStringLiteral("Refreshed"), QStringLiteral("Fields"),
        QStringLiteral("TableName"), QStringLiteral("EditInGrid"), QStringLiteral("EditStarted"),
        QStringLiteral("CommandEnabled"), QStringLiteral("CommandVisible"), QStringLiteral("DetailBackGround"),
        QStringLiteral("SettingID"), QStringLiteral("DeleteYesNo"), QStringLiteral("IsVirtual"),
        QStringLiteral("LoadPK"), QStringLiteral("ID"), QStringLiteral("CurrentKey"), QStringLiteral("Delete"),
        QStringLiteral("DeleteRecord"), QStringLiteral("Edit"), QStringLiteral("AddNew"), QStringLiteral("Save"),
        QStringLiteral("CanLostFocus"), QStringLiteral("FetchCurRecord"), QStringLiteral("AddJoin"),
        QStringLiteral("FilterCtrl"), QStringLiteral("FilterRows"), QStringLiteral("FilterBackColor"),
        QStringLiteral("Enabled"), QStringLiteral("FieldText"), QStringLiteral("FieldValue"),
        QStringLiteral("DataRows"), QStringLiteral("BatchModifyStarted"), QStringLiteral("ReportCtrl"),
        QStringLiteral("BatchAbort"), QStringLiteral("BatchSave"), QStringLiteral("OnBatchRecord"),
        QStringLiteral("InBatchSave"), QStringLiteral("DeleteQuestion"), QStringLiteral("BatchDeleteColor"),
        QStringLiteral("BatchUpdateColor"), QStringLiteral("BatchInsertColor"), QStringLiteral("BatchModify"),
        QStringLiteral("GetKeyRow"), QStringLiteral("ShowFilter"), QStringLiteral("PrintWithParent"),
        QStringLiteral("RowState"), QStringLiteral("BatchSaveQuestion"), QStringLiteral("BatchAbortQuestion"),
    };
    return names;
}

const QList<com::Member>& CDataView::members() const
{
    if (!members_.isEmpty())
        return members_;
    members_ = const_cast<CDataView*>(this)->commonMembers();
    // Starts well above the ids commonMembers deals out, so the two ranges stay apart.
    int id = 1000;
    const QString cls = className();
    for (const QString& name : unsupportedMembers()) {
        // All four kinds are accepted, so reading, assigning and calling alike reach the error.
        // The name is captured by value, as the handler outlives the loop.
        members_.append(com::Member{name, id++, Get | Put | PutRef | Method, [name, cls](K, QVariantList&) -> QVariant {
            throw com::Error(com::Error::NotImplemented, cls,
                             QStringLiteral("عضو «%1» در %2 اين نسخه پشتيباني نمي شود").arg(name, cls));
        }});
    }
    return members_;
}

void registerGridComponents()
{
    // Each creation by ProgID gets a component of its own, with its own grid and state.
    com::Registry::registerClass(QString::fromLatin1(CViewer::ProgId), [] { return std::make_shared<CViewer>(); });
    com::Registry::registerClass(QString::fromLatin1(CDataView::ProgId), [] { return std::make_shared<CDataView>(); });
}

} // namespace zt::inhouse
