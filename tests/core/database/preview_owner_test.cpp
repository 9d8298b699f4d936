// A report dialog's print on the sample database: the preview it owns outlives the dialog,
// and one parameterised query feeds the print, a re-run and the Excel button alike.

#include "test_dialog.h"

#include "core/report_template.h"
#include "core/shared_state.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/engine/preview.h"
#include "platform/engine/report.h"
#include "platform/engine/sql_query.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

using namespace zt;
using Dialog = test::FrameTestDialog;

namespace {

int gTerminated = 0;

// A document list on the report template.
class DocumentList : public engine::Report {
public:
    DocumentList()
    {
        caption = QStringLiteral("مرور اسناد");
        auto& d = addDetail(300);
        d.field(QStringLiteral("txtShomareh"), 6000, 0, 2000, 300, QStringLiteral("شماره"));
        d.field(QStringLiteral("txtDate"), 3000, 0, 2000, 300, QStringLiteral("تاريخ"));
        addPageFooter(300).field(QStringLiteral("txtPageNo"), 0, 0, 1000, 300);
    }
    void initialize() override { core::SetupReport(*this); }
    void toolbarClick(engine::Tool& tool) override { core::ReportToolbarClick(*this, tool); }
    void terminate() override { ++gTerminated; }
};

// The dialog's documents with the dates as values, never in the text.
engine::SqlQuery documentsQuery(const Dialog& d)
{
    return engine::SqlQuery(
        QStringLiteral("SELECT Shomareh AS شماره, MoaserDate AS تاريخ FROM aSanad WHERE ")
            + core::ReportDialogFrame::InList(QStringLiteral("AnbarID"), d.warehouseKeyList()) + QStringLiteral(" AND ")
            + core::ReportDialogFrame::InList(QStringLiteral("NoeAnbarID"), d.warehouseTypeKeyList())
            + QStringLiteral(" AND MoaserDate >= ? AND MoaserDate <= ? ORDER BY SanadSN"),
        {{db::FieldType::Text, d.fromDateValue()}, {db::FieldType::Text, d.toDateValue()}});
}

std::shared_ptr<db::Connection> reportDatabase()
{
    return core::shared().gReportConn->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
}

// The document numbers printed: the texts of the txtShomareh column (margin 1080 + 6000).
int rowsPrinted(const engine::Document& doc)
{
    int n = 0;
    for (const engine::Page& p : doc.pages)
        for (int i = 0; i < p.itemCount(); ++i)
            if (p.kindAt(i) == engine::ItemKind::Text && std::get<engine::TextItem>(p.item(i)).rect.left() == 7080)
                ++n;
    return n;
}

} // namespace

TEST(OwnedPreview, OutlivesItsDialogAndOneQueryFeedsPrintAndExcel)
{
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    Dialog::nextVariant() = Dialog::standardVariant();
    test::connectSharedState(1, QStringLiteral("1.101"));
    gTerminated = 0;
    QPointer<Dialog> d = &core::SharedDialog<Dialog>::show();
    d->txtFDate->setText(QStringLiteral("02/01/01"));
    const engine::SqlQuery query = documentsQuery(*d);
    ASSERT_EQ(query.params.size(), 2);
    const int rows = reportDatabase()->execute(d->documentsSql()).RecordCount(); // the same rows, pasted
    ASSERT_GT(rows, 1);

    // OK: the shared layout, its data control on the query, shown owned by the dialog.
    DocumentList& layout = engine::Report::shared<DocumentList>();
    layout.dataControl().setSource(query);
    layout.show(d);
    QPointer<engine::PreviewWindow> preview = layout.previewWindow();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview->parentWidget(), nullptr);
    EXPECT_EQ(preview->owner(), d.data());
    ASSERT_NE(preview->windowHandle(), nullptr);
    EXPECT_EQ(preview->windowHandle()->transientParent(), d->windowHandle());
    EXPECT_EQ(rowsPrinted(layout.pages()), rows);

    // Excel: the same statement, run by the button.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xls"));
    d->excelQuery = [query]() -> std::optional<db::Recordset> { return query.open(*reportDatabase()); };
    files->answer(path);
    d->cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("عمليات انجام شد"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!f.atEnd())
        if (!f.readLine().trimmed().isEmpty())
            ++lines;
    EXPECT_EQ(lines, rows + 1); // the heading row and every row of the print

    // The dialog unloads with the preview open: the preview stays open and usable, the
    // layout loaded and not ended.
    d->cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.isNull());
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(engine::Report::sharedIfLoaded<DocumentList>(), &layout);
    EXPECT_TRUE(layout.isLoaded());
    EXPECT_EQ(gTerminated, 0);
    EXPECT_EQ(layout.previewWindow(), preview.data());
    preview->findChild<QAction*>(QStringLiteral("LastPageTool"))->trigger();
    EXPECT_EQ(preview->currentPage(), preview->pageCount() - 1);
    preview->grab();
    // A re-run from the open preview sends the statement again with its values.
    layout.run();
    EXPECT_EQ(rowsPrinted(layout.pages()), rows);
    EXPECT_EQ(preview->pageCount(), int(layout.pages().pages.size()));

    // Closed later, cleanly: the layout ends once and leaves the apartment.
    preview->close();
    EXPECT_FALSE(layout.isLoaded());
    EXPECT_EQ(gTerminated, 1);
    EXPECT_EQ(engine::Report::sharedIfLoaded<DocumentList>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.isNull());
}
