#pragma once
// What a run of a program leaves in a folder is named after its process id, so that a later run can
// tell its own files from those of runs still going (another editor, a publishing tool) and from
// those of runs that ended without cleaning up (a crash, a kill). Only entries named exactly by one of
// our patterns, of processes that no longer exist, are removed; a process id that is in use again
// keeps its entries, since they cannot be told from the new process's own.

#include <functional>
#include <string>
#include <string_view>

namespace vl {

// Whether a process with this id exists (it may belong to another user).
bool ProcessIsAlive(long pid);

// The process id in `name` when it is `prefix` followed by decimal digits and then either the end
// of the name (`end` == '\0') or the character `end`; -1 otherwise (also for 0 and absurd values).
long ProcessIdInName(std::string_view name, std::string_view prefix, char end);

enum class LeftoverKind { Folder, File };

// Removes from `folder` every entry of `kind` (a real folder, or a regular file; symbolic links are
// never followed nor removed) whose name carries a process id after `prefix` (see ProcessIdInName)
// that `isAlive` denies. Returns how many were removed. Failures to list or remove are ignored: a
// left entry only costs space.
int RemoveLeftoversOfDeadRuns(const std::string& folder, std::string_view prefix, char end, LeftoverKind kind,
                              const std::function<bool(long)>& isAlive = ProcessIsAlive);

}  // namespace vl
