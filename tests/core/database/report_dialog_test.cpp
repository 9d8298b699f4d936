// The report dialog frame on a small dialog against the sample database: the rights-based
// lists and the no-access check, the key lists, the date boxes, Enter and Esc, showing again
// and after an unload, the Excel button and the period check.

#include "test_dialog.h"

#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/grid/flex_grid.h"
#include "tests/support/full_disk.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zt;
using Dialog = test::FrameTestDialog;
using core::FrameVariant;

namespace {

// Each test here drives a real dialog while message boxes and file dialogs are replaced by
// scripted ones, so nothing waits for a user and every prompt can be read back afterwards.
class Frame : public ::testing::Test {
protected:
    // nextVariant() hands out a reference to state that outlives a single test. Without this
    // reset, a variant changed by one test would shape the dialogs of the next.
    void SetUp() override { Dialog::nextVariant() = Dialog::standardVariant(); }
    // A failed ASSERT leaves its test early with the dialog still loaded. Unloading it here keeps
    // the next test's show() from returning that old instance with its lists already filled.
    void TearDown() override
    {
        if (Dialog* d = core::SharedDialog<Dialog>::loaded())
            d->unload();
        // deleteLater() takes effect only when deferred deletes are delivered, and no event loop
        // runs between tests. The null receiver means every object with a pending delete, not just
        // the dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The shared state must be connected before show(), because the dialog reads its rights and
    // lists while it loads. The returned reference is good only until the dialog is unloaded and
    // the deferred deletes are flushed. With a dialog still loaded, show() returns that one, so a
    // test unloads before opening with another user, warehouse or variant.
    Dialog& open(qint32 user, const QString& anbar)
    {
        test::connectSharedState(user, anbar);
        return core::SharedDialog<Dialog>::show();
    }

    // Needs the shared state connected first, since it goes through gReportConn. The connection
    // arrives wrapped in a QVariant, and value<>() gives an empty pointer if the stored type is a
    // different one.
    std::shared_ptr<db::Connection> database()
    {
        return core::shared().gReportConn->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
    }

    // Counts the rows the statement returns and does not read a value from them. A SELECT COUNT(*)
    // would therefore always give 1, which is why the callers pass plain row queries.
    int count(const QString& sql) { return database()->execute(sql).RecordCount(); }

    // shown() keeps collecting until clear(), so a test that checks several steps clears it in
    // between and can then expect a size of exactly 0 or 1.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    // A request with no answer() prepared counts as cancelled by the user. requests() gathers over
    // the whole test.
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
};

QStringList items(const controls::ListBox* l)
{
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
        out << l->List(i);
    return out;
}

} // namespace

TEST(FrameQueries, RightsQueriesAreWrittenExactly)
{
    EXPECT_EQ(core::WarehouseRightsSql(2), QStringLiteral("SELECT anbarsn,Dsc AS انبار From aAnbar WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 2 And Enabled = 1 )"));
    // The raw value counts ten-thousandths: 11010 / 10000 = 1.1010, which must be written as 1.101
    // with the trailing zero dropped.
    EXPECT_EQ(core::WarehouseTypeRightsSql(2, com::Currency::fromRaw(11010)),
              "SELECT NoeAnbarSN,Dsc From aNoeAnbar WHERE NoeAnbarSN IN(SELECT NoeAnbarID FROM aUserAnbar  WHERE UserID = 2 AND AnbarID = 1.101 And Enabled = 1 ) ");
    // The third argument changes nothing but the spacing: three blanks instead of two between
    // aUserAnbar and WHERE.
    EXPECT_EQ(core::WarehouseTypeRightsSql(2, com::Currency::fromRaw(11010), true),
              "SELECT NoeAnbarSN,Dsc From aNoeAnbar WHERE NoeAnbarSN IN(SELECT NoeAnbarID FROM aUserAnbar   WHERE UserID = 2 AND AnbarID = 1.101 And Enabled = 1 ) ");
}

TEST_F(Frame, UsersWithoutRightsGetTheMessageAndNoButtons)
{
    for (qint32 user : {4, 3}) { // no row at all; rows, every one disabled
        SCOPED_TRACE(user);
        box->clear();
        Dialog& d = open(user, QStringLiteral("1.101"));
        // ASSERT rather than EXPECT, because the next lines index shown()[0] and would read past
        // the end of an empty list.
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
        EXPECT_EQ(box->shown()[0].request.flags, 0) << "OK only, no icon";
        EXPECT_EQ(box->shown()[0].request.title, QString()) << "no title of its own";
        EXPECT_FALSE(d.cmdTaeed->isEnabled());
        EXPECT_FALSE(d.cmdExcel->isEnabled());
        EXPECT_EQ(d.lstAnbar->ListCount(), 0);
        EXPECT_EQ(d.warehouseKeyList(), "");
        EXPECT_EQ(d.ownListsLoaded, 1) << "loading goes on";
        // The transaction list is filled even though the warehouse check has failed, so the check
        // disables the buttons without cutting the load short.
        EXPECT_GT(d.lstTarakonesh1->ListCount(), 0);
        // The next round needs a new instance; a dialog still loaded would be shown again with the
        // previous user's rights.
        d.unload();
    }
    // A dialog without the check: no message, OK stays, an empty key list.
    Dialog::nextVariant().noAccessCheck = false;
    box->clear();
    Dialog& d = open(4, QStringLiteral("1.101"));
    EXPECT_TRUE(box->shown().isEmpty());
    EXPECT_TRUE(d.cmdTaeed->isEnabled());
    EXPECT_EQ(d.warehouseKeyList(), "");
    d.unload();
    // The second text of the check.
    Dialog::nextVariant().noAccessCheck = true;
    Dialog::nextVariant().secondNoAccessText = true;
    // The result is not kept; the dialog stays loaded and TearDown unloads it.
    open(4, QStringLiteral("1.101"));
    ASSERT_EQ(box->shown().size(), 1);
    // Differs from the first text only in the full stop, which stands at the front here and at the
    // end there.
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral(" .دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد"));
}

