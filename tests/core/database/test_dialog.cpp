/*
 * Builds a Persian report dialog in code on the shared report frame and connects the shared state
 * it reads to a test database. A test adjusts nextVariant() first, since the base constructor
 * takes that variant before any widget exists. A click on the Excel button then hands runExcel() a
 * query, either the test's own or the documents query over the chosen warehouses and types. That
 * default query takes its connection from gReportConn, so connectSharedState() or an equivalent
 * setup has to come before it.
 */
#include "test_dialog.h"

#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"
#include "platform/inhouse/system.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace zt::test {

// Returned by value, so a test can assign the result to nextVariant() to undo what an earlier test
// changed.
core::FrameVariant FrameTestDialog::standardVariant()
{
    core::FrameVariant v;
    v.grid = core::FrameVariant::Grid::Hidden;
    v.noAccessCheck = true;
    v.typeList = core::FrameVariant::TypeList::TransactionsA;
    return v;
}

core::FrameVariant& FrameTestDialog::nextVariant()
{
    // Initialised once per thread and not reset by building a dialog: a change made here also
    // reaches later dialogs on the same thread.
    static thread_local core::FrameVariant v = standardVariant();
    return v;
}

FrameTestDialog::FrameTestDialog() : core::ReportDialogFrame(nextVariant())
{
    setObjectName(QStringLiteral("fFrameTest"));
    setWindowTitle(QStringLiteral("مرور اسناد"));
    auto* grid = new QGridLayout(this);
    // Puts each list in its own titled frame on grid row 0; lstAnbarType, for example, lands in
    // column 1. The frame is the list's parent and so deletes it.
    auto listBox = [this, grid](const char* name, const QString& caption, int col) {
        auto* frame = new QGroupBox(caption, this);
        auto* box = new QVBoxLayout(frame);
        auto* list = new controls::ListBox(QString::fromLatin1(name), frame);
        box->addWidget(list);
        grid->addWidget(frame, 0, col);
        return list;
    };
    lstAnbar = listBox("lstAnbar", QStringLiteral("انتخاب انبار "), 0);
    lstAnbarType = listBox("lstAnbarType", QStringLiteral("نوع انبار "), 1);
    lstTarakonesh1 = listBox("lstTarakonesh1", QStringLiteral("تراكنش"), 2);

    auto* dates = new QGroupBox(QStringLiteral(" تاريخ "), this);
    auto* dl = new QGridLayout(dates);
    txtFDate = new QLineEdit(dates);
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtTDate = new QLineEdit(dates);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    dl->addWidget(new QLabel(QStringLiteral("از تاريخ:"), dates), 0, 0);
    dl->addWidget(txtFDate, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("تا تاريخ:"), dates), 1, 0);
    dl->addWidget(txtTDate, 1, 1);
    grid->addWidget(dates, 1, 0);

    auto* numbers = new QGroupBox(QStringLiteral(" شماره سند "), this);
    auto* nl = new QGridLayout(numbers);
    txtFSanad = new QLineEdit(numbers);
    txtFSanad->setObjectName(QStringLiteral("txtFSanad"));
    nl->addWidget(new QLabel(QStringLiteral("از :"), numbers), 0, 0);
    nl->addWidget(txtFSanad, 0, 1);
    grid->addWidget(numbers, 1, 1);

    auto* status = new QGroupBox(QStringLiteral(" وضعيت "), this);
    auto* sl = new QVBoxLayout(status);
    for (const QString& caption : {QStringLiteral("موقت "), QStringLiteral("نهايي"), QStringLiteral("هر دو")}) {
        auto* opt = new QRadioButton(caption, status);
        sl->addWidget(opt);
        // The choice is made by comparing captions, so this text must match the loop's third entry
        // exactly, or no option starts out checked.
        opt->setChecked(caption == QStringLiteral("هر دو"));
    }
    grid->addWidget(status, 1, 2);

    auto* buttons = new QHBoxLayout;
    cmdTaeed = new QPushButton(core::frame_text::OkCaption, this);
    cmdTaeed->setObjectName(QStringLiteral("cmdTaeed"));
    cmdExcel = new QPushButton(QStringLiteral("ارسال به Excel "), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = new QPushButton(core::frame_text::CloseCaption, this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* version = new QLabel(core::frame_text::VersionCaption, this);
    version->setObjectName(QStringLiteral("lblReportVersion"));
    buttons->addWidget(cmdTaeed);
    buttons->addWidget(cmdExcel);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    buttons->addWidget(version);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // The hidden grid's host lies below the client area: the grid serves the Excel button.
    auto* pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("picGridRpt"));
    // The widget is in no layout, so this position holds; adding it to the grid would bring it
    // into view.
    pic->setGeometry(0, 2000, 400, 200);
    // The visible grid's host (the editable view, or the grid beside the hidden one).
    auto* visible = new QWidget(this);
    visible->setObjectName(QStringLiteral("picGrid"));
    visible->setMinimumHeight(120);
    grid->addWidget(visible, 3, 0, 1, 3);
    setTabOrder(txtFDate, txtTDate);
    setTabOrder(txtTDate, txtFSanad);
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        ExcelFlow flow;
        // excelQuery is read at the click, so a test may set it after construction; left empty, it
        // yields to the default lambda.
        flow.query = excelQuery ? excelQuery : [this]() -> std::optional<db::Recordset> {
            // Both lists must pass hasKeys(); otherwise nullopt is returned before the connection
            // is touched or any SQL is built.
            if (!hasKeys(warehouseKeyList()) || !hasKeys(warehouseTypeKeyList()))
                return std::nullopt;
            auto db = core::shared().gReportConn->get(QStringLiteral("Connection")).value<std::shared_ptr<db::Connection>>();
            return db->execute(documentsSql());
        };
        runExcel(flow);
    });
}

