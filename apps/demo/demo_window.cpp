/*
 * Shows the demo's main window, where a user picks a report by name or by key and sends it to the
 * report manager through DemoHost. Filling copies the host's documents and periods into documents_
 * and periods_, whose indexes match the table rows and combo entries, so a selection leads
 * straight back to its record. Choosing a report name runs nameChanged(), which shows the inputs
 * that name needs and puts sample values in them; showSelectedReport() later reads those inputs
 * back, checks them and builds the call. Host calls run inside guarded(), which turns an exception
 * into a message box. Closing the window finishes the report manager and then emits closed().
 */
#include "apps/demo/demo_window.h"

#include "apps/demo/sample_queries.h"
#include "core/form_services.h"
#include "core/report_manager.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"
#include "platform/runtime/vb_format.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zt::demo {

namespace {

const QString kErrorTitle = QStringLiteral("خطا");
constexpr int kErrorFlags = controls::vbOKOnly | controls::vbCritical | controls::vbMsgBoxRight
    | controls::vbMsgBoxRtlReading;

// A solar date yymmdd as stored, as the layouts print it (the start list's Date column, for
// one), through the same output format: "041225" is "04/12/25".
QString printedDate(const QString& stored)
{
    return com::formatValue(stored, QStringLiteral("##/##/##"));
}

// The status of a stock-taking period as the count list prints it.
QString periodStatus(const QString& status)
{
    // Only the exact text "4" counts as final; everything else, including the empty string a null
    // status is read as, prints as provisional.
    return status == QLatin1String("4") ? QStringLiteral("وضعيت نهايي") : QStringLiteral("وضعيت موقت");
}

// Returns a reference into kNames, not a copy. An unknown name gets the first entry, so kNames
// must not be empty; names taken from the list widget are found, since that list is filled from
// the same table.
const NameInfo& infoOf(const QString& name)
{
    for (const NameInfo& n : kNames)
        if (name == QLatin1String(n.name))
            return n;
    return kNames.front();
}

} // namespace

DemoWindow::DemoWindow(std::unique_ptr<DemoHost> host, QWidget* parent) : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("frmDemo"));
    // The window is held by a unique_ptr, so Qt must not delete it on close, or it would be freed
    // twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("برنامه انبار - گزارش ها"));
    buildUi();
    // The widgets have to exist before they are filled. The first failure shows its message and
    // skips the remaining fills, but the window still opens.
    guarded([&] {
        fillWarehouses();
        fillDocuments();
        fillPeriods();
    });
    // Selecting the first row fires nameChanged(), which reads the chosen period, so this follows
    // the fills.
    lstReportNames_->setCurrentRow(0);
    lstReportKeys_->setCurrentRow(0);
    resize(1180, 680);
}

DemoWindow::~DemoWindow() = default;

