/*
 * Builds a layout from sections and controls and steers its life from loading through running and
 * showing to printing and unloading. show() loads the layout, opens the preview on the shared
 * document_, starts a run if the report has not yet run on the data it holds, and for a modal show
 * waits for the window to close, which unloads the layout. Handlers called on the way may unload
 * it, so loaded_ and preview_ are tested again after such calls. A layout entered in the
 * per-thread registry also deletes itself after unloading, but not before control is back in the
 * event loop.
 */
#include "platform/engine/report.h"

#include "platform/com/error.h"
#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "platform/engine/rdf.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/value_text.h"
#include "platform/controls/right_to_left.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <atomic>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zt::engine {

namespace {
const QString kSource = QStringLiteral("Zentrove.Report");

// A new control of `kind` at left, top, width and height (twips).
std::unique_ptr<Control> placed(ControlKind kind, const QString& name, double l, double t, double w, double h)
{
    auto c = std::make_unique<Control>(kind, name);
    c->at(l, t, w, h);
    return c;
}
}

// ---------------------------------------------------------------- controls and sections

void Control::setValue(const QVariant& v)
{
    if (kind == ControlKind::Label) {
        caption = plainText(v);
        return;
    }
    if (kind == ControlKind::CheckBox) {
        auto n = numberOf(v);
        checked = n ? *n != 0 : v.toBool();
        dataValue = v;
        return;
    }
    dataValue = v;
    text = formatFieldValue(v, outputFormat);
}

// Takes ownership. The reference returned stays good as more controls are added, since the vector
// moves pointers and not the controls.
Control& Section::add(std::unique_ptr<Control> c)
{
    c->section = this;
    controls.push_back(std::move(c));
    return *controls.back();
}

Control& Section::label(const QString& n, double l, double t, double w, double h, const QString& cap)
{
    auto c = placed(ControlKind::Label, n, l, t, w, h);
    c->caption = cap;
    return add(std::move(c));
}

Control& Section::field(const QString& n, double l, double t, double w, double h, const QString& column)
{
    auto c = placed(ControlKind::Field, n, l, t, w, h);
    c->dataField = column;
    return add(std::move(c));
}

Control& Section::line(const QString& n, double x1, double y1, double x2, double y2)
{
    auto c = std::make_unique<Control>(ControlKind::Line, n);
    c->left = x1;
    c->top = y1;
    c->x2 = x2;
    c->y2 = y2;
    return add(std::move(c));
}

Control& Section::shape(const QString& n, double l, double t, double w, double h, std::uint8_t kind)
{
    auto c = placed(ControlKind::Shape, n, l, t, w, h);
    c->shape = kind;
    return add(std::move(c));
}

Control& Section::image(const QString& n, double l, double t, double w, double h, const QByteArray& data)
{
    auto c = placed(ControlKind::Image, n, l, t, w, h);
    c->picture = data;
    return add(std::move(c));
}

Control& Section::checkBox(const QString& n, double l, double t, double w, double h, const QString& cap)
{
    auto c = placed(ControlKind::CheckBox, n, l, t, w, h);
    c->caption = cap;
    return add(std::move(c));
}

// Sizes are in twips, 1440 to the inch: Letter is 8.5 x 1440 = 12240 wide. An unlisted code gives
// A4.
QSizeF PageSettings::paperSizeTwips() const
{
    QSizeF s;
    switch (paperSize) {
    case 1: s = QSizeF(12240, 15840); break;         // Letter 8.5 x 11 in
    case 5: s = QSizeF(12240, 20160); break;         // Legal 8.5 x 14 in
    case 8: s = QSizeF(16838, 23811); break;         // A3 297 x 420 mm
    case 39: s = QSizeF(21420, 15840); break;        // US standard fan-fold 14 7/8 x 11 in
    case 256:
        s = QSizeF(paperWidth > 0 ? paperWidth : 11906, paperHeight > 0 ? paperHeight : 16838);
        break;
    case 9:
    default: s = QSizeF(11906, 16838); break;        // A4 210 x 297 mm
    }
    if (orientation == 2)
        s.transpose();
    return s;
}

// ---------------------------------------------------------------- preview settings

int PreviewSettings::addTool(const QString& cap)
{
    Tool t;
    // The id follows from the number of tools already there. With the three tools a Report starts
    // with, the first added one gets FirstUserTool + 3, while the value returned is its index, 3,
    // as raiseToolbarClick() expects.
    t.id = FirstUserTool + int(tools.size());
    t.caption = cap;
    tools.push_back(t);
    return int(tools.size()) - 1;
}

void PreviewSettings::localize(int index, const QString& text)
{
    switch (index) {
    case 0: contentsCaption = text; break;
    case 1: pageWidthCaption = text; break;
    case 2: wholePageCaption = text; break;
    default: break;
    }
}

