/*
 * Shows a rendered report in a window, one page at a time, with a toolbar, a contents pane, zoom
 * and a back/forward history. Moves between pages go through showPage, which clamps the index,
 * records it when asked and has the page view resized and repainted. The view holds no page state
 * of its own: it asks the window for the document, page and scale, then draws through paintPage.
 * The report supplies captions, tools and the starting zoom until the window closes; after that
 * its pointer is null and the window waits for its deferred deletion. setDocument starts afresh,
 * while documentGrew keeps the reader's place.
 */
#include "platform/engine/preview.h"

#include "platform/engine/painter.h"
#include "platform/engine/text_cache.h"
#include "platform/engine/report.h"
#include "platform/engine/text_layout.h"

#include "platform/com/error.h"
#include "platform/controls/message_box.h"
#include "platform/controls/right_to_left.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QWindow>

namespace zt::engine {


// Draws the one page being looked at, at the window's zoom.
class PageView : public QWidget {
public:
    // With this attribute Qt does not erase the background first, so paintEvent has to cover the
    // whole widget itself.
    explicit PageView(PreviewWindow* w) : QWidget(nullptr), w_(w) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QSizeF pageSize() const
    {
        const Document* d = w_->document();
        if (!d || d->pages.empty())
            return QSizeF(11906, 16838);
        // The index is clamped because the current page and the document can be out of step for a
        // moment; with no pages the size falls back to A4 in twips.
        return d->pages[size_t(qBound(0, w_->currentPage(), int(d->pages.size()) - 1))].size;
    }
    void relayout()
    {
        // Twips times pixels per twip. At 96 dpi and 150% the scale is 0.1, so an A4 page 11906
        // twips wide gives 1190 pixels, and 1214 with both margins.
        const QSizeF s = pageSize() * w_->scale();
        resize(qMax(1, int(s.width()) + 2 * kMargin), qMax(1, int(s.height()) + 2 * kMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        const Document* d = w_->document();
        const double s = w_->scale();
        const QSizeF ps = pageSize() * s;
        const QRectF paper(kMargin, kMargin, ps.width(), ps.height());
        p.fillRect(paper, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(paper.adjusted(-0.5, -0.5, 0.5, 0.5));
        if (!d || d->pages.empty())
            return;
        // The translation comes before the scaling so that the margin is counted in pixels; the
        // other way round it would be 12 twips. At scale 0.1, a point 1440 twips from the left
        // edge lands at pixel 12 + 144 = 156.
        p.translate(kMargin, kMargin);
        p.scale(s, s);
        // The texts laid out for this document on this screen serve every page shown later:
        // paging through a report lays each repeated text out once.
        const int dpi = logicalDpiX();
        // Cached layouts are looked up by the document's font index, and the same index may mean
        // another font in another document, so a new generation empties the cache. A change of dpi
        // does too. The first paint always comes through here, as dpi_ starts at 0.
        if (w_->documentGeneration() != generation_ || dpi != dpi_) {
            texts_.clear();
            generation_ = w_->documentGeneration();
            dpi_ = dpi;
        }
        paintPage(p, *d, w_->currentPage(), &texts_);
    }

private:
    static constexpr int kMargin = 12;
    PreviewWindow* w_;
    TextLayoutCache texts_;
    unsigned generation_ = 0;
    int dpi_ = 0;
};

namespace {
QString tr8(const char* s) { return QString::fromUtf8(s); }
}

// The report must not be null here, although later methods allow for that once the window has
// closed.
PreviewWindow::PreviewWindow(Report* report, QWidget* owner)
    : QMainWindow(nullptr), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // closeEvent schedules the deletion itself, after it has told the report.
    setAttribute(Qt::WA_DeleteOnClose, false);
    controls::ownRightToLeft(this);
    const PreviewSettings& ps = report->preview();
    // A zoom of 0 counts as not set. The negative values -1 (page width) and -2 (whole page) pass
    // through as they are.
    zoom_ = ps.zoom == 0 ? 100 : ps.zoom;

    toolbar_ = addToolBar(tr8("ابزار"));
    toolbar_->setObjectName(QStringLiteral("PreviewToolbar"));
    toolbar_->setMovable(false);

    contentsAct_ = new QAction(this);
    contentsAct_->setObjectName(QStringLiteral("ContentsTool"));
    contentsAct_->setCheckable(true);
    pageWidthAct_ = new QAction(this);
    pageWidthAct_->setObjectName(QStringLiteral("PageWidthTool"));
    wholePageAct_ = new QAction(this);
    wholePageAct_->setObjectName(QStringLiteral("WholePageTool"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("ZoomBox"));
    for (int z : {25, 50, 75, 100, 125, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    firstAct_ = new QAction(tr8("صفحه اول"), this);
    prevAct_ = new QAction(tr8("صفحه قبل"), this);
    nextAct_ = new QAction(tr8("صفحه بعد"), this);
    lastAct_ = new QAction(tr8("صفحه آخر"), this);
    firstAct_->setObjectName(QStringLiteral("FirstPageTool"));
    prevAct_->setObjectName(QStringLiteral("PreviousPageTool"));
    nextAct_->setObjectName(QStringLiteral("NextPageTool"));
    lastAct_->setObjectName(QStringLiteral("LastPageTool"));
    pageBox_ = new QSpinBox(this);
    pageBox_->setObjectName(QStringLiteral("PageBox"));
    pageBox_->setMinimum(1);
    pageOf_ = new QLabel(this);

    rebuildTools();

    connect(contentsAct_, &QAction::toggled, this, [this](bool on) { dock_->setVisible(on); });
    connect(pageWidthAct_, &QAction::triggered, this, [this] { setZoom(-1); });
    connect(wholePageAct_, &QAction::triggered, this, [this] { setZoom(-2); });
    // activated is sent only for the user's choice, so updateNavigation can change the current
    // item without calling setZoom again.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    connect(firstAct_, &QAction::triggered, this, [this] { goToPage(0); });
    connect(prevAct_, &QAction::triggered, this, [this] { goToPage(page_ - 1); });
    connect(nextAct_, &QAction::triggered, this, [this] { goToPage(page_ + 1); });
    connect(lastAct_, &QAction::triggered, this, [this] { goToPage(pageCount() - 1); });
    // editingFinished waits until the number is complete: typing 12 does not visit page 1 on the
    // way, and setValue in updateNavigation does not trigger a jump.
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { goToPage(pageBox_->value() - 1); });

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PageArea"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(this);
    // The scroll area takes ownership of the view, which was created without a parent.
    scroll_->setWidget(view_);
    setCentralWidget(scroll_);

    dock_ = new QDockWidget(this);
    dock_->setObjectName(QStringLiteral("ContentsPane"));
    dock_->setFeatures(QDockWidget::DockWidgetClosable);
    contents_ = new QListWidget(dock_);
    contents_->setObjectName(QStringLiteral("ContentsList"));
    dock_->setWidget(contents_);
    addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->hide();
    connect(contents_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        goToPage(it->data(Qt::UserRole).toInt());
    });
    connect(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        goToPage(it->data(Qt::UserRole).toInt());
    });

    // Position in twips, as layouts give it.
    move(int(ps.left / 15), int(ps.top / 15));
    resize(1000, 760);
    // This has to come after the view, dock and contents list exist, since refresh uses them all;
    // the earlier rebuildTools call needs only the toolbar and its actions.
    refresh();
    setOwner(owner);
}

// Passing null removes the link to an earlier owner. A widget inside this very window is ignored,
// because a window cannot be its own transient parent.
void PreviewWindow::setOwner(QWidget* owner)
{
    QWidget* top = owner ? owner->window() : nullptr;
    if (top == this)
        return;
    owner_ = top;
    // Without a native window there is no link to remove, so none is created just for that.
    if (!top && !windowHandle())
        return;
    // Stacking only: the owner's window becomes the transient parent of this one. Qt keeps
    // that link as a guarded pointer, so the owner may go first.
    winId();
    if (QWindow* w = windowHandle()) {
        // The owner also needs its native window first, or its windowHandle() could be null.
        if (top)
            top->winId();
        w->setTransientParent(top ? top->windowHandle() : nullptr);
    }
}

PreviewWindow::~PreviewWindow() = default;

// Builds the toolbar again from the report's current settings: the layout's own tools first, then
// the built-in ones. It first runs from the constructor before the dock exists, hence the check on
// dock_.
void PreviewWindow::rebuildTools()
{
    if (!report_)
        return;
    PreviewSettings& ps = report_->preview();
    ensureFontSubstitutions();
    QFont f(ps.toolbarFont.family);
    f.setPointSizeF(ps.toolbarFont.pointSize);
    f.setBold(ps.toolbarFont.bold);
    toolbar_->setFont(f);
    toolbar_->setVisible(ps.toolbarVisible);
    toolbar_->clear();
    // A click's handler may lead back here while the clicked action is still emitting its signal,
    // so the old actions are deleted later rather than at once.
    for (QAction* a : toolActions_)
        a->deleteLater();
    toolActions_.clear();
    for (int i = 0; i < ps.toolCount(); ++i) {
        const Tool& t = ps.tools[size_t(i)];
        auto* a = new QAction(t.caption, this);
        a->setObjectName(QStringLiteral("Tool%1").arg(i));
        a->setVisible(t.visible);
        a->setEnabled(t.enabled);
        // The index is captured by value and is the tool's 0-based place in the settings, which is
        // what the report gets back.
        connect(a, &QAction::triggered, this, [this, i] {
            if (!report_)
                return;
            // A click runs the layout's own handler; what fails there is shown to the user,
            // since nothing above a Qt slot could catch it.
            controls::showingFailure(this, [&] { report_->raiseToolbarClick(i); });
        });
        toolbar_->addAction(a);
        toolActions_.push_back(a);
    }
    toolbar_->addSeparator();
    contentsAct_->setText(ps.contentsCaption);
    if (dock_)
        dock_->setWindowTitle(ps.contentsCaption);
    contentsAct_->setVisible(ps.contentsEnabled);
    pageWidthAct_->setText(ps.pageWidthCaption);
    wholePageAct_->setText(ps.wholePageCaption);
    toolbar_->addAction(contentsAct_);
    toolbar_->addAction(pageWidthAct_);
    toolbar_->addAction(wholePageAct_);
    toolbar_->addWidget(zoomBox_)->setVisible(true);
    toolbar_->addSeparator();
    toolbar_->addAction(firstAct_);
    toolbar_->addAction(prevAct_);
    toolbar_->addWidget(pageBox_)->setVisible(true);
    toolbar_->addWidget(pageOf_)->setVisible(true);
    toolbar_->addAction(nextAct_);
    toolbar_->addAction(lastAct_);
}

// The pointer holds only until the next rebuildTools, which replaces these actions; an index out
// of range gives null.
QAction* PreviewWindow::toolAction(int index) const
{
    return index >= 0 && size_t(index) < toolActions_.size() ? toolActions_[size_t(index)] : nullptr;
}

void PreviewWindow::refresh()
{
    rebuildTools();
    if (report_) {
        const PreviewSettings& ps = report_->preview();
        // Checking the action is what opens the dock, through its toggled signal.
        if (ps.contentsEnabled && ps.contentsVisible && !contentsAct_->isChecked())
            contentsAct_->setChecked(true);
        // The layout's caption as it stands (callers append to it before showing).
        const QString title = !report_->caption.isEmpty() ? report_->caption : doc_ ? doc_->title : QString();
        setWindowTitle(title);
    }
    fillContents();
    updateNavigation();
    view_->relayout();
}

void PreviewWindow::setDocument(std::shared_ptr<Document> doc)
{
    doc_ = std::move(doc);
    // Tells the page view to drop the text layouts of the previous document.
    ++generation_;
    contents_->clear();
    // This count must be reset together with the list, or fillContents would skip the first
    // entries of the new document.
    contentsShown_ = 0;
    history_.clear();
    historyPos_ = -1;
    page_ = 0;
    refresh();
    showPage(0, true);
}

// Page, history and generation stay as they are, so the reader is not moved and the texts already
// laid out remain in use.
void PreviewWindow::documentGrew()
{
    refresh();
}

int PreviewWindow::pageCount() const
{
    return doc_ ? int(doc_->pages.size()) : 0;
}

void PreviewWindow::fillContents()
{
    if (!doc_)
        return;
    // contentsShown_ counts the entries already listed, so a call after growth adds only the new
    // ones. With 5 shown and 8 present, it adds entries 5 to 7.
    for (; contentsShown_ < doc_->contents.size(); ++contentsShown_) {
        const ContentsEntry& e = doc_->contents[contentsShown_];
        auto* it = new QListWidgetItem(QString(e.level * 4, u' ') + e.text, contents_);
        it->setData(Qt::UserRole, e.page);
    }
}

void PreviewWindow::updateNavigation()
{
    const int n = pageCount();
    // The maximum is set before the value, since a spin box cuts a value down to its current
    // maximum.
    pageBox_->setMaximum(qMax(1, n));
    pageBox_->setValue(page_ + 1);
    pageOf_->setText(QStringLiteral(" از %1 ").arg(n));
    firstAct_->setEnabled(page_ > 0);
    prevAct_->setEnabled(page_ > 0);
    nextAct_->setEnabled(page_ + 1 < n);
    lastAct_->setEnabled(page_ + 1 < n);
    // Page width and whole page are not percentages: the list then shows none.
    zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
}

void PreviewWindow::showPage(int index, bool remember)
{
    const int n = pageCount();
    page_ = n == 0 ? 0 : qBound(0, index, n - 1);
    if (remember) {
        // A new visit drops the pages ahead of the current position. With history 0, 1, 2 and the
        // position at 1, going to page 5 leaves 0, 1, 5 with the position at 2. Visiting the page
        // already current changes nothing.
        if (historyPos_ < 0 || history_[size_t(historyPos_)] != page_) {
            history_.resize(size_t(historyPos_ + 1));
            history_.push_back(page_);
            historyPos_ = int(history_.size()) - 1;
        }
    }
    updateNavigation();
    view_->relayout();
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::goToPage(int index)
{
    showPage(index, true);
}

// The step passes remember as false; recording it would cut off the entries that forward needs.
void PreviewWindow::back()
{
    if (historyPos_ > 0)
        showPage(history_[size_t(--historyPos_)], false);
}

void PreviewWindow::forward()
{
    if (historyPos_ + 1 < int(history_.size()))
        showPage(history_[size_t(++historyPos_)], false);
}

// Gives pixels per twip. A fixed zoom starts from the screen's dpi; the two fitted modes depend
// only on the viewport and the page size.
double PreviewWindow::scale() const
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double at100 = dpi / 1440.0;
    QSizeF page = view_ ? view_->pageSize() : QSizeF(11906, 16838);
    // The 24 pixels are the page view's margins, 12 on each side, so a fitted page and its margins
    // fill the viewport together.
    const QSize area = scroll_ ? scroll_->viewport()->size() - QSize(24, 24) : QSize(800, 600);
    if (zoom_ == -1)
        return qMax(0.01, area.width() / page.width());
    // The tighter direction decides: an area of 800 by 600 and an A4 page give 0.067 and 0.036, so
    // 0.036 is used.
    if (zoom_ == -2)
        return qMax(0.01, qMin(area.width() / page.width(), area.height() / page.height()));
    return at100 * zoom_ / 100.0;
}

void PreviewWindow::setZoom(int percent)
{
    // Other values are held to 10..800, so 5 becomes 10 and 1000 becomes 800. The result is stored
    // in the report's settings, where the next preview window finds it.
    zoom_ = percent == -1 || percent == -2 ? percent : qBound(10, percent, 800);
    if (report_)
        report_->preview().zoom = zoom_;
    updateNavigation();
    view_->relayout();
}

void PreviewWindow::closeEvent(QCloseEvent* e)
{
    if (report_)
        report_->previewClosed();
    // Slots and events can still arrive before the deferred deletion; the null pointer keeps them
    // away from the report and a second close from reporting again.
    report_ = nullptr;
    e->accept();
    deleteLater();
}

void PreviewWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The event comes on losing activation as well as on gaining it, so isActiveWindow() picks out
    // the gain. The handler is not raised while the report is running.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && report_ && !report_->isRunning())
        report_->raiseActivate();
}

void PreviewWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Only the fitted modes, which are negative, depend on the window's size.
    if (zoom_ < 0 && view_)
        view_->relayout();
}

void PreviewWindow::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Stepping past either end is clamped by showPage, which then just scrolls the same page back
    // to its top.
    case Qt::Key_PageDown: goToPage(page_ + 1); return;
    case Qt::Key_PageUp: goToPage(page_ - 1); return;
    case Qt::Key_Home: if (e->modifiers() & Qt::ControlModifier) { goToPage(0); return; } break;
    case Qt::Key_End: if (e->modifiers() & Qt::ControlModifier) { goToPage(pageCount() - 1); return; } break;
    default: break;
    }
    QMainWindow::keyPressEvent(e);
}

// Blocks until the window is destroyed, not merely hidden: closeEvent calls deleteLater, and the
// destroyed signal ends the loop. The object is then gone, so no member may be used after exec
// returns.
void PreviewWindow::execModal()
{
    QPointer<PreviewWindow> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace zt::engine
