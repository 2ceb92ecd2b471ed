/*
 * Runs the slide commands of the Edit and Project menus against the strip's project. Each command
 * that changes slides first opens a TProjectEdit from the strip's document and keeps it alive
 * until it returns; it then deletes, inserts or replaces nodes through the strip, calls Layout,
 * and sets the selection last. The helpers turn slide indexes into the numbers people count by,
 * find the slides that still use a media file, and return named properties of every image slide to
 * their inherited value.
 */
#include "editor/project/SlideCommands_VL.h"

#include <filesystem>
#include <memory>
#include <typeinfo>
#include <utility>

#include "editor/base/MsgDlg_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PropValue.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Trash.h"

namespace {

// The slides' numbers as people count them, "3", "3 and 5", "3, 5 and 8".
std::string SlideNumbers(const std::vector<int>& indexes) {
  // The separator goes before each number after the first: " and " before the last, ", " before
  // the others. For indexes {2, 4, 7} this gives "3, 5 and 8"; an empty list gives an empty
  // string.
  std::string text;
  for (size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) text += i + 1 == indexes.size() ? " and " : ", ";
    text += std::to_string(indexes[i] + 1);
  }
  return text;
}

// The indexes come back in ascending order. Null items are skipped, and paths match only when the
// resolved strings are exactly equal.
std::vector<int> SlidesUsing(const TPrjDataSaved& project, const std::string& file) {
  std::vector<int> users;
  for (int i = 0; i < project.GetCount(); ++i)
    if (const TVLNodeData* node = project.GetItem(i); node && node->ResolvedMediaPath() == file)
      users.push_back(i);
  return users;
}

void InheritEverywhere(TEditStrip& strip, const char* caption, std::initializer_list<const char*> names) {
  const TProjectEdit edit = strip.Document().Edit(ThumbnailCaption(caption));
  TPrjDataSaved& project = strip.Project();
  for (int i = 0; i < project.GetCount(); ++i) {
    // dynamic_cast admits TImageNodeData and any class derived from it; all other slides are left
    // unchanged.
    auto* image = dynamic_cast<TImageNodeData*>(project.GetItem(i));
    if (!image) continue;
    for (const char* name : names)
      if (TPropValue* value = image->Props->ValueByName(name)) value->SetInherited();
  }
  PrjMsgViewer().Info("Done!", true);
}

}  // namespace

void DeleteSelectedSlides(TEditStrip& strip) {
  // Nothing selected means no edit is opened and no undo step is recorded.
  if (strip.SelectedIndexes().empty()) return;
  const TProjectEdit edit = strip.Document().Edit(ThumbnailCaption("Delete Slide"));
  strip.DeleteSelected();
  strip.Layout();
}

void DeleteSelectedSlidesAndFiles(TEditStrip& strip) {
  // The indexes are copied by value before the deletion because DeleteSelected changes the slides
  // they point to.
  const std::vector<int> selected = strip.SelectedIndexes();
  if (selected.empty()) return;
  if (!PrjMsgViewer().Confirm(
          "WARNING! This will delete all selected slides in the project and also move the "
          "associated files to the recycle bin. Continue?"))
    return;
  TPrjDataSaved& project = strip.Project();
  std::vector<std::string> files;
  for (const int index : selected) {
    const TVLNodeData* node = project.GetItem(index);
    // Slides with no media file add nothing. A file shown by two selected slides is listed once,
    // so it is handled once.
    if (!node || node->GetMediaFilePath().empty()) continue;
    const std::string file = node->ResolvedMediaPath();
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  // The deletion comes before the file loop so that SlidesUsing sees only the slides that remain.
  strip.DeleteSelected();
  strip.Layout();
  // No step for this one (the files go to the recycle bin), and the steps before it are forgotten:
  // an Undo would put back a project from before, with these slides, unseen and without their files.
  strip.Document().ClearUndo();

  for (const std::string& file : files) {
    // Trashing a file that other slides show would leave them pointing at nothing.
    if (const std::vector<int> users = SlidesUsing(project, file); !users.empty()) {
      // For users {2} this reads "slide 3 still uses it"; for {2, 4} it reads "slides 3 and 5
      // still use it".
      PrjMsgViewer().Info("The file \"" + file + "\" was not moved to the recycle bin: " +
                          (users.size() == 1 ? "slide " : "slides ") + SlideNumbers(users) + " still use" +
                          (users.size() == 1 ? "s" : "") + " it");
      continue;
    }
    // The error_code overload does not throw, so a path that cannot be checked is reported as not
    // found.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      PrjMsgViewer().Error("The file associated with the slide could not be found and was not deleted");
      continue;
    }
    std::string error;
    if (!vl::MoveToTrash(file, &error))
      PrjMsgViewer().Error("The file \"" + file + "\" could not be moved to the recycle bin: " + error);
  }
}

