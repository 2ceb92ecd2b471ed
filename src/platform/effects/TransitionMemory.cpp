/*
 * Tunes glibc's allocator once per process through mallopt; with other C libraries the calls do
 * nothing.
 */
#include "platform/effects/TransitionMemory.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vl {

namespace {

void KeepBlocksUpTo(int blockBytes) {
  static std::once_flag once;
  // Only the first call's blockBytes applies; later calls with another screen size change nothing.
  std::call_once(once, [blockBytes] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, blockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#else
    (void)blockBytes;
#endif
  });
}

}  // namespace

int KeptBlockBytesFor(Point screen) {
  if (screen.X <= 0 || screen.Y <= 0) return kKeptBlockBytes;
  // A 1920x1080 screen gives 1920*1080*4*2 = 16,588,800 bytes, which is then clamped to the
  // kept-block limits.
  const std::int64_t twoPictures = std::int64_t{screen.X} * screen.Y * 4 * 2;
  return static_cast<int>(std::clamp<std::int64_t>(twoPictures, kLeastKeptBlockBytes, kKeptBlockBytes));
}

void KeepTransitionMemory() {
  KeepBlocksUpTo(kKeptBlockBytes);
}

void KeepTransitionMemory(Point screen) {
  KeepBlocksUpTo(KeptBlockBytesFor(screen));
}

}  // namespace vl
