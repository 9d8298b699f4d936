/*
 * Collects the filters for the ordering-parameter list, checks them and passes them to
 * spr_ParameterSefaresh, for printing or for Excel. Both button handlers go through
 * openParamRecordset, which asks choice() for either a refusal or the argument list and turns a
 * refusal into a message and an empty result. The constructor only builds the controls; the
 * frame's steps listed in frameVariant load them afterwards, with loadOwnLists as one of those
 * steps. The dialog registers itself by name during static initialization.
 */
#include "stocktaking/sefaresh_dialog.h"

#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/grid_view.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/stocktaking_common.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace zt::stocktaking {

namespace sefaresh_text {
const QString NoWarehouse = QStringLiteral("انبار مشخص نشده است");
const QString NoType = QStringLiteral("نوع انبار مشخص نشده است");
const QString NoDate = QStringLiteral("تا تاريخ مشخص نشده است");
// The bounds in this text repeat those tested in percentage() and have to change together with
// them.
const QString BadPercentage = QStringLiteral("درصد بايد عددي از 32768- تا 32767 باشد");
// The 201 is written out here as well as in kMaxItemTypes, so a new limit has to be set in both
// places.
const QString TooManyTypes = QStringLiteral("تعداد انواع كالا بيش از 201 است؛ گزارش با اين فهرست ممكن نيست");
} // namespace sefaresh_text

namespace {

using Source = core::FrameVariant::Source;
// openParamRecordset recognises the missing-filter message by this value, so it has to stay
// different from kRefusalButtons.
constexpr qint32 kMissingButtons = 0x80010; // right-aligned, stop icon

} // namespace

core::FrameVariant FrmSefaParam::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Visible;
    v.dates = V::Dates::ToDateOnly;
    v.warehouses = Source::Lookup;
    v.warehouseTypes = Source::Lookup;
    v.typeList = V::TypeList::ItemTypesView;
    v.typeListSource = Source::Report;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    // WarehouseTypes and GridView come before OwnLists because loadOwnLists preselects entries in
    // the loaded warehouse-type list and sets the font of the grid view. Run earlier, it would
    // have no types to select and would silently skip the font.
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::DateBoxes, V::Step::Warehouses, V::Step::WarehouseTypes,
               V::Step::TypeList, V::Step::GridView, V::Step::OwnLists, V::Step::ThemeFix};
    v.unloadOrder = {V::UnloadStep::Recordsets, V::UnloadStep::DateBoxes};
    return v;
}

