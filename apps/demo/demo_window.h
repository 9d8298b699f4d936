#pragma once
// The demo host's main window, right to left: the signed-in user, company, fiscal year and
// current warehouse; the ten report names with what each needs (a document, SQL text, a
// stock-taking period, a procedure argument); the 23 report keys; the general warehouse
// report and the documents print dialog. Every error reaches the user in a Persian message
// box. Closing the window calls Done on the report manager.
//
// Object names (tests find the widgets by them): cmbAnbar, lstReportNames, lstAsnad,
// cmbDoreh, cmbShomaresh, chkFanFold, txtCommandText, txtArgument, txtFirstTag,
// cmdShowReport, lstReportKeys, cmdGetReport, cmdShowReportForm, cmdPrintAsnad, cmdExit.
//
// The keys whose report this version cannot show (unavailableNote) stand in the key list
// greyed, with the reason beside them, and are not opened.

#include "apps/demo/demo_host.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zt::demo {

class DemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit DemoWindow(std::unique_ptr<DemoHost> host, QWidget* parent = nullptr);
    ~DemoWindow() override;

    DemoHost& host() { return *host_; }

    // What the buttons do.
    void showSelectedReport();
    void openSelectedKey();
    // GetReport(0, key, ""), guarded as every call of the window.
    void openKey(const QString& key);
    // Chooses a name in the name list; false for a name the list does not hold.
    bool selectReportName(const QString& name);
    void openGeneralReport();
    void openPrintDialog(); // GetReport(0, "PrintAsnad", "")

Q_SIGNALS:
    // The window closed (after Done): the warehouse application ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void fillWarehouses();
    void fillDocuments();
    void fillPeriods();
    void nameChanged();
    void periodChanged();
    void warehouseChanged();
    void showError(const QString& text);
    template <class F> void guarded(F&& f);

    std::unique_ptr<DemoHost> host_;
    QList<Document> documents_;
    QList<Period> periods_;

    QComboBox* cmbAnbar_ = nullptr;
    QListWidget* lstReportNames_ = nullptr;
    QLabel* lblInput_ = nullptr;
    QLabel* lblAsnad_ = nullptr;
    QTableWidget* lstAsnad_ = nullptr;
    QLabel* lblDoreh_ = nullptr;
    QComboBox* cmbDoreh_ = nullptr;
    QLabel* lblShomaresh_ = nullptr;
    QComboBox* cmbShomaresh_ = nullptr;
    QCheckBox* chkFanFold_ = nullptr;
    QLabel* lblCommandText_ = nullptr;
    QPlainTextEdit* txtCommandText_ = nullptr;
    QLabel* lblArgument_ = nullptr;
    QLineEdit* txtArgument_ = nullptr;
    QLabel* lblFirstTag_ = nullptr;
    QLineEdit* txtFirstTag_ = nullptr;
    QPushButton* cmdShowReport_ = nullptr;
    QListWidget* lstReportKeys_ = nullptr;
    QPushButton* cmdGetReport_ = nullptr;
    QPushButton* cmdShowReportForm_ = nullptr;
    QPushButton* cmdPrintAsnad_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

// Signs in and builds the window; a failure to sign in is shown in a Persian message box
// and gives nullptr.
std::unique_ptr<DemoWindow> openDemoWindow(const HostSettings& settings);

} // namespace zt::demo
