/*
 * Runs two count report dialogs that share one base: the user picks a counting period in a grid
 * and prints its result. Loading creates or takes over the periods view, sets its query and
 * refreshes it. The OK button reads the key of the current row, calls the stored procedure, copies
 * the period's texts into the header of a shared layout, then runs and shows it. The derived
 * dialogs choose the layout, and one adds item and paper options and an Excel export. The grid row
 * is the only record of the chosen period.
 */
#include "stocktaking/period_dialogs.h"

#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/grid_view.h"
#include "core/shared_state.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/stocktaking_common.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zt::stocktaking {

namespace period_text {
// The column aliases are keys as well as headings: periodCell finds cells by them, so an alias
// changed here must change there too, or the printed header field comes out empty. A six-digit
// date is cut into pairs, 850312 becoming 85/03/12. A status outside 1 to 5, Null included, falls
// to the Else text. The inner joins drop a period whose warehouse or warehouse type has no
// matching row.
const QString PeriodsQuery = QStringLiteral(
    "    SELECT AnbarGardaniSN AS HiddenAnbarGardaniSN,aAnbarGardani.Dsc  AS 'نام دوره', AnbarGardaniCode AS 'كد دوره',aAnbar.Dsc AS 'نام انبار', "
    "        aNoeAnbar.Dsc AS 'نوع انبار', "
    "        Left(aAnbarGardani.Date,2) + '/' + SubString(aAnbarGardani.Date,3,2) + '/' + Right(aAnbarGardani.Date,2)  AS 'تاريخ شروع' ,"
    "        'وضعيت انبار گرداني' =CASE Vaziyat4 "
    "              WHEN '1' THEN 'موقت'  "
    "              WHEN '2' THEN 'در حال اجرا'  "
    "              WHEN '3' THEN 'ابطال'  "
    "              WHEN '4' THEN 'پايان انبار گرداني'  "
    "              WHEN '5' THEN 'ثبت سند اصلاحيه'  "
    "              Else 'Not yet categorized'  "
    "           End  "
    " FROM aAnbarGardani INNER JOIN "
    "      aAnbar    ON  aAnbarGardani.AnbarID  =  aAnbar.AnbarSN INNER JOIN "
    "      aNoeAnbar ON  aAnbarGardani.NoeAnbarID  = aNoeAnbar.NoeAnbarSN  "
    " ORDER BY AnbarGardaniSN  ");
const QString NoPeriod = QStringLiteral("دوره انبار گرداني انتخاب نشده است.");
} // namespace period_text

namespace {

// The grid step stands before OwnLists because loadOwnLists asks for the frame's visible grid and
// makes its own view when there is none. Dates and warehouses are off since the chosen period
// already settles them.
core::FrameVariant periodVariant(bool hiddenGrid)
{
    using V = core::FrameVariant;
    V v;
    // The quantity dialog: the hidden result grid and the visible periods grid, both the frame's;
    // the rial dialog makes its periods grid itself.
    v.grid = hiddenGrid ? V::Grid::HiddenAndVisible : V::Grid::None;
    v.dates = V::Dates::None;
    v.warehouses = V::Source::None;
    v.warehouseTypes = V::Source::None;
    v.typeList = V::TypeList::None;
    v.themeFix = false;
    v.enter = V::Enter::NextButton;
    // The hidden grid view first of all, the version before the fonts, then the periods grid.
    if (hiddenGrid)
        v.order = {V::Step::GridView, V::Step::Version, V::Step::Fonts, V::Step::OwnLists};
    else
        v.order = {V::Step::Version, V::Step::Fonts, V::Step::OwnLists};
    // The periods view ends (Done); the hidden one goes with the dialog.
    v.unloadOrder = hiddenGrid ? std::vector<V::UnloadStep>{V::UnloadStep::GridView} : std::vector<V::UnloadStep>{};
    return v;
}

} // namespace

