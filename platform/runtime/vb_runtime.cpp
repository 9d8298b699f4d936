/*
 * Number reading and small numeric helpers with Visual Basic semantics. Val() maps Persian and
 * Arabic digits to ASCII, then either hands an "&" prefix to radixNumber() or gathers the leading
 * number into a buffer for std::from_chars. Blanks between the characters are skipped and reading
 * stops at the first character that does not fit, so trailing text is ignored. Results too large
 * are reported through raiseOverflow(), as they are by Int16Counter.
 */
#include "platform/runtime/vb_runtime.h"

#include <charconv>
#include <limits>

namespace zt::com {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// "&H1F" / "&O17" from position i (just after the "&").
double radixNumber(const QString& t, qsizetype i)
{
    int radix = 0;
    for (; i < t.size(); ++i) {
        if (isValBlank(t[i]))
            continue;
        const QChar c = t[i].toUpper();
        radix = c == u'H' ? 16 : c == u'O' ? 8 : 0;
        ++i;
        break;
    }
    if (radix == 0)
        return 0;
    quint64 v = 0;
    for (; i < t.size(); ++i) {
        if (isValBlank(t[i]))
            continue;
        const QChar c = t[i].toUpper();
        // A character that is no hexadecimal digit gets 99, which exceeds either radix and ends
        // the number. In octal, 8 and 9 end it too, so "&O18" reads as 1.
        const int d = isDigit(c) ? c.unicode() - '0' : c >= u'A' && c <= u'F' ? c.unicode() - 'A' + 10 : 99;
        if (d >= radix)
            break;
        v = v * quint64(radix) + quint64(d);
        if (v > 0xFFFFFFFFull)
            raiseOverflow();
    }
    // Up to four hexadecimal digits' worth is read as a signed 16-bit value, anything larger as
    // signed 32-bit: "&HFFFF" is -1, "&H10000" is 65536 and "&HFFFFFFFF" is -1.
    if (v <= 0xFFFF)
        return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

} // namespace

bool isPersianOrArabicDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669);
}

QString latinDigits(const QString& text)
{
    // Each digit is replaced in place, so length and positions match the input.
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
    }
    return out;
}

QString trimValBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isValBlank(text[begin]))
        ++begin;
    while (end > begin && isValBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

double Val(const QString& typed)
{
    const QString text = latinDigits(typed);
    // Gather the characters of the leading number, then read them in the C locale.
    QByteArray number;
    qsizetype i = 0;
    while (i < text.size() && isValBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'&')
        return radixNumber(text, i + 1);
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number.append(char(text[i++].unicode()));
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Blanks inside the number are dropped: "1 234.5" reads as 1234.5.
        if (isValBlank(c))
            continue;
        if (isDigit(c))
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
        number.append(char(c.unicode()));
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it: "1E" and "1E+" read as 1.
    if (i < text.size() && QStringLiteral("EeDd").contains(text[i])) {
        // The letter is written as "e" whichever was typed, because std::from_chars does not know
        // the "D" form.
        QByteArray exponent("e");
        qsizetype j = i + 1;
        while (j < text.size() && isValBlank(text[j]))
            ++j;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            exponent.append(char(text[j++].unicode()));
        bool expDigits = false;
        for (; j < text.size() && (isDigit(text[j]) || isValBlank(text[j])); ++j) {
            if (isDigit(text[j])) {
                exponent.append(char(text[j].unicode()));
                expDigits = true;
            }
        }
        if (expDigits)
            number.append(exponent);
    }
    double v = 0;
    // std::from_chars accepts a leading minus but not a plus.
    const char* begin = number.constData() + (number.startsWith('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, number.constData() + number.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: too large is Overflow, too small reads as 0.
        const qsizetype e = number.indexOf('e');
        const QByteArray mantissa = number.left(e < 0 ? number.size() : e);
        qsizetype intDigits = 0;
        // Counts integer digits from the first non-zero one. Added to the exponent this gives the
        // order of magnitude: "1e400" gives 401 and overflows, "1e-400" gives -399 and reads as 0.
        for (char c : mantissa.left(mantissa.indexOf('.') < 0 ? mantissa.size() : mantissa.indexOf('.')))
            if (c >= '1' && c <= '9' ? true : (intDigits > 0 && c == '0'))
                ++intDigits;
        const qint64 magnitude = intDigits + (e < 0 ? 0 : number.mid(e + 1).toLongLong());
        if (magnitude > 0)
            raiseOverflow();
        return 0;
    }
    return v;
}

double Val(const QVariant& value)
{
    return Val(isString(value) ? value.toString() : toText(value));
}

QString CStr(double value)
{
    return doubleText(value);
}

Int16Counter& Int16Counter::operator+=(int n)
{
    // The sum is formed in 64 bits so that it cannot wrap before the range check: 32767 plus 1 is
    // seen as 32768 and raises overflow.
    const qint64 sum = qint64(value_) + n;
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        raiseOverflow();
    value_ = qint16(sum);
    return *this;
}

} // namespace zt::com