TEST_F(Frame, TypesFollowTheHostsCurrentWarehouseNotTheChosenOnes)
{
    Dialog& d = open(2, QStringLiteral("8.101")); // user 2 has no row for warehouse 8.101
    EXPECT_TRUE(box->shown().isEmpty());
    // The message stays away because the user has warehouses at all, four of them, although the
    // host's current one is not among them.
    EXPECT_EQ(d.lstAnbar->ListCount(), 4) << items(d.lstAnbar).join(",").toStdString();
    // The type query filters on the host's warehouse, 8.101, for which this user has no rights
    // row, so it returns nothing whatever lstAnbar shows.
    EXPECT_EQ(d.lstAnbarType->ListCount(), 0);
    EXPECT_EQ(d.warehouseTypeKeyList(), "");
    EXPECT_TRUE(d.cmdTaeed->isEnabled());
    // The empty type list never reaches SQL as "IN ()": it stands for no rows.
    EXPECT_EQ(count(d.documentsSql()), 0);
    d.unload();

    Dialog& e = open(2, QStringLiteral("3.101")); // (3.101, 2.101) is disabled
    EXPECT_EQ(e.warehouseTypeKeyList(), " 1.101");
}

TEST_F(Frame, KeyListsHoldEveryKeyOrTheSelectedOnes)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    ASSERT_EQ(d.lstAnbar->ListCount(), 8);
    QStringList every;
    for (const com::Currency& k : d.warehouseKeys())
        every << k.toString();
    // The format is one leading blank, then the keys joined by blank, comma, blank. With nothing
    // selected, the list holds all eight keys.
    EXPECT_EQ(d.warehouseKeyList(), QLatin1Char(' ') + every.join(QStringLiteral(" , ")));
    // warehouseKeys() runs parallel to the rows of lstAnbar, so a key's index is also the row to
    // select. indexOf gives -1 for a missing key, hence the two assertions before the index is
    // used.
    const int one = d.warehouseKeys().indexOf(com::Currency::fromRaw(11010));
    const int two = d.warehouseKeys().indexOf(com::Currency::fromRaw(21010));
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    d.lstAnbar->setSelected(one, true);
    d.lstAnbar->setSelected(two, true);
    // The keys come out in list order, not in the order of selection, so the expected text depends
    // on which of the two rows stands first.
    EXPECT_EQ(d.warehouseKeyList(), one < two ? " 1.101 , 2.101" : " 2.101 , 1.101");
    EXPECT_EQ(core::ReportDialogFrame::InList(QStringLiteral("AnbarID"), d.warehouseKeyList()),
              QStringLiteral("AnbarID IN (%1)").arg(d.warehouseKeyList()));
    // Selecting every entry gives the same rows as selecting none.
    d.txtFDate->setText(QStringLiteral("02/01/01"));
    // Counted while only the two warehouses are selected; the loop below clears that selection.
    const int twoRows = count(d.documentsSql());
    for (int i = 0; i < d.lstAnbar->ListCount(); ++i)
        d.lstAnbar->setSelected(i, false);
    const int noneRows = count(d.documentsSql());
    // Both comparisons are needed: this one shows that a selection narrows the result, the next
    // that the narrowed result is not simply empty.
    EXPECT_GT(noneRows, twoRows);
    EXPECT_GT(twoRows, 0);
    for (int i = 0; i < d.lstAnbar->ListCount(); ++i)
        d.lstAnbar->setSelected(i, true);
    EXPECT_EQ(count(d.documentsSql()), noneRows);
    // Transaction ids as 16-bit keys; no selection counts every one, unless asked otherwise.
    EXPECT_EQ(d.transactionKeyList(false), "");
    d.lstTarakonesh1->setSelected(0, true);
    // Row 0 of the list belongs to the first entry of transactionKeys(), and the single key
    // carries the same leading blank as the warehouse lists.
    EXPECT_EQ(d.transactionKeyList(false), QLatin1Char(' ') + QString::number(d.transactionKeys().first()));
}

