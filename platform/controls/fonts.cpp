#include "platform/controls/fonts.h"

#include <QFont>
#include <QStringList>

#include <mutex>

namespace zt::controls {

void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic")};
        const QStringList naskh{QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("DejaVu Sans")};
        for (const char* face : {"Tahoma", "TAHOMA"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        for (const char* face : {"Traffic", "Koodak", "Nazanin", "Titr", "B Nazanin", "B Traffic", "B Titr",
                                 "B Koodak", "Zar", "B Zar", "Lotus", "B Lotus", "Yekan", "B Yekan"})
            QFont::insertSubstitutions(QString::fromLatin1(face), naskh);
    });
}

} // namespace zt::controls
