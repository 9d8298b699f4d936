#pragma once
// The banded report engine. A layout is a class derived from Report: its constructor declares
// the design (sections, controls, page, caption) with the builders below, and it overrides the
// report events and installs section handlers as member functions. See docs/engine.md.

#include "platform/engine/data_source.h"
#include "platform/engine/document.h"
#include "platform/engine/preview.h"
#include "platform/engine/sql_query.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QPrinter;

namespace zt::engine {

class Report;
class Section;
class PreviewWindow;

enum class ControlKind : std::uint8_t { Label, Field, Line, Shape, Image, CheckBox };
enum class SummaryFunc : std::uint8_t { None, Sum, Count, Average, Min, Max };

// One control of a section. Geometry in twips relative to the section's top left corner.
// Design properties are set with the chainable builders; handlers read and write the
// members directly.
class Control {
public:
    Control(ControlKind kind, QString name) : kind(kind), name(std::move(name)) {}

    ControlKind kind;
    QString name;
    Section* section = nullptr;

    double left = 0, top = 0, width = 0, height = 0;
    double x2 = 0, y2 = 0;            // line: the end point (left/top is the start point)
    FontSpec font;
    std::uint32_t foreColor = 0;      // BGR
    std::int64_t backColor = -1;      // BGR, -1 transparent
    HAlign alignment = HAlign::Right;
    VAlign verticalAlignment = VAlign::Top;
    bool rightToLeft = true;
    bool visible = true;
    bool canGrow = false;
    bool multiLine = false;
    bool wordWrap = true;
    // A figure that is wider than its box is drawn in a smaller size of its font, on one line,
    // down to kShrinkFloor points, rather than wrapped or cut: every digit stays on the page.
    // On a can-grow control the text decides: a figure shrinks, any other text grows.
    bool shrinkToFit = false;
    static constexpr double kShrinkFloor = 6;

    QString caption;                  // label, check box
    QString text;                     // field: the shown text
    QVariant dataValue;               // field: the bound (or last assigned) value
    QString dataField;                // bound column; empty: unbound
    QString outputFormat;             // VB Format picture applied to assigned values

    // Summary field: the function over dataField; summaryGroup names the group header whose
    // group resets it; empty sums over the whole report.
    SummaryFunc summaryFunc = SummaryFunc::None;
    QString summaryGroup;

    double lineWidth = 15;            // twips
    std::uint8_t lineStyle = 0;       // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::int64_t lineColor = 0;       // shape border, line colour; -1 no border
    std::uint8_t shape = 0;           // 0 rectangle, 1 ellipse, 2 rounded rectangle
    QByteArray picture;               // image: the encoded PNG or JPEG
    std::uint8_t sizeMode = 0;        // 0 clip, 1 stretch, 2 zoom
    bool checked = false;             // check box

    // Design builders.
    Control& at(double l, double t, double w, double h) { left = l; top = t; width = w; height = h; return *this; }
    Control& fontOf(const QString& family, double size, bool bold = false, bool italic = false)
    { font.family = family; font.pointSize = size; font.bold = bold; font.italic = italic; return *this; }
    Control& align(HAlign a) { alignment = a; return *this; }
    Control& valign(VAlign a) { verticalAlignment = a; return *this; }
    Control& ltr() { rightToLeft = false; return *this; }
    Control& color(std::uint32_t bgr) { foreColor = bgr; return *this; }
    Control& back(std::int64_t bgr) { backColor = bgr; return *this; }
    Control& hidden() { visible = false; return *this; }
    Control& grow() { canGrow = true; return *this; }
    Control& lines() { multiLine = true; return *this; }
    Control& noWrap() { wordWrap = false; return *this; }
    Control& shrink() { shrinkToFit = true; return *this; }
    // Whether the shown text t is drawn shrunk to fit rather than grown.
    bool shrinks(const QString& t) const;
    Control& format(const QString& f) { outputFormat = f; return *this; }
    Control& bind(const QString& column) { dataField = column; return *this; }
    Control& textOf(const QString& t) { text = t; dataValue = t; return *this; }
    Control& sum(const QString& column, const QString& overGroup = {}, SummaryFunc f = SummaryFunc::Sum)
    { dataField = column; summaryGroup = overGroup; summaryFunc = f; return *this; }
    Control& pen(double w, std::int64_t bgr = 0, std::uint8_t style = 0) { lineWidth = w; lineColor = bgr; lineStyle = style; return *this; }