TEST_F(Frame, DateBoxesStartAtTheYearsFirstDayAndToday)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    // Six digits, year, month and day with two each and no separators. If today were 030615, the
    // From value would be 03 + 0101 = 030101.
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    EXPECT_EQ(d.fromDateValue(), today.left(2) + "0101");
    EXPECT_EQ(d.toDateValue(), today);
    // The box shows the date with slashes, while fromDateValue() gives the same date without them.
    EXPECT_EQ(d.txtFDate->text(), today.left(2) + "/01/01");
    const QLabel* version = d.findChild<QLabel*>(QStringLiteral("lblReportVersion"));
    EXPECT_EQ(version->text(), QStringLiteral("نسخه گزارش :   ") + core::GetAppVersion());
    ASSERT_TRUE(d.viReport());
    EXPECT_EQ(d.viReport()->FlexGrid()->Rows(), 1);
    d.unload();
    // The other date variants.
    Dialog::nextVariant().dates = FrameVariant::Dates::FiscalYearStart;
    Dialog& f = open(1, QStringLiteral("1.101"));
    // The year comes from the shared state here and not from the clock: the last two digits of
    // 1403 followed by 0101.
    EXPECT_EQ(f.fromDateValue(), "030101") << "gSysYear 1403";
    f.unload();
    Dialog::nextVariant().dates = FrameVariant::Dates::ToDateOnly;
    Dialog& t = open(1, QStringLiteral("1.101"));
    EXPECT_EQ(t.txtFDate->text(), "");
    EXPECT_EQ(t.toDateValue(), today);
}

