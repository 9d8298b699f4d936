/*
 * Takes a report dialog from loading to destruction, driven by its FrameVariant. load() runs the
 * listed steps, which find controls by object name and fill them through the connections in
 * shared(), then wires the buttons. The list steps also build key tables that run parallel to the
 * list rows; the key list functions later turn the selected rows into text for an SQL condition.
 * An event filter on the whole application turns Enter into Tab and keeps the tab order current.
 * unload() releases what loading acquired, carries on past failures and leaves the deletion to the
 * event loop.
 */
#include "core/report_dialog.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/form_services.h"
#include "core/frame_look.h"
#include "core/shared_state.h"
#include "core/solar_date.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/controls/right_to_left.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace zt::core {

namespace frame_text {
const QString VersionCaption = QStringLiteral("نسخه گزارش :   ");
const QString NoAccess = QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد.");
// The same sentence as NoAccess with the full stop at the front instead of the end;
// secondNoAccessText picks between them.
const QString NoAccessSecond = QStringLiteral(" .دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد");
const QString ExcelDone = QStringLiteral("عمليات انجام شد");
const QString NoReport = QStringLiteral("گزارشي موجود نيست");
const QString ExcelTitle = QStringLiteral("EXCEL");
const QString ExcelFilter = QStringLiteral("Excel Format (*.xls)|*.xls|");
const QString ExcelFilterShort = QStringLiteral("Excel Format (*.xls)|*.xls");
const QString PeriodYears = QStringLiteral("سال در تاريخ گزارش گيري يكي نيست ");
const QString OkCaption = QStringLiteral("تائيد");
const QString CloseCaption = QStringLiteral("بازگشت");
const QString FromDateField = QStringLiteral("از تاريخ");
const QString ToDateField = QStringLiteral("تا تاريخ");
const QString NoWarehouseChosen = QStringLiteral("انبار مشخص نشده است");
const QString NoTypeChosen = QStringLiteral("نوع انبار مشخص نشده است");
const QString NoToDate = QStringLiteral("تا تاريخ مشخص نشده است");
} // namespace frame_text

namespace {

using Step = FrameVariant::Step;
using Source = FrameVariant::Source;

constexpr qint32 ExcelButtons = 0x100040; // information icon, right-to-left reading
// Far enough left to be out of view: at 15 twips a pixel this is about 667 pixels left of the
// dialog's edge.
constexpr int NextButtonLeftTwips = -10000;

// Lookup is the one value tested, so None also yields the report connection; a step that must do
// nothing for None has to check it before coming here.
com::ObjectPtr connectionObject(Source source)
{
    SharedState& s = shared();
    return source == Source::Lookup ? s.gLookupConn : s.gReportConn;
}

std::shared_ptr<db::Connection> databaseOf(Source source)
{
    // The core:: prefix is needed: inside this unnamed namespace the plain name finds the
    // one-argument function being defined and hides the two-argument one.
    return core::databaseOf(connectionObject(source),
                            source == Source::Lookup ? QStringLiteral("gLookupConn") : QStringLiteral("gReportConn"));
}

QString keyText(const QVariant& v)
{
    // A null caption becomes an empty text instead of a skipped row, so the list and its key table
    // keep the same length.
    if (com::isNull(v) || !v.isValid())
        return {};
    return com::toText(v);
}

// Fills `list` (when there is one) with `textColumn` of every row and `keys` with the rows'
// `keyColumn`, then closes the recordset.
void fillKeyedList(controls::ListBox* list, db::Recordset& rs, QStringView textColumn, QStringView keyColumn,
                   QList<com::Currency>& keys)
{
    keys.clear();
    if (list) {
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            list->AddItem(keyText(rs.value(textColumn)));
            // One key goes in for each item added, so keys[i] belongs to row i of a list that
            // started empty. KeyList depends on this pairing.
            keys.append(com::toCurrency(rs.value(keyColumn)));
        }
    }
    // Closed even when the dialog has no such list; the key table is then empty.
    rs.Close();
}

} // namespace

// `select` must end where a WHERE can follow and have none of its own. For user 7 the text added
// is " WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 7 And Enabled = 1 )"; its
// leading blank separates the two parts.
QString WarehouseRightsSql(qint32 userId, const QString& select)
{
    return select + QStringLiteral(" WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = ")
           + QString::number(userId) + QStringLiteral(" And Enabled = 1 )");
}

