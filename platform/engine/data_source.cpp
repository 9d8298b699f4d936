/*
 * Looks up a column by asking the source for its names in index order, comparing them by the
 * database layer's rule.
 */
#include "platform/engine/data_source.h"

#include "platform/db/recordset.h"

namespace zt::engine {

bool columnNamesEqual(QStringView a, QStringView b)
{
    return db::fieldNamesEqual(a, b);
}

int DataSource::columnIndex(QStringView name) const
{
    const int n = columnCount();
    // When names repeat, the lowest index wins.
    for (int i = 0; i < n; ++i)
        if (columnNamesEqual(columnName(i), name))
            return i;
    return -1;
}

} // namespace zt::engine