PeriodDialog::PeriodDialog(core::FrameVariant variant, const QString& name, const QString& caption)
    : core::ReportDialogFrame(std::move(variant))
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    picGrid = new QWidget(this);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picGrid->setMinimumSize(640, 260);
    root->addWidget(picGrid, 1);

    buttonRow_ = core::addButtonRow(this, root, QStringLiteral("Picture2"));
    cmdTaeed = buttonRow_.ok;
    cmdClose = buttonRow_.close;
    lblReportVersion = buttonRow_.version;
    CmdRefresh = buttonRow_.insertButton(1, QStringLiteral("CmdRefresh"), QStringLiteral("بازخواني"));

    // The default button, out of sight: Enter moves the focus on.
    cmdNext = new QPushButton(QStringLiteral("cmdNext"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setFocusPolicy(Qt::NoFocus);
    cmdNext->setGeometry(-10000, 0, 60, 20);

    core::onClicked(cmdTaeed, this, [this] { cmdTaeed_Click(); });
    core::onClicked(CmdRefresh, this, [this] { CmdRefresh_Click(); });
}

// Uses the frame's visible grid if there is one, otherwise creates a view inside picGrid. The
// query must be set before CmdRefresh_Click, which uses viPeriods_ without a null test.
void PeriodDialog::loadOwnLists()
{
    core::Hourglass hourglass(this);
    viPeriods_ = visibleGrid();
    if (!viPeriods_) {
        viPeriods_ = core::NewViewer(core::shared().gReportConn);
        viPeriods_->Init(this, picGrid);
    }
    viPeriods_->setSQLSelect(period_text::PeriodsQuery);
    CmdRefresh_Click();
}

void PeriodDialog::unloadOwn()
{
    if (viPeriods_ && !visibleGrid())
        viPeriods_->Done(); // the frame ends a visible grid of its own
    // Dropped in both cases; from here periodsGrid returns null and hasPeriod false.
    viPeriods_.reset();
}

bool PeriodDialog::event(QEvent* e)
{
    // Activation can arrive before loading has finished, when there is no periods view yet. The
    // event still goes on to the base class.
    if (e->type() == QEvent::WindowActivate && isLoaded())
        Form_Activate();
    return core::ReportDialogFrame::event(e);
}

void PeriodDialog::Form_Activate()
{
    if (!viPeriods_ || !viPeriods_->holdsComponent())
        return;
    // The view itself may be a plain container, so the focus goes to the first child that accepts
    // it.
    for (QWidget* w : picGrid->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    grid::FlexGrid* g = viPeriods_->FlexGrid();
    // With one heading row, three rows mean two periods, and the selection goes to the first of
    // them; with fewer rows the current row is left as it is.
    if (g->Rows() > 2) {
        g->setRow(1);
        g->setCol(2);
    }
}

grid::FlexGrid* PeriodDialog::periodsGrid() const { return viPeriods_ ? viPeriods_->FlexGrid() : nullptr; }

// True only when there is a data row, the current row is not a heading and the key column exists.
// With one fixed row and no periods, Rows is 1 and the first test fails.
bool PeriodDialog::hasPeriod() const
{
    const grid::FlexGrid* g = periodsGrid();
    return g && g->Rows() > g->FixedRows() && g->Row() >= g->FixedRows()
        && g->ColIndex(QStringLiteral("HiddenAnbarGardaniSN")) >= 0;
}

// Gives an empty string when no period is chosen or the column name is unknown, so callers need no
// check of their own.
QString PeriodDialog::periodCell(const QString& column) const
{
    const grid::FlexGrid* g = periodsGrid();
    if (!hasPeriod())
        return {};
    const int c = g->ColIndex(column);
    return c < 0 ? QString() : g->TextMatrix(g->Row(), c);
}

// Hides the key again after each refresh. The hidden column can still be read through TextMatrix,
// which is how periodRecordset gets the key.
void PeriodDialog::CmdRefresh_Click()
{
    viPeriods_->Refresh();
    // The key serves the buttons only; the user sees the period by code and name.
    grid::FlexGrid* g = viPeriods_->FlexGrid();
    const int key = g->ColIndex(QStringLiteral("HiddenAnbarGardaniSN"));
    if (key >= 0)
        g->setColHidden(key, true);
}

// Fills out only when it returns true; without a period it tells the user and leaves out
// untouched. The procedure's arguments go by position, the period key first.
bool PeriodDialog::periodRecordset(db::Recordset& out)
{
    if (!hasPeriod()) {
        core::SysMsgBox(period_text::NoPeriod, kRefusalButtons, windowTitle());
        return false;
    }
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    out = database->callProcedure(procedure(), {periodCell(QStringLiteral("HiddenAnbarGardaniSN")), itemFilter()});
    return true;
}

void PeriodDialog::cmdTaeed_Click()
{
    db::Recordset rs;
    if (!periodRecordset(rs))
        return;
    // Fetched after the recordset, so a refusal leaves the shared layout alone. As the layout
    // object is reused, all six header texts are set on every run, and a layout returned by
    // printLayout must have controls with these names.
    engine::Report& layout = printLayout();
    layout.ctl(u"fldDoreh").setText(periodCell(QStringLiteral("كد دوره")));
    layout.ctl(u"fldAnbarGardaniDsc").setText(periodCell(QStringLiteral("نام دوره")));
    layout.ctl(u"fldAnbar").setText(periodCell(QStringLiteral("نام انبار")));
    layout.ctl(u"fldNoeAnbar").setText(periodCell(QStringLiteral("نوع انبار")));
    layout.ctl(u"fldDate").setText(periodCell(QStringLiteral("تاريخ شروع")));
    layout.ctl(u"lblVaziyat").setCaption(periodCell(QStringLiteral("وضعيت انبار گرداني")));
    layout.dataControl().setRecordset(rs);
    layout.run();
    layout.show();
}

// ---- FrmAnbarGardaniRep ----------------------------------------------------------------

core::FrameVariant FrmAnbarGardaniRep::frameVariant() { return periodVariant(true); }

FrmAnbarGardaniRep::FrmAnbarGardaniRep()
    : PeriodDialog(frameVariant(), QStringLiteral("FrmAnbarGardaniRep"), QStringLiteral("گزارش انبار گرداني"))
{
    // The cast relies on the base constructor having installed a QVBoxLayout; picGrid is its first
    // entry, so inserting at 1 puts the options directly beneath the grid.
    auto* root = static_cast<QVBoxLayout*>(layout());
    auto* options = new QHBoxLayout;
    auto* items = new QFrame(this);
    items->setObjectName(QStringLiteral("Shape1"));
    items->setFrameShape(QFrame::Box);
    auto* il = new QVBoxLayout(items);
    const QString texts[3] = {QStringLiteral("نمايش همه كالاها"), QStringLiteral("نمايش كالاهاي مغايرت دار"),
                              QStringLiteral("عدم نمايش كالاها با مقادير صفر ")};
    auto* itemGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        OptShomaresh[i] = new QRadioButton(texts[i], items);
        OptShomaresh[i]->setObjectName(QStringLiteral("OptShomaresh(%1)").arg(i));
        itemGroup->addButton(OptShomaresh[i], i);
        il->addWidget(OptShomaresh[i]);
        connect(OptShomaresh[i], &QRadioButton::clicked, this, [this, i] { OptShomaresh_Click(i); });
    }
    // Qt does not emit clicked for setChecked, so this does not reach OptShomaresh_Click; mode_
    // keeps its initial value until the user clicks.
    OptShomaresh[0]->setChecked(true);
    options->addWidget(items, 2);
    auto* paper = new QGroupBox(QStringLiteral("انتخاب اندازه كاغذ "), this);
    paper->setObjectName(QStringLiteral("Frame1"));
    auto* pl = new QVBoxLayout(paper);
    OptPaper[0] = new QRadioButton(QStringLiteral("كاغذ A3"), paper);
    OptPaper[1] = new QRadioButton(QStringLiteral("كاغذ A4"), paper);
    for (int i = 0; i < 2; ++i) {
        OptPaper[i]->setObjectName(QStringLiteral("OptPaper(%1)").arg(i));
        pl->addWidget(OptPaper[i]);
    }
    OptPaper[0]->setChecked(true);
    options->addWidget(paper, 1);
    root->insertLayout(1, options);

    cmdExcel = buttonRow().insertButton(1, QStringLiteral("cmdExcel"), QStringLiteral(" Excel "));
    core::onClicked(cmdExcel, this, [this] { cmdExcel_Click(); });

    // The hidden result grid, below the visible client area.
    auto* picGridRpt = new QWidget(this);
    picGridRpt->setObjectName(QStringLiteral("picGridRpt"));
    picGridRpt->setGeometry(0, 6000 / 15, 300, 100);
    picGridRpt->hide();
}

void FrmAnbarGardaniRep::OptShomaresh_Click(int index)
{
    // The order must match the radio buttons made in the constructor: button 1, items with
    // differences, gives Moghayer. An index out of range leaves mode_ unchanged.
    static const QString modes[3] = {QStringLiteral("ALL"), QStringLiteral("Moghayer"), QStringLiteral("NotZero")};
    if (index >= 0 && index < 3)
        mode_ = modes[index];
}

engine::Report& FrmAnbarGardaniRep::printLayout()
{
    if (OptPaper[0]->isChecked())
        return engine::Report::shared<arShomareshKala>();
    return engine::Report::shared<arShomareshKala_A4>();
}

void FrmAnbarGardaniRep::cmdExcel_Click()
{
    // Checked here so that a refusal comes before the export starts; the query below can then
    // ignore what periodRecordset returns.
    if (!hasPeriod()) {
        core::SysMsgBox(period_text::NoPeriod, kRefusalButtons, windowTitle());
        return;
    }
    ExcelFlow flow;
    flow.query = [this]() -> std::optional<db::Recordset> {
        db::Recordset rs;
        periodRecordset(rs);
        return rs;
    };
    runExcel(flow);
}

// ---- FrmAnbarGardaniRepRiali -----------------------------------------------------------

core::FrameVariant FrmAnbarGardaniRepRiali::frameVariant() { return periodVariant(false); }

// Adds no controls: its variant has no frame grid, so the base class builds the periods view
// itself.
FrmAnbarGardaniRepRiali::FrmAnbarGardaniRepRiali()
    : PeriodDialog(frameVariant(), QStringLiteral("FrmAnbarGardaniRepRiali"), QStringLiteral("گزارش انبار گرداني ريالي"))
{
}

engine::Report& FrmAnbarGardaniRepRiali::printLayout() { return engine::Report::shared<arShomareshKalaRiali>(); }

namespace {

// Runs at program load, so both dialogs can be opened by name; the names must stay equal to those
// callers use.
const bool registered = [] {
    core::registerDialog(QStringLiteral("FrmAnbarGardaniRep"), core::sharedDialogEntry<FrmAnbarGardaniRep>());
    core::registerDialog(QStringLiteral("FrmAnbarGardaniRepRiali"), core::sharedDialogEntry<FrmAnbarGardaniRepRiali>());
    return true;
}();

} // namespace

} // namespace zt::stocktaking
