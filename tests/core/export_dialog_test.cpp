// The grid export dialog: the default kind, the empty grid, the HTML kinds, the workbook of
// kind 3 read back by an independent reader (Python's xlrd), the file dialog form.

#include "core/export_dialog.h"
#include "core/form_services.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/shell.h"
#include "platform/grid/flex_grid.h"
#include "platform/inhouse/system.h"
#include "tests/support/full_disk.h"
#include "tests/support/python_reader.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zt;

namespace {

// Drives the grid export dialog end to end against a scripted message box, file dialog and shell,
// so that no user is needed. A test builds a grid with makeGrid, sets the file answer where the
// kind asks for a path, and calls exportWith, which presses the button from inside the modal
// dialog. The outcome is then read from the recorded requests, messages and shell calls and from
// the written file. Kind 0 saves the grid itself, 1 and 2 write HTML for the shell, and 3 builds a
// workbook that readXls reads back. Answers must be set before exportWith, because the whole
// export runs within that call.
class ExportDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered first so that CreateSystemObject finds its class at once; its path for a
        // missing class can show a message, which would upset the counts taken from `box`.
        inhouse::registerClasses();
        core::CreateSystemObject();
    }
    // Releasing fails when there is no system object, so a test body must not release it itself.
    void TearDown() override { core::ReleaseSystemObject(); }

    // A grid of one heading row and `data` rows over `cols` columns.
    static std::unique_ptr<grid::FlexGrid> makeGrid(int data, int cols)
    {
        auto g = std::make_unique<grid::FlexGrid>();
        g->setCols(cols);
        g->setRows(1 + data);
        for (int c = 0; c < cols; ++c) {
            g->setTextMatrix(0, c, QStringLiteral("ستون %1").arg(c + 1));
            // Data cells hold r * 100 + c, so row 2, column 1 reads 201; values stay distinct up
            // to 100 columns. With `data` 0 this loop never runs and only the heading is left.
            for (int r = 1; r <= data; ++r)
                g->setTextMatrix(r, c, QString::number(r * 100 + c));
        }
        return g;
    }

    // Shows the dialog as its caller does and presses "Export" (after choosing a kind).
    static void exportWith(grid::FlexGrid& g, int kind)
    {
        // Queued before the dialog is shown, since ShowExportDialog does not return while the
        // dialog is open; the timer fires in the dialog's own event loop.
        QTimer::singleShot(0, [kind] {
            auto* d = qobject_cast<core::Frm_ExportToExcel*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // The form is a single shared instance, so a second export in the same test also
            // proves that the kind chosen before is not kept.
            EXPECT_EQ(d->intExportKind(), 0) << "kind 0 when the dialog opens";
            EXPECT_TRUE(d->option(0)->isChecked());
            if (kind)
                d->option(kind)->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdReportToExcel"))->click();
        });
        // Rows() counts the heading too, and both counts are narrowed to qint16, so a test grid
        // must stay under 32768 rows.
        core::ShowExportDialog(nullptr, &g, qint16(g.Rows()), qint16(g.Cols()), 1, QString());
    }

    QTemporaryDir dir;
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedShell> shell;
};

// Returns one object for the first sheet: its name, its extent and the filled cells as [row,
// column, text], counted from 0 and in row order. Output that is not JSON gives an empty array, so
// the caller's checks fail without a crash.
QJsonArray readXls(const QString& path)
{
    // The JSON is printed to stdout, so xlrd's own notices are sent to stderr to keep them out of
    // it.
    static const char* script = R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=sys.stderr)
sh = b.sheet_by_index(0)
cells = []
for r in range(sh.nrows):
    for c in range(sh.ncols):
        v = sh.cell_value(r, c)
        if v != '':
            cells.append([r, c, v if isinstance(v, str) else repr(v)])
print(json.dumps([dict(name=sh.name, nrows=sh.nrows, ncols=sh.ncols, rtl=bool(sh.columns_from_right_to_left), cells=cells)]))
)";
    return QJsonDocument::fromJson(zt::test::runPythonReader(QString::fromUtf8(script), path)).array();
}

} // namespace

