/*
 * Tests the image page on its own, without widgets. It loads several slides into a one-row table,
 * where fields that differ are null and listed in VaryingFields, and on save writes only what the
 * user changed. It also covers the inherit switches, the link between transition group and
 * transition, the preview hand-off and the audio list. PageOverSlides runs prepare after adding
 * the slides but before building the targets and loading, so the page loads whatever prepare
 * changed.
 */
#include "editor/pages/ThumbnailPage_VL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PagesTestSupport.h"
#include "ScriptedDialogService.h"
#include "editor/pages/ImageThumbnailPage_VL.h"

namespace {

using pagestest::TimeOut;
using pagestest::UserSets;

// An image page over picture slides with the given time-outs; prepare runs before the page loads.
struct PageOverSlides {
  FakeEditStrip strip;
  std::unique_ptr<TImageThumbnailPage> page;

  explicit PageOverSlides(const std::vector<int>& seconds,
                          const std::function<void(PageOverSlides&)>& prepare = {}) {
    pagestest::AddTimedSlides(strip, seconds);
    // Prepare has to run before the page is built, since the page reads the slides only in
    // LoadFromList.
    if (prepare) prepare(*this);
    TPropTargets targets;
    // Every project item becomes a target, so the page always covers all slides added.
    for (int i = 0; i < strip.Project().GetCount(); ++i)
      targets.push_back(strip.Project().GetItem(i)->Props.get());
    page = std::make_unique<TImageThumbnailPage>(targets, true);
    page->LoadFromList();
  }
  TPropValue* Value(int index, const char* name) {
    return strip.Project().GetItem(index)->Props->ValueByName(name);
  }
  vl::RecordField& Field(const char* name) { return page->Table().FieldByName(name); }
  // A field varies when its name is in the page's VaryingFields list.
  bool Varies(const std::string& name) const {
    const std::vector<std::string>& varying = page->VaryingFields();
    return std::find(varying.begin(), varying.end(), name) != varying.end();
  }
};

// Time-outs 5, 5 and 7 and the names Slide1 to Slide3 vary while UseTimeOut is shared; saving
// without an edit keeps every slide's values.
TEST(ThumbnailPageTest, VaryingTimeOutsLoadNullAndStayUntouchedOnOK) {
  PageOverSlides slides({5, 5, 7});
  EXPECT_TRUE(slides.Field("TimeOutSecs").IsNull());
  EXPECT_TRUE(slides.Varies("TimeOutSecs"));
  EXPECT_TRUE(slides.Varies("Signature"));
  EXPECT_FALSE(slides.Varies("UseTimeOut"));

  slides.page->SaveToSelection();
  EXPECT_EQ(TimeOut(slides.strip, 0), 5);
  EXPECT_EQ(TimeOut(slides.strip, 1), 5);
  EXPECT_EQ(TimeOut(slides.strip, 2), 7);
  EXPECT_EQ(slides.Value(1, "Signature")->GetString(), "Slide2");
}

// Slide 0 inherits while the others do not, so the inherit switch loads as null. Typing 6 sets it
// to false, and on save all three own a 6.
TEST(ThumbnailPageTest, TypingATimeOutSetsEverySlideAndClearsTheirSwitches) {
  PageOverSlides slides({5, 5, 7}, [](PageOverSlides& s) {
    s.strip.Project().Settings->ValueByName("TimeOutSecs")->SetInt(5);
    s.Value(0, "TimeOutSecs")->SetInherited();  // shows the project's 5
  });
  EXPECT_TRUE(slides.Field("InheritTimeOutSecs").IsNull());

  UserSets(*slides.page, "TimeOutSecs", 6);
  EXPECT_FALSE(slides.Field("InheritTimeOutSecs").IsNull());
  EXPECT_FALSE(slides.Field("InheritTimeOutSecs").AsBoolean());
  slides.page->SaveToSelection();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TimeOut(slides.strip, i), 6) << i;
    EXPECT_FALSE(slides.Value(i, "TimeOutSecs")->IsInherited()) << i;
  }
}

// Setting the switch fetches the project's 12 after one confirmation, leaving the switch true. On
// save each slide inherits, holds no own value and reads 12 through the project.
TEST(ThumbnailPageTest, CheckingInheritFetchesTheProjectValueAndOKMakesEverySlideInherit) {
  PageOverSlides slides({5, 5, 7}, [](PageOverSlides& s) {
    s.strip.Project().Settings->ValueByName("TimeOutSecs")->SetInt(12);
  });
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  UserSets(*slides.page, "InheritTimeOutSecs", true);
  EXPECT_EQ(slides.Field("TimeOutSecs").AsInteger(), 12);
  EXPECT_TRUE(slides.Field("InheritTimeOutSecs").AsBoolean());  // fetching does not clear the switch
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("'Seconds to next slide' to be inherited"), std::string::npos);

  slides.page->SaveToSelection();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(slides.Value(i, "TimeOutSecs")->IsInherited()) << i;
    EXPECT_FALSE(slides.Value(i, "TimeOutSecs")->HasValue) << i;
    EXPECT_EQ(TimeOut(slides.strip, i), 12) << i;
  }
}

// Names that differ only in letter case still vary, so the field is null and each slide keeps its
// own spelling on save.
TEST(ThumbnailPageTest, CaptionsThatDifferOnlyInCaseVaryAndStayOnOK) {
  PageOverSlides slides({5, 5}, [](PageOverSlides& s) {
    s.Value(0, "Signature")->SetString("Harbour");
    s.Value(1, "Signature")->SetString("harbour");
  });
  EXPECT_TRUE(slides.Field("Signature").IsNull());
  slides.page->SaveToSelection();
  EXPECT_EQ(slides.Value(0, "Signature")->GetString(), "Harbour");
  EXPECT_EQ(slides.Value(1, "Signature")->GetString(), "harbour");
}

