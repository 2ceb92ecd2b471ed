#include "editor/project/NodeClipboard_VL.h"

#include <filesystem>
#include <list>
#include <map>
#include <utility>

#include "model/FrameObjectOwner.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/ModelHost.h"
#include "model/NodeMediaPaths.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "model/PropValue.h"
#include "model/VLObjectList_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

namespace {

// The frame's picture objects that link to a slide, in list order.
template <typename Visit>
void ForEachLink(TVLNodeData& node, Visit visit) {
  auto* frame = dynamic_cast<vl::FrameObjectOwner*>(&node);
  if (!frame) return;
  TVLObjectList& objects = frame->Objects();
  for (int j = 0; j < objects.Count(); ++j)
    if (auto* media = dynamic_cast<TVLMediaObject*>(objects.Get(j)); media && media->GetNodeRefIdx() != -1)
      visit(*media);
}

// A picture's link written as the linked slide's number on the clipboard for the length of one write,
// then put back exactly as it was (no change marks, no notices).
class ClipboardLink {
 public:
  ClipboardLink(TVLMediaObject& media, int number)
      : value_(media.Props.ValueByName("NodeRefIdx")), hadValue_(value_->HasValue), link_(value_->Value.Int) {
    value_->HasValue = true;
    value_->Value.Int = number;
  }
  ~ClipboardLink() {
    value_->HasValue = hadValue_;
    value_->Value.Int = link_;
  }
  ClipboardLink(const ClipboardLink&) = delete;
  ClipboardLink& operator=(const ClipboardLink&) = delete;

 private:
  TPropValue* value_;
  bool hadValue_;
  int link_;
};

// Writes the nodes numbered from 0, every media path in full. With sourceIndexes (the nodes' places in
// their project), a link to a slide copied along is written as that slide's number on the clipboard,
// the only numbering the text has; a link to any other slide would name an unrelated slide wherever
// the text is pasted, so it goes.
std::string WriteNodes(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile,
                       const std::vector<int>* sourceIndexes) {
  std::map<int, int> clipboardNumber;
  if (sourceIndexes) {
    int number = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i]) clipboardNumber.emplace((*sourceIndexes)[i], number++);
  }
  // The writer without project: frame nodes carry their objects and pasted pictures stay where they
  // are (the pasted-picture folder lives as long as this run).
  TPrjIniFileSaver saver;
  saver.OpenFile();
  int written = 0;
  for (TVLNodeData* node : nodes) {
    if (!node) continue;
    const vl::FullMediaPaths full(*node, projectFile);
    std::list<ClipboardLink> links;
    if (sourceIndexes)
      ForEachLink(*node, [&](TVLMediaObject& media) {
        const auto found = clipboardNumber.find(media.GetNodeRefIdx());
        links.emplace_back(media, found == clipboardNumber.end() ? -1 : found->second);
      });
    saver.VisitNodeAt(*node, written++);
  }
  saver.WriteNodeCount(written);
  return saver.Ini->GetText();
}

// A picture pasted in this run: a file right in the run's pasted-picture folder, by its path as written
// and as it really is. The clipboard's text comes from outside, and a pasted picture is copied into
// the project's folder when the project is saved: a path that only begins with the folder
// ("<folder>/../../secret") or a link in the folder to a file elsewhere names some other file.
bool IsPastedPicture(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return false;
  fs::path folder = fs::path(TImageNodeData::PastedPicturesFolder()).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  const fs::path file = fs::path(path).lexically_normal();
  if (!file.has_filename() || file.parent_path() != folder) return false;
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
  const fs::path real = fs::canonical(file, error);
  if (error) return false;
  const fs::path realFolder = fs::canonical(folder, error);
  return !error && real.parent_path() == realFolder;
}

}  // namespace

std::string NodesToClipboardText(const TPrjDataSaved& project, const std::vector<int>& indexes) {
  std::vector<TVLNodeData*> nodes;
  nodes.reserve(indexes.size());
  for (const int index : indexes) {
    VL_ASSERT(index >= 0 && index < project.GetCount(), "Copy: slide index out of range");
    nodes.push_back(project.GetItem(index));
  }
  return WriteNodes(nodes, project.FileName, &indexes);
}

std::string NodesToClipboardText(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile) {
  return WriteNodes(nodes, projectFile, nullptr);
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

TPastedNodeLinks::TPastedNodeLinks(const std::vector<std::unique_ptr<TVLNodeData>>& nodes) {
  const int count = static_cast<int>(nodes.size());
  for (int i = 0; i < count; ++i) {
    if (!nodes[static_cast<size_t>(i)]) continue;
    ForEachLink(*nodes[static_cast<size_t>(i)], [&](TVLMediaObject& media) {
      // A number outside the pasted nodes (the text is outside input) links nowhere.
      const int number = media.GetNodeRefIdx();
      if (number >= 0 && number < count) links_.push_back({&media, i, number});
      media.SetNodeRefIdx(-1);
    });
  }
}

void TPastedNodeLinks::Restore(TPrjData& project, int first) const {
  for (const Link& link : links_) link.object->SetNodeRefIdx(first + link.number);
  // The thumbnails were drawn before their pictures had anything to show.
  int redrawn = -1;
  for (const Link& link : links_) {
    if (link.node == redrawn) continue;
    redrawn = link.node;
    if (vl::Host()) vl::Host()->RefreshNodeIcon(&project, first + link.node);
  }
}
