#pragma once
// The frame of every report dialog: the load sequence, the lists drawn from the user's
// warehouse rights, the date boxes, Enter as Tab, Esc, the unload, the Excel button, the
// period check and the key lists. A report dialog derives from ReportDialogFrame, creates
// its controls in its constructor under the names the frame knows (cmdTaeed, cmdClose,
// cmdExcel, lblReportVersion, txtFDate, txtTDate, lstAnbar, lstAnbarType, lstTarakonesh or
// lstTarakonesh1, lstNoeKala, lstKalaType, picGridRpt, cmdNext), describes its variant of
// each step in a FrameVariant and adds only its own lists, checks, query and layout.
//
//   class MyDialog : public ReportDialogFrame {
//   public:
//       MyDialog() : ReportDialogFrame(variant()) { ... create the controls ... }
//   protected:
//       void loadOwnLists() override { bindCombo(dcmbFKala, ...); }
//   };
//   registerDialog("MyDialog", sharedDialogEntry<MyDialog>());
//
// A dialog is used through one shared instance per thread (SharedDialog<T>): showing it
// creates and loads it when it is not loaded, and brings a loaded one forward with its
// lists, selections and dates as they are. Unloading (cmdClose, Esc, the window's close
// button) runs the unload steps and destroys the instance, so the next show loads it afresh
// with fresh lists and the default dates.
//
// Empty key lists. A key list of an empty list box is the empty text. In SQL an empty key
// list stands for no key at all: InList() gives a condition that no row meets, never
// "IN ()", so a user offered no warehouse (or no warehouse type) sees no rows rather than a
// failing statement or every row; hasKeys() lets a dialog skip a query altogether.

#include "core/dialog_services.h"
#include "core/grid_view.h"
#include "core/report_registry.h"
#include "platform/com/currency.h"
#include "platform/com/object.h"
#include "platform/db/recordset.h"

#include <QCursor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QPushButton;
class QLineEdit;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::core {

// The texts of the frame, byte for byte.
namespace frame_text {
extern const QString VersionCaption;   // "نسخه گزارش :   "
extern const QString NoAccess;         // " دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."
extern const QString NoAccessSecond;   // " .دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد"
extern const QString ExcelDone;        // "عمليات انجام شد"
extern const QString NoReport;         // "گزارشي موجود نيست"
extern const QString ExcelTitle;       // "EXCEL"
extern const QString ExcelFilter;      // "Excel Format (*.xls)|*.xls|"
extern const QString ExcelFilterShort; // "Excel Format (*.xls)|*.xls"
extern const QString PeriodYears;      // "سال در تاريخ گزارش گيري يكي نيست "
inline constexpr qint32 PeriodYearsFlags = 0x180000; // right-aligned, right-to-left reading, OK only, no icon
extern const QString OkCaption;        // "تائيد"
extern const QString CloseCaption;     // "بازگشت"
extern const QString FromDateField;    // "از تاريخ", the from-box as refusals name it
extern const QString ToDateField;      // "تا تاريخ"
extern const QString NoWarehouseChosen; // "انبار مشخص نشده است"
extern const QString NoTypeChosen;      // "نوع انبار مشخص نشده است"
extern const QString NoToDate;          // "تا تاريخ مشخص نشده است"
} // namespace frame_text

// The query texts of the rights-based lists.
QString WarehouseRightsSql(qint32 userId, const QString& select = QStringLiteral("SELECT anbarsn,Dsc AS انبار From aAnbar"));
QString WarehouseTypeRightsSql(qint32 userId, const com::Currency& anbarSN, bool twoBlanks = false);

// Each dialog's variant of each step of the frame.
struct FrameVariant {
    enum class Step { Fonts, GridView, Version, DateBoxes, Warehouses, WarehouseTypes, TypeList, OwnLists, ThemeFix };
    enum class Source { None, Report, Lookup };
    // The grid views of step 2, all on gReportConn:
    //   Hidden            Vi_Report (CXViewer) in picGridRpt, below the client area: serves the Excel button
    //   Visible           Vi_Report (CXViewer) in picGridRpt, the dialog's result view
    //   Editable          Viewer (CXDataView, the editable data view) in picGrid, Init option 127;
    //                     the dialog's result view (dataView())
    //   HiddenAndVisible  Vi_Report hidden in picGridRpt, made first, then the visible CXViewer
    //                     of picGrid (visibleGrid()), whose query and Refresh are the dialog's own
    //   ViewerInPicGrid   only the visible CXViewer of picGrid (visibleGrid()), Init with the
    //                     host and an empty reference; the dialog's result view
    enum class Grid { None, Hidden, Visible, Editable, HiddenAndVisible, ViewerInPicGrid };
    enum class Dates {
        None,
        YearStartToToday,   // the first day of the current solar year to today
        YesterdayToToday,   // the month tables first, then yesterday to today
        ToDateOnly,         // both boxes made, only the to-box attached and filled (today)
        AttachedNoDefaults, // both attached, no values
        FiscalYearStart,    // gSysYear mod 100 followed by "/01/01", to today
    };
    enum class ListKind { List, Combo }; // list boxes, or the data combos dcbAnbarID / dcbNoeAnbarID
    enum class TypeList { None, TransactionsA, TransactionsARiali, TransactionsB, TransactionsC, TransactionsD,
                          ItemTypesView, ItemTypesTable };
    enum class Enter { KeyPreview, NextButton, None };
    enum class UnloadStep { Recordsets, Combos, DateBoxes, GridView };