// Limits the types to those enabled for this user in this one warehouse. twoBlanks changes just
// the white space after aUserAnbar, so both texts select the same rows.
QString WarehouseTypeRightsSql(qint32 userId, const com::Currency& anbarSN, bool twoBlanks)
{
    return QStringLiteral("SELECT NoeAnbarSN,Dsc From aNoeAnbar")
           + (twoBlanks ? QStringLiteral(" WHERE NoeAnbarSN IN(SELECT NoeAnbarID FROM aUserAnbar  ")
                        : QStringLiteral(" WHERE NoeAnbarSN IN(SELECT NoeAnbarID FROM aUserAnbar "))
           + QStringLiteral(" WHERE UserID = ") + QString::number(userId) + QStringLiteral(" AND AnbarID = ")
           + anbarSN.toString() + QStringLiteral(" And Enabled = 1 ) ");
}

// ---- Hourglass ----------------------------------------------------------------------------

Hourglass::Hourglass(QWidget* widget) : widget_(widget)
{
    // Without a widget the guard does nothing, and the destructor then finds widget_ null too.
    if (!widget_)
        return;
    // Tells a cursor of the widget's own from one inherited from its parent. An inherited one is
    // not saved: setting it back would pin it on the widget, while unsetCursor() lets the widget
    // follow its parent again.
    had_ = widget_->testAttribute(Qt::WA_SetCursor);
    if (had_)
        previous_ = new QCursor(widget_->cursor());
    widget_->setCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    // widget_ is a QPointer, so it is null here if the widget was destroyed while the guard lived;
    // the saved cursor is freed in either case.
    if (widget_) {
        if (previous_)
            widget_->setCursor(*previous_);
        else
            widget_->unsetCursor();
    }
    delete previous_;
}

// ---- the frame ------------------------------------------------------------------------------

ReportDialogFrame::ReportDialogFrame(FrameVariant variant, QWidget* parent)
    : QDialog(parent), variant_(std::move(variant))
{
    controls::ownRightToLeft(this);
    // Deletion belongs to unload(), which calls deleteLater() itself; a close must not delete the
    // dialog on its own.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);
    // Key preview: the dialog sees every key press before the focused control.
    qApp->installEventFilter(this);
}

ReportDialogFrame::~ReportDialogFrame()
{
    // qApp is null when the dialog outlives the application object.
    if (qApp)
        qApp->removeEventFilter(this);
}

void ReportDialogFrame::load()
{
    std::vector<Step> order = variant_.order;
    // The theme fix comes last, after every control exists and has its fonts.
    const bool theme = std::find(order.begin(), order.end(), Step::ThemeFix) != order.end();
    // Takes out each ThemeFix entry wherever it stands, so the step runs once, at the end:
    // {ThemeFix, Fonts} runs as Fonts, then ThemeFix.
    order.erase(std::remove(order.begin(), order.end(), Step::ThemeFix), order.end());
    for (Step s : order)
        runStep(s);
    if (theme)
        runStep(Step::ThemeFix);
    // Comes after the steps so that buttons created in loadOwnLists() are found as well.
    wireButtons();
    // Set last: eventFilter() passes no key to Form_KeyPress before this, and a step that throws
    // leaves isLoaded() false, whereupon SharedDialog::show() deletes the instance and passes the
    // error on.
    loaded_ = true;
}

void ReportDialogFrame::runStep(Step step)
{
    switch (step) {
    case Step::Fonts: SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma")); break;
    case Step::GridView: stepGridView(); break;
    case Step::Version: stepVersion(); break;
    case Step::DateBoxes: stepDates(); break;
    case Step::Warehouses: stepWarehouses(); break;
    case Step::WarehouseTypes: stepWarehouseTypes(); break;
    case Step::TypeList: stepTypeList(); break;
    case Step::OwnLists: loadOwnLists(); break;
    case Step::ThemeFix: stepThemeFix(); break;
    }
}

void ReportDialogFrame::stepGridView()
{
    using G = FrameVariant::Grid;
    auto host = [this](const char* name) {
        // When the dialog has no widget of this name, the dialog itself becomes the host.
        auto* h = control<QWidget>(QString::fromLatin1(name));
        return h ? h : static_cast<QWidget*>(this);
    };
    // The hidden grid serves the Excel button only: it lives in a hidden picGridRpt (made
    // here when the dialog has none), never as a box or a tab stop of the dialog.
    auto hiddenHost = [this] {
        auto* h = control<QWidget>(QStringLiteral("picGridRpt"));
        if (!h) {
            h = new QWidget(this);
            // The name lets a later control() lookup find this widget just like one the dialog
            // made itself.
            h->setObjectName(QStringLiteral("picGridRpt"));
        }
        h->hide();
        return h;
    };
    switch (variant_.grid) {
    case G::None: return;
    case G::Hidden:
        viReport_ = NewViewer(shared().gReportConn);
        viReport_->Init(this, hiddenHost());
        return;
    case G::Visible:
        viReport_ = NewViewer(shared().gReportConn);
        viReport_->Init(this, host("picGridRpt"));
        return;
    case G::Editable:
        dataView_ = NewDataView(shared().gReportConn);
        dataView_->Init(host("picGrid"), QVariant(), QVariant(), QVariant(), 127);
        return;
    case G::HiddenAndVisible:
        viReport_ = NewViewer(shared().gReportConn);
        viReport_->Init(this, hiddenHost());
        visibleGrid_ = NewViewer(shared().gReportConn);
        visibleGrid_->Init(this, host("picGrid"));
        return;
    // viReport_ stays null here, as it does for Editable. The Excel flow works through viReport_,
    // so it belongs to the variants that create one.
    case G::ViewerInPicGrid:
        visibleGrid_ = NewViewer(shared().gReportConn);
        visibleGrid_->Init(host("picGrid"), host("picGrid"));
        return;
    }
}