FrmSefaParam::FrmSefaParam() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("FrmSefaParam"));
    setWindowTitle(QStringLiteral("پارامترهاي سفارش دهي"));
    auto* root = new QVBoxLayout(this);
    auto* picture = new QWidget(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    auto* top = new QHBoxLayout(picture);
    // Builds one captioned list column and adds it to the row at once, so the order of the three
    // calls below is the order of the columns. The box has the stretch and takes the spare height;
    // the label keeps its own.
    auto list = [&](const char* name, const char* labelName, const QString& caption) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(caption, picture);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* box = new controls::ListBox(QString::fromLatin1(name), picture);
        box->setMinimumHeight(120);
        column->addWidget(label);
        column->addWidget(box, 1);
        top->addLayout(column, 1);
        return box;
    };
    lstAnbar = list("lstAnbar", "Label1", QStringLiteral("انتخاب انبار "));
    lstAnbarType = list("lstAnbarType", "Label2", QStringLiteral("نوع انبار "));
    lstNoeKala = list("lstNoeKala", "Label11", QStringLiteral("نوع كالا "));

    auto* side = new QVBoxLayout;
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("تا تاريخ :"), picture));
    txtTDate = new QLineEdit(picture);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    txtFDate = new QLineEdit(this); // made by the frame's date step, never shown
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtFDate->hide();
    dateRow->addWidget(txtTDate);
    side->addLayout(dateRow);
    auto* params = new QGroupBox(QStringLiteral("پارامترهاي سفارش دهي"), picture);
    params->setObjectName(QStringLiteral("Frame1"));
    auto* pl = new QVBoxLayout(params);
    // Index 0 is left empty so that positions agree with optParam, whose element 0 stays null;
    // loops over the options therefore start at 1.
    const QString names[5] = {QString(), QStringLiteral("ذخيره اطمينان"), QStringLiteral("حداقل موجودي"),
                              QStringLiteral("حداکثر موجودي"), QStringLiteral("نقطه سفارش")};
    for (int i = 1; i <= 4; ++i) {
        optParam[i] = new QRadioButton(names[i], params);
        optParam[i]->setObjectName(QStringLiteral("optParam(%1)").arg(i));
        pl->addWidget(optParam[i]);
    }
    // Radio buttons exclude one another among children of the same parent. With params and stock
    // as separate parents, choosing a parameter does not clear the less-or-more choice, and both
    // groups start with one option set.
    optParam[1]->setChecked(true);
    side->addWidget(params);
    auto* stock = new QGroupBox(QStringLiteral("موجودي"), picture);
    stock->setObjectName(QStringLiteral("Frame5"));
    auto* sl = new QHBoxLayout(stock);
    optKamtar = new QRadioButton(QStringLiteral("کمتر"), stock);
    optKamtar->setObjectName(QStringLiteral("optKamtar"));
    optBishtar = new QRadioButton(QStringLiteral("بيشتر"), stock);
    optBishtar->setObjectName(QStringLiteral("optBishtar"));
    optKamtar->setChecked(true);
    sl->addWidget(optKamtar);
    sl->addWidget(optBishtar);
    auto* pctLabel = new QLabel(QStringLiteral(" درصد :"), stock);
    pctLabel->setObjectName(QStringLiteral("Label3"));
    sl->addWidget(pctLabel);
    txtDarsad = new QLineEdit(stock);
    txtDarsad->setObjectName(QStringLiteral("txtDarsad"));
    sl->addWidget(txtDarsad);
    side->addWidget(stock);
    top->addLayout(side, 1);
    root->addWidget(picture);

    // The result grid (hosted as the frame's grid view).
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("picGridRpt"));
    host->setAccessibleName(QStringLiteral("Pic_sp_ShowAsnadMasraf"));
    host->setMinimumHeight(200);
    root->addWidget(host, 1);

    const ButtonRow row = addButtonRow(this, root);
    cmdTaeed = row.ok;
    cmdClose = row.close;
    lblReportVersion = row.version;
    cmdExcel = row.insertButton(1, QStringLiteral("cmdExcel"), QStringLiteral("ارسال به Excel"));

    core::onClicked(cmdTaeed, this, [this] { cmdTaeed_Click(); });
    core::onClicked(cmdExcel, this, [this] { cmdExcel_Click(); });
}

void FrmSefaParam::loadOwnLists()
{
    preselectDefaultTypes(lstAnbarType, warehouseTypeKeys());
    // Without a grid view the font step is left out and loading goes on.
    if (viReport())
    {
        viReport()->FlexGrid()->setFontName(QStringLiteral("Tahoma"));
        viReport()->FlexGrid()->setFontSize(9);
    }
}

// Val yields 0 for blank text, so an empty box counts as 0 percent. 2.5 becomes 2, 3.5 becomes 4
// and "12abc" becomes 12.
std::optional<qint16> FrmSefaParam::percentage(const QString& text)
{
    const double v = std::nearbyint(com::Val(text)); // the default rounding: halves to the even one
    // The test comes after the rounding and before the cast: 32767.4 rounds to 32767 and passes,
    // 32767.5 rounds to 32768 and is refused. Casting a double beyond the range of qint16 would be
    // undefined behaviour.
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return qint16(v);
}

