#include "platform/effects/MaskedEffect.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <list>
#include <mutex>
#include <thread>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"
#include "platform/effects/SharedWork.h"

namespace vl {

namespace {

constexpr int kStripeRows = 8;                   // rows per stripe of the turns' ranges
constexpr std::size_t kBands = 16;               // the order is sorted in about this many bands of levels
constexpr int kMaxWorkers = 4;                   // threads that build and sort the turns of one area
constexpr std::size_t kPixelsPerWorker = 32768;  // fewer pixels per thread are not worth one

std::atomic<std::uint64_t> tablesBuilt{0};

// How many bands of rows the turns of an area are built and sorted in, one per thread.
int WorkersFor(std::size_t pixels) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::clamp<std::size_t>(std::min(pixels / kPixelsPerWorker, cores), 1,
                                                  static_cast<std::size_t>(kMaxWorkers)));
}

}  // namespace

template <typename Job>
void MaskedEffect::ForEachBand(const Job& job) {
  if (alone_) {
    for (std::size_t b = 0; b < t_.Bands.size(); ++b) job(b);
    return;
  }
  RunShared(t_.Bands.size(), [&job](std::size_t b) { job(b); });
}

std::uint64_t MaskedEffect::TablesBuilt() {
  return tablesBuilt.load();
}

MaskedEffect::~MaskedEffect() {
  KeepTables();
}

void MaskedEffect::OnPrepare() {
  shown_ = 0;
  KeepTables();
  const Rect& area = Area();
  if (area.IsEmpty()) return;
  const TurnsKey key = KeyOfTurns();
  const int stride = OldPicture().Width();  // the canvas's width; the canvas may still be filling
  if (std::unique_ptr<Tables> kept = TakeKept(key, area, stride)) {
    t_ = std::move(*kept);
    return;
  }
  BuildTables(key, stride);
}

// Kept tables leave nothing to do beside the copy of the old picture: the copy then stays on this
// thread, so no helper that a busy computer holds back with the copy in hand keeps the first frame
// waiting.
bool MaskedEffect::BuildsTables() const {
  return !IsKept(KeyOfTurns(), Area(), OldPicture().Width());
}

void MaskedEffect::OnWarmTables(int stride) {
  KeepTables();
  struct Alone {
    bool& flag;
    explicit Alone(bool& f) : flag(f) { flag = true; }
    ~Alone() { flag = false; }
  } alone(alone_);
  const TurnsKey key = KeyOfTurns();
  if (std::unique_ptr<Tables> kept = TakeKept(key, Area(), stride))
    t_ = std::move(*kept);
  else
    BuildTables(key, stride);
  SortUpTo(t_.Levels);
  KeepTables();
}

void MaskedEffect::BuildTables(const TurnsKey& key, int stride) {
  ++tablesBuilt;
  const Rect& area = Area();
  const int w = area.Width();
  const int h = area.Height();
  t_.Key = key;
  t_.Area = area;
  t_.Stride = stride;
  t_.Count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Every entry is written before it is read: BuildTurns fills all turns, sorting all places.
  t_.Turns.reset(new std::uint32_t[t_.Count]);
  t_.Sorted.reset(new std::uint32_t[t_.Count]);
  // The level count, which every band of rows gives alike, from the first stripe.
  t_.Levels = std::clamp<std::uint32_t>(
      BuildTurns(w, h, 0, std::min(h, kStripeRows), {t_.Turns.get(), static_cast<std::size_t>(w)}), 1,
      kMaxLevels);
  t_.Stripes.assign(static_cast<std::size_t>((h + kStripeRows - 1) / kStripeRows), TurnRange{UINT32_MAX, 0});

  // Bands of whole stripes, so that no two threads share a stripe's range.
  const int workers = WorkersFor(t_.Count);
  const int stripesPerBand = (static_cast<int>(t_.Stripes.size()) + workers - 1) / workers;
  const int bandRows = stripesPerBand * kStripeRows;
  for (int top = 0; top < h; top += bandRows) t_.Bands.push_back({top, std::min(h, top + bandRows), {}});
  ForEachBand([this](std::size_t b) { BuildRows(t_.Bands[b]); });

  t_.Starts.assign(t_.Levels + 1, 0);
  for (const RowBand& band : t_.Bands)
    for (std::uint32_t l = 0; l < t_.Levels; ++l) t_.Starts[l + 1] += band.Counts[l];
  for (std::uint32_t l = 0; l < t_.Levels; ++l) t_.Starts[l + 1] += t_.Starts[l];
  t_.Boxes.assign(t_.Levels, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
}

void MaskedEffect::BuildRows(RowBand& band) {
  const auto w = static_cast<std::size_t>(Area().Width());
  band.Counts.assign(t_.Levels, 0u);
  std::uint32_t* counts = band.Counts.data();
  std::uint32_t* turns = t_.Turns.get() + static_cast<std::size_t>(band.Top) * w;
  BuildTurns(static_cast<int>(w), Area().Height(), band.Top, band.Bottom,
             {turns, static_cast<std::size_t>(band.Bottom - band.Top) * w});
  const std::uint32_t last = t_.Levels - 1;
  for (int y = band.Top; y < band.Bottom; ++y, turns += w) {
    std::uint32_t low = UINT32_MAX, high = 0;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t t = std::min(turns[x], last);
      turns[x] = t;
      ++counts[t];
      low = std::min(low, t);
      high = std::max(high, t);
    }
    TurnRange& stripe = t_.Stripes[static_cast<std::size_t>(y / kStripeRows)];
    stripe.Low = std::min(stripe.Low, low);
    stripe.High = std::max(stripe.High, high);
  }
}

