#include "documents/prn_asnad_dialog.h"

#include "core/dialog_controls.h"
#include "core/form_services.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "documents/resid_layout.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/masked_edit.h"
#include "platform/controls/message_box.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zt::documents {

namespace prn_asnad_text {
const QString Caption = QStringLiteral("چاپ اسناد");
const QString BadTime = QStringLiteral("ساعت وارد شده در «%1» معتبر نيست. ساعت را به شكل ساعت:دقيقه، از 00:00 تا 24:00 وارد كنيد، مانند 08:30");
const QString FromTimeField = QStringLiteral("از ساعت");
const QString ToTimeField = QStringLiteral("تا ساعت");
const QString CallFailed = QStringLiteral("چاپ اسناد انجام نشد.");
const QString PartyField = QStringLiteral("طرف حساب");
const QString ReceiverField = QStringLiteral("انبار گيرنده");
} // namespace prn_asnad_text

namespace {

using Source = core::FrameVariant::Source;

constexpr int kInformation = controls::vbInformation; // 64

} // namespace

core::FrameVariant frmPrnAsnad::frameVariant()
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::None;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = Source::Lookup;
    v.noAccessCheck = true;
    v.warehouseTypes = Source::Lookup;
    v.typeList = V::TypeList::TransactionsB;
    v.typeListSource = Source::Lookup;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    // Dates first (the time boxes with the own lists), the lists, the combos, then fonts and
    // the version; the theme fix is always last.
    v.order = {V::Step::DateBoxes, V::Step::Warehouses, V::Step::WarehouseTypes, V::Step::TypeList,
               V::Step::OwnLists, V::Step::Fonts, V::Step::Version, V::Step::ThemeFix};
    // The dialog keeps no list recordset.
    v.unloadOrder = {V::UnloadStep::Combos, V::UnloadStep::DateBoxes};
    return v;
}

frmPrnAsnad::frmPrnAsnad() : core::ReportDialogFrame(frameVariant())
{
    setObjectName(QStringLiteral("frmPrnAsnad"));
    setWindowTitle(prn_asnad_text::Caption);
    buildControls();
    onClick(cmdTaeed, [this] { printDocuments(); }, prn_asnad_text::CallFailed);
    core::selectWholeOnFocus(txtFSanad);
    core::selectWholeOnFocus(txtTSanad);
}

void frmPrnAsnad::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    // The three lists, right to left: warehouses, warehouse types, transaction types.
    auto* lists = new QHBoxLayout;
    auto list = [&](const char* name, const QString& caption, int stretch) {
        return core::addListColumn(lists, this, {.name = name, .caption = caption, .minimumHeight = 150, .buddy = true, .stretch = stretch});
    };
    lstAnbar = list("lstAnbar", QStringLiteral("انتخاب انبار "), 3);
    lstAnbarType = list("lstAnbarType", QStringLiteral("نوع انبار "), 3);
    lstTarakonesh = list("lstTarakonesh", QStringLiteral("نوع تراكنش"), 4);
    root->addLayout(lists, 1);

    // A frame with a from-box and a to-box side by side.
    auto range = [&](const QString& caption, QLineEdit* from, QLineEdit* to) {
        auto* frame = new QGroupBox(caption, this);
        auto* g = new QGridLayout(frame);
        g->addWidget(new QLabel(QStringLiteral("از"), frame), 0, 0);
        g->addWidget(from, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("تا"), frame), 0, 2);
        g->addWidget(to, 0, 3);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        for (QLineEdit* box : {from, to}) {
            box->setParent(frame);
            box->setMinimumWidth(70);
        }
        return frame;
    };
    auto lineEdit = [&](const char* name) { return static_cast<QLineEdit*>(named(new QLineEdit(this), name)); };
    auto timeBox = [&](const char* name) {
        auto* box = new controls::MaskedEdit(QString::fromLatin1(name), QStringLiteral("##:##"), this);
        box->setPromptChar(QLatin1Char('_'));
        return box;
    };

    txtFDate = lineEdit("txtFDate");
    txtTDate = lineEdit("txtTDate");
    txtFTime = timeBox("txtFTime");
    txtTTime = timeBox("txtTTime");
    txtFSanad = lineEdit("txtFSanad");
    txtTSanad = lineEdit("txtTSanad");
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(range(QStringLiteral(" تاريخ "), txtFDate, txtTDate), 1);
    ranges->addWidget(range(QStringLiteral("ساعت"), txtFTime, txtTTime), 1);
    ranges->addWidget(range(QStringLiteral(" شماره سند "), txtFSanad, txtTSanad), 1);
    root->addLayout(ranges);

    dbcTarafeSanad = new controls::DataCombo(this);
    named(dbcTarafeSanad, "dbcTarafeSanad");
    dbcAnbarED = new controls::DataCombo(this);
    named(dbcAnbarED, "dbcAnbarED");
    for (controls::DataCombo* c : {dbcTarafeSanad, dbcAnbarED})
        c->setMinimumWidth(220);
    auto* parties = new QHBoxLayout;
    parties->addWidget(core::framedControl(this, QStringLiteral(" طرف حساب "), dbcTarafeSanad), 1);
    parties->addWidget(core::framedControl(this, QStringLiteral(" انبار گيرنده "), dbcAnbarED), 1);
    root->addLayout(parties);

    txtShomareh1 = lineEdit("txtShomareh1");
    txtTozih = lineEdit("txtTozih");
    auto* texts = new QHBoxLayout;
    texts->addWidget(core::framedControl(this, QStringLiteral(" شماره ارجاع "), txtShomareh1), 1);
    texts->addWidget(core::framedControl(this, QStringLiteral(" توضيح "), txtTozih), 2);
    root->addLayout(texts);

    // OK and close at the right, the version at the left.
    const core::ButtonRow row = core::addButtonRow(this, root);
    cmdTaeed = row.ok;
    cmdClose = row.close;
    lblReportVersion = row.version;
}

