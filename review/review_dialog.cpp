/*
 * Provides the common behaviour of the review dialogs: guarded button work, input checks that
 * refuse by throwing, the empty-list rule, and the controls of the detailed filter dialog. The
 * check methods throw core::InputRefused, so they belong inside guarded, which passes the work to
 * core::runGuarded. ReviewFilterDialog creates its controls in the constructor, fills the combos
 * in loadOwnLists, and reloads an item list each time its combo is entered. That reload reads the
 * two group combos, so the group choice decides which items are offered.
 */
#include "review/review_dialog.h"

#include "core/conventions.h"
#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/engine/report.h"
#include "platform/runtime/vb_runtime.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zt::review {

namespace review_dialog_text {
// External linkage comes from the extern declaration in the header; without it a namespace-scope
// const would be private to this file. %1 takes the trimmed caption of the refused box.
const QString BadNumber = QStringLiteral("در «%1» بايد عدد وارد شود.");
} // namespace review_dialog_text

namespace {

using Source = core::FrameVariant::Source;

constexpr int kInformation = controls::vbInformation;

} // namespace

std::optional<double> leadingNumber(const QString& text)
{
    // Accepts a sign, then digits with an optional point, or a point followed by digits: "12.x"
    // gives 12, "-.5" gives -0.5, and "." gives nothing. An exponent is not read, so "1e5" gives
    // 1. Digits are converted to ASCII first because \d matches only those here.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(com::latinDigits(text));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(0).trimmed().toDouble();
}

// ---- ReviewDialog ------------------------------------------------------------------------------

void ReviewDialog::guarded(const std::function<void()>& work)
{
    // The hourglass is local to the lambda, so it ends on a normal return, on an early return from
    // the work, and on an exception, before a handler in runGuarded gets control.
    core::runGuarded(this, [&] {
        core::Hourglass hourglass(this);
        work();
    });
}

void ReviewDialog::checkDates() const
{
    // A box holding no valid date reads as an empty value: the period would silently lose a
    // bound, or every row. A blank from-date is the period open at its start; a blank to-date
    // is refused, as in every report dialog.
    checkedFromDate(core::Blank::Allowed);
    // The returned dates are dropped; the calls matter only for what they throw. The from-date is
    // checked first, so when both boxes are wrong the message concerns that one.
    checkedToDate(core::Blank::Refused);
}

void ReviewDialog::checkLeadingNumber(QLineEdit* box, const QString& caption) const
{
    // The test asks whether a number was found, not whether it is nonzero, so a typed "0" passes.
    // The box travels with the exception to identify the refused control.
    if (!trimBlanks(box->text()).isEmpty() && !leadingNumber(box->text()))
        throw core::InputRefused(review_dialog_text::BadNumber.arg(caption.trimmed()), box);
}

bool ReviewDialog::haveKeys(std::initializer_list<QString> keyLists)
{
    // Stops at the first empty list, so the user sees one message however many lists are empty.
    for (const QString& keys : keyLists) {
        if (!hasKeys(keys)) {
            // An empty list would reach the database as "every warehouse".
            core::SysMsgBox(core::frame_text::NoReport, kInformation, windowTitle());
            return false;
        }
    }
    return true;
}

// Passes the dialog as owner, whereas a plain layout.show() opens the preview without one.
void ReviewDialog::showOwned(engine::Report& layout) { layout.show(this); }

QGroupBox* ReviewDialog::rangeFrame(const QString& caption, QWidget* from, QWidget* to)
{
    auto* frame = new QGroupBox(caption, this);
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("از :"), frame), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("تا :"), frame), 1, 0);
    g->addWidget(to, 1, 1);
    // Only the control column stretches, so the captions keep their natural width when the frame
    // grows.
    g->setColumnStretch(1, 1);
    from->setParent(frame);
    to->setParent(frame);
    return frame;
}

controls::ListBox* ReviewDialog::addList(QBoxLayout* row, const char* name, const QString& caption)
{
    return core::addListColumn(row, this, {.name = name, .caption = caption, .buddy = true});
}