TEST_F(Frame, EnterMovesToTheNextControlAndEscCloses)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    // QApplication::focusWidget() reports a widget only while its window is the active one, so the
    // focus checks below depend on this call.
    d.activateWindow();
    d.txtFDate->setFocus();
    // The line edit emits returnPressed when it handles Enter itself. A count of 0 therefore shows
    // that the key was taken before it got there.
    QSignalSpy returned(d.txtFDate, &QLineEdit::returnPressed);
    QTest::keyClick(d.txtFDate, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(returned.count(), 0) << "Enter never reaches the focused control";
    EXPECT_EQ(QApplication::focusWidget(), d.txtTDate);
    // Qt has two codes for this key, Key_Return on the main block and Key_Enter on the keypad. The
    // test sends one of each, as both must move the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.txtFSanad);
    EXPECT_FALSE(d.isUnloaded()) << "Enter submits nothing";

    // Turns null by itself when the dialog is destroyed. After the flush below, d refers to a
    // deleted object and only this pointer may be asked.
    QPointer<Dialog> alive(&d);
    QTest::keyClick(d.txtFSanad, Qt::Key_Escape);
    EXPECT_TRUE(d.isUnloaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(core::SharedDialog<Dialog>::loaded(), nullptr);
}

TEST_F(Frame, TheNextButtonFormSendsTabToo)
{
    Dialog::nextVariant().enter = FrameVariant::Enter::NextButton;
    test::connectSharedState(1, QStringLiteral("1.101"));
    // Made with new instead of SharedDialog::show(), so that the extra button can be added before
    // load(). The test then has to call load(), show() and unload() itself.
    auto* d = new Dialog;
    auto* next = new QPushButton(QStringLiteral("Next"), d);
    next->setObjectName(QStringLiteral("cmdNext"));
    d->load();
    d->show();
    d->activateWindow();
    EXPECT_TRUE(next->isDefault());
    EXPECT_LT(next->x(), 0) << "off-screen";
    // A button that took focus could become a stop on the way from txtFDate to txtTDate.
    EXPECT_EQ(next->focusPolicy(), Qt::NoFocus);
    d->txtFDate->setFocus();
    QTest::keyClick(d->txtFDate, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d->txtTDate);
    d->unload();
}

TEST_F(Frame, ShowingAgainKeepsTheChoicesAndAnUnloadStartsAfresh)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    d.lstAnbar->setSelected(2, true);
    d.txtFDate->setText(QStringLiteral("03/02/02"));
    Dialog& again = core::SharedDialog<Dialog>::show();
    EXPECT_EQ(&again, &d) << "one dialog";
    EXPECT_TRUE(again.lstAnbar->Selected(2));
    EXPECT_EQ(again.fromDateValue(), "030202");
    // The counter stands at 1 from the first show; a second load would have made it 2 and thrown
    // away the selection and the date.
    EXPECT_EQ(again.ownListsLoaded, 1) << "not loaded twice";

    d.cmdClose->click();
    Dialog& fresh = core::SharedDialog<Dialog>::show();
    // No deferred deletes are flushed between the click and this line, so the old instance still
    // occupies its address and the new one cannot have been given the same.
    EXPECT_NE(&fresh, &d);
    EXPECT_EQ(fresh.lstAnbar->SelCount(), 0);
    EXPECT_EQ(fresh.fromDateValue(), core::ShamsiDateText(QDate::currentDate(), 0).left(2) + "0101");
}