TEST_F(ExportDialog, ExportAtOnceSavesTheGridItselfAndSaysSo)
{
    auto g = makeGrid(2, 3);
    const QString path = dir.filePath(QStringLiteral("out.xls"));
    files->answer(path);
    exportWith(*g, 0);
    ASSERT_EQ(files->requests().size(), 1);
    EXPECT_EQ(files->requests()[0].filter, "Excel Format (*.xls)|*.xls");
    EXPECT_EQ(files->requests()[0].defaultExtension, ".xls");
    EXPECT_FALSE(files->requests()[0].open);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Despite its extension the file is tab-separated text: a UTF-8 byte order mark, then the
    // first heading and a tab.
    EXPECT_TRUE(f.readAll().startsWith(QByteArray("\xEF\xBB\xBF") + QStringLiteral("ستون 1\t").toUtf8()));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("فايل ذخيره شد"));
    EXPECT_EQ(box->shown()[0].request.title, "EXCEL");
    EXPECT_EQ(box->shown()[0].request.flags, 1048640);
    EXPECT_FALSE(core::Frm_ExportToExcel::instance().isVisible()) << "the export unloads the dialog";
}

TEST_F(ExportDialog, KindZeroOnAHeadingOnlyGridWritesNothingAndSaysNothing)
{
    auto g = makeGrid(0, 3);
    files->answer(dir.filePath(QStringLiteral("never.xls")));
    exportWith(*g, 0);
    // The answer was ready but never asked for: the grid is found empty before the file dialog
    // opens.
    EXPECT_TRUE(files->requests().isEmpty());
    EXPECT_TRUE(box->shown().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.xls"))));
}

TEST_F(ExportDialog, CancelledOrFailedSaveIsNeverReportedAsSaved)
{
    auto g = makeGrid(1, 2);
    // With no answer set, the scripted file dialog behaves as cancelled, and a cancel must stay
    // silent.
    exportWith(*g, 0); // the file dialog is cancelled
    EXPECT_TRUE(box->shown().isEmpty());
    // The parent folders are never created, so opening the file fails whatever rights the test
    // runs with.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.xls"));
    files->answer(missing);
    exportWith(*g, 0); // the file cannot be written: the message says which and why
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.\nپوشه اين فايل وجود ندارد.").arg(missing));
    EXPECT_EQ(box->shown()[0].request.flags, controls::vbExclamation | controls::vbMsgBoxRtlReading);
    EXPECT_EQ(box->shown()[0].request.title, "EXCEL");
}

TEST_F(ExportDialog, HtmlKindsWriteTheTableEvenWithoutRowsAndOpenIt)
{
    // The same heading-only grid that kind 0 refuses.
    auto g = makeGrid(0, 2);
    const QString explored = dir.filePath(QStringLiteral("a.xls"));
    const QString opened = dir.filePath(QStringLiteral("b.xls"));
    files->answer(explored);
    exportWith(*g, 1);
    files->answer(opened);
    exportWith(*g, 2);
    for (const QString& p : {explored, opened}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        EXPECT_TRUE(f.readAll().startsWith("<HTML>"));
    }
    ASSERT_EQ(shell->calls().size(), 2);
    EXPECT_EQ(shell->calls()[0].arguments, QStringList{dir.path()}) << "the file manager shows its folder";
    EXPECT_EQ(shell->calls()[1].arguments, QStringList{opened}) << "the registered application opens it";
    EXPECT_TRUE(box->shown().isEmpty());
}

// A full disk: neither HTML kind reports success, cuts the old file or opens anything; the
// user reads which file could not be written.
TEST_F(ExportDialog, HtmlKindsOnAFullDiskKeepTheOldFileSayWhichAndOpenNothing)
{
    // The digits of the data cells alone come to 5568 bytes (36 cells of 3 digits, 360 of 4, 804
    // of 5), more than the 4096 given to FullDisk below, so the write cannot complete.
    auto g = makeGrid(300, 4);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        // Cleared so that each kind must show exactly one message of its own; the shell's calls
        // are not cleared, so none may come from either round.
        box->clear();
        const QString path = dir.filePath(QStringLiteral("kind%1.xls").arg(kind));
        const QByteArray before("yesterday's table");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(before);
        }
        files->answer(path);
        {
            // Lives only for this block, so the old file is written before the limit and read
            // after it.
            zt::test::FullDisk full(4096);
            ASSERT_TRUE(full.active());
            exportWith(*g, kind);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Holds only if the export leaves the target alone until the new content is complete.
        EXPECT_EQ(f.readAll(), before);
        EXPECT_TRUE(shell->calls().isEmpty());
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt,
                  QStringLiteral("امكان نوشتن فايل «%1» وجود ندارد.\nفضاي خالي ديسك براي اين فايل كافي نيست.").arg(path));
        EXPECT_EQ(box->shown()[0].request.flags, controls::vbExclamation | controls::vbMsgBoxRtlReading);
        EXPECT_FALSE(core::Frm_ExportToExcel::instance().isVisible());
    }
}