    // The field's default property: reading gives the shown text; assigning a value stores it
    // as DataValue and shows it under the output format.
    QString value() const { return kind == ControlKind::Label ? caption : text; }
    void setValue(const QVariant& v);
    void setText(const QString& t) { text = t; dataValue = t; }
    void setCaption(const QString& c) { caption = c; }
    bool isBound() const { return !dataField.isEmpty(); }

private:
    friend class Report;
    friend class Runner;
    // summary accumulator
    double accD = 0;
    std::int64_t accC = 0;            // Currency raw sum while every value is exact
    bool accExact = true;
    long accN = 0;
    bool accAny = false;
    // cached column of dataField
    int boundColumn = -1;
    const void* boundSource = nullptr;
    QString boundName;
};

enum class SectionKind : std::uint8_t { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// One band of the layout.
class Section {
public:
    Section(Report* report, SectionKind kind, QString name, double height)
        : kind(kind), name(std::move(name)), height(height), report_(report) {}

    SectionKind kind;
    QString name;
    double height;                    // twips; 0 is allowed
    bool visible = true;
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool repeatOnEachPage = false;    // group header: printed again at the top of later pages
    bool keepWithFirstDetail = true;  // group header: never left alone at the foot of a page (a design may turn it off)
    bool keepWithLastDetail = false;  // group footer: never alone at the top of a page, away from its rows
    bool canGrow = true;              // grows with its can-grow controls
    // Group header: the key column. Empty: a keyless group (prints once per enclosing group).
    QString groupColumn;
    // The page-flow setting of a group header: 0 as designed; 1 (set from AfterPrint after the
    // first printing) prints the header again at the top of each later page of its group.
    int pageFlow = 0;
    // Group header: each group adds its key's text to the contents pane (level: the group's
    // depth).
    bool addToContents = false;
    QVariantMap options;              // further settings, accepted and stored

    std::function<void()> onFormat, onBeforePrint, onAfterPrint;

    // Controls, in design order (drawn in that order).
    std::vector<std::unique_ptr<Control>> controls;

    Control& label(const QString& name, double l, double t, double w, double h, const QString& caption = {});
    Control& field(const QString& name, double l, double t, double w, double h, const QString& column = {});
    Control& line(const QString& name, double x1, double y1, double x2, double y2);
    Control& shape(const QString& name, double l, double t, double w, double h, std::uint8_t kind = 0);
    Control& image(const QString& name, double l, double t, double w, double h, const QByteArray& data);
    Control& checkBox(const QString& name, double l, double t, double w, double h, const QString& caption = {});

    Section& grouping(const QString& column) { groupColumn = column; return *this; }
    Section& repeat() { repeatOnEachPage = true; return *this; }
    Section& keepWithDetail() { keepWithFirstDetail = true; return *this; }
    Section& keepWithRows() { keepWithLastDetail = true; return *this; }
    Section& pageBefore() { newPageBefore = true; return *this; }
    Section& pageAfter() { newPageAfter = true; return *this; }
    Section& hidden() { visible = false; return *this; }

    Report& report() const { return *report_; }

private:
    Control& add(std::unique_ptr<Control> c);
    Report* report_;
};

// Paper and margins, in twips. paperSize is the Windows paper code: 1 Letter, 5 Legal,
// 8 A3, 9 A4, 39 US standard fan-fold, 256 user size (paperWidth by paperHeight); any other
// code prints on A4.
struct PageSettings {
    int paperSize = 9;
    double paperWidth = 0, paperHeight = 0;      // user size (code 256), portrait sense
    int orientation = 1;                         // 1 portrait, 2 landscape
    double leftMargin = 1080, rightMargin = 1080, topMargin = 1080, bottomMargin = 1080;
    QVariantMap options;                         // further printer settings, accepted and stored

    QSizeF paperSizeTwips() const;               // oriented
};

// The data control: SQL text on a connection (with its parameter values, when it has any; run
// when the report runs), or a recordset, or any data source. During formatting it stands on
// the row being formatted.
class DataControl {
public:
    int connectionTimeout = 15;       // seconds; kept (the data control runs on an open connection)
    int commandTimeout = 30;          // seconds; used for the source's command
    QString name = QStringLiteral("DataControl1");

