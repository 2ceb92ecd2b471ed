/*
 * The ring owns its players as unique pointers and tracks Current and Previous through SetCurrent,
 * so each move shifts the old Current into Previous. Navigation either wraps modulo Count when
 * Loop is set or stops at the ends. Peeking is done by moving and moving back. The idle clean-up
 * pair shares KeepStoppedMs and the show clock, and both spare the player at Previous.
 */
#include "replayer/div/RingL_VLV.h"

#include <algorithm>
#include <string>

#include "pool/Assert.h"
#include "pool/kestroError.h"
#include "replayer/div/ShowClock.h"

TRingList::TRingList() {
  SetCurrent(0);
}

TRingList::~TRingList() {
  Clear();
}

TVLPlayer* TRingList::Items(int index) const {
  VL_ASSERT(index >= 0 && index < Count(), "Ring index out of range: " + std::to_string(index));
  return Players[static_cast<std::size_t>(index)].get();
}

void TRingList::SetCurrent(int index) {
  Previous = Current;
  Current = index;
}

int TRingList::PeekNextIndex() {
  const int remembered = Current;
  // MoveNext followed by SetCurrent(remembered) leaves Previous at the peeked index, or at Current
  // when nothing follows. That keeps the next player out of CleanupIdle.
  const int result = MoveNext() ? Current : -1;
  SetCurrent(remembered);
  return result;
}

TVLPlayer* TRingList::CurrentPlayer() const {
  return Items(Current);
}

TVLPlayer* TRingList::NextPlayer() {
  const int index = PeekNextIndex();
  return index == -1 ? nullptr : Items(index);
}

bool TRingList::MoveNext() {
  if (Count() == 0) return false;
  if (Loop) {
    SetCurrent((Current + 1) % Count());
    return true;
  }
  if (Current >= Count() - 1) return false;
  SetCurrent(Current + 1);
  return true;
}

bool TRingList::MovePrev() {
  if (!HasPrevBefore(Current)) ksError().ProgError("Can't get prev!", "TRingList.MovePrev");
  if (Loop) {
    SetCurrent(Current - 1);
    while (Current < 0) SetCurrent(Count() + Current);
    return true;
  }
  if (Current < 1) return false;
  SetCurrent(Current - 1);
  return true;
}

bool TRingList::HasNextAfter(int index) const {
  return Count() > 0 && (Loop || index < Count() - 1);
}

bool TRingList::HasPrevBefore(int index) const {
  return Count() > 0 && (Loop || index > 0);
}

bool TRingList::CanGoBack() const {
  // A looping ring never offers back, whatever lies before Current.
  if (!HasPrevBefore(Current) || Loop || Current < 1) return false;
  for (int i = Current - 1; i >= 0; --i) {
    if (Items(i)->IsFrame()) return true;
  }
  return false;
}

bool TRingList::HasNext() const {
  return HasNextAfter(Current);
}

void TRingList::Clear() {
  for (auto& player : Players) player->Cleanup();
  Players.clear();
}

void TRingList::Add(std::unique_ptr<TVLPlayer> player) {
  VL_ASSERT(player != nullptr, "No player to add");
  player->Ring = this;
  Players.push_back(std::move(player));
}

int TRingList::NextIndex(int index) const {
  VL_ASSERT(HasNextAfter(index), "No node after index " + std::to_string(index));
  // Adding Count before the final modulo also maps a negative index. With Count 4, index -1 gives
  // (-1 + 4 + 1) % 4 = 0, and index 3 also gives 0.
  if (Loop) return ((index % Count()) + Count() + 1) % Count();
  return index + 1;
}

int TRingList::PrevIndex(int index) const {
  VL_ASSERT(HasPrevBefore(index), "No node before index " + std::to_string(index));
  if (Loop) {
    int result = (index - 1) % Count();
    if (result < 0) result += Count();
    return result;
  }
  return index - 1;
}

int TRingList::NextFrameIndex(int index) const {
  int result = -1;
  // A looping ring comes round after Count steps: no frame lies ahead then.
  for (int steps = 0; HasNextAfter(index) && steps < Count(); ++steps) {
    result = NextIndex(index);
    if (Items(result)->IsFrame()) return result;
    index = result;
  }
  // Without Loop the last index reached is returned: with Count 3, no frames and index 0, the walk
  // reaches 1, then 2, and returns 2.
  return Loop ? -1 : result;
}

void TRingList::CleanupIdle() {
  const uint32_t now = vl::ShowTicks();
  for (int i = 0; i < Count(); ++i) {
    TVLPlayer* player = Items(i);
    if (player->Prepared && !player->InUse && i != Previous &&
        vl::TicksSince(player->StopTick, now) > KeepStoppedMs)
      player->Cleanup();
  }
}

int TRingList::IdleCleanupWaitMs() const {
  const uint32_t now = vl::ShowTicks();
  int wait = TVLPlayer::kForever;
  for (int i = 0; i < Count(); ++i) {
    const TVLPlayer* player = Items(i);
    if (!player->Prepared || player->InUse || i == Previous) continue;
    const uint32_t since = vl::TicksSince(player->StopTick, now);
    // CleanupIdle takes it once more than KeepStoppedMs have gone.
    wait = std::min(wait, since > KeepStoppedMs ? 0 : static_cast<int>(KeepStoppedMs - since) + 1);
  }
  return wait;
}
