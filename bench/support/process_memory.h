#pragma once
// The process's memory as Linux reports it, for the benchmarks' memory figures.

namespace zt::bench {

// A "Key:" line of /proc/self/status in KiB (VmHWM:, VmRSS:, ...); -1 when it cannot be read.
long statusKiB(const char* key);

// Resets the peak resident size (VmHWM) to the current one (Linux 4.0 and later); false when
// the kernel refuses.
bool resetPeak();

} // namespace zt::bench
