/*
 * Scales the second field of statm, resident pages, to kilobytes; an unreadable file gives 0.
 */
#include "support/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace cf {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace cf
