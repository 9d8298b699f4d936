// The report layout template: set-up and toolbar, save and reload, exports, file names,
// number fields and header furniture, proven on a layout of the tests' own.

#include "core/form_services.h"
#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/engine/preview.h"
#include "platform/engine/text_layout.h"
#include "tests/core/fakes.h"
#include "tests/core/proof_layout.h"
#include "tests/support/python_reader.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include <optional>

#include <gtest/gtest.h>

#include <cmath>

using namespace zt;
using namespace zt::core;
using namespace zt::engine;
using zt::test::ProofLayout;

namespace {

// The fixture writes both names into the shared state, and the tests then look for them as exact
// text on pages and in the PDF. pdfText() normalises what it reads to NFKC, so these literals must
// already be in that form or the search for them would miss.
const QString kCompany = QStringLiteral("شركت نمونه صنعتي");
const QString kReporter = QStringLiteral("كاربر آزمايشي");

// Takes hidden tools too, since the visible flag is not looked at. That is how the set-up test
// sees the "&Print..." entry that the window does not show.
QStringList captionsOf(const PreviewSettings& ps)
{
    QStringList out;
    for (const Tool& t : ps.tools)
        out << t.caption;
    return out;
}

// Blocks for up to 60 seconds and returns whatever reached standard output. A program that cannot
// be started or runs too long is not reported here: the result is then empty or cut short, and the
// caller's own expectation has to catch it. Standard error is not part of the result.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// checks for existence first, as the save test does before taking its copy.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts of one page, in placing order.
QStringList pageTexts(const Document& doc, int page)
{
    QStringList out;
    for (const Item& it : doc.pages.at(size_t(page)).items())
        if (const auto* t = std::get_if<TextItem>(&it))
            out << t->text;
    return out;
}

// Compares the whole text, so "1,234." is not found inside "1,234.568". With duplicates the item
// placed first wins. The result is a copy and does not depend on the document afterwards.
std::optional<TextItem> findText(const Document& doc, int page, const QString& text)
{
    for (const Item& it : doc.pages.at(size_t(page)).items())
        if (const auto* t = std::get_if<TextItem>(&it); t && t->text == text)
            return *t;
    return std::nullopt;
}

// Gives the zero-based index of the first page holding the text, or -1. Callers use ">= 0" for "is
// somewhere in the report".
int pageOf(const Document& doc, const QString& text)
{
    for (int p = 0; p < int(doc.pages.size()); ++p)
        if (findText(doc, p, text))
            return p;
    return -1;
}

// pdftotext's reading of a PDF, without the direction marks it may add.
QString pdfText(const QString& path, const QStringList& extra = {})
{
    // Options must stand before the file name, and the closing "-" sends the text to standard
    // output, which is what run() collects.
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    args << extra << path << QStringLiteral("-");
    // NFKC turns Arabic presentation forms, which a PDF may carry for shaped letters, back into
    // the base letters the expected strings are written with.
    QString text = run(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC);
    // U+200E and U+200F are the direction marks, U+202A to U+202E the embeddings and overrides.
    // One of them inside a phrase would make contains() miss it.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text;
}

// Yields -1 when pdfinfo did not run or printed no page count, a value no real document's page
// count can equal.
int pdfPages(const QString& path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every non-empty cell of the first sheet, read by xlrd: {"r", "c", "v"} objects.
QJsonArray xlsCells(const QString& path)
{
    // The script keeps the cell type in "n" because the value alone does not settle it: an amount
    // written as text looks the same to a reader but cannot be summed in a spreadsheet.
    const QString script = QStringLiteral(R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1])
sh = b.sheet_by_index(0)
out = []
for r in range(sh.nrows):
    for c in range(sh.ncols):
        cell = sh.cell(r, c)
        if cell.ctype != xlrd.XL_CELL_EMPTY:
            out.append({"r": r, "c": c, "v": cell.value, "n": cell.ctype == xlrd.XL_CELL_NUMBER})
print(json.dumps({"cells": out}, ensure_ascii=False))
)");
    // Each step of this chain turns a failure into an empty value, so a reader that printed
    // nothing or printed broken JSON ends as an empty array. The caller asserts that the array is
    // not empty before it looks at cells.
    return QJsonDocument::fromJson(zt::test::runPythonReader(script, path, false, 60000))
        .object()
        .value(QStringLiteral("cells"))
        .toArray();
}

