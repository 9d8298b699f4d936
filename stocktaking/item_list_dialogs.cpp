/*
 * Runs two dialogs that choose items by type, group range and item range and print a list from the
 * choice. ItemListDialog builds the shared controls and turns them into type keys and range
 * bounds, where a bound without a value restricts nothing. ffRListKala writes the choice into SQL
 * text and hands its layout a connection and that text, whereas FrmListKala calls a stored
 * procedure and hands over the finished recordset. FrmListKala also refills an item combo when it
 * gets the focus, so that the list follows the group range chosen before.
 */
#include "stocktaking/item_list_dialogs.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/stocktaking_common.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace zt::stocktaking {

namespace {

using Source = core::FrameVariant::Source;

// Settings shared by the two dialogs, so a change here reaches both. The order lists name the
// steps in sequence: the type list comes before a dialog's own lists, and on unloading the
// recordsets come before the combos.
core::FrameVariant itemListVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::None;
    v.warehouses = Source::None;
    v.warehouseTypes = Source::None;
    v.typeList = V::TypeList::ItemTypesTable;
    v.typeListSource = Source::Lookup;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    v.order = {V::Step::Fonts, V::Step::Version, V::Step::TypeList, V::Step::OwnLists, V::Step::ThemeFix};
    v.unloadOrder = {V::UnloadStep::Recordsets, V::UnloadStep::Combos};
    return v;
}

// The opening of both texts that itemRowSource builds, for one group as well as for the whole
// table. It stops after the table name and a blank, so that a join or an ORDER BY can follow.
const QString kItemsOfOneGroup = QStringLiteral(
    " SELECT akala.KalaSN, akala.KalaCode, Convert(varchar(10), akala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");

} // namespace

// The frame needs its settings before the derived part exists, when a virtual call could not reach
// it, so a static function is picked by name. A name other than ffRListKala gets the settings of
// FrmListKala.
ItemListDialog::ItemListDialog(const QString& name, const QString& caption)
    : core::ReportDialogFrame(name == QLatin1String("ffRListKala") ? ffRListKala::frameVariant() : FrmListKala::frameVariant())
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lstKalaType = core::addListColumn(top, this, {.name = "lstKalaType", .caption = QStringLiteral("نوع كالا"), .labelName = "Label1"});

    auto* ranges = new QVBoxLayout;
    // Returns the combos in the order from, to; the std::tie calls below rely on it.
    auto range = [&](const char* frame, const QString& caption, const char* from, const char* to) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(QString::fromLatin1(frame));
        auto* l = new QGridLayout(g);
        auto* f = new controls::DataCombo(g);
        f->setObjectName(QString::fromLatin1(from));
        auto* t = new controls::DataCombo(g);
        t->setObjectName(QString::fromLatin1(to));
        for (auto* c : {f, t})
            c->setMinimumWidth(240);
        l->addWidget(new QLabel(QStringLiteral("از :"), g), 0, 0);
        l->addWidget(f, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("تا :"), g), 1, 0);
        l->addWidget(t, 1, 1);
        ranges->addWidget(g);
        return std::pair{f, t};
    };
    std::tie(dcmbFGKala, dcmbTGKala) = range("Frame3", QStringLiteral("گروه كالا :"), "dcmbFGKala", "dcmbTGKala");
    std::tie(dcmbFKala, dcmbTKala) = range("Frame4", QStringLiteral("كالا: "), "dcmbFKala", "dcmbTKala");
    // An empty place for a dialog's own options: ffRListKala puts its sort order here, FrmListKala
    // hides it.
    options_ = new QWidget(this);
    ranges->addWidget(options_);
    top->addLayout(ranges, 2);
    root->addLayout(top, 1);

    const core::ButtonRow row = core::addButtonRow(this, root, QStringLiteral("Picture2"));
    cmdTaeed = row.ok;
    cmdClose = row.close;
    lblReportVersion = row.version;

    core::LinkRangeCombos(dcmbFGKala, dcmbTGKala);
    // The item pair also passes a callback that refreshes the upper combo. Called once
    // construction is over, it reaches the derived dialog's comboGotFocus.
    core::LinkRangeCombos(dcmbFKala, dcmbTKala, [this] { comboGotFocus(dcmbTKala); });
    for (controls::DataCombo* c : {dcmbFKala, dcmbTKala})
        c->installEventFilter(this);
}

