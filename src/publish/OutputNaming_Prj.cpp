/*
 * Hands out the file names of one publishing run. A node's name is made once, from its kind's
 * prefix and padded number or, with KeepSourceNames, its source file's stem made safe, and is
 * stored in the source's output-name slot so later requests reuse it. Object and menu-thumbnail
 * names are built from the node's name and cached per (node, object) or (menu, slide) pair. Names
 * pass through Record, which appends to the ordered list and to a lower-cased set, so IsUsed and
 * UniqueFrom compare names ignoring ASCII letter case.
 */
#include "publish/OutputNaming_Prj.h"

#include <algorithm>
#include <cstdio>

#include "pool/Assert.h"

namespace {

// Only ASCII A-Z are folded; bytes of multi-byte UTF-8 characters stay as they are, so "É" and "é"
// count as different names.
std::string Folded(const std::string& name) {
  std::string folded = name;
  for (char& ch : folded)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return folded;
}

// Both separators count, so "C:\pics\Beach.jpg" and "/pics/Beach.jpg" both give "Beach.jpg"; a
// path without a separator comes back whole.
std::string AfterLastSeparator(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Cuts at the last dot only: "a.b.jpg" gives "a.b"; a name without a dot stays whole.
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

constexpr std::size_t kMaxStemLength = 200;

}  // namespace

std::string FileSystemSafeName(const std::string& name) {
  std::string safe = name;
  if (safe.size() > kMaxStemLength) {
    std::size_t cut = kMaxStemLength;
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    safe.resize(cut);
  }
  for (char& ch : safe) {
    const auto byte = static_cast<unsigned char>(ch);
    // Tested byte by byte; the bytes of multi-byte UTF-8 characters are all 0x80 or above and pass
    // unchanged.
    if (byte < 0x20 || byte == 0x7F || std::string_view("\"*/:;<>?\\|#%").find(ch) != std::string_view::npos)
      ch = '_';
  }
  // Only the last character is replaced: "a.." becomes "a._".
  if (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.back() = '_';
  return safe;
}

TOutputNaming::TOutputNaming(TOutputNamingSource& source, int minDigits, bool keepSourceNames)
    : MinDigits(std::clamp(minDigits, 1, 100)), KeepSourceNames(keepSourceNames), source_(source) {}

bool TOutputNaming::IsUsed(const std::string& name) const {
  return usedFolded_.count(Folded(name)) > 0;
}

void TOutputNaming::Record(const std::string& name) {
  usedNames_.push_back(name);
  usedFolded_.insert(Folded(name));
}

std::string TOutputNaming::UniqueFrom(const std::string& candidate) {
  std::string name = candidate;
  // Each attempt appends to the original candidate, not to the previous attempt: with "Slide1" and
  // "slide1_2" used, the result is "Slide1_3", since the check ignores case.
  for (int counter = 0; IsUsed(name); ++counter) name = candidate + "_" + std::to_string(counter + 2);
  Record(name);
  return name;
}

std::string TOutputNaming::KindPrefixedName(int kind, int nodeIndex) const {
  const char* prefix = nullptr;
  switch (kind) {
    // Template slides are published as frame slides and named like them; a "?" would not survive
    // on FAT or CD file systems.
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
      prefix = "Slide";
      break;
    case 8:
      prefix = "Sound";
      break;
    case 9:
      prefix = "Music";
      break;
    case 13:
      prefix = "Audio_";
      break;
    default:
      VL_ASSERT(false, "Node kind " + std::to_string(kind) + " has no output name (345345)");
  }
  // Widened before adding 1, so the largest int index does not overflow.
  std::string number = std::to_string(static_cast<long long>(nodeIndex) + 1);
  // Zeros are added on the left up to MinDigits; longer numbers are kept whole: MinDigits 3 gives
  // node 4 "Slide005" and node 1499 "Slide1500".
  if (number.size() < static_cast<std::size_t>(MinDigits)) number.insert(0, MinDigits - number.size(), '0');
  return prefix + number;
}

std::string TOutputNaming::MakeUniqueName(const std::string& generated, const std::string& source,
                                          bool skipCheck) {
  const std::string safeSource = FileSystemSafeName(source);
  // With KeepSourceNames set, a source name that is empty after making it safe falls back to the
  // generated name.
  const std::string candidate = KeepSourceNames && !safeSource.empty() ? safeSource : generated;
  // Returned without Record, so a skipped check leaves the name out of UsedNames and out of
  // IsUsed.
  if (skipCheck) return candidate;
  return UniqueFrom(candidate);
}

std::string TOutputNaming::NodeOutputName(int nodeIndex) {
  std::string& slot = source_.NodeOutputNameSlot(nodeIndex);
  // A filled slot is returned without recording it again.
  if (!slot.empty()) return slot;
  // The stem of the media path, e.g. "../pics/Beach.jpg" gives "Beach"; MakeUniqueName makes it
  // safe.
  const std::string sourceName = WithoutExtension(AfterLastSeparator(source_.NodeMediaFilePath(nodeIndex)));
  slot = MakeUniqueName(KindPrefixedName(source_.NodeKind(nodeIndex), nodeIndex), sourceName, false);
  return slot;
}

int TOutputNaming::CountImageObjectsBefore(int nodeIndex, int objectIndex) const {
  int count = 0;
  for (int i = 0; i < objectIndex; ++i)
    if (source_.IsPictureObject(nodeIndex, i)) ++count;
  return count;
}

std::string TOutputNaming::GetOutputName(int nodeIndex, int objectIndex) {
  std::string name;
  if (objectIndex < 0) {
    name = NodeOutputName(nodeIndex);
  } else if (source_.NodeKind(nodeIndex) == 10 && source_.IsPictureObject(nodeIndex, objectIndex) &&
             source_.IsBackgroundPicture(nodeIndex, objectIndex)) {
    name = NodeOutputName(nodeIndex);
  } else {
    // Object names are made unique too: a kept source name such as "Beach_Image1" must not make
    // two different pictures share one file.
    const auto key = std::make_pair(nodeIndex, objectIndex);
    auto found = objectNames_.find(key);
    if (found != objectNames_.end()) return found->second;
    // The number counts the picture objects in front, not all objects: with two pictures in front,
    // node "Slide003" gives "Slide003_Image2".
    name = UniqueFrom(NodeOutputName(nodeIndex) + "_Image" +
                      std::to_string(CountImageObjectsBefore(nodeIndex, objectIndex)));
    objectNames_.emplace(key, name);
    return name;
  }
  // Node names reached through this method are recorded on every request, so they appear in
  // UsedNames once per call; the folded set does not change.
  Record(name);
  return name;
}

std::string TOutputNaming::MenuThumbnailName(int menuNodeIndex, int slideNodeIndex) {
  const auto key = std::make_pair(menuNodeIndex, slideNodeIndex);
  auto found = thumbnailNames_.find(key);
  if (found != thumbnailNames_.end()) return found->second;
  // The number is the slide's node index, not a count: menu "Menu002" and slide 7 give
  // "Menu002_Image7".
  std::string name = UniqueFrom(NodeOutputName(menuNodeIndex) + "_Image" + std::to_string(slideNodeIndex));
  thumbnailNames_.emplace(key, name);
  return name;
}

std::string GetExeName(bool singleFile, const std::string& projectFileName, const std::string& destFolder) {
  std::string name = "Start.exe";
  if (singleFile) {
    std::string stem = AfterLastSeparator(projectFileName);
    // Cut at the first dot: "My.show.vlp" gives "My".
    stem = stem.substr(0, stem.find('.'));
    if (stem.empty()) {
      std::string folder = destFolder;
      while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
      stem = AfterLastSeparator(folder);
    }
    if (stem.empty()) stem = "VellumarkSingleFile";
    name = FileSystemSafeName(stem) + ".exe";
  }
  // Applied after making the name safe, to both the single-file name and "Start.exe".
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}