QLineEdit* ReviewDialog::lineEdit(const char* name)
{
    // Starts as a child of the dialog; the frame that later takes the box becomes its parent and
    // owner.
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(80);
    return e;
}

// ---- ReviewFilterDialog ---------------------------------------------------------------------------

ReviewFilterDialog::ReviewFilterDialog(const core::FrameVariant& variant, Options options)
    : ReviewDialog(variant), options_(options)
{
    // Rows are added from top to bottom: lists, ranges, parties, ownRow, checkRow, buttons.
    // Signals are connected last, when every combo they use exists.
    auto* root = new QVBoxLayout(this);
    root->setSpacing(6);

    auto* lists = new QHBoxLayout;
    lstAnbar = addList(lists, "lstAnbar", QStringLiteral("انتخاب انبار "));
    lstAnbarType = addList(lists, "lstAnbarType", QStringLiteral("نوع انبار "));
    lstTarakonesh1 = addList(lists, "lstTarakonesh1", QStringLiteral("تراكنش"));
    root->addLayout(lists, 1);

    auto combo = [this](const char* name) {
        auto* c = new controls::DataCombo(this);
        // filterCode looks the combo up by this object name to find the caption for its message,
        // so renaming a combo here means changing that table as well.
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(200);
        return c;
    };
    txtFDate = lineEdit("txtFDate");
    txtTDate = lineEdit("txtTDate");
    txtFSanad = lineEdit("txtFSanad");
    txtTSanad = lineEdit("txtTSanad");
    dcmbFGKala = combo("dcmbFGKala");
    dcmbTGKala = combo("dcmbTGKala");
    dcmbFKala = combo("dcmbFKala");
    dcmbTKala = combo("dcmbTKala");
    dbcTarafeSanad = combo("dbcTarafeSanad");
    dbcAnbarED = combo("dbcAnbarED");

    auto* dates = new QGroupBox(options_.riali ? QStringLiteral("تاريخ") : QStringLiteral(" تاريخ "), this);
    {
        auto* g = new QGridLayout(dates);
        g->addWidget(new QLabel(QStringLiteral("از تاريخ:"), dates), 0, 0);
        g->addWidget(txtFDate, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("تا تاريخ:"), dates), 1, 0);
        g->addWidget(txtTDate, 1, 1);
        txtFDate->setParent(dates);
        txtTDate->setParent(dates);
    }
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(dates);
    ranges->addWidget(rangeFrame(QStringLiteral(" شماره سند "), txtFSanad, txtTSanad));
    ranges->addWidget(rangeFrame(QStringLiteral(" گروه كالا "), dcmbFGKala, dcmbTGKala), 1);
    ranges->addWidget(rangeFrame(QStringLiteral(" كالا "), dcmbFKala, dcmbTKala), 1);
    root->addLayout(ranges);

    auto* parties = new QHBoxLayout;
    parties->addWidget(core::framedControl(this, QStringLiteral(" طرف حساب "), dbcTarafeSanad), 1);
    parties->addWidget(core::framedControl(this, QStringLiteral(" انبار گيرنده "), dbcAnbarED), 1);
    root->addLayout(parties);

    // Left empty for a derived dialog's own controls. Derived constructors run after this one, so
    // they find ownRow and checkRow already set.
    ownRow = new QHBoxLayout;
    root->addLayout(ownRow);

    checkRow = new QHBoxLayout;
    // The radio buttons get a group box of their own because Qt makes siblings exclusive; the
    // frame keeps the pair apart from radio buttons placed elsewhere in the dialog.
    auto* corrections = new QGroupBox(this);
    {
        auto* l = new QHBoxLayout(corrections);
        l->addWidget(new QLabel(QStringLiteral("بدون اسناداصلاحي"), corrections));
        optYes = new QRadioButton(QStringLiteral("بله"), corrections);
        optYes->setObjectName(QStringLiteral("optYes"));
        optNo = new QRadioButton(QStringLiteral("خير"), corrections);
        optNo->setObjectName(QStringLiteral("optNo"));
        optYes->setChecked(true);
        l->addWidget(optYes);
        l->addWidget(optNo);
    }
    checkRow->addWidget(corrections);
    chkSum = new QCheckBox(QStringLiteral("محاسبه مجموع "), this);
    chkSum->setObjectName(QStringLiteral("chkSum"));
    checkRow->addWidget(chkSum);
    root->addLayout(checkRow);

    const core::ButtonRow row = core::addButtonRow(this, root, QString(), {{"cmdExcel", QStringLiteral("ارسال به Excel ")}});
    cmdTaeed = row.ok;
    // front() relies on the extra button passed in the call above; with an empty list there would
    // be no element to take.
    cmdExcel = row.between.front();
    cmdClose = row.close;
    lblReportVersion = row.version;

    // The host of the hidden grid, below the visible area.
    picGridRpt = new QWidget(this);
    // The widget is in no layout, so it keeps this geometry when the dialog is resized.
    picGridRpt->setObjectName(QStringLiteral("picGridRpt"));
    picGridRpt->setGeometry(0, 5000, 10, 10);
    picGridRpt->hide();

    // The group pair needs no refill, since its lists are loaded once. The item pair passes one,
    // because the to-list depends on the groups chosen.
    core::LinkRangeCombos(dcmbFGKala, dcmbTGKala);
    core::LinkRangeCombos(dcmbFKala, dcmbTKala, [this] { refillItems(dcmbTKala, true); });
    connect(dcmbTKala, &controls::DataCombo::lostFocus, this, &ReviewFilterDialog::dcmbTKala_LostFocus);
    connect(dcmbFKala, &controls::DataCombo::gotFocus, this, &ReviewFilterDialog::dcmbFKala_GotFocus);
    connect(dcmbTKala, &controls::DataCombo::gotFocus, this, &ReviewFilterDialog::dcmbTKala_GotFocus);
    core::selectWholeOnFocus(txtFSanad);
    core::selectWholeOnFocus(txtTSanad);
}

