/*
 * Builds one query over the card table from the dialog's choices, runs it and shows the rows in
 * one of two layouts. The radio buttons choose the kind of card, which decides the base statement
 * and the boxes that are enabled. buildQuery then appends a condition for each filter in use, with
 * its parameter in the same order, and puts the sort last. cmdTaeed_Click executes the result once
 * and gives the finished rows to a shared layout, which it runs before showing. The combos and
 * preselected types are filled separately in loadOwnLists, after the frame has loaded its own
 * lists.
 */
#include "stocktaking/card_dialog.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/card_layouts.h"
#include "stocktaking/stocktaking_common.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace zt::stocktaking {

namespace {

using Source = core::FrameVariant::Source;

// The code is converted for sorting so that 9 comes before 10, which text order would reverse. The
// shown text joins code and description, as in "12 - name", under the alias Dsc that the combos
// display.
const QString kItemRowSource = QStringLiteral(
    "SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");

// The comma joins act as inner joins, so a card without a matching document or item is left out.
// The text ends inside its WHERE clause, so whatever follows must begin with "and" or "order by".
const QString kCardsQuery = QStringLiteral(
    "SELECT aKarteShenasaee1.SanadID, aKarteShenasaee1.RadifeSanadID,"
    " aKala.Dsc,KalaCode, aKarteShenasaee1.ShomarehKart,MeghdareVaredeh,MeghdareSadereh, aKarteShenasaee1.MeghdareSadereh,"
    " dbo.FormatDate (ShExpireDate)AS ShExpireDate, MExpireDate, aKarteShenasaee1.BatchNum"
    " FROM         aKarteShenasaee1 , aSanad,aKala "
    " Where aKarteShenasaee1.KalaID = aKala.KalaSN and aKarteShenasaee1.SanadID = aSanad.SanadSN "
    " And Ebtal Is Null ");

// Received cards with stock left: final documents, the issued sum of each card, a positive
// remainder. A void card holds no stock: it is left out as in the other kinds.
const QString kStockQuery = QStringLiteral(
    "Select  asanad.MoaserDate ,MeghdareVaredeh,dbo.GetsumSadereh(KarteShenasaeeSN1)as MeghdareSadereh ,aKarteShenasaee1.SanadId,RadifeSanadID,Kalaid "
    ",ShomarehKart,dbo.FormatDate (ShExpireDate)as ShExpireDate,MExpireDate,BatchNum,aKala.Dsc,KalaCode"
    " From aKarteShenasaee1, aSanad,aKala "
    " Where aKarteShenasaee1.SanadID = aSanad.SanadSN And aKarteShenasaee1.KalaID = aKala.KalaSN And vaziyat = 4 And MeghdareSadereh Is Null"
    " and MeghdareVaredeh - (dbo.GetsumSadereh(KarteShenasaeeSN1)) > 0 "
    " And Ebtal Is Null ");

} // namespace

// Static, as the base constructor needs the result before this class has any state of its own.
core::FrameVariant frmRptKartShenasaee::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::AttachedNoDefaults;
    v.warehouses = Source::Lookup;
    v.noAccessCheck = true;
    v.warehouseTypes = Source::Lookup;
    v.typeList = V::TypeList::None;
    v.themeFix = false;
    v.enter = V::Enter::KeyPreview;
    // Date boxes, the lists, the item combos (and the preselected types), the fonts last; no
    // version is added.
    v.order = {V::Step::DateBoxes, V::Step::Warehouses, V::Step::WarehouseTypes, V::Step::OwnLists, V::Step::Fonts};
    v.unloadOrder = {V::UnloadStep::DateBoxes, V::UnloadStep::Combos, V::UnloadStep::Recordsets};
    return v;
}

