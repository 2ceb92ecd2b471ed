#pragma once
// Services the show model asks of the authoring program, and small conversions the property pages
// share: finding a media file that moved, the file and folder choosers, copies between property
// lists and the one-record tables of the pages, percent to the 0..256 alpha scale, the lookup rows of
// alignments and transitions, and the project-changed notice.

#include <string>
#include <vector>

class TPropValueList;
namespace vl {
class RecordBuffer;
}

// One row of a lookup table of a property page: a value and its text.
struct TLookupRow {
  int Idx = 0;
  std::string Text;
  bool operator==(const TLookupRow& other) const = default;
};
using TLookupTable = std::vector<TLookupRow>;

class TVLUtils {
 public:
  TVLUtils() = delete;

  // Folder of the file the user last picked in the missing-file dialog; empty at start.
  static inline std::string LastPickedFolder;
  // A project-changed notice was sent and the main window has not yet handled it.
  static inline bool ModifiedNoticePending = false;

  // Looks for a missing media file: beside the project file, then in LastPickedFolder, then asks the
  // user (Yes, No, No to all) and offers an open dialog. True with fileName replaced when found;
  // false leaves it alone. An empty projectFileName stands for no project (nothing is done).
  static bool LocateMissingFile(std::string& fileName, const std::string& projectFileName,
                                const std::string& description);

  // A folder picker starting at startFolder; folder := the chosen one (unchanged on cancel).
  static void BrowseForFolder(const std::string& startFolder, std::string& folder);
  // An open dialog for pictures preset to fileName (starting in startFolder when the name has no
  // folder); chosen := the picked file, or fileName when the user cancels.
  static void ChooseFile(const std::string& fileName, const std::string& startFolder, std::string& chosen);

  // Property value <-> field of the same name. Floating-point properties raise EAssertionFailed; a
  // NULL field leaves the property alone (an inherited value stays inherited).
  static void CopyPropToField(TPropValueList& list, vl::RecordBuffer& table, const std::string& name);
  static void CopyFieldToProp(TPropValueList& list, vl::RecordBuffer& table, const std::string& name);

  // percent * 256 div 100; percent must lie in 0..100 (EAssertionFailed).
  static int PercentTo256(int percent);

  static void FillVertAlignLookup(TLookupTable& table);
  static void FillHorzAlignLookup(TLookupTable& table);
  static void FillWipeGroupLookup(TLookupTable& table);
  static void FillWipeLookup(int group, TLookupTable& table);
  static void WipeEntryText(int group, int index, std::string& text);

  // Sends the project-changed notice through the model host unless one is pending. Without a host
  // nothing is sent and nothing stays pending.
  static void NotifyProjectModified();
  // The main window has handled the notice.
  static void ModifiedNoticeHandled() { ModifiedNoticePending = false; }
};
