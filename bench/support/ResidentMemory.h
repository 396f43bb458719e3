#pragma once

namespace cf {

// The process's resident memory in kilobytes, as the system counts it: what the soak watches
// for growth and the benchmarks report as a peak.
long ResidentKilobytes();

}  // namespace cf
