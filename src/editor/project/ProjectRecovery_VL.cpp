#include "editor/project/ProjectRecovery_VL.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "pool/FittedName.h"
#include "pool/UserStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPendingFile = "Pending.txt";
constexpr const char* kUnnamed = "Untitled";
// More copies of one project within one second than anyone makes by hand.
constexpr int kMaxSameName = 1000;
// What a copy's folder name adds to the project's name: " 2024-05-01 10.22.31 (1000)".
constexpr std::size_t kFolderNameExtra = 27;
constexpr const char* kProjectExtension = ".VLP";
// A name is never cut shorter than this, however little room a file system gives.
constexpr std::size_t kShortestName = 16;
// What the private folder used instead of a link adds to the recovery folder's name (mkdtemp's pattern).
constexpr const char* kPrivateSuffix = "-XXXXXX";

// The project's file name without folder and extension, or kUnnamed; shortened so that every name the
// copy gives in folder fits the file system: the copy's folder (the name, the time and a number) and
// its project file with the temporary file it is written through.
std::string CopyName(const std::string& projectFile, const fs::path& folder) {
  std::string name = fs::path(projectFile).stem().string();
  if (name.empty()) name = kUnnamed;
  const std::size_t room =
      std::max(kFolderNameExtra, std::strlen(kProjectExtension) + vl::kAtomicTempNameExtra);
  const std::size_t limit = vl::FileNameLimit(folder);
  return vl::FittedName(name, limit > room + kShortestName ? limit - room : kShortestName);
}

// The folder the copies go to. A symbolic link in the recovery folder's place is not followed: whoever
// put it there chose where the user's work would be written. The copies then go to a private folder of
// their own beside it ("Recovery-XXXXXX", made new for this copy), which PendingRecoveryCopies reads as
// well, so the copy is still kept and offered. Anything else is used as it is (a file there fails).
fs::path CopiesFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder.parent_path(), error);
  if (error) throw EFCreateError("Cannot create the folder \"" + folder.string() + "\": " + error.message());
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    throw EFCreateError("Cannot create the folder \"" + folder.string() + "\": " + std::strerror(errno));
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return folder;
  std::string pattern = folder.string() + kPrivateSuffix;
  if (::mkdtemp(pattern.data()) == nullptr)
    throw EFCreateError("Cannot create the folder \"" + pattern + "\": " + std::strerror(errno));
  return pattern;
}

// The private folders made as base + kPrivateSuffix (real folders of this user).
void AddPrivateFolders(const fs::path& base, std::vector<fs::path>& folders) {
  const std::string prefix = base.filename().string() + "-";
  const std::size_t length = prefix.size() + std::strlen(kPrivateSuffix) - 1;
  std::error_code error;
  for (fs::directory_iterator it(base.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != length || name.rfind(prefix, 0) != 0) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
      folders.push_back(it->path());
  }
}

// The folders copies lie in: folder itself unless a link has its place, the private folders
// CopiesFolder made beside it and those made in the temporary folder.
std::vector<fs::path> FoldersWithCopies(const fs::path& folder) {
  std::vector<fs::path> folders;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) folders.push_back(folder);
  AddPrivateFolders(folder, folders);
  AddPrivateFolders(RecoveryTempBase(), folders);
  return folders;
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
    if (it->path().extension() == kProjectExtension && it->is_regular_file(kind)) return it->path().string();
  }
  return {};
}

std::string Described(const std::string& origin) {
  return origin.empty() ? "an unnamed project" : "the project \"" + origin + "\"";
}

// Writes the copy into a new folder of its own in copies.
TRecoveryCopy WriteCopyInto(const TPrjDataSaved& project, const fs::path& copies, const std::string& origin) {
  const std::string name = CopyName(origin.empty() ? project.FileName : origin, copies);
  const fs::path copyFolder = MakeCopyFolder(copies, name);
  TRecoveryCopy written{(copyFolder / (name + kProjectExtension)).string(), origin};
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

// A private folder in the temporary folder, made new for one copy.
fs::path TempCopiesFolder() {
  std::string pattern = RecoveryTempBase() + kPrivateSuffix;
  if (::mkdtemp(pattern.data()) == nullptr)
    throw EFCreateError("Cannot create the folder \"" + pattern + "\": " + std::strerror(errno));
  return pattern;
}

// The note of changes that could not be kept, in the user's settings (key, section and values).
constexpr const char* kNoteKey = "Software\\Vellumark";
constexpr const char* kNoteSection = "Recovery";
constexpr const char* kNoteProject = "LostProject";
constexpr const char* kNoteReason = "LostReason";

void NoteLostChanges(const std::string& origin, const std::string& reason) {
  try {
    vl::UserStore store(kNoteKey);
    store.WriteString(kNoteSection, kNoteProject, origin);
    store.WriteString(kNoteSection, kNoteReason, reason);
  } catch (const std::exception&) {
    // Nowhere to write even this: the terminal and the log are all that is left to tell.
  }
}

// Says once what an earlier run could not keep; false when the question got no answer.
bool TellLostChanges() {
  vl::UserStore store(kNoteKey);
  if (!store.ValueExists(kNoteSection, kNoteReason)) return true;
  const std::string text = RecoveryLostText(store.ReadString(kNoteSection, kNoteProject, ""),
                                            store.ReadString(kNoteSection, kNoteReason, ""));
  if (vl::ShowMessage(vl::MsgKind::Warning, text, vl::mbOK) == vl::ModalResult::None) return false;
  try {
    store.EraseSection(kNoteSection);
  } catch (const std::exception&) {
    // Said again at the next start: better twice than never.
  }
  return true;
}

}  // namespace

