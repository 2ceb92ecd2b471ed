#pragma once
// The settings page of picture and complex slides: the base page plus the slide's transition (a
// group and an entry of it), which may follow the project's transition.

#include <functional>
#include <optional>

#include "editor/frame/TransitionPreview_VL.h"
#include "editor/pages/ThumbnailPage_VL.h"
#include "model/gfx/Utils_VL.h"

// Shows the transition preview for the page: parent list of the edited slide, caption, sample
// picture, the page's choice (empty where the slides differ); gives the choice the user confirmed,
// or nothing on Cancel.
using TTransitionPreviewRunner = std::function<std::optional<TTransitionChoice>(
    TPropValueList* parentList, const std::string& caption, const std::string& samplePicture,
    const TTransitionChoice& choice)>;

class TImageThumbnailPage : public TThumbnailPage {
 public:
  TImageThumbnailPage(TPropTargets targets, bool hasFlowSettings);

  // The rows of the two lookup lists: every transition group, and the entries of the chosen group.
  const TLookupTable& WipeGroups() const { return wipeGroups_; }
  const TLookupTable& Wipes() const { return wipes_; }
  // Runs after the entries were refilled for another group.
  std::function<void()> OnWipesChanged;
  // The picture file the transitions preview shows: the slide's picture (a complex slide's is its
  // background picture), as a path the editor can open; empty when the slide has none.
  std::string SlidePicture;

  // "Preview Transitions": hands the table's transition to the preview and takes back what the user
  // confirmed there. The caption is the button's without "&" and "...".
  void PreviewTransitions(const TTransitionPreviewRunner& preview, const std::string& buttonCaption);

 protected:
  void AddFields() override;
  void LoadFields() override;
  void SaveToList(TPropValueList& values) override;
  void FieldChanged(vl::RecordField& field) override;

 private:
  void FillWipes();

  TLookupTable wipeGroups_;
  TLookupTable wipes_;
};
