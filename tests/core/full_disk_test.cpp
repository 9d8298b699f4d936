// Every writer of the system on a full disk, for output below and above Qt's 16 KB write
// buffer, with and without a file already at the target: the file that was there keeps every
// byte (or none appears), no temporary file is left beside it, the failure is reported with
// the file's name and the reason in Persian, and nothing is opened.

#include "core/export_dialog.h"
#include "core/form_services.h"
#include "core/html_table.h"
#include "platform/com/error.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/shell.h"
#include "platform/engine/export/exports.h"
#include "platform/engine/export/xls_writer.h"
#include "platform/engine/painter.h"
#include "platform/engine/rdf.h"
#include "platform/grid/flex_grid.h"
#include "platform/inhouse/system.h"
#include "platform/runtime/file_writer.h"
#include "tests/support/full_disk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <unistd.h>

using namespace zt;

namespace {

constexpr qint64 QtBuffer = 16384;

// A document of `rows` lines of Persian text over as many pages as they need, or, for a
// small PDF (fonts embedded make any text a PDF of more than 16 KB), one page of lines only.
engine::Document document(int rows, bool text = true)
{
    engine::Document doc;
    doc.title = QStringLiteral("ليست كالا");
    doc.fonts = {engine::FontSpec{}};
    engine::Page page;
    page.size = QSizeF(11906, 16838);
    for (int r = 0; r < rows; ++r) {
        if (r > 0 && r % 40 == 0) {
            doc.pages.push_back(page);
            page = engine::Page();
            page.size = QSizeF(11906, 16838);
        }
        const double top = 500 + 350 * (r % 40);
        if (text) {
            engine::TextItem t;
            t.rect = QRectF(1000, top, 9000, 300);
            t.text = QStringLiteral("كالاي شماره %1 - انبار مركزي").arg(r);
            t.rightToLeft = true;
            page.add(t);
        } else {
            page.add(engine::LineItem{QPointF(1000, top), QPointF(10000, top)});
        }
    }
    doc.pages.push_back(page);
    return doc;
}

std::unique_ptr<grid::FlexGrid> gridOf(int rows)
{
    auto g = std::make_unique<grid::FlexGrid>();
    g->setCols(3);
    g->setRows(1 + rows);
    for (int c = 0; c < 3; ++c)
        g->setTextMatrix(0, c, QStringLiteral("ستون %1").arg(c + 1));
    for (int r = 1; r <= rows; ++r) {
        g->setTextMatrix(r, 0, QStringLiteral("كالاي %1").arg(r));
        g->setTextMatrix(r, 1, QString::number(r * 1250));
        g->setTextMatrix(r, 2, QStringLiteral("توضيح"));
    }
    return g;
}

// Presses "Export" on the grid export dialog with the kind chosen.
void exportWith(grid::FlexGrid& g, int kind)
{
    QTimer::singleShot(0, [kind] {
        auto* d = qobject_cast<core::Frm_ExportToExcel*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->option(kind)->click();
        d->findChild<QPushButton*>(QStringLiteral("cmdReportToExcel"))->click();
    });
    core::ShowExportDialog(nullptr, &g, qint16(g.Rows()), qint16(g.Cols()), 1, QString());
}

struct Writer {
    const char* name;
    // Writes `large` or small output to path; the failure's message, or "" when it was written.
    std::function<QString(const QString& path, bool large)> write;
    bool dialog = false; // through the export dialog: its message box says it
};

QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const com::Error& e) {
        return e.description().isEmpty() ? QStringLiteral("?") : e.description();
    }
    return {};
}

class FullDiskWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        inhouse::registerClasses();
        core::CreateSystemObject();
    }
    void TearDown() override { core::ReleaseSystemObject(); }

    // Through the export dialog: the file dialog answers path; the message shown, if any
    // but the one of success.
    QString throughDialog(int kind, const QString& path, bool large)
    {
        auto g = gridOf(large ? 2000 : 40);
        box->clear();
        files->answer(path);
        exportWith(*g, kind);
        for (const auto& shown : box->shown()) {
            if (shown.request.prompt != QStringLiteral("فايل ذخيره شد"))
                return shown.request.prompt;
        }
        return {};
    }

    std::vector<Writer> writers()
    {
        using engine::Document;
        auto doc = [](bool large) { return document(large ? 1200 : 12); };
        return {
            {"exportXls", [=](const QString& p, bool l) { return failureOf([&] { engine::exportXls(doc(l), p); }); }},
            {"exportRtf", [=](const QString& p, bool l) { return failureOf([&] { engine::exportRtf(doc(l), p); }); }},
            {"exportText", [=](const QString& p, bool l) { return failureOf([&] { engine::exportText(doc(l), p); }); }},
            {"exportPdf",
             [=](const QString& p, bool l) { return failureOf([&] { engine::exportPdf(document(l ? 1200 : 12, l), p); }); }},
            {"saveDocument", [=](const QString& p, bool l) { return failureOf([&] { engine::saveDocument(doc(l), p); }); }},
            {"Workbook::save",
             [](const QString& p, bool l) {
                 engine::xls::Workbook book;
                 engine::xls::Sheet& sheet = book.addSheet(QStringLiteral("Sheet1"));
                 for (int r = 0; r < (l ? 3000 : 40); ++r)
                     sheet.setText(r, 0, QStringLiteral("كالاي %1").arg(r));
                 return failureOf([&] { book.save(p); });
             }},
            {"SaveGrid",
             [](const QString& p, bool l) {
                 return failureOf([&] { gridOf(l ? 2000 : 40)->SaveGrid(p, grid::SaveTabText, true); });
             }},
            {"FlexGridToHtml",
             [](const QString& p, bool l) {
                 QString failure;
                 const bool written = core::MdlFlexGridHtml::FlexGridToHtml(*gridOf(l ? 2000 : 40), p, &failure);
                 return written ? QString() : failure.isEmpty() ? QStringLiteral("?") : failure;
             }},
            {"export kind 0", [this](const QString& p, bool l) { return throughDialog(0, p, l); }, true},
            {"export kind 1", [this](const QString& p, bool l) { return throughDialog(1, p, l); }, true},
            {"export kind 2", [this](const QString& p, bool l) { return throughDialog(2, p, l); }, true},
        };
    }

    QTemporaryDir dir;
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedShell> shell;
};