bool ItemListDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<controls::DataCombo*>(watched);
    if (combo && event->type() == QEvent::FocusIn && (combo == dcmbFKala || combo == dcmbTKala)) {
        // An event filter sees the event before the combo does, so the list is refilled before the
        // combo handles the focus. The event then goes on to the base class and is not consumed
        // here.
        comboGotFocus(combo);
    }
    return core::ReportDialogFrame::eventFilter(watched, event);
}

// The keys come as text that fits between the brackets of an SQL IN. Both dialogs take an empty
// text as no restriction on the type.
QString ItemListDialog::selectedTypeKeys() const { return KeyList(lstKalaType, itemTypeKeys(), false); }

// Callers leave out a bound that comes back without a value. The field text only names the combo
// for rangeCode; a combo that matches none of the first three comparisons is named as the upper
// item bound.
std::optional<QString> ItemListDialog::rangeBound(controls::DataCombo* combo) const
{
    // Typed text is read as the host language reads a number; text without one is refused.
    const QString field = combo == dcmbFGKala   ? QStringLiteral("از گروه كالا")
                          : combo == dcmbTGKala ? QStringLiteral("تا گروه كالا")
                          : combo == dcmbFKala  ? QStringLiteral("از كالا")
                                                : QStringLiteral("تا كالا");
    return core::rangeCode(combo, field, core::Unlisted::LeadingCode);
}

// ---- ffRListKala ------------------------------------------------------------------------

core::FrameVariant ffRListKala::frameVariant() { return itemListVariant(); }

ffRListKala::ffRListKala() : ItemListDialog(QStringLiteral("ffRListKala"), QStringLiteral("ليست كالا و پارامترهاي سفارش دهي"))
{
    auto* frame = new QGroupBox(optionsHost());
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* l = new QHBoxLayout(frame);
    auto* label = new QLabel(QStringLiteral("ترتيب :"), frame);
    label->setObjectName(QStringLiteral("Label12"));
    l->addWidget(label);
    optVaziat[0] = new QRadioButton(QStringLiteral("كد كالا"), frame);
    optVaziat[1] = new QRadioButton(QStringLiteral("شرح كالا"), frame);
    for (int i = 0; i < 2; ++i) {
        optVaziat[i]->setObjectName(QStringLiteral("optVaziat(%1)").arg(i));
        l->addWidget(optVaziat[i]);
    }
    // Radio buttons with the same parent exclude each other, so from here on one of the two is
    // checked, and orderText needs to test only the first.
    optVaziat[0]->setChecked(true);
    auto* hl = new QHBoxLayout(optionsHost());
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(frame);
    core::onClicked(cmdTaeed, this, [this] { cmdTaeed_Click(); });
}

void ffRListKala::loadOwnLists()
{
    // Codes are sorted as numbers, because as text 10 would come before 9. A code that cannot be
    // converted would make the whole query fail.
    const QString groups = QStringLiteral(
        "SELECT GorooheKalaSN,GorooheKalaCode, Convert(varchar, GorooheKalaCode) + ' - ' + Dsc AS Dsc From aGorooheKala ORDER BY Convert(int, aGorooheKala.GorooheKalaCode)");
    bindCombo(dcmbFGKala, Source::Lookup, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTGKala, Source::Lookup, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    // Item codes are converted to bigint, since int ends at 2147483647; conditionText compares
    // them in the same type.
    const QString items = QStringLiteral(
        "SELECT KalaSN, KalaCode, Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint, aKala.KalaCode)");
    const QVariantList more = {com::missing(), 3, 3};
    bindCombo(dcmbFKala, Source::Lookup, items, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), more);
    bindCombo(dcmbTKala, Source::Lookup, items, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), more);
}

