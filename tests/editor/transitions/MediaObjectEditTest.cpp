// The media object dialog around the media page: OK keeps the edits, Cancel (also after a preview)
// brings every value back, and the preview shows the edits before OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "editor/frame/EditMediaObjF_VL.h"
#include "editor/frame/MediaObjectEditF_Prj.h"
#include "editor/frame/TransitionSelectFr_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"

namespace {

// previews counts the host's ApplyObjectChange calls, which a preview makes.
struct MediaDialogFixture : ::testing::Test {
  std::unique_ptr<TFrameNodeData> frame;
  TVLTextObject* text = nullptr;
  int previews = 0;

  void SetUp() override {
    frame = std::make_unique<TFrameNodeData>(nullptr, true, TFrameNodeData::TWithoutObjects{});
    auto* background = frame->AddObject(TVLObject::TypeImage, nullptr);
    text = dynamic_cast<TVLTextObject*>(frame->AddObject(TVLObject::TypeText, background));
    text->SetVertAlign(2);
    text->SetWipeGroupIdx(1);
    text->SetWipeIdx(3);
  }
  // Each call builds a fresh dialog whose host counts previews, then starts it on the text object
  // through Begin.
  std::unique_ptr<TMediaObjectEditForm> Dialog() {
    TObjectFormHost host;
    host.ApplyObjectChange = [this](TVLObject&) { ++previews; };
    auto dialog = std::make_unique<TMediaObjectEditForm>(nullptr, host);
    dialog->Begin(*text);
    return dialog;
  }
  static void Edit(TEditMediaObjForm& page, int place, int group) {
    // As on the page, a combo pick must emit activated by hand, because setCurrentIndex does not.
    page.PlaceDBLookupComboBox->setCurrentIndex(place);
    emit page.PlaceDBLookupComboBox->activated(place);
    QComboBox* groups = page.TransitionSelectFrame->TransitionGroupDBLookupComboBox;
    groups->setCurrentIndex(group);
    emit groups->activated(group);
  }
};

TEST_F(MediaDialogFixture, OkKeepsTheEdits) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->windowTitle(), "Media");
  Edit(*dialog->MediaPage, 0, 2);
  // The edits stay in the page until accept.
  EXPECT_EQ(text->GetVertAlign(), 2);  // not before OK
  dialog->accept();
  EXPECT_TRUE(dialog->Changed());
  EXPECT_EQ(text->GetVertAlign(), 0);
  EXPECT_EQ(text->GetWipeGroupIdx(), 2);
  // Picking group 2 restarts the entry at 0, replacing the 3 set up.
  EXPECT_EQ(text->GetWipeIdx(), 0);
}

TEST_F(MediaDialogFixture, CancelBringsEveryValueBackAlsoAfterAPreview) {
  // Runs once without and once with a preview. The preview writes the edits into the object and
  // calls the host once. In both runs reject must still restore vertical 2, group 1 and entry 3.
  for (bool preview : {false, true}) {
    auto dialog = Dialog();
    Edit(*dialog->MediaPage, 1, 4);
    if (preview) {
      dialog->PreviewButtonClick();
      EXPECT_EQ(text->GetVertAlign(), 1);  // the preview shows the edits
      EXPECT_EQ(previews, 1);
    }
    dialog->reject();
    EXPECT_EQ(text->GetVertAlign(), 2) << preview;
    EXPECT_EQ(text->GetWipeGroupIdx(), 1) << preview;
    EXPECT_EQ(text->GetWipeIdx(), 3) << preview;
  }
}

TEST_F(MediaDialogFixture, OkAfterAPreviewKeepsTheLaterEdits) {
  auto dialog = Dialog();
  Edit(*dialog->MediaPage, 1, 4);
  dialog->PreviewButtonClick();
  // The second edit, made after the preview, replaces the first, so OK keeps the second set and
  // not the previewed one.
  Edit(*dialog->MediaPage, 0, 5);
  dialog->accept();
  EXPECT_EQ(text->GetVertAlign(), 0);
  EXPECT_EQ(text->GetWipeGroupIdx(), 5);
}

}  // namespace
