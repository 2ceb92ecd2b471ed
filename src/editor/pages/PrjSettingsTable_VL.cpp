/*
 * Holds the project settings dialog's editable record: a data set whose fields carry the same
 * names as entries of a property list. Load copies the list into the fields, keeping the auto-text
 * font apart in SampleFont and SampleFontColor. Save writes the fields back into that same list,
 * and Close clears the fields and forgets the list. Load asserts a closed table and Save an open
 * one. Field changes arrive in FieldChanged, which passes them on to hooks set by the dialog for
 * frame size, transitions, auto text, logo placement and logo files. frameSizeGuard_ makes
 * FieldChanged and InheritFrameSizeClicked ignore the table's own writes to the frame size.
 */
#include "editor/pages/PrjSettingsTable_VL.h"

#include <array>
#include <utility>

#include "editor/pages/EditPropsUtils_Prj.h"
#include "editor/pages/FrameSizeChoice_VL.h"
#include "model/MediaObject_VL.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "pool/Assert.h"
#include "pool/FlagScope.h"
#include "pool/Random.h"

namespace vl::pages {
namespace {

using vl::FieldType;

// A field's name, shared by the data set and the property list, and its data set type.
struct FieldSpec {
  const char* name;
  FieldType type;
};

// The edited settings in the order they are loaded and stored. The auto-text font is not among
// them: the sample font carries it.
constexpr std::array<FieldSpec, 15> kFlowFields{{
    {"FrameWidth", FieldType::Integer},
    {"FrameHeight", FieldType::Integer},
    {"InheritFrameSize", FieldType::Boolean},
    {"ShowTextInImageSlides", FieldType::Boolean},
    {"EnlargeToFit", FieldType::Boolean},
    {"ShrinkToFit", FieldType::Boolean},
    {"WipeGroupIdx", FieldType::Integer},
    {"WipeIdx", FieldType::Integer},
    {"Loop", FieldType::Boolean},
    {"UseTimeOut", FieldType::Boolean},
    {"WaitForNarration", FieldType::Boolean},
    {"SplashNote", FieldType::String},
    {"TimeOutSecs", FieldType::Integer},
    {"UseClicks", FieldType::Boolean},
    {"IncludeWipeTime", FieldType::Boolean},
}};
// Loaded after the sample font and stored after it, each under its own name.
constexpr std::array<FieldSpec, 30> kLookFields{{
    {"AutoTextFontTransp", FieldType::Integer},
    {"AutoTextPlace", FieldType::Integer},
    {"AutoTextTopMargin", FieldType::Integer},
    {"AutoTextBottomMargin", FieldType::Integer},
    {"AutoTextAlignment", FieldType::Integer},
    {"AutoTextLeftMargin", FieldType::Integer},
    {"AutoTextRightMargin", FieldType::Integer},
    {"AutoTextTVTextEffectOn", FieldType::Boolean},
    {"AutoTextTVTextBkgColor", FieldType::Integer},
    {"AutoTextTVTextBkgTransp", FieldType::Integer},
    {"AutoTextTVTextExtraWidth", FieldType::Integer},
    {"AutoTextTVTextExtraHeight", FieldType::Integer},
    {"BkgColor", FieldType::Integer},
    {"FrameColor", FieldType::Integer},
    {"UseCustomLogo", FieldType::Boolean},
    {"LogoImageFileName", FieldType::String},
    {"LogoMaskFileName", FieldType::String},
    {"LogoPlace", FieldType::Integer},
    {"LogoTopMargin", FieldType::Integer},
    {"LogoBottomMargin", FieldType::Integer},
    {"LogoAlignment", FieldType::Integer},
    {"LogoLeftMargin", FieldType::Integer},
    {"LogoRightMargin", FieldType::Integer},
    {"LogoTransp", FieldType::Integer},
    {"RandSeed", FieldType::Integer},
    {"DisablePrint", FieldType::Boolean},
    {"DisableSave", FieldType::Boolean},
    {"PauseMainChanneOn", FieldType::Boolean},
    {"FadeOutPreviousDurationSecs", FieldType::Integer},
    {"LowerMainChannelVolumePercent", FieldType::Integer},
}};

// Changes to these fields call OnAutoTextChanged; the auto-text font is not among them because
// SampleFont holds it.
constexpr const char* kAutoTextFields[] = {"AutoTextFontTransp",       "AutoTextTVTextEffectOn",
                                           "AutoTextTVTextBkgColor",   "AutoTextTVTextBkgTransp",
                                           "AutoTextTVTextExtraWidth", "AutoTextTVTextExtraHeight"};
// Placement fields only need the logo stamped again, through OnLogoChanged.
constexpr const char* kLogoFields[] = {"LogoPlace",     "LogoTopMargin",  "LogoBottomMargin",
                                       "LogoAlignment", "LogoLeftMargin", "LogoRightMargin",
                                       "LogoTransp"};
// These fields change which pictures are loaded, so they call OnLogoFilesChanged instead.
constexpr const char* kLogoFileFields[] = {"UseCustomLogo", "LogoImageFileName", "LogoMaskFileName"};

// A linear search comparing the name with each entry in turn.
template <size_t N>
bool NameIn(const std::string& name, const char* const (&names)[N]) {
  for (const char* candidate : names)
    if (name == candidate) return true;
  return false;
}

// A hook that is not set makes the change go unreported.
void Tell(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

TPrjSettingsTable::TPrjSettingsTable() {
  // Fields are added in the flow order first and then the look order, so data set indexes follow
  // the two arrays.
  for (const FieldSpec& spec : kFlowFields) dataSet_.AddField(spec.name, spec.type);
  for (const FieldSpec& spec : kLookFields) dataSet_.AddField(spec.name, spec.type);
  // The track bars show see-through percentages; 100 would hide the text or the logo altogether.
  for (const char* name : {"AutoTextFontTransp", "AutoTextTVTextBkgTransp", "LogoTransp"}) {
    dataSet_.FieldByName(name).MinValue = 0;
    dataSet_.FieldByName(name).MaxValue = 99;
  }
  dataSet_.OnFieldChange = [this](vl::RecordField& field) { FieldChanged(field); };
  // The group, place and alignment lookups are filled once here, while the wipe lookup is refilled
  // for each group by FillWipes.
  TVLUtils::FillWipeGroupLookup(wipeGroups_);
  TVLUtils::FillVertAlignLookup(places_);
  TVLUtils::FillHorzAlignLookup(alignments_);
}

void TPrjSettingsTable::Load(TPropValueList& list) {
  VL_ASSERT(!open_, "The settings table is still open");
  // The frame size guard is held for the whole load, so copying FrameWidth and FrameHeight does
  // not switch InheritFrameSize off.
  vl::LoadingScope loading(dataSet_);
  vl::FlagScope guard(frameSizeGuard_);
  edited_ = &list;
  open_ = true;
  dataSet_.Edit();
  for (const FieldSpec& spec : kFlowFields) {
    TVLUtils::CopyPropToField(list, dataSet_, spec.name);
    // The wipe list is filled as soon as the group is copied, before WipeIdx, which comes later in
    // kFlowFields.
    if (std::string(spec.name) == "WipeGroupIdx") FillWipes(dataSet_.FieldByName(spec.name).AsInteger());
  }
  SampleFont = TextFont{};
  // ValueByName is dereferenced without a check, so the list must hold these four font entries.
  SampleFont.Name = list.ValueByName("AutoTextFontName")->GetString();
  SampleFont.Size = list.ValueByName("AutoTextFontSize")->GetInt();
  const int typo = list.ValueByName("AutoTextFontTypo")->GetInt();
  // A stored style outside the four known ones reads as regular.
  const vl::FontStyles style = vl::TypoToFontStyle(typo >= 0 && typo <= 3 ? typo : 0);
  SampleFont.Bold = style.Bold;
  SampleFont.Italic = style.Italic;
  SampleFontColor = list.ValueByName("AutoTextFontColor")->GetColor();
  for (const FieldSpec& spec : kLookFields) TVLUtils::CopyPropToField(list, dataSet_, spec.name);
  // Post and then Edit again, so the record is left in edit mode for the dialog's controls after
  // the load.
  dataSet_.Post();
  dataSet_.Edit();
  dataSet_.Refresh();
  // This is the size FrameSizeChanged compares against.
  loadedFrameSize_ = {Int("FrameWidth"), Int("FrameHeight")};
  Tell(OnFrameSizeChanged);
}

void TPrjSettingsTable::Save() {
  VL_ASSERT(open_, "The settings table is not open");
  vl::FlagScope guard(frameSizeGuard_);
  dataSet_.Post();
  TPropValueList& list = *edited_;
  // With inheriting on, width and height are marked inherited rather than written.
  // InheritFrameSize itself is never stored, because only this choice expresses it.
  if (dataSet_.FieldByName("InheritFrameSize").AsBoolean()) {
    list.ValueByName("FrameWidth")->SetInherited();
    list.ValueByName("FrameHeight")->SetInherited();
  } else {
    TVLUtils::CopyFieldToProp(list, dataSet_, "FrameWidth");
    TVLUtils::CopyFieldToProp(list, dataSet_, "FrameHeight");
  }
  for (const FieldSpec& spec : kFlowFields) {
    const std::string name = spec.name;
    if (name == "FrameWidth" || name == "FrameHeight" || name == "InheritFrameSize") continue;
    TVLUtils::CopyFieldToProp(list, dataSet_, name);
  }
  list.ValueByName("AutoTextFontName")->SetString(SampleFont.Name);
  list.ValueByName("AutoTextFontSize")->SetInt(SampleFont.Size);
  // The style is rebuilt from bold and italic only, with the other two style flags false.
  list.ValueByName("AutoTextFontTypo")
      ->SetInt(vl::FontStyleToTypo({SampleFont.Bold, SampleFont.Italic, false, false}));
  list.ValueByName("AutoTextFontColor")->SetColor(SampleFontColor);
  for (const FieldSpec& spec : kLookFields) TVLUtils::CopyFieldToProp(list, dataSet_, spec.name);
}

void TPrjSettingsTable::Close() {
  // Closing an already closed table does nothing.
  if (!open_) return;
  vl::LoadingScope loading(dataSet_);
  dataSet_.Edit();
  // Every field is cleared, so no value from this project remains for the next Load.
  for (int i = 0; i < dataSet_.FieldCount(); ++i) dataSet_.Field(i).Clear();
  dataSet_.Post();
  dataSet_.Refresh();
  edited_ = nullptr;
  open_ = false;
}

int TPrjSettingsTable::Int(const std::string& name) {
  return dataSet_.FieldByName(name).AsInteger();
}

bool TPrjSettingsTable::Bool(const std::string& name) {
  return dataSet_.FieldByName(name).AsBoolean();
}

std::string TPrjSettingsTable::Str(const std::string& name) {
  return dataSet_.FieldByName(name).AsString();
}

bool TPrjSettingsTable::FrameSizeChanged() {
  // Always false while the table is closed.
  return open_ && std::make_pair(Int("FrameWidth"), Int("FrameHeight")) != loadedFrameSize_;
}

int TPrjSettingsTable::FrameSizeItem() {
  return FrameSizeItemOf(Int("FrameWidth"), Int("FrameHeight"));
}

void TPrjSettingsTable::ChooseFrameSize(int item) {
  int width = 0, height = 0;
  // An unknown item or a closed table changes nothing, but OnFrameSizeChanged still runs.
  if (open_ && FrameSizeOfItem(item, width, height)) {
    dataSet_.Edit();
    dataSet_.FieldByName("FrameWidth").SetAsInteger(width);
    dataSet_.FieldByName("FrameHeight").SetAsInteger(height);
    // A size picked by name is the project's own, even when it equals the inherited one.
    dataSet_.FieldByName("InheritFrameSize").SetAsBoolean(false);
  }
  Tell(OnFrameSizeChanged);
}

// The group is written inside a loading scope and its wipe list is filled here, before the chosen
// wipe is set last.
void TPrjSettingsTable::SetTransition(int group, int wipe) {
  dataSet_.Edit();
  {
    vl::LoadingScope loading(dataSet_);
    dataSet_.FieldByName("WipeGroupIdx").SetAsInteger(group);
  }
  FillWipes(group);
  dataSet_.FieldByName("WipeIdx").SetAsInteger(wipe);
}

void TPrjSettingsTable::NewRandSeed() {
  // Randomize takes a new seed, and the seed is stored cast to int.
  vl::Randomize();
  dataSet_.Edit();
  dataSet_.FieldByName("RandSeed").SetAsInteger(static_cast<int>(vl::RandSeed()));
}

// The font parts come from SampleFont and SampleFontColor, the rest from the current field values.
TAutoTextSample TPrjSettingsTable::AutoTextSample() {
  TAutoTextSample sample;
  sample.Font = SampleFont;
  sample.FontColor = SampleFontColor;
  sample.FontTransp = Int("AutoTextFontTransp");
  sample.TVTextEffectOn = Bool("AutoTextTVTextEffectOn");
  sample.TVTextBkgColor = Int("AutoTextTVTextBkgColor");
  sample.TVTextBkgTransp = Int("AutoTextTVTextBkgTransp");
  sample.TVTextExtraWidth = Int("AutoTextTVTextExtraWidth");
  sample.TVTextExtraHeight = Int("AutoTextTVTextExtraHeight");
  return sample;
}

// Returns the stored values unclamped; RenderLogoPreview clamps the margins and transparency.
TLogoPlacement TPrjSettingsTable::LogoPlacement() {
  TLogoPlacement placement;
  placement.Transp = Int("LogoTransp");
  placement.Place = Int("LogoPlace");
  placement.Alignment = Int("LogoAlignment");
  placement.TopMargin = Int("LogoTopMargin");
  placement.BottomMargin = Int("LogoBottomMargin");
  placement.LeftMargin = Int("LogoLeftMargin");
  placement.RightMargin = Int("LogoRightMargin");
  return placement;
}

void TPrjSettingsTable::SetLogoFile(bool mask, const std::string& fileName) {
  dataSet_.Edit();
  dataSet_.FieldByName(mask ? "LogoMaskFileName" : "LogoImageFileName").SetAsString(fileName);
  // Choosing a file also turns on the custom logo, because LoadLogoPicture loads nothing without
  // it.
  dataSet_.FieldByName("UseCustomLogo").SetAsBoolean(true);
}

void TPrjSettingsTable::FieldChanged(vl::RecordField& field) {
  // Changes while the table is closed, such as those Close makes, reach no hook.
  if (!open_) return;
  const std::string& name = field.Name();
  if (name == "FrameWidth" || name == "FrameHeight") {
    // Only a frame size edit made while the guard is off switches inheriting off.
    if (frameSizeGuard_) return;
    dataSet_.FieldByName("InheritFrameSize").SetAsBoolean(false);
    Tell(OnFrameSizeChanged);
  } else if (name == "InheritFrameSize") {
    InheritFrameSizeClicked();
  } else if (name == "WipeGroupIdx") {
    FillWipes(field.AsInteger());
    // Setting -1 and then 0 leaves a new group at its first transition, index 0.
    dataSet_.FieldByName("WipeIdx").SetAsInteger(-1);
    dataSet_.FieldByName("WipeIdx").SetAsInteger(0);
  } else if (NameIn(name, kAutoTextFields)) {
    Tell(OnAutoTextChanged);
  } else if (NameIn(name, kLogoFields)) {
    Tell(OnLogoChanged);
  } else if (NameIn(name, kLogoFileFields)) {
    Tell(OnLogoFilesChanged);
  }
}

void TPrjSettingsTable::InheritFrameSizeClicked() {
  // The guard is passed in and held while the parent's width and height are fetched from the
  // edited list, so those writes do not switch inheriting back off.
  if (frameSizeGuard_) return;
  TEditPropsUtils::InheritSwitchClick(frameSizeGuard_, Bool("InheritFrameSize"), TInheritLevel::Project,
                                      "frame size", [this] {
                                        TEditPropsUtils::FetchParentValue(*edited_, dataSet_, "FrameWidth");
                                        TEditPropsUtils::FetchParentValue(*edited_, dataSet_, "FrameHeight");
                                      });
  Tell(OnFrameSizeChanged);
}

// OnWipesChanged runs even when the list is left empty.
void TPrjSettingsTable::FillWipes(int group) {
  // The group comes from the project file: one the program does not know lists no transitions.
  if (group >= 0 && group < TWipeGroups::GetGroupCount())
    TVLUtils::FillWipeLookup(group, wipes_);
  else
    wipes_.clear();
  Tell(OnWipesChanged);
}

}  // namespace vl::pages
