#pragma once
// Lists the files under a folder that match one or more name masks, optionally through all
// subfolders, reports each through OnFileFound and can sort the results. It keeps the user
// interface alive by running the message pump between steps, so a Stop button can end it.
//
// Hidden entries (names starting with ".") are neither listed nor entered; a folder reached twice
// (through a symlink) is searched once, so link loops end. A search cannot be started again from
// inside its own message pump, and destroying the finder from there ends the search quietly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "pool/FastIniFile.h"  // TDateTime

struct TFoundInfo {
  std::string FullPath;  // folder + file name
  std::string Ext;       // from the last "." of the name on; empty when none
  std::int64_t Size = 0;
  TDateTime Created = 0;   // local time; the last change where the file system keeps no creation time
  TDateTime Modified = 0;  // local time
};

class TksFileFinder {
 public:
  enum SortKey : std::uint8_t {
    skNone = 0,
    skFullPath = 1,
    skExt = 2,
    skSize = 3,
    skCreated = 4,
    skModified = 5,
    skNumber = 6,
  };

  TksFileFinder();
  ~TksFileFinder();
  TksFileFinder(const TksFileFinder&) = delete;
  TksFileFinder& operator=(const TksFileFinder&) = delete;

  // The folder to search; a final "/" is supplied when missing.
  std::string Path = "/";
  // Name masks with "*" and "?", compared without regard to ASCII case, separated by ";"; "*.*"
  // matches every name. An empty token ends the list.
  std::string Mask = "*.*";
  bool Recurse = true;
  std::function<void(TksFileFinder& sender, const std::string& filePath, const TFoundInfo& info)> OnFileFound;
  // Runs pending events between steps; by default the Qt event loop's (when an application exists).
  std::function<void()> ProcessMessages;
  // The pump runs between steps once this many milliseconds have passed since its last run; 0 runs
  // it after every file. Stop, and the end of the application, are seen after every file anyway.
  int PumpInterval = 10;

  // Searches and, for any key but skNone, sorts; OnFileFound fires during the search for skNone and
  // after sorting otherwise. Raises EAssertionFailed when a search is already running or the key is
  // unknown, EConvertError when a number in a name is too long for sort key 6.
  void search(std::uint8_t sortKey);
  // A running search ends at its next check; the results found so far remain.
  void Stop() { stopped_ = true; }
  bool Running() const { return running_; }

  int FoundCount() const { return static_cast<int>(found_.size()); }
  const std::string& FoundPath(int index) const;
  const TFoundInfo& Found(int index) const;
  // Appends Info unless a result with the same full path (compared exactly) is listed already.
  bool AddFound(std::unique_ptr<TFoundInfo> info);
  void ClearFound();

  // The number that sort key 6 orders by: the file name's first digit run A and the next run B give
  // A * 1000 + B; -1 when the name has no digits.
  static long long NameNumber(const std::string& fullPath);
  // Whether Name matches one mask token.
  static bool MatchesMask(const std::string& name, const std::string& mask);

 private:
  struct Gone {};
  bool Pump();  // false when the search must end; throws Gone when the finder was destroyed
  void SearchFolder(const std::string& folder, std::uint8_t sortKey);
  void SearchSubfolders(const std::string& folder, std::uint8_t sortKey, int depth);
  void Sort(std::uint8_t sortKey);
  bool Ending() const;
  bool FirstVisit(const std::string& folder);

  std::vector<std::unique_ptr<TFoundInfo>> found_;
  std::unordered_set<std::string> foundPaths_;
  std::unordered_set<std::string> visited_;
  std::shared_ptr<bool> alive_;
  std::chrono::steady_clock::time_point lastPump_;
  bool stopped_ = false;
  bool running_ = false;
};
