// Every dialog the host opens by key, on the sample database, in a host whose application is
// left to right (as these tests' application is): it draws exactly as in a right-to-left
// application, and the keyboard walks it as a clerk reads it.

#include "core/report_dialog.h"
#include "core/report_manager.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "tests/support/host/report_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zt;

namespace {

// The 23 keys of GetReport and the further report names of the general report dialog.
QStringList everyKey()
{
    QStringList keys;
    for (const core::ReportKey& k : core::kReportKeys)
        keys << QString::fromLatin1(k.key);
    keys << QStringLiteral("MojoodieKala") << QStringLiteral("MojoodiAVBSN") << QStringLiteral("Kardex")
         << QStringLiteral("TahvilBeAnbar") << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("2")
         << QStringLiteral("3");
    return keys;
}

core::ReportDialogFrame* openedDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<core::ReportDialogFrame*>(w); d && d->isVisible() && d->isLoaded())
            return d;
    return nullptr;
}

core::ReportDialogFrame* open(const QString& key)
{
    test::Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                               {com::currency(com::Currency()), key, QString()});
    core::ReportDialogFrame* d = openedDialog();
    if (d) {
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
    }
    return d;
}

void close(core::ReportDialogFrame* d)
{
    if (d)
        d->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::Host::instance().setWarehouse(QStringLiteral("1.101"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void TearDown() override
    {
        if (core::ReportDialogFrame* d = openedDialog())
            close(d);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    controls::ScopedSeam<controls::ScriptedMessageBox> boxes;
};

QImage render(const QString& key)
{
    core::ReportDialogFrame* d = open(key);
    if (!d)
        return {};
    const QImage image = d->grab().toImage();
    close(d);
    return image;
}

} // namespace

// Buttons, check boxes, option buttons, frame titles and combo boxes read right to left in a
// left-to-right application too: each dialog draws exactly as it draws in a right-to-left one.
TEST_F(Dialogs, EveryDialogReadsRightToLeftInALeftToRightHost)
{
    ASSERT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    QStringList differ;
    for (const QString& key : everyKey()) {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        if (core::ReportDialogFrame* d = open(key)) {
            test::saveWidgetScreenshot(d, QStringLiteral("dialog_ltr_host_") + key + QStringLiteral(".png"));
            close(d);
        }
        const QImage inLtr = render(key);
        QApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage inRtl = render(key);
        ASSERT_FALSE(inLtr.isNull()) << key.toStdString() << " did not open";
        if (inLtr != inRtl)
            differ << key;
    }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u' ').toStdString();
}

namespace {

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString n = w->objectName();
    for (const QWidget* p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            n = p->objectName() + QStringLiteral("/") + QString::fromLatin1(w->metaObject()->className());
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// The controls the keyboard can reach: shown, enabled, taking the focus by Tab.
QList<QWidget*> tabStops(QWidget* dialog)
{
    QList<QWidget*> stops;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || w->window() != dialog)
            continue;
        // A group of option buttons is one stop (Tab reaches one of them, the arrows move
        // within): it stands for itself by its first button shown.
        if (auto* option = qobject_cast<QRadioButton*>(w); option && option->autoExclusive()) {
            bool first = true;
            for (auto* sibling : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                if (sibling == option)
                    break;
                if (sibling->autoExclusive() && sibling->isVisibleTo(dialog) && sibling->isEnabled())
                    first = false;
            }
            if (!first)
                continue;
        }
        stops << w;
    }
    return stops;
}

// The focus after each press of key, from the focus the dialog has, until it comes back to it
// (at most `limit` presses).
QList<QWidget*> walk(Qt::Key key, int limit)
{
    QWidget* start = QApplication::focusWidget();
    QList<QWidget*> seen{start};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (now == start)
            return seen;
        seen << now;
    }
    return seen;
}

QString names(const QList<QWidget*>& ws)
{
    QStringList n;
    for (QWidget* w : ws)
        n << nameOf(w);
    return n.join(QStringLiteral(" > "));
}

bool isButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w) != nullptr; }

} // namespace

