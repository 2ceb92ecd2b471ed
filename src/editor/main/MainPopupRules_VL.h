#pragma once
// What the main window's "Thumb&nail" menu and its four pop-up menus hold, as plain lists of
// entries, and which of them a pop-up shows for a given state of the editor. The menus are built
// from these lists; the commands' own rules (CommandState) decide which items are hidden.
//
//   FilesWindowPopupMenu      the Files and Repository lists' empty area
//   ProjectPopupMenu          the slide strip's empty area and its arrows
//   PrjThumbnailPopupMenu     a slide of the strip: the items of the "Thumb&nail" menu
//   SourceThumbnailPopupMenu  an item of a browser: with a project open, "Add" and "Insert
//                             Selected Thumbnails" first, then the items of the "Thumb&nail" menu

#include <string>
#include <vector>

#include "editor/main/Commands_VL.h"

enum class TPopupKind { FilesWindow, Project, PrjThumbnail, SourceThumbnail };

struct TMenuEntry {
  enum Type { Command, Separator, ZoomMenu, SwitchesMenu };
  Type Kind;
  TCommandId Id;     // a Command entry's command
  const char* Name;  // a separator's or sub-menu's object name (a pop-up replaces items by name)
};

// The "Thumb&nail" menu, in order.
const std::vector<TMenuEntry>& ThumbnailMenuEntries();
// The pop-up's entries, in order.
std::vector<TMenuEntry> PopupEntries(TPopupKind kind, bool hasProject);
// The object name of an entry: the command's action name, else the entry's own.
std::string EntryName(const TMenuEntry& entry);
// What the pop-up shows in the state, as a menu shows it: the names of the visible entries, "-" for
// a separator, with separators at the ends and in runs left out.
std::vector<std::string> ShownPopupItems(TPopupKind kind, const TEditorState& state);
