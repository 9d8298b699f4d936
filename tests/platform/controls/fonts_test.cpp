// "Tahoma" is drawn with Tahoma's own files where they are installed, with the fallback where
// they are not.

#include "platform/controls/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace zt::controls;

TEST(Fonts, TahomaResolvesToItsOwnFilesOrToTheFallback)
{
    // Files that are not there leave the fallback in place.
    EXPECT_EQ(loadTahoma({QStringLiteral("/nonexistent/tahoma.ttf")}), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(loadTahoma({}), QStringLiteral("DejaVu Sans"));

    installFontSubstitutions();
    const bool installed = QFile::exists(tahomaFiles().front());
    EXPECT_EQ(tahomaFace(), installed ? QStringLiteral("Tahoma") : QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), tahomaFace());
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), tahomaFace());
    if (installed) {
        EXPECT_TRUE(QFontInfo(bold).bold());
    }
}
