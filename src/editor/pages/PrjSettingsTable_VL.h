#pragma once
// What the project settings dialog edits, without any widget: a one-record table whose fields are
// named after the project's settings, filled from the settings list when the dialog opens and
// copied back only when the user confirms. The dialog's controls are bound to the fields; the rules
// that tie fields together (the frame-size list and its inherit switch, the transition group and its
// transitions, a new random seed, the logo files) live here so they can be driven without a screen.

#include <functional>
#include <string>
#include <utility>

#include "model/gfx/Utils_VL.h"
#include "platform/text/TextLayout.h"
#include "pool/RecordBuffer.h"

class TPropValueList;

namespace vl::pages {

// What the auto-text preview draws with.
struct TAutoTextSample {
  TextFont Font;
  int FontColor = 0;
  int FontTransp = 0;
  bool TVTextEffectOn = false;
  int TVTextBkgColor = 0;
  int TVTextBkgTransp = 0;
  int TVTextExtraWidth = 0;
  int TVTextExtraHeight = 0;
};

// Where and how the logo is stamped.
struct TLogoPlacement {
  int Transp = 0;
  int Place = 0;
  int Alignment = 0;
  int TopMargin = 0;
  int BottomMargin = 0;
  int LeftMargin = 0;
  int RightMargin = 0;
};

class TPrjSettingsTable {
 public:
  TPrjSettingsTable();
  TPrjSettingsTable(const TPrjSettingsTable&) = delete;
  TPrjSettingsTable& operator=(const TPrjSettingsTable&) = delete;

  // Fills the record from list and starts editing. The table must be closed (EAssertionFailed).
  void Load(TPropValueList& list);
  // Copies the record back into the list given to Load: the frame size as inherited or as its own
  // value, every other non-NULL field, and the auto-text font from SampleFont.
  void Save();
  // Drops the record; the list keeps its values. Closing a closed table does nothing.
  void Close();
  bool IsOpen() const { return open_; }
  TPropValueList* EditedList() const { return edited_; }

  vl::RecordBuffer& DataSet() { return dataSet_; }
  // Field readers for the dialog and its previews.
  int Int(const std::string& name);
  bool Bool(const std::string& name);
  std::string Str(const std::string& name);

  // The frame-size list's item for the size fields (0: a size of its own).
  int FrameSizeItem();
  // The size fields differ from the size the table was loaded with (complex slides made before keep
  // their own frame size, which the dialog says).
  bool FrameSizeChanged();
  // The user picked an item of the frame-size list: items 1 to 3 write their size (which ends the
  // inheritance), item 0 writes nothing.
  void ChooseFrameSize(int item);

  // Lookup rows of the transition, place and alignment lists; the transitions follow the group.
  const TLookupTable& WipeGroups() const { return wipeGroups_; }
  const TLookupTable& Wipes() const { return wipes_; }
  const TLookupTable& Places() const { return places_; }
  const TLookupTable& Alignments() const { return alignments_; }
  // A transition chosen elsewhere (the transition preview): group and transition together.
  void SetTransition(int group, int wipe);

  // "New": seeds the run-time generator from the clock and stores its seed.
  void NewRandSeed();

  // The auto-text font (name, size, style) and colour; not a field of the record.
  TextFont SampleFont;
  int SampleFontColor = 0;
  TAutoTextSample AutoTextSample();
  TLogoPlacement LogoPlacement();

  // A logo image (mask: the mask) picked by the user, or cleared with an empty name: the name is
  // stored and the custom logo switched on.
  void SetLogoFile(bool mask, const std::string& fileName);

  // Told after a user change (never while loading) of what a preview shows.
  std::function<void()> OnAutoTextChanged;
  std::function<void()> OnLogoChanged;
  // The logo or mask file, or whether the custom logo is used, changed (the previews follow).
  std::function<void()> OnLogoFilesChanged;
  // The frame-size item or the transition rows may have changed.
  std::function<void()> OnFrameSizeChanged;
  std::function<void()> OnWipesChanged;

 private:
  void FieldChanged(vl::RecordField& field);
  void InheritFrameSizeClicked();
  void FillWipes(int group);

  vl::RecordBuffer dataSet_;
  TPropValueList* edited_ = nullptr;
  bool open_ = false;
  bool frameSizeGuard_ = false;
  std::pair<int, int> loadedFrameSize_;
  TLookupTable wipeGroups_;
  TLookupTable wipes_;
  TLookupTable places_;
  TLookupTable alignments_;
};

}  // namespace vl::pages
