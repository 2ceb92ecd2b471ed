/*
 * Decides what a "Settings..." page edits, checks the selection, and carries out what follows a
 * confirmed page. EditSelectedSlideSettings settles on a current index, refuses mixed kinds or
 * several index slides, and builds a TNodeSettingsRequest whose Targets begin with the current
 * node's properties. Signatures are taken before the page runs and compared after OK, so renamed
 * complex slides get new caption text. Audio files chosen on the page then become ShortCut slides
 * inserted before the first selected slide. EditBrowserNodeSettings follows the same path for a
 * single node and writes it back to its node file.
 */
#include "editor/project/NodeSettingsCommand_VL.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/base/MsgDlg_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PropValueList.h"

namespace {

// The same hint comes back whether the command is enabled or not, and doubles as the error shown
// when a kind has no page.
constexpr const char* kSettingsHint = "Edit the slide's settings";

// The extension keeps its dot and is lower-cased, e.g. "Song.MP3" gives ".mp3"; a file without
// extension gives "".
std::string LowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// A kind has a page exactly when it has a caption, so giving a kind a caption also enables its
// page.
bool HasPage(const TVLNodeData& node) {
  return !NodeSettingsKindCaption(node).empty();
}

// The edited nodes with their signatures before the page.
using TSignatures = std::vector<std::pair<TVLNodeData*, std::string>>;

TSignatures SignaturesOf(const std::vector<TVLNodeData*>& nodes) {
  TSignatures signatures;
  for (TVLNodeData* node : nodes) signatures.emplace_back(node, node->GetSignature());
  return signatures;
}

// A complex slide shows its signature in its caption text, and the frame editor takes that text
// back as the signature when it closes: a caption left with the old name would undo the rename.
void UpdateRenamedCaptions(const TSignatures& before) {
  // Only nodes whose signature changed on the page and that are complex slides are touched; the
  // cast guards a kind that is not held by a TFrameNodeData.
  for (const auto& [node, signature] : before) {
    if (node->GetSignature() == signature || node->GetKind() != TVLNodeData::KindFrame) continue;
    if (auto* frame = dynamic_cast<TFrameNodeData*>(node)) frame->UpdateCaptionText();
  }
}

}  // namespace

std::string NodeSettingsKindCaption(const TVLNodeData& node) {
  switch (node.GetKind()) {
    case TVLNodeData::KindMenu:
      return "Menu Slide";
    case TVLNodeData::KindImage:
      return "Image Slide";
    case TVLNodeData::KindSound:
      return "Sound";
    case TVLNodeData::KindMidi:
      return "Midi";
    case TVLNodeData::KindFrame:
      return "Complex Slide";
    case TVLNodeData::KindSlide:
      return "Template Slide";
    // Audio captions go by the file's extension: ".mid" gives "Midi Music", ".mp3" gives "MP3",
    // anything else, including no extension, gives "Wave Sound".
    case TVLNodeData::KindAudio: {
      const std::string ext = LowerExtension(node.GetMediaFilePath());
      if (ext == ".mid") return "Midi Music";
      if (ext == ".mp3") return "MP3";
      return "Wave Sound";
    }
    default:
      return {};
  }
}

TNodeSettingsEnabling NodeSettingsEnabling(const TVLNodeData* current) {
  if (!current) return {false, kSettingsHint};
  const int kind = current->GetKind();
  // Besides a page, the node needs ShortCut on unless it is an index, template or complex slide;
  // an image slide with ShortCut off stays disabled although it has a page.
  const bool enabled =
      HasPage(*current) && (current->GetShortCut() || kind == TVLNodeData::KindMenu ||
                            kind == TVLNodeData::KindSlide || kind == TVLNodeData::KindFrame);
  return {enabled, kSettingsHint};
}

