/*
 * Tests TksError, which builds reports from a header, a message block and a location block, then
 * either shows them in a message box or raises them as exceptions. Require and Check ask
 * "Continue?" only when their condition is false, and raise a termination message when the answer
 * is No. ProgError, RaiseError and RuntimeError raise without a box; Warning, Inform and
 * NotImplemented show boxes of their own kinds. CountingError counts calls to the BeforeReport
 * hook, and ksError() gives a shared reporter whose header follows the application title.
 */
#include "pool/kestroError.h"

#include <gtest/gtest.h>

#include "ScriptedDialogService.h"
#include "pool/ApplicationTitle.h"

namespace {

using vl::ModalResult;
using vl::test::ScopedScriptedDialogs;

// The header is the application title followed by a blank line, with CRLF line ends.
const std::string kHeader = "Vellumark\r\n\r\n";

// Counts the reports that reach the hook.
class CountingError : public TksError {
 public:
  int reports = 0;
  void BeforeReport() override { ++reports; }
};

// Runs action and returns the message of the Exception it raises. If nothing is raised it records
// a test failure and returns "".
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  ADD_FAILURE() << "nothing was raised";
  return "";
}

TEST(kestroError, TextBlocks) {
  TksError reporter;
  EXPECT_EQ(reporter.GetHeader(), kHeader);
  // An empty message or location gives an empty block, not a bare label.
  EXPECT_EQ(reporter.FormatMessage(""), "");
  EXPECT_EQ(reporter.FormatMessage("Bad"), "Message: Bad");
  EXPECT_EQ(reporter.FormatLocation(""), "");
  EXPECT_EQ(reporter.FormatLocation("A64781"), "(It happened at A64781)");
  EXPECT_EQ(reporter.QualifiedName("TPrjData", "GetItemIndex"), "TPrjData.GetItemIndex");
  // A null or empty class name leaves the method name unqualified.
  EXPECT_EQ(reporter.QualifiedName(nullptr, "GetItemIndex"), "GetItemIndex");
  EXPECT_EQ(reporter.QualifiedName("", "GetItemIndex"), "GetItemIndex");
}

TEST(kestroError, HeaderFollowsTheApplicationTitle) {
  vl::SetApplicationTitle("Start");
  // The header follows the title as it stands when asked. The title is put back so other tests see
  // the default header.
  EXPECT_EQ(ksError().GetHeader(), "Start\r\n\r\n");
  vl::SetApplicationTitle("Vellumark");
}

TEST(kestroError, HoldingConditionsAskNothing) {
  ScopedScriptedDialogs dialogs;
  CountingError reporter;
  reporter.Require(true, "m", "w");
  reporter.Check(true, "m", "w");
  EXPECT_TRUE(dialogs->Recorded().empty());
  // Conditions that hold show no box and never call the hook.
  EXPECT_EQ(reporter.reports, 0);
}

struct ViolationCase {
  bool isCheck;
  std::string msg, where, boxText, raised;
};

// Each ViolationCase gives the expected box text and exception text for a failed Require or Check.
class Violation : public ::testing::TestWithParam<ViolationCase> {};

TEST_P(Violation, AsksAndRaisesOnNo) {
  const ViolationCase& c = GetParam();
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::No);
  CountingError reporter;
  const std::string raised = MessageOf([&] {
    if (c.isCheck)
      reporter.Check(false, c.msg, c.where);
    else
      reporter.Require(false, c.msg, c.where);
  });
  EXPECT_EQ(raised, c.raised);
  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  const vl::MessageRequest& box = dialogs->Recorded()[0].message;
  EXPECT_EQ(box.text, c.boxText);
  EXPECT_EQ(box.kind, vl::MsgKind::Information);
  // The box is an Information box with Yes and No, and the hook runs once per violation.
  EXPECT_EQ(box.buttons, vl::mbYes | vl::mbNo);
  EXPECT_EQ(reporter.reports, 1);
}

// The case with an empty message and location shows that empty blocks keep their separators: six
// line breaks sit between the heading and "Continue?".
INSTANTIATE_TEST_SUITE_P(
    kestroError, Violation,
    ::testing::Values(
        ViolationCase{
            false, "Can't find item", "TPrjData.GetItemIndex",
            kHeader + "Precondition violated. An unexpected condition has been found.\r\n\r\nMessage: Can't "
                      "find item\r\n\r\n(It happened at TPrjData.GetItemIndex)\r\n\r\nContinue?",
            "Terminating program in TPrjData.GetItemIndex. Message was: Can't find item - "
            "precondition violation."},
        ViolationCase{
            false, "", "",
            kHeader + "Precondition violated. An unexpected condition has been found.\r\n\r\n\r\n\r\n\r\n\r\n"
                      "Continue?",
            "Terminating program in . Message was:  - precondition violation."},
        ViolationCase{true, "Bad count", "45693",
                      kHeader + "Check violated. An unexpected condition has been found.\r\n\r\nMessage: Bad "
                                "count\r\n\r\n(It happened at 45693)\r\n\r\nContinue?",
                      "Terminating program in 45693. Message was: Bad count - check violated."}));

TEST(kestroError, YesOrClosingTheBoxGoesOn) {
  // Cancel and None, the box closed, count as going on, like Yes. Require and Check each use one
  // scripted answer.
  for (const ModalResult answer : {ModalResult::Yes, ModalResult::Cancel, ModalResult::None}) {
    ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(answer);
    dialogs->AnswerMessage(answer);
    EXPECT_NO_THROW(ksError().Require(false, "m", "w"));
    EXPECT_NO_THROW(ksError().Check(false, "m", "w"));
    EXPECT_EQ(dialogs->Recorded().size(), 2u);
  }
}

