/*
 * Holds the frame size of the global defaults in a one-record table with width, height and an
 * inherit switch. SetProperties copies the stored values in and keeps the list for Save, which
 * copies them back only when called. FieldChanged keeps the switch consistent: a typed size ends
 * the inheritance, and checking the switch fetches the parent list's sizes. OnFrameSizeChanged
 * fires after loading, after a choice and after each field change, so a view can reselect its list
 * item.
 */
#include "editor/pages/GlobalDefaultsTable_VL.h"

#include <string>

#include "editor/pages/EditPropsUtils_Prj.h"
#include "editor/pages/FrameSizeChoice_VL.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "pool/Assert.h"

namespace vl::pages {

TGlobalDefaultsTable::TGlobalDefaultsTable() {
  memTable_.AddField("FrameWidth", vl::FieldType::Integer);
  memTable_.AddField("FrameHeight", vl::FieldType::Integer);
  memTable_.AddField("InheritFrameSize", vl::FieldType::Boolean);
  // Every field change in the record, by a control or by code, goes through FieldChanged.
  memTable_.OnFieldChange = [this](vl::RecordField& field) { FieldChanged(field); };
}

void TGlobalDefaultsTable::SetProperties(TPropValueList& defaults) {
  defaults_ = &defaults;
  {
    // The stored values are written inside a loading scope, as loading rather than as edits.
    vl::LoadingScope loading(memTable_);
    memTable_.Edit();
    memTable_.FieldByName("FrameWidth").SetAsInteger(defaults.ValueByName("FrameWidth")->GetInt());
    memTable_.FieldByName("FrameHeight").SetAsInteger(defaults.ValueByName("FrameHeight")->GetInt());
    memTable_.FieldByName("InheritFrameSize")
        .SetAsBoolean(defaults.ValueByName("InheritFrameSize")->GetBool());
    // Posts the loaded values and reopens the record, so the bound controls can edit at once.
    memTable_.Post();
    memTable_.Edit();
    memTable_.Refresh();
  }
  // Called after the scope ends, so the view reads the loaded sizes.
  if (OnFrameSizeChanged) OnFrameSizeChanged();
}

void TGlobalDefaultsTable::Save() {
  VL_ASSERT(defaults_ != nullptr, "No defaults to save into");
  // Posts first, so the values still being edited are in the fields.
  memTable_.Post();
  TPropValueList& defaults = *defaults_;
  const bool inherit = memTable_.FieldByName("InheritFrameSize").AsBoolean();
  // With the switch on, both sizes are marked inherited and the sizes in the record are dropped;
  // otherwise both become own values. The switch itself is written last.
  if (inherit) {
    defaults.ValueByName("FrameWidth")->SetInherited();
    defaults.ValueByName("FrameHeight")->SetInherited();
  } else {
    defaults.ValueByName("FrameWidth")->SetInt(memTable_.FieldByName("FrameWidth").AsInteger());
    defaults.ValueByName("FrameHeight")->SetInt(memTable_.FieldByName("FrameHeight").AsInteger());
  }
  defaults.ValueByName("InheritFrameSize")->SetBool(inherit);
}

int TGlobalDefaultsTable::FrameSizeItem() {
  return FrameSizeItemOf(memTable_.FieldByName("FrameWidth").AsInteger(),
                         memTable_.FieldByName("FrameHeight").AsInteger());
}

void TGlobalDefaultsTable::ChooseFrameSize(int item) {
  int width = 0, height = 0;
  // E.g. item 2 writes 800 by 600 and turns the switch off; item 0 only fires the callback.
  if (FrameSizeOfItem(item, width, height)) {
    memTable_.Edit();
    memTable_.FieldByName("FrameWidth").SetAsInteger(width);
    memTable_.FieldByName("FrameHeight").SetAsInteger(height);
    // A size picked by name is the defaults' own, even when it equals the built-in one.
    memTable_.FieldByName("InheritFrameSize").SetAsBoolean(false);
  }
  if (OnFrameSizeChanged) OnFrameSizeChanged();
}

void TGlobalDefaultsTable::FieldChanged(vl::RecordField& field) {
  const std::string& name = field.Name();
  if (name == "FrameWidth" || name == "FrameHeight") {
    // A size typed by hand is the defaults' own, so the switch goes off and the record is
    // committed and reopened.
    memTable_.FieldByName("InheritFrameSize").SetAsBoolean(false);
    memTable_.Post();
    memTable_.Edit();
  } else if (name == "InheritFrameSize" && defaults_ != nullptr && defaults_->ParentList != nullptr) {
    // The record's Loading flag is the guard: the sizes fetched meanwhile leave the switch alone.
    TEditPropsUtils::InheritSwitchClick(
        memTable_.Loading, field.AsBoolean(), TInheritLevel::Global, "frame size", [this] {
          // Reached only when the defaults have a parent list; without one, checking the switch
          // fetches nothing.
          TEditPropsUtils::FetchParentValue(*defaults_, memTable_, "FrameWidth");
          TEditPropsUtils::FetchParentValue(*defaults_, memTable_, "FrameHeight");
        });
  }
  // Fires after every field change, including the sizes written while fetching.
  if (OnFrameSizeChanged) OnFrameSizeChanged();
}

}  // namespace vl::pages