void ReportDialogFrame::stepVersion()
{
    // Appends to the caption already there, so the label must hold its leading text before the
    // load, and running the step twice would add the version twice.
    if (auto* l = control<QLabel>(QStringLiteral("lblReportVersion")))
        l->setText(l->text() + GetAppVersion());
}

void ReportDialogFrame::stepDates()
{
    using D = FrameVariant::Dates;
    if (variant_.dates == D::None)
        return;
    com::Object& system = com::require(gSystem(), QStringLiteral("gSystem"));
    fromBox_ = com::toObject(system.call(QStringLiteral("NewDateCtrl")));
    toBox_ = com::toObject(system.call(QStringLiteral("NewDateCtrl")));
    auto attach = [this](const com::ObjectPtr& box, const char* name) {
        com::require(box, QStringLiteral("CDateCtrl"))
            .putRef(QStringLiteral("TextBox"), QVariant::fromValue<QObject*>(control<QLineEdit>(QString::fromLatin1(name))));
    };
    if (variant_.dates != D::ToDateOnly)
        attach(fromBox_, "txtFDate");
    attach(toBox_, "txtTDate");
    if (variant_.dates == D::AttachedNoDefaults)
        return;
    const QString today = ShamsiDateText(QDate::currentDate(), 0);
    switch (variant_.dates) {
    // Keeps the two year digits of today and sets the first day of the first month: a date
    // beginning with 03 gives 030101.
    case D::YearStartToToday: fromBox_->put(QStringLiteral("Value"), today.left(2) + QStringLiteral("0101")); break;
    case D::YesterdayToToday:
        date::InitDateTables();
        fromBox_->put(QStringLiteral("Value"), date::ShamsiAddDays(today, -1, QString()));
        break;
    case D::FiscalYearStart:
        fromBox_->put(QStringLiteral("Value"), QString::number(shared().gSysYear % 100) + QStringLiteral("/01/01"));
        break;
    default: break;
    }
    // ToDateOnly also arrives here, through the default case, with its from-box left without a
    // value.
    toBox_->put(QStringLiteral("Value"), today);
}

db::Recordset ReportDialogFrame::openList(Source source, const QString& sql, bool execute)
{
    auto db = databaseOf(source);
    // stepWarehouses() tests RecordCount() on a recordset opened this way. A cursor that reports
    // -1 for an unknown count, as ADO's forward-only one does, would look there like a user
    // without any warehouse.
    db::Recordset rs = execute ? db->execute(sql) : db->openRecordset(sql, db::adOpenStatic, db::adLockReadOnly);
    // Remembered so that unload() can close it if a fill throws between opening and closing.
    listRecordsets_.push_back(rs);
    return rs;
}

void ReportDialogFrame::stepWarehouses()
{
    if (variant_.warehouses == Source::None)
        return;
    const qint32 user = shared().gUserID;
    // The combo branch returns before the access check and leaves anbarKeys_ empty, so
    // noAccessCheck and warehouseKeyList() have a meaning just for list boxes.
    if (variant_.warehouseKind == FrameVariant::ListKind::Combo) {
        if (auto* c = control<controls::DataCombo>(QStringLiteral("dcbAnbarID")))
            bindCombo(c, variant_.warehouses, WarehouseRightsSql(user, QStringLiteral("SELECT anbarsn,Dsc From aAnbar")),
                      QStringLiteral("AnbarSN"), QStringLiteral("Dsc"), {QStringLiteral("AnbarCode")});
        return;
    }
    db::Recordset rs = openList(variant_.warehouses, WarehouseRightsSql(user));
    if (variant_.noAccessCheck && rs.RecordCount() < 1) {
        // The platform's plain message box: one OK button, no icon, no title of its own.
        controls::messageBox(variant_.secondNoAccessText ? frame_text::NoAccessSecond : frame_text::NoAccess,
                             controls::vbOKOnly, QString(), this);
        // The load goes on after the message: the dialog still opens, with these two buttons
        // disabled where they exist and the cancel button untouched.
        for (const char* name : {"cmdTaeed", "cmdExcel"})
            if (auto* b = control<QPushButton>(QString::fromLatin1(name)))
                b->setEnabled(false);
    }
    // The caption column is the alias given in the default select of WarehouseRightsSql(); the two
    // must change together.
    fillKeyedList(control<controls::ListBox>(QStringLiteral("lstAnbar")), rs, u"انبار", u"AnbarSN", anbarKeys_);
}