void InsertIndexSlide(TEditStrip& strip) {
  TPrjDataSaved& project = strip.Project();
  // When the project is full, the command returns before opening an edit.
  if (project.GetCount() >= TPrjData::MaxNodes) return;
  const TProjectEdit edit = strip.Document().Edit(ProjectCaption("Insert Index Slide"));
  // The new index slide takes this position. SelectCurrent later selects it there on its own.
  const int position = strip.InsertionIndex();
  strip.ClearSelection();
  strip.InsertNode(TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, project.Settings.get(), nullptr),
                   position);
  strip.Layout();
  strip.SelectCurrent(position);
}

int AddAllThumbnails(TEditStrip& strip, const std::vector<std::string>& files) {
  const TProjectEdit edit = strip.Document().Edit(ProjectCaption("Add All Thumbnails"));
  TPrjDataSaved& project = strip.Project();
  strip.ClearSelection();
  const int first = project.GetCount();
  for (const std::string& file : files) {
    // Files beyond MaxNodes are dropped without a message.
    if (project.GetCount() >= TPrjData::MaxNodes) break;
    std::unique_ptr<TVLNodeData> node = TVLNodeData::ProduceNodeData(file, project.Settings.get(), nullptr);
    node->SetShortCut(true);
    strip.InsertNode(std::move(node), project.GetCount());
  }
  strip.Layout();
  // If no file was added, first equals the count, nothing is selected, and first is still
  // returned. With 10 slides and 3 files, indexes 10 to 12 are selected and 10 is returned.
  for (int i = first; i < project.GetCount(); ++i) strip.AddToSelection(i);
  return first;
}

void ClearTransitionSettings(TEditStrip& strip) {
  InheritEverywhere(strip, "Clear Transition Settings for all image slides", {"WipeGroupIdx", "WipeIdx"});
}

void ClearAutoAdvanceSettings(TEditStrip& strip) {
  InheritEverywhere(strip, "Clear Auto Advance settings for all slides",
                    {"TimeOutSecs", "WaitForNarration", "UseTimeOut"});
}

bool CanTransformToComplex(TEditStrip& strip) {
  const std::vector<int> selected = strip.SelectedIndexes();
  if (strip.CurrentIndex() < 0 || selected.empty()) return false;
  for (const int index : selected) {
    const TVLNodeData* node = strip.Project().GetItem(index);
    if (!node) return false;
    // Picture slides must be exactly TImageNodeData, so derived classes are refused. Index slides
    // pass as TMenuNodeData or anything derived from it. A null item refuses the whole selection.
    const bool picture = typeid(*node) == typeid(TImageNodeData) && node->GetShortCut();
    if (!picture && !dynamic_cast<const TMenuNodeData*>(node)) return false;
  }
  return true;
}

void TransformToComplexSlides(TEditStrip& strip) {
  const TProjectEdit edit = strip.Document().Edit(ThumbnailCaption("Transform to Complex Slide"));
  TPrjDataSaved& project = strip.Project();
  const int current = strip.CurrentIndex();
  // The function does not run CanTransformToComplex itself. Slides of any type not handled below
  // are skipped.
  for (const int index : strip.SelectedIndexes()) {
    TVLNodeData* node = project.GetItem(index);
    if (!node) continue;
    std::unique_ptr<TVLNodeData> frame;
    // The typeid test matches the exact class, so a class derived from TImageNodeData goes to the
    // branches below.
    if (typeid(*node) == typeid(TImageNodeData)) {
      frame = TFrameNodeData::CreateFromImageNode(static_cast<TImageNodeData&>(*node), project.Settings.get(),
                                                  &project);
    } else if (typeid(*node) == typeid(TMenuNodeData) || typeid(*node) == typeid(TSlideNodeData)) {
      // An index slide's pictures follow the slides after it; they are made afresh before they are
      // frozen into the complex slide.
      if (auto* menu = dynamic_cast<TMenuNodeData*>(node); menu && typeid(*node) == typeid(TMenuNodeData))
        menu->Rebuild();
      frame = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project.Settings.get(), nullptr);
      // The signature is set before AssignFrom copies the content of the index or template slide.
      frame->SetSignature(node->GetSignature());
      frame->AssignFrom(*node);
    } else {
      continue;
    }
    // The owner is cleared before the replacement is handed to the strip. ReplaceNode keeps the
    // slide count, so the remaining selected indexes stay valid.
    frame->SetOwner(nullptr);
    strip.ReplaceNode(index, std::move(frame));
  }
  strip.Layout();
  strip.SelectCurrent(current);
}
