#pragma once
// The inner loops of the effects, written once over short vectors (four pixels at a time) so that
// every build runs them in SIMD registers, with a plain loop for the last pixels of a row.

#include <cstdint>

#include "platform/Bitmap32.h"

namespace vl {

// out[i] := turns[i] < shown ? fresh[i] : stale[i], for i < count.
void SelectRow(Color32* out, const Color32* stale, const Color32* fresh, const std::uint32_t* turns,
               std::uint32_t shown, int count);

// out[i] := src[columns[i]], for i < count.
void GatherRow(Color32* out, const Color32* src, const int* columns, int count);

// Each channel of out[i] := (stale * (256 - alpha) + fresh * alpha) >> 8, alpha in 0..256.
void BlendRow(Color32* out, const Color32* stale, const Color32* fresh, std::uint32_t alpha, int count);

}  // namespace vl
