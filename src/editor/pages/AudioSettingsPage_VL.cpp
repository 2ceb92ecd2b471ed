/*
 * Extends the thumbnail page with three audio fields. Each override first calls the base, then
 * handles Volume, SecondChannelSelected and FadeOutPreviousOn. AddFields has to define the fields
 * before LoadFields loads them or SaveToList copies them into the property list.
 */
#include "editor/pages/AudioSettingsPage_VL.h"

#include "model/PropValueList.h"
#include "model/gfx/Utils_VL.h"

namespace {
// Must list the same names that AddFields adds; a field added there but missing here is never
// loaded or saved.
constexpr const char* kAudioFields[] = {"Volume", "SecondChannelSelected", "FadeOutPreviousOn"};
}

void TAudioSettingsPage::AddFields() {
  TThumbnailPage::AddFields();
  Table().AddField("Volume", vl::FieldType::Integer);
  Table().AddField("SecondChannelSelected", vl::FieldType::Boolean);
  Table().AddField("FadeOutPreviousOn", vl::FieldType::Boolean);
}

void TAudioSettingsPage::LoadFields() {
  TThumbnailPage::LoadFields();
  for (const char* name : kAudioFields) Load(name);
}

void TAudioSettingsPage::SaveToList(TPropValueList& values) {
  TThumbnailPage::SaveToList(values);
  for (const char* name : kAudioFields) TVLUtils::CopyFieldToProp(values, Table(), name);
}
