#include "platform/controls/fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QFont>
#include <QFontDatabase>

#include <mutex>

namespace zt::controls {

namespace {

const QString kFallback = QStringLiteral("DejaVu Sans");

QString& drawnFace()
{
    static QString face = kFallback;
    return face;
}

} // namespace

QStringList tahomaFiles()
{
    // The regular face only: the package's bold face draws its Latin digits and "/" from a
    // lighter, wider design ("02/ 03/ 04" in a bold date), so bold Tahoma is emboldened from
    // the regular face on screen, and reports draw it with DejaVu Sans Bold.
    return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")};
}

QString loadTahoma(const QStringList& files)
{
    // Application fonts need the font database of a graphical application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kFallback;
    bool loaded = false;
    for (const QString& file : files) {
        if (!QFile::exists(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma")))
            loaded = true;
    }
    return loaded ? QStringLiteral("Tahoma") : kFallback;
}

void installFontSubstitutions()
{
    // Tahoma's files load once a graphical application exists (a console program such as the
    // demo's table listing has none: it only gets the substitutions).
    static bool tahomaTried = false;
    if (!tahomaTried && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        tahomaTried = true;
        drawnFace() = loadTahoma(tahomaFiles());
    }
    static std::once_flag once;
    std::call_once(once, [] {
        // A substitution is used for a family that is not installed, and for the glyphs an
        // installed face lacks: with Tahoma loaded it only fills gaps.
        const QStringList sans{kFallback, QStringLiteral("Noto Sans Arabic")};
        // The Persian display faces take what Noto Naskh Arabic lacks (the minus sign, for
        // one) from Tahoma before Noto Sans Arabic: a negative figure then keeps the line of
        // its face instead of Noto Sans Arabic's, half again as tall.
        const QStringList naskh{QStringLiteral("Noto Naskh Arabic"), drawnFace(), QStringLiteral("Noto Sans Arabic"), kFallback};
        for (const char* face : {"Tahoma", "TAHOMA"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        for (const char* face : {"Traffic", "Koodak", "Nazanin", "Titr", "B Nazanin", "B Traffic", "B Titr",
                                 "B Koodak", "Zar", "B Zar", "Lotus", "B Lotus", "Yekan", "B Yekan"})
            QFont::insertSubstitutions(QString::fromLatin1(face), naskh);
    });
}

QString tahomaFace()
{
    installFontSubstitutions();
    return drawnFace();
}

} // namespace zt::controls