void ReviewFilterDialog::loadOwnLists()
{
    // Sorting on the bigint value puts code 9 before code 10, which text order would not. The two
    // texts differ only in the varchar length; SQL Server takes 30 characters when CONVERT names
    // none.
    const QString itemSql = options_.riali
        ? QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)")
        : QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)");
    const QString groupSql = QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Dsc From aGorooheKala ORDER BY aGorooheKala.GorooheKalaCode");
    // Every warehouse, not only the user's.
    bindCombo(dbcAnbarED, Source::Report, QStringLiteral("SELECT AnbarSN, AnbarCode,Dsc From dbo.aAnbar ORDER BY AnbarCode"),
              QStringLiteral("AnbarCode"), QStringLiteral("Dsc"));
    bindCombo(dbcTarafeSanad, Source::Report,
              QStringLiteral("SELECT TarafeSanadSN, Dsc, TarafeSanadCode From dbo.aTarafeSanad ORDER BY TarafeSanadCode"),
              QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbFGKala, Source::Report, groupSql, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    bindCombo(dcmbTGKala, Source::Report, groupSql, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    // refillItems passes the same three values; keep them equal, or the item combos would be bound
    // differently after their first refill.
    const QVariantList search{com::missing(), 3, 3};
    bindCombo(dcmbFKala, Source::Report, itemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), search);
    bindCombo(dcmbTKala, Source::Report, itemSql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), search);
}

std::optional<QString> ReviewFilterDialog::chosenCode(const controls::DataCombo* combo)
{
    // A null combo counts as no choice. The match is tested before the bound code is read, so a
    // code is never returned for text that names no entry.
    if (!combo || !combo->MatchedWithList())
        return std::nullopt;
    const QString bound = trimBlanks(combo->BoundText());
    if (bound.isEmpty())
        return std::nullopt;
    return bound;
}

