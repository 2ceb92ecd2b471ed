/*
 * Defines the entry lists for the "Thumb&nail" menu and the four pop-ups, and works out which
 * items a pop-up shows. The thumbnail list is built once and shared, while PopupEntries returns a
 * fresh vector on each call. ShownPopupItems filters command entries through CommandState and
 * collapses separators the way a menu does, yielding names and "-" strings instead of actions.
 */
#include "editor/main/MainPopupRules_VL.h"

namespace {
// A command entry carries an empty name; EntryName takes its name from the command table instead.
TMenuEntry Cmd(TCommandId id) {
  return {TMenuEntry::Command, id, ""};
}
// Non-command entries carry TCommandId::PrjNew only to fill the field; the shown code reads Id
// only for Command entries.
TMenuEntry Sep(const char* name) {
  return {TMenuEntry::Separator, TCommandId::PrjNew, name};
}
}  // namespace

const std::vector<TMenuEntry>& ThumbnailMenuEntries() {
  // A function-local static, built once on the first call; the returned reference stays valid for
  // the rest of the program.
  static const std::vector<TMenuEntry> entries = {
      Cmd(TCommandId::ViewThumbnail),
      Cmd(TCommandId::ViewFullscreen),
      Cmd(TCommandId::EditContents),
      Cmd(TCommandId::EditThumbnailSettings),
      Sep("ThumbnailSeparator1"),
      {TMenuEntry::ZoomMenu, TCommandId::PrjNew, "ZoomMenu"},
      {TMenuEntry::SwitchesMenu, TCommandId::PrjNew, "SwitchesMenu"},
      Sep("ThumbnailSeparator2"),
      Cmd(TCommandId::DelSlide),
      Cmd(TCommandId::DelFile),
      Cmd(TCommandId::DelFileInProject),
      Cmd(TCommandId::TransformToComplex),
      Cmd(TCommandId::SaveImageAsConverted),
      Cmd(TCommandId::SaveThumbnailAsImage),
      Cmd(TCommandId::Adjust),
      Cmd(TCommandId::Crop),
      Cmd(TCommandId::Exif),
      Sep("ThumbnailSeparator3"),
      Cmd(TCommandId::GotoSubFolder),
      Cmd(TCommandId::AddToRepository),
  };
  return entries;
}

std::vector<TMenuEntry> PopupEntries(TPopupKind kind, bool hasProject) {
  switch (kind) {
    case TPopupKind::FilesWindow:
      return {Cmd(TCommandId::AddAllThumbs), Cmd(TCommandId::AddThumbnails),
              Cmd(TCommandId::InsertThumbnails)};
    case TPopupKind::Project:
      return {Cmd(TCommandId::RunProject), Cmd(TCommandId::OutputPrj), Cmd(TCommandId::EditPrjSettings),
              Cmd(TCommandId::InsertMenu), Cmd(TCommandId::InsertComplex)};
    case TPopupKind::PrjThumbnail:
      return ThumbnailMenuEntries();
    case TPopupKind::SourceThumbnail: {
      std::vector<TMenuEntry> entries;
      // With a project open, the two add/insert commands come first. Without one, the result is
      // just a copy of the thumbnail list.
      if (hasProject) entries = {Cmd(TCommandId::AddThumbnails), Cmd(TCommandId::InsertThumbnails)};
      const std::vector<TMenuEntry>& thumbnail = ThumbnailMenuEntries();
      entries.insert(entries.end(), thumbnail.begin(), thumbnail.end());
      return entries;
    }
  }
  // Reached only for a value outside the enum's four kinds.
  return {};
}

std::string EntryName(const TMenuEntry& entry) {
  return entry.Kind == TMenuEntry::Command ? Command(entry.Id).Name : entry.Name;
}

// For example, the entries [A, separator, B (hidden), separator, C] give [A, "-", C]: each
// separator sets pending to true, hidden B adds nothing, and C flushes one "-". A leading
// separator finds shown empty and is dropped. A trailing one sets pending but is never written
// out.
std::vector<std::string> ShownPopupItems(TPopupKind kind, const TEditorState& state) {
  std::vector<std::string> shown;
  bool separatorPending = false;
  for (const TMenuEntry& entry : PopupEntries(kind, state.HasProject)) {
    if (entry.Kind == TMenuEntry::Separator) {
      separatorPending = !shown.empty();
      continue;
    }
    // Only command entries are filtered; the Zoom and Switches sub-menu entries always count as
    // visible.
    if (entry.Kind == TMenuEntry::Command && !CommandState(entry.Id, state).Visible) continue;
    if (separatorPending) shown.push_back("-");
    separatorPending = false;
    shown.push_back(EntryName(entry));
  }
  return shown;
}
