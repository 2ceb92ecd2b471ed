#pragma once
// Moving files and folders to the user's trash by the freedesktop.org trash rules, so that a delete
// "with undo" can be taken back from the desktop's trash can.
//
// An item on the same file system as the home trash ($XDG_DATA_HOME/Trash, else
// $HOME/.local/share/Trash) goes there; an item on another file system goes to that file system's
// own trash: $topdir/.Trash/$uid when $topdir/.Trash is a real folder with the sticky bit set, else
// $topdir/.Trash-$uid. Missing trash folders are created (mode 0700). Each trashed item gets an info
// file ("[Trash Info]", the percent-encoded original path, the deletion date) that is claimed before
// the item moves, so two trashings of equal names never overwrite each other.

#include <filesystem>
#include <string>

namespace vl {

// Moves Path (a file, a folder with its content or a symbolic link itself) into the trash. Returns
// false and sets Error to the reason when the item is missing or cannot be trashed; nothing is
// changed then.
bool MoveToTrash(const std::filesystem::path& path, std::string* error = nullptr);

// The home trash folder that MoveToTrash uses for items on the home file system.
std::filesystem::path HomeTrashDir();

}  // namespace vl
