/*
 * Takes a single figure from the process's own /proc entries or writes the peak reset there,
 * opening the file afresh on each call.
 */
#include "bench/support/process_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace zt::bench {

long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Matched as a line prefix and cut off by its length, so it needs its colon: "VmRSS" would
    // leave ":" in front of the number and give 0.
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace zt::bench