    void setConnection(db::Connection* c); // recordset_source.cpp
    db::Connection* connection() const { return connection_; }
    // The statement the next run sends: SQL text alone, or text with "?" placeholders and
    // their values. Every run (and every re-run from the preview) sends it again, values and all.
    void setSource(const QString& sql) { setSource(SqlQuery(sql)); }
    void setSource(SqlQuery query) { query_ = std::move(query); data_.reset(); fromSource_ = true; ++generation_; }
    const QString& source() const { return query_.text; }
    const SqlQuery& query() const { return query_; }
    void setRecordset(const db::Recordset& rs); // recordset_source.cpp
    void setDataSource(std::shared_ptr<const DataSource> ds) { data_ = std::move(ds); fromSource_ = false; ++generation_; }
    const DataSource* dataSource() const { return data_.get(); }

    // The cursor as the handlers see it.
    bool isEOF() const { return !data_ || row_ >= data_->rowCount(); }
    bool isBOF() const { return !data_ || row_ < 0 || data_->rowCount() == 0; }
    int recordCount() const { return data_ ? data_->rowCount() : 0; }
    int position() const { return row_; }   // 0-based row being formatted
    bool hasField(QStringView column) const { return data_ && data_->columnIndex(column) >= 0; }
    // The current row's value; a com::Error at the end of data and for an unknown column.
    QVariant value(QStringView column) const;

private:
    friend class Report;
    friend class Runner;
    void open(); // runs the statement when the data comes from it
    using SqlOpener = std::shared_ptr<const DataSource> (*)(db::Connection*, const SqlQuery&, int commandTimeout);
    static SqlOpener sqlOpener;
    SqlQuery query_;
    db::Connection* connection_ = nullptr;
    std::shared_ptr<const DataSource> data_;
    bool fromSource_ = false;
    int row_ = 0;
    unsigned generation_ = 0;         // raised whenever new data is given
};

// A tool of the preview's toolbar.
struct Tool {
    int id = 0;
    QString caption;
    bool visible = true;
    bool enabled = true;
};

// The preview's settings, kept on the layout so that they can be set before the window exists.
struct PreviewSettings {
    bool mdiChild = false;
    double left = 0, top = 0;          // twips
    bool toolbarVisible = true;
    int zoom = 100;                    // percent; -1 page width, -2 whole page
    FontSpec toolbarFont;
    std::vector<Tool> tools;           // engine tools first ("&Back", "F&orward", "&Print...")
    QString contentsCaption = QStringLiteral("فهرست");
    QString pageWidthCaption = QStringLiteral("عرض صفحه");
    QString wholePageCaption = QStringLiteral("كل صفحه");
    bool contentsEnabled = false;      // the contents pane is offered
    bool contentsVisible = false;      // and shown

    int addTool(const QString& caption);          // returns its index
    int toolCount() const { return int(tools.size()); }
    Tool& tool(int index) { return tools.at(size_t(index)); }
    // 0 contents pane, 1 page-width zoom, 2 whole-page zoom
    void localize(int index, const QString& text);
};

// Where a rendered item came from: the section and the control that printed it (nullptr for
// the parts of a check box after its box). Kept only while tracing is on (see
// Report::setTraceItemOrigins), one list per page parallel to the page's items.
struct ItemOrigin {
    const Section* section = nullptr;
    const Control* control = nullptr;
};
using ItemOrigins = std::vector<std::vector<ItemOrigin>>;

// Tool ids of the engine's own tools.
enum EngineTool { ToolBack = 1, ToolForward = 2, ToolPrint = 3, FirstUserTool = 100 };

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- design ----
    QString caption;                   // the preview window's title
    double printWidth = 0;             // twips; 0: the paper width less the margins
    QVariantMap options;               // further settings of the layout, accepted and stored
    PageSettings& page() { return page_; }
    DataControl& dataControl() { return data_; }
    PreviewSettings& preview() { return previewSettings_; }

    Section& addReportHeader(double height, const QString& name = QStringLiteral("ReportHeader"));
    Section& addPageHeader(double height, const QString& name = QStringLiteral("PageHeader"));
    Section& addDetail(double height, const QString& name = QStringLiteral("Detail"));
    Section& addPageFooter(double height, const QString& name = QStringLiteral("PageFooter"));
    Section& addReportFooter(double height, const QString& name = QStringLiteral("ReportFooter"));
    // A group, inside the groups added before it: header and footer.
    std::pair<Section*, Section*> addGroup(const QString& headerName, const QString& column, double headerHeight,
                                           const QString& footerName, double footerHeight);

    Section* section(QStringView name) const;          // nullptr when absent
    Section& sectionNamed(QStringView name) const;     // com::Error when absent
    Control* findControl(QStringView name) const;      // nullptr when absent
    Control& ctl(QStringView name) const;              // com::Error when absent
    std::vector<Section*> sections() const;            // in layout order

