#pragma once
// The grid views of the report dialogs: CXViewer, the read-only grid view, and CXDataView,
// the editable data view. Each wraps one grid component of the in-house library
// ("Kestrum.CViewer", "Kestrum.CDataView"), made by ProgID when the wrapper is made, and
//
//   - forwards every member, by name, to the same-named member of the component, with the
//     same arguments (by reference: what the component writes back reaches the caller);
//   - answers the component's callbacks (Viewer_... / DataView_...) by raising its own
//     events, synchronously; a handler that sets the cancel flag of CommandClick hands True
//     back to the component;
//   - drops the component when it reports its end (Viewer_Terminated, DataView_Terminated);
//     from then on Done does nothing and every other member fails with com::Error
//     ObjectNotSet;
//   - when released while it still holds the component, calls the component's Done once
//     and drops it.
//
// The member tables, slot by slot, are data (kViewerSlots, kDataViewSlots); the late-bound
// member table of each wrapper is built from them. Events reach C++ handlers as Qt signals
// of the wrapper (connect them directly: the cancel flag is a reference).
//
// The component holds its EventRaiser (the wrapper) weakly, so releasing the wrapper's last
// reference does release it.

#include "platform/com/object.h"
#include "platform/db/recordset.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QWidget;

namespace zt::grid {
class FlexGrid;
}

namespace zt::core {

// One slot of a wrapper's member table.
struct GridViewSlot {
    enum Kind { Method, Get, Let, Set, Callback };
    enum Pass {
        Forward,          // the same member of the component, same arguments
        DoneWhileHeld,    // Done: forwarded only while the component is held
        Inner,            // the component itself (Viewer, DataView)
        ParentOfWrapper,  // Parent Set: the other wrapper's component becomes the Parent
        RaiseEvent,       // a callback raising the event of the same name
        Release,          // <prefix>_Terminated: drop the component
    };
    int slot;
    const char* member;
    Kind kind;
    Pass pass;
};

extern const std::vector<GridViewSlot> kViewerSlots;   // 30 slots, 0 to 29
extern const std::vector<GridViewSlot> kDataViewSlots; // in slot order

// What both wrappers share: the component, the forwarding and the end rules.
class GridViewWrapper : public QObject, public com::Object {
    Q_OBJECT
public:
    ~GridViewWrapper() override;

    // True while the component is held.
    bool holdsComponent() const { return bool(inner_); }
    com::ObjectPtr component() const { return inner_; }

    // C++ conveniences; each goes through the member table, as a late-bound caller does.
    void Initialize(const com::ObjectPtr& connection);
    void Done();
    void setDataSource(const db::Recordset& recordset);
    // The grid (the component's FlexGrid); com::Error when the component is gone.
    grid::FlexGrid* FlexGrid();
    QVariant FlexGridObject(); // the late-bound grid

protected:
    GridViewWrapper(QString progId, QString callbackPrefix, const std::vector<GridViewSlot>& slots);
    // Makes the component and sets its EventRaiser to this wrapper.
    void create();
    // The events; each subclass turns the callback into its own signal.
    virtual void raiseEvent(const QString& event, QVariantList& args) = 0;

    const QList<com::Member>& members() const override;

private:
    QVariant dispatch(const GridViewSlot& slot, com::InvokeKind kind, QVariantList& args);
    com::Object& requireComponent() const;

    QString progId_;
    QString prefix_;
    const std::vector<GridViewSlot>& slots_;
    com::ObjectPtr inner_;
    mutable QList<com::Member> members_;
};

class CXViewer : public GridViewWrapper {
    Q_OBJECT
public:
    static std::shared_ptr<CXViewer> create();
    QString className() const override { return QStringLiteral("CXViewer"); }

    void Init(QWidget* form, QWidget* host);
    void setSQLSelect(const QString& sql);
    void Refresh();

Q_SIGNALS:
    void CommandClick(qint32 command, bool& cancel);
    void AfterCommandClick(qint32 command);
    void GetGridProperties();

protected:
    void raiseEvent(const QString& event, QVariantList& args) override;

private:
    CXViewer();
};

class CXDataView : public GridViewWrapper {
    Q_OBJECT
public:
    static std::shared_ptr<CXDataView> create();
    QString className() const override { return QStringLiteral("CXDataView"); }

    // Init(host, three objects, option): the general warehouse report passes its grid host,
    // three empty references and 127.
    void Init(QWidget* host, const QVariant& o2, const QVariant& o3, const QVariant& o4, qint32 option);

Q_SIGNALS:
    void BindDBComponent(const QVariant& control);
    void FillDetailsWithData(const QVariant& details, QVariant& flag);
    void GetDataValidation(const QVariant& a, const QVariant& b);
    void CommandClick(qint32 command, bool& cancel);
    void AfterCommandClick(qint32 command);
    void GetGridProperties();
    void AfterSPExecute(qint32 number, const QVariant& object);

protected:
    void raiseEvent(const QString& event, QVariantList& args) override;

private:
    CXDataView();
};

// Make a wrapper and call its Initialize with the connection object (the dialogs pass
// gReportConn).
std::shared_ptr<CXViewer> NewViewer(const com::ObjectPtr& connection);
std::shared_ptr<CXDataView> NewDataView(const com::ObjectPtr& connection);

} // namespace zt::core
