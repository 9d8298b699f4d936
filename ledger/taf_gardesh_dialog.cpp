/*
 * Builds the filter form in code, turns the user's choices into the values of one stored procedure
 * call and shows its rows in the grid below. Control passes from the OK button to run, which stops
 * if procedureValues refuses the choices. The grid's host widget doubles as the state of the
 * dialog: setTall shows or hides it and resizes the window to match, and isTall reads it back. The
 * lists, grid view and date box are left to the base frame, steered by frameVariant.
 */
#include "ledger/taf_gardesh_dialog.h"

#include "core/form_services.h"
#include "core/grid_view.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/kardex_dialog.h"
#include "ledger/ledger_controls.h"
#include "ledger/sarjam_dialog.h"
#include "platform/com/variant.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/runtime/vb_runtime.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace taf_gardesh_text {
// The header's extern declarations give these constants external linkage; without that include, a
// const at namespace scope would stay private to this file.
const QString Caption = QStringLiteral("گردش اقلام انبار   تفصيلي");
const char Procedure[] = "spr_GardeshAghlam_Tafsili";
const QString TooManyWarehouses = QStringLiteral("امكان انتخاب بيش از پنج انبار وجود ندارد.");
} // namespace taf_gardesh_text

namespace {

using Source = core::FrameVariant::Source;
constexpr qint32 kMissingButtons = 0x80010;     // right-aligned, stop icon
constexpr qint32 kTooManyButtons = 0x80040;     // right-aligned, information icon
constexpr qint32 kNoReportButtons = 0x80000;    // right-aligned
const QString kTooManyTitle = QStringLiteral(" گزارش انبار ");
const QString kNoReportTitle = QStringLiteral("  گزارش ");
// A twip is 1/1440 inch, which makes 15 to a pixel at 96 dots per inch.
constexpr double kTwipsPerPixel = 15;

} // namespace

core::FrameVariant FrmTaf_Gardesh::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Visible;
    v.dates = V::Dates::ToDateOnly;
    v.warehouses = Source::Lookup;
    v.noAccessCheck = true;
    v.secondNoAccessText = true;
    v.warehouseTypes = Source::Lookup;
    v.typeList = V::TypeList::ItemTypesView;
    v.typeListSource = Source::Report;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    // The order matters for loadOwnLists, which selects a key in the warehouse type list and sets
    // the grid's font: OwnLists therefore stands after WarehouseTypes and GridView.
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::DateBoxes, V::Step::Warehouses, V::Step::WarehouseTypes,
               V::Step::TypeList, V::Step::GridView, V::Step::OwnLists, V::Step::ThemeFix};
    v.unloadOrder = {V::UnloadStep::Recordsets, V::UnloadStep::DateBoxes};
    return v;
}

FrmTaf_Gardesh::FrmTaf_Gardesh() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("FrmTaf_Gardesh"));
    setWindowTitle(taf_gardesh_text::Caption);
    auto* root = new QVBoxLayout(this);
    // Returns the widget under its own pointer type, so creation, naming and assignment to a typed
    // member fit in one expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto* picture = named(new QWidget(this), "Picture1");
    auto* top = new QHBoxLayout(picture);
    top->setContentsMargins(0, 0, 0, 0);
    lstAnbar = core::addListColumn(top, picture, LedgerListColumn("lstAnbar", "Label1", QStringLiteral("انتخاب انبار ")));
    lstAnbarType = core::addListColumn(top, picture, LedgerListColumn("lstAnbarType", "Label2", QStringLiteral("نوع انبار ")));
    lstNoeKala = core::addListColumn(top, picture, LedgerListColumn("lstNoeKala", "Label11", QStringLiteral("نوع كالا :")));
    auto* side = new QVBoxLayout;
    side->addWidget(named(new QLabel(QStringLiteral("تا تاريخ :"), picture), "Label10"));
    txtTDate = named(new QLineEdit(picture), "txtTDate");
    txtFDate = named(new QLineEdit(picture), "txtFDate");
    txtFDate->hide();
    side->addWidget(txtTDate);
    auto* frame5 = named(new QGroupBox(picture), "Frame5");
    auto* options = new QVBoxLayout(frame5);
    optMeghdar = named(new QRadioButton(QStringLiteral("مقداري"), frame5), "optMeghdar");
    optRial = named(new QRadioButton(QStringLiteral("ريالي"), frame5), "optRial");
    // One of the two radio buttons is checked from the start, so procedureValues can test
    // optMeghdar alone and take rial values otherwise.
    optMeghdar->setChecked(true);
    options->addWidget(optMeghdar);
    options->addWidget(optRial);
    side->addWidget(frame5);
    // These hidden boxes hold the two dialog heights in twips. setTall reads them on each change,
    // so altering their text alters the next resize: 3615 gives 241 pixels and 8715 gives 581.
    txtHeightsmall = named(new QLineEdit(QStringLiteral("3615"), picture), "txtHeightsmall");
    txtHeightBig = named(new QLineEdit(QStringLiteral("8715"), picture), "txtHeightBig");
    txtHeightsmall->hide();
    txtHeightBig->hide();
    side->addStretch(1);
    top->addLayout(side);
    root->addWidget(picture);

    const core::ButtonRow buttons = core::addButtonRow(this, root, {}, {{"cmdExcel", QStringLiteral("To Excel")}});
    cmdTaeed = buttons.ok;
    // front() relies on the single extra button passed to addButtonRow above.
    cmdExcel = buttons.between.front();
    cmdClose = buttons.close;
    lblReportVersion = buttons.version;

    // The grid's host, below the filters; shown while the dialog is tall.
    picGrid = named(new QWidget(this), "picGridRpt");
    picGrid->setAccessibleName(QStringLiteral("Pic_sp_ShowAsnadMasraf"));
    root->addWidget(picGrid, 1);

    onClick(cmdTaeed, [this] { run(); }, kardex_text::Failed);
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        ExcelFlow flow; // the grid's rows as they are: no query
        flow.filter = core::frame_text::ExcelFilterShort;
        flow.noRowsMessage = false;
        runExcel(flow);
    });
    // Comes last because it needs the grid's host, both height boxes and the finished layout.
    setTall(false);
}

