#pragma once
// The media paths a node holds: its own media file and the picture file of every image object of a
// frame. Whoever moves nodes out of their project (the clipboard, the repository) or moves the project
// itself walks them here, so no path is forgotten.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TPropValue;
class TVLNodeData;

namespace vl {

// Calls visit for each media path value of node that holds an own value, the node's first.
void ForEachMediaPath(TVLNodeData& node, const std::function<void(TPropValue&)>& visit);

// Every media path of a node named in full for the length of a scope (while the node is written out of
// its project): a relative path is resolved against projectFile (vl::ResolveMediaPath) to a full,
// normalised path (vl::AbsoluteMediaPath); absolute paths,
// and every path of a project never saved (projectFile ""), stay as they are. The texts are put back
// exactly as they were, without change marks or notices.
class FullMediaPaths {
 public:
  FullMediaPaths(TVLNodeData& node, const std::string& projectFile);
  ~FullMediaPaths();
  FullMediaPaths(const FullMediaPaths&) = delete;
  FullMediaPaths& operator=(const FullMediaPaths&) = delete;

 private:
  std::vector<std::pair<TPropValue*, std::string>> changed_;
};

}  // namespace vl