void ReportDialogFrame::stepWarehouseTypes()
{
    if (variant_.warehouseTypes == Source::None)
        return;
    // Uses the warehouse in gAnbarSN at the time of loading. Selecting rows in lstAnbar later does
    // not change this list.
    const QString sql = WarehouseTypeRightsSql(shared().gUserID, shared().gAnbarSN, variant_.warehouseTypesTwoBlanks);
    if (variant_.warehouseKind == FrameVariant::ListKind::Combo) {
        if (auto* c = control<controls::DataCombo>(QStringLiteral("dcbNoeAnbarID")))
            bindCombo(c, variant_.warehouseTypes, sql, QStringLiteral("NoeAnbarSN"), QStringLiteral("Dsc"),
                      {QStringLiteral("NoeAnbarCode")});
        return;
    }
    db::Recordset rs = openList(variant_.warehouseTypes, sql);
    fillKeyedList(control<controls::ListBox>(QStringLiteral("lstAnbarType")), rs, u"Dsc", u"NoeAnbarSN", noeAnbarKeys_);
}

void ReportDialogFrame::stepTypeList()
{
    using T = FrameVariant::TypeList;
    const Source src = variant_.typeListSource;
    // Shared by the variants below: `each` adds one item and stores its key. When the list box is
    // absent the query still runs and is closed, but no row is visited, so the key table stays
    // empty.
    auto fill = [&](const QString& sql, const char* listName, auto&& each, bool execute = false) {
        db::Recordset rs = openList(src, sql, execute);
        auto* list = control<controls::ListBox>(QString::fromLatin1(listName));
        for (rs.MoveFirst(); list && !rs.isEOF(); rs.MoveNext())
            each(list, rs);
        rs.Close();
    };
    auto transactions = [&](const QString& sql, const char* listName) {
        // Emptied before the query opens, so a failing query leaves no keys from an earlier fill.
        tarakoneshKeys_.clear();
        fill(sql, listName, [this](controls::ListBox* l, db::Recordset& rs) {
            l->AddItem(keyText(rs.value(u"Dsc")));
            tarakoneshKeys_.append(com::toInt16(rs.value(u"TarakoneshID")));
        });
    };
    switch (variant_.typeList) {
    case T::None: return;
    case T::TransactionsA:
        transactions(QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh  WHERE  (Disabled = 0)  ORDER BY Tartib"),
                     "lstTarakonesh1");
        return;
    // Differs from TransactionsA by one blank in the SQL text; rows, order and list box are the
    // same.
    case T::TransactionsARiali:
        transactions(QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh WHERE  (Disabled = 0)  ORDER BY Tartib"),
                     "lstTarakonesh1");
        return;
    case T::TransactionsB:
        // The key lives in the item's own data word.
        fill(QStringLiteral(" SELECT tarakoneshid,Dsc ") + QStringLiteral(" From atarakonesh")
                 + QStringLiteral(" WHERE  (Disabled = 0) ") + QStringLiteral(" ORDER BY tartib;"),
             "lstTarakonesh", [](controls::ListBox* l, db::Recordset& rs) {
                 l->AddItem(keyText(rs.value(u"Dsc")));
                 // ListCount() - 1 is the item just added at the end. tarakoneshKeys_ stays empty
                 // in this variant, which is how transactionKeyList() knows to read the item data.
                 l->setItemData(l->ListCount() - 1, com::toInt32(rs.value(u"tarakoneshid")));
             });
        return;
    case T::TransactionsC:
        // Takes the ids 1 to 81 and 101 to 181: 81 and 181 are in, 0, 90 and 100 are out.
        transactions(QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh ")
                         + QStringLiteral(" WHERE ((TarakoneshID >0 AND TarakoneshID<=81) ")
                         + QStringLiteral(" OR (TarakoneshID>100 AND TarakoneshID<=181 )) ")
                         + QStringLiteral(" AND  (Disabled = 0) ") + QStringLiteral(" ORDER BY Tartib "),
                     "lstTarakonesh");
        return;
    case T::TransactionsD:
        // One range with no lower bound, ending at 80; 81 is left out here although TransactionsC
        // takes it.
        transactions(QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where (Disabled = 0) AND TarakoneshID < 81 ORDER BY Tartib"),
                     "lstTarakonesh1");
        return;
    case T::ItemTypesView:
        // The key table grows with the list (it was a fixed table of 201 entries, which a
        // longer view overran).
        noeKalaCodes_.clear();
        // Goes through execute() instead of openRecordset(), by the last argument.
        fill(QStringLiteral("SELECT  NoeKalaSn,NoeKalaCode,Dsc From V_aNoeKala Order by NoeKalaCode"), "lstNoeKala",
             [this](controls::ListBox* l, db::Recordset& rs) {
                 // Code 12 shows as "12 - " and the description. The key stored beside it is the
                 // code as text, not NoeKalaSn, which is why this table is a QStringList.
                 l->AddItem(keyText(rs.value(u"NoeKalaCode")) + QStringLiteral(" - ") + keyText(rs.value(u"Dsc")));
                 noeKalaCodes_.append(keyText(rs.value(u"NoeKalaCode")));
             },
             true);
        return;
    case T::ItemTypesTable:
        kalaTypeKeys_.clear();
        // Without an ORDER BY the row order is up to the database; the keys still match because
        // each is stored along with its item.
        fill(QStringLiteral("SELECT NoeKalaSN, Dsc FROM aNoeKala"), "lstKalaType",
             [this](controls::ListBox* l, db::Recordset& rs) {
                 l->AddItem(keyText(rs.value(u"Dsc")));
                 kalaTypeKeys_.append(com::toCurrency(rs.value(u"NoeKalaSN")));
             });
        return;
    }
}

