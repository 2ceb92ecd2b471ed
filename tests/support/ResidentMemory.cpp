/*
 * Reads the process's memory figures from Linux /proc files; each reader answers 0 when its file
 * cannot be opened or parsed.
 */
#include "ResidentMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vl::test {

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // statm counts in pages, so the second field is scaled by the page size in KB; 4096-byte pages
  // count 4 KB each.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKb() {
  long peak = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) {
        // VmHWM holds the peak resident size, already in kB.
        if (std::sscanf(line + 6, "%ld", &peak) != 1) peak = 0;
        break;
      }
    std::fclose(f);
  }
  return peak;
}

bool ResetPeakResident() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  // Writing 5 to clear_refs resets the peak. fclose can fail while flushing, so both results must
  // succeed.
  const bool written = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && written;
}

}  // namespace vl::test
