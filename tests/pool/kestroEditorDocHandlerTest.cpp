/*
 * Tests TksEditorDocHandler, which runs New, Open, Close, Save and SaveAs of one project document
 * through callbacks and asks the user through the scripted dialog service. The fixture's callbacks
 * record each event in order and let a case choose whether a save works and what name the save or
 * open dialog returns. The expected sequences fix the order the handler keeps: a save if asked,
 * then preview closed, close, new and open. Cancel, a refused name dialog or a failed save leave
 * the old document in place.
 */
#include "pool/kestroEditorDocHandler.h"

#include <gtest/gtest.h>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"

using vl::ModalResult;

namespace {

// An editor around the handler that records which events fired and lets each test decide how the
// user and the save behave.
class DocHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vl::test::MakeTempDir("docs").string() + "/";
    // OnPrjNew installs the new document; later callbacks read it through Document().
    handler_.OnPrjNew = [this](TksEditorDocHandler& h) {
      events_.push_back("new");
      h.SetDocument(std::make_unique<TksAbstractPrj>());
    };
    handler_.OnPrjOpen = [this](TksEditorDocHandler& h) {
      events_.push_back("open " + h.Document()->FileName);
    };
    handler_.OnPrjClose = [this](TksEditorDocHandler&) { events_.push_back("close"); };
    handler_.OnPrjSave = [this](TksEditorDocHandler& h) {
      events_.push_back("save " + h.Document()->FileName);
      // A working save clears Modified, so OnTestDirty reports the document clean afterwards.
      if (saveWorks_) h.Document()->Modified = false;
      return saveWorks_;
    };
    handler_.OnTestDirty = [](TksEditorDocHandler& h, bool& dirty) { dirty = h.Document()->Modified; };
    // An empty saveName_ plays the user cancelling the save dialog.
    handler_.OnQuerySave = [this](TksEditorDocHandler&, std::string& name) {
      events_.push_back("ask save name");
      if (saveName_.empty()) return false;
      name = saveName_;
      return true;
    };
    handler_.OnQueryOpen = [this](TksEditorDocHandler&, std::string& name) {
      name = openName_;
      return !openName_.empty();
    };
    handler_.OnClosePreview = [this] { events_.push_back("preview closed"); };
  }

  // Each case starts from a fresh dirty document with the events cleared, so only the events of
  // the call under test are compared.
  TksAbstractPrj& StartDirtyDocument(const std::string& fileName) {
    handler_.DoNew();
    handler_.Document()->FileName = fileName;
    handler_.Document()->Modified = true;
    events_.clear();
    return *handler_.Document();
  }

  // Scripts the answers to message boxes and records each box shown.
  vl::test::ScopedScriptedDialogs dialogs_;
  TksEditorDocHandler handler_;
  std::vector<std::string> events_;
  std::string dir_;
  std::string saveName_;
  std::string openName_;
  bool saveWorks_ = true;
};

TEST_F(DocHandlerTest, AnswersToTheSaveQuestionOnNew) {
  struct Case {
    ModalResult answer;
    bool saveWorks;
    bool carriedOut;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {ModalResult::Yes, true, true, {"save a.vlp", "preview closed", "close", "new"}},
      {ModalResult::No, true, true, {"preview closed", "close", "new"}},
      {ModalResult::Cancel, true, false, {}},
      // The save failed: the unsaved document must survive.
      {ModalResult::Yes, false, false, {"save a.vlp"}},
  };
  for (const Case& c : cases) {
    TksAbstractPrj& old = StartDirtyDocument("a.vlp");
    saveWorks_ = c.saveWorks;
    dialogs_->AnswerMessage(c.answer);
    // Yes saves first and No skips the save; Cancel does nothing. Yes with a failing save stops
    // before closing, so the dirty document survives.
    EXPECT_EQ(handler_.New(), c.carriedOut);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(dialogs_->MessageTexts().back(), "Save changes to the current project?");
    if (!c.carriedOut) {
      // The very same object remains, not merely an equal one.
      EXPECT_EQ(handler_.Document(), &old);
    }
  }
}

TEST_F(DocHandlerTest, CleanDocumentClosesWithoutAsking) {
  handler_.DoNew();
  handler_.PrjTypeText = "show";
  events_.clear();
  EXPECT_TRUE(handler_.Close());
  EXPECT_EQ(handler_.Document(), nullptr);
  // A clean document closes with no message box, yet still fires "preview closed" then "close".
  EXPECT_EQ(events_, (std::vector<std::string>{"preview closed", "close"}));
  EXPECT_TRUE(dialogs_->Recorded().empty());
}