    Grid grid = Grid::None;
    Dates dates = Dates::YearStartToToday;
    Source warehouses = Source::Report;
    ListKind warehouseKind = ListKind::List;
    bool noAccessCheck = false;
    bool secondNoAccessText = false;       // FrmTaf_Gardesh
    Source warehouseTypes = Source::Report;
    bool warehouseTypesTwoBlanks = false;  // fFilterRCount
    TypeList typeList = TypeList::None;
    Source typeListSource = Source::Report;
    bool themeFix = true;
    Enter enter = Enter::KeyPreview;
    QString cancelButton = QStringLiteral("cmdClose"); // cmdExit in the general warehouse reports
    std::vector<Step> order = {Step::Fonts, Step::GridView, Step::Version, Step::DateBoxes, Step::Warehouses,
                               Step::WarehouseTypes, Step::TypeList, Step::OwnLists, Step::ThemeFix};
    std::vector<UnloadStep> unloadOrder = {UnloadStep::Recordsets, UnloadStep::Combos, UnloadStep::DateBoxes};
};

class ReportDialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit ReportDialogFrame(FrameVariant variant, QWidget* parent = nullptr);
    ~ReportDialogFrame() override;

    const FrameVariant& variant() const { return variant_; }

    // Form_Load: the steps of the variant in its order (the theme fix always last). A failing
    // step stops the load with its error.
    void load();
    bool isLoaded() const { return loaded_ && !unloaded_; }
    bool isUnloaded() const { return unloaded_; }
    // Unloads: the unload steps, the dialog's own (unloadOwn), then the instance is destroyed.
    void unload();

    // ---- key tables and key lists --------------------------------------------------------
    const QList<com::Currency>& warehouseKeys() const { return anbarKeys_; }
    const QList<com::Currency>& warehouseTypeKeys() const { return noeAnbarKeys_; }
    const QList<qint16>& transactionKeys() const { return tarakoneshKeys_; } // variants A, C, D
    const QStringList& itemTypeCodes() const { return noeKalaCodes_; }     // from V_aNoeKala
    const QList<com::Currency>& itemTypeKeys() const { return kalaTypeKeys_; } // from aNoeKala

    // Algorithm of the key lists: every item when none is selected (everyWhenNone), else the
    // selected ones; " , " before each key, the first two characters dropped.
    static QString KeyList(const controls::ListBox* list, const QStringList& keys, bool everyWhenNone = true);
    static QString KeyList(const controls::ListBox* list, const QList<com::Currency>& keys, bool everyWhenNone = true);
    // The captions in the same way.
    static QString CaptionList(const controls::ListBox* list, bool everyWhenNone = true);
    QString warehouseKeyList() const;
    QString warehouseTypeKeyList() const;
    QString transactionKeyList(bool everyWhenNone = true) const;
    // "column IN (keys)", or a condition no row meets when the key list is empty.
    static QString InList(const QString& column, const QString& keyList);
    static bool hasKeys(const QString& keyList) { return !keyList.trimmed().isEmpty(); }

    // ---- date boxes ------------------------------------------------------------------------
    com::ObjectPtr fromDateBox() const { return fromBox_; }
    com::ObjectPtr toDateBox() const { return toBox_; }
    QString fromDateValue() const; // yymmdd, "" when absent
    QString toDateValue() const;
    QString fromDateText() const;  // as displayed
    QString toDateText() const;
    // The period check: when the years (the first two characters) of the two values differ,
    // "سال در تاريخ گزارش گيري يكي نيست " with PeriodYearsFlags, titled with the dialog's
    // caption, and false. Without arguments it checks the date boxes' values.
    bool checkPeriod();
    bool checkPeriod(const QString& from, const QString& to);
    // The checked values of the date boxes (checkedDate of dialog_services.h): yymmdd, "" for a
    // blank box where blank is Allowed; anything else throws InputRefused naming the box, so a
    // guarded handler stops before its query.
    QString checkedFromDate(Blank blank, const QString& fieldName = frame_text::FromDateField) const;
    QString checkedToDate(Blank blank, const QString& fieldName = frame_text::ToDateField) const;
    // The grid dialogs' filter check: a line (text and CR LF) for each of no warehouse chosen,
    // no warehouse type chosen and a blank to-box, in this order; "" when nothing is missing.
    // A to date that does not exist is refused on its own (InputRefused); toDate gets the
    // checked to date (yymmdd, trimmed).
    QString missingFilters(const controls::ListBox* warehouses, const controls::ListBox* types, QString& toDate) const;