std::optional<QString> ReviewFilterDialog::filterCode(controls::DataCombo* combo) const
{
    // Captions for the refusal message, keyed by object name; a combo not listed here is reported
    // under its object name. Unlike chosenCode, this method can throw, so it suits sending a
    // filter rather than choosing a list.
    static const QHash<QString, QString> fields = {
        {QStringLiteral("dcmbFKala"), QStringLiteral("از كالا")},        {QStringLiteral("dcmbTKala"), QStringLiteral("تا كالا")},
        {QStringLiteral("dcmbFGKala"), QStringLiteral("از گروه كالا")},  {QStringLiteral("dcmbTGKala"), QStringLiteral("تا گروه كالا")},
        {QStringLiteral("dbcTarafeSanad"), QStringLiteral("طرف حساب")}, {QStringLiteral("dbcAnbarED"), QStringLiteral("انبار گيرنده")}};
    return core::rangeCode(combo, fields.value(combo->objectName(), combo->objectName()), core::Unlisted::NoFilter);
}

std::optional<QString> ReviewDialog::boxNumber(QLineEdit* box, const QString& caption, int maxDigits) const
{
    // Runs first so that text without a number gets the BadNumber message. A blank box passes this
    // check and yields nothing from the next call.
    checkLeadingNumber(box, caption);
    return core::leadingNumberText(box, caption.trimmed(), maxDigits);
}

void ReviewFilterDialog::dcmbTKala_LostFocus()
{
    // A to-item that names no item falls back to the from-item when the to-list holds it, or
    // empties: the box never shows an item it would not send.
    if (!dcmbTKala->Text().isEmpty() && !dcmbTKala->MatchedWithList()) {
        // Clearing comes first so that the unlisted text is gone even when the from-item cannot be
        // copied. An empty box is left alone and keeps meaning no upper limit.
        dcmbTKala->setBoundText(QString());
        core::CopyRangeEntry(dcmbFKala, dcmbTKala);
    }
}

QString ReviewFilterDialog::itemSelect(bool toCombo) const
{
    // Only the to-combo of the dialog without the riali option gets varchar without a length. Both
    // texts end in a blank, so a join or an ORDER BY can be appended directly.
    if (toCombo && !options_.riali)
        return QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar,  aKala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");
    return QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar(10),  aKala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");
}

QString ReviewFilterDialog::itemListSql(bool toCombo) const
{
    // Only a listed group counts; its code is written as a number.
    auto code = [](const controls::DataCombo* c) { return com::Val(chosenCode(c).value_or(QString())); };
    // A group combo without a listed choice reads as 0, because Val of an empty text is 0.
    const double g = code(dcmbTGKala);
    const double f = code(dcmbFGKala);
    QString sql = itemSelect(toCombo);
    // The list narrows only when both ends name the same group. Groups 12 and 12 add "where
    // GorooheKalacode = 12"; 12 and 15, or 12 and an empty box, leave all items; two empty boxes
    // give 0 and 0, which the second test excludes. Format 'f' with no decimals writes 1234567 in
    // full, where the default would give 1.23457e+06.
    if (g == f && g != 0)
        sql += QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ")
               + QStringLiteral(" where GorooheKalacode =  ") + QString::number(g, 'f', 0);
    return sql + QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)");
}

void ReviewFilterDialog::refillItems(controls::DataCombo* combo, bool toCombo)
{
    // Guarded because it runs from focus events, where no button handler would catch a failing
    // query. The work finishes before guarded returns, so capturing the parameters by reference is
    // sound.
    guarded([&] {
        bindCombo(combo, Source::Lookup, itemListSql(toCombo), QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
                  {com::missing(), 3, 3});
    });
}

// Reloads on each entry, since the groups may have changed since the list was last filled.
void ReviewFilterDialog::dcmbFKala_GotFocus() { refillItems(dcmbFKala, false); }
void ReviewFilterDialog::dcmbTKala_GotFocus() { refillItems(dcmbTKala, true); }
void ReviewFilterDialog::txtFSanad_GotFocus() { core::selectWholeText(txtFSanad); }
void ReviewFilterDialog::txtTSanad_GotFocus() { core::selectWholeText(txtTSanad); }

} // namespace zt::review
