/*
 * Copies the edited slides' common settings into a one-record table and writes them back on OK.
 * The constructor binds the table's change notice to FieldChanged before anything is loaded.
 * LoadFromList declares the fields through AddFields and fills them through LoadFields and Load,
 * all under a LoadingScope, so loading never reaches FieldChanged. SaveToSelection needs
 * LoadFromList first (asserted); it posts the record and writes every target through SaveToList.
 * kFlowPairs ties each inherit switch to its value, and field declaration, saving and change
 * handling all read it.
 */
#include "editor/pages/ThumbnailPage_VL.h"

#include <utility>

#include "editor/base/MsgDlg_Prj.h"
#include "model/PropValueList.h"
#include "model/gfx/Utils_VL.h"
#include "pool/Assert.h"

namespace {

// The time-out settings: switch, governed value, the value's display label.
struct FlowPair {
  const char* Switch;
  const char* Value;
  const char* Label;
};
// Each entry pairs a switch with the one value it governs; the label is what InheritChecked shows
// when that switch is checked.
constexpr FlowPair kFlowPairs[] = {
    {"InheritTimeOutSecs", "TimeOutSecs", "Seconds to next slide"},
    {"InheritWaitForNarration", "WaitForNarration", "Wait for sound to finish before time out event"},
    {"InheritUseTimeOut", "UseTimeOut", "Use 'time out'"},
};

}  // namespace

TThumbnailPage::TThumbnailPage(TPropTargets targets, bool hasFlowSettings)
    : HasFlowSettings(hasFlowSettings), targets_(std::move(targets)) {
  // ValueList reads targets_.front(), so an empty list would leave the page with no current slide.
  VL_ASSERT(!targets_.empty(), "45645611112");
  table_.OnFieldChange = [this](vl::RecordField& field) { FieldChanged(field); };
}

TThumbnailPage::~TThumbnailPage() = default;

void TThumbnailPage::AddFields() {
  using vl::FieldType;
  if (HasFlowSettings) {
    table_.AddField("TimeOutSecs", FieldType::Integer);
    table_.AddField("WaitForNarration", FieldType::Boolean);
    table_.AddField("UseTimeOut", FieldType::Boolean);
    // The switch names come from kFlowPairs, so they match exactly what SaveToList and
    // FieldChanged look up.
    for (const FlowPair& pair : kFlowPairs) table_.AddField(pair.Switch, FieldType::Boolean);
  }
  table_.AddField("Signature", FieldType::String);
  table_.AddField("Description", FieldType::String);
  table_.AddField("HideInMenu", FieldType::Boolean);
}

void TThumbnailPage::LoadFromList() {
  VL_ASSERT(!loaded_, "The page's table is already open");
  loaded_ = true;
  AddFields();
  // The scope spans the whole load, so loading a value does not clear its switch through
  // FieldChanged.
  vl::LoadingScope loading(table_);
  table_.Edit();
  LoadFields();
  // Post commits the loaded values as the record's state; the second Edit leaves it editing for
  // the bound controls.
  table_.Post();
  table_.Edit();
}

void TThumbnailPage::Load(const std::string& property) {
  // A true result means the targets disagree, the field stays NULL, and the name is kept in
  // loading order.
  if (TEditPropsUtils::LoadField(targets_, table_, property)) varying_.push_back(property);
}

void TThumbnailPage::LoadFields() {
  if (HasFlowSettings) {
    for (const char* name : {"TimeOutSecs", "WaitForNarration", "UseTimeOut", "InheritTimeOutSecs",
                             "InheritWaitForNarration", "InheritUseTimeOut"})
      Load(name);
  }
  for (const char* name : {"Signature", "Description", "HideInMenu"}) Load(name);
}

std::string TThumbnailPage::Caption() const {
  return "Edit " + KindCaption + " Settings" + (MultiSelection ? " MULTIBLE SELECTED!" : "");
}

void TThumbnailPage::SaveSwitched(TPropValueList& values, const std::string& switchName,
                                  const std::vector<std::string>& names) {
  const vl::RecordField& inherit = table_.FieldByName(switchName);
  // A NULL switch means the targets differ and the user never set it, so neither the switch nor
  // its values are touched.
  if (inherit.IsNull()) return;
  for (const std::string& name : names) {
    if (inherit.AsBoolean())
      values.ValueByName(name)->SetInherited();
    else
      TVLUtils::CopyFieldToProp(values, table_, name);
  }
}

void TThumbnailPage::SaveToList(TPropValueList& values) {
  if (HasFlowSettings)
    for (const FlowPair& pair : kFlowPairs) SaveSwitched(values, pair.Switch, {pair.Value});
  for (const char* name : {"Signature", "Description", "HideInMenu"})
    TVLUtils::CopyFieldToProp(values, table_, name);
}

void TThumbnailPage::SaveToSelection() {
  VL_ASSERT(loaded_, "45645611111");
  // Posting first moves a control's pending edit into the record before it is copied out.
  if (table_.Editing()) table_.Post();
  for (TPropValueList* values : targets_) SaveToList(*values);
}

void TThumbnailPage::SetQuietly(const std::string& name, const std::function<void(vl::RecordField&)>& write) {
  // Under the scope the write does not reach FieldChanged, so clearing a switch cannot set off
  // InheritChecked.
  vl::LoadingScope quiet(table_);
  write(table_.FieldByName(name));
}

void TThumbnailPage::InheritChecked(const std::string& label, const std::vector<std::string>& names) {
  TEditPropsUtils::InheritSwitchClick(table_.Loading, true, TInheritLevel::Slide, label, [&] {
    for (const std::string& name : names) TEditPropsUtils::FetchParentValue(ValueList(), table_, name);
  });
}

void TThumbnailPage::FieldChanged(vl::RecordField& field) {
  if (!HasFlowSettings) return;
  for (const FlowPair& pair : kFlowPairs) {
    if (field.Name() == pair.Switch) {
      // Only a switch turned on fetches the inherited value; turning it off keeps the shown value,
      // which then saves as the slide's own.
      if (!field.IsNull() && field.AsBoolean()) InheritChecked(pair.Label, {pair.Value});
      return;
    }
    if (field.Name() == pair.Value) {
      // Editing a value, for example TimeOutSecs, clears InheritTimeOutSecs, so SaveSwitched
      // copies the new value instead of marking it inherited.
      SetQuietly(pair.Switch, [](vl::RecordField& inherit) { inherit.SetAsBoolean(false); });
      return;
    }
  }
}

void TThumbnailPage::AddAudioFiles(const std::vector<std::string>& files) {
  // An empty choice adds nothing and shows no message; files already added are kept again,
  // duplicates included.
  if (files.empty()) return;
  audioFiles_.insert(audioFiles_.end(), files.begin(), files.end());
  PrjMsgViewer().Info(
      "Audio thumbnail(s) will be added to the project when you click [OK]. Until then you will not be able "
      "to see any change from this operation",
      true);
}

const char* TThumbnailPage::AudioFilter() {
  return "All Audio Formats (*.WAV;*.MP3)|*.wav;*.WAV;*.mp3;*.MP3|Wave Sound (*.WAV)|*.wav;*.WAV|"
         "MP3 (*.MP3)|*.mp3;*.MP3";
}
