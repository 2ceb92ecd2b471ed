/*
 * Thin wrappers over the run-leftover helpers that name the pasted-picture folder prefix and pass
 * the liveness check through.
 */
#include "editor/base/PastedPictures_VL.h"

#include "pool/RunLeftovers.h"

int RemoveDeadPastedPictureFolders(const std::string& tempDir, const std::function<bool(long)>& isAlive) {
  return vl::RemoveLeftoversOfDeadRuns(tempDir, "VellumarkInMemoryPictures-", '\0', vl::LeftoverKind::Folder,
                                       isAlive);
}

bool ProcessIsAlive(long pid) {
  return vl::ProcessIsAlive(pid);
}
