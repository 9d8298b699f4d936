#pragma once
// The grid components of the in-house library: CViewer (ProgID "Kestrum.CViewer"), the
// read-only grid view, and CDataView ("Kestrum.CDataView"), the editable data view, of which
// only what the report dialogs use is provided.
//
// A component shows one flex grid (platform/grid) inside a host widget and reports to the
// object set as its EventRaiser by calling that object's callback methods late-bound:
//
//   <prefix>_GetGridProperties()          after every fill of the grid (DataSource, Refresh),
//                                         so that the owner can dress the new columns
//   <prefix>_CommandClick(cmd, cancel)    before a command runs; cancel is passed by
//                                         reference, and True returned in it stops the command
//   <prefix>_AfterCommandClick(cmd)       after a command ran
//   <prefix>_Terminated()                 when Done has ended the component
//
// where <prefix> is "Viewer" or "DataView". The EventRaiser is held weakly: the wrapper that
// owns a component is its EventRaiser, and a strong reference back would keep both alive.
//
// Commands are offered on the grid's context menu: 1 "بازخواني" (run the view's query again;
// only with an SQLSelect), 2 "چاپ" (print the grid after the print dialog). CDataView's Init
// option is the mask of the commands it offers (bit 0 command 1, bit 1 command 2; 127 all).
//
// Members of CViewer: Initialize(connection object), Done, EventRaiser, Parent, SQLSelect,
// SQLWhere, SQLOrderBy, SQLRows, SQL (SQLSelect, then " WHERE " and SQLWhere, then
// " ORDER BY " and SQLOrderBy, the last two only when given; SQLRows is kept and not used),
// Grid (the view widget), FlexGrid (the grid as a late-bound object, platform/grid's
// FlexGridObject), ViewName, State (0 no rows shown yet, 1 rows shown), AccessRight,
// CellTextInTooltip (the cell text as the tool tip of the cell under the mouse),
// Init(form, host), Refresh, DataSource (put by reference: a recordset).
//
// Init takes the owning form and the host widget, in either of the two orders the dialogs
// use ("the dialog, picGridRpt" or "picGridRpt, Nothing"): the host is the last widget
// given. The grid view fills the host.
//
// After Done every member but Done fails with com::Error ObjectNotSet; Done again does
// nothing.

#include "platform/com/object.h"
#include "platform/db/recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

#include "platform/grid/flex_grid_view.h"

namespace zt::inhouse {

class GridComponent : public QObject, public com::Object {
    Q_OBJECT
public:
    enum Command { CommandRefresh = 1, CommandPrint = 2 };

    explicit GridComponent(QString callbackPrefix);
    ~GridComponent() override;
    GridComponent(const GridComponent&) = delete;
    GridComponent& operator=(const GridComponent&) = delete;

    void initialize(const com::ObjectPtr& connection);
    void init(QWidget* form, QWidget* host);
    void setDataSource(const db::Recordset& recordset);
    void refresh();
    QString sql() const;
    grid::FlexGrid* flexGrid() const;
    grid::FlexGridView* view() const { return view_; }
    void setEventRaiser(const com::ObjectPtr& raiser) { raiser_ = raiser; }
    com::ObjectPtr eventRaiser() const { return raiser_.lock(); }
    void done();
    bool isDone() const { return done_; }
    // Runs one command as the context menu does: CommandClick first (a handler may cancel),
    // then the command, then AfterCommandClick. True when the command ran.
    bool commandClick(int command);
    int commandMask() const { return commandMask_; }

protected:
    // Calls <prefix>_<name> on the EventRaiser, when there is one.
    void raise(const QString& name, QVariantList& args);
    void requireAlive() const;
    void setCommandMask(int mask);
    // The members every component has (Initialize, Done, EventRaiser, Init, DataSource,
    // FlexGrid, Grid, ...), for the subclasses' tables.
    QList<com::Member> commonMembers();

    QString prefix_;
    QString sqlSelect_, sqlWhere_, sqlOrderBy_, sqlRows_, viewName_;
    qint32 accessRight_ = 0;
    bool cellTextInTooltip_ = false;
    QVariant parent_;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fill(const db::Recordset& recordset);
    void buildCommands();

    com::ObjectPtr connection_;
    std::weak_ptr<com::Object> raiser_;
    std::unique_ptr<grid::FlexGrid> grid_;
    QPointer<grid::FlexGridView> view_;
    QPointer<QWidget> form_;
    int state_ = 0;
    int commandMask_ = 0x7F;
    bool done_ = false;
};

class CViewer : public GridComponent {
    Q_OBJECT
public:
    static constexpr const char* ProgId = "Kestrum.CViewer";
    CViewer();
    QString className() const override { return QStringLiteral("CViewer"); }

protected:
    const QList<com::Member>& members() const override;

private:
    mutable QList<com::Member> members_;
};

class CDataView : public GridComponent {
    Q_OBJECT
public:
    static constexpr const char* ProgId = "Kestrum.CDataView";
    CDataView();
    QString className() const override { return QStringLiteral("CDataView"); }

    // The members of the data view this library does not provide: each is present in the
    // member table and fails with com::Error NotImplemented naming itself.
    static const QStringList& unsupportedMembers();

protected:
    const QList<com::Member>& members() const override;

private:
    mutable QList<com::Member> members_;
};

// Registers "Kestrum.CViewer" and "Kestrum.CDataView" (registerClasses() does it too).
void registerGridComponents();

} // namespace zt::inhouse
