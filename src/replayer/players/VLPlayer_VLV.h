#pragma once
// The base of the replayer's players: one per node of the show, kept in the ring. A player prepares
// its node ahead of time, runs it, says when it is finished and gives its resources back when the
// ring tidies up. The frame and audio players derive from it; the base prepares nothing and is
// finished as soon as it runs.

#include <cstdint>
#include <string>

class TVLNodeData;
class TRingList;

// What a player asks of the show controller.
class TPlayerHost {
 public:
  virtual ~TPlayerHost() = default;
  // A preparation has ended (or needs no wait): the controller may run commands again.
  virtual void ClearPreloading() = 0;
  virtual void Trace(const std::string& text) = 0;
};

class TVLPlayer {
 public:
  // node: owned by the project (may be null in a player that stands for no node).
  TVLPlayer(TVLNodeData* node, int nodeIndex);
  virtual ~TVLPlayer();
  TVLPlayer(const TVLPlayer&) = delete;
  TVLPlayer& operator=(const TVLPlayer&) = delete;

  // Checks that the node is prepared and not being prepared (reporter preconditions), then
  // StartTick := now.
  virtual void Run();
  // InUse := false; StopTick := now.
  virtual void Stop();
  virtual bool IsFinished();
  // Milliseconds until IsFinished may turn true without input (kForever: only input ends it); 0: it
  // may turn at any moment and is asked on every idle pass.
  static constexpr int kForever = 1 << 30;
  virtual int IdleWaitMs() const { return 0; }
  // The work a preparation does away from the GUI thread; nothing here.
  virtual void PrepareBody();
  // Begins preparing unless prepared or preparing: waits for every other player of the ring that
  // still prepares, then Preparing := true.
  virtual void StartPrepare();
  // Gives the prepared resources back: not prepared afterwards.
  virtual void Cleanup();
  // Pushes the busy cursor while preparing; WaitUntilReady pops it again.
  virtual void ShowBusy();
  virtual void WaitUntilReady();
  // Whether a preparation thread of this player exists; the base never has one.
  virtual bool HasThread() const { return false; }
  // The node's kind; 0 without node.
  virtual int NodeKind() const;
  bool IsFrame() const;
  virtual const char* ClassName() const { return "TVLPlayer"; }

  // Prepared := flag; a prepared player is wanted (InUse := true).
  void SetPrepared(bool flag);
  // The node's media file made absolute by ResolvePath.
  std::string MediaPath() const;

  // path made absolute: empty stays empty, an absolute path (or one with a drive or share) stays;
  // otherwise the project file's folder (the program folder when the project file has none) + "/"
  // + path, with runs of separators collapsed. Paths stored with "\" work too. When that file does
  // not exist but one whose name differs only in letter case does (a published folder whose names
  // were lower-cased), that one is taken.
  static std::string ResolvePath(const std::string& path);

  bool Prepared = false;
  bool Preparing = false;
  TVLNodeData* Node = nullptr;
  uint32_t StartTick = 0;
  int NodeIndex = 0;
  uint32_t StopTick = 0;
  bool InUse = false;
  bool BusyShown = false;
  // Set by the ring when the player is added, and by whoever builds the ring.
  TRingList* Ring = nullptr;
  TPlayerHost* Host = nullptr;

 protected:
  void Trace(const std::string& text) const;
};