TEST_F(DocHandlerTest, SaveWithoutFileNameAsksForOne) {
  StartDirtyDocument("");
  saveName_ = dir_ + "new.vlp";
  EXPECT_TRUE(handler_.Save());
  // With no file name, Save asks for one and saves under it.
  EXPECT_EQ(events_, (std::vector<std::string>{"ask save name", "save " + saveName_}));
  EXPECT_EQ(handler_.Document()->FileName, saveName_);
}

TEST_F(DocHandlerTest, YesWithCancelledSaveDialogKeepsTheDocument) {
  TksAbstractPrj& old = StartDirtyDocument("");
  dialogs_->AnswerMessage(ModalResult::Yes);
  // Yes followed by a cancelled name dialog aborts Close, so nothing is closed.
  EXPECT_FALSE(handler_.Close());
  EXPECT_EQ(handler_.Document(), &old);
  EXPECT_EQ(events_, (std::vector<std::string>{"ask save name"}));
}

TEST_F(DocHandlerTest, SaveAsOntoAnExistingFile) {
  const std::string existing = dir_ + "exists.vlp";
  vl::test::WriteFileBytes(existing, "old");
  struct Case {
    ModalResult answer;
    bool saveWorks;
    bool result;
    std::string fileName;
  };
  // Cancel at the replace question and a failing save both keep "a.vlp". Only OK with a working
  // save takes the existing file's name.
  const Case cases[] = {
      {ModalResult::Cancel, true, false, "a.vlp"},
      {ModalResult::OK, false, false, "a.vlp"},  // a failed save keeps the old name
      {ModalResult::OK, true, true, existing},
  };
  for (const Case& c : cases) {
    StartDirtyDocument("a.vlp");
    saveName_ = existing;
    saveWorks_ = c.saveWorks;
    dialogs_->AnswerMessage(c.answer);
    EXPECT_EQ(handler_.SaveAs(), c.result);
    EXPECT_EQ(handler_.Document()->FileName, c.fileName);
    EXPECT_EQ(dialogs_->MessageTexts().back(),
              "The file \"" + existing + "\" already exists. Do you want to replace it?");
  }
}

TEST_F(DocHandlerTest, SaveAsThatThrowsKeepsTheOldName) {
  StartDirtyDocument("a.vlp");
  saveName_ = dir_ + "b.vlp";
  // A throwing save passes its exception on, and the file name goes back to "a.vlp".
  handler_.OnPrjSave = [](TksEditorDocHandler&) -> bool { throw EStreamError("disk full"); };
  EXPECT_THROW(handler_.SaveAs(), EStreamError);
  EXPECT_EQ(handler_.Document()->FileName, "a.vlp");
}

TEST_F(DocHandlerTest, OpenGoesThroughNew) {
  openName_ = dir_ + "show.vlp";
  vl::test::WriteFileBytes(openName_, "[Project]\n");
  StartDirtyDocument("a.vlp");
  dialogs_->AnswerMessage(ModalResult::No);
  EXPECT_TRUE(handler_.Open());
  // Open closes the current document the way New does, then fires "open" with the chosen name.
  EXPECT_EQ(events_, (std::vector<std::string>{"preview closed", "close", "new", "open " + openName_}));
  EXPECT_EQ(handler_.Document()->FileName, openName_);
}

TEST_F(DocHandlerTest, OpeningAMissingFileInformsAndKeepsTheDocument) {
  TksAbstractPrj& old = StartDirtyDocument("a.vlp");
  dialogs_->AnswerMessage(ModalResult::OK);
  // A missing file gives one box starting "The file ... does not exist." and fires no event; the
  // save question never comes.
  EXPECT_FALSE(handler_.PrjOpen(dir_ + "gone.vlp"));
  EXPECT_EQ(handler_.Document(), &old);
  EXPECT_TRUE(events_.empty());
  ASSERT_EQ(dialogs_->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs_->MessageTexts()[0].rfind("The file " + dir_ + "gone.vlp does not exist.", 0), 0u);
}

TEST_F(DocHandlerTest, PrjTypeTextDefaultsToProject) {
  // Until PrjTypeText is set, GetPrjTypeText returns "project".
  EXPECT_EQ(handler_.GetPrjTypeText(), "project");
  handler_.PrjTypeText = "album";
  EXPECT_EQ(handler_.GetPrjTypeText(), "album");
}

}  // namespace