// Converts only, dropping any fraction of a pixel; the lower limit set by the filters is applied
// in setTall.
int FrmTaf_Gardesh::heightFor(const QLineEdit* twipsBox) const
{
    return int(com::Val(twipsBox->text()) / kTwipsPerPixel);
}

// Tests isHidden rather than isVisible, since a child counts as invisible as long as its window is
// not shown, even when it was never hidden itself.
bool FrmTaf_Gardesh::isTall() const { return !picGrid->isHidden(); }

void FrmTaf_Gardesh::setTall(bool tall)
{
    picGrid->setVisible(tall);
    const int wanted = heightFor(tall ? txtHeightBig : txtHeightsmall);
    // Applies the changed visibility to the layout at once, so that the minimum height asked for
    // in the next line belongs to the new state.
    layout()->activate();
    resize(width(), std::max(wanted, minimumSizeHint().height()));
}

void FrmTaf_Gardesh::loadOwnLists()
{
    SelectKeys(lstAnbarType, warehouseTypeKeys(), {QStringLiteral("1.101")});
    // The grid view may be absent here without harm; run insists on it before showing rows.
    if (viReport()) {
        viReport()->FlexGrid()->setFontName(QStringLiteral("Tahoma"));
        viReport()->FlexGrid()->setFontSize(9);
    }
}

// Checks in sequence and stops at the first refusal, so the user gets one message at a time. On
// success missingFilters has also filled in the date.
std::optional<QVariantList> FrmTaf_Gardesh::procedureValues()
{
    // A date that does not exist is refused on its own; a blank one is among the missing.
    QString date;
    const QString missing = missingFilters(lstAnbar, lstAnbarType, date);
    if (!missing.isEmpty()) {
        core::SysMsgBox(missing, kMissingButtons);
        return std::nullopt;
    }
    // Five selected warehouses pass and six are refused.
    if (lstAnbar->SelCount() > kMaxWarehouses) {
        controls::messageBox(taf_gardesh_text::TooManyWarehouses, kTooManyButtons, kTooManyTitle, this);
        return std::nullopt;
    }
    // The values go to the procedure in this order. Item types are not checked above, as choosing
    // none is allowed; only their list is built with true as the last argument.
    return QVariantList{date,
                        KeyList(lstAnbar, warehouseKeys(), false),
                        KeyList(lstAnbarType, warehouseTypeKeys(), false),
                        KeyList(lstNoeKala, itemTypeCodes(), true),
                        optMeghdar->isChecked() ? QStringLiteral("MEGHDAR") : QStringLiteral("RIAL"),
                        QVariant(qint32(0))};
}

void FrmTaf_Gardesh::run()
{
    const std::optional<QVariantList> values = procedureValues();
    if (!values)
        return;
    core::Hourglass hourglass(this);
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    // The call comes before any change to the grid or the height, so if it throws, the earlier
    // result stays on screen.
    db::Recordset rs = database->callProcedure(QString::fromLatin1(taf_gardesh_text::Procedure), *values);
    // Throws ObjectNotSet under this name when there is no grid view, which makes the unchecked
    // uses below possible.
    com::require(viReport(), QStringLiteral("Vi_spr_ParameterSefaresh"));
    grid::FlexGrid* g = viReport()->FlexGrid();
    if (rs.isEOF()) {
        // Nothing of an earlier run stays to be saved as if it were this one's.
        g->setRows(g->FixedRows());
        setTall(false);
        controls::messageBox(core::frame_text::NoReport, kNoReportButtons, kNoReportTitle, this);
        core::CenterForm(this);
    } else {
        viReport()->setDataSource(rs);
        setTall(true);
        // Centring follows setTall because it depends on the new size.
        core::CenterForm(this);
    }
    viReport()->FlexGrid()->setExplorerBar(grid::ExplorerSort | grid::ExplorerMove | grid::ExplorerShowSort);
}

namespace {

// The constant exists for its initializer, which registers the dialog during static
// initialization, before anyone asks for it by name.
const bool registered = [] {
    core::registerDialog(QStringLiteral("FrmTaf_Gardesh"), core::sharedDialogEntry<FrmTaf_Gardesh>());
    return true;
}();

} // namespace

} // namespace zt::ledger