TEST(kestroError, ProgErrorRaisesWithoutABox) {
  ScopedScriptedDialogs dialogs;
  CountingError reporter;
  const std::string expected = kHeader +
                               "Possible program error detected!\r\n\r\nMessage: Lost node\r\n\r\n"
                               "(It happened at TPrjData.Load)";
  EXPECT_THROW(reporter.ProgError("Lost node", "TPrjData.Load"), EProgError);
  EXPECT_EQ(MessageOf([&] { reporter.ProgError("Lost node", "TPrjData.Load"); }), expected);
  // Even with an empty message and location, the text keeps the header, the heading and both
  // separators.
  EXPECT_EQ(MessageOf([&] { reporter.RaiseError<EConvertError>("", ""); }),
            kHeader + "Possible program error detected!\r\n\r\n\r\n\r\n");
  EXPECT_THROW(reporter.RaiseError<EConvertError>("", ""), EConvertError);
  // Each of the four raises calls the hook once, and none shows a box.
  EXPECT_EQ(reporter.reports, 4);
  EXPECT_TRUE(dialogs->Recorded().empty());
}

TEST(kestroError, RaiseErrorWithAFactoryThatReturnsStillRaises) {
  TksError reporter;
  // A factory that returns without throwing, or a null one, still ends in EProgError, so
  // RaiseError never returns normally.
  EXPECT_THROW(reporter.RaiseError([](const std::string&) {}, "m", "w"), EProgError);
  EXPECT_THROW(reporter.RaiseError(nullptr, "m", "w"), EProgError);
}

TEST(kestroError, RuntimeErrorText) {
  CountingError reporter;
  // A runtime error ends with "Terminating program." and a CRLF.
  EXPECT_EQ(MessageOf([&] { reporter.RuntimeError("Bad kind", "A64781"); }),
            kHeader +
                "Error during execution - invalid state found in runtime data!\r\n\r\nMessage: Bad "
                "kind\r\n\r\n(It happened at A64781)\r\n\r\nTerminating program.\r\n");
  EXPECT_THROW(reporter.RuntimeError("", ""), ERuntimeError);
  EXPECT_EQ(reporter.reports, 2);
}

TEST(kestroError, WarningYesAbortsSilently) {
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::Yes);
  CountingError reporter;
  // Yes to a warning raises EAbort without calling the hook.
  EXPECT_THROW(reporter.Warning("Disk nearly full", "W1"), EAbort);
  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Warning);
  EXPECT_EQ(dialogs->Recorded()[0].message.buttons, vl::mbYes | vl::mbNo);
  EXPECT_EQ(
      dialogs->Recorded()[0].message.text,
      kHeader + "Warning!\r\n\r\nMessage: Disk nearly full\r\n\r\n(It happened at W1)\r\n\r\nContinue?");
  EXPECT_EQ(reporter.reports, 0);
}

TEST(kestroError, WarningOtherAnswersEndInRuntimeError) {
  for (const ModalResult answer : {ModalResult::No, ModalResult::Cancel}) {
    ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(answer);
    CountingError reporter;
    std::string text;
    try {
      reporter.Warning("Disk nearly full", "W1");
      ADD_FAILURE() << "Warning returned";
    } catch (const ERuntimeError& e) {
      text = e.Message();
    }
    EXPECT_TRUE(text.ends_with("Terminating program.\r\n")) << text;
    EXPECT_NE(text.find("Message: Disk nearly full"), std::string::npos);
    // No or Cancel raise ERuntimeError carrying the warning's message, and the hook runs once for
    // that raise.
    EXPECT_EQ(reporter.reports, 1);
  }
}

TEST(kestroError, InformShowsMessageAndLocation) {
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::OK);
  ksError().Inform("Saved", "TPrjData.Save");
  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  // Inform uses no header: message and location are joined by one CRLF in an OK box.
  EXPECT_EQ(dialogs->Recorded()[0].message.text, "Saved\r\n(It happened at TPrjData.Save)");
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Information);
  EXPECT_EQ(dialogs->Recorded()[0].message.buttons, vl::mbOK);
}

TEST(kestroError, InformWithEmptyMessageFirstFailsAPrecondition) {
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::Yes);
  dialogs->AnswerMessage(ModalResult::OK);
  ksError().Inform("", "");
  const auto texts = dialogs->MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], kHeader +
                          "Precondition violated. An unexpected condition has been found.\r\n\r\n\r\n\r\n"
                          "(It happened at MyMsg)\r\n\r\nContinue?");
  // An empty message first fails a precondition reported at "MyMsg". Answered Yes, Inform goes on
  // and shows just "\r\n", since an empty location adds no line.
  EXPECT_EQ(texts[1], "\r\n");

  ScopedScriptedDialogs declined;
  declined->AnswerMessage(ModalResult::No);
  // Answering No raises the precondition's exception before Inform's own box, so only one box is
  // recorded.
  EXPECT_EQ(MessageOf([] { ksError().Inform("", "X"); }),
            "Terminating program in MyMsg. Message was:  - precondition violation.");
  EXPECT_EQ(declined->Recorded().size(), 1u);
}

TEST(kestroError, NotImplemented) {
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::OK);
  dialogs->AnswerMessage(ModalResult::OK);
  ksError().NotImplemented("Printing", "TMainForm.Print");
  ksError().NotImplemented("", "TMainForm.Print");
  const auto texts = dialogs->MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Printing is not implemented!\r\n(It happened at TMainForm.Print)");
  // With an empty feature name, the location takes its place in the sentence.
  EXPECT_EQ(texts[1], "TMainForm.Print is not implemented!\r\n(It happened at TMainForm.Print)");
}

}  // namespace