void ReportDialogFrame::stepThemeFix()
{
    // The step needs both its place in the order and this flag, so a variant can switch it off
    // without rewriting the order.
    if (!variant_.themeFix)
        return;
    SharedState& s = shared();
    // Created by the first dialog that needs it and kept in the shared state for those that
    // follow.
    if (!s.gManiFest)
        s.gManiFest = std::make_shared<ClsManiFest>();
    s.gManiFest->ChangeCtlContainer(this, true);
}

void ReportDialogFrame::wireButtons()
{
    // Enter never submits a dialog: no button is a default button, except cmdNext.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Qt makes push buttons in a QDialog auto-default from the start, so Enter could click one
        // even when none is marked as default; both properties have to be cleared.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Closing is a handler like any other: a failing unload step is a message, never an
    // exception out of the slot.
    if (auto* close = control<QPushButton>(variant_.cancelButton); close && !closeWired_) {
        onClick(close, [this] { unload(); });
        // A second load() must not connect the button again. The handler is a lambda, which
        // Qt::UniqueConnection cannot recognise, so a flag does the job.
        closeWired_ = true;
    }
    if (variant_.enter == FrameVariant::Enter::NextButton) {
        if (auto* next = control<QPushButton>(QStringLiteral("cmdNext"))) {
            // Must follow the loop above, which clears the default of each button. Enter then
            // clicks cmdNext, and its click sends the Tab.
            next->setDefault(true);
            // Without focus of its own, the button leaves the focus on the control being left,
            // which is where sendTab() posts the Tab.
            next->setFocusPolicy(Qt::NoFocus);
            // Moved out of view instead of hidden, because QDialog does not click a default button
            // that is hidden.
            next->move(NextButtonLeftTwips / grid::FlexGrid::twipsPerPixelX(), next->y());
            connect(next, &QPushButton::clicked, this, &ReportDialogFrame::sendTab, Qt::UniqueConnection);
        }
    }
}

void ReportDialogFrame::bindCombo(controls::DataCombo* combo, Source through, const QString& rowSource,
                                  const QString& boundColumn, const QString& listColumn, const QVariantList& more)
{
    com::Object& conn = com::require(connectionObject(through), QStringLiteral("Connection"));
    // The row source must stay at index 1: the retry below replaces it there.
    QVariantList args{QVariant::fromValue<QObject*>(combo), rowSource, boundColumn, listColumn};
    args += more;
    try {
        conn.call(QStringLiteral("BindComponent"), args);
    } catch (const std::exception&) {
        // A code that is not digits fails the list's numeric order: the same list again in
        // an order that converts nothing; the first error stands when that fails too.
        const QString tolerant = TolerantListOrder(rowSource);
        // No other order exists for this row source, so the original error goes on unchanged.
        if (tolerant.isEmpty())
            throw;
        const std::exception_ptr first = std::current_exception();
        args[1] = tolerant;
        try {
            conn.call(QStringLiteral("BindComponent"), args);
        } catch (...) {
            std::rethrow_exception(first);
        }
    }
    // Reached after a successful binding. A combo bound again is listed once, so unload() releases
    // it once.
    if (!boundCombos_.contains(combo))
        boundCombos_.append(combo);
}