// Each test starts from a reset shared state and a temporary folder of its own. Layouts read the
// shared state while they load, so a test that needs another access right or a report connection
// sets it before load().
class Template : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so nothing set by an earlier test remains; the names and the
        // access right are filled in last. With the right granted a layout gets the full set of
        // eleven tools.
        resetSharedStateForTesting();
        CreateSystemObject();
        SharedState& s = shared();
        s.gCompanyName = kCompany;
        s.gReportUserName = kReporter;
        s.gRepAccess = true;
        dir_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override
    {
        // The export filters sit in a registry that outlasts the test. One test removes the PDF
        // filter and then registers a failing one in its place; without this line later exports
        // would meet that one.
        registerReportExportFilters();
        resetSharedStateForTesting();
    }
    QString path(const QString& name) const { return dir_->filePath(name); }

    // A loaded proof layout with its data, run.
    std::unique_ptr<ProofLayout> runProof(int warehouses = 3, int items = 12)
    {
        // The data source is set between load() and run(), because run() builds the pages from it.
        // No window is opened: a test that uses click() has to call show() first.
        auto r = std::make_unique<ProofLayout>();
        r->load();
        r->dataControl().setDataSource(test::proofData(warehouses, items));
        r->run();
        return r;
    }

    // Triggers the preview's tool with this caption.
    static void click(ProofLayout& r, const QString& caption)
    {
        // The position in the settings' tool list is also the index of the window's action, so the
        // two must keep the same order. A caption that is not in the list fails the test instead
        // of passing unnoticed.
        const PreviewSettings& ps = r.preview();
        for (int i = 0; i < ps.toolCount(); ++i)
            if (ps.tools[size_t(i)].caption == caption) {
                // A failed ASSERT leaves just this helper; the calling test carries on with its
                // next line.
                ASSERT_NE(r.previewWindow(), nullptr);
                QAction* a = r.previewWindow()->toolAction(i);
                ASSERT_NE(a, nullptr);
                a->trigger();
                // Returning at once matters for the close tool: its trigger unloads the layout
                // that ps belongs to, so the loop must not look at the tools again.
                return;
            }
        FAIL() << "no tool " << caption.toStdString();
    }

    // Made anew in SetUp(). QTemporaryDir removes the folder with its contents when the fixture is
    // destroyed, so files written by one test cannot be found by another.
    std::unique_ptr<QTemporaryDir> dir_;
};

// ---------------------------------------------------------------- set-up and toolbar

TEST_F(Template, ToolbarWithAndWithoutTheAccessRight)
{
    for (bool access : {true, false}) {
        SCOPED_TRACE(access);
        // Has to come before load(), which is where the tool list is built from the access right.
        shared().gRepAccess = access;
        ProofLayout r;
        r.load();
        const PreviewSettings& ps = r.preview();
        // Without the right the print tool has another caption and is hidden, and save, reload and
        // the four exports are missing altogether: five entries instead of eleven, four of them
        // visible.
        const QStringList expected = access
            ? QStringList{"قبلي", "بعدي", "چاپ", "ذخيره", "بازيابي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"}
            : QStringList{"قبلي", "بعدي", "&Print...", "توقف", "بازگشت"};
        EXPECT_EQ(captionsOf(ps), expected);
        for (const Tool& t : ps.tools)
            EXPECT_EQ(t.visible, t.caption != QLatin1String("&Print...")) << t.caption.toStdString();

        // The window shows the same tools; the print tool is hidden without the right.
        r.dataControl().setDataSource(test::proofData(1, 2));
        r.show();
        ASSERT_NE(r.previewWindow(), nullptr);
        QStringList shown;
        for (int i = 0; i < ps.toolCount(); ++i) {
            // Hidden tools keep their action and their index, so the loop can run over the
            // settings' count and ask each action whether it is shown.
            QAction* a = r.previewWindow()->toolAction(i);
            if (a->isVisible())
                shown << a->text();
        }
        QStringList visible = expected;
        visible.removeAll(QStringLiteral("&Print..."));
        EXPECT_EQ(shown, visible);
        EXPECT_EQ(r.previewWindow()->toolbar()->font().pointSizeF(), 8);
        EXPECT_FALSE(r.previewWindow()->toolbar()->font().bold());
        EXPECT_EQ(r.previewWindow()->zoom(), -1);
        EXPECT_EQ(r.previewWindow()->layoutDirection(), Qt::RightToLeft);
        r.unload();
    }
}

TEST_F(Template, SetupPlacesThePreviewConnectsTheDataAndLocalises)
{
    auto db = std::make_shared<test::FakeDatabase>();
    auto conn = std::make_shared<test::Scripted>(QStringLiteral("CConnection"), std::make_shared<QStringList>());
    // The set-up reads the database from the connection object's "Connection" property. The layout
    // must end up with this very database, hence the comparison of pointers further down.
    conn->properties.insert(QStringLiteral("Connection"), test::databaseVariant(db));
    shared().gReportConn = conn;

    ProofLayout r;
    r.load();
    PreviewSettings& ps = r.preview();
    EXPECT_EQ(r.dataControl().connection(), db.get());
    EXPECT_EQ(ps.left, 15);
    EXPECT_EQ(ps.top, 60);
    EXPECT_EQ(ps.toolbarFont.family, "TAHOMA");
    EXPECT_EQ(ps.toolbarFont.pointSize, 8);
    EXPECT_FALSE(ps.toolbarFont.bold);
    EXPECT_TRUE(ps.toolbarVisible);
    EXPECT_EQ(ps.zoom, -1);
    EXPECT_EQ(ps.contentsCaption, "فهرست");
    EXPECT_EQ(ps.pageWidthCaption, "عرض صفحه");
    EXPECT_EQ(ps.wholePageCaption, "كل صفحه");

    // An MDI child sits at the corner; a second set-up adds no tool twice.
    ps.mdiChild = true;
    // Set-up can be repeated on a loaded layout: it works out the position again, here 0,0 instead
    // of 15,60 because mdiChild is now set, and leaves the tool list at its eleven entries.
    SetupReport(r);
    EXPECT_EQ(ps.left, 0);
    EXPECT_EQ(ps.top, 0);
    EXPECT_EQ(ps.toolCount(), 11);

    // A report connection without a database connection is an error, not a crash.
    conn->properties.insert(QStringLiteral("Connection"), QVariant());
    EXPECT_THROW(SetupReport(r), com::Error);
}