TEST_F(Frame, ExcelSavesRowsOrSaysThereAreNone)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    // No rows: the grid keeps its heading row only.
    d.excelQuery = [this]() -> std::optional<db::Recordset> {
        // The condition is never true, so the query succeeds and delivers its column heading but
        // no rows.
        return database()->execute(QStringLiteral("SELECT Shomareh AS شماره FROM aSanad WHERE 1 = 0"));
    };
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(box->shown()[0].request.title, "EXCEL");
    EXPECT_EQ(box->shown()[0].request.flags, 0x100040);
    // The rows are checked before a path is asked for, so an empty report never opens the file
    // dialog.
    EXPECT_TRUE(files->requests().isEmpty());
    EXPECT_NE(d.cursor().shape(), Qt::WaitCursor) << "the pointer is back";

    // Rows, the file dialog cancelled: nothing written, nothing said.
    d.excelQuery = nullptr;
    box->clear();
    d.txtFDate->setText(QStringLiteral("02/01/01"));
    d.cmdExcel->click();
    EXPECT_TRUE(box->shown().isEmpty());
    ASSERT_EQ(files->requests().size(), 1);
    EXPECT_EQ(files->requests()[0].filter, "Excel Format (*.xls)|*.xls|");
    EXPECT_FALSE(files->requests()[0].open);
    // The grid is filled before the file dialog appears, so its rows are there even though the
    // user cancelled.
    EXPECT_GT(d.viReport()->FlexGrid()->Rows(), 1);

    // A path: the grid is saved with its heading row, then the message.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xls"));
    // Must be set before the click, because the click runs the whole save, file dialog included,
    // before it returns.
    files->answer(path);
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("عمليات انجام شد"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Despite its .xls name the file is text: a UTF-8 byte order mark, then the headings separated
    // by tabs.
    EXPECT_TRUE(f.readLine().startsWith(QByteArray("\xEF\xBB\xBF") + QStringLiteral("شماره\tتاريخ").toUtf8()));

    // The variant without the message says nothing on no rows; an error restores the pointer.
    box->clear();
    core::ReportDialogFrame::ExcelFlow silent;
    silent.noRowsMessage = false;
    // An empty optional means there is no recordset at all, unlike the earlier case of a recordset
    // without rows.
    silent.query = []() -> std::optional<db::Recordset> { return std::nullopt; };
    d.runExcel(silent);
    EXPECT_TRUE(box->shown().isEmpty());
    // A failing query: a Persian message with the server's reason instead of an exception
    // leaving the slot; the pointer is back, no file is asked for, the grid keeps its rows.
    const int rowsBefore = d.viReport()->FlexGrid()->Rows();
    // The requests of the earlier steps are still in the list, so the check below compares with
    // this number and not with zero.
    const qsizetype asked = files->requests().size();
    core::ReportDialogFrame::ExcelFlow failing;
    failing.query = [this]() -> std::optional<db::Recordset> { return database()->execute(QStringLiteral("SELECT nothing FROM nowhere")); };
    EXPECT_FALSE(d.runExcel(failing));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(core::dialog_text::Failed + QStringLiteral("\r\n")));
    EXPECT_TRUE(box->shown()[0].request.prompt.contains(QStringLiteral("nowhere")));
    EXPECT_EQ(box->shown()[0].request.flags, core::FailureFlags);
    EXPECT_EQ(box->shown()[0].request.title, d.windowTitle());
    EXPECT_EQ(files->requests().size(), asked);
    // An unchanged row count shows that a failing query does not clear the rows of the last
    // successful run.
    EXPECT_EQ(d.viReport()->FlexGrid()->Rows(), rowsBefore);
    EXPECT_NE(d.cursor().shape(), Qt::WaitCursor);
}

// The Excel button on a full disk, for a grid file below and above 16 KB, with and without a
// file already there: the old file keeps every byte, no success is said, and the failure names
// the file with the reason in Persian.
TEST_F(Frame, ExcelOnAFullDiskKeepsTheOldFileAndSaysWhichAndWhy)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xls"));
    const QByteArray before("the sheet of yesterday");
    for (int rows : {20, 3000}) {
        d.excelQuery = [this, rows]() -> std::optional<db::Recordset> {
            // Joining aSanad with itself without a condition pairs every row with every other,
            // which gives enough rows for the large case from a small table.
            return database()->execute(QStringLiteral("SELECT TOP %1 a.Shomareh AS شماره, a.tozih AS شرح FROM aSanad a, aSanad b").arg(rows));
        };
        // With room: the size the case is about.
        box->clear();
        files->answer(path);
        d.cmdExcel->click();
        // Measured on a real save, since the disk limit below is derived from it.
        const qint64 size = QFileInfo(path).size();
        // The large file must exceed 32768 bytes so that its half, the room left below, is still
        // at least 16384 bytes. The small one stays below 16384 as a whole.
        if (rows > 100)
            ASSERT_GT(size, 32768);
        else
            ASSERT_LT(size, 16384);
        for (bool old : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 rows, old file %2").arg(rows).arg(old).toStdString());
            // The save with room has left a file at this path, so the starting state, no file or
            // the old content, is set up anew for each case.
            test::prepareTarget(path, old ? &before : nullptr);
            box->clear();
            files->answer(path);
            {
                // Half the measured size lets the save begin but not finish; a file of 40000 bytes
                // would get 20000. The inner block ends the limit before the results are checked.
                test::FullDisk full(rlim_t(size / 2));
                ASSERT_TRUE(full.active());
                d.cmdExcel->click();
            }
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt,
                      core::dialog_text::Failed + QStringLiteral("\r\nامكان نوشتن فايل «%1» وجود ندارد.\nفضاي خالي ديسك براي اين فايل كافي نيست.").arg(path));
            EXPECT_EQ(box->shown()[0].request.flags, core::FailureFlags);
            EXPECT_TRUE(test::leftAsItWas(path, old ? &before : nullptr));
        }
    }
}