// ---------------------------------------------------------------- data control

DataControl::SqlOpener DataControl::sqlOpener = nullptr;

QVariant DataControl::value(QStringView column) const
{
    if (!data_ || isEOF() || row_ < 0)
        throw com::Error(com::Error::Failed, name, QStringLiteral("ركورد جاري وجود ندارد"));
    const int c = data_->columnIndex(column);
    if (c < 0)
        throw com::Error(com::Error::InvalidArgument, name,
                         QStringLiteral("ستون \"%1\" در نتيجه گزارش نيست").arg(column.toString()));
    return data_->value(row_, c);
}

void DataControl::open()
{
    // Data given through setRecordset() clears fromSource_, so it is used as it is and only a
    // query is opened anew. No query and no data both end in an empty table, so data_ is set
    // whenever open() returns.
    if (fromSource_) {
        if (query_.isEmpty()) {
            data_ = std::make_shared<RowTable>();
        } else {
            if (!connection_ || !sqlOpener)
                throw com::Error(com::Error::Failed, name, QStringLiteral("اتصال داده گزارش تعريف نشده است"));
            data_ = sqlOpener(connection_, query_, commandTimeout);
        }
    }
    if (!data_)
        data_ = std::make_shared<RowTable>();
    row_ = 0;
}

// ---------------------------------------------------------------- report

Report::Report() : document_(std::make_shared<Document>())
{
    previewSettings_.tools = {Tool{ToolBack, QStringLiteral("&Back")}, Tool{ToolForward, QStringLiteral("F&orward")},
                              Tool{ToolPrint, QStringLiteral("&Print...")}};
}

Report::~Report()
{
    registryRemove(this);
    if (preview_)
        delete preview_.data();
}

// A second call replaces the section and destroys the old one with its controls, so references
// taken from the first call end there. The same holds for the four functions below.
Section& Report::addReportHeader(double h, const QString& n) { reportHeader_ = std::make_unique<Section>(this, SectionKind::ReportHeader, n, h); return *reportHeader_; }
Section& Report::addPageHeader(double h, const QString& n) { pageHeader_ = std::make_unique<Section>(this, SectionKind::PageHeader, n, h); return *pageHeader_; }
Section& Report::addDetail(double h, const QString& n) { detail_ = std::make_unique<Section>(this, SectionKind::Detail, n, h); return *detail_; }
Section& Report::addPageFooter(double h, const QString& n) { pageFooter_ = std::make_unique<Section>(this, SectionKind::PageFooter, n, h); return *pageFooter_; }
Section& Report::addReportFooter(double h, const QString& n) { reportFooter_ = std::make_unique<Section>(this, SectionKind::ReportFooter, n, h); return *reportFooter_; }

// The order of calls is the nesting: the first group is the outermost. The pointers returned stay
// valid when groups_ grows, because the sections themselves are held by pointer.
std::pair<Section*, Section*> Report::addGroup(const QString& hn, const QString& column, double hh,
                                               const QString& fn, double fh)
{
    auto h = std::make_unique<Section>(this, SectionKind::GroupHeader, hn, hh);
    h->groupColumn = column;
    auto f = std::make_unique<Section>(this, SectionKind::GroupFooter, fn, fh);
    groups_.emplace_back(std::move(h), std::move(f));
    return {groups_.back().first.get(), groups_.back().second.get()};
}