QString FrameTestDialog::documentsSql() const
{
    // Both date bounds are inclusive, so equal from and to values keep the rows of that one date.
    return QStringLiteral("SELECT Shomareh AS شماره, MoaserDate AS تاريخ FROM aSanad WHERE ")
           + InList(QStringLiteral("AnbarID"), warehouseKeyList()) + QStringLiteral(" AND ")
           + InList(QStringLiteral("NoeAnbarID"), warehouseTypeKeyList()) + QStringLiteral(" AND MoaserDate >= '")
           + fromDateValue() + QStringLiteral("' AND MoaserDate <= '") + toDateValue()
           + QStringLiteral("' ORDER BY SanadSN");
}

// Can be called repeatedly: an existing system object and report connection are kept, while user,
// warehouse and year are overwritten on each call.
void connectSharedState(qint32 userId, const QString& anbarSN)
{
    inhouse::registerClasses();
    core::SharedState& s = core::shared();
    if (!core::gSystem())
        core::CreateSystemObject();
    if (!s.gReportConn) {
        const db::ConnectionParams params = testDatabaseParams();
        // Static, so the directory and its ini file outlast this call; a plain local would delete
        // them on return.
        static QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("anbar.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[Database]\nEngine=PostgreSQL\nPort=%1\n").arg(params.port).toUtf8());
        // Closing flushes the buffered text, so the file is complete before its path is handed to
        // a connection.
        f.close();
        // Each slot gets its own connection object. The ini path is set before opening because
        // engine and port stand only there, not among the four arguments.
        for (com::ObjectPtr* slot : {&s.gReportConn, &s.gLookupConn}) {
            *slot = com::toObject(core::gSystem()->call(QStringLiteral("NewConnection"),
                                                        {params.server, params.database, params.user, params.password}));
            (*slot)->put(QStringLiteral("IniFileName"), ini);
            (*slot)->call(QStringLiteral("OpenConnection"));
        }
    }
    s.gUserID = userId;
    // The text must parse as a currency value, as "1" does, because the result is dereferenced
    // directly.
    s.gAnbarSN = *com::Currency::parse(anbarSN);
    s.gSysYear = 1403;
}

} // namespace zt::test