TEST_F(Frame, PeriodCheckRefusesTwoYears)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    // The default dates pass because the From date is built from the year of today's date, which
    // is also the To date.
    EXPECT_TRUE(d.checkPeriod());
    EXPECT_TRUE(box->shown().isEmpty());
    d.txtFDate->setText(QStringLiteral("02/12/01"));
    EXPECT_FALSE(d.checkPeriod());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
    EXPECT_EQ(box->shown()[0].request.flags, 0x180000);
}

// Each type list against a count of the rows its query should give.
struct TypeListCase {
    FrameVariant::TypeList variant;
    const char* list;
    // Must return one row per expected list entry, as count() looks at the number of rows and not
    // at their content.
    const char* countSql;
};

// Frame already brings ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TypeLists : public Frame, public ::testing::WithParamInterface<TypeListCase> {};

TEST_P(TypeLists, FillTheirListFromTheirQuery)
{
    const TypeListCase& k = GetParam();
    Dialog::nextVariant().typeList = k.variant;
    test::connectSharedState(1, QStringLiteral("1.101"));
    auto* d = new Dialog;
    auto* list = qobject_cast<controls::ListBox*>(d->findChild<QWidget*>(QString::fromLatin1(k.list)));
    // The small dialog does not contain every list named in the cases. A missing one is created
    // under its name before load(), which then fills it.
    if (!list)
        list = new controls::ListBox(QString::fromLatin1(k.list), d);
    d->load();
    const int expected = count(QString::fromLatin1(k.countSql));
    // Without this, an empty table and a list that was never filled would agree at 0 and the case
    // would pass.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(list->ListCount(), expected);
    if (k.variant == FrameVariant::TypeList::ItemTypesView) {
        EXPECT_EQ(d->itemTypeCodes().size(), expected) << "the key table grows with the list";
        EXPECT_TRUE(list->List(0).startsWith(d->itemTypeCodes().first() + QStringLiteral(" - ")));
    }
    if (k.variant == FrameVariant::TypeList::TransactionsB) {
        EXPECT_GT(list->ItemData(0), 0) << "the key in the item's data word";
    }
    d->unload();
}

// The transaction cases differ in their id ranges: id 81 belongs to TransactionsC but not to
// TransactionsD, and 82 to 100 are left out of both. The two item type cases have no filter of
// their own.
INSTANTIATE_TEST_SUITE_P(
    Frame, TypeLists,
    ::testing::Values(
        TypeListCase{FrameVariant::TypeList::TransactionsA, "lstTarakonesh1", "SELECT 1 FROM aTarakonesh WHERE Disabled = 0"},
        TypeListCase{FrameVariant::TypeList::TransactionsB, "lstTarakonesh", "SELECT 1 FROM aTarakonesh WHERE Disabled = 0"},
        TypeListCase{FrameVariant::TypeList::TransactionsC, "lstTarakonesh",
                     "SELECT 1 FROM aTarakonesh WHERE ((TarakoneshID > 0 AND TarakoneshID <= 81) OR (TarakoneshID > 100 AND TarakoneshID <= 181)) AND Disabled = 0"},
        TypeListCase{FrameVariant::TypeList::TransactionsD, "lstTarakonesh1",
                     "SELECT 1 FROM aTarakonesh WHERE Disabled = 0 AND TarakoneshID < 81"},
        TypeListCase{FrameVariant::TypeList::ItemTypesView, "lstNoeKala", "SELECT 1 FROM V_aNoeKala"},
        TypeListCase{FrameVariant::TypeList::ItemTypesTable, "lstKalaType", "SELECT 1 FROM aNoeKala"}));

