/*
 * Adds the transition settings of image slides to the thumbnail page: a wipe group, a wipe within
 * that group, and an inherit switch. The list of wipes depends on the group field. FillWipes
 * refills it whenever the group is loaded, changed, inherited or returned by the preview, and
 * OnWipesChanged tells the view. FieldChanged keeps the switch and the wipe in step with edits.
 * PreviewTransitions hands the current choice to an outside previewer and writes back whatever it
 * returns.
 */
#include "editor/pages/ImageThumbnailPage_VL.h"

#include <algorithm>

#include "model/PropValueList.h"

namespace {

void SortByIdx(TLookupTable& table) {
  // Sorts ascending by Idx. std::sort is not stable, so rows with equal Idx come out in no set
  // order.
  std::sort(table.begin(), table.end(),
            [](const TLookupRow& a, const TLookupRow& b) { return a.Idx < b.Idx; });
}

std::string PlainCaption(std::string caption) {
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  // Removes the first "..." wherever it stands, e.g. "&Preview..." becomes "Preview".
  if (const size_t dots = caption.find("..."); dots != std::string::npos) caption.erase(dots, 3);
  return caption;
}

}  // namespace

TImageThumbnailPage::TImageThumbnailPage(TPropTargets targets, bool hasFlowSettings)
    : TThumbnailPage(std::move(targets), hasFlowSettings) {
  // The group list is filled once, when the page is built.
  TVLUtils::FillWipeGroupLookup(wipeGroups_);
  SortByIdx(wipeGroups_);
}

void TImageThumbnailPage::AddFields() {
  TThumbnailPage::AddFields();
  Table().AddField("WipeGroupIdx", vl::FieldType::Integer);
  Table().AddField("WipeIdx", vl::FieldType::Integer);
  Table().AddField("InheritWipeIdx", vl::FieldType::Boolean);
}

void TImageThumbnailPage::LoadFields() {
  TThumbnailPage::LoadFields();
  // The group is loaded before FillWipes, and FillWipes runs before the wipe, so the wipe list
  // matches the group when the wipe is loaded.
  Load("WipeGroupIdx");
  FillWipes();
  Load("WipeIdx");
  Load("InheritWipeIdx");
}

void TImageThumbnailPage::FillWipes() {
  const vl::RecordField& group = Table().FieldByName("WipeGroupIdx");
  // A NULL group (the slides differ) gives an empty wipe list.
  if (group.IsNull())
    wipes_.clear();
  else {
    TVLUtils::FillWipeLookup(group.AsInteger(), wipes_);
    SortByIdx(wipes_);
  }
  if (OnWipesChanged) OnWipesChanged();
}

void TImageThumbnailPage::SaveToList(TPropValueList& values) {
  TThumbnailPage::SaveToList(values);
  // The group and the wipe are saved together under the one switch.
  SaveSwitched(values, "InheritWipeIdx", {"WipeGroupIdx", "WipeIdx"});
}

void TImageThumbnailPage::FieldChanged(vl::RecordField& field) {
  const std::string& name = field.Name();
  if (name == "InheritWipeIdx") {
    // A NULL switch (the slides differ) or an unchecked one changes nothing. Checking it fetches
    // the inherited group and wipe, then refills the list for the fetched group.
    if (!field.IsNull() && field.AsBoolean()) {
      InheritChecked("Transition", {"WipeGroupIdx", "WipeIdx"});
      FillWipes();
    }
    return;
  }
  if (name == "WipeGroupIdx" || name == "WipeIdx") {
    // A chosen group or wipe is the slides' own, so the switch goes off.
    SetQuietly("InheritWipeIdx", [](vl::RecordField& inherit) { inherit.SetAsBoolean(false); });
    if (name == "WipeGroupIdx") {
      FillWipes();
      // The first entry of the new group, also when the slides had different entries before: an
      // entry index means nothing in another group.
      SetQuietly("WipeIdx", [](vl::RecordField& wipe) { wipe.SetAsInteger(0); });
    }
    return;
  }
  // All other fields are handled by the base page.
  TThumbnailPage::FieldChanged(field);
}

void TImageThumbnailPage::PreviewTransitions(const TTransitionPreviewRunner& preview,
                                             const std::string& buttonCaption) {
  vl::RecordBuffer& table = Table();
  // A NULL field becomes an empty optional, so a value that varies is sent as unset.
  const auto integer = [&](const char* name) -> std::optional<int> {
    const vl::RecordField& field = table.FieldByName(name);
    return field.IsNull() ? std::nullopt : std::optional<int>(field.AsInteger());
  };
  const vl::RecordField& inherit = table.FieldByName("InheritWipeIdx");
  const TTransitionChoice sent{integer("WipeGroupIdx"), integer("WipeIdx"),
                               inherit.IsNull() ? std::nullopt : std::optional<bool>(inherit.AsBoolean())};
  const std::optional<TTransitionChoice> back =
      preview(ValueList().ParentList, PlainCaption(buttonCaption), SlidePicture, sent);
  if (!back) return;
  // The group is written first, then the wipe list is refilled, then the wipe, so the wipe index
  // refers to the returned group. Parts missing from the answer are left as they are.
  vl::LoadingScope quiet(table);
  if (back->WipeGroupIdx) table.FieldByName("WipeGroupIdx").SetAsInteger(*back->WipeGroupIdx);
  FillWipes();
  if (back->WipeIdx) table.FieldByName("WipeIdx").SetAsInteger(*back->WipeIdx);
  if (back->InheritWipeIdx) table.FieldByName("InheritWipeIdx").SetAsBoolean(*back->InheritWipeIdx);
}
