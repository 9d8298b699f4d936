// CSystem by ProgID and by member name: its settings, solar dates, messages and the objects
// it makes.

#include "platform/controls/message_box.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/date_ctrl.h"
#include "platform/inhouse/system.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// Registers the classes on each call, so a test can run alone or in any order without relying on
// another test having done it.
com::ObjectPtr makeSystem()
{
    inhouse::registerClasses();
    return com::Registry::create("Kestrum.CSystem");
}

TEST(CSystem, CreatedByProgIdKeepsItsSettings)
{
    com::ObjectPtr s = makeSystem();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->className(), QStringLiteral("CSystem"));
    s->put("LogFileName", "/var/log/anbar.log");
    s->put("SetFileName", "/etc/anbar.set");
    s->put("DateFormat", qint32(3));
    // Written as LogFileName and read as logfilename: member names match without regard to case.
    EXPECT_EQ(s->get("logfilename").toString(), QStringLiteral("/var/log/anbar.log"));
    EXPECT_EQ(s->get("SetFileName").toString(), QStringLiteral("/etc/anbar.set"));
    EXPECT_EQ(s->get("DateFormat").toInt(), 3);
    EXPECT_THROW(s->call("NoSuchMember"), com::Error);
}

TEST(CSystem, ShamsiDateFormatsZeroAndTwo)
{
    com::ObjectPtr s = makeSystem();
    // 2024-03-20 is the first day of solar 1403. Format 0 gives two digits each for year, month
    // and day with nothing between: 03, 01, 01.
    EXPECT_EQ(s->call("ShamsiDate", {QDate(2024, 3, 20), 0}).toString(), QStringLiteral("030101"));
    // 1403 is a leap year, so 2025-03-20 is still day 30 of month 12 and not the first day of
    // 1404.
    EXPECT_EQ(s->call("ShamsiDate", {QDate(2025, 3, 20), 2}).toString(), QStringLiteral("1403/12/30"));
    // One minute before midnight stays on the same day: the time part is dropped, not rounded up.
    EXPECT_EQ(s->call("ShamsiDate", {QDateTime(QDate(2023, 3, 21), QTime(23, 59)), 0}).toString(), QStringLiteral("020101"));
    EXPECT_EQ(s->call("ShamsiDate", {QDate::currentDate(), 0}).toString().size(), 6);
    // Format 1 is refused with an error, and so is a text in place of a date value, even one in
    // ISO form.
    EXPECT_THROW(s->call("ShamsiDate", {QDate(2024, 3, 20), 1}), com::Error);
    EXPECT_THROW(s->call("ShamsiDate", {"2024-03-20", 0}), com::Error);
}

TEST(CSystem, MsgBoxGoesThroughTheSeamWithItsFlags)
{
    // Stands in for the real box while in scope, so no window waits for a user. The answer has to
    // be set before the call that consumes it.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    box->answer(controls::vbCancel);
    com::ObjectPtr s = makeSystem();
    const QVariant r = s->call("MsgBox", {QStringLiteral("گزارشي موجود نيست"), 0x100040 | controls::vbOKCancel,
                                          "EXCEL", com::missing(), com::missing()});
    EXPECT_EQ(r.toInt(), controls::vbCancel);
    s->call("MsgBox", {QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "), 0x180000});
    // An assertion, because the lines below index both entries.
    ASSERT_EQ(box->shown().size(), 2);
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
    EXPECT_EQ(box->shown()[0].layout.icon, controls::MsgBoxIcon::Information);
    EXPECT_TRUE(box->shown()[1].layout.rightToLeft);
    EXPECT_TRUE(box->shown()[1].layout.alignRight);
    EXPECT_EQ(box->shown()[1].request.title, QString());
}

TEST(CSystem, ArrangeRightToLeftMirrorsTheFormLayout)
{
    com::ObjectPtr s = makeSystem();
    QWidget form;
    // The layout is installed on the form and the labels become its children, so they are
    // destroyed with the form and need no delete.
    auto* layout = new QHBoxLayout(&form);
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    layout->addWidget(first);
    layout->addWidget(second);
    form.resize(400, 50);
    form.show();
    s->call("ArrangeRightToLeft", {QVariant::fromValue<QWidget*>(&form)});
    // Recomputes the positions at once; without it the x() values compared below could still be
    // those of the left-to-right arrangement.
    form.layout()->activate();
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(second->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(first->x(), second->x()); // the first control now stands at the right
    EXPECT_THROW(s->call("ArrangeRightToLeft", {QVariant()}), com::Error);
}

TEST(CSystem, MakesDateControlsAndUnopenedConnections)
{
    com::ObjectPtr s = makeSystem();
    com::ObjectPtr date = com::toObject(s->call("NewDateCtrl"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->className(), QStringLiteral("CDateCtrl"));
    // The first object is still held in date, so a different pointer proves that each call makes a
    // new one.
    EXPECT_NE(com::toObject(s->call("NewDateCtrl")), date);
    com::ObjectPtr conn = com::toObject(s->call("NewConnection", {"srv", "Anbar", "user", "pw"}));
    ASSERT_TRUE(conn);
    // The settings are read through the concrete class, which shows that the four arguments arrive
    // in the order server, database, user, password.
    auto* c = dynamic_cast<inhouse::CConnection*>(conn.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->serverName(), QStringLiteral("srv"));
    EXPECT_EQ(c->databaseName(), QStringLiteral("Anbar"));
    EXPECT_EQ(c->userId(), QStringLiteral("user"));
    EXPECT_EQ(c->password(), QStringLiteral("pw"));
    s->call("Done");
}

} // namespace