// The body only lays out and connects the controls; the item combos get their entries in
// loadOwnLists.
frmRptKartShenasaee::frmRptKartShenasaee() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmRptKartShenasaee"));
    setWindowTitle(QStringLiteral("گزارش کارتهاي شناسايي"));
    auto* root = new QVBoxLayout(this);

    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const char* labelName, const QString& caption) {
        return core::addListColumn(lists, this, {.name = name, .caption = caption, .labelName = labelName, .minimumHeight = 120});
    };
    lstAnbar = list("lstAnbar", "Label3(6)", QStringLiteral("انبار :"));
    lstAnbarType = list("lstAnbarType", "Label3(7)", QStringLiteral("نوع انبار:"));
    root->addLayout(lists, 1);

    auto* items = new QGroupBox(QStringLiteral("كالا: "), this);
    items->setObjectName(QStringLiteral("Frame4"));
    auto* il = new QHBoxLayout(items);
    dcmbFKala = new controls::DataCombo(items);
    dcmbFKala->setObjectName(QStringLiteral("dcmbFKala"));
    dcmbTKala = new controls::DataCombo(items);
    dcmbTKala->setObjectName(QStringLiteral("dcmbTKala"));
    il->addWidget(new QLabel(QStringLiteral("از :"), items));
    il->addWidget(dcmbFKala, 1);
    il->addWidget(new QLabel(QStringLiteral("تا :"), items));
    il->addWidget(dcmbTKala, 1);
    root->addWidget(items);

    // The three kind buttons share this parent and so exclude each other. The filter boxes live in
    // the same grid, beneath them.
    auto* kinds = new QGroupBox(QStringLiteral(" "), this);
    kinds->setObjectName(QStringLiteral("Frame1"));
    auto* kg = new QGridLayout(kinds);
    optSadereh = new QRadioButton(QStringLiteral("کارت صادر شده"), kinds);
    optSadereh->setObjectName(QStringLiteral("optSadereh"));
    optVaredeh = new QRadioButton(QStringLiteral("کارت وارد شده"), kinds);
    optVaredeh->setObjectName(QStringLiteral("optVaredeh"));
    optMojodi = new QRadioButton(QStringLiteral("کارتهاي وارده شده داراي موجودي"), kinds);
    optMojodi->setObjectName(QStringLiteral("optMojodi"));
    // setChecked does not emit clicked, so optMojodi_Click does not run for this default; the
    // enableFilters call below sets the boxes to match.
    optMojodi->setChecked(true);
    kg->addWidget(optMojodi, 0, 0);
    kg->addWidget(optVaredeh, 0, 1);
    kg->addWidget(optSadereh, 0, 2);
    // A label and its box take two grid columns, hence the doubling: col 1 puts the label in
    // column 2 and the box in column 3. Row 0 holds the radio buttons, so the boxes start at row
    // 1.
    auto box = [&](const char* name, const char* labelName, const QString& caption, int maxLength, int row, int col) {
        auto* edit = new QLineEdit(kinds);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        auto* label = new QLabel(caption, kinds);
        label->setObjectName(QString::fromLatin1(labelName));
        kg->addWidget(label, row, col * 2);
        kg->addWidget(edit, row, col * 2 + 1);
        return edit;
    };
    txtNumMandehDayExpire = box("txtNumMandehDayExpire", "Label3(8)", QStringLiteral("تعداد روز مانده به انقضاء :"), 5, 1, 0);
    txtAsBatchNum = box("txtAsBatchNum", "Label3(4)", QStringLiteral("از شماره بچ :"), 10, 2, 0);
    txtToBatchNum = box("txtToBatchNum", "Label3(5)", QStringLiteral("تا شماره بچ :"), 10, 2, 1);
    txtAsMeghdareVaredeh = box("txtAsMeghdareVaredeh", "Label3(2)", QStringLiteral("از مقدار وارده :"), 10, 3, 0);
    txtToMeghdareVaredeh = box("txtToMeghdareVaredeh", "Label3(3)", QStringLiteral("تا مقدار وارده :"), 10, 3, 1);
    txtFDate = box("txtFDate", "Label3(0)", QStringLiteral("از تاريخ انقضاء :"), 8, 4, 0);
    txtTDate = box("txtTDate", "Label3(1)", QStringLiteral("تا تاريخ انقضاء :"), 8, 4, 1);
    root->addWidget(kinds);
    // The same arguments as in optMojodi_Click, the kind checked at the start. Change both
    // together.
    enableFilters(false, true);

    ChkTafkikKala = new QCheckBox(QStringLiteral("گزارش به تفكيك كالا"), this);
    ChkTafkikKala->setObjectName(QStringLiteral("ChkTafkikKala"));
    root->addWidget(ChkTafkikKala);

    const core::ButtonRow row = core::addButtonRow(this, root, QStringLiteral("Picture2"));
    cmdTaeed = row.ok;
    cmdClose = row.close;
    lblReportVersion = row.version;

    core::makeWholeNumberBox(txtNumMandehDayExpire, 5);
    // The shared helper above is for whole numbers. Quantities may have a decimal point, so these
    // two boxes go through this class's own eventFilter.
    for (QLineEdit* e : {txtAsMeghdareVaredeh, txtToMeghdareVaredeh})
        e->installEventFilter(this);
    connect(optSadereh, &QRadioButton::clicked, this, &frmRptKartShenasaee::optSadereh_Click);
    connect(optVaredeh, &QRadioButton::clicked, this, &frmRptKartShenasaee::optVaredeh_Click);
    connect(optMojodi, &QRadioButton::clicked, this, &frmRptKartShenasaee::optMojodi_Click);
    core::onClicked(cmdTaeed, this, [this] { cmdTaeed_Click(); });
}

