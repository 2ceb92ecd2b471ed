/*
 * Implements the row loops of PixelLoops.h with GCC/Clang vector extensions. Each loop takes four
 * Color32 pixels per step as one 16-byte vector, then finishes the remaining pixels one at a time.
 * Every vector load and store copies through memcpy, so the row pointers need no vector alignment.
 */
#include "platform/effects/PixelLoops.h"

#include <cstring>

namespace vl {

namespace {

using V4u32 = std::uint32_t __attribute__((vector_size(16)));
using V16u8 = std::uint8_t __attribute__((vector_size(16)));
using V16u16 = std::uint16_t __attribute__((vector_size(32)));

// The memcpy copy avoids alignment and aliasing rules for the pixel and turn arrays; Store below
// does the same in reverse.
template <typename V, typename T>
V Load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V, typename T>
void Store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

void SelectRow(Color32* out, const Color32* stale, const Color32* fresh, const std::uint32_t* turns,
               std::uint32_t shown, int count) {
  int i = 0;
  const V4u32 limit = {shown, shown, shown, shown};
  for (; i + 4 <= count; i += 4) {
    // A vector comparison gives all ones in lanes where it holds and zero elsewhere, so the masks
    // below pick fresh or stale per pixel without a branch.
    const V4u32 mask = reinterpret_cast<V4u32>(Load<V4u32>(turns + i) < limit);
    Store(out + i, (Load<V4u32>(fresh + i) & mask) | (Load<V4u32>(stale + i) & ~mask));
  }
  for (; i < count; ++i) out[i] = turns[i] < shown ? fresh[i] : stale[i];
}

void GatherRow(Color32* out, const Color32* src, const int* columns, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // Four loads, one store.
    const V4u32 v = {src[columns[i]], src[columns[i + 1]], src[columns[i + 2]], src[columns[i + 3]]};
    Store(out + i, v);
  }
  for (; i < count; ++i) out[i] = src[columns[i]];
}

void BlendRow(Color32* out, const Color32* stale, const Color32* fresh, std::uint32_t alpha, int count) {
  const auto a = static_cast<std::uint16_t>(alpha);
  const auto na = static_cast<std::uint16_t>(256 - alpha);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // 255 * 256 fits in 16 bits, so the lanes never overflow.
    const V16u16 s = __builtin_convertvector(Load<V16u8>(stale + i), V16u16);
    const V16u16 f = __builtin_convertvector(Load<V16u8>(fresh + i), V16u16);
    const V16u16 mixed = (s * na + f * a) >> 8;
    Store(out + i, __builtin_convertvector(mixed, V16u8));
  }
  for (; i < count; ++i) {
    const std::uint32_t o = stale[i], n = fresh[i];
    // Red and blue sit in one word with 8-bit gaps, so each product fits its 16-bit slot without
    // carrying into the next.
    const std::uint32_t rb = (((o & 0x00FF00FFu) * na + (n & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
    // Green and alpha are multiplied down in the low bytes, and the mask keeps each product's high
    // byte, which equals the >> 8 result already shifted back into place.
    const std::uint32_t ag = (((o >> 8) & 0x00FF00FFu) * na + ((n >> 8) & 0x00FF00FFu) * a) & 0xFF00FF00u;
    out[i] = rb | ag;
  }
}

}  // namespace vl