QString ffRListKala::conditionText() const
{
    QString w;
    const QString keys = selectedTypeKeys();
    if (!keys.isEmpty())
        w = QStringLiteral(" AND (") + QStringLiteral(" NoeKalaSN IN ") + QStringLiteral(" ( ") + keys + QStringLiteral(" ) ) ");
    // The column names stand without a table, so they have to stay unambiguous in the join of
    // selectText. Comparing converted values lets a range from 9 to 12 include 10, which a
    // comparison of texts would miss.
    const std::pair<controls::DataCombo*, const char*> bounds[] = {
        {dcmbFGKala, " AND (CONVERT(INT,GorooheKalaCode) >= "},
        {dcmbTGKala, " AND (CONVERT(INT,GorooheKalaCode) <= "},
        {dcmbFKala, " AND (Convert(bigint, KalaCode) >= "},
        {dcmbTKala, " AND (Convert(bigint, KalaCode) <= "},
    };
    for (const auto& [combo, fragment] : bounds) {
        // A missing bound adds nothing, so a range may be open at either end. The code goes in
        // without quotes and therefore has to be the text of a number.
        if (const std::optional<QString> code = rangeBound(combo))
            w += QString::fromLatin1(fragment) + *code + QStringLiteral(")");
    }
    // Drops the four characters " AND" in front of the first condition. Groups 5 to 7 give two
    // conditions, each starting with AND; the first loses it, the second keeps it as the link, and
    // WHERE goes in front. With no condition the text stays empty and no WHERE is written.
    w = w.mid(4);
    if (!w.isEmpty())
        w = QStringLiteral(" WHERE (") + w + QStringLiteral(" ) ");
    return w;
}

QString ffRListKala::orderText() const
{
    // KalaDsc is the alias that selectText gives to the item's Dsc, and ORDER BY may use it;
    // rename it in both places.
    return optVaziat[0]->isChecked() ? QStringLiteral(" ORDER BY CONVERT(bigINT,dbo.aKala.KalaCode)")
                                     : QStringLiteral(" ORDER BY KalaDsc  ");
}

// The joins are inner, so an item without a recording in aSefareshParam is not listed. Of the two
// ON clauses at the end, the first closes the join with sef2 and the second ties the result to
// aKala, so their order matters. Filter and sorting are left to conditionText and orderText.
QString ffRListKala::selectText() const
{
    // The latest recording of each warehouse and item: matched on the warehouse too, so that
    // an item whose latest date two warehouses share prints each warehouse's row once.
    return QStringLiteral(
        "SELECT dbo.aSefareshParam.SefareshParamSN,Matlob, "
        "dbo.aSefareshParam.AnbarID, dbo.aKala.KalaSN, dbo.aSefareshParam.SefareshDate , "
        "dbo.aSefareshParam.SefareshOpt , dbo.aSefareshParam.MojoodiMin , dbo.aSefareshParam.MojoodiMax , "
        "dbo.aSefareshParam.Etminan , dbo.aSefareshParam.SefareshPoint , dbo.aSefareshParam.LeadTime , "
        "dbo.aKala.KalaCode , dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.GorooheKalaCode, "
        "dbo.aGorooheKala.Dsc AS GorooheKalaDsc, dbo.aVahedeSanjesh.Dsc AS VahedDsc, dbo.aKala.NoeKalaID, "
        "dbo.aNoeKala.Dsc AS NoeKalaDsc "
        "FROM dbo.aNoeKala INNER JOIN dbo.aKala ON "
        "dbo.aNoeKala.NoeKalaSN = dbo.aKala.NoeKalaID INNER JOIN dbo.aGorooheKala ON "
        "dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN INNER JOIN dbo.aVahedeSanjesh ON "
        "dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN INNER JOIN  "
        "dbo.aSefareshParam INNER JOIN "
        "(SELECT MAX(SefareshDate) AS maxsefdate, AnbarID, KalaID From dbo.aSefareshParam GROUP BY AnbarID, KalaID) sef2 "
        "ON dbo.aSefareshParam.SefareshDate = sef2.maxsefdate AND dbo.aSefareshParam.KalaID = sef2.KalaID "
        "AND dbo.aSefareshParam.AnbarID = sef2.AnbarID "
        "ON dbo.aKala.KalaSN = dbo.aSefareshParam.KalaID ");
}

void ffRListKala::cmdTaeed_Click()
{
    // The layout object is shared and may still hold the source of the last print, so connection
    // and source are set anew on each click.
    arListKala& layout = engine::Report::shared<arListKala>();
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    layout.dataControl().setConnection(database.get());
    layout.dataControl().setSource(queryText());
    layout.show(this);
}

// ---- FrmListKala ------------------------------------------------------------------------