TEST_F(Template, ToolbarClickDispatchesOnTheCaptionOnly)
{
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    auto r = runProof(1, 2);
    const auto before = r->pages().pages.size();

    // Captions that are none of the eight do nothing here.
    for (const QString& c : {QStringLiteral("ذخيره "), QStringLiteral("pdf"), QStringLiteral("چاپ"), QString()}) {
        // The captions with a trailing space and in lower case show that the match is exact and
        // case-sensitive. The print caption is a real tool of the toolbar, yet this function does
        // nothing for it.
        Tool t;
        t.caption = c;
        ReportToolbarClick(*r, t);
    }
    // Saving, reloading and exporting all ask for a file name, so an empty request list shows that
    // none of them was started.
    EXPECT_TRUE(files->requests().isEmpty());
    EXPECT_TRUE(r->isLoaded());
    EXPECT_EQ(r->pages().pages.size(), before);

    // "توقف" stops, "بازگشت" unloads.
    Tool stop;
    // The run is already finished here, so stopping has nothing to end; it must not unload the
    // layout or be taken for the close tool.
    stop.caption = kToolStop;
    ReportToolbarClick(*r, stop);
    EXPECT_TRUE(r->isLoaded());
    Tool close;
    close.caption = kToolClose;
    ReportToolbarClick(*r, close);
    EXPECT_FALSE(r->isLoaded());
}

