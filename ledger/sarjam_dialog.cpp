#include "ledger/sarjam_dialog.h"

#include "core/report_registry.h"
#include "core/shared_state.h"
#include "ledger/kardex_dialog.h"
#include "ledger/sarjam_layout.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace sarjam_text {
const QString Caption = QStringLiteral("گزارش سرجمع آخرين مقدار و آخرين نرخ");
const char Procedure[] = "Spr_Sarjam_Last_Nerkh";
} // namespace sarjam_text

ListsAndDates BuildListsAndDates(QDialog* dialog, QWidget* extra, bool withLists)
{
    ListsAndDates w;
    auto* root = new QVBoxLayout(dialog);
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const char* labelName, const QString& caption) {
        auto* column = new QVBoxLayout;
        column->addWidget(named(new QLabel(caption, dialog), labelName));
        auto* box = new controls::ListBox(QString::fromLatin1(name), dialog);
        box->setMinimumHeight(150);
        box->setMinimumWidth(220);
        column->addWidget(box, 1);
        lists->addLayout(column, 1);
        return box;
    };
    if (withLists) {
        w.lstAnbar = list("lstAnbar", "Label1", QStringLiteral("انتخاب انبار "));
        w.lstAnbarType = list("lstAnbarType", "Label2", QStringLiteral("نوع انبار "));
        root->addLayout(lists, 1);
    } else {
        delete lists;
    }

    // The turnover summary's frame reads "تاريخ" without blanks.
    auto* frame2 = named(new QGroupBox(withLists ? QStringLiteral(" تاريخ ") : QStringLiteral("تاريخ"), dialog), "Frame2");
    auto* g = new QGridLayout(frame2);
    w.txtFDate = named(new QLineEdit(frame2), "txtFDate");
    w.txtTDate = named(new QLineEdit(frame2), "txtTDate");
    g->addWidget(named(new QLabel(QStringLiteral("از :"), frame2), "Label3"), 0, 0);
    g->addWidget(w.txtFDate, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("تا :"), frame2), "Label4"), 0, 2);
    g->addWidget(w.txtTDate, 0, 3);
    root->addWidget(frame2);
    if (extra)
        root->addWidget(extra);

    auto* buttons = new QHBoxLayout;
    w.cmdTaeed = named(new QPushButton(core::frame_text::OkCaption, dialog), "cmdTaeed");
    w.cmdClose = named(new QPushButton(core::frame_text::CloseCaption, dialog), "cmdClose");
    w.lblReportVersion = named(new QLabel(core::frame_text::VersionCaption, dialog), "lblReportVersion");
    for (QPushButton* b : {w.cmdTaeed, w.cmdClose}) {
        b->setMinimumWidth(90);
        b->setAutoDefault(false);
    }
    buttons->addWidget(w.cmdTaeed);
    buttons->addWidget(w.cmdClose);
    buttons->addStretch(1);
    buttons->addWidget(w.lblReportVersion);
    root->addLayout(buttons);
    return w;
}

void SelectKeys(controls::ListBox* list, const QList<com::Currency>& listKeys, const QStringList& keys)
{
    for (int i = 0; i < listKeys.size() && i < list->ListCount(); ++i)
        if (keys.contains(listKeys[i].toString()))
            list->setSelected(i, true);
}

core::FrameVariant ListsAndDatesVariant(bool lists, bool combos)
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = lists ? V::Source::Report : V::Source::None;
    v.noAccessCheck = false;
    v.warehouseTypes = lists ? V::Source::Report : V::Source::None;
    v.typeList = V::TypeList::None;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::DateBoxes};
    if (lists)
        v.order.insert(v.order.end(), {V::Step::Warehouses, V::Step::WarehouseTypes, V::Step::OwnLists});
    v.order.push_back(V::Step::ThemeFix);
    v.unloadOrder.clear();
    if (lists)
        v.unloadOrder.push_back(V::UnloadStep::Recordsets);
    if (combos)
        v.unloadOrder.push_back(V::UnloadStep::Combos);
    v.unloadOrder.push_back(V::UnloadStep::DateBoxes);
    return v;
}

core::FrameVariant frmSarjam_Last_Nerkh::frameVariant() { return ListsAndDatesVariant(true, false); }

frmSarjam_Last_Nerkh::frmSarjam_Last_Nerkh() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmSarjam_Last_Nerkh"));
    setWindowTitle(sarjam_text::Caption);
    const ListsAndDates w = BuildListsAndDates(this);
    lstAnbar = w.lstAnbar;
    lstAnbarType = w.lstAnbarType;
    txtFDate = w.txtFDate;
    txtTDate = w.txtTDate;
    cmdTaeed = w.cmdTaeed;
    cmdClose = w.cmdClose;
    lblReportVersion = w.lblReportVersion;
    onClick(cmdTaeed, [this] { print(); }, kardex_text::Failed);
}

void frmSarjam_Last_Nerkh::loadOwnLists()
{
    SelectKeys(lstAnbarType, warehouseTypeKeys(), {QStringLiteral("1.101"), QStringLiteral("2.101")});
}

QVariantList frmSarjam_Last_Nerkh::procedureValues() const
{
    return {toDateValue(), warehouseKeyList(), warehouseTypeKeyList()};
}

void frmSarjam_Last_Nerkh::cmdTaeed_Click() { cmdTaeed->click(); }

void frmSarjam_Last_Nerkh::print()
{
    // No period check; a date that does not exist is refused (a blank box goes on blank).
    checkedToDate(core::Blank::Allowed);
    core::Hourglass hourglass(this);
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    db::Recordset rs = database->callProcedure(QString::fromLatin1(sarjam_text::Procedure), procedureValues());
    arSarjam_Last_Nerkh& layout = engine::Report::shared<arSarjam_Last_Nerkh>();
    layout.ctl(u"lblTDate").setCaption(txtTDate->text());
    layout.ctl(u"txtAnbar").setText(CaptionList(lstAnbar));
    layout.ctl(u"txtNoeAnbar").setText(CaptionList(lstAnbarType));
    layout.dataControl().setRecordset(rs);
    layout.show();
}

namespace {

const bool registered = [] {
    core::registerDialog(QStringLiteral("frmSarjam_Last_Nerkh"), core::sharedDialogEntry<frmSarjam_Last_Nerkh>());
    return true;
}();

} // namespace

} // namespace zt::ledger
