/*
 * Finds media files that have moved away from where a project recorded them, opens the picture and
 * folder choosers, copies values between a property list and the fields of a record buffer that
 * have the same names, fills the alignment and transition lookup rows, and sends the
 * project-changed notice. LocateMissingFile looks in the project's folder, then in
 * LastPickedFolder, and only then asks through the model host and the open dialog. The wipe
 * lookups read groups through TWipeGroups and label each row with WipeEntryText.
 * NotifyProjectModified and ModifiedNoticeHandled share ModifiedNoticePending, so only one notice
 * is outstanding at a time.
 */
#include "model/gfx/Utils_VL.h"

#include <filesystem>

#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/WipesDefs_Prj.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/FileDialogStart.h"
#include "pool/RecordBuffer.h"

namespace {

// Either separator counts: "C:\shows\a.jpg" gives "C:\shows", and a bare "a.jpg" gives an empty
// folder, which TryFolder and ChooseFile treat as no folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name.
  return path.substr(path.find_last_of("/\\") + 1);
}

bool IsFile(const std::string& path) {
  // The error_code overload reports failure instead of throwing, so an absent or unreadable path
  // is simply not a file; folders and devices are not files either.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// folder + "/" + name when that file exists.
bool TryFolder(const std::string& folder, const std::string& name, std::string& found) {
  // An empty folder or name yields nothing instead of a root-relative "/name"; found is written
  // only on success, so a failed try leaves the caller's value alone.
  if (folder.empty() || name.empty()) return false;
  const std::string candidate = folder + "/" + name;
  if (!IsFile(candidate)) return false;
  found = candidate;
  return true;
}

}  // namespace

bool TVLUtils::LocateMissingFile(std::string& fileName, const std::string& projectFileName,
                                 const std::string& description) {
  const std::string named = vl::ResolveMediaPath(fileName, projectFileName);
  // Nothing is missing when the name, resolved against the project, is a regular file; without a
  // project or a name there is nothing to search.
  if (projectFileName.empty() || fileName.empty() || IsFile(named)) return false;
  const std::string name = NamePart(fileName);
  std::string found;
  // Only the name part is kept, so "D:\old\a.jpg" is looked for as a.jpg in the project's folder,
  // and then in the folder of the last dialog pick.
  if (TryFolder(FolderOf(projectFileName), name, found) || TryFolder(LastPickedFolder, name, found)) {
    fileName = found;
    return true;
  }
  if (!vl::Host()) return false;  // no one to ask (the replayer)
  // Something that is there but is no file (a folder, a device, a pipe) is said to be what it is: it was
  // found, and a picture cannot be read from it.
  std::error_code there;
  const std::string why = std::filesystem::exists(named, there)
                              ? " is not a regular file."
                              : " was not found in the original location nor in the folder where the "
                                "project file is located.";
  const std::string question = "The media file \"" + fileName + "\" associated with " + description + why +
                               "\n\nDo you want to specify a new location/file name?";
  if (!vl::Host()->ConfirmNoToAll(question)) return false;
  vl::FileDialogRequest request;
  request.fileName = name;
  // The file's old folder is usually gone with it; then the project's folder, where it belongs.
  std::error_code error;
  const std::string oldFolder = FolderOf(fileName);
  request.initialDir = vl::FileDialogStart(
      std::filesystem::is_directory(oldFolder, error) ? oldFolder : FolderOf(projectFileName));
  TExtCollection::GetInstance().GetImageFilterWithAll(request.filter);
  const vl::FileDialogAnswer answer = vl::Dialogs().OpenFile(request);
  // A cancelled dialog, an empty answer or a pick that is not a regular file leaves fileName
  // unchanged.
  if (!answer.accepted || answer.files.empty() || !IsFile(answer.files.front())) return false;
  fileName = answer.files.front();
  // Only a pick made in the dialog moves LastPickedFolder; a file found beside the project does
  // not.
  LastPickedFolder = FolderOf(fileName);
  return true;
}

void TVLUtils::BrowseForFolder(const std::string& startFolder, std::string& folder) {
  if (const std::optional<std::string> chosen =
          vl::Dialogs().SelectFolder("", vl::FileDialogStart(startFolder)))
    folder = *chosen;
}

void TVLUtils::ChooseFile(const std::string& fileName, const std::string& startFolder, std::string& chosen) {
  vl::FileDialogRequest request;
  request.fileName = fileName;
  // The file's own folder takes precedence over startFolder whenever the name has one.
  request.initialDir = vl::FileDialogStart(FolderOf(fileName).empty() ? startFolder : FolderOf(fileName));
  TExtCollection::GetInstance().GetImageFilterWithAll(request.filter);
  const vl::FileDialogAnswer answer = vl::Dialogs().OpenFile(request);
  chosen = answer.accepted && !answer.files.empty() ? answer.files.front() : fileName;
}