TEST_F(Template, TheCloseToolUnloadsTheLayoutAndClosesItsPreview)
{
    auto r = runProof(1, 2);
    r->show();
    ASSERT_NE(r->previewWindow(), nullptr);
    click(*r, kToolClose);
    EXPECT_FALSE(r->isLoaded());
    EXPECT_EQ(r->previewWindow(), nullptr);

    // The shared instance the report manager uses: closed from its own toolbar, it leaves the
    // apartment and the next use makes a new one.
    ProofLayout& shared = Report::shared<ProofLayout>();
    // Inside this test the local reference hides the function shared() that gives the shared
    // state, so the state cannot be reached by that short name from here on.
    shared.dataControl().setDataSource(test::proofData(1, 2));
    shared.show();
    click(shared, kToolClose);
    // Objects given to deleteLater() go away when their DeferredDelete event is delivered. No
    // event loop is running in the test and processEvents() leaves such events waiting, so they
    // are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Report::sharedIfLoaded<ProofLayout>(), nullptr);
    ProofLayout& again = Report::shared<ProofLayout>();
    EXPECT_TRUE(again.isLoaded());
    // Exactly one close tool shows that the new instance was set up afresh and once, not on top of
    // the old tool list.
    EXPECT_EQ(captionsOf(again.preview()).count(kToolClose), 1);
    // The shared instance is not owned by the test, so it has to be unloaded here or it would
    // still be loaded when the next test asks for it.
    again.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Template, ClosingThePreviewWindowEndsTheLayoutAsTheCloseToolDoes)
{
    // Both ways out leave the same state: no window, the layout unloaded, the shared instance
    // gone from the apartment, a fresh one on the next use.
    for (const bool byTool : {true, false}) {
        SCOPED_TRACE(byTool ? "close tool" : "window close");
        ProofLayout& shared = Report::shared<ProofLayout>();
        shared.dataControl().setDataSource(test::proofData(1, 2));
        shared.show();
        // A QPointer turns null when its object is destroyed. That lets the check after the events
        // prove that the window was really deleted and not just hidden.
        QPointer<PreviewWindow> w = shared.previewWindow();
        ASSERT_FALSE(w.isNull());
        if (byTool)
            click(shared, kToolClose);
        else
            w->close();
        EXPECT_FALSE(shared.isLoaded());
        EXPECT_EQ(shared.previewWindow(), nullptr);
        // Asked before any posted event is delivered: the instance has to leave the apartment at
        // once, even though its window is deleted later.
        EXPECT_EQ(Report::sharedIfLoaded<ProofLayout>(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isNull());
        ProofLayout& again = Report::shared<ProofLayout>();
        EXPECT_TRUE(again.isLoaded());
        EXPECT_EQ(again.previewWindow(), nullptr);
        EXPECT_EQ(captionsOf(again.preview()).count(kToolClose), 1);
        again.unload();
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- file names

TEST_F(Template, FileNamesComeFromTheDialogAndACancelIsEmptyAfterAnEarlierChoice)
{
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    // The scripted dialog hands out its answers in the order they were queued; an empty string
    // stands for a cancel. Queuing the cancel after a real choice shows that "a.xls" is not
    // returned a second time.
    files->answer(path("a.xls"));
    files->answer(QString());
    EXPECT_EQ(GetReportFileName("Excel Format (*.xls)|*.xls|", ".xls", false), path("a.xls"));
    EXPECT_EQ(GetReportFileName("Excel Format (*.xls)|*.xls|", ".xls", false), QString());
    files->answer(path("b.rdf"));
    EXPECT_EQ(GetReportFileName(kReportDocumentFilter, kReportDocumentExtension, true), path("b.rdf"));
    // An ASSERT, because the lines below index into the list and must not run when a request is
    // missing.
    ASSERT_EQ(files->requests().size(), 3);
    EXPECT_FALSE(files->requests()[0].open);
    EXPECT_EQ(files->requests()[0].filter, "Excel Format (*.xls)|*.xls|");
    EXPECT_EQ(files->requests()[0].defaultExtension, ".xls");
    EXPECT_TRUE(files->requests()[2].open);
    EXPECT_EQ(files->requests()[2].filter, "Report Document File (*.rdf)|*.rdf");
    EXPECT_TRUE(IsReportViewerLoaded()); // the dialog belongs to the hidden utility form
}

// ---------------------------------------------------------------- save and reload

TEST_F(Template, SaveAndReloadThroughTheToolbar)
{
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    auto r = runProof();
    r->show();
    const QString rdf = path("stock.rdf");

    files->answer(rdf);
    click(*r, kToolSave);
    ASSERT_TRUE(QFileInfo::exists(rdf));
    const QByteArray saved = fileBytes(rdf);
    // Taken before the second run, which replaces the pages. The reload is later measured against
    // this copy and the page count.
    const QStringList firstPage = pageTexts(r->pages(), 0);
    const size_t pages = r->pages().pages.size();

    // A cancelled save after the earlier one writes nothing.
    files->answer(QString());
    click(*r, kToolSave);
    EXPECT_EQ(fileBytes(rdf), saved);
    ASSERT_EQ(files->requests().size(), 2);
    EXPECT_FALSE(files->requests()[1].open);
    EXPECT_EQ(files->requests()[1].defaultExtension, ".rdf");

    // Another run shows other pages; reloading brings the saved ones back into the preview.
    r->dataControl().setDataSource(test::proofData(1, 1));
    // One warehouse with one item gives fewer pages, as each warehouse starts a page. The counts
    // must differ, otherwise the reload below could do nothing and still pass.
    r->run();
    ASSERT_NE(r->pages().pages.size(), pages);
    files->answer(rdf);
    click(*r, kToolLoad);
    EXPECT_TRUE(files->requests().last().open);
    EXPECT_EQ(r->pages().pages.size(), pages);
    EXPECT_EQ(pageTexts(r->pages(), 0), firstPage);
    EXPECT_EQ(r->previewWindow()->pageCount(), int(pages));
    EXPECT_TRUE(box->shown().isEmpty());

    // A cancelled reload changes nothing; a damaged file is refused with a message and the
    // pages stay as they are.
    files->answer(QString());
    click(*r, kToolLoad);
    EXPECT_EQ(r->pages().pages.size(), pages);
    QByteArray bad = saved;
    // Half the file keeps a valid beginning, so the damage shows up only while the pages are being
    // read. The checks below therefore also prove that a load which breaks off leaves the current
    // pages in place.
    bad.truncate(bad.size() / 2);
    QFile f(path("bad.rdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bad);
    f.close();
    files->answer(path("bad.rdf"));
    click(*r, kToolLoad);
    EXPECT_EQ(r->pages().pages.size(), pages);
    EXPECT_EQ(pageTexts(r->pages(), 0), firstPage);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].layout.rightToLeft);
    EXPECT_FALSE(box->shown()[0].request.prompt.isEmpty());

    // Saving where no file can be written is reported the same way.
    files->answer(path("no/such/folder/x.rdf"));
    click(*r, kToolSave);
    // The list of shown messages keeps growing during the test: one from the damaged file and one
    // from this save make two.
    EXPECT_EQ(box->shown().size(), 2);
    r->unload();
}

// ---------------------------------------------------------------- exports

TEST_F(Template, ExportKindsUseTheirFiltersAndExtensions)
{
    struct Case {
        int kind;
        QString progId, filter, extension;
    } cases[] = {
        {0, "ActiveReportsTextExport.ARExportText", "Text Format (*.txt)|*.txt", ".txt"},
        {1, "ActiveReportsExcelExport.ARExportExcel", "Excel Format (*.xls)|*.xls", ".xls"},
        {2, "ActiveReportsPDFExport.ARExportPDF", "Portable Document Format (*.pdf)|*.pdf", ".pdf"},
        {3, "ActiveReportsRTFExport.ARExportRTF", "Rich Text Format (*.rtf)|*.rtf", ".rtf"},
    };
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    auto r = runProof(1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(exportKindInfo(c.kind), nullptr);
        EXPECT_EQ(exportKindInfo(c.kind)->progId, c.progId);
        EXPECT_TRUE(com::Registry::isRegistered(c.progId));
        // The first case gives "kind0.txt". A name per kind keeps one export from hiding that
        // another wrote nothing.
        const QString file = path(QStringLiteral("kind%1%2").arg(c.kind).arg(c.extension));
        files->answer(file);
        ExportReport(c.kind, *r);
        const auto& req = files->requests().last();
        EXPECT_FALSE(req.open);
        EXPECT_EQ(req.filter, c.filter);
        EXPECT_EQ(req.defaultExtension, c.extension);
        // QFileInfo reports size 0 for a file that does not exist, so this covers both existence
        // and content.
        EXPECT_GT(QFileInfo(file).size(), 0);
    }
    // Any other kind neither asks nor writes.
    const auto asked = files->requests().size();
    // 4 and -1 lie directly outside the valid range 0 to 3 and check both of its ends.
    ExportReport(4, *r);
    ExportReport(-1, *r);
    EXPECT_EQ(files->requests().size(), asked);
    EXPECT_EQ(exportKindInfo(4), nullptr);
}

TEST_F(Template, AFilterThatCannotBeCreatedEndsTheExportSilently)
{
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    auto r = runProof(1, 2);
    r->show();
    com::Registry::unregisterClass(kPdfExportProgId);
    files->answer(path("x.pdf"));
    click(*r, kToolPdf);
    EXPECT_TRUE(files->requests().isEmpty()); // the filter comes first: no dialog either
    EXPECT_FALSE(QFileInfo::exists(path("x.pdf")));
    EXPECT_TRUE(box->shown().isEmpty());

    // A filter that fails while writing is reported, and the file that was there stays.
    registerReportExportFilters();
    QFile keep(path("keep.pdf"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    com::Registry::registerClass(kPdfExportProgId, [] {
        // Creating this filter succeeds and its Export method throws, so the failure arises in the
        // writing step. That sets it apart from the case above, where the filter could not be
        // created and no message appeared.
        auto o = std::make_shared<test::Scripted>(QStringLiteral("ARExportPDF"), std::make_shared<QStringList>());
        o->methods.insert(QStringLiteral("Export"), [](const QVariantList&) -> QVariant {
            throw com::Error(com::Error::Failed, QStringLiteral("ARExportPDF"), QStringLiteral("نوشتن فايل انجام نشد"));
        });
        return o;
    });
    files->answer(path("keep.pdf"));
    click(*r, kToolPdf);
    EXPECT_EQ(fileBytes(path("keep.pdf")), QByteArray("old"));
    EXPECT_EQ(box->shown().size(), 1);
    r->unload();
}

TEST_F(Template, ExportsOfTheProofLayoutReadBackByIndependentReaders)
{
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    auto r = runProof();
    r->show();
    // Refers to the layout's own pages, not to a copy. All four exports are compared with it, so
    // the layout must not be run again in between.
    const Document& doc = r->pages();

    // PDF: every page, Persian text extractable.
    files->answer(path("stock.pdf"));
    click(*r, kToolPdf);
    EXPECT_EQ(pdfPages(path("stock.pdf")), int(doc.pages.size()));
    const QString pdf = pdfText(path("stock.pdf"));
    for (const QString& w : {kCompany, test::kProofWarehouses[1], QStringLiteral("جمع كل :"), QStringLiteral("1,234.568")})
        EXPECT_TRUE(pdf.contains(w)) << w.toStdString() << "\n" << pdf.left(600).toStdString();

    // Excel: xlrd finds the item names as text and the amounts as numbers.
    files->answer(path("stock.xls"));
    click(*r, kToolExcel);
    const QJsonArray cells = xlsCells(path("stock.xls"));
    ASSERT_FALSE(cells.isEmpty());
    // Two separate flags, because the name must arrive as text and the amount as a number cell. A
    // double holds 150000 exactly, so comparing with == is sound here.
    bool name = false, amount = false;
    for (const QJsonValue& v : cells) {
        const QJsonObject c = v.toObject();
        if (c["v"].toString() == QStringLiteral("كالاي شماره 1 مواد اوليه"))
            name = true;
        if (c["n"].toBool() && c["v"].toDouble() == 150000)
            amount = true;
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(amount);

    // Text: UTF-8, one page after another, in reading order.
    files->answer(path("stock.txt"));
    click(*r, kToolText);
    const QString txt = QString::fromUtf8(fileBytes(path("stock.txt")));
    // A form feed stands between pages, not after the last one: three pages hold two. The RTF
    // check further down counts its page breaks in the same way.
    EXPECT_EQ(txt.count(QLatin1Char('\f')), int(doc.pages.size()) - 1);
    EXPECT_TRUE(txt.contains(QStringLiteral("كالاي شماره 1 مواد اوليه")));
    EXPECT_LT(txt.indexOf(test::kProofWarehouses[0]), txt.indexOf(test::kProofWarehouses[2]));

    // RTF: right-to-left paragraphs, Persian as Unicode escapes, a break between pages.
    files->answer(path("stock.rtf"));
    click(*r, kToolRtf);
    const QByteArray rtf = fileBytes(path("stock.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\rtlpar"));
    // Counts each occurrence of the bytes "\page", also at the start of a longer control word. The
    // number is right as long as the filter writes no other word beginning that way.
    EXPECT_EQ(rtf.count("\\page"), int(doc.pages.size()) - 1);
    QByteArray escaped;
    for (QChar ch : test::kProofWarehouses[0].left(4))
        escaped += "\\u" + QByteArray::number(ch.unicode()) + "?";
    EXPECT_TRUE(rtf.contains(escaped)) << escaped.toStdString();
    r->unload();
}

// ---------------------------------------------------------------- number fields

struct NumberCase {
    // Goes into the control's data value or, with useText, is turned into a string and set as its
    // text.
    QVariant value;
    bool useText;
    // Rounds to a whole number, and then a zero shows as empty instead of "0".
    bool wholeOnly;
    QString shown;
};

// The body below runs once for each entry of the case list, with a new control each time.
class NumberField : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberField, ShowsTheSharedFormat)
{
    const NumberCase& c = GetParam();
    Control f(ControlKind::Field, QStringLiteral("txtMeghdar"));
    if (c.useText)
        f.setText(c.value.toString());
    else
        f.dataValue = c.value;
    FormatNumberField(f, c.useText, c.wholeOnly);
    EXPECT_EQ(f.value(), c.shown);
    // Formatting must leave the data value alone, since sums are taken from it and not from the
    // rounded text. Cases that show "0", among them null and unset values, are left out of this
    // check.
    if (!c.useText && c.shown != QLatin1String("0")) {
        EXPECT_EQ(f.dataValue, c.value); // only the shown text changes
    }
}

// A zero shows 0 also on a field whose own output format writes nothing ("#,###") or a bare
// point ("#,###.##") for it.
TEST(NumberFieldFormat, ZeroShowsZeroWhateverTheFieldsOutputFormat)
{
    for (const char* format : {"#,###", "#,###.##", "#,#", "#.###"}) {
        // The output format is set before the value, so the value passes through it first;
        // FormatNumberField then has to put "0" in place of whatever that format made of the zero.
        Control f(ControlKind::Field, QStringLiteral("txtMeghdar"));
        f.outputFormat = QString::fromLatin1(format);
        f.setValue(QVariant::fromValue(com::Currency()));
        FormatNumberField(f, false, false);
        EXPECT_EQ(f.value(), QStringLiteral("0")) << format;
    }
}

// At most three decimals are kept and trailing zeros and a bare point dropped: 1234.5678 gives
// 1,234.568, 1234.0004 gives 1,234, and 999.9996 carries over to 1,000. A real zero, null, unset
// or empty value shows 0, but 0.0004, which merely rounds to zero, shows nothing. Currency counts
// in ten-thousandths, so raw 25007500 is 2,500.75. Text that is no number stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberField,
    ::testing::Values(
        NumberCase{1234, false, false, "1,234"}, NumberCase{0.25, false, false, "0.25"},
        NumberCase{1234.5678, false, false, "1,234.568"}, NumberCase{1234.0004, false, false, "1,234"},
        NumberCase{0, false, false, "0"}, NumberCase{0.0004, false, false, ""},
        NumberCase{-1234.5, false, false, "-1,234.5"}, NumberCase{-5, false, false, "-5"},
        NumberCase{-0.25, false, false, "-0.25"}, NumberCase{-1234567.25, false, false, "-1,234,567.25"},
        NumberCase{"-1234.5", true, false, "-1,234.5"},
        NumberCase{999.9996, false, false, "1,000"}, NumberCase{QVariant::fromValue(com::Currency::fromRaw(25007500)), false, false, "2,500.75"},
        NumberCase{qint64(1234567), false, false, "1,234,567"}, NumberCase{QVariant::fromValue(nullptr), false, false, "0"},
        NumberCase{QVariant(), false, false, "0"},
        // From the shown text.
        NumberCase{"1234", true, false, "1,234"}, NumberCase{"1234.5678", true, false, "1,234.568"},
        NumberCase{"0.25", true, false, "0.25"}, NumberCase{"1234.0004", true, false, "1,234"},
        NumberCase{"0.0004", true, false, ""}, NumberCase{"-5", true, false, "-5"},
        NumberCase{"", true, false, "0"}, NumberCase{"بدون مقدار", true, false, "بدون مقدار"},
        // Whole numbers only.
        NumberCase{1234.5678, false, true, "1,235"}, NumberCase{0, false, true, ""}));

// ---------------------------------------------------------------- the proof layout

TEST_F(Template, ProofLayoutRendersGroupsSumsPagesAndFurniture)
{
    auto r = runProof();
    const Document& doc = r->pages();
    const int pages = int(doc.pages.size());
    ASSERT_GE(pages, 3);
    EXPECT_EQ(doc.title, "گزارش موجودي كالا به تفكيك انبار");

    // Each warehouse starts a page; the contents list warehouses and their item groups with
    // the pages they are on.
    QStringList entries;
    // The level becomes leading dashes, none for a warehouse and one for an item group, so a
    // single list comparison checks order, text and nesting together.
    for (const ContentsEntry& e : doc.contents)
        entries << QString(e.level, u'-') + e.text;
    QStringList expected;
    for (const QString& a : test::kProofWarehouses) {
        expected << a;
        for (const QString& g : test::kProofItemGroups)
            expected << QStringLiteral("-") + g;
    }
    EXPECT_EQ(entries, expected);
    // Starts at -1 so that the first warehouse may lie on page 0; after that each one must be on a
    // later page than the one before.
    int previous = -1;
    for (const ContentsEntry& e : doc.contents) {
        if (e.level == 0) {
            EXPECT_GT(e.page, previous);
            // pageOf() finds the first page with the name, so equality also shows that the name
            // does not appear before the page given in the contents.
            EXPECT_EQ(pageOf(doc, e.text), e.page);
            // the warehouse's first line follows the page header
            const auto t = findText(doc, e.page, e.text);
            ASSERT_TRUE(t);
            EXPECT_LT(t->rect.top(), 1080 + 1500 + 500);
            previous = e.page;
        }
    }

    // Header and footer on every page: title, date, time, reporter and its own page number.
    const QString today = ShamsiDateText(QDate::currentDate(), 2);
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = pageTexts(doc, p);
        EXPECT_TRUE(texts.contains(kCompany));
        EXPECT_TRUE(texts.contains(today));
        EXPECT_TRUE(texts.contains(kReporter));
        EXPECT_TRUE(texts.contains(QString::number(p + 1)));
        EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))).size(), 1);
        // The first exact match is taken, so this relies on no earlier text of the page, such as a
        // quantity, being equal to the page number.
        const auto page = findText(doc, p, QString::number(p + 1));
        ASSERT_TRUE(page);
        // The number must lie in the bottom 1530 units of the page. The extra 1 lets a text that
        // starts exactly on that limit pass the strict comparison.
        EXPECT_GT(page->rect.top(), doc.pages[size_t(p)].size.height() - 1080 - 450 - 1);
        int images = 0;
        for (const Item& it : doc.pages[size_t(p)].items())
            images += std::holds_alternative<ImageItem>(it);
        EXPECT_EQ(images, 1);
    }

    // The title is centred on the print width.
    const auto title = findText(doc, 0, kCompany);
    ASSERT_TRUE(title);
    // 9746 is what a width of 11906 leaves between two margins of 1080. The centre is 1080 + 4873
    // = 5953, the middle of the page.
    EXPECT_NEAR(title->rect.center().x(), 1080 + 9746 / 2.0, 1);

    // Keyless captions once per item group; sums per group, per warehouse, over the report.
    int captions = 0;
    for (int p = 0; p < pages; ++p)
        captions += int(pageTexts(doc, p).count(QStringLiteral("نام كالا")));
    // Three warehouses with three item groups each make nine. A caption repeated where a group
    // runs on to a new page would raise the count.
    EXPECT_EQ(captions, 9);
    // The sums, from the data itself.
    const auto data = test::proofData();
    // The expected sums are added up from the data's rows, with the warehouse in column 0, the
    // item group in column 1 and the quantity in column 4. The data must be the same as the data
    // runProof() uses by default.
    QHash<QString, double> byGroup, byWarehouse;
    double total = 0;
    for (int row = 0; row < data->rowCount(); ++row) {
        const double q = data->value(row, 4).toDouble();
        // Item group names repeat in each warehouse, so the key joins both names; the group alone
        // would add up quantities of different warehouses.
        byGroup[data->value(row, 0).toString() + u'/' + data->value(row, 1).toString()] += q;
        byWarehouse[data->value(row, 0).toString()] += q;
        total += q;
    }
    // Passes a sum through the same formatter as the layout, so the search compares equal texts
    // and rounding cannot make them differ.
    auto shown = [](double v) {
        Control f(ControlKind::Field, QStringLiteral("x"));
        f.dataValue = v;
        FormatNumberField(f, false, false);
        return f.value();
    };
    // Each warehouse's group sums, then its own sum, lie on its own pages (it starts a page).
    auto pageFrom = [&](const QString& text, int from) {
        for (int p = from; p < pages; ++p)
            if (findText(doc, p, text))
                return p;
        return -1;
    };
    std::vector<int> starts;
    for (const ContentsEntry& e : doc.contents)
        if (e.level == 0)
            starts.push_back(e.page);
    // An end mark behind the last warehouse, so that starts[a + 1] exists for it too and its pages
    // end with the report.
    starts.push_back(pages);
    for (int a = 0; a < test::kProofWarehouses.size(); ++a) {
        const QString& anbar = test::kProofWarehouses[a];
        SCOPED_TRACE(anbar.toStdString());
        // The search begins at the warehouse's first page, so an equal sum shown earlier in the
        // report is not mistaken for this one. A sum that is missing gives -1 and fails the next
        // line.
        const int own = pageFrom(shown(byWarehouse[anbar]), starts[size_t(a)]);
        EXPECT_GE(own, starts[size_t(a)]);
        EXPECT_LT(own, starts[size_t(a) + 1]);
        for (const QString& g : test::kProofItemGroups) {
            const int at = pageFrom(shown(byGroup[anbar + u'/' + g]), starts[size_t(a)]);
            EXPECT_GE(at, starts[size_t(a)]);
            // Group sums come before the warehouse's own sum, so they may share its page but not
            // lie behind it.
            EXPECT_LE(at, own);
        }
    }
    // pageOf() gives the first match, so the grand total has to be on the last page and on none
    // before it.
    EXPECT_EQ(pageOf(doc, shown(total)), pages - 1);
    // Detail quantities through the shared format.
    EXPECT_GE(pageOf(doc, QStringLiteral("1,234.568")), 0);
    // A quantity that rounds to a whole number must not keep its decimal point. The comparison is
    // for the whole text, so "1,234.568" does not count here.
    EXPECT_EQ(pageOf(doc, QStringLiteral("1,234.")), -1);
    EXPECT_GE(pageOf(doc, QStringLiteral("-5")), 0);
    EXPECT_GE(pageOf(doc, QStringLiteral("150,000")), 0);
}

