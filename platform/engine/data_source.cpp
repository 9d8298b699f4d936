#include "platform/engine/data_source.h"

namespace zt::engine {

bool columnNamesEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x < 128 && y < 128 && (x | 0x20) == (y | 0x20) && ((x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
            continue;
        return false;
    }
    return true;
}

int DataSource::columnIndex(QStringView name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnNamesEqual(columnName(i), name))
            return i;
    return -1;
}

} // namespace zt::engine
