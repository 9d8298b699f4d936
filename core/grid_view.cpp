/*
 * Presents two grid components, a viewer and a data view, as late-bound objects whose members are
 * described by tables. members() turns a table into one callable entry per name, and a call on an
 * entry picks the matching row and goes to dispatch, which forwards it to the held component,
 * answers it itself or raises a signal. create() must run first, because it makes the component
 * and registers the wrapper as the receiver of its events. Events come back through the callback
 * rows, and the Terminated row drops the component, after which forwarded calls fail. The typed
 * methods use the same members by name.
 */
#include "core/grid_view.h"

#include "platform/com/variant.h"
#include "platform/grid/flex_grid_object.h"

#include <QWidget>

namespace zt::core {

using S = GridViewSlot;

// A row holds slot number, member name, kind of call and the way dispatch handles it. Property
// names may stand in two rows, one for writing and one for reading, which members() joins into one
// entry. Callback names must start with the wrapper's prefix and an underscore, since dispatch
// cuts that part off.
const std::vector<GridViewSlot> kViewerSlots = {
    {0, "Initialize", S::Method, S::Forward},
    {1, "Done", S::Method, S::DoneWhileHeld},
    {2, "Viewer", S::Get, S::Inner},
    {3, "Parent", S::Set, S::ParentOfWrapper},
    {4, "Parent", S::Get, S::Forward},
    {5, "SQLSelect", S::Let, S::Forward},
    {6, "SQLSelect", S::Get, S::Forward},
    {7, "SQLWhere", S::Let, S::Forward},
    {8, "SQLWhere", S::Get, S::Forward},
    {9, "SQLOrderBy", S::Let, S::Forward},
    {10, "SQLOrderBy", S::Get, S::Forward},
    {11, "SQLRows", S::Let, S::Forward},
    {12, "SQLRows", S::Get, S::Forward},
    {13, "SQL", S::Get, S::Forward},
    {14, "Grid", S::Get, S::Forward},
    {15, "FlexGrid", S::Get, S::Forward},
    {16, "ViewName", S::Let, S::Forward},
    {17, "ViewName", S::Get, S::Forward},
    {18, "State", S::Get, S::Forward},
    {19, "AccessRight", S::Let, S::Forward},
    {20, "AccessRight", S::Get, S::Forward},
    {21, "CellTextInTooltip", S::Let, S::Forward},
    {22, "CellTextInTooltip", S::Get, S::Forward},
    {23, "Init", S::Method, S::Forward},
    {24, "Refresh", S::Method, S::Forward},
    {25, "DataSource", S::Set, S::Forward},
    {26, "Viewer_AfterCommandClick", S::Callback, S::RaiseEvent},
    {27, "Viewer_CommandClick", S::Callback, S::RaiseEvent},
    {28, "Viewer_GetGridProperties", S::Callback, S::RaiseEvent},
    {29, "Viewer_Terminated", S::Callback, S::Release},
};

// Follows the same rules as the viewer's table. A new row that raises an event also needs a branch
// in CXDataView::raiseEvent or raiseCommonEvent, otherwise the event is dropped without a signal.
const std::vector<GridViewSlot> kDataViewSlots = {
    {0, "Initialize", S::Method, S::Forward},
    {1, "Done", S::Method, S::DoneWhileHeld},
    {2, "DataView", S::Get, S::Inner},
    {3, "Parent", S::Set, S::ParentOfWrapper},
    {4, "Parent", S::Get, S::Forward},
    {5, "InsertSPName", S::Let, S::Forward},
    {6, "InsertSPName", S::Get, S::Forward},
    {7, "UpdateSPName", S::Let, S::Forward},
    {8, "UpdateSPName", S::Get, S::Forward},
    {9, "DeleteSPName", S::Let, S::Forward},
    {10, "DeleteSPName", S::Get, S::Forward},
    {11, "picDetails", S::Set, S::Forward},
    {12, "picDetails", S::Get, S::Forward},
    {13, "IgnoreDefaultAction", S::Let, S::Forward},
    {14, "IgnoreDefaultAction", S::Get, S::Forward},
    {15, "DetailsNormalColor", S::Let, S::Forward},
    {16, "DetailsNormalColor", S::Get, S::Forward},
    {17, "DetailsDeleteColor", S::Let, S::Forward},
    {18, "DetailsDeleteColor", S::Get, S::Forward},
    {19, "DetailsEditColor", S::Let, S::Forward},
    {20, "DetailsEditColor", S::Get, S::Forward},
    {21, "DetailsNewColor", S::Let, S::Forward},
    {22, "DetailsNewColor", S::Get, S::Forward},
    {23, "FetchInterval", S::Let, S::Forward},
    {24, "FetchInterval", S::Get, S::Forward},
    {25, "Refreshed", S::Get, S::Forward},
    {26, "SQLWhere", S::Let, S::Forward},
    {27, "SQLWhere", S::Get, S::Forward},
    {28, "SQLOrderBy", S::Let, S::Forward},
    {29, "SQLOrderBy", S::Get, S::Forward},
    {30, "SQLRows", S::Let, S::Forward},
    {31, "SQLRows", S::Get, S::Forward},
    {32, "SQL", S::Get, S::Forward},
    {33, "Grid", S::Get, S::Forward},
    {34, "FlexGrid", S::Get, S::Forward},
    {35, "Fields", S::Get, S::Forward},
    {36, "TableName", S::Let, S::Forward},
    {37, "TableName", S::Get, S::Forward},
    {38, "EditInGrid", S::Let, S::Forward},
    {39, "EditInGrid", S::Get, S::Forward},
    {40, "EditStarted", S::Get, S::Forward},
    {41, "CommandEnabled", S::Let, S::Forward},
    {42, "CommandEnabled", S::Get, S::Forward},
    {43, "CommandVisible", S::Let, S::Forward},
    {44, "CommandVisible", S::Get, S::Forward},
    {45, "State", S::Get, S::Forward},
    {46, "AccessRight", S::Let, S::Forward},
    {47, "AccessRight", S::Get, S::Forward},
    {48, "DetailBackGround", S::Let, S::Forward},
    {49, "DetailBackGround", S::Get, S::Forward},
    {50, "SettingID", S::Let, S::Forward},
    {51, "SettingID", S::Get, S::Forward},
    {52, "DeleteYesNo", S::Get, S::Forward},
    {53, "CellTextInTooltip", S::Let, S::Forward},
    {54, "CellTextInTooltip", S::Get, S::Forward},
    {55, "IsVirtual", S::Let, S::Forward},
    {56, "IsVirtual", S::Get, S::Forward},
    {57, "LoadPK", S::Let, S::Forward},
    {58, "LoadPK", S::Get, S::Forward},
    {59, "ID", S::Get, S::Forward},
    {60, "CurrentKey", S::Let, S::Forward},
    {61, "CurrentKey", S::Get, S::Forward},
    {62, "Init", S::Method, S::Forward},
    {63, "Refresh", S::Method, S::Forward},
    {64, "Delete", S::Method, S::Forward},
    {65, "DeleteRecord", S::Get, S::Forward},
    {66, "Edit", S::Method, S::Forward},
    {67, "AddNew", S::Method, S::Forward},
    {68, "Save", S::Get, S::Forward},
    {69, "CanLostFocus", S::Get, S::Forward},
    {70, "FetchCurRecord", S::Method, S::Forward},
    {71, "AddJoin", S::Method, S::Forward},
    {72, "FilterCtrl", S::Get, S::Forward},
    {73, "FilterRows", S::Method, S::Forward},
    {74, "PrintGrid", S::Method, S::Forward},
    {75, "DataView_AfterCommandClick", S::Callback, S::RaiseEvent},
    {76, "DataView_BindDBComponent", S::Callback, S::RaiseEvent},
    {77, "DataView_CommandClick", S::Callback, S::RaiseEvent},
    {78, "DataView_FillDetailsWithData", S::Callback, S::RaiseEvent},
    {79, "DataView_GetDataValidation", S::Callback, S::RaiseEvent},
    {80, "DataView_GetGridProperties", S::Callback, S::RaiseEvent},
    {81, "DataView_AfterSPExecute", S::Callback, S::RaiseEvent},
    {82, "DataView_Terminated", S::Callback, S::Release},
    {83, "FilterBackColor", S::Let, S::Forward},
    {84, "FilterBackColor", S::Get, S::Forward},
    {85, "Enabled", S::Let, S::Forward},
    {86, "Enabled", S::Get, S::Forward},
    {87, "FieldText", S::Let, S::Forward},
    {88, "FieldText", S::Get, S::Forward},
    {89, "FieldValue", S::Let, S::Forward},
    {90, "FieldValue", S::Get, S::Forward},
    {91, "DataRows", S::Get, S::Forward},
    {92, "SQLSelect", S::Let, S::Forward},
    {93, "SQLSelect", S::Get, S::Forward},
    {94, "ViewName", S::Let, S::Forward},
    {95, "ViewName", S::Get, S::Forward},
    {96, "BatchModifyStarted", S::Get, S::Forward},
    {97, "ReportCtrl", S::Get, S::Forward},
    {98, "DataSource", S::Set, S::Forward},
    {99, "BatchAbort", S::Get, S::Forward},
    {100, "BatchSave", S::Get, S::Forward},
    {101, "OnBatchRecord", S::Get, S::Forward},
    {102, "InBatchSave", S::Get, S::Forward},
    {103, "DeleteQuestion", S::Let, S::Forward},
    {104, "DeleteQuestion", S::Get, S::Forward},
    {105, "BatchDeleteColor", S::Let, S::Forward},
    {106, "BatchDeleteColor", S::Get, S::Forward},
    {107, "BatchUpdateColor", S::Let, S::Forward},
    {108, "BatchUpdateColor", S::Get, S::Forward},
    {109, "BatchInsertColor", S::Let, S::Forward},
    {110, "BatchInsertColor", S::Get, S::Forward},
    {111, "BatchModify", S::Let, S::Forward},
    {112, "BatchModify", S::Get, S::Forward},
    {113, "GetKeyRow", S::Get, S::Forward},
    {114, "ShowFilter", S::Method, S::Forward},
    {115, "PrintWithParent", S::Let, S::Forward},
    {116, "PrintWithParent", S::Get, S::Forward},
    {117, "RowState", S::Get, S::Forward},
    {118, "BatchSaveQuestion", S::Let, S::Forward},
    {119, "BatchSaveQuestion", S::Get, S::Forward},
    {120, "BatchAbortQuestion", S::Let, S::Forward},
    {121, "BatchAbortQuestion", S::Get, S::Forward},
};

namespace {

using K = com::InvokeKind;

com::InvokeKind invokeKindOf(GridViewSlot::Kind kind)
{
    switch (kind) {
    case S::Get: return K::PropertyGet;
    case S::Let: return K::PropertyPut;
    case S::Set: return K::PropertyPutRef;
    // Methods and callbacks both end here, because the component delivers an event as an ordinary
    // method call on the wrapper.
    default: return K::Method;
    }
}

// The events both wrappers have, turned into the wrapper's signals; false for any other event.
template <class Wrapper>
bool raiseCommonEvent(Wrapper& w, const QString& event, QVariantList& args)
{
    if (event == QLatin1String("CommandClick")) {
        // The flag starts from the second argument and is written back to the same place after the
        // signal, where the caller can read it. With fewer than two arguments it starts as false
        // and nothing is written back.
        bool cancel = args.size() > 1 && com::toBoolean(args[1]);
        Q_EMIT w.CommandClick(com::toInt32(args.value(0)), cancel);
        if (args.size() > 1)
            args[1] = cancel;
    } else if (event == QLatin1String("AfterCommandClick")) {
        // value(0) gives an invalid variant when the list is empty, where indexing would go out of
        // range.
        Q_EMIT w.AfterCommandClick(com::toInt32(args.value(0)));
    } else if (event == QLatin1String("GetGridProperties")) {
        Q_EMIT w.GetGridProperties();
    } else {
        return false;
    }
    return true;
}

} // namespace

// dispatch compares the address of slots_ with kViewerSlots to tell the two wrappers apart, so the
// table itself must be passed here and not a copy.
GridViewWrapper::GridViewWrapper(QString progId, QString callbackPrefix, const std::vector<GridViewSlot>& slots)
    : progId_(std::move(progId)), prefix_(std::move(callbackPrefix)), slots_(slots) {}

GridViewWrapper::~GridViewWrapper()
{
    // Released while still holding the component: end it once, then drop it. A destructor
    // cannot report a failure of the component's Done.
    if (com::ObjectPtr inner = std::move(inner_)) {
        try {
            inner->call(QStringLiteral("Done"));
        } catch (...) {
        }
    }
}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// wrapper.
void GridViewWrapper::create()
{
    inner_ = com::Registry::create(progId_);
    // From here on the component has the wrapper as its event receiver and can call the callback
    // rows.
    inner_->putRef(QStringLiteral("EventRaiser"), com::toVariant(shared_from_this()));
}

// Throws before create() and after the Terminated callback, when no component is held. dispatch
// mostly uses it as a check and calls through its own reference.
com::Object& GridViewWrapper::requireComponent() const
{
    if (!inner_)
        throw com::Error(com::Error::ObjectNotSet, className(),
                         QStringLiteral("جدول %1 پايان يافته است (Object variable not set)").arg(className()));
    return *inner_;
}

const QList<com::Member>& GridViewWrapper::members() const
{
    // The list is built on the first request and then reused, so later changes to a table would
    // not show up in it.
    if (!members_.isEmpty())
        return members_;
    // The handlers keep this plain pointer. They live in the wrapper's own list, so an entry
    // copied out of it must not be called after the wrapper is gone.
    auto* self = const_cast<GridViewWrapper*>(this);
    for (const GridViewSlot& s : slots_) {
        const QString name = QString::fromLatin1(s.member);
        // Kinds are bit flags. In the viewer's table SQLSelect has a Let row and a Get row, so its
        // one entry accepts put, reference put and get.
        int kinds = int(invokeKindOf(s.kind));
        if (s.kind == S::Let)
            kinds |= int(K::PropertyPutRef); // a reference put of a plain value assigns it too
        // The reverse case: a plain put on a reference property such as Parent is accepted as
        // well.
        if (s.kind == S::Set)
            kinds |= int(K::PropertyPut);
        auto same = std::find_if(members_.begin(), members_.end(),
                                 [&](const com::Member& m) { return m.name == name; });
        if (same != members_.end()) {
            // A later row of the same name only adds its kinds; the entry keeps the id from the
            // first row, which is 0x60030005 for the viewer's SQLSelect.
            same->kinds |= kinds;
            continue;
        }
        members_.append(com::Member{name, 0x60030000 + s.slot, kinds, [self, name](K kind, QVariantList& args) -> QVariant {
            // The slot of this name that answers this kind of call.
            const GridViewSlot* chosen = nullptr;
            for (const GridViewSlot& t : self->slots_) {
                if (name != QLatin1String(t.member))
                    continue;
                const K k = invokeKindOf(t.kind);
                // An exact match wins and ends the search. Next comes the other form of put, and
                // failing that the first row of the name. Reading Parent first takes the Set row
                // as a fallback and then replaces it with the Get row; a plain put on Parent stays
                // with the Set row.
                if (k == kind || (kind == K::PropertyPut && k == K::PropertyPutRef)
                    || (kind == K::PropertyPutRef && k == K::PropertyPut) || !chosen)
                    chosen = &t;
                if (k == kind)
                    break;
            }
            // chosen cannot be null here, because the name was taken from this same table and the
            // first row that bears it is accepted.
            return self->dispatch(*chosen, kind, args);
        }});
    }
    return members_;
}

// Carries out one call according to the row's pass value. The cases that need a component check
// for it with requireComponent, while Done, events and the release also work without one.
QVariant GridViewWrapper::dispatch(const GridViewSlot& slot, com::InvokeKind kind, QVariantList& args)
{
    const QString name = QString::fromLatin1(slot.member);
    switch (slot.pass) {
    case S::DoneWhileHeld:
        // Done without a component does nothing, so it may be called again. The local reference
        // keeps the component alive if its Terminated callback empties inner_ during the call.
        if (com::ObjectPtr keep = inner_)
            keep->invoke(name, K::Method, args);
        return {};
    case S::Inner:
        // Makes reading the inner component fail after it has ended, instead of returning an empty
        // object.
        requireComponent();
        return com::toVariant(inner_);
    case S::ParentOfWrapper: {
        com::ObjectPtr keep = inner_;
        requireComponent();
        // The assigned value is the last argument of a put. An empty list is treated like
        // assigning nothing.
        com::ObjectPtr other = com::toObject(args.isEmpty() ? QVariant() : args.last());
        // The caller passes a wrapper as parent, but the component needs the component inside it,
        // so that is read through the parent's Viewer or DataView property. The parent must
        // therefore offer the same property as this wrapper; no parent gives an empty object.
        QVariant otherComponent = other ? other->get(&slots_ == &kViewerSlots ? QStringLiteral("Viewer")
                                                                            : QStringLiteral("DataView"))
                                        : com::toVariant(nullptr);
        QVariantList put{otherComponent};
        // Sent as a reference put even when the caller used a plain put, and with a new list, so
        // the caller's arguments stay unchanged.
        keep->invoke(name, K::PropertyPutRef, put);
        return {};
    }
    case S::RaiseEvent:
        // Removes the prefix and the underscore: "Viewer_CommandClick" with a prefix of 6
        // characters is cut at 7 and leaves "CommandClick".
        raiseEvent(name.mid(prefix_.size() + 1), args);
        return {};
    case S::Release:
        // Only the wrapper's reference is dropped. A call still running in dispatch holds its own,
        // so the component outlives this callback until that call returns.
        inner_.reset();
        return {};
    case S::Forward:
        break;
    }
    // Keep the component alive through the call: its own callbacks may drop the wrapper's
    // reference while it runs.
    com::ObjectPtr keep = inner_;
    requireComponent();
    // The caller's kind of call is passed on, not the one in the row, so a reference put on a Let
    // property reaches the component as a reference put.
    return keep->invoke(name, kind, args);
}

void GridViewWrapper::Initialize(const com::ObjectPtr& connection) { call(QStringLiteral("Initialize"), {com::toVariant(connection)}); }

void GridViewWrapper::Done() { call(QStringLiteral("Done")); }

void GridViewWrapper::setDataSource(const db::Recordset& recordset)
{
    // Uses a reference put to match the Set row of DataSource, which both tables contain.
    putRef(QStringLiteral("DataSource"), QVariant::fromValue(recordset));
}

QVariant GridViewWrapper::FlexGridObject() { return get(QStringLiteral("FlexGrid")); }

grid::FlexGrid* GridViewWrapper::FlexGrid()
{
    // gridOf gives null when the value holds no grid. That becomes an error here, so callers can
    // use the returned pointer without a null test.
    grid::FlexGrid* g = grid::FlexGridObject::gridOf(FlexGridObject());
    if (!g)
        throw com::Error(com::Error::ObjectNotSet, className(), QStringLiteral("جدول نمايش وجود ندارد"));
    return g;
}

// ---- CXViewer -------------------------------------------------------------------------

CXViewer::CXViewer() : GridViewWrapper(QStringLiteral("Kestrum.CViewer"), QStringLiteral("Viewer"), kViewerSlots) {}

std::shared_ptr<CXViewer> CXViewer::create()
{
    // The shared_ptr must own the wrapper before the next line, which calls shared_from_this. The
    // qualified name is needed there because this static create hides the one of the base class.
    std::shared_ptr<CXViewer> v(new CXViewer);
    v->GridViewWrapper::create();
    return v;
}

void CXViewer::Init(QWidget* form, QWidget* host)
{
    // Both widgets travel as QObject pointers, form first and host second; the data view's Init
    // has no form argument and starts with the host.
    call(QStringLiteral("Init"), {QVariant::fromValue<QObject*>(form), QVariant::fromValue<QObject*>(host)});
}

void CXViewer::setSQLSelect(const QString& sql) { put(QStringLiteral("SQLSelect"), sql); }

void CXViewer::Refresh() { call(QStringLiteral("Refresh")); }

void CXViewer::raiseEvent(const QString& event, QVariantList& args)
{
    // The result is not needed: the viewer has no events beyond the common ones, so an unknown
    // name is ignored.
    raiseCommonEvent(*this, event, args);
}

// ---- CXDataView -----------------------------------------------------------------------

CXDataView::CXDataView()
    : GridViewWrapper(QStringLiteral("Kestrum.CDataView"), QStringLiteral("DataView"), kDataViewSlots) {}

std::shared_ptr<CXDataView> CXDataView::create()
{
    // Follows the same order as CXViewer::create: ownership first, then the component.
    std::shared_ptr<CXDataView> v(new CXDataView);
    v->GridViewWrapper::create();
    return v;
}

void CXDataView::Init(QWidget* host, const QVariant& o2, const QVariant& o3, const QVariant& o4, qint32 option)
{
    // The three variants are passed on as they are, between the host and the option, and their
    // order must be kept.
    call(QStringLiteral("Init"), {QVariant::fromValue<QObject*>(host), o2, o3, o4, option});
}

void CXDataView::raiseEvent(const QString& event, QVariantList& args)
{
    // The common events are tried first; the branches below handle the four that only the data
    // view raises.
    if (raiseCommonEvent(*this, event, args))
        return;
    if (event == QLatin1String("BindDBComponent")) {
        Q_EMIT BindDBComponent(args.value(0));
    } else if (event == QLatin1String("FillDetailsWithData")) {
        // Fills the list up to two entries so that both can be indexed. The signal gets the
        // entries of the list itself, not the copies that value() would give.
        while (args.size() < 2)
            args.append(QVariant());
        Q_EMIT FillDetailsWithData(args[0], args[1]);
    } else if (event == QLatin1String("GetDataValidation")) {
        Q_EMIT GetDataValidation(args.value(0), args.value(1));
    } else if (event == QLatin1String("AfterSPExecute")) {
        // A missing first argument is converted from an invalid variant, and a missing second one
        // is passed on as such.
        Q_EMIT AfterSPExecute(com::toInt32(args.value(0)), args.value(1));
    }
}

// ---- factories ------------------------------------------------------------------------

std::shared_ptr<CXViewer> NewViewer(const com::ObjectPtr& connection)
{
    auto v = CXViewer::create();
    // Initialize is forwarded to the component, so it can only follow create().
    v->Initialize(connection);
    return v;
}

std::shared_ptr<CXDataView> NewDataView(const com::ObjectPtr& connection)
{
    auto v = CXDataView::create();
    // An error from Initialize goes to the caller, who then receives no wrapper.
    v->Initialize(connection);
    return v;
}

} // namespace zt::core