std::string RecoveryFolder() {
  return UserDataRoot() + "/Recovery";
}

std::string RecoveryTempBase() {
  std::string base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) base = "/tmp";
  return base + "/vellumark-" + std::to_string(::getuid()) + "-recovery";
}

TRecoveryCopy WriteRecoveryCopy(const TPrjDataSaved& project, const std::string& folder,
                                const std::optional<std::string>& origin) {
  const std::string from = origin ? *origin : project.FileName;
  std::string why;
  try {
    return WriteCopyInto(project, CopiesFolder(folder), from);
  } catch (const std::exception& e) {
    why = e.what();
  }
  // The next safe place: a private folder in the temporary folder, which the next start reads too.
  try {
    const fs::path copies = TempCopiesFolder();
    try {
      return WriteCopyInto(project, copies, from);
    } catch (...) {
      std::error_code ignored;
      fs::remove(copies, ignored);
      throw;
    }
  } catch (const std::exception& e) {
    why += "; " + std::string(e.what());
  }
  NoteLostChanges(from, why);
  throw EFCreateError(why);
}

std::vector<TRecoveryCopy> PendingRecoveryCopies(const std::string& folder) {
  struct Found {
    fs::file_time_type time;
    TRecoveryCopy copy;
  };
  std::vector<Found> found;
  for (const fs::path& copies : FoldersWithCopies(folder)) {
    std::error_code error;
    for (fs::directory_iterator it(copies, error), end; !error && it != end; it.increment(error)) {
      const fs::path marker = it->path() / kPendingFile;
      std::error_code status;
      if (!it->is_directory(status) || !fs::is_regular_file(marker, status)) continue;
      TRecoveryCopy copy{ProjectFileIn(it->path()), ReadWhole(marker)};
      if (copy.File.empty()) continue;  // the user took the project file away: nothing left to offer
      const fs::file_time_type time = fs::last_write_time(marker, status);
      found.push_back({status ? fs::file_time_type::min() : time, std::move(copy)});
    }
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

void DiscardRecoveryCopy(const TRecoveryCopy& copy) {
  const fs::path folder = fs::path(copy.File).parent_path();
  std::error_code ignored;
  // Only a folder this unit made and still marks as a copy's: never anything of the user's.
  if (!fs::is_regular_file(folder / kPendingFile, ignored)) return;
  fs::remove_all(folder, ignored);
  // A private folder made for copies goes once it holds none (rmdir leaves one that is not empty).
  ::rmdir(folder.parent_path().c_str());
}

void DropSavedRecoveryCopy(const TRecoveryCopy& copy, const std::string& savedFile) {
  const fs::path folder = fs::path(copy.File).parent_path();
  const fs::path saved(savedFile);
  std::error_code error;
  if (fs::equivalent(saved.parent_path(), folder, error)) {
    // Saved into the copy's own folder: what lies there is the user's now.
    MarkRecoveryOffered(copy);
    return;
  }
  if (!fs::is_regular_file(folder / kPendingFile, error)) return;
  const std::string savedText = ReadWhole(saved);
  std::vector<fs::path> unused;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Pictures saved with the copy are still named by the saved project: they stay where it finds them.
    if (it->path() == fs::path(copy.File) || name == kPendingFile ||
        savedText.find(name) == std::string::npos)
      unused.push_back(it->path());
  }
  for (const fs::path& path : unused) fs::remove_all(path, error);
  if (fs::remove(folder, error)) ::rmdir(folder.parent_path().c_str());
}

std::string RecoveryQuestion(const TRecoveryCopy& copy) {
  return "Vellumark was ended before the changes to " + Described(copy.Origin) +
         " were saved. They were kept in the recovery copy \"" + copy.File +
         "\".\n\nDo you want to open the recovery copy now?\n\nYes opens it; save it to keep the changes "
         "where you want them. No deletes the recovery copy. Cancel keeps it and asks again at the next "
         "start.";
}

std::string RecoveryKeptText(const TRecoveryCopy& copy) {
  return "The recovery copy stays in \"" + copy.File + "\". Vellumark asks about it again at the next start.";
}

std::string RecoveryLostText(const std::string& origin, const std::string& reason) {
  return "Vellumark was ended before the changes to " + Described(origin) +
         " were saved, and they could not be kept: no recovery copy could be written (" + reason +
         "). Those changes are lost.";
}

void OfferRecoveryCopies(const std::function<bool(const TRecoveryCopy& copy)>& open,
                         const std::string& folder) {
  if (!TellLostChanges()) return;
  for (const TRecoveryCopy& copy : PendingRecoveryCopies(folder)) {
    switch (vl::ShowMessage(vl::MsgKind::Confirmation, RecoveryQuestion(copy),
                            vl::mbYes | vl::mbNo | vl::mbCancel, vl::mbYes)) {
      case vl::ModalResult::Yes:
        // Pending until it is saved elsewhere or declined, so that a crash cannot lose it; one that does
        // not open (the user was told why) is not offered again.
        try {
          if (!open(copy)) MarkRecoveryOffered(copy);
        } catch (...) {
          MarkRecoveryOffered(copy);
          throw;
        }
        return;
      case vl::ModalResult::No:
        DiscardRecoveryCopy(copy);
        break;
      case vl::ModalResult::Cancel:
        vl::ShowMessage(vl::MsgKind::Information, RecoveryKeptText(copy), vl::mbOK);
        break;
      default:
        return;
    }
  }
}