// The first failing check returns, so a missing filter hides a bad percentage until it is filled
// in. Nothing is shown or queried here; an empty refusal is the sign that values is complete.
FrmSefaParam::Choice FrmSefaParam::choice() const
{
    Choice c;
    // A date that does not exist is refused on its own; a blank one is among the missing.
    QString date;
    // This call also fills date, which later becomes the first value.
    const QString missing = missingFilters(lstAnbar, lstAnbarType, date);
    if (!missing.isEmpty()) {
        c.refusal = missing;
        c.refusalButtons = kMissingButtons;
        return c;
    }
    // Counts the listed entries, selected or not: 201 pass, 202 are refused.
    if (lstNoeKala->ListCount() > kMaxItemTypes) {
        c.refusal = sefaresh_text::TooManyTypes;
        c.refusalButtons = kRefusalButtons;
        return c;
    }
    const std::optional<qint16> pct = percentage(txtDarsad->text());
    if (!pct) {
        c.refusal = sefaresh_text::BadPercentage;
        c.refusalButtons = kRefusalButtons;
        return c;
    }
    // With the second option checked the loop stops at 2 and the flags become 0, 1, 0, 0. If no
    // option is checked, chosen stays 0 and so do all four flags.
    int chosen = 0;
    for (int i = 1; i <= 4 && !chosen; ++i)
        if (optParam[i]->isChecked())
            chosen = i;
    auto flag = [&](int i) { return com::int16(chosen == i ? 1 : 0); };
    // Order matters here: inserting or swapping an entry would hand the procedure's later
    // arguments the wrong values.
    c.values = {date,
                KeyList(lstAnbar, warehouseKeys(), false),
                KeyList(lstAnbarType, warehouseTypeKeys(), false),
                KeyList(lstNoeKala, itemTypeCodes(), true),
                optKamtar->isChecked() ? QStringLiteral("Kamtar") : QStringLiteral("Bishtar"),
                flag(1), flag(2), flag(3), flag(4),
                com::int16(*pct),
                com::int32(0)};
    return c;
}

std::optional<db::Recordset> FrmSefaParam::openParamRecordset()
{
    const Choice c = choice();
    if (!c.refusal.isEmpty()) {
        // The missing-filter message goes out with a null title, the other refusals under the
        // window's own title.
        core::SysMsgBox(c.refusal, c.refusalButtons, c.refusalButtons == kMissingButtons ? QVariant() : QVariant(windowTitle()));
        return std::nullopt;
    }
    // The connection is read from the shared state at each call and not kept, so a replaced
    // gReportConn takes effect with the next click.
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    return database->callProcedure(QStringLiteral("spr_ParameterSefaresh"), c.values);
}

void FrmSefaParam::cmdTaeed_Click()
{
    // Declared first so that its scope covers the database call and the layout run, and also ends
    // on the early return.
    core::Hourglass hourglass(this);
    const std::optional<db::Recordset> rs = openParamRecordset();
    if (!rs)
        return;
    ARpt_ListKalaParam& layout = engine::Report::shared<ARpt_ListKalaParam>();
    layout.dataControl().setRecordset(*rs);
    layout.run();
    layout.show();
}

void FrmSefaParam::cmdExcel_Click()
{
    // A refused choice leaves the grid as it was and saves nothing.
    std::optional<db::Recordset> rs = openParamRecordset();
    if (!rs)
        return;
    // Reached only with a recordset in hand, so a refused choice does not move the window either.
    core::CenterForm(this);
    ExcelFlow flow;
    flow.filter = core::frame_text::ExcelFilterShort;
    flow.noRowsMessage = false;
    // An empty result empties the grid: nothing of an earlier result is saved.
    flow.query = [&rs]() -> std::optional<db::Recordset> { return rs; };
    // The query holds rs by reference and returns a copy, so the procedure is not called a second
    // time. rs has to stay alive until runExcel has used the query.
    runExcel(flow);
}

namespace {

// The constant exists for its initializer, which registers the dialog during static
// initialization; the returned true merely gives it a value.
const bool registered = [] {
    core::registerDialog(QStringLiteral("FrmSefaParam"), core::sharedDialogEntry<FrmSefaParam>());
    return true;
}();

} // namespace

} // namespace zt::stocktaking
