#pragma once
// Pasted pictures live in a folder per run, "VellumarkInMemoryPictures-<process id>" in the private
// temporary folder, and each run removes its own at the end. A run that crashed leaves its folder
// behind; the next start removes every such folder whose process no longer runs.

#include <functional>
#include <string>

// Removes the pasted-picture folders in tempDir whose process id isAlive denies; folders of live
// runs (another editor open at the same time) stay. Returns how many were removed. Failures to list
// or remove are ignored: a left folder only costs space.
int RemoveDeadPastedPictureFolders(const std::string& tempDir, const std::function<bool(long)>& isAlive);

// Whether a process with this id exists (it may belong to another user).
bool ProcessIsAlive(long pid);