TEST_F(Template, ATitleThatWasNotRefreshedKeepsTheLastRefresh)
{
    shared().gReportTitle.clear();
    Report bare;
    bare.addPageHeader(400).label("lblTitle", 0, 0, 3000, 300);
    bare.addDetail(0);
    bare.load();
    bare.run();
    FillHeaderFurniture(bare);
    EXPECT_EQ(bare.ctl(u"lblTitle").caption, QString()); // empty before the first refresh
    // Copies the company's name into the report title. The header shows that copy, which is why
    // the change of gCompanyName on the next line stays unseen until another refresh.
    SetReportTitle();
    shared().gCompanyName = QStringLiteral("شركت ديگر");
    FillHeaderFurniture(bare);
    EXPECT_EQ(bare.ctl(u"lblTitle").caption, kCompany);
    // A title control that the layout does not have is an error and not passed over.
    EXPECT_THROW(CenterReportTitle(bare, {QStringLiteral("lblNone")}), com::Error);
}

TEST_F(Template, PrintingToAPdfPrinterReportsEveryPageSent)
{
    auto r = runProof();
    const int pages = int(r->pages().pages.size());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));
    r->printTo(printer);
    // The expected list counts from 1, as the layout records the pages it sent: three pages give
    // 1, 2, 3. Comparing whole lists checks order and duplicates as well.
    std::vector<int> every(static_cast<size_t>(pages));
    for (int i = 0; i < pages; ++i)
        every[size_t(i)] = i + 1;
    EXPECT_EQ(r->printed, every);
    EXPECT_EQ(pdfPages(path("printed.pdf")), pages);
    EXPECT_TRUE(pdfText(path("printed.pdf")).contains(test::kProofWarehouses[2]));

    // A range prints only its pages; previewing, saving and exporting print nothing.
    r->printed.clear();
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(path("range.pdf"));
    // Both ends are one-based and included. The default proof layout has at least three pages, so
    // the range lies within it.
    r->printTo(second, 2, 3);
    EXPECT_EQ(r->printed, (std::vector<int>{2, 3}));
    // Emptied again, so that whatever is in the list at the end can come only from showing, saving
    // or exporting.
    r->printed.clear();
    r->show();
    r->savePages(path("x.rdf"));
    {
        controls::ScopedSeam<controls::ScriptedFileDialog> files;
        files->answer(path("x.pdf"));
        ExportReportPdf(*r);
    }
    EXPECT_TRUE(r->printed.empty());
    r->unload();
}

} // namespace