// Builds all the widgets and connects their signals only at the end. Filling a list or combo here,
// such as the three count entries, therefore cannot run a handler while later widgets are still
// unset pointers. Parents and layouts own the widgets; the members are plain pointers to them.
void DemoWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);

    // Who is signed in.
    auto* signIn = new QGroupBox(QStringLiteral("كاربر و انبار"), this);
    auto* signInRow = new QHBoxLayout(signIn);
    auto addInfo = [&](const QString& caption, const QString& value, const char* name) {
        // The label shows rich text because of the bold tags, so the value is escaped to keep a
        // "<" in a name from being read as markup. Passing both strings to one arg() call also
        // leaves a "%1" inside a value untouched.
        auto* l = new QLabel(QStringLiteral("%1: <b>%2</b>").arg(caption, value.toHtmlEscaped()), signIn);
        l->setObjectName(QString::fromLatin1(name));
        signInRow->addWidget(l);
        signInRow->addSpacing(16);
    };
    addInfo(QStringLiteral("كاربر"), host_->reporterName(), "lblUser");
    addInfo(QStringLiteral("شركت"), DemoHost::companyName(), "lblCompany");
    addInfo(QStringLiteral("سال مالي"), QString::number(host_->fiscalYear()), "lblSysYear");
    signInRow->addWidget(new QLabel(QStringLiteral("انبار جاري:"), signIn));
    cmbAnbar_ = new QComboBox(signIn);
    cmbAnbar_->setObjectName(QStringLiteral("cmbAnbar"));
    cmbAnbar_->setMinimumWidth(200);
    signInRow->addWidget(cmbAnbar_);
    signInRow->addStretch(1);
    root->addWidget(signIn);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);

    // Printing by report name.
    auto* byName = new QGroupBox(QStringLiteral("چاپ با نام گزارش"), this);
    auto* byNameRow = new QHBoxLayout(byName);
    lstReportNames_ = new QListWidget(byName);
    lstReportNames_->setObjectName(QStringLiteral("lstReportNames"));
    for (const NameInfo& n : kNames) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(QString::fromUtf8(n.caption),
                                                                        QString::fromLatin1(n.name)));
        // The visible text joins caption and name, so the bare name is kept as item data; the
        // handlers read it from there and not from the text.
        item->setData(Qt::UserRole, QString::fromLatin1(n.name));
        lstReportNames_->addItem(item);
    }
    // The width hint comes from the items, so it is taken after the loop that adds them.
    lstReportNames_->setMinimumWidth(lstReportNames_->sizeHintForColumn(0) + 24);
    byNameRow->addWidget(lstReportNames_);

    auto* input = new QVBoxLayout;
    byNameRow->addLayout(input, 1);
    lblInput_ = new QLabel(byName);
    lblInput_->setObjectName(QStringLiteral("lblInput"));
    lblInput_->setWordWrap(true);
    input->addWidget(lblInput_);

    lblAsnad_ = new QLabel(QStringLiteral("سند (از انبار جاري):"), byName);
    input->addWidget(lblAsnad_);
    // The four columns follow the order of the cells array in fillDocuments(): number, date, type
    // name, type code.
    lstAsnad_ = new QTableWidget(0, 4, byName);
    lstAsnad_->setObjectName(QStringLiteral("lstAsnad"));
    lstAsnad_->setHorizontalHeaderLabels({QStringLiteral("شماره"), QStringLiteral("تاريخ"),
                                          QStringLiteral("نوع سند"), QStringLiteral("كد نوع")});
    lstAsnad_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstAsnad_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAsnad_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstAsnad_->verticalHeader()->hide();
    lstAsnad_->setWordWrap(false);
    lstAsnad_->verticalHeader()->setDefaultSectionSize(lstAsnad_->fontMetrics().height() + 8);
    // The call without an index sets the mode of every column, so it must come before the one that
    // lets column 2, the type name, take the spare width.
    lstAsnad_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstAsnad_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    input->addWidget(lstAsnad_, 1);

    auto* periodForm = new QFormLayout;
    lblDoreh_ = new QLabel(QStringLiteral("دوره انبارگرداني:"), byName);
    cmbDoreh_ = new QComboBox(byName);
    cmbDoreh_->setObjectName(QStringLiteral("cmbDoreh"));
    periodForm->addRow(lblDoreh_, cmbDoreh_);
    lblShomaresh_ = new QLabel(QStringLiteral("شمارش:"), byName);
    cmbShomaresh_ = new QComboBox(byName);
    cmbShomaresh_->setObjectName(QStringLiteral("cmbShomaresh"));
    // The entry's position is its meaning: index 0, 1 or 2 goes unchanged to sampleSql() and into
    // the report's parameters, so reordering the entries would print a different count.
    cmbShomaresh_->addItems({QStringLiteral("شمارش اول"), QStringLiteral("شمارش دوم"), QStringLiteral("شمارش نهايي")});
    chkFanFold_ = new QCheckBox(QStringLiteral("كاغذ پيوسته"), byName);
    chkFanFold_->setObjectName(QStringLiteral("chkFanFold"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(cmbShomaresh_);
    countRow->addWidget(chkFanFold_);
    countRow->addStretch(1);
    periodForm->addRow(lblShomaresh_, countRow);
    input->addLayout(periodForm);

    lblCommandText_ = new QLabel(QStringLiteral("متن پرس و جو:"), byName);
    input->addWidget(lblCommandText_);
    txtCommandText_ = new QPlainTextEdit(byName);
    txtCommandText_->setObjectName(QStringLiteral("txtCommandText"));
    txtCommandText_->setLayoutDirection(Qt::LeftToRight); // SQL reads left to right
    txtCommandText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    input->addWidget(txtCommandText_, 2);
    lblArgument_ = new QLabel(QStringLiteral("ورودي روال ذخيره شده:"), byName);
    txtArgument_ = new QLineEdit(byName);
    txtArgument_->setObjectName(QStringLiteral("txtArgument"));
    lblFirstTag_ = new QLabel(QStringLiteral("از برگ شماره:"), byName);
    txtFirstTag_ = new QLineEdit(byName);
    txtFirstTag_->setObjectName(QStringLiteral("txtFirstTag"));
    auto* argumentForm = new QFormLayout;
    argumentForm->addRow(lblArgument_, txtArgument_);
    argumentForm->addRow(lblFirstTag_, txtFirstTag_);
    input->addLayout(argumentForm);
    input->addStretch(0);

    cmdShowReport_ = new QPushButton(QStringLiteral("نمايش گزارش"), byName);
    cmdShowReport_->setObjectName(QStringLiteral("cmdShowReport"));
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(cmdShowReport_);
    showRow->addStretch(1);
    input->addLayout(showRow);
    middle->addWidget(byName, 4);

    // Report dialogs by key.
    auto* byKey = new QGroupBox(QStringLiteral("گزارش هاي انبار"), this);
    auto* byKeyColumn = new QVBoxLayout(byKey);
    lstReportKeys_ = new QListWidget(byKey);
    lstReportKeys_->setObjectName(QStringLiteral("lstReportKeys"));
    // Adds one key to the list with the key itself as item data, which openSelectedKey() later
    // sends to the host.
    auto addKey = [this](const QString& key, const char* caption) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(QString::fromUtf8(caption), key));
        item->setData(Qt::UserRole, key);
        // A key whose report this version cannot show says why and is not offered.
        if (const QString note = unavailableNote(key); !note.isEmpty()) {
            item->setText(QStringLiteral("%1 — %2").arg(item->text(), note));
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
        lstReportKeys_->addItem(item);
    };
    // Captions are matched to keys by position alone, so kKeyCaptions needs an entry for each
    // element of kReportKeys, in the same order.
    for (std::size_t i = 0; i < core::kReportKeys.size(); ++i)
        addKey(QString::fromLatin1(core::kReportKeys[i].key), kKeyCaptions[i]);
    // Keys the report manager hands to the general warehouse report dialog.
    for (const auto& [key, caption] : kGeneralReportKeys)
        addKey(QString::fromLatin1(key), caption);
    // Wide enough for the longest caption with its reason, beside the vertical scroll bar.
    lstReportKeys_->setMinimumWidth(lstReportKeys_->sizeHintForColumn(0) + 2 * lstReportKeys_->frameWidth()
                                    + lstReportKeys_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    byKeyColumn->addWidget(lstReportKeys_, 1);
    cmdGetReport_ = new QPushButton(QStringLiteral("باز كردن گزارش"), byKey);
    cmdGetReport_->setObjectName(QStringLiteral("cmdGetReport"));
    cmdShowReportForm_ = new QPushButton(QStringLiteral("گزارش عمومي انبار"), byKey);
    cmdShowReportForm_->setObjectName(QStringLiteral("cmdShowReportForm"));
    cmdPrintAsnad_ = new QPushButton(QStringLiteral("چاپ اسناد"), byKey);
    cmdPrintAsnad_->setObjectName(QStringLiteral("cmdPrintAsnad"));
    auto* keyButtons = new QHBoxLayout;
    keyButtons->addWidget(cmdGetReport_);
    keyButtons->addWidget(cmdShowReportForm_);
    keyButtons->addWidget(cmdPrintAsnad_);
    keyButtons->addStretch(1);
    byKeyColumn->addLayout(keyButtons);
    middle->addWidget(byKey, 2);

    cmdExit_ = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdExit_);
    root->addLayout(bottom);

    // The lambdas drop the signal's arguments and the handlers read the current selection
    // themselves. With this window as context, the connections end when it is destroyed.
    connect(lstReportNames_, &QListWidget::currentRowChanged, this, [this] { nameChanged(); });
    connect(cmbDoreh_, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
    connect(cmbShomaresh_, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
    connect(cmbAnbar_, &QComboBox::currentIndexChanged, this, [this] { warehouseChanged(); });
    connect(cmdShowReport_, &QPushButton::clicked, this, [this] { showSelectedReport(); });
    // A double click and the button share one handler, so the test for an unavailable key applies
    // to both.
    connect(lstReportKeys_, &QListWidget::itemDoubleClicked, this, [this] { openSelectedKey(); });
    connect(cmdGetReport_, &QPushButton::clicked, this, [this] { openSelectedKey(); });
    connect(cmdShowReportForm_, &QPushButton::clicked, this, [this] { openGeneralReport(); });
    connect(cmdPrintAsnad_, &QPushButton::clicked, this, [this] { openPrintDialog(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { close(); });
}

// Runs f and reports a std::exception as a message box, since exceptions must not travel through
// Qt's event loop. A return inside the passed lambda leaves only the lambda, not the calling
// method, and the code after guarded() runs even when f has failed.
template <class F>
void DemoWindow::guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        showError(core::ErrorText(e));
    }
}

void DemoWindow::showError(const QString& text)
{
    controls::messageBox(text, kErrorFlags, kErrorTitle, this);
}

void DemoWindow::fillWarehouses()
{
    // clear(), the first addItem() and setCurrentIndex() would each fire warehouseChanged(), which
    // calls the host and reloads the documents. The blocker holds these signals back until the
    // method returns.
    const QSignalBlocker block(cmbAnbar_);
    cmbAnbar_->clear();
    for (const Warehouse& w : host_->warehouses()) {
        // The key travels as item data and is read back by warehouseChanged().
        cmbAnbar_->addItem(QStringLiteral("%1 (%2)").arg(w.name, w.code), com::currency(w.key));
        // When no entry matches, the combo stays on its first one, which Qt makes current as it is
        // added.
        if (w.key == host_->currentWarehouse())
            cmbAnbar_->setCurrentIndex(cmbAnbar_->count() - 1);
    }
    if (host_->warehouses().isEmpty())
        showError(QStringLiteral("دسترسي به انبار براي كاربر %1 تعريف نشده است.").arg(host_->settings().userId));
}

void DemoWindow::fillDocuments()
{
    // If the query throws, the assignment does not happen, so documents_ and the table both keep
    // their former contents and still agree.
    documents_ = host_->documents();
    // Going through zero rows deletes the old cells and clears the old selection before the new
    // rows are made.
    lstAsnad_->setRowCount(0);
    lstAsnad_->setRowCount(int(documents_.size()));
    for (int r = 0; r < documents_.size(); ++r) {
        // Row r shows documents_[r], and showSelectedReport() relies on that, so the table must
        // not be sorted on its own.
        const Document& d = documents_[r];
        const QString cells[] = {d.number, printedDate(d.date), d.typeName, QString::number(d.type)};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            cell->setTextAlignment(Qt::AlignLeading | Qt::AlignVCenter); // the right edge, right to left
            // The table takes ownership of the cell.
            lstAsnad_->setItem(r, c, cell);
        }
    }
    // The newest document is selected beforehand, so a document report can be shown without a
    // click in the table.
    if (!documents_.isEmpty())
        lstAsnad_->setCurrentCell(0, 0);
}

void DemoWindow::fillPeriods()
{
    // Combo entry i stands for periods_[i]; the entries carry no data of their own, so list and
    // combo have to be filled together. The periods of all warehouses are listed, not just those
    // of the current one.
    periods_ = host_->periods();
    const QSignalBlocker block(cmbDoreh_);
    cmbDoreh_->clear();
    for (const Period& p : periods_)
        cmbDoreh_->addItem(QStringLiteral("%1 (%2)").arg(p.name, p.code));
    if (!periods_.isEmpty())
        cmbDoreh_->setCurrentIndex(0);
}

void DemoWindow::warehouseChanged()
{
    guarded([&] {
        const QVariant v = cmbAnbar_->currentData();
        // An empty combo has no current data, which leaves nothing to switch to.
        if (!v.isValid())
            return;
        // The host has to switch first, because documents() filters by its current warehouse. If
        // the switch throws, the reload is skipped.
        host_->setCurrentWarehouse(com::toCurrency(v));
        fillDocuments();
    });
}

void DemoWindow::periodChanged()
{
    // The sample query and the tag fields depend on the period and count, so a change of either
    // rebuilds them. This replaces what the user typed there.
    nameChanged();
}

// Fits the input area to the selected report name. The flags decide which widgets are visible,
// then the switch sets the hint and puts sample values into the fields. It runs again when the
// period or count changes, and the report itself is sent only by showSelectedReport().
void DemoWindow::nameChanged()
{
    QListWidgetItem* item = lstReportNames_->currentItem();
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    const NameInfo& info = infoOf(name);
    const bool document = info.input == NameInput::Document;
    // One name also shows the period combo whatever its input kind is, because its sample query is
    // built for the chosen period.
    const bool period = info.input == NameInput::CountList || info.input == NameInput::CountTags
        || name == QLatin1String("ShomAnbarGardani");
    const bool count = info.input == NameInput::CountList;
    // A count list needs three groups at once: the period, the count and the query text. Count
    // tags instead show the period, the argument and the first tag.
    const bool text = info.input == NameInput::SqlText || info.input == NameInput::CountList;
    const bool argument = info.input == NameInput::CountTags || info.input == NameInput::Argument;
    lblAsnad_->setVisible(document);
    lstAsnad_->setVisible(document);
    lblDoreh_->setVisible(period);
    cmbDoreh_->setVisible(period);
    lblShomaresh_->setVisible(count);
    cmbShomaresh_->setVisible(count);
    chkFanFold_->setVisible(count);
    lblCommandText_->setVisible(text);
    txtCommandText_->setVisible(text);
    lblArgument_->setVisible(argument);
    txtArgument_->setVisible(argument);
    lblFirstTag_->setVisible(info.input == NameInput::CountTags);
    txtFirstTag_->setVisible(info.input == NameInput::CountTags);

    const int p = cmbDoreh_->currentIndex();
    // The index is -1 when the combo is empty. There is then no chosen period, and the samples are
    // built with a default key.
    const Period* chosen = p >= 0 && p < periods_.size() ? &periods_[p] : nullptr;
    const com::Currency periodKey = chosen ? chosen->key : com::Currency();
    switch (info.input) {
    case NameInput::Document:
        lblInput_->setText(QStringLiteral("سندي را انتخاب كنيد؛ كليد سند و نوع تراكنش آن به گزارش داده مي شود."));
        break;
    case NameInput::SqlText:
    case NameInput::CountList:
        lblInput_->setText(QStringLiteral("متن پرس و جو را برنامه انبار مي دهد؛ نمونه زير ستون هاي اين گزارش را برمي گرداند."));
        // sampleKeys() may query the database. If it fails, the message appears and the text box
        // keeps its previous contents.
        guarded([&] {
            txtCommandText_->setPlainText(sampleSql(name, periodKey, host_->sampleKeys(name), cmbShomaresh_->currentIndex()));
        });
        break;
    case NameInput::CountTags:
        lblInput_->setText(QStringLiteral("برگ هاي شمارش دوره انتخاب شده؛ كليد دوره و شماره برگ آغاز (زير) به روال ذخيره شده داده مي شوند."));
        txtArgument_->setText(periodKey.toString());
        // A period without tags has firstTag 0 and leaves the field blank, which
        // showSelectedReport() reads as 0 again.
        txtFirstTag_->setText(chosen && chosen->firstTag > 0 ? QString::number(chosen->firstTag) : QString());
        break;
    case NameInput::Argument:
        lblInput_->setText(QStringLiteral("كليد ارسال (زير) به روال ذخيره شده داده مي شود."));
        guarded([&] { txtArgument_->setText(host_->sampleDispatch()); });
        break;
    case NameInput::Nothing:
        lblInput_->setText(QStringLiteral("اين گزارش ورودي ندارد."));
        break;
    }
}

// Checks the inputs of the selected name, turns them into a command text and a parameter array,
// and sends both in one call. The input kind decides what goes where: a document report uses only
// parameters, a query report only text, and the count reports both. An input that fails its check
// shows its own message and returns before anything is sent.
void DemoWindow::showSelectedReport()
{
    QListWidgetItem* item = lstReportNames_->currentItem();
    if (!item) {
        showError(QStringLiteral("گزارشي انتخاب نشده است."));
        return;
    }
    const QString name = item->data(Qt::UserRole).toString();
    const NameInfo& info = infoOf(name);
    QString commandText;
    // Kinds that set no parameters still pass an array, an allocated one with no elements.
    com::SafeArray params = com::SafeArray::allocatedEmpty();
    const int p = cmbDoreh_->currentIndex();
    const Period* period = p >= 0 && p < periods_.size() ? &periods_[p] : nullptr;

    switch (info.input) {
    case NameInput::Document: {
        const int row = lstAsnad_->currentRow();
        // No selected row gives -1; the upper bound keeps the index inside documents_.
        if (row < 0 || row >= documents_.size()) {
            showError(QStringLiteral("سندي از ليست انتخاب كنيد."));
            return;
        }
        // The order is fixed: the document's key, then its transaction type.
        params = com::SafeArray({com::currency(documents_[row].key), com::int32(documents_[row].type)});
        break;
    }
    case NameInput::CountList:
    case NameInput::CountTags:
        if (!period) {
            showError(QStringLiteral("دوره انبارگرداني انتخاب نشده است."));
            return;
        }
        // For tags the command text is the argument field, which nameChanged() filled with the
        // period's key and the user may have edited.
        commandText = info.input == NameInput::CountList ? txtCommandText_->toPlainText() : txtArgument_->text();
        if (info.input == NameInput::CountList) {
            // The report gets ten values by position: count index, period key, code, name,
            // warehouse name, warehouse type, date, status, the warehouse name again, and the
            // continuous-paper flag. The repeated name holds the ninth place, so dropping it would
            // shift the flag.
            params = com::SafeArray({com::int16(qint16(cmbShomaresh_->currentIndex())), com::currency(period->key),
                                     period->code, period->name, period->warehouseName, period->warehouseTypeName,
                                     printedDate(period->date), periodStatus(period->status), period->warehouseName,
                                     QVariant(chkFanFold_->isChecked())});
        } else {
            // The procedure's second argument is the tag to start from: blank, the first.
            bool whole = true;
            const QString typed = txtFirstTag_->text().trimmed();
            // A blank field skips toInt(), which is why whole starts as true. So "" gives 0 and
            // "12" gives 12, while "1.5" clears whole and "-3" is below zero, and both of those
            // are refused.
            const int firstTag = typed.isEmpty() ? 0 : typed.toInt(&whole);
            if (!whole || firstTag < 0) {
                showError(QStringLiteral("شماره برگ آغاز بايد عدد صحيح و مثبت باشد."));
                return;
            }
            // The period key is not among these values, because it already travels as the command
            // text.
            params = com::SafeArray({period->code, period->name, period->warehouseTypeName, com::int32(firstTag)});
        }
        break;
    case NameInput::SqlText:
        commandText = txtCommandText_->toPlainText();
        break;
    case NameInput::Argument:
        commandText = txtArgument_->text();
        break;
    case NameInput::Nothing:
        break;
    }
    // Only the host call needs the guard; the checks above report by message box and do not throw.
    guarded([&] { host_->showReport(name, commandText, params); });
}

void DemoWindow::openSelectedKey()
{
    QListWidgetItem* item = lstReportKeys_->currentItem();
    // An item that cannot be selected can still be the current one, as when the constructor sets
    // row 0, so the enabled flag is tested too.
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) {
        showError(QStringLiteral("گزارشي انتخاب نشده است."));
        return;
    }
    openKey(item->data(Qt::UserRole).toString());
}