void TVLUtils::CopyPropToField(TPropValueList& list, vl::RecordBuffer& table, const std::string& name) {
  TPropValue* value = list.ValueByName(name);
  vl::RecordField* field = table.FindField(name);
  VL_ASSERT(field != nullptr, "No field " + name);
  // Switch and bool share the boolean field type, and a colour is stored as its integer; every
  // other type, including floating point, reaches the assertion.
  switch (value->GetType()) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool:
      field->SetAsBoolean(value->GetBool());
      break;
    case TPropDescr::TypeString:
      field->SetAsString(value->GetString());
      break;
    case TPropDescr::TypeInt:
      field->SetAsInteger(value->GetInt());
      break;
    case TPropDescr::TypeColor:
      field->SetAsInteger(value->GetColor());
      break;
    default:
      VL_ASSERT(false, "Floating-point properties are not copied to fields: " + name);
  }
}

void TVLUtils::CopyFieldToProp(TPropValueList& list, vl::RecordBuffer& table, const std::string& name) {
  TPropValue* value = list.ValueByName(name);
  vl::RecordField* field = table.FindField(name);
  VL_ASSERT(field != nullptr, "No field " + name);
  // This check comes before the NULL test, so a floating-point property fails even when the field
  // is NULL.
  VL_ASSERT(value->GetType() != TPropDescr::TypeFloat,
            "Floating-point properties are not copied from fields: " + name);
  if (field->IsNull()) return;
  switch (value->GetType()) {
    case TPropDescr::TypeSwitch:
    case TPropDescr::TypeBool:
      value->SetBool(field->AsBoolean());
      break;
    case TPropDescr::TypeString:
      value->SetString(field->AsString());
      break;
    case TPropDescr::TypeInt:
      value->SetInt(field->AsInteger());
      break;
    case TPropDescr::TypeColor:
      value->SetColor(field->AsInteger());
      break;
    default:
      break;
  }
}

int TVLUtils::PercentTo256(int percent) {
  // The range is checked here, and then the conversion is left to vl::PercentTo256.
  VL_ASSERT(percent >= 0 && percent <= 100, "Percent out of range: " + std::to_string(percent));
  return vl::PercentTo256(percent);
}

void TVLUtils::FillVertAlignLookup(TLookupTable& table) {
  // Rows run from the highest value down; 0, 1 and 2 match the start, centre and end codes that
  // StampLogo's alignment takes.
  table = {{2, "Bottom"}, {1, "Middle"}, {0, "Top"}};
}

void TVLUtils::FillHorzAlignLookup(TLookupTable& table) {
  table = {{2, "Right"}, {1, "Center"}, {0, "Left"}};
}

void TVLUtils::FillWipeGroupLookup(TLookupTable& table) {
  table.clear();
  // Groups are listed from the last one down; Idx is the group number that GetGroupName and
  // FillWipeLookup take.
  for (int n = TWipeGroups::GetGroupCount() - 1; n >= 0; --n)
    table.push_back({n, TWipeGroups::GetGroupName(n)});
}

void TVLUtils::FillWipeLookup(int group, TLookupTable& table) {
  table.clear();
  // Idx is the entry's index inside the group, in descending order; it is the index that GetEntry
  // and WipeEntryText take.
  for (int i = TWipeGroups::GetEntryCount(group) - 1; i >= 0; --i) {
    std::string text;
    WipeEntryText(group, i, text);
    table.push_back({i, text});
  }
}

void TVLUtils::WipeEntryText(int group, int index, std::string& text) {
  const TWipeGroupEntry entry = TWipeGroups::GetEntry(group, index);
  switch (entry.EntryKind) {
    case wgeLink: {
      // A link's Value is an index into the group named by SubGroupId, and the entry found there
      // decides whether the text offers random or next.
      const TWipeGroupEntry linked = TWipeGroups::GetEntry(entry.SubGroupId, entry.Value);
      VL_ASSERT(linked.EntryKind == wgeRandom || linked.EntryKind == wgeNext,
                "A link must point to a random or next entry");
      const std::string groupName = TWipeGroups::GetGroupName(entry.SubGroupId);
      text = linked.EntryKind == wgeRandom ? "--> Select random in group \"" + groupName + "\""
                                           : "--> Select next in group \"" + groupName + "\"";
      break;
    }
    case wgeNext:
      text = " * Select next";
      break;
    case wgeRandom:
      text = " * Select random";
      break;
    default: {
      // Any other kind carries a wipe id in Value, which IndexOfId maps to a catalogue position
      // before the definition is read.
      const TWipeDef def = TWipeDefs::GetWipeDef(TWipeDefs::IndexOfId(entry.Value));
      text = std::string(def.Name);
      if (def.Usage == wuBackgroundOnly) text += " (backgrounds only)";
      if (def.Usage == wuObjectOnly) text += " (objects only)";
    }
  }
}

void TVLUtils::NotifyProjectModified() {
  if (ModifiedNoticePending || !vl::Host()) return;
  // The flag is set before the host is called, so a call made while the notice is being handled
  // sends no second notice; the flag stays set until ModifiedNoticeHandled.
  ModifiedNoticePending = true;
  vl::Host()->ProjectChanged(nullptr);
}
