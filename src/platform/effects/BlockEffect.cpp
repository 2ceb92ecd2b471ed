#include "platform/effects/BlockEffect.h"

#include <algorithm>
#include <numeric>

namespace vl {

namespace {

constexpr int kDefaultBlock = 20;
constexpr int kMaxBlock = 4096;

int BlockSide(int value) {
  return value >= 1 ? std::min(value, kMaxBlock) : kDefaultBlock;
}

}  // namespace

BlockEffect::BlockEffect(int style, int substyle, int blockWidth, int blockHeight)
    : blockWidth_(BlockSide(blockWidth)), blockHeight_(BlockSide(blockHeight)) {
  style_ = style >= 1 && style <= 3 ? style : 1;
  const int count = style_ == 1 ? 1 : style_ == 2 ? 8 : 4;
  substyle_ = substyle >= 1 && substyle <= count ? substyle : 1;
}

std::uint32_t BlockEffect::BuildTurns(int width, int height, int top, int bottom,
                                      std::span<std::uint32_t> turns) {
  const int cols = (width + blockWidth_ - 1) / blockWidth_;
  const int rows = (height + blockHeight_ - 1) / blockHeight_;
  const std::size_t blocks = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);

  // order[row * cols + col]: the block's place in the sequence.
  std::vector<std::uint32_t> order(blocks);
  if (style_ == 1) {
    // A fixed shuffle (the same in every run), so one block after the other in no visible order.
    std::vector<std::uint32_t> perm(blocks);
    std::iota(perm.begin(), perm.end(), 0u);
    for (std::size_t k = blocks; k > 1; --k)
      std::swap(perm[k - 1], perm[Hash(static_cast<std::uint32_t>(k), 0, 17) % k]);
    for (std::size_t k = 0; k < blocks; ++k) order[perm[k]] = static_cast<std::uint32_t>(k);
  } else {
    // Bands of blocks and the way the stroke runs along each band.
    bool horizontalBands = true, bandsForward = true, strokeForward = true;
    if (style_ == 2) {
      // 1 top-down/right, 2 bottom-up/left, 3 bottom-up/right, 4 top-down/left,
      // 5 left-right/down, 6 right-left/up, 7 right-left/down, 8 left-right/up.
      static constexpr bool kBandsForward[8] = {true, false, false, true, true, false, false, true};
      static constexpr bool kStrokeForward[8] = {true, false, true, false, true, false, true, false};
      horizontalBands = substyle_ <= 4;
      bandsForward = kBandsForward[substyle_ - 1];
      strokeForward = kStrokeForward[substyle_ - 1];
    } else {
      // 1 top-down, 2 bottom-up, 3 left-right, 4 right-left; the first stroke runs forward.
      horizontalBands = substyle_ <= 2;
      bandsForward = substyle_ % 2 == 1;
    }
    const int bands = horizontalBands ? rows : cols;
    const int along = horizontalBands ? cols : rows;
    for (int b = 0; b < bands; ++b) {
      const int band = bandsForward ? b : bands - 1 - b;
      const bool forward = style_ == 3 ? b % 2 == 0 : strokeForward;
      for (int a = 0; a < along; ++a) {
        const int pos = forward ? a : along - 1 - a;
        const int row = horizontalBands ? band : pos;
        const int col = horizontalBands ? pos : band;
        order[static_cast<std::size_t>(row) * cols + col] = static_cast<std::uint32_t>(b * along + a);
      }
    }
  }

  // More blocks than levels: neighbours in the sequence share a level.
  const auto levels = static_cast<std::uint32_t>(std::min<std::size_t>(blocks, kMaxLevels));
  const std::size_t divisor = (blocks + levels - 1) / levels;
  for (std::uint32_t& o : order) o = static_cast<std::uint32_t>(o / divisor);
  std::vector<int> colOf(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) colOf[static_cast<std::size_t>(x)] = x / blockWidth_;
  std::size_t i = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* rowOrder = order.data() + static_cast<std::size_t>(y / blockHeight_) * cols;
    for (int x = 0; x < width; ++x, ++i) turns[i] = rowOrder[colOf[static_cast<std::size_t>(x)]];
  }
  return levels;
}

}  // namespace vl
