// The screenshots of the dialogs for visual review: the tool draws them offscreen on the
// sample database into build/screenshots/.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(Screenshots, DialogAndGridAreDrawnForReview)
{
    const QString out = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    QProcess tool;
    tool.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    tool.start(QStringLiteral(ZT_DIALOG_SHOTS_BINARY), {out});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const char* name : {"report_dialog.png", "grid_view.png", "export_dialog.png"}) {
        QImage image(out + QLatin1Char('/') + QLatin1String(name));
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 100) << name;
    }
}