bool EditSelectedSlideSettings(TEditStrip& strip, const TNodeSettingsPageFactory& makePage,
                               const std::function<void(const std::vector<int>&)>& refreshViews) {
  TPrjDataSaved& project = strip.Project();
  std::vector<int> selected = strip.SelectedIndexes();
  int current = strip.CurrentIndex();
  // Without a current slide the first selected one stands in; a current slide outside the
  // selection is edited alone, e.g. selection {2, 3} with current 5 edits only 5.
  if (current < 0 && !selected.empty()) current = selected.front();
  if (current < 0) return false;
  if (std::find(selected.begin(), selected.end(), current) == selected.end()) selected = {current};

  TVLNodeData* node = project.GetItem(current);
  for (const int i : selected) {
    // Every selected slide is compared with the current one's kind, so a single slide of another
    // kind refuses the whole command.
    if (project.GetItem(i)->GetKind() != node->GetKind()) {
      PrjMsgViewer().Error(
          "All selected slides must be of the same type to edit multiple simultaneously.\r\nPlease select "
          "fewer "
          "slides and only slides of the same type and then try again");
      return false;
    }
  }
  if (node->GetKind() == TVLNodeData::KindMenu && selected.size() >= 2) {
    PrjMsgViewer().Error(
        "You have selected multiple index slides.\r\nIt is only possible to edit settings for one index "
        "slide "
        "simultaneously. \r\nPlease select only one and try again");
    return false;
  }
  if (!HasPage(*node)) {
    PrjMsgViewer().Error(NodeSettingsEnabling(node).Hint);
    return false;
  }

  TNodeSettingsRequest request;
  request.Current = node;
  request.KindCaption = NodeSettingsKindCaption(*node);
  request.InProject = true;
  request.MultiSelection = selected.size() >= 2;
  // The current node goes first so that Targets keep the order the page relies on: the current
  // node's properties before the rest.
  std::vector<TVLNodeData*> edited{node};
  for (const int i : selected)
    if (i != current) edited.push_back(project.GetItem(i));
  for (TVLNodeData* target : edited) request.Targets.push_back(target->Props.get());
  const TSignatures signatures = SignaturesOf(edited);

  // A page that was cancelled or changed nothing leaves no step to undo.
  const TProjectEdit edit = strip.Document().Edit(ThumbnailCaption("Settings"));
  if (request.MultiSelection)
    PrjMsgViewer().Info(
        "You have selected more than one slide. The edit window will then represent properties for all the "
        "selected slides. If a property varies its lead text will be displayed with italic text",
        true);
  std::unique_ptr<TNodeSettingsPage> page = makePage(request);
  // A missing page or a cancel returns before the project is marked modified or anything is
  // refreshed.
  if (!page || !page->Execute()) return false;
  project.SetModified(true);
  // Captions are updated before the views are refreshed, so the refreshed captions already show
  // the new names.
  UpdateRenamedCaptions(signatures);
  if (refreshViews) refreshViews(selected);

  const std::vector<std::string> audio = page->PendingAudio();
  if (!audio.empty()) {
    // Each file goes in at first + i, so the files keep their chosen order and push the selected
    // slides down; with first 4 and two files they land at 4 and 5.
    const int first = selected.front();
    for (size_t i = 0; i < audio.size(); ++i) {
      std::unique_ptr<TVLNodeData> added =
          TVLNodeData::ProduceNodeData(audio[i], project.Settings.get(), &project);
      // The slide refers to the chosen file; it does not own it.
      added->SetShortCut(true);
      strip.InsertNode(std::move(added), first + static_cast<int>(i));
    }
    strip.Layout();
    // This selects the slide that was at first before the inserts, e.g. index 6 in the example
    // above.
    strip.SelectCurrent(first + static_cast<int>(audio.size()));
  }
  return true;
}

bool EditBrowserNodeSettings(TVLNodeData& node, const TNodeSettingsPageFactory& makePage) {
  if (!HasPage(node)) {
    PrjMsgViewer().Error(NodeSettingsEnabling(&node).Hint);
    return false;
  }
  TNodeSettingsRequest request;
  request.Current = &node;
  request.KindCaption = NodeSettingsKindCaption(node);
  request.Targets = {node.Props.get()};
  const TSignatures signatures = SignaturesOf({&node});
  std::unique_ptr<TNodeSettingsPage> page = makePage(request);
  if (!page || !page->Execute()) return false;
  UpdateRenamedCaptions(signatures);
  // Only a node read from a node file is saved back; other browser nodes keep the change in memory
  // only.
  if (!node.SourceFile.empty()) node.SaveToNodeFile(node.SourceFile);
  return true;
}