void MaskedEffect::SortUpTo(std::uint32_t levels) {
  if (levels <= t_.SortedLevels) return;
  // One band: at least the levels asked for, and more up to about a sixteenth of the area, so the
  // passes over the turns stay few.
  const std::uint32_t first = t_.SortedLevels;
  const std::size_t least = t_.Starts[first] + std::max<std::size_t>(t_.Count / kBands, 1);
  std::uint32_t end = levels;
  while (end < t_.Levels && t_.Starts[end] < least) ++end;

  // Each band of rows puts its pixels after those of the bands above it, level by level, so the
  // order is the one a single pass from the top would give.
  const std::uint32_t span = end - first;
  std::vector<std::vector<std::uint32_t>> next(t_.Bands.size());
  std::vector<std::vector<Box>> boxes(t_.Bands.size());
  std::vector<std::uint32_t> place(t_.Starts.begin() + first, t_.Starts.begin() + end);
  for (std::size_t b = 0; b < t_.Bands.size(); ++b) {
    next[b] = place;
    boxes[b].assign(span, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
    for (std::uint32_t l = 0; l < span; ++l) place[l] += t_.Bands[b].Counts[first + l];
  }
  ForEachBand([&](std::size_t b) { SortBand(t_.Bands[b], first, next[b], boxes[b]); });
  for (const std::vector<Box>& band : boxes)
    for (std::uint32_t l = 0; l < span; ++l) {
      Box& to = t_.Boxes[first + l];
      const Box& from = band[l];
      to.Left = std::min(to.Left, from.Left);
      to.Top = std::min(to.Top, from.Top);
      to.Right = std::max(to.Right, from.Right);
      to.Bottom = std::max(to.Bottom, from.Bottom);
    }
  t_.SortedLevels = end;
}

void MaskedEffect::SortBand(const RowBand& band, std::uint32_t first, std::vector<std::uint32_t>& next,
                            std::vector<Box>& boxes) {
  const Rect& area = Area();
  const int w = area.Width();
  const int stride = t_.Stride;
  const auto span = static_cast<std::uint32_t>(next.size());
  const std::uint32_t end = first + span;
  const std::uint32_t* turns = t_.Turns.get();
  std::uint32_t* sorted = t_.Sorted.get();
  for (int top = band.Top; top < band.Bottom; top += kStripeRows) {
    const TurnRange& stripe = t_.Stripes[static_cast<std::size_t>(top / kStripeRows)];
    if (stripe.High < first || stripe.Low >= end) continue;
    const int bottom = std::min(band.Bottom, top + kStripeRows);
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = turns + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      const auto rowBase = static_cast<std::uint32_t>((area.Top + y) * stride + area.Left);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t t = row[x] - first;
        if (t >= span) continue;
        sorted[next[t]++] = rowBase + static_cast<std::uint32_t>(x);
        Box& b = boxes[t];
        b.Left = std::min(b.Left, x);
        b.Right = std::max(b.Right, x + 1);
        b.Top = std::min(b.Top, y);
        b.Bottom = std::max(b.Bottom, y + 1);
      }
    }
  }
}

Rect MaskedEffect::OnDrawProgress(double progress) {
  if (t_.Count == 0) return {};
  const std::uint32_t target =
      progress >= 1.0 ? t_.Levels : std::min(t_.Levels, static_cast<std::uint32_t>(progress * t_.Levels));
  if (target == shown_) return {};
  const std::uint32_t lo = std::min(target, shown_);
  const std::uint32_t hi = std::max(target, shown_);
  SortUpTo(hi);

  Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::uint32_t l = lo; l < hi; ++l) {
    const Box& b = t_.Boxes[l];
    box.Left = std::min(box.Left, b.Left);
    box.Top = std::min(box.Top, b.Top);
    box.Right = std::max(box.Right, b.Right);
    box.Bottom = std::max(box.Bottom, b.Bottom);
  }
  if (box.Right <= box.Left) {  // the levels in between hold no pixel
    shown_ = target;
    return {};
  }
  const Rect changed = Rect{box.Left, box.Top, box.Right, box.Bottom}.Translated(Area().Left, Area().Top);
  const std::uint32_t pixels = t_.Starts[hi] - t_.Starts[lo];
  const std::int64_t boxArea = std::int64_t{changed.Width()} * changed.Height();
  if (std::int64_t{pixels} * 4 >= boxArea) {
    // Much of the box changes: one straight pass beats jumping from pixel to pixel.
    shown_ = target;
    return DrawByRows(changed, target);
  }
  const Bitmap32& from = target > shown_ ? NewPicture() : OldPicture();
  const Color32* src = from.Bits();
  Color32* dst = CanvasRef().Bits();
  const std::uint32_t* idx = t_.Sorted.get();
  for (std::uint32_t k = t_.Starts[lo], end = t_.Starts[hi]; k < end; ++k) dst[idx[k]] = src[idx[k]];
  shown_ = target;
  return changed;
}

