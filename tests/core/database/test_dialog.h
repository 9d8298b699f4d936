#pragma once
// A small report dialog built on the frame, as a report family builds its own: three lists,
// two date boxes, a number box, OK, Excel and close, a hidden grid. Its variant is chosen
// before it is made (nextVariant), so one class plays every row of the frame's table.

#include "core/report_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;

namespace zt::controls {
class ListBox;
}

namespace zt::test {

class FrameTestDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    FrameTestDialog();
    static core::FrameVariant& nextVariant();
    static core::FrameVariant standardVariant();

    controls::ListBox* lstAnbar;
    controls::ListBox* lstAnbarType;
    controls::ListBox* lstTarakonesh1;
    QLineEdit* txtFDate;
    QLineEdit* txtTDate;
    QLineEdit* txtFSanad;
    QPushButton* cmdTaeed;
    QPushButton* cmdExcel;
    QPushButton* cmdClose;

    // The Excel button's query; by default the documents of the chosen warehouses and types.
    std::function<std::optional<db::Recordset>()> excelQuery;
    QString documentsSql() const;
    int ownListsLoaded = 0;
    // The dialog's own unload work (a test makes it fail).
    std::function<void()> ownUnload;

protected:
    void loadOwnLists() override { ++ownListsLoaded; }
    void unloadOwn() override
    {
        if (ownUnload)
            ownUnload();
    }
};

// Connects the thread's shared state to the sample database: the system object, both
// connections (PostgreSQL), the user and the current warehouse.
void connectSharedState(qint32 userId, const QString& anbarSN);

} // namespace zt::test
