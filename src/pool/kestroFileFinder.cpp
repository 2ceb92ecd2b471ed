/*
 * Walks a folder, and optionally every subfolder depth-first, and collects the regular files whose
 * names match any ";"-separated mask token into a result list that owns its entries and keeps each
 * full path once. search resets the state and registers the root, then runs SearchFolder on the
 * root and SearchSubfolders below it. For skNone it reports each new file to OnFileFound as soon
 * as it is added; for any other key it sorts first and reports afterwards. Pump runs the event
 * loop between steps. A shared alive flag, cleared by the destructor, lets every frame still on
 * the stack notice that the finder was destroyed inside a callback and unwind by throwing Gone
 * without touching members.
 */
#include "pool/kestroFileFinder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/LocalDateTime.h"

namespace fs = std::filesystem;

namespace {

// Folders nested deeper than this are not entered (the stack stays bounded on any tree).
constexpr int kMaxDepth = 512;

// Lowers ASCII letters only; every other byte, including each byte of a multi-byte UTF-8
// character, must match exactly.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A "*" records where to resume in both strings; on a mismatch the star swallows one more
// character of the name and matching restarts after it. Trace for "ab.txt" against "*.txt": "."
// fails on "a" and then on "b", and the third start, ".txt", matches to the end.
bool Glob(const char* name, const char* mask) {
  // Iterative wildcard match with one backtracking point: linear in practice, never exponential.
  const char* starMask = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (*mask == '*') {
      starMask = ++mask;
      starName = name;
    } else if (*mask == '?' || (*mask != '\0' && Lower(*mask) == Lower(*name))) {
      ++mask;
      ++name;
    } else if (starMask != nullptr) {
      mask = starMask;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // Trailing stars match nothing, so "a" matches "a**", while "ab" against "a" fails here.
  return *mask == '\0';
}

// Both "/" and "\" count as separators; a path without either is returned whole as the name.
std::string NameOf(const std::string& fullPath) {
  size_t slash = fullPath.find_last_of("/\\");
  return slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
}

// The dot is kept and only the last one counts: "a.tar.gz" gives ".gz", "README" gives "" and "x."
// gives ".".
std::string ExtOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

// alive_ is shared with copies held by running search frames, so the flag outlives the finder
// itself.
TksFileFinder::TksFileFinder() : alive_(std::make_shared<bool>(true)) {}

// Frames still running inside a handler or the pump read this through their own copy and throw
// Gone instead of using freed members.
TksFileFinder::~TksFileFinder() {
  *alive_ = false;
}

const std::string& TksFileFinder::FoundPath(int index) const {
  return Found(index).FullPath;
}

// The entries are held through unique_ptr, so a returned reference stays valid while found_ grows
// or is sorted, and only ClearFound invalidates it.
const TFoundInfo& TksFileFinder::Found(int index) const {
  VL_ASSERT(index >= 0 && index < FoundCount(), "TksFileFinder: result index out of range");
  return *found_[static_cast<size_t>(index)];
}

// Duplicates are detected by exact string, so "/a/b" and "/a//b" both count as new; a rejected
// info is dropped here.
bool TksFileFinder::AddFound(std::unique_ptr<TFoundInfo> info) {
  VL_ASSERT(info != nullptr, "TksFileFinder.AddFound: no info");
  if (!foundPaths_.insert(info->FullPath).second) return false;
  found_.push_back(std::move(info));
  return true;
}

void TksFileFinder::ClearFound() {
  // Results are reported by reference while a search runs; clearing them then would leave the
  // handler with dangling data.
  VL_ASSERT(!running_, "TksFileFinder.ClearFound: a search is running");
  found_.clear();
  foundPaths_.clear();
}

// The shortcut is needed because Glob would require a dot for "*.*" and so would skip "README".
bool TksFileFinder::MatchesMask(const std::string& name, const std::string& mask) {
  if (mask == "*.*" || mask == "*") return true;
  return Glob(name.c_str(), mask.c_str());
}

// Only the first two digit runs are read. For example, "img12_3.png" gives 12 * 1000 + 3 = 12003
// and "scan7.tif" gives 7000. A third run is never parsed, so it can never raise.
long long TksFileFinder::NameNumber(const std::string& fullPath) {
  const std::string name = NameOf(fullPath);
  long long runs[2] = {0, 0};
  int found = 0;
  size_t i = 0;
  while (found < 2 && i < name.size()) {
    if (name[i] < '0' || name[i] > '9') {
      ++i;
      continue;
    }
    long long value = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      // A * 1000 + B must fit in 64 bits.
      if (value > 9'000'000'000'000'000LL / 10000)
        throw EConvertError("'" + name + "' holds a number too large to sort by.");
      // The guard above stops each run at 9 * 10^15 + 9 or less. A * 1000 + B then stays near
      // 9.009 * 10^18, below the 64-bit limit of about 9.22 * 10^18.
      value = value * 10 + (name[i] - '0');
    }
    runs[found++] = value;
  }
  // Every real result is 0 or more, so -1 orders digitless names ahead of all others.
  if (found == 0) return -1;
  return runs[0] * 1000 + runs[1];
}

// Without a Qt application, only Stop can end a search.
bool TksFileFinder::Ending() const {
  return stopped_ || (QCoreApplication::instance() != nullptr && QCoreApplication::closingDown());
}

// Inside PumpInterval milliseconds of the last run, the event loop is skipped, but Ending is still
// returned, so Stop is seen after every file.
bool TksFileFinder::Pump() {
  if (PumpInterval > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < std::chrono::milliseconds(PumpInterval)) return !Ending();
    lastPump_ = now;
  }
  std::shared_ptr<bool> alive = alive_;
  // The std::function is copied so that the callable stays alive even if the finder and its member
  // die while it runs.
  std::function<void()> pump = ProcessMessages;  // the finder may be destroyed while this runs
  if (pump) {
    pump();
  } else if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::processEvents();
  }
  // Caught in search, which is the only place that can end the unwinding.
  if (!*alive) throw Gone{};
  return !Ending();
}

