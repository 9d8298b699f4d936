#pragma once
// CSystem (ProgID "Kestrum.CSystem"): the in-house system object.
//
//   LogFileName, SetFileName (text), DateFormat (32-bit): kept as given.
//   MsgBox(prompt, buttons, title, help file, context): the message box of
//       platform/controls with the Windows flags; returns the VB result code. Help file and
//       context are accepted and not used.
//   ArrangeRightToLeft(form): lays the form out right to left (Qt::RightToLeft, which its
//       children inherit; layouts mirror).
//   ShamsiDate(date, format): format 0 the six characters yymmdd ("030101"), format 2 the
//       printed form yyyy/mm/dd ("1403/01/01"); any other format is refused.
//   NewDateCtrl: a new CDateCtrl. NewConnection(server, database, user, password): a new,
//       unopened CConnection.
//   Done: releases it; later calls still work.

#include "platform/com/object.h"

#include <QDate>
#include <QString>

#include <memory>

class QWidget;

namespace zt::inhouse {

class CConnection;
class CDateCtrl;

class CSystem : public com::Object {
public:
    static constexpr const char* ProgId = "Kestrum.CSystem";
    CSystem() = default;
    CSystem(const CSystem&) = delete; // the member table refers to this object
    CSystem& operator=(const CSystem&) = delete;
    QString className() const override { return QStringLiteral("CSystem"); }

    QString logFileName() const { return logFile_; }
    void setLogFileName(const QString& v) { logFile_ = v; }
    QString setFileName() const { return setFile_; }
    void setSetFileName(const QString& v) { setFile_ = v; }
    qint32 dateFormat() const { return dateFormat_; }
    void setDateFormat(qint32 v) { dateFormat_ = v; }

    int msgBox(const QString& prompt, int buttons = 0, const QString& title = {});
    void arrangeRightToLeft(QWidget* form);
    QString shamsiDate(const QDate& date, int format) const;
    std::shared_ptr<CDateCtrl> newDateCtrl();
    std::shared_ptr<CConnection> newConnection(const QString& server, const QString& database,
                                               const QString& user, const QString& password);
    void done() {}

protected:
    const QList<com::Member>& members() const override;

private:
    QString logFile_, setFile_;
    qint32 dateFormat_ = 0;
    mutable QList<com::Member> members_;
};

// Registers the in-house classes that are created by ProgID ("Kestrum.CSystem",
// "Kestrum.CViewer", "Kestrum.CDataView").
void registerClasses();

} // namespace zt::inhouse
