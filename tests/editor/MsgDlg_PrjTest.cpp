/*
 * Tests the project's message viewer. MessageIdentifier turns a text into a key, and TPrjMsgViewer
 * words and classifies its boxes. A ticked "don't show" box is stored under that key in the user
 * store and silences later calls with the same key. The three-button confirm has a No to all that
 * stays set until it is reset. Scripted dialogs record each box and answer it from a queue in
 * order. The later tests show real dialogs offscreen and act on them from a polling timer, because
 * the call that shows a box only returns once the box is closed.
 */
#include "editor/base/MsgDlg_Prj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "ScriptedDialogService.h"
#include "ShownLabel.h"
#include "editor/base/ConfirmF_Prj.h"
#include "editor/base/SilencedMessages.h"
#include "platform/widgets/QtDialogService.h"
#include "pool/Exceptions.h"
#include "pool/UserStore.h"

using vl::ModalResult;
using vl::test::ScopedScriptedDialogs;

namespace {

std::string StoredDontShow(const std::string& identifier) {
  return vl::UserStore("Software\\Vellumark").ReadString("DSADialogs\\" + identifier, "DontShow", "<none>");
}

// Per the cases, only ASCII letters and digits survive, so spaces, punctuation and the accented
// letters drop out. The result is cut at 150 characters: 100 a's, a space and 51 b's give 100 a's
// and 50 b's. Text with no letters or digits gives an empty identifier.
TEST(MessageIdentifierTest, LettersAndDigitsUpTo150) {
  const std::string long151 = std::string(100, 'a') + " " + std::string(51, 'b');
  const struct {
    std::string text, id;
  } cases[] = {
      {"Can't find item!", "Cantfinditem"},
      {"  Slide 12 of 40 (done).", "Slide12of40done"},
      {"Ünïcode: ok?", "ncodeok"},
      {long151, std::string(100, 'a') + std::string(50, 'b')},
      {"... !!! ???", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vl::MessageIdentifier(c.text), c.id) << c.text;
}

// Four OK answers are queued, one for each box. A full stop is added to the plain sentences but
// not after the closing parenthesis in the second case. The system message follows the sentence in
// parentheses with its text quoted.
TEST(PrjMsgViewerTest, PlainBoxesEndTheSentence) {
  ScopedScriptedDialogs dialogs;
  TPrjMsgViewer viewer;
  for (int i = 0; i < 4; ++i) dialogs->AnswerMessage(ModalResult::OK);
  viewer.Info("Project saved");
  viewer.Info("Project saved (twice)", false);
  viewer.Error("Cannot read the file");
  viewer.ErrorWithSystemMessage("Unable to save", Exception("Disk full"));
  EXPECT_EQ(dialogs->MessageTexts(),
            (std::vector<std::string>{"Project saved.", "Project saved (twice)", "Cannot read the file.",
                                      "Unable to save. (System message: \"Disk full\")"}));
  const auto& r = dialogs->Recorded();
  EXPECT_EQ(r[0].message.kind, vl::MsgKind::Information);
  EXPECT_FALSE(r[0].message.checkBoxCaption.has_value());
  EXPECT_EQ(r[2].message.kind, vl::MsgKind::Error);
  EXPECT_EQ(r[3].message.kind, vl::MsgKind::Error);
}

// The unticked answer stores "0" and the ticked one "1". Texts that differ only in spacing and
// punctuation share the identifier "Outputfinished", so both later calls are silenced and the
// count stays at 2. A call without the check box ignores the stored flag.
TEST(PrjMsgViewerTest, SilencedInformationIsSharedByEqualIdentifiers) {
  ScopedScriptedDialogs dialogs;
  TPrjMsgViewer viewer;
  dialogs->AnswerMessage(ModalResult::OK, false);
  viewer.Info("Output finished", true);
  EXPECT_EQ(dialogs->Recorded()[0].message.checkBoxCaption, std::string("&Don't show this message again"));
  EXPECT_EQ(StoredDontShow("Outputfinished"), "0");

  dialogs->AnswerMessage(ModalResult::OK, true);
  viewer.Info("Output finished", true);
  EXPECT_EQ(StoredDontShow("Outputfinished"), "1");

  viewer.Info("Output  finished!", true);  // same letters: silenced too
  viewer.Info("Output, finished.", true);
  EXPECT_EQ(dialogs->MessageTexts().size(), 2u);

  dialogs->AnswerMessage(ModalResult::OK);
  viewer.Info("Output finished");  // without the check box it always shows
  EXPECT_EQ(dialogs->MessageTexts().size(), 3u);
}

// Both texts reduce to the same first 150 x's, so the tick given on the first box silences the
// second.
TEST(PrjMsgViewerTest, LongMessagesShareTheStateOfTheirFirst150LettersAndDigits) {
  ScopedScriptedDialogs dialogs;
  TPrjMsgViewer viewer;
  const std::string head(150, 'x');
  dialogs->AnswerMessage(ModalResult::OK, true);
  viewer.Info(head + " first ending", true);
  viewer.Info(head + " another ending", true);
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
}

// "..." has an empty identifier, so no check box is offered and no section is written even though
// a tick is answered. Both calls show, which is why a second answer is queued.
TEST(PrjMsgViewerTest, TextWithoutLettersShowsWithoutCheckBox) {
  ScopedScriptedDialogs dialogs;
  TPrjMsgViewer viewer;
  const auto sectionsBefore = vl::UserStore("Software\\Vellumark").SectionNames();
  dialogs->AnswerMessage(ModalResult::OK, true);
  dialogs->AnswerMessage(ModalResult::OK);
  viewer.Info("...", true);
  viewer.Info("...", true);
  ASSERT_EQ(dialogs->MessageTexts().size(), 2u);
  EXPECT_FALSE(dialogs->Recorded()[0].message.checkBoxCaption.has_value());
  EXPECT_EQ(vl::UserStore("Software\\Vellumark").SectionNames(), sectionsBefore);
}

// Each pass uses its own question so the first pass's stored state cannot silence the second. No
// and Cancel return false and leave the question unsilenced even when ticked, so the box shows
// again. A ticked Yes silences it, after which Confirm returns true with no box, making three
// boxes in all.
TEST(PrjMsgViewerTest, ConfirmRemembersOnlyYes) {
  for (bool forgetOnNo : {true, false}) {
    ScopedScriptedDialogs dialogs;
    TPrjMsgViewer viewer;
    const std::string question = forgetOnNo ? "Delete the slide" : "Replace the picture";

    dialogs->AnswerMessage(ModalResult::No, true);
    EXPECT_FALSE(viewer.Confirm(question, true, forgetOnNo));
    EXPECT_EQ(dialogs->Recorded()[0].message.text, question + ".");
    EXPECT_EQ(dialogs->Recorded()[0].message.defaultButton, unsigned{vl::mbYes});

    dialogs->AnswerMessage(ModalResult::Cancel, true);  // closed without an answer
    EXPECT_FALSE(viewer.Confirm(question, true, forgetOnNo));

    dialogs->AnswerMessage(ModalResult::Yes, true);
    EXPECT_TRUE(viewer.Confirm(question, true, forgetOnNo));
    EXPECT_TRUE(viewer.Confirm(question, true, forgetOnNo)) << "silenced: Yes without a box";
    EXPECT_EQ(dialogs->MessageTexts().size(), 3u) << forgetOnNo;
  }
}

// Without the check box flag a Confirm is a Yes/No confirmation box that offers no check box,
// whatever the third argument.
TEST(PrjMsgViewerTest, ConfirmWithoutCheckBox) {
  ScopedScriptedDialogs dialogs;
  TPrjMsgViewer viewer;
  dialogs->AnswerMessage(ModalResult::Yes);
  dialogs->AnswerMessage(ModalResult::No);
  EXPECT_TRUE(viewer.Confirm("Continue?"));
  EXPECT_FALSE(viewer.Confirm("Continue?", false, true));
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Confirmation);
  EXPECT_EQ(dialogs->Recorded()[0].message.buttons, vl::mbYes | vl::mbNo);
  EXPECT_FALSE(dialogs->Recorded()[1].message.checkBoxCaption.has_value());
}

// ---- real dialogs, offscreen ----

// Runs Act on the next modal widget as soon as it shows. The returned timer may be deleted to
// cancel the watch.
QTimer* OnNextModal(std::function<void(QWidget*)> act) {
  // The watch must be started before the call that opens the box, because that call does not
  // return until the box is closed; polling every 5 ms finds the box once its event loop runs.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      // deleteLater is used because this runs inside the timer's own timeout handler.
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
  return timer;
}

// Judging by ConfirmFormTest, Button2 is Yes, Button3 No and Button4 No to all.
void ClickOnNextConfirm(const char* buttonName, std::string* label = nullptr) {
  OnNextModal([=](QWidget* modal) {
    auto* form = dynamic_cast<TConfirmForm*>(modal);
    ASSERT_NE(form, nullptr);
    if (label) *label = form->MessageLabel->text().toStdString();
    form->findChild<QPushButton*>(buttonName)->click();
  });
}

// Yes returns true. No returns false without setting NoToAll. No to all returns false and sets it,
// so later calls return false with no box until ResetNoToAll. A true second argument makes the
// call throw EAssertionFailed.
TEST(ConfirmNoToAllTest, ThreeButtonFormAndTheStickyNoToAll) {
  TPrjMsgViewer viewer;
  std::string label;
  ClickOnNextConfirm("Button2", &label);
  EXPECT_TRUE(viewer.ConfirmNoToAll("Locate the missing file"));
  EXPECT_EQ(label, "Locate the missing file.");

  ClickOnNextConfirm("Button3");
  EXPECT_FALSE(viewer.ConfirmNoToAll("Locate the missing file"));
  EXPECT_FALSE(viewer.NoToAll());

  ClickOnNextConfirm("Button4");
  EXPECT_FALSE(viewer.ConfirmNoToAll("Locate the missing file"));
  EXPECT_TRUE(viewer.NoToAll());

  // This watch fails the test if any box shows and closes it so the call can return. It is deleted
  // afterwards so it cannot take the next expected box.
  QTimer* guard = OnNextModal([](QWidget* unexpected) {
    ADD_FAILURE() << "a box was shown after No to all";
    unexpected->close();
  });
  EXPECT_FALSE(viewer.ConfirmNoToAll("Another file"));
  EXPECT_FALSE(viewer.ConfirmNoToAll("Yet another file"));
  delete guard;

  viewer.ResetNoToAll();  // a project was opened
  ClickOnNextConfirm("Button2");
  EXPECT_TRUE(viewer.ConfirmNoToAll("Another file"));
  EXPECT_THROW(viewer.ConfirmNoToAll("Never silenced", true), EAssertionFailed);
}

// The question about a missing media file quotes the file's name, which shows as it is typed.
TEST(ConfirmNoToAllTest, AQuotedNameShowsAsItIsTyped) {
  // The quoted name's markup and control character come out literally in the label, the control
  // character in its escaped spelling, and a full stop is added. Button3 answers No.
  TPrjMsgViewer viewer;
  QString shown;
  OnNextModal([&](QWidget* modal) {
    auto* form = dynamic_cast<TConfirmForm*>(modal);
    ASSERT_NE(form, nullptr);
    shown = vl::test::TextAsShown(*form->MessageLabel);
    form->Button3->click();
  });
  viewer.ConfirmNoToAll("The media file \"<h1 style=\"color:red\">SPOOF\x1B[31m.jpg\" was not found");
  EXPECT_EQ(shown.toStdString(),
            "The media file \"<h1 style=\"color:red\">SPOOF\\x1B[31m.jpg\" was not found.");
}

// Closing the form without pressing a button makes exec return 0.
TEST(ConfirmFormTest, LayoutAndEscape) {
  TConfirmForm form;
  EXPECT_EQ(form.windowTitle(), "Confirm");
  EXPECT_EQ(form.size(), QSize(273, 176));
  EXPECT_EQ(form.Button2->text(), "&Yes");
  EXPECT_EQ(form.Button3->text(), "&No");
  EXPECT_EQ(form.Button4->text(), "No to &all");
  EXPECT_EQ(form.Button4->geometry(), QRect(192, 144, 75, 25));
  EXPECT_TRUE(form.Button2->isDefault());
  OnNextModal([](QWidget* modal) { modal->close(); });
  EXPECT_EQ(form.exec(), 0);
}

// The real Qt dialog service is installed so that a QMessageBox appears. Its check box is ticked
// and OK is clicked, which stores "1". The previous service is put back before the scripted part.
TEST(SilencedMessageBoxTest, TickingTheRealCheckBoxSilencesTheMessage) {
  auto previous = vl::InstallDialogService(std::make_unique<vl::QtDialogService>());
  bool sawCheckBox = false;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->checkBox(), nullptr);
    sawCheckBox = box->checkBox()->text() == "&Don't show this message again";
    box->checkBox()->setChecked(true);
    box->button(QMessageBox::Ok)->click();
  });
  PrjMsgViewer().Info("Slide show output aborted", true);
  vl::InstallDialogService(std::move(previous));
  EXPECT_TRUE(sawCheckBox);
  EXPECT_EQ(StoredDontShow("Slideshowoutputaborted"), "1");

  ScopedScriptedDialogs dialogs;  // any further box fails the test
  // The flag stored through the real box silences this call, so no box reaches the scripted
  // service.
  PrjMsgViewer().Info("Slide show output aborted", true);
  EXPECT_TRUE(dialogs->MessageTexts().empty());
}

}  // namespace
