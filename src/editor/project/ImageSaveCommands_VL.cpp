/*
 * Saves a picture to a file the user chooses, in a writable format. ChooseImageSaveFile runs the
 * save dialog with the filter from WritableImageFilter and returns a checked name, or an empty one
 * on cancel. Each command then loads its picture into the shared graphics machine, either a
 * slide's rendered bitmap or a picture file read from disk, and SaveCurrentPicture writes it out
 * and reports any error.
 */
#include "editor/project/ImageSaveCommands_VL.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "editor/base/MsgDlg_Prj.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/DialogService.h"
#include "pool/FileDialogStart.h"

namespace {

// The index just past the last slash or backslash: "a/b.png" gives 2, and a bare name gives 0.
size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

bool SaveCurrentPicture(const std::string& file) {
  try {
    // The picture alone: a logo belongs to published shows, not to a picture the user keeps.
    GfxMachine().SaveToFile(file, true, -1);
    return true;
  } catch (const std::exception& e) {
    PrjMsgViewer().Error(e.what());
    return false;
  }
}

}  // namespace

// Consecutive rows linked by SameAsNext form one entry. A writable jpg row followed by a writable
// jpeg row gives "<jpg row's text> (*.jpg;*.jpeg)|*.jpg;*.jpeg", and a group with no writable row
// adds nothing.
std::string WritableImageFilter() {
  std::string filter, groupMask, groupText;
  for (const TExtCollection::Row& row : TExtCollection::GetInstance().Rows()) {
    const bool writable = row.ImageFormatBoolean && TGfxMachine::CanSaveFormat("." + row.Short);
    if (writable) {
      if (groupMask.empty()) groupText = row.DisplayText;
      groupMask += (groupMask.empty() ? "*." : ";*.") + row.Short;
    }
    // Goes on while the group continues, or when this group has gathered no writable mask.
    if (row.SameAsNext || groupMask.empty()) continue;
    if (!filter.empty()) filter += "|";
    filter += groupText + " (" + groupMask + ")|" + groupMask;
    groupMask.clear();
  }
  return filter;
}

std::string ChooseImageSaveFile(const std::string& fileName, const std::string& startFolder) {
  vl::FileDialogRequest request;
  request.fileName = fileName;
  // The proposed name's own folder wins over startFolder.
  request.initialDir =
      vl::FileDialogStart(NameStart(fileName) > 0 ? fileName.substr(0, NameStart(fileName)) : startFolder);
  request.filter = WritableImageFilter();
  // The prompt is off because the loop asks itself once any extension has been added.
  request.overwritePrompt = false;
  for (;;) {
    const vl::FileDialogAnswer answer = vl::Dialogs().SaveFile(request);
    if (!answer.accepted || answer.files.empty()) return {};
    std::string chosen = answer.files.front();
    // Only the name part is searched, so "my.dir/pic" counts as having no extension.
    if (chosen.find('.', NameStart(chosen)) == std::string::npos) {
      std::string extension;
      TExtCollection::GetFilterExtension(request.filter, answer.filterIndex, extension);
      chosen += extension;
    }
    // The name and the filter entry are kept so that a refused format reopens the dialog where the
    // user left it.
    request.fileName = chosen;
    request.filterIndex = answer.filterIndex;
    if (!TGfxMachine::CanSaveFormat(chosen)) {
      PrjMsgViewer().Error("Vellumark cannot save pictures in the format of \"" +
                           chosen.substr(NameStart(chosen)) + "\". Please choose another format");
      continue;
    }
    // With the error_code overload, exists does not throw and returns false on error, so the name
    // is then returned unasked.
    std::error_code error;
    if (!std::filesystem::exists(chosen, error) ||
        PrjMsgViewer().Confirm("The file \"" + chosen + "\" already exists. Do you want to overwrite it?"))
      return chosen;
  }
}

bool SaveSlideAsImage(TFrameNodeData& node, const std::string& startFolder) {
  const std::string signature = node.GetSignature();
  const std::string file = ChooseImageSaveFile(signature.empty() ? "Unnamed" : signature, startFolder);
  if (file.empty()) return false;
  std::unique_ptr<TInBitmap> picture = node.CreateBitmap(false);
  // The check comes after the dialog, so the user picks a file before hearing that there is
  // nothing to save.
  if (!picture || picture->Empty()) {
    PrjMsgViewer().Error("The slide has no picture to save");
    return false;
  }
  TGfxMachine& machine = GfxMachine();
  // The machine is shared, so it is reset before the slide's bitmap becomes its current image.
  machine.ResetImage();
  machine.SetCurrent(std::move(picture));
  return SaveCurrentPicture(file);
}

bool SavePictureAsConverted(const TImageNodeData& node, const std::string& startFolder) {
  const std::string media = node.ResolvedMediaPath();
  // The proposed name has no folder, so the dialog opens in startFolder.
  const std::string file = ChooseImageSaveFile(media.substr(NameStart(media)), startFolder);
  if (file.empty()) return false;
  TGfxMachine& machine = GfxMachine();
  machine.LoadFromFile(media);
  // LoadFailed and LoadError describe the LoadFromFile call just made.
  if (machine.LoadFailed) {
    PrjMsgViewer().Error("The picture \"" + media + "\" could not be read: " + machine.LoadError);
    return false;
  }
  return SaveCurrentPicture(file);
}