    // ---- guarded handlers ----------------------------------------------------------------------
    // The button's clicked runs the handler inside runGuarded (dialog_services.h): a failure is
    // a Persian message with its reason, the pointer back, the choices kept.
    void onClick(QAbstractButton* button, std::function<void()> handler,
                 const QString& failureCaption = dialog_text::Failed);

    // ---- the grid view and the Excel button ----------------------------------------------
    const std::shared_ptr<CXViewer>& viReport() const { return viReport_; }
    const std::shared_ptr<CXDataView>& dataView() const { return dataView_; }  // Grid::Editable
    const std::shared_ptr<CXViewer>& visibleGrid() const { return visibleGrid_; } // Grid::HiddenAndVisible
    struct ExcelFlow {
        // The dialog's report query; an empty result (std::nullopt) means there is nothing to
        // run (an empty key list): the grid keeps no rows and the no-rows path follows.
        std::function<std::optional<db::Recordset>()> query; // empty: save the grid as it is
        QString filter = QStringLiteral("Excel Format (*.xls)|*.xls|");
        bool noRowsMessage = true;
    };
    // The Excel flow, with the hourglass on the dialog while it works, guarded: a failing
    // query or save is shown as a Persian message (false), the pointer restored, no file
    // message, the grid and choices as they were.
    bool runExcel(const ExcelFlow& flow);

    // ---- helpers for the dialogs' own controls ---------------------------------------------
    // Binds a data combo through a connection object (gReportConn or gLookupConn); the
    // binding is released at unload through gReportConn's UnboundComponent.
    void bindCombo(controls::DataCombo* combo, FrameVariant::Source through, const QString& rowSource,
                   const QString& boundColumn, const QString& listColumn, const QVariantList& more = {});
    template <class T>
    T* control(const QString& name) const { return findChild<T*>(name); }

Q_SIGNALS:
    void unloaded();

protected:
    // The dialog's own lists and data combos (step 8).
    virtual void loadOwnLists() {}
    // The dialog's own unload work, after the frame's unload steps.
    virtual void unloadOwn() {}
    // Form_KeyPress with key preview: the key code of the pressed character, set to 0 to
    // swallow it. The frame's handler turns Enter (13) into Tab.
    virtual void Form_KeyPress(int& keyAscii);

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // The first show, its layout done, sets the reading tab order (setReadingTabOrder).
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Sends one Tab key press to the focused control of the active window, without waiting.
    void sendTab();

private:
    void runStep(FrameVariant::Step step);
    void excelUnguarded(const ExcelFlow& flow);
    void stepGridView();
    void stepVersion();
    void stepDates();
    void stepWarehouses();
    void stepWarehouseTypes();
    void stepTypeList();
    void stepThemeFix();
    void wireButtons();
    db::Recordset openList(FrameVariant::Source source, const QString& sql, bool execute = false);

    FrameVariant variant_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool closeWired_ = false;
    bool tabOrdered_ = false;
    bool reorderPending_ = false;
    com::ObjectPtr fromBox_, toBox_;
    QList<com::Currency> anbarKeys_, noeAnbarKeys_, kalaTypeKeys_;
    QList<qint16> tarakoneshKeys_;
    QStringList noeKalaCodes_;
    std::vector<db::Recordset> listRecordsets_;
    QList<QPointer<controls::DataCombo>> boundCombos_;
    std::shared_ptr<CXViewer> viReport_;
    std::shared_ptr<CXDataView> dataView_;
    std::shared_ptr<CXViewer> visibleGrid_;
};

// The hourglass on a widget for the lifetime of the guard.
class Hourglass {
public:
    explicit Hourglass(QWidget* widget);
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    QPointer<QWidget> widget_;
    bool had_ = false;
    QCursor* previous_ = nullptr;
};

// The calling thread's shared instance of a dialog class.
template <class T>
class SharedDialog {
public:
    // The loaded instance, or nullptr.
    static T* loaded()
    {
        T* p = slot();
        return p && p->isLoaded() ? p : nullptr;
    }
    // Shows the instance modeless, creating and loading it when it is not loaded; a loaded
    // one comes forward as it is. owner becomes the Qt parent (a window above it).
    static T& show(QWidget* owner = nullptr)
    {
        T* p = loaded();
        if (!p) {
            auto* made = new T();
            if (owner)
                made->setParent(owner, made->windowFlags() | Qt::Window);
            slot() = made;
            try {
                made->load();
            } catch (...) {
                slot() = nullptr;
                delete made;
                throw;
            }
            p = made;
        }
        p->show();
        p->raise();
        p->activateWindow();
        return *p;
    }

private:
    static QPointer<T>& slot()
    {
        static thread_local QPointer<T> instance;
        return instance;
    }
};

// The report manager's entry for a dialog built on the frame.
template <class T>
ReportDialog sharedDialogEntry()
{
    ReportDialog d;
    d.show = [](QWidget* owner) { SharedDialog<T>::show(owner); };
    return d;
}

} // namespace zt::core