// Sends a key directly, without the list's enabled test, so a caller can open a key whatever the
// list has selected.
void DemoWindow::openKey(const QString& key)
{
    guarded([&] { host_->getReport(key); });
}

// Finds the row by the stored name, not the visible text. Making it current fires nameChanged()
// when the row differs from the present one, so the inputs are already filled on return. An
// unknown name leaves the selection alone and gives false.
bool DemoWindow::selectReportName(const QString& name)
{
    for (int i = 0; i < lstReportNames_->count(); ++i)
        if (lstReportNames_->item(i)->data(Qt::UserRole).toString() == name) {
            lstReportNames_->setCurrentRow(i);
            return true;
        }
    return false;
}

void DemoWindow::openPrintDialog()
{
    // The documents print dialog, by its report key, as the warehouse application's menu opens it.
    guarded([&] { host_->getReport(QStringLiteral("PrintAsnad")); });
}

void DemoWindow::openGeneralReport()
{
    // This window is passed along as the owner widget of the form.
    guarded([&] { host_->showReportForm(this); });
}

// A failing Done is shown but does not stop the close. The signal comes last, so its listeners
// find the report manager already told to finish. DemoHost::done() acts once, so the host's
// destructor does not repeat the call.
void DemoWindow::closeEvent(QCloseEvent* event)
{
    guarded([&] { host_->done(); });
    event->accept();
    Q_EMIT closed();
}

// Signs in first, then builds the window around the host, which it then owns. A failed sign-in
// shows a message box without a parent, as no window exists yet, and returns null, so callers must
// test the result. Errors while the lists are filled do not end up here, because the window's
// constructor handles them itself.
std::unique_ptr<DemoWindow> openDemoWindow(const HostSettings& settings)
{
    try {
        return std::make_unique<DemoWindow>(std::make_unique<DemoHost>(settings));
    } catch (const std::exception& e) {
        controls::messageBox(QStringLiteral("اتصال به پايگاه داده انبار برقرار نشد.\r\n%1").arg(core::ErrorText(e)),
                             kErrorFlags, kErrorTitle);
        return nullptr;
    }
}

} // namespace zt::demo
