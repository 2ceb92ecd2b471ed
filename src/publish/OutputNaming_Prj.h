#pragma once
// The names of the files a publishing run writes: every node gets one name (its kind's prefix and
// its number, or its source file's name), pictures on a frame are numbered after their node, and the
// program to start is Start.exe or the single executable. Names come without extension; the writer
// of each file adds it. Names are made unique within one run ignoring letter case, and never hold
// characters that FAT, CD or URL paths refuse or misread.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What naming needs to know of the project being published. The publishing walk implements it over
// its working copy; objects are those of the frame as the walk sees it at that moment (so pictures
// already rendered from texts count as pictures).
class TOutputNamingSource {
 public:
  virtual ~TOutputNamingSource() = default;
  virtual int NodeKind(int nodeIndex) const = 0;
  // The node's media file path; for frame nodes the file of the background picture object.
  virtual std::string NodeMediaFilePath(int nodeIndex) const = 0;
  // The node's working output name (empty until naming fills it).
  virtual std::string& NodeOutputNameSlot(int nodeIndex) = 0;
  virtual bool IsPictureObject(int nodeIndex, int objectIndex) const = 0;
  virtual bool IsBackgroundPicture(int nodeIndex, int objectIndex) const = 0;
};

class TOutputNaming {
 public:
  // minDigits is clamped to 1..100.
  TOutputNaming(TOutputNamingSource& source, int minDigits, bool keepSourceNames);

  // Object index -1: NodeOutputName. A frame's background picture carries its node's name; any
  // other object is named "<node name>_Image<n>", n counting the pictures in front of it. An
  // object's name is handed out once and repeated on later requests.
  std::string GetOutputName(int nodeIndex, int objectIndex);
  // The node's name, computed on first request and kept in the node's output-name slot.
  std::string NodeOutputName(int nodeIndex);
  // The thumbnail of a menu page: "<menu name>_Image<slide index>", handed out once per pair.
  std::string MenuThumbnailName(int menuNodeIndex, int slideNodeIndex);
  // Prefix of the kind and node index + 1 zero-padded to MinDigits digits (Slide001).
  std::string KindPrefixedName(int kind, int nodeIndex) const;
  // The source name when KeepSourceNames is set and it is not empty (made safe for file systems),
  // else the generated one; unless skipCheck, "_2", "_3"... is appended while the name is in use
  // (ignoring case), and the result is recorded.
  std::string MakeUniqueName(const std::string& generated, const std::string& source, bool skipCheck);
  // How many of the objects 0 .. objectIndex-1 of the node are pictures.
  int CountImageObjectsBefore(int nodeIndex, int objectIndex) const;

  // Every name handed out in this run, in order.
  const std::vector<std::string>& UsedNames() const { return usedNames_; }
  bool IsUsed(const std::string& name) const;

  const int MinDigits;
  const bool KeepSourceNames;

 private:
  void Record(const std::string& name);
  std::string UniqueFrom(const std::string& candidate);

  TOutputNamingSource& source_;
  std::vector<std::string> usedNames_;
  std::set<std::string> usedFolded_;
  std::map<std::pair<int, int>, std::string> objectNames_;
  std::map<std::pair<int, int>, std::string> thumbnailNames_;
};

// `name` with every character that FAT, CD or URL paths refuse or misread (control characters and
// " * / : ; < > ? \ | # %) replaced by "_", a trailing dot or blank replaced by "_", and cut to at most
// 200 bytes at a character boundary, so that suffixes and extensions stay within 255 bytes.
std::string FileSystemSafeName(const std::string& name);

// The program a published show starts. Single file: the project file's name cut before its first
// "." (its folder accepts "/" and "\"), else the last folder of `destFolder`, else
// "VellumarkSingleFile"; then ".exe". Otherwise "Start.exe". Blanks become "_".
std::string GetExeName(bool singleFile, const std::string& projectFileName, const std::string& destFolder);