// Both combos use the same rows, with KalaCode as the bound column and Dsc as the text shown.
void frmRptKartShenasaee::loadOwnLists()
{
    bindCombo(dcmbFKala, Source::Lookup, kItemRowSource, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTKala, Source::Lookup, kItemRowSource, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    // Selects among the entries of lstAnbarType, so the list must be filled already. That is why
    // OwnLists follows WarehouseTypes in the frame's step order.
    core::preselectDefaultTypes(lstAnbarType, warehouseTypeKeys());
}

// Quantity bounds go with received cards and the days box with cards in stock; issued cards use
// neither. The batch, date and item filters stay enabled for all three kinds.
void frmRptKartShenasaee::enableFilters(bool quantities, bool days)
{
    txtAsMeghdareVaredeh->setEnabled(quantities);
    txtToMeghdareVaredeh->setEnabled(quantities);
    txtNumMandehDayExpire->setEnabled(days);
}

void frmRptKartShenasaee::optMojodi_Click() { enableFilters(false, true); }
void frmRptKartShenasaee::optSadereh_Click() { enableFilters(false, false); }
void frmRptKartShenasaee::optVaredeh_Click() { enableFilters(true, false); }

// Restricts typing in the two quantity boxes to digits and one decimal point. Returning true ends
// the key press there, while accepted keys go to the base filter, so the frame's own key handling
// still sees them.
bool frmRptKartShenasaee::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress
        && (edit == txtAsMeghdareVaredeh || edit == txtToMeghdareVaredeh)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Backspace, Tab and Enter carry a control character as their text, so they are named
        // here; otherwise they would reach the final return and be swallowed. Arrow keys have no
        // text and pass by the last test.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter || t.isEmpty())
            return core::ReportDialogFrame::eventFilter(watched, event);
        // There is at least one character here, because empty text has already left above.
        const QChar c = t.at(0);
        // isDigit accepts the decimal digits of any script, not only 0 to 9, hence the second test
        // inside.
        if (c.isDigit()) {
            // Persian and Arabic-Indic digits are the digits they show.
            if (c.unicode() > 127) {
                // Typing U+06F5, for example, inserts "5". The event must then be consumed, or the
                // original character would be entered as well. insert replaces a selection and
                // respects the maximum length, as normal typing does.
                edit->insert(QString::number(c.digitValue()));
                return true;
            }
            return core::ReportDialogFrame::eventFilter(watched, event);
        }
        if (c == QLatin1Char('.')) {
            const QString held = edit->text().trimmed();
            // A point needs something before it and may occur once: "12." is accepted, while ".5"
            // and the second point of "1.2.3" are not.
            if (!held.isEmpty() && !held.contains(QLatin1Char('.')))
                return core::ReportDialogFrame::eventFilter(watched, event);
        }
        return true; // swallowed
    }
    return core::ReportDialogFrame::eventFilter(watched, event);
}

