#pragma once
// The two value lists above every project in the inheritance chain of property values:
// TDefaultPrjProperties holds the built-in defaults (a frame of 800 by 600), TGlobalPrjProperties
// the user's global defaults kept in "GlobalDefaults.dat" in the program folder (or in the folder
// the program names instead). The global
// defaults are the parent list of every project's settings; the built-in defaults are theirs.
//
// GlobalDefaults.dat (INI text): the section with the empty name holds "InheritFrameSize",
// "FrameWidth" and "FrameHeight", each when it holds an own value that is not inherited; the
// section "Settings" holds "WipeGroupIdx" and "WipeIdx", each when it holds an own value.

#include <memory>
#include <string>

#include "model/PropValueList.h"

class TDefaultPrjProperties : public TPropValueList {
 public:
  // The singleton, created on first use and freed at program end.
  static TDefaultPrjProperties* GetInstance();

  TDefaultPrjProperties();
  ~TDefaultPrjProperties() override;

 private:
  std::unique_ptr<TPropDescrList> descriptors_;
};

class TGlobalPrjProperties : public TPropValueList {
 public:
  // The singleton, created on first use: the global defaults read from GlobalDefaults.dat in the
  // program folder (a missing or unreadable file reads as empty).
  static TGlobalPrjProperties* GetInstance();
  static bool HasInstance();
  // Writes GlobalDefaults.dat and frees the singleton (the authoring program does this when it shuts
  // down; the replayer never writes the file and so never calls it). The singleton is freed also when
  // writing fails; the failure then propagates and the file stays as it was.
  static void ReleaseInstance();
  // The defaults folder + "/GlobalDefaults.dat"; the defaults folder is the program folder unless
  // UseDefaultsFolder named another.
  static std::string DefaultsFileName();
  // Keeps the file in Folder from now on (an empty Folder: the program folder again). A program
  // whose program folder is read-only names its own writable folder before it reads the defaults.
  static void UseDefaultsFolder(const std::string& folder);

  // Reads FileName (missing or unreadable: empty). When the effective frame width or height is 0,
  // the frame size is inherited again.
  explicit TGlobalPrjProperties(const std::string& fileName);
  ~TGlobalPrjProperties() override;

  // Replaces FileName with the values (the whole file; nothing of the old content is kept). The
  // values are written out in memory first; only when that succeeded is the file replaced,
  // atomically. Raises on failure, leaving the old file.
  void SaveToFile(const std::string& fileName);

 private:
  std::unique_ptr<TPropDescrList> descriptors_;
};