// stat follows symbolic links, so a linked folder yields its target's device and inode. A second
// path to the same folder returns false, and a folder that cannot be stat'ed is skipped.
bool TksFileFinder::FirstVisit(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  return visited_.insert(std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino)).second;
}

// ClearFound runs before running_ is set because it asserts that no search is running. visited_
// starts empty so that earlier runs do not hide folders.
void TksFileFinder::search(std::uint8_t sortKey) {
  VL_ASSERT(!running_, "TksFileFinder.search: a search is already running");
  VL_ASSERT(sortKey <= skNumber, "TksFileFinder.search: unknown sort key");
  ClearFound();
  lastPump_ = std::chrono::steady_clock::now();
  running_ = true;
  stopped_ = false;
  visited_.clear();
  std::shared_ptr<bool> alive = alive_;
  // Reset runs on every way out, including an EConvertError from Sort, and clears running_ unless
  // the finder is already gone.
  struct Reset {
    TksFileFinder* self;
    std::shared_ptr<bool> alive;
    ~Reset() {
      if (*alive) {
        self->running_ = false;
        self->visited_.clear();
      }
    }
  } reset{this, alive};
  try {
    // The folder is joined with names as given; a missing final "/" would glue them together.
    const std::string root = Path.empty() || Path.back() == '/' ? Path : Path + "/";
    // The result is ignored; the root is only registered so that a link back to it is not searched
    // again.
    FirstVisit(root);
    SearchFolder(root, sortKey);
    if (Recurse && !Ending()) SearchSubfolders(root, sortKey, 0);
    // With a sort key, the handler sees the files only after the whole walk, in sorted order.
    if (sortKey != skNone) {
      Sort(sortKey);
      // OnFileFound is checked again on each round, so a handler that clears it ends the
      // reporting.
      for (size_t i = 0; OnFileFound && i < found_.size(); ++i) {
        // A copy, so a handler that reassigns OnFileFound does not destroy the function that is
        // running.
        auto handler = OnFileFound;
        handler(*this, found_[i]->FullPath, *found_[i]);
        // The finder is gone: return without touching it, and Reset skips it as well.
        if (!*alive) return;
        if (!Pump()) break;
      }
    }
  } catch (const Gone&) {
    // Destroyed from inside its own message pump or handler: nothing left to touch.
  }
}

