#pragma once
// The property dialog of a text object ("Edit Text Object"): the text, its see-through percentage
// and its font, shown on a preview label, above the media page.

#include "editor/frame/MediaObjectEditF_Prj.h"
#include "editor/frame/TextObjectPage_VL.h"

class QLabel;
class QPlainTextEdit;
class TksDBTrackBar;

class TTextObjectEditForm : public TMediaObjectEditForm {
 public:
  explicit TTextObjectEditForm(QWidget* parent = nullptr, TObjectFormHost host = {});

  void Load() override;
  void Save() override;
  void SaveToList(TPropValueList& list) override;

  // "Set &Font...": the font picker starts with the text's font and colour (the ones the preview label
  // shows) and sets both.
  void FontButtonClick();

  TTextObjectPage& Page() { return page_; }

  QPlainTextEdit* TextMemo;
  TksDBTrackBar* TranspTrackBar;
  QPushButton* FontButton;
  QLabel* FontPreviewLabel;

 private:
  void ShowFont();

  TTextObjectPage page_;
  bool showing_ = false;
};