void frmPrnAsnad::loadOwnLists()
{
    txtFTime->setText(QStringLiteral("00:00"));
    txtTTime->setText(QStringLiteral("24:00"));
    // Every warehouse, not only the user's.
    bindCombo(dbcAnbarED, Source::Report, QStringLiteral("SELECT AnbarSN, AnbarCode,Dsc From dbo.aAnbar ORDER BY AnbarCode"),
              QStringLiteral("AnbarCode"), QStringLiteral("Dsc"));
    bindCombo(dbcTarafeSanad, Source::Report,
              QStringLiteral("SELECT TarafeSanadSN, Dsc, TarafeSanadCode From dbo.aTarafeSanad ORDER BY TarafeSanadCode"),
              QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
}

void frmPrnAsnad::txtFSanad_GotFocus() { core::selectWholeText(txtFSanad); }

void frmPrnAsnad::txtTSanad_GotFocus() { core::selectWholeText(txtTSanad); }

double frmPrnAsnad::numericValue(const QString& text) { return com::Val(text); }

bool frmPrnAsnad::isValidTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    return minutes < 60 && (hours < 24 || (hours == 24 && minutes == 0));
}

QVariantList frmPrnAsnad::procedureValues() const
{
    auto number = [](const QLineEdit* box) -> QVariant {
        const double v = numericValue(box->text());
        return v == 0 ? com::null() : QVariant(v);
    };
    auto code = [](const controls::DataCombo* combo) -> QVariant {
        const QString held = core::trimBlanks(combo->BoundText());
        return held.isEmpty() ? com::missing() : QVariant(numericValue(held));
    };
    auto text = [](const QLineEdit* box) -> QVariant {
        const QString t = core::trimBlanks(box->text());
        return t.isEmpty() ? com::null() : QVariant(t);
    };
    return {QString(),
            fromDateValue(),
            toDateValue(),
            warehouseKeyList(),
            warehouseTypeKeyList(),
            transactionKeyList(),
            number(txtFSanad),
            number(txtTSanad),
            code(dbcTarafeSanad),
            code(dbcAnbarED),
            text(txtShomareh1),
            text(txtTozih),
            txtFTime->Text(),
            txtTTime->Text()};
}

void frmPrnAsnad::checkInput()
{
    // A box without a valid date would read as an empty value, which the procedure compares
    // as text: no lower bound, or no document at all. Both dates are required.
    checkedFromDate(core::Blank::Refused);
    checkedToDate(core::Blank::Refused);
    // Times are compared as text: "9:30", "25:00" or a box still showing prompts would select
    // the wrong documents without a word.
    const std::pair<controls::MaskedEdit*, QString> times[] = {{txtFTime, prn_asnad_text::FromTimeField},
                                                              {txtTTime, prn_asnad_text::ToTimeField}};
    for (const auto& [box, field] : times)
        if (!isValidTime(box->Text()))
            throw core::InputRefused(prn_asnad_text::BadTime.arg(field), box);
    // A party or receiving warehouse typed but not listed would be sent as a number of its own.
    core::listedKey(dbcTarafeSanad, prn_asnad_text::PartyField);
    core::listedKey(dbcAnbarED, prn_asnad_text::ReceiverField);
    // A document number beyond any document, or a text no driver sends whole, is named.
    core::leadingNumberText(txtFSanad, QStringLiteral("از شماره سند"), 18);
    core::leadingNumberText(txtTSanad, QStringLiteral("تا شماره سند"), 18);
    core::plainText(txtShomareh1, QStringLiteral("شماره ارجاع"));
    core::plainText(txtTozih, QStringLiteral("توضيح"));
}

void frmPrnAsnad::cmdTaeed_Click()
{
    core::runGuarded(this, [this] { printDocuments(); }, prn_asnad_text::CallFailed);
}

void frmPrnAsnad::printDocuments()
{
    checkInput();
    const QVariantList values = procedureValues();
    // An empty warehouse or type list offers the user nothing; passed on, it would stand
    // for every warehouse or type.
    if (!hasKeys(values[3].toString()) || !hasKeys(values[4].toString())) {
        core::SysMsgBox(core::frame_text::NoReport, kInformation, windowTitle());
        return;
    }
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    // The values go to positions 1 to 14 of the parameter list the server reports (0 is the
    // return value); the call runs under the connection's own command time-out.
    db::Recordset rs = database->callProcedure(QString::fromLatin1(ProcedureName), values);
    if (rs.isBOF() && rs.isEOF()) {
        core::SysMsgBox(core::frame_text::NoReport, kInformation, windowTitle());
        return;
    }
    arResid& layout = engine::Report::shared<arResid>();
    layout.dataControl().setRecordset(rs);
    // One run, inside the preview: its events come in the engine's order.
    layout.show();
}

namespace {

const bool registered = [] {
    core::registerDialog(QStringLiteral("frmPrnAsnad"), core::sharedDialogEntry<frmPrnAsnad>());
    return true;
}();

} // namespace

} // namespace zt::documents