// ---- keys -----------------------------------------------------------------------------------

QString ReportDialogFrame::KeyList(const controls::ListBox* list, const QStringList& keys, bool everyWhenNone)
{
    // An empty result passes through InList() as a condition that no row meets, so a missing list
    // box selects nothing rather than everything.
    if (!list)
        return {};
    // With keys 5, 8, 9 and rows 0 and 2 selected, 5 and 9 are taken. With no row selected all
    // three are taken, or none when everyWhenNone is false.
    const bool every = everyWhenNone && list->SelCount() == 0;
    QStringList taken;
    // Stops at the shorter of list and table, so an item without a key is left out instead of
    // reading past the end.
    for (int i = 0; i < list->ListCount() && i < keys.size(); ++i)
        if (every || list->Selected(i))
            taken << keys[i];
    return KeyListText(taken);
}

QString ReportDialogFrame::KeyList(const controls::ListBox* list, const QList<com::Currency>& keys, bool everyWhenNone)
{
    QStringList texts;
    for (const com::Currency& c : keys)
        texts << c.toString();
    return KeyList(list, texts, everyWhenNone);
}

QString ReportDialogFrame::CaptionList(const controls::ListBox* list, bool everyWhenNone)
{
    if (!list)
        return {};
    QStringList captions;
    for (int i = 0; i < list->ListCount(); ++i)
        captions << list->List(i);
    return KeyList(list, captions, everyWhenNone);
}

QString ReportDialogFrame::warehouseKeyList() const
{
    return KeyList(control<controls::ListBox>(QStringLiteral("lstAnbar")), anbarKeys_);
}

QString ReportDialogFrame::warehouseTypeKeyList() const
{
    return KeyList(control<controls::ListBox>(QStringLiteral("lstAnbarType")), noeAnbarKeys_);
}

QString ReportDialogFrame::transactionKeyList(bool everyWhenNone) const
{
    // lstTarakonesh1 takes precedence; lstTarakonesh is looked at when the first does not exist.
    auto* list = control<controls::ListBox>(QStringLiteral("lstTarakonesh1"));
    QStringList keys;
    if (list) {
        for (qint16 k : tarakoneshKeys_)
            keys << QString::number(k);
        return KeyList(list, keys, everyWhenNone);
    }
    list = control<controls::ListBox>(QStringLiteral("lstTarakonesh"));
    if (!list)
        return {};
    // A filled table comes from the variants that store keys there; an empty one means the keys
    // sit in the items themselves. For an empty list both branches give no keys.
    if (!tarakoneshKeys_.isEmpty()) {
        for (qint16 k : tarakoneshKeys_)
            keys << QString::number(k);
    } else {
        for (int i = 0; i < list->ListCount(); ++i)
            keys << QString::number(list->ItemData(i));
    }
    return KeyList(list, keys, everyWhenNone);
}

QString ReportDialogFrame::InList(const QString& column, const QString& keyList)
{
    // InList("AnbarSN", "3 , 5") gives "AnbarSN IN (3 , 5)". The fallback is a complete condition
    // too, so a caller can join either with AND.
    if (!hasKeys(keyList))
        return QStringLiteral("(1 = 0)");
    return column + QStringLiteral(" IN (") + keyList + QStringLiteral(")");
}

// ---- dates ----------------------------------------------------------------------------------

QString ReportDialogFrame::fromDateValue() const { return fromBox_ ? fromBox_->get(QStringLiteral("Value")).toString() : QString(); }
// Empty before the date step has run, with Dates::None, and again once the unload has released the
// boxes.
QString ReportDialogFrame::toDateValue() const { return toBox_ ? toBox_->get(QStringLiteral("Value")).toString() : QString(); }
QString ReportDialogFrame::fromDateText() const { return fromBox_ ? fromBox_->get(QStringLiteral("Text")).toString() : QString(); }
QString ReportDialogFrame::toDateText() const { return toBox_ ? toBox_->get(QStringLiteral("Text")).toString() : QString(); }

bool ReportDialogFrame::checkPeriod() { return checkPeriod(fromDateValue(), toDateValue()); }