// Layout order from top to bottom. For groups A and B: report header, page header, A header, B
// header, detail, B footer, A footer, page footer, report footer. Sections not added are left out,
// and section() and findControl() let the first match in this order win.
std::vector<Section*> Report::sections() const
{
    std::vector<Section*> out;
    auto push = [&](const std::unique_ptr<Section>& s) { if (s) out.push_back(s.get()); };
    push(reportHeader_);
    push(pageHeader_);
    for (auto& g : groups_)
        out.push_back(g.first.get());
    push(detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        out.push_back(it->second.get());
    push(pageFooter_);
    push(reportFooter_);
    return out;
}

Section* Report::section(QStringView n) const
{
    for (Section* s : sections())
        if (s->name.compare(n, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

Section& Report::sectionNamed(QStringView n) const
{
    if (Section* s = section(n))
        return *s;
    throw com::Error(com::Error::UnknownName, kSource, QStringLiteral("بخش \"%1\" در گزارش نيست").arg(n.toString()));
}

Control* Report::findControl(QStringView n) const
{
    // Handlers look controls up on every row: by a table, rebuilt when the design grew.
    size_t count = 0;
    const auto all = sections();
    for (Section* s : all)
        count += s->controls.size();
    if (count != controlsIndexed_) {
        controlsByName_.clear();
        for (Section* s : all)
            for (auto& c : s->controls) {
                const QString key = c->name.toLower();
                if (!controlsByName_.contains(key)) // the first of a name, in layout order
                    controlsByName_.insert(key, c.get());
            }
        controlsIndexed_ = count;
    }
    return controlsByName_.value(n.toString().toLower(), nullptr);
}

Control& Report::ctl(QStringView n) const
{
    if (Control* c = findControl(n))
        return *c;
    throw com::Error(com::Error::UnknownName, kSource, QStringLiteral("كنترل \"%1\" در گزارش نيست").arg(n.toString()));
}

double Report::effectivePrintWidth() const
{
    if (printWidth > 0)
        return printWidth;
    return page_.paperSizeTwips().width() - page_.leftMargin - page_.rightMargin;
}

void Report::load()
{
    if (loaded_ || discarded_)
        return;
    // Set before initialize(), so a load() from inside it returns at once. discarded_ above keeps
    // a shared layout that waits for its deletion from being loaded again.
    loaded_ = true;
    initialize();
}

void Report::unload()
{
    if (!loaded_)
        return;
    if (running_) {
        // Unloading from a handler: the run ends first, then the layout goes.
        unloadPending_ = true;
        stopRequested_ = true;
        return;
    }
    finishUnload();
}

void Report::finishUnload()
{
    unloadPending_ = false;
    // Cleared first, so an unload() that comes from closing the window or from terminate() returns
    // without doing the work twice.
    loaded_ = false;
    if (preview_) {
        PreviewWindow* w = preview_.data();
        // The link is cut on both sides before the window closes, so it closes with no layout to
        // report back to. deleteLater() leaves the window alive for any of its own event handlers
        // still on the stack.
        preview_.clear();
        w->detach();
        w->close();
        w->deleteLater();
    }
    terminate();
    // Only a registered layout deletes itself; others belong to whoever made them. Leaving the
    // registry here lets the next lookup of the type miss and a new object take the place.
    if (shared_) {
        discarded_ = true;
        registryRemove(this);
        // show() still reads members after execModal() returns, so the object has to outlive the
        // outermost modal show.
        if (modalShows_ > 0)
            deletePending_ = true; // deleted once the modal show returns to its caller
        else
            scheduleDelete();
    }
}

void Report::scheduleDelete()
{
    // Deleted from the event loop: a caller may still hold the reference it used.
    deletePending_ = false;
    Report* self = this;
    QTimer::singleShot(0, qApp, [self] { delete self; });
}

void Report::stop()
{
    if (running_)
        stopRequested_ = true;
}

void Report::addContentsEntry(const QString& text, int level)
{
    // pageNumber_ counts from 1 and the entry from 0: page 3 is stored as 2. Before the first
    // page, 0 - 1 is raised to 0.
    const int page = qMax(0, pageNumber_ - 1);
    document_->contents.push_back(ContentsEntry{text, page, level});
}

// Empty text never shrinks. A control that cannot grow shrinks for any other text; one that can
// grow does so only for figures, as isFigureText() decides.
bool Control::shrinks(const QString& t) const
{
    return shrinkToFit && !t.isEmpty() && (!canGrow || isFigureText(t));
}

namespace {
std::atomic<bool> traceOrigins{false};
} // namespace

void Report::setTraceItemOrigins(bool on)
{
    traceOrigins = on;
}

bool Report::traceItemOrigins()
{
    return traceOrigins;
}

// A null document becomes an empty one, so savePages() and the printing code use document_ without
// a test. origins_ belongs to the pages replaced and is emptied with them.
void Report::setPages(std::shared_ptr<Document> doc)
{
    document_ = doc ? std::move(doc) : std::make_shared<Document>();
    origins_.clear();
    if (preview_)
        preview_->setDocument(document_);
}

void Report::savePages(const QString& path) const
{
    saveDocument(*document_, path);
}

// The file is read completely before setPages(), so if it is refused the present pages stay.
void Report::loadPages(const QString& path)
{
    setPages(std::make_shared<Document>(loadDocument(path)));
}

void Report::show(QWidget* owner, bool modal)
{
    if (!loaded_)
        load();
    if (!loaded_)
        return;
    if (!preview_) {
        preview_ = new PreviewWindow(this, owner);
        activated_ = false;
    } else if (owner) {
        preview_->setOwner(owner);
    }
    preview_->setDocument(document_);
    preview_->show();
    if (!loaded_)
        return;
    // Runs when it has not run on the data it holds: once for each statement, recordset or
    // data source given, so a layout run and then shown sends its statement once, and showing
    // it again without new data sends nothing.
    const bool needsRun = !hasRun_ || data_.generation_ != ranGeneration_;
    if (needsRun && !running_) {
        // Each print the preview starts activates it anew: Activate comes once, on the first
        // row, before anything formats, so what it sets (from the members the caller has just
        // given) prints.
        activated_ = false;
        run();
        if (!loaded_ || !preview_)
            return; // the layout unloaded itself while running
    } else if (!activated_) {
        raiseActivate();
    }
    if (preview_) {
        preview_->raise();
        preview_->activateWindow();
        if (modal) {
            // Closing a modal preview unloads the layout; the caller's reference stays valid
            // until control returns to the event loop, as after any unload.
            ++modalShows_;
            preview_->execModal();
            --modalShows_;
            // modalShows_ is a count, since modal shows can nest; the deletion put off by
            // finishUnload() is scheduled when the outermost one is done.
            if (deletePending_ && modalShows_ == 0)
                scheduleDelete();
        }
    }
}

void Report::raiseActivate()
{
    if (activated_ || inActivate_ || !loaded_)
        return;
    // Set before the handler runs, so that a show() inside it does not raise Activate again. It
    // stays set if the handler throws, while the cursor and inActivate_ are restored.
    activated_ = true;
    inActivate_ = true;
    // The handler sees the first row, whether or not the report has run.
    const int saved = data_.row_;
    data_.row_ = 0;
    try {
        activate();
    } catch (...) {
        data_.row_ = saved;
        inActivate_ = false;
        throw;
    }
    data_.row_ = saved;
    inActivate_ = false;
    if (preview_)
        preview_->refresh();
}

void Report::raiseToolbarClick(int index)
{
    if (index < 0 || index >= previewSettings_.toolCount())
        return;
    // A copy, because the handler may add tools and so move the vector's elements.
    Tool t = previewSettings_.tools[size_t(index)];
    toolbarClick(t);
    if (!loaded_)
        return;
    // The engine's own tools act after the layout has seen the click.
    if (preview_) {
        switch (t.id) {
        case ToolBack: preview_->back(); break;
        case ToolForward: preview_->forward(); break;
        case ToolPrint: print(preview_); break;
        default: break;
        }
    }
}

void Report::previewClosed()
{
    // The window's own close is the layout's unload, as the template's close tool is: the
    // preview is the loaded layout's window, and a layout is never left loaded without it.
    // During a run the run stops first, then the layout unloads.
    preview_.clear();
    // preview_ is already empty, so finishUnload() leaves the window, which is closing by itself,
    // alone.
    unload();
}

void Report::printTo(QPrinter& printer, int fromPage, int toPage)
{
    auto doc = document_; // kept alive if the handler reloads the pages
    printDocument(*doc, printer, fromPage, toPage, [this](int page) { printProgress(page); });
}

// Returns false when the dialog is cancelled and nothing is printed. Twips divided by 1440 give
// inches, so upright A4 goes to the printer as about 8.27 x 11.69.
bool Report::print(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QSizeF size = page_.paperSizeTwips();
    printer.setPageSize(QPageSize(QSizeF(size.width() / 1440.0, size.height() / 1440.0), QPageSize::Inch));
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&printer, parent);
    controls::ownRightToLeft(&dlg);
    dlg.setMinMax(1, qMax(1, int(document_->pages.size())));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    int from = 1, to = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    printTo(printer, from, to);
    return true;
}

// ---------------------------------------------------------------- apartment registry

namespace {
struct Registry {
    std::unordered_map<std::type_index, Report*> byType;
};
thread_local Registry registry;
} // namespace

void* Report::registryFind(const std::type_info& t)
{
    auto it = registry.byType.find(std::type_index(t));
    return it == registry.byType.end() ? nullptr : it->second;
}

// Marks the layout as one that deletes itself after unloading, so it must come from new and have
// no other owner. A second layout of the same type takes over the entry.
void Report::registryAdd(const std::type_info& t, Report* r)
{
    r->shared_ = true;
    registry.byType[std::type_index(t)] = r;
}

void Report::unloadShared()
{
    // A copy is needed: unload() can reach registryRemove(), which erases from the map that would
    // otherwise be iterated.
    std::vector<Report*> loaded;
    for (const auto& entry : registry.byType)
        loaded.push_back(entry.second);
    for (Report* r : loaded)
        r->unload();
}

// Searches by pointer, since in ~Report() the object's dynamic type is no longer the derived one
// it was registered under. A layout not in the map is no error: finishUnload() and the destructor
// both call this.
void Report::registryRemove(Report* r)
{
    for (auto it = registry.byType.begin(); it != registry.byType.end(); ++it)
        if (it->second == r) {
            registry.byType.erase(it);
            return;
        }
}

} // namespace zt::engine
