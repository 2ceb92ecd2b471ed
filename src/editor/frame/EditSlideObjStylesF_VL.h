#pragma once
// "Edit Element Styles": the element styles of a template slide's text objects, edited on a copy
// taken from the slide; OK gives every linked text object of the slide its kind's style.

#include <memory>

#include "platform/widgets/kestroEditPopup.h"

class TEditStylesForm;
class TElementStyles;
class TFrameNodeData;

class TEditSlideObjStylesPopup : public TksEditPopup {
 public:
  explicit TEditSlideObjStylesPopup(QWidget* parent = nullptr);
  ~TEditSlideObjStylesPopup() override;

  // Takes the slide's styles into the editor (Headline shown first).
  void SetNode(TFrameNodeData& node);
  void accept() override;

  TElementStyles* Styles() const { return styles_.get(); }
  TEditStylesForm* StylesForm;

 private:
  TFrameNodeData* node_ = nullptr;
  std::unique_ptr<TElementStyles> styles_;
  bool applied_ = false;
};