// The stock query for given keys, without any of the dialog's filters and with the same sort as
// buildQuery. The keys go straight into the text, so both lists must be non-empty and well formed:
// "in()" is a syntax error.
QString frmRptKartShenasaee::stockCardsText(const QString& warehouseKeys, const QString& typeKeys)
{
    return kStockQuery + QStringLiteral(" and aKarteShenasaee1.AnbarID in(") + warehouseKeys + QStringLiteral(")")
         + QStringLiteral(" and aKarteShenasaee1.NoeAnbarID in(") + typeKeys + QStringLiteral(")")
         + QStringLiteral(" order by ShExpireDate,MExpireDate");
}

// An empty result means just one thing: there are no warehouse or type keys. Entries that cannot
// be used are refused by the checks along the way. The parameters must follow the order of the
// placeholders in the text.
std::optional<frmRptKartShenasaee::Query> frmRptKartShenasaee::buildQuery() const
{
    const QString warehouses = warehouseKeyList();
    const QString types = warehouseTypeKeyList();
    // Has to come before any text is built, since an empty list would leave "in()" in the
    // statement.
    if (!hasKeys(warehouses) || !hasKeys(types))
        return std::nullopt;
    Query q;
    QString& sql = q.sql;
    // The stock statement already carries its own conditions on status, issue and remainder. The
    // other two kinds share one base text and differ in which quantity column must be filled.
    if (optMojodi->isChecked()) {
        sql = kStockQuery;
    } else {
        sql = kCardsQuery;
        if (optSadereh->isChecked())
            sql += QStringLiteral(" And MeghdareSadereh  Is Not Null ");
        else if (optVaredeh->isChecked())
            sql += QStringLiteral(" And  MeghdareVaredeh is Not Null ");
    }
    // The card's own warehouse and type (aSanad has the same column names).
    sql += QStringLiteral(" and aKarteShenasaee1.AnbarID in(") + warehouses + QStringLiteral(")");
    sql += QStringLiteral(" and aKarteShenasaee1.NoeAnbarID in(") + types + QStringLiteral(")");
    // Only a listed item bounds the range (a typed code names its item); other text adds no
    // condition.
    if (const auto code = core::rangeCode(dcmbFKala, QStringLiteral("از كالا"), core::Unlisted::NoFilter))
        sql += QStringLiteral(" and Convert(bigint, KalaCode) >= ") + *code;
    // Both ends compare as numbers, so an upper bound of 10 includes item 9, which a text
    // comparison would leave out.
    if (const auto code = core::rangeCode(dcmbTKala, QStringLiteral("تا كالا"), core::Unlisted::NoFilter))
        sql += QStringLiteral(" and Convert(bigint, KalaCode) <= ") + *code;
    // Adds only the value. The matching "?" is appended to the text separately, so each pair of
    // statements below must stay together and in order.
    auto param = [&](db::FieldType type, const QVariant& value) { q.params.append(db::Param{type, value}); };
    // The window starts today and includes both ends: 30 keeps cards that expire from today
    // through the thirtieth day ahead, and 0 keeps those expiring today. Cards already expired
    // drop out.
    if (!txtNumMandehDayExpire->text().isEmpty()) {
        sql += QStringLiteral(" and ShExpireDate>= dbo.JToday(Getdate(),'') And ShExpireDate<=  dbo.JAddDay( dbo.JToday(Getdate(),''),?,'')");
        // The box is set up for at most five digits, and 99999 fits well within a 32-bit integer.
        // The truncation gives the integer parameter a whole number.
        param(db::FieldType::Integer, qint32(std::trunc(com::Val(txtNumMandehDayExpire->text().trimmed()))));
    }
    // Batch bounds are bound as text, unlike the quantities below. Either end may be left empty,
    // and both ends are inclusive.
    if (!txtAsBatchNum->text().isEmpty()) {
        sql += QStringLiteral(" and BatchNum>=?");
        param(db::FieldType::Text, core::plainText(txtAsBatchNum, QStringLiteral("از شماره بچ")));
    }
    if (!txtToBatchNum->text().isEmpty()) {
        sql += QStringLiteral(" and BatchNum<=?");
        param(db::FieldType::Text, core::plainText(txtToBatchNum, QStringLiteral("تا شماره بچ")));
    }
    // Val reads the point as the decimal sign, so "12.5" is bound as 12.5 and "12." as 12. A card
    // without a received quantity fails the comparison and is left out.
    if (!txtAsMeghdareVaredeh->text().isEmpty()) {
        sql += QStringLiteral(" and MeghdareVaredeh>=?");
        param(db::FieldType::Double, com::Val(txtAsMeghdareVaredeh->text()));
    }
    if (!txtToMeghdareVaredeh->text().isEmpty()) {
        sql += QStringLiteral(" and MeghdareVaredeh<=?");
        param(db::FieldType::Double, com::Val(txtToMeghdareVaredeh->text()));
    }
    // A date that does not exist is refused (with the focus on its box): no query.
    const QString from = core::checkedDate(fromDateBox(), QStringLiteral("از تاريخ انقضاء"), core::Blank::Allowed);
    // An empty box is allowed and comes back empty, so it adds no condition below.
    const QString to = core::checkedDate(toDateBox(), QStringLiteral("تا تاريخ انقضاء"), core::Blank::Allowed);
    // These bounds test the same column as the days box, so when both are used the narrower one
    // wins: 30 days together with a last date ten days ahead leaves ten days. A card with no
    // expiry date fails either bound.
    if (!from.isEmpty()) {
        sql += QStringLiteral(" and ShExpireDate>=?");
        param(db::FieldType::Text, from);
    }
    if (!to.isEmpty()) {
        sql += QStringLiteral(" and ShExpireDate<=?");
        param(db::FieldType::Text, to);
    }
    // The sort ends the statement, as no condition may follow it. Here ShExpireDate means the
    // selected alias, the output of dbo.FormatDate, while in the conditions above it means the
    // stored column.
    sql += QStringLiteral(" order by ShExpireDate,MExpireDate");
    return q;
}

