#pragma once
// The preview window: a right-to-left window that shows the rendered pages one at a time
// (drawn when shown, so a report of any length opens at once), with the layout's tools
// (the engine's "&Back", "F&orward", "&Print..." and those the layout adds), zoom, page
// navigation and the contents pane.

#include "platform/engine/document.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace zt::engine {

class Report;
class PageView;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    // An owner puts the window above it and under its modality (a transient parent), never
    // into its lifetime: the preview stays open and usable when its owner is destroyed.
    PreviewWindow(Report* report, QWidget* owner);
    ~PreviewWindow() override;

    void setDocument(std::shared_ptr<Document> doc);
    const Document* document() const { return doc_.get(); }
    // Counts the documents shown: the page view keeps its laid-out texts while it stays the same.
    unsigned documentGeneration() const { return generation_; }
    void documentGrew();          // more pages arrived (a run in progress or ended)
    void refresh();               // tools, captions and contents again from the layout

    int currentPage() const { return page_; }   // 0-based
    int pageCount() const;
    void goToPage(int index);     // remembered for back and forward
    void back();
    void forward();

    int zoom() const { return zoom_; }          // percent; -1 page width, -2 whole page
    void setZoom(int percent);
    double scale() const;                       // pixels per twip now

    QToolBar* toolbar() const { return toolbar_; }
    QAction* toolAction(int index) const;       // the layout's tools, in order
    QAction* contentsAction() const { return contentsAct_; }
    QListWidget* contentsList() const { return contents_; }
    QDockWidget* contentsPane() const { return dock_; }

    void setOwner(QWidget* owner);
    QWidget* owner() const { return owner_; }

    Report* report() const { return report_; }  // the layout shown; nullptr once detached
    void detach() { report_ = nullptr; }
    void execModal();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPage(int index, bool remember);
    void updateNavigation();
    void rebuildTools();
    void fillContents();

    Report* report_;
    QPointer<QWidget> owner_;
    std::shared_ptr<Document> doc_;
    QToolBar* toolbar_ = nullptr;
    std::vector<QAction*> toolActions_;
    QAction* toolsEnd_ = nullptr;
    QAction* contentsAct_ = nullptr;
    QAction* pageWidthAct_ = nullptr;
    QAction* wholePageAct_ = nullptr;
    QAction* firstAct_ = nullptr;
    QAction* prevAct_ = nullptr;
    QAction* nextAct_ = nullptr;
    QAction* lastAct_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageOf_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QListWidget* contents_ = nullptr;
    int page_ = 0;
    int zoom_ = 100;
    std::vector<int> history_;
    int historyPos_ = -1;
    size_t contentsShown_ = 0;
    bool modal_ = false;
    unsigned generation_ = 0;
};

} // namespace zt::engine
