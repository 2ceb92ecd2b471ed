// Reads arbitrary bytes as a project file, and when they load, saves the project and reads the saved
// file again. A damaged file must end in a project or in one of the system's own errors (Exception and
// its kin), never a crash, a hang or a stray library error. The saved form must load again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ScratchFolder.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"

namespace {

// The run's own folder, removed when the run ends; one left by a run that was killed is removed by the
// next run.
const std::filesystem::path& Folder() {
  static const vl::bench::ScratchFolder folder("vl-fuzz-prjfile");
  return folder.Path();
}

// Reports about damaged content go to the user as message boxes; here every box is dismissed.
class DismissingDialogs : public vl::NoPickerDialogService {
 public:
  vl::MessageAnswer MessageBox(const vl::MessageRequest&) override { return {vl::ModalResult::OK, false}; }
};

void WriteBytes(const std::string& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = (Folder() / "In.VLP").string();
  const std::string out = (Folder() / "Out.VLP").string();
  static const bool installed = (vl::InstallDialogService(std::make_unique<DismissingDialogs>()), true);
  (void)installed;
  WriteBytes(in, data, size);
  TPrjDataSaved project;
  try {
    project.LoadFromIniFile(in, true);
  } catch (const Exception&) {
    return 0;  // a damaged file, reported as such
  }
  project.SaveToIniFile(out);
  TPrjDataSaved again;
  again.LoadFromIniFile(out, true);
  if (again.GetCount() != project.GetCount()) std::abort();
  return 0;
}
