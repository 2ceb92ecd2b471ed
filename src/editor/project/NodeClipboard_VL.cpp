#include "editor/project/NodeClipboard_VL.h"

#include <utility>

#include "model/ImageNodes_Prj.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "model/PropValue.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

namespace {

// Puts a node's media path in full for the length of one write; the node is left as it was.
class FullMediaPath {
 public:
  FullMediaPath(TVLNodeData& node, const std::string& projectFile)
      : value_(node.Props->ValueByName("MediaFilePath")) {
    if (!value_ || !value_->HasValue || value_->StrValue.empty() || projectFile.empty()) {
      value_ = nullptr;
      return;
    }
    const std::string full = vl::ResolveMediaPath(value_->StrValue, projectFile);
    if (full == value_->StrValue) {
      value_ = nullptr;
      return;
    }
    text_ = std::exchange(value_->StrValue, full);
  }
  ~FullMediaPath() {
    if (value_) value_->StrValue = text_;
  }
  FullMediaPath(const FullMediaPath&) = delete;
  FullMediaPath& operator=(const FullMediaPath&) = delete;

 private:
  TPropValue* value_;
  std::string text_;
};

bool IsPastedPicture(const std::string& path) {
  const std::string folder = TImageNodeData::PastedPicturesFolder();
  return !path.empty() && path.compare(0, folder.size(), folder) == 0;
}

}  // namespace

std::string NodesToClipboardText(const TPrjDataSaved& project, const std::vector<int>& indexes) {
  std::vector<TVLNodeData*> nodes;
  nodes.reserve(indexes.size());
  for (const int index : indexes) {
    VL_ASSERT(index >= 0 && index < project.GetCount(), "Copy: slide index out of range");
    nodes.push_back(project.GetItem(index));
  }
  return NodesToClipboardText(nodes, project.FileName);
}

std::string NodesToClipboardText(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile) {
  // The writer without project: frame nodes carry their objects and pasted pictures stay where they
  // are (the pasted-picture folder lives as long as this run).
  TPrjIniFileSaver saver;
  saver.OpenFile();
  int written = 0;
  for (TVLNodeData* node : nodes) {
    if (!node) continue;
    const FullMediaPath full(*node, projectFile);
    saver.VisitNodeAt(*node, written++);
  }
  saver.WriteNodeCount(written);
  return saver.Ini->GetText();
}

std::vector<std::unique_ptr<TVLNodeData>> NodesFromClipboardText(const std::string& text,
                                                                 const TPrjDataSaved& into,
                                                                 std::string& error) {
  std::vector<std::unique_ptr<TVLNodeData>> read =
      TPrjData::ReadNodesFromText(text, into.Settings.get(), error);
  std::vector<std::unique_ptr<TVLNodeData>> nodes;
  nodes.reserve(read.size());
  const vl::QuietReading quiet;
  for (std::unique_ptr<TVLNodeData>& node : read) {
    const std::string media = node->GetMediaFilePath();
    if (IsPastedPicture(media)) {
      // The text cannot say so itself: without the mark the project would keep naming a file that
      // goes away with this run instead of saving the picture beside itself.
      node->SetInMemory(true);
    } else if (!node->GetShortCut() && !media.empty() && TVLNodeData::KindOfFile(media) != 0) {
      node = TVLNodeData::ProduceNodeData(media, into.Settings.get(), nullptr);
    }
    node->SetShortCut(true);
    nodes.push_back(std::move(node));
  }
  return nodes;
}
