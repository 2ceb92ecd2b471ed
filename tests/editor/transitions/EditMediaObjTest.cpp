// The media object page on the objects of a frame: what it loads, what it writes back (only when
// its host's OK asks, once) and which controls it offers for which object.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "editor/frame/EditMediaObjF_VL.h"
#include "editor/frame/TransitionSelectFr_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "platform/widgets/kestroDBAware.h"

namespace {

struct MediaPageFixture : ::testing::Test {
  TPropValueList slide;
  std::unique_ptr<TFrameNodeData> frame;
  TVLImageObject* background = nullptr;
  TVLTextObject* text = nullptr;

  // Builds a frame without its default objects, then adds a background picture and a text object
  // with the picture passed as its second argument. The text's values are set away from their
  // defaults and its modified flag is then cleared. After that, IsModified reports only what a
  // page did.
  void SetUp() override {
    frame = std::make_unique<TFrameNodeData>(nullptr, true, TFrameNodeData::TWithoutObjects{});
    background = dynamic_cast<TVLImageObject*>(frame->AddObject(TVLObject::TypeImage, nullptr));
    background->SetIsBackground(true);
    text = dynamic_cast<TVLTextObject*>(frame->AddObject(TVLObject::TypeText, background));
    text->SetVertAlign(2);
    text->SetHorzAlign(1);
    text->SetWipeGroupIdx(1);
    text->SetWipeIdx(3);
    text->SetSolid(false);
    text->SetBkgColor(0x123456);
    text->Props.SetModified(false);
  }
  struct Values {
    int vert, horz, group, wipe, color;
    bool solid, hauto, vauto;
    bool operator==(const Values&) const = default;
  };
  // Takes a snapshot of every value the page can change, compared field by field through the
  // defaulted ==.
  static Values Read(TVLMediaObject& o) {
    return {o.GetVertAlign(), o.GetHorzAlign(), o.GetWipeGroupIdx(), o.GetWipeIdx(),
            o.GetBkgColor(),  o.GetSolid(),     o.GetHorzAutoSize(), o.GetVertAutoSize()};
  }
  // The user's edits on every kind of control of the page.
  static void Edit(TEditMediaObjForm& page) {
    // In Qt, setCurrentIndex does not emit activated, which fires only on a user's choice. So each
    // combo edit emits it by hand to reach the page's handlers. The two clicks toggle the solid
    // box and horizontal auto size.
    page.SolidBkgDBCheckBox->click();
    page.PlaceDBLookupComboBox->setCurrentIndex(0);
    emit page.PlaceDBLookupComboBox->activated(0);
    page.AutoSizeHorzDBCheckBox->click();
    page.TransitionSelectFrame->TransitionGroupDBLookupComboBox->setCurrentIndex(2);
    emit page.TransitionSelectFrame->TransitionGroupDBLookupComboBox->activated(2);
  }
};

TEST_F(MediaPageFixture, TheControlsShowTheObjectsValues) {
  TEditMediaObjForm page;
  page.LoadFromObject(*text);
  page.ShowReference();
  // Vertical align 2 reads as "Bottom" and horizontal align 1 as "Center". Group 1 and entry 3
  // land on those combo indices, and loading and showing leave the object unmodified.
  EXPECT_EQ(page.PlaceDBLookupComboBox->currentText(), "Bottom");
  EXPECT_EQ(page.AlignmentDBLookupComboBox->currentText(), "Center");
  EXPECT_FALSE(page.SolidBkgDBCheckBox->isChecked());
  EXPECT_EQ(page.BackgroundColorDBColor->Color(), 0x123456);
  EXPECT_EQ(page.TransitionSelectFrame->TransitionGroupDBLookupComboBox->currentIndex(), 1);
  EXPECT_EQ(page.TransitionSelectFrame->TransitionDBLookupComboBox->currentIndex(), 3);
  EXPECT_FALSE(text->Props.IsModified());
}

// The first page is destroyed without SaveToOwnList, as a cancelled host would leave it, and it
// must not touch the object.
TEST_F(MediaPageFixture, OnlyASaveWritesAndCancelLeavesEverything) {
  const Values before = Read(*text);
  {
    // Cancel: the host never asks the page to save.
    TEditMediaObjForm page;
    page.LoadFromObject(*text);
    Edit(page);
  }
  EXPECT_EQ(Read(*text), before);
  EXPECT_FALSE(text->Props.IsModified());

  TEditMediaObjForm page;
  page.LoadFromObject(*text);
  Edit(page);
  EXPECT_EQ(Read(*text), before);  // nothing before the host saves
  page.SaveToOwnList();
  // Place index 0 writes vertical 0, the solid box goes from off to on, and horizontal auto size
  // turns on. Group 2 restarts its entry at 0. Horizontal align and colour were not edited and
  // keep 1 and 0x123456.
  EXPECT_EQ(Read(*text), (Values{0, 1, 2, 0, 0x123456, true, true, before.vauto}));
}

TEST_F(MediaPageFixture, AnUneditedRoundTripKeepsTheValues) {
  const Values before = Read(*text);
  TEditMediaObjForm page;
  page.LoadFromObject(*text);
  page.SaveToOwnList();
  EXPECT_EQ(Read(*text), before);
}

// The background picture, with node reference -1, hides the auto-size and transparent boxes,
// disables the solid box and shows no reference. The text with node reference 3 shows all of them
// and names thumbnail 3. The transparent box's caption follows the object's kind.
TEST_F(MediaPageFixture, TheControlsOfferedFollowTheObject) {
  struct Case {
    const char* what;
    TVLMediaObject* object;
    int nodeRef;
    bool autoSizeShown, solidEnabled, refShown;
    const char* transparentCaption;
  };
  const Case cases[] = {
      {"background picture", background, -1, false, false, false, "Use Transparent Color"},
      {"text showing node 3", text, 3, true, true, true, "Transparent Text Background"},
  };
  for (const Case& c : cases) {
    c.object->SetNodeRefIdx(c.nodeRef);
    TEditMediaObjForm page;
    page.LoadFromObject(*c.object);
    page.ShowReference();
    EXPECT_EQ(page.AutoSizeHorzDBCheckBox->isVisibleTo(&page), c.autoSizeShown) << c.what;
    EXPECT_EQ(page.AutoSizeVerticalDBCheckBox->isVisibleTo(&page), c.autoSizeShown) << c.what;
    EXPECT_EQ(page.TransparentDBCheckBox->isVisibleTo(&page), c.autoSizeShown) << c.what;
    EXPECT_EQ(page.SolidBkgDBCheckBox->isEnabled(), c.solidEnabled) << c.what;
    EXPECT_EQ(page.RefLabel->isVisibleTo(&page), c.refShown) << c.what;
    EXPECT_EQ(page.TransparentDBCheckBox->text().toStdString(), c.transparentCaption) << c.what;
    if (c.refShown) {
      EXPECT_EQ(page.RefLabel->text(), "References thumbnail #3.") << c.what;
    }
  }
  // The colour follows "Solid Box" for a picture; a text always has it.
  TEditMediaObjForm page;
  // Clearing the background flag makes the picture's solid box usable. With solid off the colour
  // starts disabled, and the click enables it.
  background->SetIsBackground(false);
  background->SetSolid(false);
  page.LoadFromObject(*background);
  page.ShowReference();
  EXPECT_FALSE(page.BackgroundColorDBColor->isEnabled());
  page.SolidBkgDBCheckBox->click();
  EXPECT_TRUE(page.BackgroundColorDBColor->isEnabled());
}

}  // namespace