TEST_F(ExportDialog, WorkbookCellsStartAtB2AndEndAtTheComputedColumn)
{
    struct Case {
        int cols;
        const char* letters;
    };
    // The grid starts in column B, so its last column n lands in sheet column n + 1: 3 gives the
    // 4th, D; 26 gives the 27th, AA, the first with two letters; 51 gives the 52nd, AZ, the last
    // that begins with A.
    for (const Case& k : {Case{3, "D"}, Case{26, "AA"}, Case{51, "AZ"}}) {
        SCOPED_TRACE(k.cols);
        EXPECT_EQ(core::SheetColumnLetters(k.cols), k.letters);
        auto g = makeGrid(2, k.cols);
        g->setCell(grid::CellBackColor, 1, 0, grid::rgb(255, 255, 0));
        exportWith(*g, 3);
        ASSERT_FALSE(shell->calls().isEmpty());
        // Kind 3 asks for no file name; the path it chose is known only from what it handed to the
        // shell, so the test also deletes that file after reading it.
        const QString path = shell->calls().last().arguments.value(0);
        ASSERT_TRUE(path.endsWith(QLatin1String(".xls")));
        const QJsonObject sheet = readXls(path).at(0).toObject();
        QFile::remove(path);
        EXPECT_EQ(sheet.value("name").toString(), "Sheet1");
        EXPECT_EQ(sheet.value("ncols").toInt(), k.cols + 1) << "column A empty, the last one " << k.letters;
        EXPECT_EQ(sheet.value("nrows").toInt(), 4) << "row 1 empty, the heading, two rows";
        const QJsonArray cells = sheet.value("cells").toArray();
        ASSERT_FALSE(cells.isEmpty());
        EXPECT_EQ(cells.at(0).toArray().at(0).toInt(), 1);
        EXPECT_EQ(cells.at(0).toArray().at(1).toInt(), 1) << "the grid starts at B2";
        EXPECT_EQ(cells.at(0).toArray().at(2).toString(), QStringLiteral("ستون 1"));
        // The caller passed 3 rows, the heading and two of data, and 3 + 2 = 5.
        EXPECT_EQ(core::Frm_ExportToExcel::instance().rows(), 5) << "the stored row count grows by 2";
    }
    EXPECT_TRUE(box->shown().isEmpty());
}

TEST_F(ExportDialog, WithoutASpreadsheetApplicationKindThreeSaysWhatIsMissing)
{
    auto g = makeGrid(1, 2);
    // The shell now reports that nothing could open the file; the call is still recorded, which is
    // how the path is found below.
    shell->result = false;
    exportWith(*g, 3);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, "You need Microsoft Excel to use this function");
    EXPECT_EQ(box->shown()[0].request.title, "Print to Excel");
    EXPECT_EQ(box->shown()[0].request.flags, 48);
    EXPECT_FALSE(QFile::exists(shell->calls().last().arguments.value(0))) << "no temporary workbook is left behind";
}

TEST_F(ExportDialog, FileDialogFormReturnsNothingWhenCancelledAfterAChoice)
{
    auto& form = core::frmCommonDialog::instance();
    EXPECT_EQ(form.objectName(), "frmCommonDialog");
    files->answer(QStringLiteral("/tmp/first.xls"));
    EXPECT_EQ(form.GetFileName_MdiMain(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), false),
              "/tmp/first.xls");
    // The first answer is used up, so this request is cancelled; the shared form must not hand
    // back the earlier path.
    EXPECT_EQ(form.GetFileName_MdiMain(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), true), "");
    ASSERT_EQ(files->requests().size(), 2);
    EXPECT_TRUE(files->requests()[1].open);
}