bool ReportDialogFrame::checkPeriod(const QString& from, const QString& to)
{
    // Compares just the year digits: 021229 to 030101 is refused although the year changes between
    // them by days, while two blank values agree and pass. One blank and one filled value differ.
    if (from.left(2) != to.left(2)) {
        SysMsgBox(frame_text::PeriodYears, frame_text::PeriodYearsFlags, windowTitle());
        return false;
    }
    return true;
}

QString ReportDialogFrame::checkedFromDate(Blank blank, const QString& fieldName) const
{
    return checkedDate(fromBox_, fieldName, blank);
}

QString ReportDialogFrame::checkedToDate(Blank blank, const QString& fieldName) const
{
    return checkedDate(toBox_, fieldName, blank);
}

QString ReportDialogFrame::missingFilters(const controls::ListBox* warehouses, const controls::ListBox* types,
                                          QString& toDate) const
{
    const QString crlf = QStringLiteral("\r\n");
    QString missing;
    // Both list pointers are used without a test, so the caller must pass existing list boxes.
    if (warehouses->SelCount() == 0)
        missing += frame_text::NoWarehouseChosen + crlf;
    if (types->SelCount() == 0)
        missing += frame_text::NoTypeChosen + crlf;
    // Runs even when a list has no selection, so toDate is filled whatever else is missing.
    toDate = checkedToDate(Blank::Allowed).trimmed();
    if (toDate.isEmpty())
        missing += frame_text::NoToDate + crlf;
    return missing;
}

void ReportDialogFrame::onClick(QAbstractButton* button, std::function<void()> handler, const QString& failureCaption)
{
    onClicked(button, this, std::move(handler), failureCaption);
}

// ---- Excel ----------------------------------------------------------------------------------

bool ReportDialogFrame::runExcel(const ExcelFlow& flow)
{
    return runGuarded(this, [&] { excelUnguarded(flow); });
}

void ReportDialogFrame::excelUnguarded(const ExcelFlow& flow)
{
    // Restored on each way out: the early return, the normal end and an exception. It also stays
    // on while the file dialog and the messages are open.
    Hourglass hourglass(this);
    com::require(viReport_, QStringLiteral("Vi_Report"));
    grid::FlexGrid* g = viReport_->FlexGrid();
    // With no query set, the grid is saved with the rows it already holds.
    if (flow.query) {
        std::optional<db::Recordset> rs = flow.query();
        if (rs)
            viReport_->setDataSource(*rs);
        else
            g->setRows(g->FixedRows()); // nothing to run: no rows
        // Fetched again, so the pointer taken before setDataSource() is not relied on afterwards.
        g = viReport_->FlexGrid();
    }
    // With one fixed row, two rows mean a heading and at least one row of data. A grid cut back to
    // its fixed row above has Rows() 1 and takes the other branch.
    if (g->Rows() >= 2) {
        controls::FileDialogRequest request;
        request.open = false;
        request.filter = flow.filter;
        request.defaultExtension = QStringLiteral(".xls");
        request.parent = this;
        const QString path = controls::chooseFile(request);
        // A cancelled file dialog ends the flow with no file and no message.
        if (path.isEmpty())
            return;
        g->SaveGrid(path, grid::SaveTabText, true);
        // Reached when SaveGrid() returns; if it throws, the message is skipped and runGuarded()
        // handles the error.
        SysMsgBox(frame_text::ExcelDone, ExcelButtons, frame_text::ExcelTitle);
    } else if (flow.noRowsMessage) {
        SysMsgBox(frame_text::NoReport, ExcelButtons, frame_text::ExcelTitle);
    }
}

// ---- keys, close, unload ----------------------------------------------------------------------

void ReportDialogFrame::sendTab()
{
    QWidget* target = QApplication::focusWidget();
    // With no focus, or the focus in another window, the dialog itself gets the Tab, so no other
    // window is moved along.
    if (!target || target->window() != this)
        target = this;
    // Posted, not sent, so the Enter being handled is finished first; Qt owns and deletes the
    // event. The Tab passes through eventFilter() as code 9, which the handler below leaves alone,
    // so it does not loop.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
}

void ReportDialogFrame::Form_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        sendTab();
        // Zero tells eventFilter() to swallow the Enter. An override that does not call this
        // function loses Enter as Tab.
        keyAscii = 0;
    }
}

