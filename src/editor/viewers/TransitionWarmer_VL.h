#pragma once
// TTransitionWarmer: the previewer's one kept thread that works out ahead the tables of the
// transition the next slide will start with, so that stepping to it finds them kept and its first
// frame does no table work on the GUI thread (where the work costs tens of milliseconds while the
// thumbnail workers keep every core busy).
//
// The thread gets plain values only (a transition's id, the pictures' size and the area), read from
// the model on the GUI thread; it touches no widget and no model object. A newer request replaces
// one still waiting; the warm in hand is finished, then the thread waits for the next.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "pool/Geometry.h"

class TVLNodeData;

namespace vl::viewers {

// A transition to work out ahead: what TWipeUtils::WarmTables takes.
struct WarmRequest {
  int Id = 0;
  vl::Point PictureSize;
  vl::Rect Area;
};

// The transition the previewer will start node with, when it is fixed: the background of a frame
// (its first object) with a transition that names one definition, over the background's place in
// pictures of the frame's size. None for other nodes, "No transition", or one drawn at random or in
// turn, which is chosen only as it starts.
std::optional<WarmRequest> TransitionToWarm(TVLNodeData* node);

}  // namespace vl::viewers

class TTransitionWarmer {
 public:
  TTransitionWarmer() = default;
  // Drops a waiting request and joins the thread after the warm in hand (one effect's tables).
  ~TTransitionWarmer();
  TTransitionWarmer(const TTransitionWarmer&) = delete;
  TTransitionWarmer& operator=(const TTransitionWarmer&) = delete;

  // Works the request out on the thread (started on the first request and kept), replacing one that
  // still waits.
  void Warm(const vl::viewers::WarmRequest& request);
  // Drops a request that still waits (the previewer closed).
  void Drop();
  // Waits up to bound until nothing waits and nothing is in hand; true when so.
  bool WaitUntilIdle(std::chrono::milliseconds bound);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<vl::viewers::WarmRequest> waiting_;
  bool working_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
