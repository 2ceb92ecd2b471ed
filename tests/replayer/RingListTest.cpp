/*
 * Tests TRingList, the ordered list of players that a show steps through. MakeRing builds a ring
 * from a layout string with one player per letter, F for frame and A for audio, and Fake reaches
 * the fake player at an index. The tests cover neighbour indices with and without looping, the
 * search for the next frame, and moving and peeking via Current and Previous. They also check the
 * errors thrown at the ends, the empty ring, and the freeing of long-idle players, timed by a
 * scripted show clock.
 */
#include "replayer/div/RingL_VLV.h"

#include <gtest/gtest.h>

#include "FakePlayers.h"
#include "pool/kestroError.h"
#include "replayer/div/ShowClock.h"

namespace {

using vl::test::Fake;
using vl::test::MakeRing;

TEST(RingListTest, NeighboursAndBackByLayout) {
  struct Case {
    const char* layout;
    bool loop;
    int index;
    int next;  // NextIndex, -1: none after
    int prev;  // PrevIndex, -1: none before
    bool canGoBack;
    int nextFrame;
  };
  // CanGoBack holds only without looping and only when a frame lies before the current index.
  // NextFrameIndex skips audio entries: FAFA looping from 2 passes 3 and wraps to 0. On FAA
  // without looping, it returns the last index reached (2) rather than -1. On AA looping it
  // returns -1 instead of circling forever.
  const Case cases[] = {
      {"FFF", true, 2, 0, 1, false, 0},  // looping: the last is followed by the first
      {"FFF", true, 0, 1, 2, false, 1},  // ... and the first preceded by the last
      {"FFF", true, 1, 2, 0, false, 2},
      {"FFF", false, 0, 1, -1, false, 1},
      {"FFF", false, 2, -1, 1, true, -1},
      {"AAF", false, 2, -1, 1, false, -1},  // only audio before: nowhere to go back to
      {"FAF", false, 2, -1, 1, true, -1},
      {"FAA", false, 0, 1, -1, false, 2},  // the ring ends first: the last index reached
      {"AA", true, 0, 1, 1, false, -1},    // looping audio only: no frame ahead, and no endless search
      {"FAFA", true, 2, 3, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + (c.loop ? " loop @" : " @") + std::to_string(c.index));
    auto ring = MakeRing(c.layout, c.loop);
    ring->SetCurrent(c.index);
    ASSERT_EQ(ring->HasNextAfter(c.index), c.next != -1);
    ASSERT_EQ(ring->HasPrevBefore(c.index), c.prev != -1);
    if (c.next != -1) {
      EXPECT_EQ(ring->NextIndex(c.index), c.next);
    }
    if (c.prev != -1) {
      EXPECT_EQ(ring->PrevIndex(c.index), c.prev);
    }
    EXPECT_EQ(ring->CanGoBack(), c.canGoBack);
    EXPECT_EQ(ring->NextFrameIndex(c.index), c.nextFrame);
  }
}

// Peeking leaves Current alone but records the peeked index in Previous. A MoveNext at the last
// item without looping returns false instead of throwing. Once Loop is set, moves wrap from 0 back
// to 2 and from 2 to 0.
TEST(RingListTest, MovingAndPeeking) {
  auto ring = MakeRing("FAF", false);
  EXPECT_EQ(ring->PeekNextIndex(), 1);
  EXPECT_EQ(ring->Current, 0);
  EXPECT_EQ(ring->Previous, 1);  // the peeked index
  EXPECT_EQ(ring->NextPlayer(), ring->Items(1));
  EXPECT_TRUE(ring->MoveNext());
  EXPECT_TRUE(ring->MoveNext());
  EXPECT_EQ(ring->Current, 2);
  EXPECT_EQ(ring->Previous, 1);
  EXPECT_FALSE(ring->MoveNext());
  EXPECT_FALSE(ring->HasNext());
  EXPECT_EQ(ring->PeekNextIndex(), -1);
  EXPECT_EQ(ring->NextPlayer(), nullptr);
  EXPECT_TRUE(ring->MovePrev());
  EXPECT_EQ(ring->Current, 1);

  ring->Loop = true;
  ring->SetCurrent(0);
  EXPECT_TRUE(ring->MovePrev());
  EXPECT_EQ(ring->Current, 2);
  EXPECT_TRUE(ring->MoveNext());
  EXPECT_EQ(ring->Current, 0);
}

// MovePrev from the first item raises EProgError. An index query past either end, or Items beyond
// Count, fails an assertion instead.
TEST(RingListTest, SteppingPastAnEndIsAnError) {
  auto ring = MakeRing("FF", false);
  EXPECT_THROW(ring->MovePrev(), EProgError);
  EXPECT_THROW(ring->PrevIndex(0), EAssertionFailed);
  EXPECT_THROW(ring->NextIndex(1), EAssertionFailed);
  EXPECT_THROW(ring->Items(2), EAssertionFailed);
}

// Loop alone supplies no neighbours: with no items, the next-frame search and going back both come
// up empty.
TEST(RingListTest, AnEmptyRingHasNoNeighboursEvenWhenLooping) {
  TRingList ring;
  ring.Loop = true;
  EXPECT_FALSE(ring.HasNext());
  EXPECT_FALSE(ring.MoveNext());
  EXPECT_EQ(ring.PeekNextIndex(), -1);
  EXPECT_EQ(ring.NextFrameIndex(0), -1);
  EXPECT_FALSE(ring.CanGoBack());
  EXPECT_THROW(ring.MovePrev(), EProgError);
}

// A prepared player is freed only when it stopped more than 3000 ms ago, is not InUse and is not
// the ring's Previous. Elapsed time is taken modulo 2^32. From 0xFFFFF000 to 0x200 is 4096 + 512 =
// 4608 ms, so it is freed. From 0xFFFFFF00 to 0x100 is only 512 ms, so it is kept.
TEST(RingListTest, IdleCleanupFreesOnlyLongStoppedPlayers) {
  uint32_t now = 0;
  vl::ScopedShowClock clock([&] { return now; });
  struct Case {
    const char* what;
    uint32_t stoppedAt;
    uint32_t now;
    bool inUse;
    bool isPrevious;
    bool cleaned;
  };
  const Case cases[] = {
      {"stopped 2999 ms ago", 10000, 12999, false, false, false},
      {"stopped 3000 ms ago", 10000, 13000, false, false, false},
      {"stopped 3001 ms ago", 10000, 13001, false, false, true},
      {"wanted again", 10000, 20000, true, false, false},
      {"current before the last move", 10000, 20000, false, true, false},
      {"across a wrap of the counter", 0xFFFFF000u, 0x00000200u, false, false, true},
      {"just before a wrap", 0xFFFFFF00u, 0x00000100u, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto ring = MakeRing("FFF", false);
    auto& player = Fake(*ring, 1);
    player.SetPrepared(true);
    now = c.stoppedAt;
    player.Stop();
    player.InUse = c.inUse;
    // Current is moved to 2 so that player 1 is neither the current player nor, unless the case
    // asks, the previous one.
    ring->Current = 2;
    ring->Previous = c.isPrevious ? 1 : 0;
    Fake(*ring, 0).InUse = true;  // leaves player 0 out of the picture
    now = c.now;
    ring->CleanupIdle();
    // A freed player has its cleanup run exactly once and loses its prepared state.
    EXPECT_EQ(player.cleanups, c.cleaned ? 1 : 0);
    EXPECT_EQ(player.Prepared, !c.cleaned);
  }
}

}  // namespace
