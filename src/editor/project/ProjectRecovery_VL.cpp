#include "editor/project/ProjectRecovery_VL.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "editor/base/DataFolders_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/AtomicFile.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPendingFile = "Pending.txt";
constexpr const char* kUnnamed = "Untitled";
// More copies of one project within one second than anyone makes by hand.
constexpr int kMaxSameName = 1000;

// The project's file name without folder and extension, or kUnnamed.
std::string CopyName(const std::string& projectFile) {
  std::string name = fs::path(projectFile).stem().string();
  return name.empty() ? kUnnamed : name;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local) > 0 ? text : "";
}

// A new, empty folder for the copy under folder.
fs::path MakeCopyFolder(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw EFCreateError("Cannot create the folder \"" + folder.string() + "\": " + error.message());
  const std::string base = name + " " + TimeStamp();
  for (int n = 1; n <= kMaxSameName; ++n) {
    const fs::path candidate = folder / (n == 1 ? base : base + " (" + std::to_string(n) + ")");
    if (fs::create_directory(candidate, error)) return candidate;
    if (error)
      throw EFCreateError("Cannot create the folder \"" + candidate.string() + "\": " + error.message());
  }
  throw EFCreateError("Cannot find a free folder name for \"" + base + "\" in \"" + folder.string() + "\"");
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one project file in a copy's folder, or "" when there is none.
std::string ProjectFileIn(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->path().extension() == ".VLP" && it->is_regular_file(kind)) return it->path().string();
  }
  return {};
}

std::string Described(const TRecoveryCopy& copy) {
  return copy.Origin.empty() ? "an unnamed project" : "the project \"" + copy.Origin + "\"";
}

}  // namespace

std::string RecoveryFolder() {
  return UserDataRoot() + "/Recovery";
}

TRecoveryCopy WriteRecoveryCopy(const TPrjDataSaved& project, const std::string& folder) {
  const std::string name = CopyName(project.FileName);
  const fs::path copyFolder = MakeCopyFolder(folder, name);
  TRecoveryCopy written{(copyFolder / (name + ".VLP")).string(), project.FileName};
  try {
    // Saving renames, rebases and clears the flags of what it saves: a copy takes that, never the
    // project that is still open.
    TPrjDataSaved copy;
    copy.Assign(project);
    copy.Styles->AssignFrom(*project.Styles);
    copy.SaveToIniFile(written.File);
    // Marked only once the copy is complete, so nothing half-written is ever offered.
    vl::ReplaceFileAtomically((copyFolder / kPendingFile).string(), written.Origin);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(copyFolder, ignored);
    throw;
  }
  return written;
}

std::vector<TRecoveryCopy> PendingRecoveryCopies(const std::string& folder) {
  struct Found {
    fs::file_time_type time;
    TRecoveryCopy copy;
  };
  std::vector<Found> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path marker = it->path() / kPendingFile;
    std::error_code status;
    if (!it->is_directory(status) || !fs::is_regular_file(marker, status)) continue;
    TRecoveryCopy copy{ProjectFileIn(it->path()), ReadWhole(marker)};
    if (copy.File.empty()) continue;  // the user took the project file away: nothing left to offer
    const fs::file_time_type time = fs::last_write_time(marker, status);
    found.push_back({status ? fs::file_time_type::min() : time, std::move(copy)});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.time != b.time ? a.time < b.time : a.copy.File < b.copy.File;
  });
  std::vector<TRecoveryCopy> copies;
  for (Found& f : found) copies.push_back(std::move(f.copy));
  return copies;
}

void MarkRecoveryOffered(const TRecoveryCopy& copy) {
  std::error_code ignored;
  fs::remove(fs::path(copy.File).parent_path() / kPendingFile, ignored);
}

std::string RecoveryQuestion(const TRecoveryCopy& copy) {
  return "Vellumark was ended before the changes to " + Described(copy) +
         " were saved. They were kept in the recovery copy \"" + copy.File +
         "\".\n\nDo you want to open the recovery copy now? (Use Save As to keep it where you want it.)";
}

std::string RecoveryKeptText(const TRecoveryCopy& copy) {
  return "The recovery copy stays in \"" + copy.File +
         "\". You can open it later with Open in the File menu, or delete its folder when you no longer "
         "need it.";
}

void OfferRecoveryCopies(const std::function<bool(const std::string& file)>& open,
                         const std::string& folder) {
  for (const TRecoveryCopy& copy : PendingRecoveryCopies(folder)) {
    const vl::ModalResult answer =
        vl::ShowMessage(vl::MsgKind::Confirmation, RecoveryQuestion(copy), vl::mbYes | vl::mbNo, vl::mbYes);
    if (answer == vl::ModalResult::Yes) {
      MarkRecoveryOffered(copy);
      open(copy.File);
      return;
    }
    if (answer != vl::ModalResult::No) return;
    MarkRecoveryOffered(copy);
    vl::ShowMessage(vl::MsgKind::Information, RecoveryKeptText(copy), vl::mbOK);
  }
}