// Tab walks every control once and comes back; the buttons come after every filter, OK first
// among them; a grid is left by Tab and Shift+Tab without its current row moving; Shift+Tab
// walks the same way back. The dialog opens on a filter, not on a button.
TEST_F(Dialogs, TabWalksEveryFilterBeforeOkAndLeavesGrids)
{
    for (const QString& key : everyKey()) {
        SCOPED_TRACE(key.toStdString());
        core::ReportDialogFrame* d = open(key);
        ASSERT_NE(d, nullptr);
        QWidget* start = QApplication::focusWidget();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->window(), d);
        EXPECT_FALSE(isButton(start)) << "opens on " << nameOf(start).toStdString();

        // The Excel button's hidden grid is no box of the dialog and no tab stop.
        using G = core::FrameVariant::Grid;
        if (d->variant().grid == G::Hidden || d->variant().grid == G::HiddenAndVisible) {
            auto* hidden = d->findChild<QWidget*>(QStringLiteral("picGridRpt"));
            ASSERT_NE(hidden, nullptr);
            EXPECT_FALSE(hidden->isVisibleTo(d));
        }

        QHash<QTableView*, QModelIndex> current;
        for (auto* v : d->findChildren<QTableView*>())
            current.insert(v, v->currentIndex());

        const QList<QWidget*> stops = tabStops(d);
        const QList<QWidget*> forward = walk(Qt::Key_Tab, int(stops.size()) + 5);
        ASSERT_LE(forward.size(), stops.size()) << "Tab does not come back: " << names(forward).toStdString();
        for (QWidget* s : stops) {
            bool reached = forward.contains(s);
            if (auto* option = qobject_cast<QRadioButton*>(s); option && option->autoExclusive())
                for (QWidget* w : forward)
                    reached = reached || (qobject_cast<QRadioButton*>(w) && w->parentWidget() == s->parentWidget());
            EXPECT_TRUE(reached) << nameOf(s).toStdString() << " is never reached: " << names(forward).toStdString();
        }
        // From OK on: the buttons, then the filters.
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("cmdTaeed"));
        if (!ok)
            ok = d->findChild<QPushButton*>(QStringLiteral("cmdReport"));
        const qsizetype at = forward.indexOf(ok);
        ASSERT_GE(at, 0) << names(forward).toStdString();
        QList<QWidget*> fromOk = forward.mid(at) + forward.mid(0, at);
        qsizetype buttons = 0;
        while (buttons < fromOk.size() && isButton(fromOk[buttons]))
            ++buttons;
        for (qsizetype i = buttons; i < fromOk.size(); ++i)
            EXPECT_FALSE(isButton(fromOk[i])) << nameOf(fromOk[i]).toStdString() << " among the filters: "
                                              << names(fromOk).toStdString();

        const QList<QWidget*> back = walk(Qt::Key_Backtab, int(stops.size()) + 5);
        QList<QWidget*> expectedBack{forward.first()};
        for (qsizetype i = forward.size() - 1; i > 0; --i)
            expectedBack << forward[i];
        EXPECT_EQ(names(back), names(expectedBack));

        for (auto it = current.begin(); it != current.end(); ++it)
            EXPECT_EQ(it.key()->currentIndex(), it.value()) << nameOf(it.key()).toStdString() << " moved its row";
        close(d);
    }
}

// A period across two years is refused before any query: the message with buttons 0x180000
// (OK only, no icon, right-aligned, right to left) titled with the dialog's caption.
TEST_F(Dialogs, APeriodAcrossTwoYearsIsRefusedTitledWithTheDialogsCaption)
{
    for (const char* key : {"HazineHaml", "ViewKardexKalaNew", "KardexRialiKala", "ViewSarjam", "ViewSarjamRiali"}) {
        SCOPED_TRACE(key);
        core::ReportDialogFrame* d = open(QString::fromLatin1(key));
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(QStringLiteral("02/06/01"));
        d->findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(QStringLiteral("03/01/15"));
        boxes->clear();
        const auto calls = test::Host::instance().calls->size();
        const auto executed = test::Host::instance().reportConnection().executed.size();
        d->findChild<QPushButton*>(QStringLiteral("cmdTaeed"))->click();
        QApplication::processEvents();
        ASSERT_EQ(boxes->shown().size(), 1);
        const controls::MsgBoxRequest& r = boxes->shown()[0].request;
        EXPECT_EQ(r.prompt, core::frame_text::PeriodYears);
        EXPECT_EQ(r.flags, 0x180000);
        EXPECT_FALSE(d->windowTitle().isEmpty());
        EXPECT_EQ(r.title, d->windowTitle());
        EXPECT_EQ(boxes->shown()[0].layout.icon, controls::MsgBoxIcon::None);
        EXPECT_EQ(test::Host::instance().calls->size(), calls);
        EXPECT_EQ(test::Host::instance().reportConnection().executed.size(), executed);
        close(d);
    }
}
