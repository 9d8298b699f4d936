// Fuzzing what the dialogs read from what a user types: digit folding, Val, whole-number
// boxes, date boxes, combo keys and the leading number of a bound value. Any text is read or
// refused by the documented rule; the readers agree with each other; nothing crashes, hangs or
// throws anything but a refusal or Val's Overflow.

#include "core/conventions.h"
#include "core/dialog_services.h"
#include "platform/com/error.h"
#include "platform/controls/data_combo.h"
#include "platform/inhouse/date_ctrl.h"
#include "platform/inhouse/shamsi.h"
#include "platform/runtime/vb_runtime.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace zt;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Val, or nullopt when it fails with Overflow (any other failure ends the run).
std::optional<double> val(const QString& text)
{
    try {
        return com::Val(text);
    } catch (const com::Error& e) {
        require(e.code() == com::Error::Overflow);
        return std::nullopt;
    }
}

bool isFolded(QChar c) { return (c >= QChar(0x06F0) && c <= QChar(0x06F9)) || (c >= QChar(0x0660) && c <= QChar(0x0669)); }

void digitFolding(const QString& text)
{
    const QString folded = com::latinDigits(text);
    require(folded.size() == text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isFolded(text[i]))
            require(folded[i].isDigit() && folded[i].unicode() < 0x80 && com::isPersianOrArabicDigit(text[i]));
        else
            require(folded[i] == text[i] && !com::isPersianOrArabicDigit(text[i]));
    }
    require(com::latinDigits(folded) == folded);
}

void valAndWholeNumbers(const QString& text)
{
    const std::optional<double> v = val(text);
    const std::optional<double> folded = val(com::latinDigits(text));
    require(v.has_value() == folded.has_value());
    if (v)
        require(std::memcmp(&*v, &*folded, sizeof(double)) == 0);

    // A text a whole-number box accepts holds the number Val reads from it.
    bool blank = false;
    const std::optional<qint64> n = core::readWholeNumber(text, &blank);
    require(blank == com::trimValBlanks(com::latinDigits(text)).isEmpty());
    if (n) {
        require(!blank && *n >= 0);
        require(v && *v == double(*n));
    }
    const QString trimmed = com::trimValBlanks(text);
    require(trimmed.isEmpty() || (!com::isValBlank(trimmed.front()) && !com::isValBlank(trimmed.back())));
}

void dates(const QString& text, int currentYear)
{
    using K = inhouse::shamsi::TypedDate::Kind;
    const inhouse::shamsi::TypedDate d = inhouse::shamsi::readTypedDate(text, currentYear);
    require(d.kind == K::Valid || d.six.isEmpty());
    require((d.kind == K::Empty) == com::trimValBlanks(com::latinDigits(text)).isEmpty());
    if (d.kind == K::Valid) {
        // Six digits of a day that exists, read back as the year typed.
        static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
        require(six.match(d.six).hasMatch());
        const int yy = d.six.left(2).toInt(), mm = d.six.mid(2, 2).toInt(), dd = d.six.right(2).toInt();
        require(inhouse::shamsi::fullYear(yy, currentYear) == d.year);
        require(inhouse::shamsi::isValid(d.year, mm, dd));
        require(d.year >= inhouse::shamsi::firstHeldYear(currentYear) && d.year <= inhouse::shamsi::lastHeldYear(currentYear));
        const inhouse::shamsi::TypedDate again = inhouse::shamsi::readTypedDate(d.six, currentYear);
        require(again.kind == K::Valid && again.six == d.six);
        const QString shown = d.six.left(2) + u'/' + d.six.mid(2, 2) + u'/' + d.six.right(2);
        require(inhouse::shamsi::readTypedDate(shown, currentYear).six == d.six);
    }
    if (d.kind == K::YearNotHeld)
        require(inhouse::shamsi::fullYear(d.year % 100, currentYear) != d.year);
}

void dateBox(const QString& text)
{
    bool ok = false;
    const QString six = inhouse::CDateCtrl::parse(text, &ok);
    require(ok || six.isEmpty());
    require(!inhouse::CDateCtrl::yearNotHeld(text) || !ok);
    require(!inhouse::CDateCtrl::hintFor(text).isEmpty());
}

struct Combo {
    controls::DataCombo combo;
    QList<controls::DataCombo::Entry> entries;
    Combo()
    {
        auto entry = [](const char* text, const char* bound, const char* code) {
            controls::DataCombo::Entry e;
            e.text = QString::fromUtf8(text);
            e.bound = QString::fromUtf8(bound);
            e.code = QString::fromUtf8(code);
            return e;
        };
        entries = {entry("شركت پارس", "30", "12"), entry("كالاي ۱", "1.101", "0007"),
                   entry("انبار مركزي", "0012", "5"), entry("رديف ' ; --", "-4", "")};
        combo.setList(entries, QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"), QStringLiteral("Code"), {});
    }
};

void listedKeys(Combo& c, const QString& text)
{
    // Key texts compare as an equivalence: reflexive, symmetric, digits as the digits they show.
    require(controls::sameKeyText(text, text));
    require(controls::sameKeyText(text, com::latinDigits(text)));
    const qsizetype cut = text.indexOf(QChar(u'|'));
    if (cut >= 0) {
        const QString a = text.left(cut), b = text.mid(cut + 1);
        require(controls::sameKeyText(a, b) == controls::sameKeyText(b, a));
    }
    // The leading number of a bound value is plain number text.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    require(plain.match(core::LeadingNumberText(text)).hasMatch());
    // A combo's key is a listed entry's bound key, nothing for a blank combo, or a refusal.
    c.combo.setText(text);
    try {
        const QString key = core::listedKey(&c.combo, QStringLiteral("طرف حساب"), core::Blank::Allowed);
        bool listed = false;
        for (const controls::DataCombo::Entry& e : c.entries)
            listed = listed || e.bound == key;
        require(listed || key.isEmpty());
    } catch (const core::InputRefused& r) {
        require(r.field() == &c.combo && !r.message().isEmpty());
    }
}

// Kept to the end of the process and never destroyed: the fuzzer leaves through exit(), after
// Qt's thread data is gone.
QApplication* app = nullptr;
Combo* combo = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    combo = new Combo;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    digitFolding(text);
    valAndWholeNumbers(text);
    // Today's year decides what a two-digit year means: this year and the ends of the range.
    for (const int year : {1405, 1300 + (size ? data[0] : 0), 1449, 1450})
        dates(text, year);
    dateBox(text);
    listedKeys(*combo, text);
    return 0;
}