Rect MaskedEffect::DrawByRows(const Rect& rows, std::uint32_t target) {
  const Rect& area = Area();
  const std::size_t w = static_cast<std::size_t>(area.Width());
  Bitmap32& canvas = CanvasRef();
  for (int y = rows.Top; y < rows.Bottom; ++y) {
    const std::uint32_t* turns = t_.Turns.get() + static_cast<std::size_t>(y - area.Top) * w +
                                 static_cast<std::size_t>(rows.Left - area.Left);
    SelectRow(canvas.ScanLine(y) + rows.Left, OldPicture().ScanLine(y) + rows.Left,
              NewPicture().ScanLine(y) + rows.Left, turns, target, rows.Width());
  }
  return rows;
}

void MaskedEffect::OnFinish() {
  const std::uint32_t levels = t_.Levels;
  KeepTables();
  shown_ = levels;
}

void MaskedEffect::KeepTables() {
  if (t_.Count > 0) Keep(std::make_unique<Tables>(std::move(t_)));
  t_ = Tables{};
  t_.Starts.assign(2, 0);
}

std::size_t MaskedEffect::Tables::Bytes() const {
  std::size_t bytes = Count * 2 * sizeof(std::uint32_t) + Starts.size() * sizeof(std::uint32_t) +
                      Boxes.size() * sizeof(Box) + Stripes.size() * sizeof(TurnRange);
  for (const RowBand& band : Bands) bytes += band.Counts.size() * sizeof(std::uint32_t);
  return bytes;
}

namespace {

// The kept tables, the most recently used first. An effect takes its tables out while it runs and
// gives them back when it ends, so no two effects share them. (A template, so that it may hold the
// effect's own table type.)
template <typename T>
struct KeptStore {
  std::mutex Mutex;
  std::list<std::unique_ptr<T>> Tables;
};

// Never freed: an effect that lives as long as the process gives its tables back after every
// static object is gone.
template <typename T>
KeptStore<T>& Kept() {
  static auto* store = new KeptStore<T>;
  return *store;
}

}  // namespace

std::unique_ptr<MaskedEffect::Tables> MaskedEffect::TakeKept(const TurnsKey& turns, const Rect& area,
                                                             int stride) {
  KeptStore<Tables>& store = Kept<Tables>();
  std::lock_guard lock(store.Mutex);
  for (auto it = store.Tables.begin(); it != store.Tables.end(); ++it)
    if ((*it)->Key == turns && (*it)->Area == area && (*it)->Stride == stride) {
      std::unique_ptr<Tables> found = std::move(*it);
      store.Tables.erase(it);
      return found;
    }
  return nullptr;
}

bool MaskedEffect::IsKept(const TurnsKey& turns, const Rect& area, int stride) {
  KeptStore<Tables>& store = Kept<Tables>();
  std::lock_guard lock(store.Mutex);
  return std::any_of(store.Tables.begin(), store.Tables.end(), [&](const std::unique_ptr<Tables>& k) {
    return k->Key == turns && k->Area == area && k->Stride == stride;
  });
}

void MaskedEffect::Keep(std::unique_ptr<Tables> tables) {
  KeptStore<Tables>& store = Kept<Tables>();
  std::list<std::unique_ptr<Tables>> dropped;  // freed after the lock is let go
  std::lock_guard lock(store.Mutex);
  // Two effects may have built the same tables at once: the newer ones stay.
  const auto same = [&](const std::unique_ptr<Tables>& k) {
    return k->Key == tables->Key && k->Area == tables->Area && k->Stride == tables->Stride;
  };
  for (auto it = store.Tables.begin(); it != store.Tables.end();) {
    const auto next = std::next(it);
    if (same(*it)) dropped.splice(dropped.end(), store.Tables, it);
    it = next;
  }
  store.Tables.push_front(std::move(tables));
  std::size_t bytes = 0;
  for (auto it = store.Tables.begin(); it != store.Tables.end();) {
    const auto next = std::next(it);
    bytes += (*it)->Bytes();
    if (bytes > kKeptTableBytes) dropped.splice(dropped.end(), store.Tables, it);
    it = next;
  }
}

}  // namespace vl