#ifdef ZT_SCREENSHOT_TOOL
namespace {

// The first and last columns that hold dark pixels (text), or {-1, -1}.
std::pair<int, int> inkColumns(const QImage& img)
{
    // Walks the columns from left to right. The first dark pixel settles a column, so first keeps
    // the leftmost inked column and last ends at the rightmost. The grey limit of 96 out of 255
    // leaves out light backgrounds and pale edges of letters.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 96) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(ScreenshotTool, WritesThePreviewRightToLeft)
{
    const QString dir = QStringLiteral(ZT_SCREENSHOT_DIR);
    QProcess p;
    p.start(QStringLiteral(ZT_SCREENSHOT_TOOL), {dir});
    // Also false when the program could not be started. The exit code is checked next, before any
    // picture is read, because pictures of an earlier run may still be in the folder.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const char* name : {"report_preview.png", "report_toolbar.png", "report_toolbar_noaccess.png", "report_page1.png"}) {
        SCOPED_TRACE(name);
        const QImage img(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_FALSE(img.isNull());
    }
    // The toolbar starts at the right edge; without the right it holds fewer tools.
    const QImage bar(dir + QStringLiteral("/report_toolbar.png"));
    const QImage narrow(dir + QStringLiteral("/report_toolbar_noaccess.png"));
    const auto [barFirst, barLast] = inkColumns(bar);
    const auto [narrowFirst, narrowLast] = inkColumns(narrow);
    // Text must reach into the last 60 pixels on the right, while the first 60 on the left stay
    // empty. A left-to-right bar would turn this around.
    EXPECT_GT(barLast, bar.width() - 60);
    EXPECT_GT(barFirst, 60);
    EXPECT_GT(narrowLast, narrow.width() - 60);
    // Both previews are resized to the same width, so the columns can be compared: fewer tools
    // laid out from the right leave the leftmost text further to the right.
    EXPECT_GT(narrowFirst, barFirst);
    // The page at print resolution has the A4 proportions.
    const QImage page(dir + QStringLiteral("/report_page1.png"));
    // 11906 by 16838 is A4 in twentieths of a point, a ratio of about 1.414. The tolerance takes
    // up the rounding to whole pixels.
    EXPECT_NEAR(double(page.height()) / page.width(), 16838.0 / 11906.0, 0.01);
}

} // namespace
#endif

// The title box fits the company's name on its line: it widens about its centre up to the
// controls beside it, and a name longer than that room wraps in the widened box.
TEST(FitTitleBox, WidensBetweenItsNeighboursThenWraps)
{
    struct Case {
        int length;         // characters of the company's name
        bool wraps;
    };
    const Case cases[] = {{20, false}, {48, false}, {60, true}, {200, true}};
    for (const Case& c : cases) {
        Report r;
        // The header is 10466 wide. The title starts at 2233 and ends at 8233, between a left
        // neighbour that ends at 2200 and a right one that begins at 9666, which leaves 7466 at
        // most for the widened box.
        r.printWidth = 10466;
        Section& ph = r.addPageHeader(900);
        Control& title = ph.label(QStringLiteral("lblTitle"), (10466 - 6000) / 2, 0, 6000, 400).fontOf(QStringLiteral("Tahoma"), 12, true)
                             .align(HAlign::Center);
        ph.label(QStringLiteral("Label6"), 0, 0, 2200, 300, QStringLiteral("تاريخ وساعت گزارش"));
        ph.label(QStringLiteral("lblPage"), 9666, 0, 800, 300, QStringLiteral(": صفحه "));
        QString name;
        while (name.size() < c.length)
            name += QStringLiteral("شركت بازرگاني ");
        // The cut can fall right after a space, hence the trimming below; the name may then be a
        // character shorter than the case says.
        name.truncate(c.length);
        title.setCaption(name.trimmed());
        FitTitleBox(r, title);
        // The limit of 1e7 is far wider than any of these names, so the result is the width of the
        // text on a single line.
        const QSizeF one = textExtent(title.font, title.caption, 1e7, false, true);
        SCOPED_TRACE(c.length);
        EXPECT_GE(title.left, 2200 - 0.5);
        EXPECT_LE(title.left + title.width, 9666 + 0.5);
        // A name counts as fitting when its line and an allowance of 120 stay within the designed
        // 6000, that is up to a text width of 5880. The title must then keep both its width and
        // its position.
        if (one.width() + 120 <= 6000) {
            EXPECT_EQ(title.width, 6000) << "a name that fits leaves the design as it is";
            EXPECT_EQ(title.left, (10466 - 6000) / 2);
        } else if (!c.wraps) {
            EXPECT_GE(title.width, one.width());
            EXPECT_FALSE(title.canGrow);
        }
        // Growing in height is allowed just for the names that wrap; a box that holds its name on
        // one line keeps its height.
        EXPECT_EQ(title.canGrow, c.wraps);
    }
}
