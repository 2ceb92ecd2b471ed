#pragma once
// Files dragged in from the desktop: which of them the strip takes, what a drop into a folder of the
// Files browser does (copy, move or link, by the keys held and what the source allows), where each
// file lands and what the person is told. A drop only ever writes inside the target folder.

#include <QList>
#include <QUrl>
#include <Qt>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vl::browsers {

// Whether the path names an existing regular file whose extension is in the file-type table.
bool IsSupportedMediaFile(const std::string& path);

// The dropped URLs split into the local regular files the file-type table lists (in drop order) and
// the rest (web addresses, folders, other files), named for a message.
struct ShellDropFiles {
  std::vector<std::string> Files;
  std::vector<std::string> Refused;
};
ShellDropFiles SplitShellDrop(const QList<QUrl>& urls);
// The one message naming what a drop left out; empty when nothing was.
std::string RefusedDropMessage(const std::vector<std::string>& refused);

// What a drop into a folder does. Shift and Ctrl together link, Shift alone moves, Ctrl alone copies
// (each when the source allows it); otherwise a single program file (".exe") is linked, else the
// first the source allows of copy, move, link. Scroll: the mouse is within 15 pixels of the top or
// bottom edge of a view of height viewHeight.
struct FolderDropEffect {
  Qt::DropAction Action = Qt::IgnoreAction;
  bool Scroll = false;
};
FolderDropEffect FolderDropEffectFor(Qt::KeyboardModifiers keys, Qt::DropActions allowed, bool singleProgram,
                                     int mouseY, int viewHeight);
// Whether the dragged files are exactly one file with the extension ".exe" (any case).
bool IsSingleProgram(const std::vector<std::string>& files);

// The name a dropped file gets in the folder: its leaf name only, so a name that carries folder
// parts can never reach outside the folder.
std::filesystem::path DropTargetName(const std::filesystem::path& folder, const std::string& name);
// The name of a symbolic link to a dropped file: the target name, or when that is taken, the name
// with "(1)", "(2)", ... before its extension, the first one free.
std::filesystem::path FreeLinkName(const std::filesystem::path& target,
                                   const std::function<bool(const std::filesystem::path&)>& taken);

// Copies, moves or links the files into the folder. An existing file is never overwritten (a copy or
// move onto it is skipped); a file that fails is skipped and not counted. A file that lies in the
// folder already stops a copy or move with SameFolder set.
struct FolderDropOutcome {
  int Count = 0;
  bool SameFolder = false;
};
FolderDropOutcome DropIntoFolder(const std::vector<std::string>& files, const std::filesystem::path& folder,
                                 Qt::DropAction action);
// The hint after a drop into a folder.
std::string FolderDropHint(Qt::DropAction action, int count, int x, int y);

}  // namespace vl::browsers