TEST_F(Frame, GridVariantsBuildTheirViewsInTheirHosts)
{
    using G = FrameVariant::Grid;
    // The three flags say which views must exist for a grid setting. doneOn names the view whose
    // component the unload releases; the checks below only distinguish viReport from the rest.
    const struct { G grid; bool viewer, dataView, visible; const char* doneOn; } cases[] = {
        {G::None, false, false, false, ""},
        {G::Hidden, true, false, false, "viReport"},
        {G::Visible, true, false, false, "viReport"},
        {G::Editable, false, true, false, "dataView"},
        {G::HiddenAndVisible, true, false, true, "visibleGrid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.grid));
        // Needed in every round, as the variant is shared: without it, each push_back below would
        // add one more GridView step to the unload order.
        Dialog::nextVariant() = Dialog::standardVariant();
        Dialog::nextVariant().grid = c.grid;
        Dialog::nextVariant().unloadOrder.push_back(FrameVariant::UnloadStep::GridView);
        Dialog& d = open(1, QStringLiteral("1.101"));
        EXPECT_EQ(bool(d.viReport()), c.viewer);
        EXPECT_EQ(bool(d.dataView()), c.dataView);
        EXPECT_EQ(bool(d.visibleGrid()), c.visible);
        auto* picGridRpt = d.control<QWidget>(QStringLiteral("picGridRpt"));
        auto* picGrid = d.control<QWidget>(QStringLiteral("picGrid"));
        // Each view's grid lies in its own host.
        EXPECT_EQ(!picGridRpt->findChildren<QWidget*>().isEmpty(), c.viewer);
        // picGrid hosts the editable view as well as the visible one, while the hidden viewer has
        // picGridRpt to itself.
        EXPECT_EQ(!picGrid->findChildren<QWidget*>().isEmpty(), c.dataView || c.visible);
        if (c.viewer) {
            EXPECT_TRUE(d.viReport()->holdsComponent());
        }
        if (c.dataView) {
            ASSERT_TRUE(d.dataView()->holdsComponent());
            // Only the fixed rows exist, so the editable grid starts without any data rows.
            EXPECT_EQ(d.dataView()->FlexGrid()->Rows(), d.dataView()->FlexGrid()->FixedRows());
        }
        if (c.visible) {
            // The visible grid runs its own query; the hidden one keeps serving Excel.
            d.visibleGrid()->setSQLSelect(QStringLiteral("SELECT AnbarSN AS كليد, Dsc AS نام FROM aAnbar ORDER BY AnbarSN"));
            d.visibleGrid()->Refresh();
            // One heading row plus one row per warehouse.
            EXPECT_EQ(d.visibleGrid()->FlexGrid()->Rows(), 1 + count(QStringLiteral("SELECT AnbarSN FROM aAnbar")));
            EXPECT_EQ(d.viReport()->FlexGrid()->Rows(), 1);
        }
        // Unloading ends the dialog's result view (and only that one).
        auto viewer = d.viReport();
        // The views are fetched before the unload, because the dialog that hands them out is
        // destroyed by the flush below.
        auto dataView = d.dataView();
        auto visible = d.visibleGrid();
        d.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString doneOn = QString::fromLatin1(c.doneOn);
        if (viewer) {
            // For Hidden and Visible the viewer is the result view and must have let go of its
            // component. For HiddenAndVisible that is the visible grid, so the viewer must still
            // hold its own.
            EXPECT_EQ(viewer->holdsComponent(), doneOn != QLatin1String("viReport"));
        }
        if (dataView) {
            EXPECT_FALSE(dataView->holdsComponent());
        }
        if (visible) {
            EXPECT_FALSE(visible->holdsComponent());
        }
    }
}

TEST_F(Frame, AFailingUnloadStillClosesAndSaysWhy)
{
    Dialog& d = open(1, QStringLiteral("1.101"));
    QPointer<Dialog> alive(&d);
    // Stands in for a dialog's own unload step failing with a database error, as when the server
    // refuses a statement.
    d.ownUnload = [] { throw db::DbError(db::DbError::Kind::Statement, db::Engine::PostgreSQL, QStringLiteral("cursor already closed")); };
    d.cmdClose->click(); // an exception out of this slot would end the host
    ASSERT_EQ(box->shown().size(), 1);
    // Three parts: the general failure text, the Persian sentence for a refused statement, and the
    // server's own words unchanged.
    EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::Failed + QStringLiteral("\r\nپايگاه داده فرمان را اجرا نكرد.\ncursor already closed"));
    EXPECT_TRUE(d.isUnloaded());
    EXPECT_FALSE(d.fromDateBox()) << "the steps before it ran";
    EXPECT_FALSE(d.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the instance went";
    // The shared slot must be empty as well, otherwise the next show() would return the dialog
    // that has just been destroyed.
    EXPECT_EQ(core::SharedDialog<Dialog>::loaded(), nullptr);
}