// The folder is listed once per mask token, so "*.jpg;*.png" reads it twice; a file that matches
// two tokens is still kept once because of AddFound. Parsing stops at the first empty token, so an
// empty Mask finds nothing and "*.txt;;*.doc" uses only "*.txt".
void TksFileFinder::SearchFolder(const std::string& folder, std::uint8_t sortKey) {
  size_t pos = 0;
  while (pos <= Mask.size() && !Ending()) {
    size_t semi = Mask.find(';', pos);
    std::string token = Mask.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
    if (token.empty()) return;
    // After the last token, pos moves one past the end, which ends the loop.
    pos = semi == std::string::npos ? Mask.size() + 1 : semi + 1;

    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // A listing error, after skipping permission-denied entries, ends this pass quietly.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.' || !MatchesMask(name, token)) continue;
      const std::string fullPath = folder + name;
      auto info = std::make_unique<TFoundInfo>();
#ifdef STATX_BTIME
      // One call for type, size and both times.
      struct statx sx {};
      // statx with flags 0 follows links, so a link to a regular file is listed under the link's
      // path. Folders, devices and broken links are skipped. A file system without creation times
      // leaves STATX_BTIME out of stx_mask.
      if (::statx(AT_FDCWD, fullPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0 ||
          !S_ISREG(sx.stx_mode))
        continue;
      info->Size = static_cast<std::int64_t>(sx.stx_size);
      info->Modified = vl::LocalDateTimeOf(static_cast<std::time_t>(sx.stx_mtime.tv_sec));
      info->Created = (sx.stx_mask & STATX_BTIME)
                          ? vl::LocalDateTimeOf(static_cast<std::time_t>(sx.stx_btime.tv_sec))
                          : info->Modified;
#else
      // Plain stat gives no creation time, so Created repeats Modified.
      struct stat st {};
      if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      info->Size = static_cast<std::int64_t>(st.st_size);
      info->Modified = vl::LocalDateTimeOf(st.st_mtime);
      info->Created = info->Modified;
#endif
      info->FullPath = fullPath;
      info->Ext = ExtOf(name);
      // The raw pointer is taken before the move; the object keeps its address inside found_.
      TFoundInfo* added = info.get();
      // Only files that were newly added are reported here, and only when no sort is pending.
      if (AddFound(std::move(info)) && sortKey == skNone && OnFileFound) {
        std::shared_ptr<bool> alive = alive_;
        auto handler = OnFileFound;
        handler(*this, added->FullPath, *added);
        // The Gone exception passes up through SearchSubfolders to search.
        if (!*alive) throw Gone{};
      }
      // A false result ends this token, and the loop's Ending check then ends the remaining tokens
      // too.
      if (!Pump()) return;
    }
  }
}

// Depth-first: the files of a subfolder are listed, then its own subfolders, before its next
// sibling. The root's children are at depth 0. The pump runs every 15 entries, so a folder full of
// files and non-folders still lets events through.
void TksFileFinder::SearchSubfolders(const std::string& folder, std::uint8_t sortKey, int depth) {
  if (depth >= kMaxDepth) return;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  int count = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (++count % 15 == 0 && !Pump()) return;
    if (Ending()) return;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code dirEc;
    // is_directory follows links; linked folders are entered, and FirstVisit prevents loops
    // through them.
    if (!it->is_directory(dirEc)) continue;
    const std::string sub = folder + name + "/";
    if (!FirstVisit(sub)) continue;
    SearchFolder(sub, sortKey);
    if (Ending()) return;
    SearchSubfolders(sub, sortKey, depth + 1);
  }
}

// stable_sort keeps the walk order among equal keys, and every key sorts ascending. Strings
// compare byte by byte and so respect case. The string key lambdas return references so that no
// copy is made per comparison.
void TksFileFinder::Sort(std::uint8_t sortKey) {
  auto by = [this](auto key) {
    std::stable_sort(found_.begin(), found_.end(),
                     [&](const std::unique_ptr<TFoundInfo>& a, const std::unique_ptr<TFoundInfo>& b) {
                       return key(*a) < key(*b);
                     });
  };
  switch (sortKey) {
    case skFullPath:
      by([](const TFoundInfo& f) -> const std::string& { return f.FullPath; });
      break;
    case skExt:
      by([](const TFoundInfo& f) -> const std::string& { return f.Ext; });
      break;
    case skSize:
      by([](const TFoundInfo& f) { return f.Size; });
      break;
    case skCreated:
      by([](const TFoundInfo& f) { return f.Created; });
      break;
    case skModified:
      by([](const TFoundInfo& f) { return f.Modified; });
      break;
    case skNumber: {
      // Each name's number is taken once; names without digits sort first, in their found order
      // (counting them equal to every other name would not be an ordering at all).
      std::vector<long long> numbers;
      numbers.reserve(found_.size());
      for (const auto& f : found_)
        numbers.push_back(NameNumber(f->FullPath));  // may raise: nothing moved yet
      std::vector<std::pair<long long, std::unique_ptr<TFoundInfo>>> keyed;
      keyed.reserve(found_.size());
      // From here until the move back, found_ holds empty pointers; nothing reads it in between.
      for (size_t i = 0; i < found_.size(); ++i) keyed.emplace_back(numbers[i], std::move(found_[i]));
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (size_t i = 0; i < keyed.size(); ++i) found_[i] = std::move(keyed[i].second);
      break;
    }
    default:
      // search rejects unknown keys before sorting, so only a direct misuse reaches this.
      VL_ASSERT(false, "TksFileFinder: unknown sort key");
  }
}