void frmRptKartShenasaee::cmdTaeed_Click()
{
    core::Hourglass hourglass(this);
    const std::optional<Query> q = buildQuery();
    // Without keys the user gets the message and the database is not contacted.
    if (!q) {
        core::SysMsgBox(core::frame_text::NoReport, kRefusalButtons, windowTitle());
        return;
    }
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    // The query runs once, here; the layout only receives its rows.
    const db::Recordset rs = database->executeParams(q->sql, q->params);
    // The branches stay apart because remainingWanted is set only on the layout split by item, so
    // the variable needs that exact type.
    if (ChkTafkikKala->isChecked()) {
        RptKartShenasaeeKala& layout = engine::Report::shared<RptKartShenasaeeKala>();
        // The layout is shared and can outlive this dialog, so the callback holds a QPointer,
        // which turns null when the dialog is destroyed; the answer is then false. The option is
        // read when the layout asks, not when the callback is set.
        layout.remainingWanted = [self = QPointer<frmRptKartShenasaee>(this)] {
            return self && self->optMojodi->isChecked();
        };
        // The order matters: the rows must be attached before run lays them out, and show presents
        // what run produced.
        layout.dataControl().setRecordset(rs);
        layout.run();
        layout.show(this, true);
    } else {
        Rpt_KartShenasaee& layout = engine::Report::shared<Rpt_KartShenasaee>();
        layout.dataControl().setRecordset(rs);
        layout.run();
        layout.show(this, true);
    }
}

namespace {

// Initializing this constant registers the dialog under its class name, which lets it be opened by
// name without including its header.
const bool registered = [] {
    core::registerDialog(QStringLiteral("frmRptKartShenasaee"), core::sharedDialogEntry<frmRptKartShenasaee>());
    return true;
}();

} // namespace

} // namespace zt::stocktaking