const QString DiskFull = QStringLiteral("فضاي خالي ديسك براي اين فايل كافي نيست.");

} // namespace

TEST_F(FullDiskWriters, EveryWriterKeepsTheOldFileSaysWhichAndWhyAndOpensNothing)
{
    const QByteArray before("the file of yesterday");
    for (const Writer& w : writers()) {
        for (bool large : {false, true}) {
            // With room, the output has the size the case is about.
            const QString measured = dir.filePath(QStringLiteral("measured"));
            ASSERT_EQ(w.write(measured, large), QString()) << w.name;
            const qint64 size = QFileInfo(measured).size();
            QFile::remove(measured);
            if (large)
                ASSERT_GT(size, 2 * QtBuffer) << w.name;
            else
                ASSERT_LT(size, QtBuffer) << w.name;
            for (bool old : {false, true}) {
                SCOPED_TRACE(std::string(w.name) + (large ? " large" : " small") + (old ? ", old file" : ", no file"));
                const QString path = dir.filePath(QStringLiteral("out.xls"));
                test::prepareTarget(path, old ? &before : nullptr);
                QString failure;
                const qsizetype opened = shell->calls().size();
                {
                    test::FullDisk full(rlim_t(size / 2));
                    ASSERT_TRUE(full.active());
                    failure = w.write(path, large);
                }
                EXPECT_EQ(failure, com::cannotWriteFileText(path) + QLatin1Char('\n') + DiskFull);
                EXPECT_TRUE(test::leftAsItWas(path, old ? &before : nullptr));
                EXPECT_EQ(shell->calls().size(), opened) << "nothing is opened";
                if (w.dialog) {
                    ASSERT_EQ(box->shown().size(), 1) << "no success is reported";
                    EXPECT_EQ(box->shown()[0].request.flags, controls::vbExclamation | controls::vbMsgBoxRtlReading);
                    EXPECT_EQ(box->shown()[0].request.title, "EXCEL");
                }
            }
        }
    }
}

// The workbook handed to the spreadsheet application (kind 3) is opened only when written
// whole; on a full disk it is not opened, no cut workbook is left, and the user is told.
TEST_F(FullDiskWriters, TheWorkbookOfKindThreeIsOpenedOnlyWhenWhole)
{
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    struct Restore {
        QByteArray v;
        ~Restore() { qputenv("TMPDIR", v); }
    } restore{tmp};
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        auto g = gridOf(large ? 2000 : 10);
        qint16 rows = qint16(g->Rows());
        const qint64 size = core::BuildGridWorkbook(*g, rows, qint16(g->Cols()), 1, QString()).toBytes().size();
        if (large)
            ASSERT_GT(size, 2 * QtBuffer);
        else
            ASSERT_LT(size, QtBuffer);
        box->clear();
        const qsizetype opened = shell->calls().size();
        {
            test::FullDisk full(rlim_t(size / 2));
            ASSERT_TRUE(full.active());
            exportWith(*g, 3);
        }
        EXPECT_EQ(shell->calls().size(), opened);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("امكان نوشتن فايل «%1").arg(dir.path())));
        EXPECT_TRUE(box->shown()[0].request.prompt.endsWith(QStringLiteral(".xls» وجود ندارد.\n") + DiskFull));
        // With room, the same export opens a whole workbook.
        exportWith(*g, 3);
        ASSERT_EQ(shell->calls().size(), opened + 1);
        const QString workbook = shell->calls().last().arguments.value(0);
        EXPECT_EQ(QFileInfo(workbook).size(), size);
        QFile::remove(workbook);
    }
}

// The writer itself: what it says of each reason, and a folder that is read-only.
TEST(FileWriter, SaysWhyInPersianAndLeavesAReadOnlyFolderAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString inside = folder + QStringLiteral("/a.txt");
    com::writeFile(inside, "old", QStringLiteral("test"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = ::geteuid() == 0;
    const QString failure = failureOf([&] { com::writeFile(inside, "new", QStringLiteral("test")); });
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!root) { // root writes anywhere
        EXPECT_EQ(failure, com::cannotWriteFileText(inside) + QLatin1Char('\n')
                               + QStringLiteral("اجازه نوشتن در اين پوشه يا روي اين فايل وجود ندارد."));
        QFile f(inside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }
    EXPECT_EQ(failureOf([&] { com::writeFile(QString(), "x", QStringLiteral("test")); }),
              com::cannotWriteFileText(QString()) + QStringLiteral("\nنام فايل داده نشده است."));
    for (int e : {ENOSPC, EDQUOT, EFBIG, EACCES, EROFS, ENOENT, EISDIR, ENAMETOOLONG, EIO, 0, EXDEV}) {
        const QString reason = com::fileFailureReason(e);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(reason.front().script(), QChar::Script_Arabic) << e;
    }
    // A file replaced keeps its permissions.
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    com::writeFile(kept, "1", QStringLiteral("test"));
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    com::writeFile(kept, "22", QStringLiteral("test"));
    EXPECT_EQ(QFile::permissions(kept), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(kept).size(), 2);
}
