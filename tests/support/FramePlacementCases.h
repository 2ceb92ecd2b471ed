#pragma once
// One table of slides' frame sizes against the show's frame size, with where the slide's frame lies
// in the show's frame. The replayer, the strip's thumbnails and the HTML pages are each checked
// against it, so all of them place a slide alike.

#include <vector>

#include "pool/Geometry.h"

namespace vl::test {

struct FramePlacementCase {
  Point show;   // the show's (project's) frame size
  Point frame;  // the slide's own frame size
  Rect place;   // where the slide's frame lies in the show's frame
};

inline const std::vector<FramePlacementCase>& FramePlacementCases() {
  static const std::vector<FramePlacementCase> cases{
      {{1024, 768}, {800, 600}, {112, 84, 912, 684}},  // made before the show grew: centred
      {{800, 600}, {800, 600}, {0, 0, 800, 600}},      // the show's own size
      {{800, 600}, {1024, 768}, {0, 0, 1024, 768}},    // larger both ways: top left, the rest scrolls
      {{800, 600}, {640, 600}, {80, 0, 720, 600}},     // narrower only
      {{640, 480}, {800, 400}, {0, 40, 800, 440}},     // wider and lower
      {{1024, 768}, {801, 601}, {111, 83, 912, 684}},  // odd margins round down
  };
  return cases;
}

}  // namespace vl::test