core::FrameVariant FrmListKala::frameVariant() { return itemListVariant(); }

FrmListKala::FrmListKala() : ItemListDialog(QStringLiteral("FrmListKala"), QStringLiteral("مشخصات كالا"))
{
    optionsHost()->hide();
    core::onClicked(cmdTaeed, this, [this] { cmdTaeed_Click(); });
}

void FrmListKala::loadOwnLists()
{
    bindCombo(dcmbFGKala, Source::Lookup,
              QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Convert(varchar(10), GorooheKalaCode) + ' - ' + Dsc AS Dsc From aGorooheKala ORDER BY Convert(int, aGorooheKala.GorooheKalaCode)"),
              QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTGKala, Source::Lookup,
              QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Convert(varchar, GorooheKalaCode) + ' - ' + Dsc AS Dsc From aGorooheKala ORDER BY Convert(int, aGorooheKala.GorooheKalaCode)"),
              QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    // Serves until an item combo first gets the focus; from then on comboGotFocus binds it to the
    // text of itemRowSource.
    const QString items = QStringLiteral(
        "SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");
    const QVariantList more = {com::missing(), 3, 3};
    bindCombo(dcmbFKala, Source::Lookup, items, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), more);
    bindCombo(dcmbTKala, Source::Lookup, items, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), more);
}

QString FrmListKala::itemRowSource() const
{
    // Val gives 0 for an empty text. Groups 12 and 12 narrow the list to group 12, while 12 and
    // 15, or a single filled side, keep the whole table. Without the test for 0, two empty combos
    // would count as one chosen group.
    const double g = com::Val(dcmbTGKala->BoundText());
    const double f = com::Val(dcmbFGKala->BoundText());
    if (g == f && g != 0)
        return kItemsOfOneGroup + QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ")
             + QStringLiteral(" where GorooheKalacode =  ") + core::LeadingNumberText(dcmbTGKala->BoundText())
             + QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)");
    return kItemsOfOneGroup + QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)");
}

void FrmListKala::comboGotFocus(controls::DataCombo* combo)
{
    core::runGuarded(this, [&] {
        // Read first, because binding the combo again may drop its selection. An empty text is not
        // written back, so a combo without a choice stays without one.
        const QString bound = combo->BoundText();
        bindCombo(combo, Source::Lookup, itemRowSource(), QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
                  {com::missing(), 3, 3});
        if (!bound.isEmpty())
            combo->setBoundText(bound);
    });
}

QVariantList FrmListKala::procedureValues() const
{
    auto bound = [this](controls::DataCombo* c) -> QVariant {
        const std::optional<QString> code = rangeBound(c);
        // An open bound goes to the procedure as NULL; a 0 would be a real limit.
        return code ? QVariant(com::Val(*code)) : com::null();
    };
    const QString keys = selectedTypeKeys();
    // The values carry no names, so their order has to match the procedure's parameters: item
    // bounds before group bounds, the reverse of their order in the dialog. The type keys go as
    // one text.
    return {bound(dcmbFKala), bound(dcmbTKala), bound(dcmbFGKala), bound(dcmbTGKala),
            keys.isEmpty() ? com::null() : QVariant(keys)};
}

void FrmListKala::cmdTaeed_Click()
{
    core::Hourglass hourglass(this);
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    // Called before the layout is touched, so that an exception here leaves the shared layout with
    // its former recordset.
    const db::Recordset rs = database->callProcedure(QStringLiteral("spr_ListKala_New"), procedureValues());
    arListKala_new& layout = engine::Report::shared<arListKala_new>();
    layout.dataControl().setRecordset(rs);
    // The report is run from the recordset before it is shown, while the hourglass object is still
    // alive; ffRListKala calls show alone.
    layout.run();
    layout.show();
}

namespace {

// Runs during static initialisation. The texts repeat the object names the constructors pass on,
// and the base constructor compares one of them to pick its settings, so they have to be changed
// together.
const bool registered = [] {
    core::registerDialog(QStringLiteral("ffRListKala"), core::sharedDialogEntry<ffRListKala>());
    core::registerDialog(QStringLiteral("FrmListKala"), core::sharedDialogEntry<FrmListKala>());
    return true;
}();

} // namespace

} // namespace zt::stocktaking