// A shared name loads into the field, is not listed as varying, and is written back unchanged.
TEST(ThumbnailPageTest, ACaptionTheSlidesShareShowsAndOKRewritesItUnchanged) {
  PageOverSlides slides({5, 7}, [](PageOverSlides& s) {
    for (int i = 0; i < 2; ++i) s.Value(i, "Signature")->SetString("Harbour");
  });
  EXPECT_EQ(slides.Field("Signature").AsString(), "Harbour");
  EXPECT_FALSE(slides.Varies("Signature"));
  slides.page->SaveToSelection();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(slides.Value(i, "Signature")->GetString(), "Harbour") << i;
}

// With one slide nothing can differ, so no field is null.
TEST(ThumbnailPageTest, ASingleSlideLeavesNoFieldNull) {
  PageOverSlides slides({5});
  EXPECT_TRUE(slides.page->VaryingFields().empty());
  vl::RecordBuffer& table = slides.page->Table();
  for (int i = 0; i < table.FieldCount(); ++i) EXPECT_FALSE(table.Field(i).IsNull()) << table.Field(i).Name();
}

// Whether the transitions matched (2 and 2) or differed (2 and 3, a null field), a group change
// picks transition 0. It clears the inherit switch, and the new group's list starts with Idx 0.
TEST(ThumbnailPageTest, AGroupChangeChoosesTheFirstTransitionOfTheGroupAlsoWhenTheSlidesDiffered) {
  struct Case {
    int secondWipe;  // the first slide has transition 2
    bool nullBefore;
  };
  for (const Case c : {Case{2, false}, Case{3, true}}) {
    PageOverSlides slides({5, 5}, [&](PageOverSlides& s) {
      for (int i = 0; i < 2; ++i) s.Value(i, "WipeGroupIdx")->SetInt(1);
      s.Value(0, "WipeIdx")->SetInt(2);
      s.Value(1, "WipeIdx")->SetInt(c.secondWipe);
    });
    ASSERT_EQ(slides.Field("WipeIdx").IsNull(), c.nullBefore);
    UserSets(*slides.page, "WipeGroupIdx", 2);
    EXPECT_EQ(slides.Field("WipeIdx").AsInteger(), 0) << c.secondWipe;
    EXPECT_FALSE(slides.Field("WipeIdx").IsNull());
    EXPECT_FALSE(slides.Field("InheritWipeIdx").AsBoolean());
    ASSERT_FALSE(slides.page->Wipes().empty());
    EXPECT_EQ(slides.page->Wipes().front().Idx, 0);

    slides.page->SaveToSelection();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(slides.Value(i, "WipeGroupIdx")->GetInt(), 2);
      EXPECT_EQ(slides.Value(i, "WipeIdx")->GetInt(), 0) << c.secondWipe;
    }
  }
}

// The preview callback gets the project's settings as parent and the caption without "&" and the
// trailing "..." It also gets group 1 with no transition, since 2 and 3 differ; its returned
// choice of group 2, transition 1 goes into the table.
TEST(ThumbnailPageTest, PreviewTransitionsHandsOverTheTableAndTakesBackTheConfirmedChoice) {
  PageOverSlides slides({5, 5}, [](PageOverSlides& s) {
    for (int i = 0; i < 2; ++i) s.Value(i, "WipeGroupIdx")->SetInt(1);
    s.Value(0, "WipeIdx")->SetInt(2);
    s.Value(1, "WipeIdx")->SetInt(3);
  });
  TTransitionChoice sent;
  std::string caption;
  TPropValueList* parent = nullptr;
  const auto preview = [&](TPropValueList* parentList, const std::string& shownCaption, const std::string&,
                           const TTransitionChoice& choice) -> std::optional<TTransitionChoice> {
    parent = parentList;
    caption = shownCaption;
    sent = choice;
    return TTransitionChoice{2, 1, false};
  };
  slides.page->PreviewTransitions(preview, "&Preview Transitions...");
  EXPECT_EQ(caption, "Preview Transitions");
  EXPECT_EQ(parent, slides.strip.Project().Settings.get());
  EXPECT_EQ(sent, (TTransitionChoice{1, std::nullopt, false}));
  EXPECT_EQ(slides.Field("WipeGroupIdx").AsInteger(), 2);
  EXPECT_EQ(slides.Field("WipeIdx").AsInteger(), 1);
  ASSERT_FALSE(slides.page->Wipes().empty());

  // An empty optional acts as a cancelled preview and leaves the table as it was.
  slides.page->PreviewTransitions([](auto&&...) { return std::optional<TTransitionChoice>(); }, "Preview");
  EXPECT_EQ(slides.Field("WipeIdx").AsInteger(), 1);
}

// Added files keep the order given rather than being sorted, and the audio filter lists each
// extension in both letter cases.
TEST(ThumbnailPageTest, AddAudioKeepsTheDialogsOrderAndItsFilterListsBothLetterCases) {
  PageOverSlides slides({5});
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  slides.page->AddAudioFiles({"b.wav", "a.mp3", "c.WAV"});
  EXPECT_EQ(slides.page->AudioFiles(), (std::vector<std::string>{"b.wav", "a.mp3", "c.WAV"}));
  const std::string filter = TThumbnailPage::AudioFilter();
  for (const char* pattern : {"*.wav", "*.WAV", "*.mp3", "*.MP3"})
    EXPECT_NE(filter.find(pattern), std::string::npos) << pattern;
}

}  // namespace
