// A host with every report dialog open while the database server stops and starts again: the
// next GetReport of every key opens its dialog and its OK button prints as it did before the
// restart, on both connections of the library (report and lookup), which sat idle meanwhile.
// The server is a private cluster of this program's own with the sample database; the shared
// test cluster is never touched.

#include "core/report_manager.h"
#include "platform/com/currency.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/controls/shell.h"
#include "platform/engine/preview.h"
#include "platform/inhouse/system.h"
#include "tests/support/host/report_host.h"
#include "tests/support/own_cluster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace zt;

namespace {

using test::OwnCluster;

// What pressing OK in a dialog did: the previews it opened and the messages it showed.
struct Outcome {
    int previews = 0;
    QStringList messages;
};

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

QList<engine::PreviewWindow*> previews()
{
    QList<engine::PreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<engine::PreviewWindow*>(w); p && p->isVisible())
            out << p;
    }
    return out;
}

void closePreviews()
{
    for (engine::PreviewWindow* p : previews())
        p->close();
    QCoreApplication::processEvents();
}

class Restart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new OwnCluster(QStringLiteral("restart"), 54393);
        ASSERT_TRUE(cluster->run({QStringLiteral("start")})) << cluster->output().toStdString();
        ASSERT_TRUE(cluster->run({QStringLiteral("create"), QStringLiteral("--db"), QStringLiteral("zentrove_restart"),
                                  QStringLiteral("--scale"), QStringLiteral("test"), QStringLiteral("--anchor"),
                                  qEnvironmentVariable("ZT_PGANCHOR", QStringLiteral("14031229"))}))
            << cluster->output().toStdString();
        qputenv("ZT_PGHOST", QFile::encodeName(cluster->socket()));
        qputenv("ZT_PGPORT", QByteArray::number(cluster->port()));
        qputenv("ZT_PGDATABASE", "zentrove_restart");
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }

    // GetReport of the key, then OK in the dialog it opened.
    Outcome printByKey(const core::ReportKey& k)
    {
        box->clear();
        closePreviews();
        try {
            manager->call(QStringLiteral("GetReport"), {com::currency(com::Currency()), QString::fromLatin1(k.key), QString()});
        } catch (const std::exception& e) {
            ADD_FAILURE() << k.key << ": GetReport failed: " << e.what();
            return {};
        }
        QWidget* dialog = topLevel(QString::fromLatin1(k.dialogClass));
        if (!dialog) {
            ADD_FAILURE() << k.key << ": the dialog did not open";
            return {};
        }
        auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("cmdTaeed"));
        if (!ok)
            ok = dialog->findChild<QAbstractButton*>(QStringLiteral("cmdReport"));
        if (!ok) {
            ADD_FAILURE() << k.key << ": no OK button";
            return {};
        }
        // The sample data's year, and a warehouse and a type where a dialog asks for them.
        const QString anchor = qEnvironmentVariable("ZT_PGANCHOR", QStringLiteral("14031229"));
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
            if (e->objectName() == QLatin1String("txtFDate"))
                e->setText(anchor.mid(2, 2) + QStringLiteral("/01/01"));
            else if (e->objectName() == QLatin1String("txtTDate"))
                e->setText(anchor.mid(2, 2) + QLatin1Char('/') + anchor.mid(4, 2) + QLatin1Char('/') + anchor.mid(6, 2));
        }
        for (controls::ListBox* l : dialog->findChildren<controls::ListBox*>()) {
            if (l->isVisible() && l->ListCount() > 0 && l->SelCount() == 0)
                l->setSelected(0, true);
        }
        // A modal window the OK button opens (a modal preview among them) is recorded and
        // closed, so that the test goes on.
        QTimer modal;
        QStringList modals;
        int modalPreviews = 0;
        QObject::connect(&modal, &QTimer::timeout, [&] {
            for (engine::PreviewWindow* p : previews()) {
                if (p->isModal()) {
                    ++modalPreviews;
                    p->close();
                }
            }
            if (QWidget* m = QApplication::activeModalWidget()) {
                modals << m->objectName();
                m->close();
            }
        });
        modal.start(100);
        ok->click();
        QCoreApplication::processEvents();
        modal.stop();
        Outcome out;
        out.previews = int(previews().size()) + modalPreviews;
        for (const auto& shown : box->shown())
            out.messages << shown.request.prompt;
        for (const QString& m : modals)
            out.messages << QStringLiteral("modal ") + m;
        closePreviews();
        return out;
    }

    static OwnCluster* cluster;
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedShell> shell;
    QTemporaryDir dir;
    test::HostObjects host;
    com::ObjectPtr manager;
};

OwnCluster* Restart::cluster = nullptr;

} // namespace

TEST_F(Restart, EveryKeyOpensAndPrintsAfterTheServerRestarted)
{
    inhouse::registerClasses();
    host = test::startHostObjects(dir);
    manager = test::startReportManager(host, *com::Currency::parse(QStringLiteral("1.101")));

    // Every dialog opened and printed once: its lists bound, both connections used. A few
    // dialogs find nothing to print in the sample data with these filters and say so; none
    // fails.
    std::map<std::string, Outcome> before;
    int printed = 0;
    for (const core::ReportKey& k : core::kReportKeys) {
        const Outcome o = printByKey(k);
        before[k.key] = o;
        printed += o.previews > 0 ? 1 : 0;
        for (const QString& m : o.messages)
            EXPECT_FALSE(m.startsWith(QStringLiteral("عمليات انجام نشد."))) << k.key << ": " << m.toStdString();
    }
    EXPECT_GE(printed, 15);

    // The server restarts under the open dialogs, then under closed ones (the next GetReport
    // loads the dialog again and binds its lists on the lookup connection): each time the next
    // GetReport of every key opens and prints as before, on connections that came back.
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "dialogs open" : "dialogs closed");
        if (!open) {
            for (const core::ReportKey& k : core::kReportKeys) {
                if (QWidget* d = topLevel(QString::fromLatin1(k.dialogClass)))
                    if (auto* close = d->findChild<QAbstractButton*>(QStringLiteral("cmdClose")))
                        close->click();
            }
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(cluster->run({QStringLiteral("stop")})) << cluster->output().toStdString();
        ASSERT_TRUE(cluster->run({QStringLiteral("start")})) << cluster->output().toStdString();
        for (const core::ReportKey& k : core::kReportKeys) {
            SCOPED_TRACE(k.key);
            const Outcome after = printByKey(k);
            EXPECT_EQ(after.previews, before[k.key].previews);
            EXPECT_EQ(after.messages, before[k.key].messages) << after.messages.join(u'|').toStdString();
        }
    }
    manager->call(QStringLiteral("Done"));
}