bool ReportDialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A control shown or hidden after the first show (a dialog that shows the controls of the
    // report chosen) takes its place in the reading tab order.
    if (tabOrdered_ && !reorderPending_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && watched != this && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        // One handler may show and hide many controls; the flag folds those events into a single
        // reordering, which runs once control is back in the event loop.
        reorderPending_ = true;
        // Naming this as the context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] {
            reorderPending_ = false;
            if (layout())
                layout()->activate();
            setReadingTabOrder(this);
        });
    }
    if (event->type() == QEvent::KeyPress && variant_.enter == FrameVariant::Enter::KeyPreview && loaded_ && !unloaded_) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Once per key: at the control that receives it first (the focused one).
        QWidget* first = QApplication::focusWidget();
        // With no focus widget in this window, the dialog's own remembered focus widget counts as
        // first, or the dialog itself.
        if (!first || first->window() != this)
            first = focusWidget() ? focusWidget() : this;
        if (w && w == first && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = 0;
            // Main and keypad Enter both give 13; other keys give the first character of their
            // text. An arrow key has no text, so its code stays 0 and the handler is not called.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                code = 13;
            else if (!key->text().isEmpty())
                code = key->text().at(0).unicode();
            if (code) {
                // A copy of the code: setting it to 0 swallows the key, but changing it to another
                // character does not alter what the control receives.
                int keyAscii = code;
                Form_KeyPress(keyAscii);
                if (keyAscii == 0)
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportDialogFrame::reject()
{
    // Esc presses the cancel button; a disabled one does nothing.
    if (auto* b = control<QPushButton>(variant_.cancelButton)) {
        // Clicking, rather than calling unload() here, makes Esc run the same guarded handler as
        // the mouse.
        if (b->isEnabled() && b->isVisible())
            b->click();
        // Also returns when the button is disabled or hidden, so Esc does not get round it.
        // Without such a button the dialog unloads directly.
        return;
    }
    runGuarded(this, [this] { unload(); });
}

void ReportDialogFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows keep the tab order and the focus as they are.
    if (tabOrdered_)
        return;
    // From here on eventFilter() reacts to controls shown or hidden; earlier changes are covered
    // by the order set just below.
    tabOrdered_ = true;
    if (layout())
        layout()->activate();
    setReadingTabOrder(this);
    // A focus already chosen is kept; otherwise it goes to the first enabled control in reading
    // order.
    if (!focusWidget()) {
        const QList<QWidget*> order = readingOrder(this);
        for (QWidget* w : order)
            if (w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    }
}

void ReportDialogFrame::closeEvent(QCloseEvent* event)
{
    // Accepted before the unload, so the window closes even when an unload step fails.
    event->accept();
    runGuarded(this, [this] { unload(); });
}

void ReportDialogFrame::unload()
{
    if (unloaded_)
        return;
    // Set before any step, so a call made from within a step or a receiver of unloaded() returns
    // at once, and SharedDialog::show() already creates a new instance instead of raising this
    // one.
    unloaded_ = true;
    // Every step runs even when one fails, and the dialog goes in any case; the first failure
    // is raised at the end (the close button's guard shows it).
    std::exception_ptr failure;
    auto attempt = [&failure](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    using U = FrameVariant::UnloadStep;
    // Each step is one attempt: if it throws, the rest of that step is skipped and the next one
    // starts.
    for (U step : variant_.unloadOrder) attempt([&] {
        switch (step) {
        case U::Recordsets:
            for (db::Recordset& rs : listRecordsets_)
                if (rs.State() == db::Recordset::Open)
                    rs.Close();
            listRecordsets_.clear();
            break;
        case U::Combos:
            // If the connection object is already gone, the combos are just forgotten. A combo
            // destroyed earlier shows as a null QPointer and is skipped.
            if (shared().gReportConn)
                for (const QPointer<controls::DataCombo>& c : boundCombos_)
                    if (c)
                        shared().gReportConn->call(QStringLiteral("UnboundComponent"), {QVariant::fromValue<QObject*>(c.data())});
            boundCombos_.clear();
            break;
        case U::DateBoxes:
            for (com::ObjectPtr* box : {&fromBox_, &toBox_}) {
                if (*box)
                    (*box)->call(QStringLiteral("Done"));
                // Makes the date getters return empty text from now on instead of reaching a
                // finished box.
                box->reset();
            }
            break;
        // Not part of the default unloadOrder: a dialog that wants Done() called on its view must
        // list this step.
        case U::GridView:
            // The dialog's result view: the editable view, the visible grid beside a hidden
            // one, or the one grid.
            if (dataView_)
                dataView_->Done();
            else if (visibleGrid_)
                visibleGrid_->Done();
            else if (viReport_)
                viReport_->Done();
            break;
        }
    });
    // With the default order the date boxes are already released here, so an override cannot read
    // the dates any more.
    attempt([this] { unloadOwn(); });
    hide();
    Q_EMIT unloaded();
    // The call often comes from a click on the dialog's own button, so deletion waits for the
    // event loop; receivers of unloaded() and the rethrow below still have a live object.
    deleteLater();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zt::core