    double effectivePrintWidth() const;

    // ---- life ----
    void load();                       // raises initialize(); once
    void unload();                     // closes the preview, raises terminate()
    bool isLoaded() const { return loaded_; }
    bool isRunning() const { return running_; }

    // Formats every page now (from the data control's source or data).
    void run();
    // Opens the preview, running the report first when it has not run on the data it holds
    // (once per statement, recordset or data source given). No owner: modeless and unowned;
    // an owner: modeless, owned (kept above the owner's window, not destroyed with it);
    // modal: waits until the preview closes. Closing the preview unloads the layout.
    void show(QWidget* owner = nullptr, bool modal = false);
    void stop();                       // ends a run cleanly after the section being formatted
    PreviewWindow* previewWindow() const { return preview_; }

    int pageNumber() const { return pageNumber_; }     // 1-based page being formatted
    Document& pages() { return *document_; }
    const Document& pages() const { return *document_; }
    std::shared_ptr<Document> sharedPages() const { return document_; }
    // The origin of every item of the pages the last run made, when tracing was on for it;
    // empty otherwise, and after pages were loaded or set.
    const ItemOrigins& itemOrigins() const { return origins_; }
    // Tracing is off by default (it costs a record per item); the layout checks turn it on.
    static void setTraceItemOrigins(bool on);
    static bool traceItemOrigins();
    void savePages(const QString& path) const;         // .rdf
    void loadPages(const QString& path);               // replaces the pages shown
    void setPages(std::shared_ptr<Document> doc);

    // A contents entry at the page being formatted.
    void addContentsEntry(const QString& text, int level = 0);

    // Prints the pages on a printer set up by the caller; raises printProgress per page sent.
    void printTo(QPrinter& printer, int fromPage = 1, int toPage = -1);
    // Asks for a printer (QPrintDialog) and prints; false when the user cancels.
    bool print(QWidget* parent = nullptr);

    // ---- events ----
    virtual void initialize() {}
    virtual void reportStart() {}
    virtual void activate() {}
    virtual void printProgress(int pageNumber) {}
    virtual void reportEnd() {}
    virtual void terminate() {}
    virtual void toolbarClick(Tool& tool) {}

    // Called by the preview.
    void raiseToolbarClick(int toolIndex);
    void raiseActivate();
    void previewClosed();

    // Apartment registry: one shared instance per class and thread.
    template <class T> static T& shared();
    template <class T> static T* sharedIfLoaded();
    // Unloads every shared instance of the calling thread (their previews close); each is
    // deleted from the event loop, as an unloaded shared instance always is.
    static void unloadShared();

private:
    friend class Runner;
    void finishUnload();
    void scheduleDelete();
    static void* registryFind(const std::type_info& t);
    static void registryAdd(const std::type_info& t, Report* r);
    static void registryRemove(Report* r);

    PageSettings page_;
    DataControl data_;
    PreviewSettings previewSettings_;
    std::unique_ptr<Section> reportHeader_, pageHeader_, detail_, pageFooter_, reportFooter_;
    std::vector<std::pair<std::unique_ptr<Section>, std::unique_ptr<Section>>> groups_;
    std::shared_ptr<Document> document_;
    ItemOrigins origins_;
    QPointer<PreviewWindow> preview_;
    mutable QHash<QString, Control*> controlsByName_; // lower-case name; built on first lookup
    mutable size_t controlsIndexed_ = 0;

    bool loaded_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    bool unloadPending_ = false;
    bool hasRun_ = false;
    unsigned ranGeneration_ = 0;      // the data control's generation of the last run
    bool activated_ = false;
    bool inActivate_ = false;
    bool shared_ = false;
    bool discarded_ = false;          // a shared instance after unloading: waits to be deleted
    bool deletePending_ = false;      // discarded during a modal show: deleted when it returns
    int modalShows_ = 0;              // modal shows of this layout under way
    int pageNumber_ = 0;
};

template <class T> T& Report::shared()
{
    if (auto* p = registryFind(typeid(T)))
        return *static_cast<T*>(static_cast<Report*>(p));
    T* r = new T;
    registryAdd(typeid(T), r);
    r->load();
    return *r;
}

template <class T> T* Report::sharedIfLoaded()
{
    return static_cast<T*>(static_cast<Report*>(registryFind(typeid(T))));
}

} // namespace zt::engine
