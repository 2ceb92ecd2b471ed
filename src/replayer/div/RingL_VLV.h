#pragma once
// The ring of players: one player per node of the show in node order, the current index and the one
// current before it. It answers the controller's navigation questions, wraps around when the show
// loops, and frees the pictures of players that have stood idle for a while.
//
// A looping ring with no players has no neighbours: every answer that would wrap needs at least one.

#include <cstdint>
#include <memory>
#include <vector>

#include "replayer/players/VLPlayer_VLV.h"

class TRingList {
 public:
  // How long a stopped player keeps its pictures before the idle clean-up frees them.
  static constexpr uint32_t KeepStoppedMs = 3000;

  TRingList();
  virtual ~TRingList();
  TRingList(const TRingList&) = delete;
  TRingList& operator=(const TRingList&) = delete;

  int Count() const { return static_cast<int>(Players.size()); }
  // The player at index; out of range fails an assertion.
  TVLPlayer* Items(int index) const;
  // Previous := Current; Current := index.
  void SetCurrent(int index);

  // The index after Current (wrapping when looping), or -1; the ring is left where it was, with
  // Previous set to the peeked index.
  virtual int PeekNextIndex();
  virtual TVLPlayer* CurrentPlayer() const;
  // The player at PeekNextIndex, or null.
  virtual TVLPlayer* NextPlayer();
  virtual bool MoveNext();
  // Before the first of a ring that does not loop: a program error "Can't get prev!".
  virtual bool MovePrev();
  virtual bool HasNextAfter(int index) const;
  virtual bool HasPrevBefore(int index) const;
  // Back is offered: the ring does not loop, and a frame node lies before Current.
  virtual bool CanGoBack() const;
  virtual bool HasNext() const;
  // Every player's Cleanup, then all are freed.
  virtual void Clear();
  // Appends and takes ownership; the player learns its ring.
  virtual void Add(std::unique_ptr<TVLPlayer> player);

  // The neighbours of index; stepping past an end of a ring that does not loop fails an assertion.
  int NextIndex(int index) const;
  int PrevIndex(int index) const;
  // The first frame node after index. When a ring that does not loop ends first, the last index
  // reached; -1 when nothing follows index, and -1 when a looping ring holds no frame after index
  // before coming round to index again.
  int NextFrameIndex(int index) const;
  // Cleans every prepared player that is not in use, not Previous, and was stopped more than
  // KeepStoppedMs ago.
  void CleanupIdle();
  // Milliseconds until CleanupIdle has a player to clean (TVLPlayer::kForever: none).
  int IdleCleanupWaitMs() const;

  bool Loop = false;
  int Current = 0;
  int Previous = 0;
  std::vector<std::unique_ptr<TVLPlayer>> Players;
};
